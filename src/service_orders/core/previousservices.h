#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>

class Database;

// The earlier service orders of a customer (F7) or of a serial number (F8), entered before the
// day the screen was opened, newest first, with the lines of each. Quotes are left out.
class PreviousServices {
public:
    static const QString NoCustomer;
    static const QString NoSerial;

    struct Order {
        double codigo = 0;
        qint64 chave = 0;
        QDate data;
        QTime hora;
        QString nomeCliente;
        QString equipamento;
        QString numSerie;
        double desconto = 0;
        double total = 0;
    };
    struct Line {
        QString descricao;
        double qtd = 0;
        double valorUni = 0;
        double subTotal = 0;
    };

    // The refusal when the order has nothing to search by; empty otherwise.
    static QString customerRefusal(const QVariant& customerCode);
    static QString serialRefusal(const QString& serial);

    static QList<Order> ofCustomer(const Database& db, double customerCode, const QDate& openedOn);
    static QList<Order> ofSerial(const Database& db, const QString& serial, const QDate& openedOn);
    static QList<Line> lines(const Database& db, qint64 orderKey);

private:
    static QList<Order> query(const Database& db, const QString& field, const QVariant& value,
                              const QDate& openedOn);
};
