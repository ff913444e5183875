#pragma once

#include <QString>
#include <QStringView>

// The order of texts in indexes and cursors: as a dictionary reads them — accents and case set
// aside ("ÁLVARO" beside "ALVARO", before "BEATRIZ") — with the exact text breaking ties, so two
// texts are equal only when they are identical. Registered on every connection under SqlName;
// every text field of an index and of a cursor's order uses it.
namespace TextCollation {

constexpr const char* SqlName = "balcora_texto";

// The text with accents removed and case folded.
QString key(QStringView text);
// Negative, zero or positive, as a comes before, with or after b.
int compare(QStringView a, QStringView b);
// `"field" COLLATE balcora_texto`, the column expression to order or compare by.
QString column(const QString& quotedField);

} // namespace TextCollation
