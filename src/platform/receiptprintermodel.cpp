#include "platform/receiptprintermodel.h"

#include <optional>

namespace {

const QString Epson = QStringLiteral("E");

QByteArray emptyLines(int count) {
    QByteArray lines;
    for (int i = 0; i < count; ++i)
        lines += "\r\n";
    return lines;
}

// The ESC/POS character code tables of the pages offered; ISO-8859-1 has none.
std::optional<char> escPosTable(const QString& codePage) {
    if (codePage.compare(QLatin1String("windows-1252"), Qt::CaseInsensitive) == 0)
        return char(16);
    if (codePage.compare(QLatin1String("IBM850"), Qt::CaseInsensitive) == 0)
        return char(2);
    return std::nullopt;
}

} // namespace

QByteArray ReceiptPrinterModel::ending(const QString& model) {
    if (model == QLatin1String("D") || model == QLatin1String("B"))
        return emptyLines(5) + QByteArray("\x1b\x6d", 2);
    // GS V 66 0: feed to the cutter and cut (GS k, 1D 6B, would print a barcode instead).
    if (model == Epson)
        return emptyLines(5) + QByteArray("\x1d\x56\x42\x00", 4);
    return emptyLines(8);
}

QString ReceiptPrinterModel::sentMessage(const QString& model) {
    if (model == QLatin1String("D") || model == QLatin1String("B") || model == Epson)
        return QStringLiteral("Impressão Enviada com Sucesso!");
    return QStringLiteral("Impressão Padrão Enviada com Sucesso!");
}

bool ReceiptPrinterModel::selectsCodePage(const QString& model) {
    return model == Epson;
}

QByteArray ReceiptPrinterModel::prologue(const QString& model, const QString& codePage) {
    const std::optional<char> table = escPosTable(codePage);
    if (!selectsCodePage(model) || !table)
        return {};
    return QByteArray("\x1b\x74", 2) + *table;
}
