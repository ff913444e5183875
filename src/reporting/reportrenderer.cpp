/*
 * Lays a report definition out as pages of positioned primitives and, alongside them, a table of
 * the detail rows' values. A band is prepared at its own origin, measured, then placed on the
 * current page, or cut in pieces when no fresh page could hold it. The members carry the state
 * between calls: m_y and m_column say where the next band goes, m_band and m_activeSub which
 * record a field reads. Pictures must be loaded before the run, and counts known at the end are
 * written into their texts after the last page is finished.
 */
#include "reporting/reportrenderer.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <type_traits>

#include "common/clock.h"
#include "common/dates.h"
#include "common/recordsource.h"
#include "reporting/code128encoder.h"
#include "reporting/ean13encoder.h"
#include "reporting/qrencoder.h"
#include "reporting/reportdefinition.h"
#include "reporting/reporterror.h"
#include "reporting/reportformat.h"

namespace {

// Slack for comparing positions. Primitives keep float coordinates while the layout adds doubles,
// so a band that exactly fills a page may come out a hair too tall; without the slack it would
// start a new page.
constexpr double Epsilon = 0.001;
constexpr double PointsPerMm = 72.0 / 25.4;

void translate(RenderedPage::Primitive& primitive, double dx, double dy) {
    std::visit(
        [dx, dy](auto& shape) {
            using Shape = std::decay_t<decltype(shape)>;
            // A line has two ends to move. The other shapes have one corner and keep their size,
            // so a new primitive type needs x and y members or a branch of its own.
            if constexpr (std::is_same_v<Shape, RenderedPage::Line>) {
                shape.x1 += dx;
                shape.x2 += dx;
                shape.y1 += dy;
                shape.y2 += dy;
            } else {
                shape.x += dx;
                shape.y += dy;
            }
        },
        primitive);
}

// True for values that are not settled while a band is prepared: a page break may still come
// before the band is placed, and the counts grow until the last row. prepare leaves such unwrapped
// texts empty; place and resolveDeferred fill them.
bool isLate(const ReportItem& item) {
    if (item.content() != ReportItem::Content::System)
        return false;
    switch (item.systemData()) {
    case SystemData::PageNumber:
    case SystemData::PageCount:
    case SystemData::RowCount:
        return true;
    default:
        return false;
    }
}

// The mask that gives a number the look of its display text: "1.234,50" -> "#,##0.00",
// "0000000000123" -> "0000000000000", "R$ 10,00" -> "R$ 0.00".
QString maskOfText(const QString& text) {
    // A text of digits that begins with zero is taken as padded, so its length is the format. A
    // lone "0" does not match, as a digit must follow the zero, and ends up with the mask "0"
    // below.
    static const QRegularExpression padded(QStringLiteral("^0\\d+$"));
    if (padded.match(text).hasMatch())
        return QString(text.size(), QLatin1Char('0'));
    const qsizetype firstDigit = text.indexOf(QRegularExpression(QStringLiteral("[0-9]")));
    if (firstDigit < 0)
        return {};
    // The sign belongs to the value and not to its format: "-5,0" gives "0.0".
    QString prefix = text.left(firstDigit);
    prefix.remove(QLatin1Char('-'));
    const qsizetype comma = text.lastIndexOf(QLatin1Char(','));
    // The text has its decimals after a comma, the mask after a point. In "1.234,50" the comma is
    // at index 5 of 8 characters, so there are 8 - 5 - 1 = 2 decimals, and the point in the text
    // asks for thousands grouping.
    const int decimals = comma < 0 ? 0 : static_cast<int>(text.size() - comma - 1);
    QString mask =
        prefix + (text.contains(QLatin1Char('.')) ? QStringLiteral("#,##0") : QStringLiteral("0"));
    if (decimals > 0)
        mask += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return mask;
}

// Tests the shape alone; whether the digits make a real date is left to Dates::fromText. The size
// is compared first because at() needs an index inside the string.
bool looksLikeDate(const QString& text) {
    return text.size() == 10 && text.at(2) == QLatin1Char('/') && text.at(5) == QLatin1Char('/');
}

} // namespace

RenderedReport ReportRenderer::render(const ReportDefinition& definition, const Clock& clock) {
    ReportRenderer renderer(definition, clock);
    // Pictures come before the layout, so a file that cannot be loaded throws before any page is
    // made.
    renderer.loadPictures();
    renderer.run();
    // The result is a member of a local object, which a plain return would copy, hence the move.
    return std::move(renderer.m_out);
}

// The clock is read once, so a long run shows the same time on its first and last page. m_sums has
// one accumulator per sum and is addressed by sum.index(), which must stay below that count.
ReportRenderer::ReportRenderer(const ReportDefinition& definition, const Clock& clock)
    : m_definition(definition)
    , m_now(clock.now())
    , m_sums(definition.sums().size()) {
    m_out.title = definition.title();
    m_out.page = definition.page();
}

