#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>

// The paper of a layout, in millimetres: A4 or Letter in either orientation, or a custom size
// (narrow roll paper) with zero margins; the printable area may be split into columns.
struct PageSetup {
    enum class Paper { A4, Letter, Custom };
    // Across: the next band goes to the column on the right (labels); down: it goes below,
    // and to the next column when the column is full.
    enum class ColumnOrder { Across, Down };

    Paper paper = Paper::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QSizeF customSize; // mm, width x height, for Paper::Custom
    QMarginsF margins{10, 10, 10, 10};
    int columns = 1;
    double columnSpacing = 0; // mm between two columns
    ColumnOrder columnOrder = ColumnOrder::Across;

    static PageSetup a4(QPageLayout::Orientation orientation = QPageLayout::Portrait);
    static PageSetup letter(QPageLayout::Orientation orientation = QPageLayout::Portrait);
    static PageSetup custom(double widthMm, double heightMm);

    PageSetup& withMargins(double all);
    PageSetup& withMargins(double left, double top, double right, double bottom);
    PageSetup& withColumns(int count, double spacing = 0, ColumnOrder order = ColumnOrder::Across);

    // The paper as it lies, in mm (A4 landscape is 297 x 210).
    QSizeF size() const;
    // The area inside the margins, in mm from the paper's top-left corner.
    QRectF printableRect() const;
    double columnWidth() const;
    // Left edge of a column, in mm from the paper's corner.
    double columnLeft(int column) const;
    // The layout for Qt's paint devices: the exact paper size and no device margins.
    QPageLayout pageLayout() const;
};
