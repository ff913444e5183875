#pragma once

#include <QString>

#include "reporting/reportexpression.h"

class SubDetailBand;

// A running sum of a field or an expression over the detail rows, or over the rows of one
// sub-detail. Created by ReportDefinition::sum or by a band's sum item.
class ReportSum {
public:
    ReportSum(int index, const SubDetailBand* over, const QString& field, ReportExpression value)
        : m_index(index)
        , m_over(over)
        , m_field(field)
        , m_value(std::move(value)) {}

    int index() const { return m_index; }
    // The sub-detail whose rows are summed; nullptr for the detail.
    const SubDetailBand* over() const { return m_over; }
    // The summed field, when no expression is given.
    const QString& field() const { return m_field; }
    const ReportExpression& value() const { return m_value; }

private:
    int m_index;
    const SubDetailBand* m_over;
    QString m_field;
    ReportExpression m_value;
};
