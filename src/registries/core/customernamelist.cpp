#include "registries/core/customernamelist.h"

#include <QStringList>

#include <algorithm>

#include "data/database.h"
#include "data/nativestatement.h"
#include "data/textcollation.h"

namespace {

QString escaped(QStringView text) {
    QString out;
    out.reserve(text.size() * 2 + 2);
    out += QLatin1Char('%');
    for (const QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'\\')
            out += QLatin1Char('\\');
        out += c;
    }
    out += QLatin1Char('%');
    return out;
}

// The longest stretch of ASCII characters in the text.
QStringView longestAsciiRun(QStringView text) {
    QStringView best;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i].unicode() < 0x80)
            continue;
        if (i - start > best.size())
            best = text.mid(start, i - start);
        start = i + 1;
    }
    return best;
}

bool isAscii(QStringView text) {
    return longestAsciiRun(text).size() == text.size();
}

} // namespace

CustomerNameList::CustomerNameList(const Database& db)
    : m_db(db) {}

CustomerNameList::~CustomerNameList() = default;

QString CustomerNameList::likePattern(const QString& text) {
    return escaped(text.toCaseFolded());
}

void CustomerNameList::search(const QString& text) {
    m_text = text;
    reload();
}

void CustomerNameList::reload() {
    // SQLite's LIKE ignores the case of ASCII letters at native speed; folding every name in
    // C++ costs a conversion per row, so it is asked for only when the text needs it, and then
    // behind the cheap test of the text's ASCII part.
    const QStringView ascii = longestAsciiRun(m_text);
    const bool folded = !isAscii(m_text);
    QStringList conditions;
    if (!ascii.isEmpty())
        conditions << QStringLiteral("\"Nome\" LIKE :ascii ESCAPE '\\'");
    if (folded)
        conditions << QStringLiteral("casefold(\"Nome\") LIKE :folded ESCAPE '\\'");
    QString sql = QStringLiteral("SELECT \"Chave\" FROM \"tbCliente\"");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // The same order as the cursor's `byNome`, so the list and the record agree on what is next.
    sql += QStringLiteral(" ORDER BY ") + TextCollation::column(QStringLiteral("\"Nome\"")) +
           QStringLiteral(", rowid");

    NativeStatement query(m_db.handle(), sql);
    if (!ascii.isEmpty())
        query.bind(QStringLiteral(":ascii"), escaped(ascii));
    if (folded)
        query.bind(QStringLiteral(":folded"), likePattern(m_text));
    std::vector<qint64> keys;
    keys.reserve(m_keys.size());
    while (query.step())
        keys.push_back(query.int64(0));
    m_keys = std::move(keys);
    m_names.clear();
    m_current = -1;
}

void CustomerNameList::setCurrent(int index) {
    m_current = index >= 0 && index < count() ? index : -1;
}

QString CustomerNameList::name(int index) const {
    const qint64 row = key(index);
    if (const auto it = m_names.constFind(row); it != m_names.cend())
        return it.value();
    if (!m_nameStatement)
        m_nameStatement = std::make_unique<NativeStatement>(
            m_db.handle(), QStringLiteral("SELECT \"Nome\" FROM \"tbCliente\" WHERE rowid = :row"));
    m_nameStatement->reset();
    m_nameStatement->bind(QStringLiteral(":row"), row);
    const QString found =
        m_nameStatement->step() ? m_nameStatement->value(0).toString() : QString();
    m_nameStatement->reset();
    m_names.insert(row, found);
    return found;
}

QStringList CustomerNameList::names() const {
    QStringList all;
    all.reserve(count());
    for (int i = 0; i < count(); ++i)
        all << name(i);
    return all;
}

int CustomerNameList::indexOfKey(qint64 row) const {
    const auto it = std::find(m_keys.cbegin(), m_keys.cend(), row);
    return it == m_keys.cend() ? -1 : static_cast<int>(it - m_keys.cbegin());
}
