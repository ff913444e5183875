#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A request to be paid by PIX, as a static QR code carries it: the receiver's key, name and
// city, the amount and an identifier of what is paid. Made through make(), its texts are those
// the code may hold.
struct PixCharge {
    static constexpr int NameWidth = 25;
    static constexpr int CityWidth = 15;
    static constexpr int TransactionIdWidth = 25;
    // The text a code without an identifier carries.
    static constexpr const char* NoTransactionId = "***";
    static const QString CaptionHeading;

    QString key;
    QString receiverName;
    QString receiverCity;
    QString transactionId;
    // Absent: the payer types the amount.
    std::optional<double> amount;

    // Names and cities without accents, in capitals, cut to their widths; the identifier made of
    // its letters and digits only, cut to its width. The amount is rounded to cents. nullopt
    // when the amount is zero or less or too large for the code, or when the key, the name or
    // the city is empty.
    static std::optional<PixCharge> make(const QString& key, const QString& name,
                                         const QString& city, const QString& transactionId,
                                         double amount);

    // A text as the code carries it: accents dropped, capitals, printable ASCII, single spaces,
    // at most width characters.
    static QString plain(const QString& text, int width);
    // The identifier's letters and digits, cut to its width; "***" when none is left.
    static QString plainTransactionId(const QString& text);
    // The amount as the code writes it: a dot and two decimals ("1234.56").
    static QString amountText(double amount);

    // The copy-and-paste text, which is also what the QR symbol carries.
    QString payload() const;
    // The lines under every QR symbol: "Pague com PIX", the amount ("R$ 1.234,56") and the key.
    QStringList caption() const;
};
