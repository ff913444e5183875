/*
 * Computes the geometry of a report page in millimetres: paper size, printable area and column
 * positions. The factories fill in a setup, the chained with-methods adjust it in place, and the
 * queries derive their results from the current fields at each call, so nothing needs refreshing
 * after a change.
 */
#include "reporting/pagesetup.h"

#include <QPageSize>

#include <algorithm>

namespace {

PageSetup standard(PageSetup::Paper paper, QPageLayout::Orientation orientation) {
    PageSetup setup;
    setup.paper = paper;
    setup.orientation = orientation;
    return setup;
}

QSizeF portraitSize(const PageSetup& setup) {
    switch (setup.paper) {
    case PageSetup::Paper::A4:
        return {210, 297};
    case PageSetup::Paper::Letter:
        return {215.9, 279.4};
    case PageSetup::Paper::Custom:
        break;
    }
    return setup.customSize;
}

} // namespace

PageSetup PageSetup::a4(QPageLayout::Orientation orientation) {
    return standard(Paper::A4, orientation);
}

PageSetup PageSetup::letter(QPageLayout::Orientation orientation) {
    return standard(Paper::Letter, orientation);
}

PageSetup PageSetup::custom(double widthMm, double heightMm) {
    PageSetup setup;
    setup.paper = Paper::Custom;
    setup.customSize = QSizeF(widthMm, heightMm);
    // Replaces the 10 mm default, which would use up much of a narrow roll.
    setup.margins = QMarginsF();
    return setup;
}

PageSetup& PageSetup::withMargins(double all) {
    margins = QMarginsF(all, all, all, all);
    return *this;
}

PageSetup& PageSetup::withMargins(double left, double top, double right, double bottom) {
    margins = QMarginsF(left, top, right, bottom);
    return *this;
}

PageSetup& PageSetup::withColumns(int count, double spacing, ColumnOrder order) {
    columns = std::max(1, count);
    columnSpacing = spacing;
    columnOrder = order;
    return *this;
}

QSizeF PageSetup::size() const {
    const QSizeF portrait = portraitSize(*this);
    // Custom paper ignores the orientation, because its width and height are already given as it
    // lies.
    if (paper != Paper::Custom && orientation == QPageLayout::Landscape)
        return portrait.transposed();
    return portrait;
}

QRectF PageSetup::printableRect() const {
    return QRectF(QPointF(0, 0), size()).marginsRemoved(margins);
}

double PageSetup::columnWidth() const {
    // Clamped here too, since the public field can be set without withColumns().
    const int count = std::max(1, columns);
    // Portrait A4 with 10 mm margins, three columns and 5 mm spacing gives (190 - 10) / 3 = 60 mm;
    // columnLeft(1) is then 10 + 65 = 75 mm.
    return (printableRect().width() - columnSpacing * (count - 1)) / count;
}

double PageSetup::columnLeft(int column) const {
    return printableRect().left() + column * (columnWidth() + columnSpacing);
}

QPageLayout PageSetup::pageLayout() const {
    switch (paper) {
    case Paper::A4:
        return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF());
    case Paper::Letter:
        return QPageLayout(QPageSize(QPageSize::Letter), orientation, QMarginsF());
    case Paper::Custom:
        break;
    }
    // ExactMatch keeps Qt from replacing the size with a similar standard one. Portrait leaves
    // width and height unswapped, in agreement with size().
    const QString name = QStringLiteral("%1 x %2 mm")
                             .arg(customSize.width(), 0, 'f', 1)
                             .arg(customSize.height(), 0, 'f', 1);
    return QPageLayout(QPageSize(customSize, QPageSize::Millimeter, name, QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF());
}
