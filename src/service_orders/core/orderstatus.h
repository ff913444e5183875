#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The words an order row carries: its type (`OsOc`), its progress (`Andamento`) and its payment
// type (`ForPagamento`). Only "EM ABERTO" and "FINALIZADO" mean anything to the program; the
// other statuses are labels the shop sets freely and searches on.
class OrderStatus {
public:
    static const QString ServiceOrder;   // "PV"
    static const QString Quote;          // "OC"
    static const QString Open;           // "EM ABERTO"
    static const QString Cancelled;      // "CANCELADO": its printouts ask for no payment
    static const QString Finalised;      // "FINALIZADO", which locks the order
    static const QString DefaultPayment; // "DINHEIRO"

    struct PaymentType {
        QString caption;
        QString stored;
    };

    // The ten statuses in the order of the screen's list.
    static const QStringList& statuses();
    // The payment types in the order of the screen's radio group.
    static const QList<PaymentType>& paymentTypes();
    // The caption of a stored payment type; empty when unknown.
    static QString paymentCaption(const QString& stored);
};
