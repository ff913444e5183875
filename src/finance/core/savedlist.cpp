/*
 * Reads and writes a list as lines of text. write() ends entries with CR LF in UTF-8; read()
 * accepts LF alone too and drops empty lines, so an empty entry does not survive the round trip.
 */
#include "finance/core/savedlist.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace SavedList {

QStringList read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // Lists written by earlier installations are in the Windows character set.
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Bytes that are not valid UTF-8 make the decoder report an error, and the whole file is then
    // decoded again as Latin-1, one byte per character.
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    QStringList entries;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.isEmpty())
            entries << line;
    }
    return entries;
}

bool write(const QString& path, const QStringList& entries) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString& entry : entries)
        file.write(entry.toUtf8() + "\r\n");
    // commit() also returns false after a failed write(), so the loop need not check each one.
    return file.commit();
}

} // namespace SavedList
