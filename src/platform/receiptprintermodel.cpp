#include "platform/receiptprintermodel.h"

namespace {

QByteArray emptyLines(int count) {
    QByteArray lines;
    for (int i = 0; i < count; ++i)
        lines += "\r\n";
    return lines;
}

} // namespace

QByteArray ReceiptPrinterModel::ending(const QString& model) {
    if (model == QLatin1String("D") || model == QLatin1String("B"))
        return emptyLines(5) + QByteArray("\x1b\x6d", 2);
    if (model == QLatin1String("E"))
        return emptyLines(5) + QByteArray("\x1d\x6b\x56\x6b\x01", 5);
    return emptyLines(8);
}

QString ReceiptPrinterModel::sentMessage(const QString& model) {
    if (model == QLatin1String("D") || model == QLatin1String("B") || model == QLatin1String("E"))
        return QStringLiteral("Impressão Enviada com Sucesso!");
    return QStringLiteral("Impressão Padrão Enviada com Sucesso!");
}
