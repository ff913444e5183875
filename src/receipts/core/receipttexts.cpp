/*
 * Composes the texts shared by the receipt's page layouts and its coupon, so that the same
 * statement reads alike on each. The functions keep no state and build on one another:
 * payerSentence ends with narrowAmountSentence, and narrowValue wraps amountBox. A change to one
 * of the inner texts therefore shows in several printed forms.
 */
#include "receipts/core/receipttexts.h"

#include "sales/core/printedparts.h"

namespace {

QString field(const DocumentFields& receipt, const char* name) {
    return receipt.value(QString::fromUtf8(name));
}

// "1.555,23" becomes "***1.555,23***"; an empty text still gives six stars.
QString stars(const QString& text) {
    return QStringLiteral("***") + text + QStringLiteral("***");
}

} // namespace

namespace ReceiptTexts {

QString payerSentence(const DocumentFields& receipt) {
    return QStringLiteral("Recebi(emos) de: ") + field(receipt, "Reci") +
           QStringLiteral(" - CPF/CNPJ n° ") + field(receipt, "Cpfpagador") +
           QStringLiteral(", A importância supra de: ") + narrowAmountSentence(receipt);
}

QString amountBox(const DocumentFields& receipt) {
    return stars(field(receipt, "Valor2"));
}

QString placeAndDate(const DocumentFields& receipt) {
    const QString place = PrintedParts::joined({field(receipt, "Cidade"), field(receipt, "UF")},
                                               QStringLiteral(" - "));
    // The place is already joined, so it counts as one part: with no city and no state the date
    // stands alone, without a comma.
    return PrintedParts::joined({place, field(receipt, "Dia mes")}, QStringLiteral(", "));
}

QString number(const DocumentFields& receipt) {
    return QStringLiteral("Nº ") + field(receipt, "Codigo");
}

QString narrowNumber(const DocumentFields& receipt) {
    return QStringLiteral("RECIBO Nº ") + field(receipt, "Codigo");
}

QString importanceLine(const DocumentFields& receipt) {
    return QStringLiteral("A importância supra de: ***") + field(receipt, "Importancia") +
           QStringLiteral("*** ");
}

QString narrowAmountSentence(const DocumentFields& receipt) {
    // The full stop is added here, so a Referente of "aluguel" ends the sentence as "Referente a:
    // aluguel."
    return stars(field(receipt, "Importancia")) + QStringLiteral(" - ") +
           QStringLiteral("Referente a: ") + field(receipt, "Referente") + QLatin1Char('.');
}

QString closingClause() {
    return QStringLiteral("E, para maior clareza firmo o presente recibo para que produza o seu "
                          "efeito, dando plena, rasa e irrevogável quitação, pelo valor recebido.");
}

QString narrowValue(const DocumentFields& receipt) {
    return QStringLiteral("VALOR: ") + amountBox(receipt);
}

} // namespace ReceiptTexts
