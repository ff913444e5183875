/*
 * Builds a comparison key by decomposing the text, dropping its combining marks and folding case;
 * texts are compared by key first, then exactly.
 */
#include "data/textcollation.h"

namespace TextCollation {

QString key(QStringView text) {
    // Decomposition splits "Á" into "A" and a combining acute, which the loop drops.
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_D);
    QString stripped;
    stripped.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            stripped.append(c);
    return stripped.toCaseFolded();
}

int compare(QStringView a, QStringView b) {
    const int byKey = key(a).compare(key(b));
    if (byKey != 0)
        return byKey;
    return a.compare(b);
}

QString column(const QString& quotedField) {
    return quotedField + QStringLiteral(" COLLATE ") + QLatin1String(SqlName);
}

} // namespace TextCollation
