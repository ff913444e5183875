#pragma once

#include <QString>
#include <QVariant>

// A forward walk over rows, as the report engine reads them: a table cursor, a query or a list
// of records built by the caller. A closed source is read as one with no rows.
class RecordSource {
public:
    virtual ~RecordSource() = default;
    virtual bool isOpen() const = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    virtual QVariant value(const QString& field) const = 0;
    // The field's text through its display format.
    virtual QString displayText(const QString& field) const = 0;
};
