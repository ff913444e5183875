#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "data/cursor.h"

class Database;

// The one row of `Checkbox`: the rights of the personalised level. The main window keeps it
// open for its whole life; the permission panel ticks and saves it. Ticks not saved stay
// pending in the row and are what the next personalised login reads. Only a session of the
// administrator changes the row (mayChangeRights()); before any login nobody does.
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
    // The level of the user logged in, which decides whether the row may be changed.
    void setSessionLevel(const QString& level) { m_sessionLevel = level; }
    bool canChange() const;

    // Starts editing the row (the first tick on an empty table starts its row); false, with
    // nothing changed, when the session may not change the flags.
    bool set(const QString& field, bool on);
    bool isPending() const;
    // Writes the row (on an empty table the first save inserts it); false, with nothing
    // written, when the session may not change the flags.
    bool save();

private:
    Cursor m_cursor;
    QString m_sessionLevel;
};
