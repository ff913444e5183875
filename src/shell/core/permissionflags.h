#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "data/cursor.h"

class Database;

// The one row of `Checkbox`: the rights of the personalised level. The main window keeps it
// open for its whole life; the permission panel ticks and saves it. Ticks not saved stay
// pending in the row and are what the next personalised login reads.
class PermissionFlags {
public:
    // Every flag field, in field order.
    static const QStringList& fields();

    // Opens `Checkbox`.
    explicit PermissionFlags(Database& db);

    // The row as it stands, pending ticks included; empty when the table has no row yet.
    QVariantMap values() const;
    // permissionFlag() of the row: an empty flag counts as set.
    bool isSet(const QString& field) const;
    // Starts editing the row (the first tick on an empty table starts its row).
    void set(const QString& field, bool on);
    bool isPending() const;
    // Writes the row; on an empty table the first save inserts it.
    void save();

private:
    Cursor m_cursor;
};
