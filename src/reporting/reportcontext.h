#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

class ReportSum;

// What an expression sees while a band prints: the current row, the running sums, the page.
class ReportContext {
public:
    virtual ~ReportContext() = default;

    // The current row of the band's source: the sub-detail's row inside a sub-detail band, the
    // report's row elsewhere; empty when there is no row.
    virtual QVariant value(const QString& field) const = 0;
    // The current row of the report's own source, from any band.
    virtual QVariant master(const QString& field) const = 0;
    // The running sum; inside the header and footer of the sub-detail it runs over, the sum of
    // the current master row only.
    virtual double sum(const ReportSum& sum) const = 0;
    virtual int pageNumber() const = 0;
    virtual int rowNumber() const = 0;
    // The date and time of the run.
    virtual QDateTime now() const = 0;

    double number(const QString& field) const { return value(field).toDouble(); }
};
