#pragma once

#include <QString>
#include <QVariant>

// How a value reads on paper: numbers through a display mask, dates dd/mm/yyyy, times hh:mm:ss,
// an empty value as an empty text.
class ReportFormat {
public:
    static QString text(const QVariant& value, const QString& mask = {});
    static bool isNumber(const QVariant& value);
};
