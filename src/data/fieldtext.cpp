/*
 * Picks the text by the type the variant actually holds; the field's definition is consulted only
 * for numbers, so a display format has no effect on dates, times, logicals or texts.
 */
#include "data/fieldtext.h"

#include <QDate>
#include <QTime>

#include "common/dates.h"
#include "common/numberformat.h"
#include "data/schema.h"

QString FieldText::display(const FieldDef& field, const QVariant& value) {
    // Without this test a null number would convert to 0 and be shown as a value.
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return Dates::toText(value.toDate());
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        // The field's own format wins over the currency format, even for money.
        if (!field.displayFormat.isEmpty())
            return NumberFormat::format(value.toDouble(), field.displayFormat);
        if (field.type == FieldType::Money)
            return NumberFormat::currency(value.toDouble());
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            return NumberFormat::format(value.toDouble(), QString());
        // Whole numbers without a format are printed directly, avoiding a conversion to double,
        // which is inexact above 2^53.
        return QString::number(value.toLongLong());
    case QMetaType::QByteArray:
        // A picture has no text of its own.
        return {};
    default:
        return value.toString();
    }
}