void ReportRenderer::loadPictures() {
    std::vector<const ReportBand*> bands;
    // Walks the kinds by number from 0 to PageItems. A kind added after PageItems would be passed
    // over here and its pictures would not be drawn.
    for (int kind = 0; kind <= static_cast<int>(ReportBand::Kind::PageItems); ++kind) {
        if (const ReportBand* band = m_definition.band(static_cast<ReportBand::Kind>(kind)))
            bands.push_back(band);
    }
    for (const auto& subDetail : m_definition.subDetails()) {
        bands.push_back(subDetail.get());
        if (subDetail->headerBand())
            bands.push_back(subDetail->headerBand());
        if (subDetail->footerBand())
            bands.push_back(subDetail->footerBand());
    }
    // A file used by several items is loaded once: a logo shown in two bands adds one image, and
    // both items get its index.
    QHash<QString, int> byPath;
    for (const ReportBand* band : bands) {
        for (const ReportItem& item : band->items()) {
            // Items skipped here get no entry in m_pictures, which addPicture takes as nothing to
            // draw.
            if (item.shape() != ReportItem::Shape::Picture || item.text().isEmpty() ||
                !item.isVisible())
                continue;
            auto found = byPath.constFind(item.text());
            if (found == byPath.constEnd()) {
                QImage image;
                if (!image.load(item.text()))
                    throw ReportError(QStringLiteral("Não foi possível carregar a imagem \"%1\".")
                                          .arg(QDir::toNativeSeparators(item.text())));
                m_out.images.push_back(std::move(image));
                found = byPath.insert(item.text(), static_cast<int>(m_out.images.size()) - 1);
            }
            // The key is the item's address, so the definition's items must stay where they are
            // while the renderer lives.
            m_pictures.insert(&item, found.value());
        }
    }
}

void ReportRenderer::run() {
    // Must precede the first band: prepare writes the detail texts into the columns set up here.
    prepareTable();
    m_master = m_definition.source();
    bool rows = false;
    if (m_master && m_master->isOpen()) {
        m_master->first();
        rows = !m_master->eof();
    }
    // Set before startPage, because the first page's header may already show fields of the first
    // row.
    m_hasRow = rows;
    startPage();
    if (rows) {
        for (; !m_master->eof(); m_master->next()) {
            ++m_rowNumber;
            ++m_rowCount;
            printDetail(true);
        }
    } else {
        // Without a source the detail still counts as one row, with sums and sub-details. With a
        // source that is closed or empty it is printed once with its master fields blank, and
        // nothing is summed or recorded.
        printDetail(m_master == nullptr);
    }
    // The summary and the last page's footer come after the rows: from here on master fields read
    // as empty and rowNumber gives 0.
    m_hasRow = false;
    if (const ReportBand* summary = m_definition.band(ReportBand::Kind::Summary))
        printFullWidth(*summary);
    finishPage();
    // The number of pages is final just now, after the last page. The fonts are taken even later,
    // since preparing bands up to the last footer may still add some.
    resolveDeferred();
    m_out.fonts = m_metrics.fonts();
}

void ReportRenderer::printDetail(bool dataRow) {
    // Summing comes before printing, so a running total shown in the detail includes its own row.
    if (dataRow)
        accumulate(nullptr);
    if (const ReportBand* detail = m_definition.band(ReportBand::Kind::Detail)) {
        printColumnar(*detail);
        // printColumnar has just prepared the band and so left this row's texts in m_rowTexts.
        // recordTableRow reads and clears them, so it has to follow the printing.
        if (dataRow)
            recordTableRow();
    }
    if (!dataRow)
        return;
    for (const auto& subDetail : m_definition.subDetails())
        runSubDetail(*subDetail);
}

void ReportRenderer::runSubDetail(const SubDetailBand& subDetail) {
    // The callback runs before the source is read, so it can choose the records that belong to the
    // current master row.
    if (subDetail.position())
        subDetail.position()();
    // The group restarts for each master row while the total runs on. With 10 and 20 under one
    // master row and 5 under the next, the footers show 30 and 5, and the summary shows 35.
    for (const ReportSum& sum : m_definition.sums()) {
        if (sum.over() == &subDetail)
            m_sums[sum.index()].group = 0;
    }
    // Stays set from the header to the footer, so that sum() gives the group's amount in both;
    // once cleared, it gives the total.
    m_activeSub = &subDetail;
    m_subRowNumber = 0;
    if (subDetail.headerBand())
        printColumnar(*subDetail.headerBand());
    RecordSource& source = subDetail.source();
    if (source.isOpen()) {
        for (source.first(); !source.eof(); source.next()) {
            ++m_subRowNumber;
            accumulate(&subDetail);
            printColumnar(subDetail);
        }
    }
    if (subDetail.footerBand())
        printColumnar(*subDetail.footerBand());
    m_activeSub = nullptr;
}

// Adds the current record to the sums taken over one band, null standing for the master rows.
// m_band is switched meanwhile so that value() and the callbacks read that band's source. An empty
// value adds 0.
void ReportRenderer::accumulate(const SubDetailBand* over) {
    const ReportBand* previous = m_band;
    m_band = over;
    for (const ReportSum& sum : m_definition.sums()) {
        if (sum.over() != over)
            continue;
        const double amount =
            sum.value() ? sum.value()(*this).toDouble() : value(sum.field()).toDouble();
        Accumulator& accumulator = m_sums[sum.index()];
        accumulator.total += amount;
        accumulator.group += amount;
    }
    m_band = previous;
}

