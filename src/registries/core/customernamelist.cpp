/*
 * Keeps the row keys of the customers matching a text and reads their names one at a time on
 * demand. search() stores the text and reload() runs the query, replacing the keys, emptying the
 * name cache and clearing the current entry. An index is therefore good only until the next
 * reload, while a key can be looked up again with indexOfKey().
 */
#include "registries/core/customernamelist.h"

#include <QStringList>

#include <algorithm>

#include "data/database.h"
#include "data/filter.h"
#include "data/nativestatement.h"
#include "data/schema.h"
#include "data/textcollation.h"

CustomerNameList::CustomerNameList(const Database& db)
    : m_db(db) {}

CustomerNameList::~CustomerNameList() = default;

void CustomerNameList::search(const QString& text) {
    m_text = text;
    reload();
}

void CustomerNameList::reload() {
    const TableDef& customers = *m_db.schema().table(QStringLiteral("tbCliente"));
    const SqlCondition where =
        Filter().contains(QStringLiteral("Nome"), m_text, Qt::CaseInsensitive).compile(customers);
    QString sql = QStringLiteral("SELECT \"Chave\" FROM \"tbCliente\"");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.sql;
    // The same order as the cursor's `byNome`, so the list and the record agree on what is next.
    sql += QStringLiteral(" ORDER BY ") + TextCollation::column(QStringLiteral("\"Nome\"")) +
           QStringLiteral(", rowid");

    NativeStatement query(m_db.handle(), sql);
    for (const auto& [name, value] : where.params)
        query.bind(name, value);
    std::vector<qint64> keys;
    keys.reserve(m_keys.size());
    while (query.step())
        keys.push_back(query.int64(0));
    m_keys = std::move(keys);
    // Cached names go too, since a saved record may have been renamed.
    m_names.clear();
    m_current = -1;
}

void CustomerNameList::setCurrent(int index) {
    // With three entries, 0 to 2 are accepted; 3 or -1 leaves no current entry.
    m_current = index >= 0 && index < count() ? index : -1;
}

QString CustomerNameList::name(int index) const {
    const qint64 row = key(index);
    if (const auto it = m_names.constFind(row); it != m_names.cend())
        return it.value();
    // Prepared on the first name asked for, then reused with a new key bound each time.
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
    // A linear scan, as the keys stand in name order and not by value.
    const auto it = std::find(m_keys.cbegin(), m_keys.cend(), row);
    return it == m_keys.cend() ? -1 : static_cast<int>(it - m_keys.cbegin());
}
