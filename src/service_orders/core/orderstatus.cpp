#include "service_orders/core/orderstatus.h"

const QString OrderStatus::ServiceOrder = QStringLiteral("PV");
const QString OrderStatus::Quote = QStringLiteral("OC");
const QString OrderStatus::Open = QStringLiteral("EM ABERTO");
const QString OrderStatus::Finalised = QStringLiteral("FINALIZADO");
const QString OrderStatus::DefaultPayment = QStringLiteral("DINHEIRO");

const QStringList& OrderStatus::statuses() {
    static const QStringList list{
        Open,
        QStringLiteral("PENDENTE"),
        QStringLiteral("CANCELADO"),
        QStringLiteral("ABANDONADA PELO CLIENTE"),
        QStringLiteral("ENTREGUE"),
        QStringLiteral("RETORNOU"),
        QStringLiteral("NA BANCADA"),
        QStringLiteral("FALTANDO PEÇAS"),
        QStringLiteral("AGUARDANDO PEÇAS"),
        Finalised,
    };
    return list;
}

const QList<OrderStatus::PaymentType>& OrderStatus::paymentTypes() {
    static const QList<PaymentType> list{
        {QStringLiteral("Dinheiro"), QStringLiteral("DINHEIRO")},
        {QStringLiteral("Cheque À vista"), QStringLiteral("CHEQUE A VISTA")},
        {QStringLiteral("Cheque Pré"), QStringLiteral("CHEQUE PRE")},
        {QStringLiteral("Depósito"), QStringLiteral("DEPOSITO")},
        {QStringLiteral("Cartão Crédito"), QStringLiteral("CARTAO CREDITO")},
        {QStringLiteral("Cartão de Débito"), QStringLiteral("CARTAO DEBITO")},
        {QStringLiteral("Parcelado"), QStringLiteral("PARCELADO")},
        {QStringLiteral("Boleto"), QStringLiteral("BOLETO")},
        {QStringLiteral("Promissória"), QStringLiteral("PROMISSÓRIA")},
        {QStringLiteral("Ticket"), QStringLiteral("TICKET")},
        {QStringLiteral("À prazo"), QStringLiteral("A PRAZO")},
        {QStringLiteral("Outros"), QStringLiteral("OUTROS")},
    };
    return list;
}

QString OrderStatus::paymentCaption(const QString& stored) {
    for (const PaymentType& type : paymentTypes()) {
        if (type.stored == stored)
            return type.caption;
    }
    return {};
}