void ReportRenderer::startPage() {
    m_out.pages.emplace_back();
    ++m_pageNumber;
    const PageSetup& page = m_definition.page();
    const QRectF area = page.printableRect();
    // Placed from the paper's corner and not from the printable area, so margins do not move these
    // items.
    if (const ReportBand* items = m_definition.band(ReportBand::Kind::PageItems))
        place(prepare(*items), QPointF(0, 0));
    m_y = area.top();
    const auto fullWidth = [&](ReportBand::Kind kind) {
        // A band the definition lacks takes no height, and the next one moves up.
        if (const ReportBand* band = m_definition.band(kind)) {
            const Prepared prepared = prepare(*band);
            place(prepared, QPointF(area.left(), m_y));
            m_y += prepared.height;
        }
    };
    fullWidth(ReportBand::Kind::PageHeader);
    double title = 0;
    if (m_pageNumber == 1) {
        const double top = m_y;
        fullWidth(ReportBand::Kind::Title);
        title = m_y - top;
    }
    if (const ReportBand* header = m_definition.band(ReportBand::Kind::ColumnHeader)) {
        // Prepared once and placed for each column; place copies the primitives, so the same
        // result can be used again.
        const Prepared prepared = prepare(*header);
        for (int column = 0; column < std::max(1, page.columns); ++column)
            place(prepared, QPointF(page.columnLeft(column), m_y));
        m_y += prepared.height;
    }
    m_columnTop = m_y;
    // Where the columns would begin on a page without the title. With a page header ending at 30
    // and a title 40 high, m_columnTop is 70 and this is 30; freshRoom measures from here.
    m_freshColumnTop = m_y - title;
    m_lowest = m_y;
    m_column = 0;
    m_rowHeight = 0;
    const ReportBand* footer = m_definition.band(ReportBand::Kind::PageFooter);
    // The footer's height is set aside now, though finishPage prints it when the page closes.
    m_bottom = area.bottom() - (footer ? footer->height() : 0);
}

void ReportRenderer::finishPage() {
    if (const ReportBand* footer = m_definition.band(ReportBand::Kind::PageFooter)) {
        const QRectF area = m_definition.page().printableRect();
        const Prepared prepared = prepare(*footer);
        // The footer hangs from the lower edge of the printable area, however few rows stand above
        // it.
        place(prepared, QPointF(area.left(), area.bottom() - prepared.height));
    }
}

void ReportRenderer::newPage() {
    finishPage();
    startPage();
}

// Across the columns m_y stays put until a row of them is full, so the column counts too: with one
// band in the first of three columns, m_y still equals m_columnTop.
bool ReportRenderer::pageHasRows() const {
    return m_column > 0 || m_y > m_columnTop + Epsilon;
}

void ReportRenderer::printColumnar(const ReportBand& band) {
    const PageSetup& page = m_definition.page();
    // The height is known once the texts are wrapped, so the band is prepared before the page
    // break is decided. Its page number is therefore filled in by place.
    Prepared prepared = prepare(band);
    const double height = prepared.height;
    const int columns = std::max(1, page.columns);
    const bool fits = m_y + height <= m_bottom + Epsilon;
    // Moving on does not help a band higher than a fresh column, so it is cut from where it
    // stands.
    if (!fits && height > freshRoom() + Epsilon) {
        printInPieces(std::move(prepared), true);
        return;
    }
    if (columns == 1 || page.columnOrder == PageSetup::ColumnOrder::Across) {
        if (!fits && pageHasRows())
            newPage();
        place(prepared, QPointF(page.columnLeft(m_column), m_y));
        // A row is as high as its tallest band: heights of 10, 14 and 10 in three columns move m_y
        // by 14 once the third is placed. With one column each band is a full row.
        m_rowHeight = std::max(m_rowHeight, height);
        if (++m_column >= columns) {
            m_y += m_rowHeight;
            m_column = 0;
            m_rowHeight = 0;
        }
        m_lowest = std::max(m_lowest, m_y + m_rowHeight);
        return;
    }
    // Down the columns, a band that does not fit goes to the top of the next column, and to a new
    // page after the last one. A column that is still empty is not left, as that would waste it.
    if (!fits && m_y > m_columnTop + Epsilon) {
        if (m_column + 1 < columns) {
            ++m_column;
            m_y = m_columnTop;
        } else {
            newPage();
        }
    }
    place(prepared, QPointF(page.columnLeft(m_column), m_y));
    m_y += height;
    m_lowest = std::max(m_lowest, m_y);
}

// Brings m_y below everything printed in the columns. If they end at 250 and 90, m_y stands at 90,
// and a full-width band placed there would cover the first column.
void ReportRenderer::flushColumns() {
    m_y = std::max(m_y, m_lowest);
    m_column = 0;
    m_rowHeight = 0;
}

void ReportRenderer::printFullWidth(const ReportBand& band) {
    // Comes before the test for room, which needs m_y to be below all columns.
    flushColumns();
    Prepared prepared = prepare(band);
    if (m_y + prepared.height > m_bottom + Epsilon && prepared.height > freshRoom() + Epsilon) {
        printInPieces(std::move(prepared), false);
        m_lowest = m_y;
        return;
    }
    if (m_y + prepared.height > m_bottom + Epsilon && pageHasRows())
        newPage();
    place(prepared, QPointF(m_definition.page().printableRect().left(), m_y));
    m_y += prepared.height;
    m_lowest = m_y;
}

