/*
 * Defines the status and payment words, with the two lists and the caption lookup built on them.
 * Both lists are made on the first call and then shared by reference. The payment list takes its
 * forms from the till, so a form added there appears here too.
 */
#include "service_orders/core/orderstatus.h"

#include "sales/core/till.h"

const QString OrderStatus::ServiceOrder = QStringLiteral("PV");
const QString OrderStatus::Quote = QStringLiteral("OC");
const QString OrderStatus::Open = QStringLiteral("EM ABERTO");
const QString OrderStatus::Cancelled = QStringLiteral("CANCELADO");
const QString OrderStatus::Finalised = QStringLiteral("FINALIZADO");
const QString OrderStatus::DefaultPayment = QStringLiteral("DINHEIRO");

const QStringList& OrderStatus::statuses() {
    static const QStringList list{
        Open,
        QStringLiteral("PENDENTE"),
        Cancelled,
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
    // The till's forms with their stored words; only the first is captioned without "(Padrão)".
    static const QList<PaymentType> list = [] {
        QList<PaymentType> types;
        for (const Till::PaymentForm& form : Till::paymentForms())
            types.append({form.caption, form.word});
        // first() needs at least one form from the till. Only the caption is replaced, so the
        // stored word still matches the rows already saved.
        types.first().caption = QStringLiteral("Dinheiro");
        return types;
    }();
    return list;
}

QString OrderStatus::paymentCaption(const QString& stored) {
    for (const PaymentType& type : paymentTypes()) {
        // The match is exact: a stored word in another letter case finds no caption.
        if (type.stored == stored)
            return type.caption;
    }
    return {};
}
