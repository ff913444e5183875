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

bool ReceiptPrinterModel::printsQrCode(const QString& model) {
    return model != QLatin1String("D") && model != QLatin1String("B");
}

QList<QByteArray> ReceiptPrinterModel::qrCode(const QByteArray& data) {
    constexpr qsizetype Largest = 7089;
    if (data.isEmpty() || data.size() > Largest)
        return {};
    // GS ( k pL pH cn fn parameters, where pL + 256 pH counts the bytes after pH.
    const auto command = [](char function, const QByteArray& parameters) -> QByteArray {
        const qsizetype length = parameters.size() + 2;
        QByteArray bytes("\x1d\x28\x6b", 3);
        bytes.append(char(length & 0xff)).append(char(length >> 8)).append('1').append(function);
        return bytes.append(parameters);
    };
    return {
        command('A', QByteArray("2\x00", 2)),    // function 165: model 2
        command('C', QByteArray("\x06", 1)),     // function 167: module size in dots
        command('E', QByteArray("1", 1)),        // function 169: level M
        command('P', QByteArray("0", 1) + data), // function 180: store the data
        command('Q', QByteArray("0", 1)),        // function 181: print the stored symbol
    };
}

QByteArray ReceiptPrinterModel::centred(bool centre) {
    return QByteArray("\x1b\x61", 2) + char(centre ? 1 : 0);
}
