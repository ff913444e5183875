#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class Messages;
struct CompanyData;

// The credit voucher ("vale") handed to a customer who brings goods back: what the voucher panel
// holds (typed, never stored) and the texts the printed voucher shows. Its value is typed by the
// operator, not computed from the items returned.
class ExchangeVoucher {
public:
    static const QString PanelHeading;
    static const QString Purchases; // "Compras"
    static const QString Cash;      // "Dinheiro"
    static const QString EmptyValueMessage;

    // The panel as the operator fills it.
    struct Fields {
        QString value; // as typed or as shown ("25,5" or "R$ 25,50")
        QString customer;
        QString placeAndDate;
        QString kind;
        QString remarks;
    };

    // The texts of the printed voucher.
    struct Printed {
        QString value; // "*** R$ 25,50 ***"
        QString words; // "*** Vinte e Cinco Reais, e Cinqüenta Centavos. ***"
        QString customer;
        QString placeAndDate;
        QString kind;
        QString remarks; // "Obs: " + remarks
    };

    // The two kinds the panel offers, in order.
    static const QStringList& kinds();
    // "Campinas-SP, 05 de março de 2024".
    static QString placeAndDate(const CompanyData& company, const QDate& date);

    // The value box takes only digits, the comma and backspace.
    static bool acceptsValueKey(QChar key);
    // The value as the box shows it once left: money with the currency sign and two decimals
    // ("R$ 25,50"); a text that is not an amount stays as it is.
    static QString shownValue(const QString& typed);
    // The same value back as digits and comma for typing on ("25,50").
    static QString editableValue(const QString& shown);

    // "Gerar": without a value says so and gives nothing. An amount too large for words is said
    // by the amount-in-words routine and printed without words.
    static std::optional<Printed> generate(const Fields& fields, Messages& messages);
};
