#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

// The detail lines of a run as typed cells, for the spreadsheet export: one row per detail line,
// one column per data item of the detail band (left to right).
struct ReportTable {
    QStringList captions;       // empty texts when the layout gives none
    std::vector<double> widths; // mm, of the items
    // Per column: the display mask of its numbers (from the item, or read from the first
    // number's display text).
    QStringList numberMasks;
    std::vector<QVariant> cells; // row after row

    int columnCount() const { return static_cast<int>(captions.size()); }
    int rowCount() const {
        return captions.isEmpty() ? 0 : static_cast<int>(cells.size()) / columnCount();
    }
    const QVariant& cell(int row, int column) const {
        return cells[static_cast<size_t>(row) * columnCount() + column];
    }
    bool hasCaptions() const {
        for (const QString& caption : captions) {
            if (!caption.isEmpty())
                return true;
        }
        return false;
    }
};
