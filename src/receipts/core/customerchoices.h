#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class Database;

// The customers a receipt or a promissory note offers as its payer or issuer: every customer in
// name order, read again each time the drop-down opens, with the fields the documents copy.
class CustomerChoices {
public:
    struct Customer {
        QVariant codigo; // `Codigo`
        QString nome;    // `Nome`
        QString endereco;
        QString cic;
        QString rg;
        QString cidade;
        QString uf;
    };

    explicit CustomerChoices(const Database& db);

    // Reads the customers again.
    void reload();
    int count() const { return static_cast<int>(m_customers.size()); }
    const Customer& at(int index) const { return m_customers.at(index); }
    QStringList names() const;

    // The customer with this code; nullopt when there is none.
    static std::optional<Customer> byCode(const Database& db, qlonglong code);

private:
    const Database& m_db;
    QList<Customer> m_customers;
};
