/*
 * Lays out a fixed sample coupon 40 columns wide, in which only the date, the time, the code page
 * and the ending vary with the arguments.
 */
#include "shell/core/receipttestprint.h"

#include "common/dates.h"

ReceiptDocument ReceiptTestPrint::document(const QDateTime& now, const QString& model,
                                           const QString& codePage) {
    // The column heading and both item lines are padded to exactly 40 characters, so the rules
    // must keep that length to line up with them.
    const QString doubleRule(40, QLatin1Char('='));
    const QString rule(40, QLatin1Char('-'));
    // The code page is fixed before any text is added; the model matters only to ending(), last in
    // the chain.
    ReceiptDocument document(codePage);
    document.line(doubleRule)
        .line(QStringLiteral("NOME DA SUA EMPRESA AQUI"))
        .line(doubleRule)
        .line(QStringLiteral("CUPOM...: 000000001 | ") + Dates::toText(now.date()) +
              QStringLiteral(" | ") + now.time().toString(QStringLiteral("HH:mm:ss")))
        .line(QStringLiteral("PEDIDO Nr...: 000000001"))
        .line(rule)
        .line(QStringLiteral("QTDE.   PRODUTO    VALOR UN  VALOR TOTAL"))
        .line(rule)
        .line(QStringLiteral("01     PRODUTO TESTE ENVIADO C\\ SUCESSO "))
        .line(QStringLiteral("                 R$ 100,00    R$ 100,00 "))
        .line(rule)
        .line(QStringLiteral("TOTAL............:         R$ 100,00"))
        .line(QStringLiteral("ACRESCIMO........:         R$ 0,00"))
        .line(QStringLiteral("DESCONTO.........:         R$ 0,00"))
        .line(QStringLiteral("TOTAL A PAGAR....:         R$ 100,00"))
        .line(rule)
        .line(QStringLiteral("ATENDENTE.: TESTE ATEDENTE"))
        .line(rule)
        .ending(model);
    return document;
}
