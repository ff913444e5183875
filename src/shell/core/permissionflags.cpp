/*
 * Holds the permission row in one open cursor, so that reading, ticking and saving all see the
 * same pending values. set() and save() first ask canChange(), which judges the level last given
 * to setSessionLevel().
 */
#include "shell/core/permissionflags.h"

#include "shell/core/accesscontrol.h"

const QStringList& PermissionFlags::fields() {
    static const QStringList list = [] {
        QStringList names;
        // Gives two-digit names from "01" to "18" without "13", 17 in all; flag 7 becomes "07".
        // They must match the column names exactly.
        for (int flag = 1; flag <= 18; ++flag)
            if (flag != 13) // the row never had a flag 13
                names << QStringLiteral("%1").arg(flag, 2, 10, QLatin1Char('0'));
        return names;
    }();
    return list;
}

PermissionFlags::PermissionFlags(Database& db)
    : m_cursor(db) {
    m_cursor.open(QStringLiteral("Checkbox"));
}

QVariantMap PermissionFlags::values() const {
    QVariantMap row;
    // A row being inserted is not in the table yet but already holds ticks, so an empty table
    // alone is not enough to return nothing.
    if (m_cursor.isEmpty() && !isPending())
        return row;
    for (const QString& field : fields())
        row.insert(field, m_cursor.value(field));
    return row;
}

bool PermissionFlags::isSet(const QString& field) const {
    return permissionFlag(values(), field);
}

bool PermissionFlags::canChange() const {
    return mayChangeRights(m_sessionLevel);
}

bool PermissionFlags::set(const QString& field, bool on) {
    if (!canChange())
        return false;
    m_cursor.edit();
    m_cursor.setValue(field, on);
    return true;
}

bool PermissionFlags::isPending() const {
    return m_cursor.state() == Cursor::State::Insert || m_cursor.state() == Cursor::State::Edit;
}

bool PermissionFlags::save() {
    if (!canChange())
        return false;
    // Puts the row into edit even when nothing was ticked, so post() has a row to write on an
    // empty table too.
    m_cursor.edit();
    return m_cursor.post();
}
