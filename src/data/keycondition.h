#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include "data/sqlcondition.h"

struct FieldDef;

// Conditions on the leading fields of an index key, compared in index order (the first field
// decides, the next breaks ties) with an empty field lower than any value, as the order sorts
// it. Fewer values than fields compare only the leading fields.
class KeyCondition {
public:
    // Keys whose leading fields equal values.
    static SqlCondition equal(const QList<const FieldDef*>& fields, const QVariantList& values,
                              const QString& prefix);
    // Keys at or after values.
    static SqlCondition atOrAfter(const QList<const FieldDef*>& fields, const QVariantList& values,
                                  const QString& prefix);
    // Keys between low and high, both included; an empty list leaves that end open.
    static SqlCondition between(const QList<const FieldDef*>& fields, const QVariantList& low,
                                const QVariantList& high, const QString& prefix);
};