// The height of a column on a page without the title. A band that does not fit where it stands and
// is higher than this goes to printInPieces.
double ReportRenderer::freshRoom() const {
    return m_bottom - m_freshColumnTop;
}

// Fills the column with as much of the band as cutPosition allows, then carries on in the next
// column, or across in the same column of a new page. With 300 to print, 100 left here and 250 on
// the next page, freely cut pieces are 100 and 200 high.
void ReportRenderer::printInPieces(Prepared rest, bool columnar) {
    const PageSetup& page = m_definition.page();
    const int columns = std::max(1, page.columns);
    const bool down = columnar && columns > 1 && page.columnOrder == PageSetup::ColumnOrder::Down;
    const int column = columnar ? m_column : 0;
    // Ends because each turn places a piece or leaves a partly filled column. Without the break
    // for an empty column, a first piece higher than the column would open pages for ever.
    while (m_y + rest.height > m_bottom + Epsilon) {
        const double cut = cutPosition(rest, m_bottom - m_y);
        if (cut > Epsilon)
            place(splitOff(rest, cut), QPointF(page.columnLeft(m_column), m_y));
        else if (m_y <= m_columnTop + Epsilon)
            break; // an empty column holds less than its first piece: it goes past the bottom
        if (down && m_column + 1 < columns) {
            ++m_column;
            m_y = m_columnTop;
        } else {
            newPage();
            // startPage has reset the column to 0; across the columns the band continues under the
            // column it began in.
            m_column = down ? 0 : column;
        }
    }
    place(rest, QPointF(page.columnLeft(m_column), m_y));
    m_y += rest.height;
    if (!down) {
        // Across the columns, the pieces took the column's whole height: the next band starts a
        // row of its own below the last piece.
        m_column = 0;
        m_rowHeight = 0;
    }
    m_lowest = std::max(m_lowest, m_y);
}

// Gives the top and bottom of a primitive. A line may run upwards, so its ends are put in order. A
// barcode holds just its place and symbol number, so the symbol must already be in m_out.barcodes.
std::pair<double, double> ReportRenderer::extent(const RenderedPage::Primitive& primitive) const {
    return std::visit(
        [this](const auto& shape) -> std::pair<double, double> {
            using Shape = std::decay_t<decltype(shape)>;
            if constexpr (std::is_same_v<Shape, RenderedPage::Line>) {
                return {std::min(shape.y1, shape.y2), std::max(shape.y1, shape.y2)};
            } else if constexpr (std::is_same_v<Shape, RenderedPage::Barcode>) {
                return {shape.y, shape.y + m_out.barcodes[shape.symbol].size.height()};
            } else {
                return {shape.y, shape.y + shape.height};
            }
        },
        primitive);
}

