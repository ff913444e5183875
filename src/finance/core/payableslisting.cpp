/*
 * Builds the payables listing as one stream of printer bytes and text. lines() takes the rows out
 * of the cursor as texts and cents, and document() lays them out between the shop's heading and
 * the total. The total is passed in, not added up from the rows, so the caller must supply both
 * from the same list. Fixed padding and the condensed and normal control bytes carry the layout,
 * so their order matters.
 */
#include "finance/core/payableslisting.h"

#include "common/dates.h"
#include "data/cursor.h"
#include "finance/core/accountrules.h"
#include "finance/core/cents.h"
#include "finance/core/receiptlistingtext.h"

using namespace ReceiptListingText;

const QString PayablesListing::Title = QStringLiteral("Relatorio");
const QString PayablesListing::SentMessage = QStringLiteral("Impressão Enviada com Sucesso!!!");

ReceiptDocument PayablesListing::document(const CompanyData& shop, const QString& from,
                                          const QString& to, const QDateTime& now,
                                          const QList<Line>& lines, qint64 totalCents,
                                          const QString& model, const QString& codePage) {
    ReceiptDocument doc(codePage);
    // The code page selection goes before anything else, so that the printer knows the page when
    // the first accented text arrives; an empty selection adds no bytes.
    if (const QByteArray selection = codePageSelection(model, codePage); !selection.isEmpty())
        doc.raw(selection);
    doc.raw(QByteArray(1, Condensed));
    doc.line(padded(plain(shop.name), 50));
    doc.line(padded(plain(shop.address + QStringLiteral(" - ") + shop.district), 50));
    doc.line(padded(plain(shop.city + QLatin1Char('-') + shop.state + QStringLiteral(" - Fone: ") +
                          shop.phone + QStringLiteral(" / ") + shop.phone2),
                    50));
    doc.line(padded(plain(QStringLiteral("CNPJ:") + shop.taxNumber + QStringLiteral(" - IE:") +
                          shop.stateRegistration),
                    50));
    doc.line(rule());
    doc.line(QStringLiteral("--------------------- Relatorio ----------------------"));
    doc.line(rule());
    // The period as the Part prints it: no space between the first date and "a".
    doc.line(padded(
        QStringLiteral("Periodo de ....: ") + plain(from) + QStringLiteral("a ") + plain(to), 50));
    // padded() never cuts: with a date such as 18/12/2026 this line has 39 characters and is kept
    // whole, past the width of 30.
    doc.line(padded(QStringLiteral("Data........: ") + Dates::toText(now.date()) +
                        QStringLiteral(" Hora: ") + now.time().toString(QStringLiteral("HH:mm:ss")),
                    30));
    doc.line(QString());
    doc.line(QStringLiteral("DATA.        DESCRICAO                     VALOR TOTAL"));
    doc.line(rule());
    // text() instead of line(): row() already pads each group to its width, and the empty line()
    // after the loop ends the last one.
    for (const Line& line : lines)
        doc.text(row(line.date, line.reference, line.cents));
    doc.line(QString());
    doc.line(rule());
    // The caption fills 36 condensed columns, then the amount alone prints in normal width before
    // condensed is switched on again for the closing lines.
    doc.raw(QByteArray(1, Condensed));
    doc.text(padded(QStringLiteral("VALOR TOTAL R$.:"), 36));
    doc.raw(QByteArray(1, Normal));
    doc.line(Cents::currency(totalCents));
    doc.raw(QByteArray(1, Condensed));
    doc.line(rule());
    doc.line(QStringLiteral("O SEGREDO DE GASTAR MENOS E PESQUISAR! !"));
    doc.line(rule());
    doc.raw(decoration() + "\r\n");
    for (int i = 0; i < 5; ++i)
        doc.line(QString());
    return doc;
}

QList<PayablesListing::Line> PayablesListing::lines(const Cursor& list) {
    QList<Line> result;
    // Cursor rows count from 1; a closed cursor gives an empty list.
    const int count = list.isOpen() ? list.recordCount() : 0;
    for (int row = 1; row <= count; ++row)
        result.append({Dates::toText(list.valueAt(row, AccountRules::PaymentDate).toDate()),
                       list.valueAt(row, AccountRules::Reference).toString(),
                       Cents::of(list.valueAt(row, AccountRules::Amount))});
    return result;
}
