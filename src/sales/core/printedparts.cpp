/*
 * Drops empty fields before joining, so a list with none filled gives empty text.
 */
#include "sales/core/printedparts.h"

QString PrintedParts::joined(const QStringList& parts, const QString& separator) {
    QStringList filled;
    for (const QString& part : parts)
        if (!part.isEmpty())
            filled << part;
    return filled.join(separator);
}
