#pragma once

#include <QString>
#include <QVariant>

struct FieldDef;

// The text a field shows: through its display format when it has one, money with the currency
// format, dates "dd/mm/yyyy", times "HH:mm:ss", logical "True"/"False"; an empty field shows
// nothing. The value is the field's typed value (Database::fromStorage), or a calculated one.
class FieldText {
public:
    static QString display(const FieldDef& field, const QVariant& value);
};
