/*
 * Turns a variant into report text according to its stored type; only numbers use the mask.
 */
#include "reporting/reportformat.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "common/dates.h"
#include "common/numberformat.h"

// Goes by the stored type and not the content, so the text "12" is not a number, and neither is a
// bool.
bool ReportFormat::isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

QString ReportFormat::text(const QVariant& value, const QString& mask) {
    // Tested before the type, so a null number gives a blank and not a 0.
    if (!value.isValid() || value.isNull())
        return {};
    if (isNumber(value))
        return NumberFormat::format(value.toDouble(), mask);
    switch (value.typeId()) {
    case QMetaType::QDate:
        return Dates::toText(value.toDate());
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        return Dates::toText(moment.date()) + QLatin1Char(' ') +
               moment.time().toString(QStringLiteral("HH:mm:ss"));
    }
    default:
        return value.toString();
    }
}
