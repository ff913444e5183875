#include "data/schema.h"

#include <algorithm>
#include <utility>

namespace {

// SQLite folds only ASCII letters when it compares table and column names, so the catalogue
// must not find "AÇÃO" for "ação" either.
char16_t asciiLower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
}

bool equalsIgnoringAsciiCase(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i].unicode()) != asciiLower(b[i].unicode()))
            return false;
    }
    return true;
}

QString asciiLowered(const QString& text) {
    QString result = text;
    for (QChar& c : result)
        c = QChar(asciiLower(c.unicode()));
    return result;
}

} // namespace

const FieldDef* TableDef::field(const QString& fieldName) const {
    const int position = fieldPosition(fieldName);
    return position < 0 ? nullptr : &fields[position];
}

const IndexDef* TableDef::index(const QString& indexName) const {
    for (const IndexDef& candidate : indexes) {
        if (equalsIgnoringAsciiCase(candidate.name, indexName))
            return &candidate;
    }
    return nullptr;
}

QString TableDef::sqlIndexName(const IndexDef& indexDef) const {
    // SQLite index names share one name space per database and ignore ASCII case; the table
    // name keeps equally named indexes of different tables apart.
    return name + QStringLiteral("__") + asciiLowered(indexDef.name);
}

int TableDef::fieldPosition(const QString& fieldName) const {
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (fields[i].name == fieldName)
            return int(i);
    }
    return -1;
}

Schema::Schema(QList<TableDef> tables)
    : m_tables(std::move(tables)) {}

const TableDef* Schema::table(const QString& name) const {
    for (const TableDef& candidate : m_tables) {
        if (equalsIgnoringAsciiCase(candidate.name, name))
            return &candidate;
    }
    return nullptr;
}

int Schema::latestVersion() const {
    int latest = 0;
    for (const TableDef& t : m_tables) {
        latest = std::max(latest, t.since);
        for (const FieldDef& f : t.fields)
            latest = std::max(latest, f.since);
        for (const IndexDef& i : t.indexes)
            latest = std::max(latest, i.since);
    }
    return latest;
}

QString quoteIdentifier(const QString& name) {
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}
