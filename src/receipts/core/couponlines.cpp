/*
 * Breaks text into lines for fixed columns by filling each line greedily with words, and centres
 * single lines by padding on the left.
 */
#include "receipts/core/couponlines.h"

namespace {

void wrapParagraph(const QString& paragraph, int width, QStringList& lines) {
    QString line;
    for (QString word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() <= width) {
            line += QLatin1Char(' ') + word;
            continue;
        }
        if (!line.isEmpty()) {
            lines << line;
            line.clear();
        }
        // With width 3, "abcdefgh" gives "abc" and "def", and "gh" stays open for the next word.
        // The width must be at least 1, or the word would never shrink.
        while (word.size() > width) {
            lines << word.left(width);
            word = word.mid(width);
        }
        line = word;
    }
    if (!line.isEmpty())
        lines << line;
}

} // namespace

namespace CouponLines {

QStringList wrap(const QString& text, int width) {
    QStringList lines;
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Blank paragraphs hold no words, so empty lines in the text disappear.
    for (const QString& paragraph : normalised.split(QLatin1Char('\n')))
        wrapParagraph(paragraph, width, lines);
    return lines;
}

QString centred(const QString& text, int width) {
    const QString cut = text.trimmed().left(width);
    return QString((width - cut.size()) / 2, QLatin1Char(' ')) + cut;
}

} // namespace CouponLines