double ReportRenderer::cutPosition(const Prepared& prepared, double room) const {
    // Texts, pictures and barcodes are kept whole; lines and rectangles are cut where the band
    // is. Memo lines touch but do not overlap, so a cut falls between two of them.
    std::vector<std::pair<double, double>> kept;
    for (const RenderedPage::Primitive& primitive : prepared.primitives) {
        if (std::holds_alternative<RenderedPage::Line>(primitive) ||
            std::holds_alternative<RenderedPage::Box>(primitive))
            continue;
        const auto [top, bottom] = extent(primitive);
        // Pieces that begin below the room or end above the band's start cannot be met by a cut
        // between them.
        if (top + Epsilon < room && bottom - Epsilon > 0)
            kept.emplace_back(top, bottom);
    }
    double cut = room;
    // Moving the cut above a piece may put it inside another that reaches lower down.
    std::sort(kept.begin(), kept.end(),
              [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [top, bottom] : kept) {
        if (top + Epsilon < cut && cut < bottom - Epsilon)
            cut = top;
    }
    // Zero means that nothing can be placed in this room; printInPieces then moves on, or stops
    // cutting if the column is empty.
    return std::max(0.0, cut);
}

// Returns the part above the cut and leaves the rest in prepared, moved up so that the cut becomes
// its top. cutPosition should supply the cut, since texts, pictures and barcodes are not divided
// here.
ReportRenderer::Prepared ReportRenderer::splitOff(Prepared& prepared, double cut) const {
    Prepared head;
    Prepared tail;
    head.height = cut;
    tail.height = std::max(0.0, prepared.height - cut);
    // For each old index, whether the primitive went to the tail and its index there. The late
    // entries below refer to primitives by index and would point at wrong ones without it.
    std::vector<std::pair<bool, size_t>> moved(prepared.primitives.size());
    for (size_t i = 0; i < prepared.primitives.size(); ++i) {
        RenderedPage::Primitive primitive = prepared.primitives[i];
        const auto [top, bottom] = extent(primitive);
        if (bottom <= cut + Epsilon) {
            moved[i] = {false, head.primitives.size()};
            head.primitives.push_back(std::move(primitive));
            continue;
        }
        if (top < cut - Epsilon) {
            // A line or a rectangle across the cut: its part above stays, the rest goes on.
            if (auto* box = std::get_if<RenderedPage::Box>(&primitive)) {
                // A box from 0 to 50 cut at 20 leaves one from 0 to 20; the other, from 20 to 50,
                // becomes 0 to 30 after the shift below.
                RenderedPage::Box above = *box;
                above.height = float(cut - box->y);
                head.primitives.push_back(above);
                box->height = float(box->y + box->height - cut);
                box->y = float(cut);
            } else if (auto* line = std::get_if<RenderedPage::Line>(&primitive)) {
                // The ends differ in height here, as a level line lies on one side of the cut, so
                // the divisor is not zero. A line from (0, 0) to (10, 20) cut at 5 has t = 0.25
                // and is divided at x = 2.5.
                const double t = (cut - line->y1) / (line->y2 - line->y1);
                const auto x = float(line->x1 + t * (line->x2 - line->x1));
                RenderedPage::Line above = *line;
                RenderedPage::Line& below = *line;
                if (line->y1 < line->y2) {
                    above.x2 = x;
                    above.y2 = float(cut);
                    below.x1 = x;
                    below.y1 = float(cut);
                } else {
                    above.x1 = x;
                    above.y1 = float(cut);
                    below.x2 = x;
                    below.y2 = float(cut);
                }
                head.primitives.push_back(above);
            }
        }
        translate(primitive, 0, -cut);
        moved[i] = {true, tail.primitives.size()};
        tail.primitives.push_back(std::move(primitive));
    }
    for (size_t i = 0; i < prepared.late.size(); ++i) {
        const auto& [index, item] = prepared.late[i];
        const auto [toTail, at] = moved[index];
        Prepared& part = toTail ? tail : head;
        part.late.emplace_back(at, item);
        // The anchor moves with its text, because fitText will later compute the text's place from
        // it.
        part.lateAnchors.push_back(prepared.lateAnchors[i].translated(0, toTail ? -cut : 0));
    }
    prepared = std::move(tail);
    return head;
}

// Turns a band into primitives measured from its own top left corner, and finds its final height.
// m_band names the band while its texts are read and is put back at the end.
ReportRenderer::Prepared ReportRenderer::prepare(const ReportBand& band) {
    const ReportBand* previous = m_band;
    m_band = &band;
    Prepared prepared;
    prepared.height = band.height();

    // Wrapped texts first: a memo that needs more lines than its height pushes the items below
    // it down, and the band grows by as much.
    struct Memo {
        const ReportItem* item;
        int font;
        QStringList lines;
        double growth;
    };
    const bool detailLine = band.kind() == ReportBand::Kind::Detail && !m_tableItems.empty();
    const auto remember = [&](const ReportItem& item, const QString& text) {
        if (detailLine) {
            // Literals and other items without a table column give -1 and are not remembered.
            const int column = m_tableColumns.value(&item, -1);
            if (column >= 0)
                m_rowTexts[column] = text;
        }
    };
    std::vector<Memo> memos;
    for (const ReportItem& item : band.items()) {
        if (!item.isVisible() || item.shape() != ReportItem::Shape::Text || !item.wordWrap())
            continue;
        const int font = m_metrics.fontIndex(item.font(m_definition.font()));
        const QString text = textOf(item);
        remember(item, text);
        QStringList lines = m_metrics.wrap(font, text, item.rect().width());
        const double lineHeight = m_metrics.lineHeight(font);
        if (item.fixedHeight()) {
            // A fixed height keeps the lines that fit whole, and at least one: a height of 10 with
            // lines of 4 keeps two. The slack stops rounding from losing a line that fits exactly.
            const auto fit =
                std::max<qsizetype>(1, qsizetype((item.rect().height() + Epsilon) / lineHeight));
            if (lines.size() > fit)
                lines.resize(fit);
        }
        // Three lines of 4 in a height of 5 need 12, so the memo grows by 7. A memo with room to
        // spare does not shrink.
        const double growth = item.fixedHeight()
                                  ? 0
                                  : std::max(0.0, lines.size() * lineHeight - item.rect().height());
        memos.push_back({&item, font, std::move(lines), growth});
    }
    double growth = 0;
    const auto shiftOf = [&memos](const ReportItem& item) {
        double shift = 0;
        for (const Memo& memo : memos) {
            // A memo pushes items that begin at or below its lower edge, so those beside it stay.
            // The largest growth counts and not the total, since memos standing side by side push
            // once.
            if (memo.item != &item && memo.item->rect().bottom() <= item.rect().top() + Epsilon)
                shift = std::max(shift, memo.growth);
        }
        return shift;
    };

    for (const ReportItem& item : band.items()) {
        if (!item.isVisible())
            continue;
        const double shift = memos.empty() ? 0 : shiftOf(item);
        const QRectF rect = item.rect().translated(0, shift);
        switch (item.shape()) {
        case ReportItem::Shape::Text: {
            if (item.wordWrap()) {
                // The search finds its memo, as the first loop stored one for each item passing
                // these same tests.
                const auto memo = std::find_if(memos.begin(), memos.end(),
                                               [&item](const Memo& m) { return m.item == &item; });
                const double lineHeight = m_metrics.lineHeight(memo->font);
                const auto alignment = static_cast<quint16>(
                    (item.alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
                // Each line becomes a text of its own, which lets cutPosition divide a long memo
                // between lines.
                for (qsizetype i = 0; i < memo->lines.size(); ++i) {
                    prepared.primitives.push_back(RenderedPage::Text{
                        float(rect.left()), float(rect.top() + i * lineHeight), float(rect.width()),
                        float(lineHeight), memo->lines.at(i), quint16(memo->font), alignment,
                        false});
                }
                growth = std::max(growth, memo->growth + shift);
                break;
            }
            const int font = m_metrics.fontIndex(item.font(m_definition.font()));
            RenderedPage::Text text{
                0, 0, 0, 0, {}, quint16(font), quint16(item.alignment()), !item.autoSize()};
            QRectF anchor = rect;
            // An item without height gets one line's height, so that vertical alignment and
            // cutting have an extent to work with.
            if (anchor.height() <= 0)
                anchor.setHeight(m_metrics.lineHeight(font));
            if (isLate(item)) {
                // The index is taken before the text is added, so it is the one the text will get.
                // The text stays empty for now, and the anchor is kept because fitText replaces
                // the text's own place and size.
                prepared.late.emplace_back(prepared.primitives.size(), &item);
                prepared.lateAnchors.push_back(anchor);
            } else {
                text.text = textOf(item);
                remember(item, text.text);
            }
            fitText(text, item, anchor);
            prepared.primitives.push_back(std::move(text));
            growth = std::max(growth, shift);
            break;
        }
        case ReportItem::Shape::Line: {
            const QLineF line = item.line().translated(0, shift);
            prepared.primitives.push_back(RenderedPage::Line{float(line.x1()), float(line.y1()),
                                                             float(line.x2()), float(line.y2()),
                                                             float(item.penWidth())});
            break;
        }
        case ReportItem::Shape::Rectangle:
            prepared.primitives.push_back(
                RenderedPage::Box{float(rect.x()), float(rect.y()), float(rect.width()),
                                  float(rect.height()), float(item.penWidth())});
            break;
        case ReportItem::Shape::Picture:
            addPicture(prepared, item, rect);
            break;
        case ReportItem::Shape::Barcode:
            addBarcode(prepared, item, rect);
            break;
        case ReportItem::Shape::QrCode:
            addQrCode(prepared, item, rect);
            break;
        }
    }
    prepared.height += growth;
    m_band = previous;
    return prepared;
}

// Places a text within the item's anchor. An auto-sized one takes the width of its present text,
// so this must be called again whenever the text changes: in an anchor from 10 to 50, a
// right-aligned width of 12 starts at 38, a width of 20 at 30.
void ReportRenderer::fitText(RenderedPage::Text& text, const ReportItem& item,
                             const QRectF& anchor) const {
    text.y = float(anchor.top());
    text.height = float(anchor.height());
    if (!item.autoSize()) {
        text.x = float(anchor.left());
        text.width = float(anchor.width());
        return;
    }
    const double width = m_metrics.width(text.font, text.text);
    double left = anchor.left();
    if (item.alignment() & Qt::AlignRight)
        left = anchor.right() - width;
    else if (item.alignment() & Qt::AlignHCenter)
        left = anchor.center().x() - width / 2;
    text.x = float(left);
    text.width = float(width);
}

void ReportRenderer::addPicture(Prepared& prepared, const ReportItem& item, const QRectF& rect) {
    const auto found = m_pictures.constFind(&item);
    if (found == m_pictures.constEnd())
        return;
    QRectF target = rect;
    const QImage& image = m_out.images[found.value()];
    if (item.keepAspect() && !image.isNull()) {
        // The picture is scaled to fit and centred: one of 400 by 200 in a square of 40 becomes 40
        // by 20, with 10 free above and below.
        const QSizeF fitted = QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatio);
        target = QRectF(QPointF(0, 0), fitted);
        target.moveCenter(rect.center());
    }
    prepared.primitives.push_back(RenderedPage::Image{float(target.x()), float(target.y()),
                                                      float(target.width()), float(target.height()),
                                                      found.value()});
}

void ReportRenderer::addBarcode(Prepared& prepared, const ReportItem& item, const QRectF& rect) {
    const QString digits = textOf(item).trimmed();
    if (digits.isEmpty())
        return;
    // Equal symbols share one entry in m_out.barcodes. The size is part of the key because the
    // encoder builds for it, and the fallback because the same digits may fail without it and
    // succeed with it.
    const QString key = digits + QLatin1Char('|') + QString::number(rect.width()) +
                        QLatin1Char('x') + QString::number(rect.height()) +
                        (item.barcodeFallback() ? QLatin1String("|f") : QLatin1String());
    auto found = m_symbols.constFind(key);
    if (found == m_symbols.constEnd()) {
        // Stays -1 when no encoder accepts the digits; that is stored as well, so later rows do
        // not try again.
        int index = -1;
        std::optional<BarcodeSymbol> symbol = Ean13Encoder::encode(digits, rect.size());
        if (!symbol && item.barcodeFallback())
            symbol = Code128Encoder::encode(digits, rect.size());
        if (symbol) {
            for (BarcodeSymbol::Digits& text : symbol->digits) {
                ReportFont font = item.font(m_definition.font());
                // The symbol gives its digit size in millimetres, the font wants points: 3 mm make
                // about 8.5 points.
                font.size = text.size * PointsPerMm;
                font.bold = false;
                text.font = m_metrics.fontIndex(font);
            }
            m_out.barcodes.push_back(std::move(*symbol));
            index = static_cast<int>(m_out.barcodes.size()) - 1;
        }
        found = m_symbols.insert(key, index);
    }
    if (found.value() < 0) {
        // Not an EAN-13 number and no fallback: its digits are shown without bars, so nothing
        // misreads it.
        const int font = m_metrics.fontIndex(item.font(m_definition.font()));
        prepared.primitives.push_back(RenderedPage::Text{
            float(rect.x()), float(rect.y()), float(rect.width()), float(rect.height()), digits,
            quint16(font), quint16(Qt::AlignHCenter | Qt::AlignBottom), false});
        return;
    }
    const BarcodeSymbol& symbol = m_out.barcodes[found.value()];
    // Centred in the item; a symbol wider than the item starts at its left edge instead of
    // sticking out on both sides.
    const double left = rect.left() + std::max(0.0, (rect.width() - symbol.size.width()) / 2);
    prepared.primitives.push_back(
        RenderedPage::Barcode{float(left), float(rect.top()), found.value()});
}

void ReportRenderer::addQrCode(Prepared& prepared, const ReportItem& item, const QRectF& rect) {
    const QString text = textOf(item);
    if (text.isEmpty())
        return;
    const double side = std::min(rect.width(), rect.height());
    // The text goes last, so a bar within it cannot be mistaken for a separator.
    const QString key = QStringLiteral("qr|") + QString::number(side) + QLatin1Char('|') + text;
    auto found = m_symbols.constFind(key);
    if (found == m_symbols.constEnd()) {
        int index = -1;
        if (std::optional<BarcodeSymbol> symbol = QrEncoder::encode(text, side)) {
            m_out.barcodes.push_back(std::move(*symbol));
            index = static_cast<int>(m_out.barcodes.size()) - 1;
        }
        found = m_symbols.insert(key, index);
    }
    if (found.value() < 0)
        return;
    // The symbol is square and centred: in an item of 30 by 20 its side is 20 and it starts 5 from
    // the left.
    const QPointF corner(rect.left() + (rect.width() - side) / 2,
                         rect.top() + (rect.height() - side) / 2);
    prepared.primitives.push_back(
        RenderedPage::Barcode{float(corner.x()), float(corner.y()), found.value()});
}

// Copies a prepared band to the current page, moved to origin, and fills in page numbers, as the
// page is settled by now.
void ReportRenderer::place(const Prepared& prepared, const QPointF& origin) {
    RenderedPage& page = m_out.pages.back();
    // Late indices count from the start of the band; adding this makes them count from the start
    // of the page.
    const size_t base = page.primitives.size();
    for (const RenderedPage::Primitive& primitive : prepared.primitives) {
        page.primitives.push_back(primitive);
        translate(page.primitives.back(), origin.x(), origin.y());
    }
    for (size_t i = 0; i < prepared.late.size(); ++i) {
        const auto& [index, item] = prepared.late[i];
        const QRectF anchor = prepared.lateAnchors[i].translated(origin);
        auto& text = std::get<RenderedPage::Text>(page.primitives[base + index]);
        if (item->systemData() == SystemData::PageNumber) {
            text.text = ReportFormat::text(m_pageNumber, item->mask());
            fitText(text, *item, anchor);
        } else {
            // Kept as indices and not as pointers, since both the pages and their primitives go on
            // growing.
            m_deferred.push_back({m_out.pages.size() - 1, base + index, item, anchor});
        }
    }
}

// Runs once all pages and rows exist. Texts are fitted again because "12" is wider than the empty
// text they were placed with.
void ReportRenderer::resolveDeferred() {
    for (const Deferred& deferred : m_deferred) {
        auto& text =
            std::get<RenderedPage::Text>(m_out.pages[deferred.page].primitives[deferred.index]);
        const int count = deferred.item->systemData() == SystemData::PageCount
                              ? static_cast<int>(m_out.pages.size())
                              : m_rowCount;
        text.text = ReportFormat::text(count, deferred.item->mask());
        fitText(text, *deferred.item, deferred.anchor);
    }
}

// The record source for fields without one of their own: the sub-detail's in its row band, else
// the master's. Null when there is no current master row.
const RecordSource* ReportRenderer::rowSource() const {
    if (m_band && m_band->kind() == ReportBand::Kind::SubDetail && m_activeSub)
        return &m_activeSub->source();
    return m_hasRow ? m_master : nullptr;
}

QString ReportRenderer::textOf(const ReportItem& item) const {
    switch (item.content()) {
    case ReportItem::Content::Literal:
        return item.text();
    case ReportItem::Content::Field: {
        const RecordSource* source = item.source() ? item.source() : rowSource();
        if (!source || !source->isOpen() || source->eof())
            return {};
        // The item's mask is for numbers; other values keep the display text of their source.
        if (!item.mask().isEmpty()) {
            const QVariant raw = source->value(item.text());
            if (ReportFormat::isNumber(raw))
                return ReportFormat::text(raw, item.mask());
        }
        return source->displayText(item.text());
    }
    case ReportItem::Content::Expression:
    case ReportItem::Content::Sum:
    case ReportItem::Content::System:
        break;
    }
    return ReportFormat::text(valueOf(item), item.mask());
}

QVariant ReportRenderer::valueOf(const ReportItem& item) const {
    switch (item.content()) {
    case ReportItem::Content::Literal:
        return item.text();
    case ReportItem::Content::Field: {
        const RecordSource* source = item.source() ? item.source() : rowSource();
        if (!source || !source->isOpen() || source->eof())
            return {};
        return source->value(item.text());
    }
    case ReportItem::Content::Expression:
        return item.expression() ? item.expression()(*this) : QVariant();
    case ReportItem::Content::Sum:
        return item.sum() ? sum(*item.sum()) : 0.0;
    case ReportItem::Content::System:
        return systemValue(item.systemData());
    }
    return {};
}

QVariant ReportRenderer::systemValue(SystemData what) const {
    switch (what) {
    case SystemData::Date:
        return m_now.date();
    case SystemData::Time:
        return m_now.time();
    case SystemData::DateTime:
        return m_now;
    case SystemData::PageNumber:
        return m_pageNumber;
    // Counts the pages so far; texts filled by resolveDeferred get the final number.
    case SystemData::PageCount:
        return static_cast<int>(m_out.pages.size());
    case SystemData::RowNumber: {
        const int row = rowNumber();
        // Outside the rows the number is 0, which becomes an empty value so that no row number is
        // shown.
        return row > 0 ? QVariant(row) : QVariant();
    }
    case SystemData::RowCount:
        return m_rowCount;
    }
    return {};
}

// Makes a table column of each visible, non-literal text in the detail, from left to right. Items
// with the same left edge keep the order of the definition.
void ReportRenderer::prepareTable() {
    const ReportBand* detail = m_definition.band(ReportBand::Kind::Detail);
    if (!detail)
        return;
    for (const ReportItem& item : detail->items()) {
        if (item.isVisible() && item.shape() == ReportItem::Shape::Text &&
            item.content() != ReportItem::Content::Literal)
            m_tableItems.push_back(&item);
    }
    std::stable_sort(m_tableItems.begin(), m_tableItems.end(),
                     [](const ReportItem* a, const ReportItem* b) {
                         return a->rect().left() < b->rect().left() - Epsilon;
                     });
    m_rowTexts.resize(m_tableItems.size());
    for (const ReportItem* item : m_tableItems) {
        // The count before appending is this column's index, so captions, widths and masks stay in
        // step with m_tableItems.
        m_tableColumns.insert(item, static_cast<int>(m_out.table.captions.size()));
        m_out.table.captions.append(item->caption());
        m_out.table.widths.push_back(item->rect().width());
        m_out.table.numberMasks.append(item->mask());
    }
}

void ReportRenderer::recordTableRow() {
    if (m_tableItems.empty())
        return;
    const ReportBand* previous = m_band;
    m_band = m_definition.band(ReportBand::Kind::Detail);
    for (size_t column = 0; column < m_tableItems.size(); ++column) {
        const ReportItem& item = *m_tableItems[column];
        QString& text = m_rowTexts[column];
        QVariant cell = valueOf(item);
        if (ReportFormat::isNumber(cell)) {
            QString& mask = m_out.table.numberMasks[static_cast<qsizetype>(column)];
            // The first row whose text yields a mask settles it for the column; a mask given by
            // the item is kept.
            if (mask.isEmpty())
                mask = maskOfText(text);
            cell = cell.toDouble();
        } else if (cell.typeId() != QMetaType::QDate && cell.typeId() != QMetaType::QDateTime &&
                   cell.typeId() != QMetaType::QTime) {
            // Text that reads as a date is stored as one, other text as it is. An empty text
            // becomes an empty cell and not an empty string.
            const std::optional<QDate> date =
                looksLikeDate(text) ? Dates::fromText(text) : std::nullopt;
            cell = date ? QVariant(*date) : (text.isEmpty() ? QVariant() : QVariant(text));
        }
        text.clear();
        // Cells form one flat list, row after row. Each row must add one per column, or all later
        // cells would shift: with 4 columns, column 1 of the third row is at 2 * 4 + 1 = 9.
        m_out.table.cells.push_back(std::move(cell));
    }
    m_band = previous;
}

QVariant ReportRenderer::value(const QString& field) const {
    const RecordSource* source = rowSource();
    if (!source || !source->isOpen() || source->eof())
        return {};
    return source->value(field);
}

// Reads the master row even from a sub-detail band, where value() reads the sub-detail's own
// record.
QVariant ReportRenderer::master(const QString& field) const {
    if (!m_hasRow || !m_master || !m_master->isOpen() || m_master->eof())
        return {};
    return m_master->value(field);
}

double ReportRenderer::sum(const ReportSum& sum) const {
    const Accumulator& accumulator = m_sums[sum.index()];
    // The group amount applies while the sum's own sub-detail is running. Master sums have no such
    // band and give the total.
    return sum.over() && sum.over() == m_activeSub ? accumulator.group : accumulator.total;
}

// Sub-detail rows have their own count, which starts again under each master row; other bands get
// the master's.
int ReportRenderer::rowNumber() const {
    if (m_band && m_band->kind() == ReportBand::Kind::SubDetail && m_activeSub)
        return m_subRowNumber;
    return m_hasRow ? m_rowNumber : 0;
}
