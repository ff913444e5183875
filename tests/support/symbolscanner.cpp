/*
 * Reads bar codes and similar symbols back from pictures by running zbarimg, and turns PDF pages
 * into pictures with pdftoppm. A test can pass the pages from rasterise() to read() one by one.
 */
#include "support/symbolscanner.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

// Empty when both tools are on the PATH, otherwise their names for a message.
QString SymbolScanner::missing() {
    QStringList tools;
    for (const char* tool : {"zbarimg", "pdftoppm"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            tools << QString::fromLatin1(tool);
    return tools.join(QStringLiteral(", "));
}

// An empty list stands for a failed run as well as for a picture without symbols.
QStringList SymbolScanner::read(const QImage& picture) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("simbolo.png"));
    if (!picture.save(file))
        return {};
    QProcess scan;
    scan.start(QStringLiteral("zbarimg"),
               {QStringLiteral("--quiet"), QStringLiteral("--raw"), file});
    if (!scan.waitForFinished(60000))
        return {};
    // zbarimg ends each symbol's data with a line break.
    QStringList symbols =
        QString::fromUtf8(scan.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return symbols;
}

QList<QImage> SymbolScanner::rasterise(const QString& pdfPath, int dpi) {
    QTemporaryDir dir;
    QProcess raster;
    raster.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdfPath,
                  dir.filePath(QStringLiteral("pagina"))});
    if (!raster.waitForFinished(60000) || raster.exitCode() != 0)
        return {};
    QList<QImage> pages;
    // pdftoppm pads page numbers with zeros, so name order is page order. The images are loaded
    // before dir removes the files.
    for (const QString& name :
         QDir(dir.path()).entryList({QStringLiteral("pagina*.png")}, QDir::Files, QDir::Name))
        pages << QImage(dir.filePath(name));
    return pages;
}
