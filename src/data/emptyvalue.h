#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>

// Whether a value given for a field means "empty": no value, a null variant, an empty text or an
// invalid date or time (Qt 6 no longer reports QVariant(QDate()) as null).
inline bool isEmptyValue(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().isEmpty();
    case QMetaType::QDate:
        return !value.toDate().isValid();
    case QMetaType::QTime:
        return !value.toTime().isValid();
    case QMetaType::QDateTime:
        return !value.toDateTime().isValid();
    default:
        return false;
    }
}
