#pragma once

#include <QDate>
#include <QList>
#include <QVariantMap>

class Database;

// Builders for the main rows of the database. Each takes the fields a test cares about and
// fills the rest with plausible values; it returns the new row's key (`Chave`, or the product
// code for products).
class Builders {
public:
    explicit Builders(Database& db);

    qint64 customer(const QVariantMap& fields = {});
    qint64 product(double code, const QVariantMap& fields = {});
    qint64 stockEntry(double productCode, double quantity, const QVariantMap& fields = {});

    struct Item {
        double productCode = 0;
        double quantity = 1;
        double unitPrice = 0;
        QString monitored = QStringLiteral("S");
    };
    // A sale header with its items (`tbItems` linked by `Link`).
    qint64 sale(const QVariantMap& header, const QList<Item>& items = {});
    // A service order ("PV") or quote ("OC") with its items (`tbitemsordem` linked by `CodVenda`).
    qint64 serviceOrder(const QVariantMap& header, const QList<Item>& items = {});
    qint64 receivable(const QVariantMap& fields = {});
    qint64 payable(const QVariantMap& fields = {});
    qint64 employee(const QVariantMap& fields = {});

private:
    qint64 nextCode(const QString& table);

    Database& m_db;
};
