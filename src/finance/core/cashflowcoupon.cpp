/*
 * Lays out the cash flow as a receipt in two steps: figures() copies rows and totals out of a
 * CashFlow into plain values, and document() writes them without using a cursor. Printer commands
 * go in through raw() and words through text() or line(). Their order matters, because a mode byte
 * governs what is printed after it until another one replaces it.
 */
#include "finance/core/cashflowcoupon.h"

#include "common/dates.h"
#include "finance/core/accountrules.h"
#include "finance/core/cashflow.h"
#include "finance/core/cents.h"
#include "finance/core/receiptlistingtext.h"
#include "platform/receiptprintermodel.h"

using namespace ReceiptListingText;

const QString CashFlowCoupon::Title = QStringLiteral("FLUXO DE CAIXA");
const QString CashFlowCoupon::SentMessage = QStringLiteral("Impressão Enviada com Sucesso!!!");

namespace {

QList<CashFlowCoupon::Line> lines(const Cursor& list) {
    QList<CashFlowCoupon::Line> result;
    // Cursor rows count from 1; a closed cursor gives an empty list, so its section prints without
    // rows.
    const int count = list.isOpen() ? list.recordCount() : 0;
    for (int row = 1; row <= count; ++row)
        result.append({Dates::toText(list.valueAt(row, AccountRules::PaymentDate).toDate()),
                       list.valueAt(row, AccountRules::Reference).toString(),
                       Cents::of(list.valueAt(row, AccountRules::Amount))});
    return result;
}

QByteArray condensed() {
    return QByteArray(1, Condensed);
}

// Condensed, the caption in 36, normal, the amount, a line end.
void totalLine(ReceiptDocument& doc, const QString& caption, qint64 cents) {
    doc.raw(condensed());
    doc.text(padded(caption, 36));
    // The printer is left in normal mode after the amount, so whatever follows a total has to send
    // condensed() again, as section() and the closing block do.
    doc.raw(QByteArray(1, Normal));
    doc.line(Cents::currency(cents));
}

// Condensed, an empty line, the rule, an empty line, the heading, an empty line, the rule.
void section(ReceiptDocument& doc, const QString& heading) {
    doc.raw(condensed());
    doc.line(QString());
    doc.line(rule());
    doc.line(QString());
    doc.line(heading);
    doc.line(QString());
    doc.line(rule());
}

} // namespace

// Everything is copied, so the result keeps its values when the flow moves to another period. The
// flow should be open and computed beforehand.
CashFlowCoupon::Figures CashFlowCoupon::figures(CashFlow& flow) {
    Figures f;
    f.entries = lines(flow.entries());
    f.exits = lines(flow.exits());
    f.receivables = flow.receivables();
    f.payables = flow.payables();
    f.orders = flow.orders();
    f.sales = flow.sales();
    f.entriesText = flow.entriesText();
    f.exitsText = flow.exitsText();
    f.balanceText = flow.balanceText();
    return f;
}

ReceiptDocument CashFlowCoupon::document(const CompanyData& shop, const QString& from,
                                         const QString& to, const QDateTime& now,
                                         const Figures& figures, const QString& model,
                                         const QString& codePage) {
    ReceiptDocument doc(codePage);
    // Has to come before the first text, or that text would be printed in whatever code page the
    // printer had selected. Where there is no selection for the model, nothing is sent.
    if (const QByteArray selection = codePageSelection(model, codePage); !selection.isEmpty())
        doc.raw(selection);
    doc.raw(condensed());
    doc.line(padded(plain(shop.name), 50));
    doc.line(padded(plain(shop.address + QStringLiteral(" - ") + shop.district), 50));
    doc.line(padded(plain(shop.city + QLatin1Char('-') + shop.state + QStringLiteral(" - Fone: ") +
                          shop.phone + QStringLiteral(" / ") + shop.phone2),
                    50));
    doc.line(padded(plain(QStringLiteral("CNPJ:") + shop.taxNumber + QStringLiteral(" - IE:") +
                          shop.stateRegistration),
                    50));
    doc.line(rule());
    doc.line(QStringLiteral("-------------- FLUXO DE CAIXA RELATORIO --------------"));
    doc.line(rule());
    doc.line(padded(
        QStringLiteral("Periodo de ....: ") + plain(from) + QStringLiteral(" a ") + plain(to), 50));
    doc.line(padded(QStringLiteral("Data........: ") + Dates::toText(now.date()) +
                        QStringLiteral(" Hora: ") + now.time().toString(QStringLiteral("HH:mm:ss")),
                    30));
    doc.line(QString());
    doc.line(QStringLiteral("------------- Relatorio Contas a Receber -------------"));
    doc.line(rule());
    doc.line(QStringLiteral("DATA PG.      ENTRADA                      VALOR TOTAL"));
    doc.line(rule());
    // Written with text(), which adds no line end, so two entries form one run of 124 characters;
    // the line() after the loop ends it. A line end after each row would break the wrapping.
    for (const Line& line : figures.entries)
        doc.text(row(line.date, line.reference, line.cents));
    doc.line(QString());
    doc.line(rule());
    // Receivables alone, matching the rows above; orders and sales follow in sections of their
    // own, and entriesText carries the sum of all three.
    totalLine(doc, QStringLiteral("TOTAL ENTRADAS R$.:"), figures.receivables);

    section(doc, QStringLiteral("------------- RELATORIOS CONTAS A PAGAR --------------"));
    doc.line(QStringLiteral("DATA PG.      SAIDA                         VALOR TOTAL"));
    doc.line(rule());
    for (const Line& line : figures.exits)
        doc.text(row(line.date, line.reference, line.cents));
    doc.line(QString());
    doc.line(rule());
    totalLine(doc, QStringLiteral("TOTAL SAIDAS R$.:"), figures.payables);

    // Orders and sales are printed as totals only, since Figures holds no rows for them.
    section(doc, QStringLiteral("-----------------RELATORIOS ENTRADA OS----------------"));
    totalLine(doc, QStringLiteral("TOTAL ORDEM SERVICO R$.:"), figures.orders);
    section(doc, QStringLiteral("----------------RELATORIOS VENDAS CAIXA---------------"));
    totalLine(doc, QStringLiteral("TOTAL VENDAS CAIXA R$.:"), figures.sales);

    doc.raw(condensed());
    doc.line(QString());
    doc.line(QStringLiteral("---------------------TOTAL GERAL---------------------"));
    // Caption and amount arrive joined in one text, so these lines are padded whole instead of
    // going through totalLine().
    for (const QString& total : {figures.entriesText, figures.exitsText, figures.balanceText}) {
        doc.raw(condensed());
        doc.line(padded(total, 50));
    }
    doc.raw(condensed());
    doc.line(QString(53, QLatin1Char('-')));
    // raw() is given its line end explicitly, unlike line().
    doc.raw(decoration() + "\r\n");
    // Feeds the paper so that the last printed line is past the blade before the cut.
    for (int i = 0; i < 5; ++i)
        doc.line(QString());
    // The models whose cut is ESC m get it; the stored design tested a value no model has.
    const QByteArray cut("\x1b\x6d");
    // Only the end of the sequence is compared, so a model that sends other bytes before ESC m
    // also matches.
    if (ReceiptPrinterModel::ending(model).endsWith(cut))
        doc.raw(cut + "\r\n");
    return doc;
}
