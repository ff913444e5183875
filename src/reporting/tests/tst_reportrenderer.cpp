/*
 * Runs the report renderer on small definitions and compares the finished pages with positions
 * worked out by hand in millimetres. A test fills a record source, builds a ReportDefinition from
 * bands and items, calls ReportRenderer::render() with the fixed clock and searches the returned
 * pages through the helpers in the unnamed namespace. Those helpers hand out pointers into the
 * RenderedReport, so it must stay alive while they are used. Sources belong to the test and reach
 * the definition by address or reference, so they have to outlive the run. Expected texts use
 * Brazilian formats such as 1.234,50 and 05/03/2026.
 */
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <tuple>

#include "reporting/recordlist.h"
#include "reporting/renderedreport.h"
#include "reporting/reportcontext.h"
#include "reporting/reportdefinition.h"
#include "reporting/reporterror.h"
#include "reporting/reportrenderer.h"
#include "reporting/textmetrics.h"
#include "support/fixedclock.h"

// Positions are kept as floats: millimetres compare to a thousandth.
#define COMPARE_MM(actual, expected)                                                               \
    QVERIFY2(qAbs(double(actual) - double(expected)) < 1e-3,                                       \
             qPrintable(QStringLiteral("%1 is %2, expected %3")                                    \
                            .arg(QStringLiteral(#actual))                                          \
                            .arg(double(actual))                                                   \
                            .arg(double(expected))))

namespace {

// A source that counts how often it is walked, to prove what happens before the run.
class CountingSource final : public RecordSource {
public:
    bool isOpen() const override { return true; }
    void first() override { ++firsts; }
    void next() override {}
    // At its end from the start, so a run that did begin would find no rows and stop by itself;
    // only the call to first() leaves a trace.
    bool eof() const override { return true; }
    QVariant value(const QString&) const override { return {}; }
    QString displayText(const QString&) const override { return {}; }
    int firsts = 0;
};

// Row i holds i, "Linha i" and i * 1.5, so a row can be found again on a page by its text. A count
// of 0 gives a list that has its fields but no rows.
RecordList numberedRows(int count) {
    RecordList rows({QStringLiteral("Codigo"), QStringLiteral("Nome"), QStringLiteral("Valor")});
    for (int i = 1; i <= count; ++i)
        rows.append({i, QStringLiteral("Linha %1").arg(i), i * 1.5});
    return rows;
}

// Every page on which a text appears.
QList<int> pagesOf(const RenderedReport& report, const QString& text) {
    QList<int> pages;
    for (int page = 0; page < report.pageCount(); ++page) {
        // A page is listed once however often the text stands on it; countOf() is the helper that
        // counts repeats.
        if (report.pages[page].findText(text))
            pages.append(page);
    }
    return pages;
}

// Null means either a page past the last one or a text that is not there;
// detailRowsFlowAcrossPages() relies on the second to see where the rows of a page stop.
const RenderedPage::Text* textOn(const RenderedReport& report, int page, const QString& text) {
    return page < report.pageCount() ? report.pages[page].findText(text) : nullptr;
}

// Whole texts are compared, so a count of "1" is not misled by "Linha 1". Each match adds the
// comparison's true as 1.
int countOf(const RenderedReport& report, const QString& text) {
    int count = 0;
    for (const RenderedPage& page : report.pages) {
        for (const RenderedPage::Text* candidate : page.texts())
            count += candidate->text == text;
    }
    return count;
}

// Picks one kind of shape out of the page's variants and keeps their stored order, so at(0) and
// back() mean the first and the last one placed. The pointers hold only while the page's
// primitives stay unchanged.
template <typename Shape> std::vector<const Shape*> shapesOf(const RenderedPage& page) {
    std::vector<const Shape*> shapes;
    for (const auto& primitive : page.primitives) {
        if (const auto* shape = std::get_if<Shape>(&primitive))
            shapes.push_back(shape);
    }
    return shapes;
}

// The check digit of an EAN-13 base, by the GS1 rule.
QChar checkDigit(const QString& base12) {
    // For 590123412345 the digits at even indices add up to 17 and those at odd indices to 22: 17
    // + 3 * 22 = 83, and 10 - 3 gives the check digit 7. The outer % 10 is for sums that end in 0,
    // where 10 - 0 would otherwise yield the character after '9'.
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += base12.at(i).digitValue() * (i % 2 ? 3 : 1);
    return QChar(u'0' + (10 - sum % 10) % 10);
}

// A customer note of some 3,000 words, each word told apart by its number.
QString longNote() {
    const QStringList pool{
        QStringLiteral("cliente"),   QStringLiteral("pediu"),    QStringLiteral("troca"),
        QStringLiteral("do"),        QStringLiteral("aparelho"), QStringLiteral("com"),
        QStringLiteral("garantia"),  QStringLiteral("até"),      QStringLiteral("dezembro"),
        QStringLiteral("orçamento"), QStringLiteral("São"),      QStringLiteral("impressão")};
    QStringList words;
    // The twelve words repeat, but the running number keeps them distinct: cliente0, pediu1, and
    // later cliente12. A lost, doubled or swapped word therefore shows up when the printed lines
    // are joined again.
    for (int i = 0; i < 3000; ++i)
        words << pool.at(i % pool.size()) + QString::number(i);
    return words.join(QLatin1Char(' '));
}

struct Placed {
    int page;
    int column;
    const RenderedPage::Text* text;
};

// The texts of a run as they are read: page by page, column by column, top to bottom.
std::vector<Placed> readingOrder(const RenderedReport& out) {
    const PageSetup& setup = out.page;
    std::vector<Placed> placed;
    for (int page = 0; page < out.pageCount(); ++page) {
        for (const RenderedPage::Text* text : out.pages[page].texts()) {
            // The distance from the left margin, divided by the step from column to column, gives
            // the column. With two 90 mm columns, 10 mm between them and a 10 mm margin, a text at
            // x = 110 gives 100.01 / 100, so column 1. The added 0.01 keeps a float that lies just
            // under 100 from falling into column 0.
            const int column = setup.columns > 1
                                   ? int((text->x - setup.printableRect().left() + 0.01) /
                                         (setup.columnWidth() + setup.columnSpacing))
                                   : 0;
            placed.push_back({page, column, text});
        }
    }
    // The column comes before the height, or the lines of two columns would be mixed. The sort is
    // stable, so texts at the same height keep the order in which the page holds them.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return std::tie(a.page, a.column, a.text->y) < std::tie(b.page, b.column, b.text->y);
    });
    return placed;
}

} // namespace

class TestReportRenderer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void detailRowsFlowAcrossPages_data();
    void detailRowsFlowAcrossPages();
    void columns_data();
    void columns();
    void emptyOrClosedSourcePrintsBandsOnce_data();
    void emptyOrClosedSourcePrintsBandsOnce();
    void memoWrapsAndGrowsItsBand();
    void longMemoGoesOnOverTheNextPages_data();
    void longMemoGoesOnOverTheNextPages();
    void rectangleAcrossThePageBreakIsCut();
    void memoHeldToItsBoxCutsItsLines_data();
    void memoHeldToItsBoxCutsItsLines();
    void sumsOverDetailAndSubDetail();
    void systemData();
    void pageItemsPrintOnEveryPage();
    void textPlacement_data();
    void textPlacement();
    void fieldsAndExpressionsUseMasks();
    void pictureThatCannotLoadStopsBeforeTheRun_data();
    void pictureThatCannotLoadStopsBeforeTheRun();
    void pictureKeepsItsAspect();
    void ean13Barcode_data();
    void ean13Barcode();
    void barcodeOfAnInvalidCodeShowsOnlyItsDigits();

private:
    // Qt Test runs the test functions on one object, so the time set in systemData() stays for the
    // functions after it. They are not affected, because no other test here prints the clock's
    // date or time.
    FixedClock m_clock;
};

void TestReportRenderer::detailRowsFlowAcrossPages_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("summaryPage");
    QTest::addColumn<double>("summaryTop");

    // A4 with 10 mm margins: 277 mm inside; the first page loses 20 mm to the title; each page
    // 10 mm to the footer. Rows of 10 mm: 24 on the first page, 26 on the others.
    QTest::newRow("summary below the last row") << 60 << 3 << 2 << 10.0 + 10 * 10;
    // Fifty rows fill 24 + 26 places exactly, so the summary opens a third page at the top margin.
    // Sixty rows leave 10 for that page, which puts the summary at 10 + 10 * 10 = 110 mm.
    QTest::newRow("summary on a page of its own") << 50 << 3 << 2 << 10.0;
    QTest::newRow("single page") << 3 << 1 << 0 << 30.0 + 3 * 10;
}

void TestReportRenderer::detailRowsFlowAcrossPages() {
    QFETCH(int, rows);
    QFETCH(int, pages);
    QFETCH(int, summaryPage);
    QFETCH(double, summaryTop);

    RecordList source = numberedRows(rows);
    ReportDefinition report;
    report.setSource(&source);
    report.titleBand(20).text(QStringLiteral("Relatório de Teste"), {0, 0, 0, 8});
    report.detail(10).field(QStringLiteral("Nome"), {0, 0, 60, 5});
    report.summary(10).text(QStringLiteral("Fim do relatório"), {0, 0, 0, 5});
    auto& footer = report.pageFooter(10);
    footer.text(QStringLiteral("Rodapé"), {0, 0, 0, 5});
    footer.system(SystemData::PageNumber, {180, 0, 0, 5});

    const RenderedReport out = ReportRenderer::render(report, m_clock);

    QCOMPARE(out.pageCount(), pages);
    QCOMPARE(pagesOf(out, QStringLiteral("Relatório de Teste")), QList<int>{0});
    QCOMPARE(pagesOf(out, QStringLiteral("Rodapé")).size(), pages);
    for (int page = 0; page < pages; ++page) {
        const auto* footerText = textOn(out, page, QStringLiteral("Rodapé"));
        // The sheet is 297 mm high; less the bottom margin and the footer band of 10 mm each, the
        // footer starts at 277, even on a last page that is not full.
        QCOMPARE(footerText->rect().top(), 277.0);
        QVERIFY(textOn(out, page, QString::number(page + 1)));
    }
    QCOMPARE(pagesOf(out, QStringLiteral("Fim do relatório")), QList<int>{summaryPage});
    QCOMPARE(textOn(out, summaryPage, QStringLiteral("Fim do relatório"))->rect().top(),
             summaryTop);

    // Every row once, in order, the first on each page right below the page's top bands.
    int expectedRow = 1;
    for (int page = 0; page < pages; ++page) {
        double top = page == 0 ? 30 : 10;
        while (expectedRow <= rows) {
            const auto* line = textOn(out, page, QStringLiteral("Linha %1").arg(expectedRow));
            // A row that is not here ends this page, and the search goes on with the same row on
            // the next one. A row lost altogether would hold expectedRow at its number, which the
            // comparison after the loops catches.
            if (!line)
                break;
            QCOMPARE(line->rect().top(), top);
            QVERIFY(line->rect().bottom() <= 277.0);
            top += 10;
            ++expectedRow;
        }
    }
    QCOMPARE(expectedRow, rows + 1);
    if (rows > 24)
        QCOMPARE(pagesOf(out, QStringLiteral("Linha 25")), QList<int>{1});
}

void TestReportRenderer::columns_data() {
    QTest::addColumn<PageSetup::ColumnOrder>("order");
    QTest::addColumn<QList<QPointF>>("positions");

    // 200 x 50 mm, no margins, three columns of 60 mm with 10 mm between them, a 10 mm column
    // header: four rows of 10 mm fit in a column.
    QTest::newRow("across, like labels")
        << PageSetup::ColumnOrder::Across
        << QList<QPointF>{{0, 10}, {70, 10}, {140, 10}, {0, 20}, {70, 20}, {140, 20}, {0, 30}};
    // Four rows of 10 mm use up the 40 mm below the header, so row 5 is the first in the second
    // column. In the other order it is row 4 that returns to the left edge, one row lower.
    QTest::newRow("down, then the next column")
        << PageSetup::ColumnOrder::Down
        << QList<QPointF>{{0, 10}, {0, 20}, {0, 30}, {0, 40}, {70, 10}, {70, 20}, {70, 30}};
}

void TestReportRenderer::columns() {
    QFETCH(PageSetup::ColumnOrder, order);
    QFETCH(QList<QPointF>, positions);

    // One row for each expected position, so the page must hold them all and nothing is left to
    // spill over.
    RecordList source = numberedRows(static_cast<int>(positions.size()));
    ReportDefinition report;
    report.setPage(PageSetup::custom(200, 50).withColumns(3, 10, order));
    report.setSource(&source);
    report.columnHeader(10).text(QStringLiteral("Coluna"), {0, 0, 0, 5});
    report.detail(10).field(QStringLiteral("Nome"), {0, 0, 60, 5});

    const RenderedReport out = ReportRenderer::render(report, m_clock);

    QCOMPARE(out.pageCount(), 1);
    for (qsizetype i = 0; i < positions.size(); ++i) {
        const auto* line = textOn(out, 0, QStringLiteral("Linha %1").arg(i + 1));
        QVERIFY2(line, qPrintable(QString::number(i + 1)));
        QCOMPARE(line->rect().topLeft(), positions.at(i));
        QCOMPARE(line->rect().width(), 60.0);
    }
    std::vector<double> headerLefts;
    for (const RenderedPage::Text* text : out.pages[0].texts()) {
        if (text->text == QStringLiteral("Coluna")) {
            QCOMPARE(text->rect().top(), 0.0);
            headerLefts.push_back(text->rect().left());
        }
    }
    // A header is expected above all three columns even when the order is Down, where seven rows
    // reach only the second column.
    QCOMPARE(headerLefts, (std::vector<double>{0, 70, 140}));
}

void TestReportRenderer::emptyOrClosedSourcePrintsBandsOnce_data() {
    QTest::addColumn<int>("state");
    QTest::newRow("no rows") << 0;
    QTest::newRow("closed source") << 1;
    QTest::newRow("no source") << 2;
}

void TestReportRenderer::emptyOrClosedSourcePrintsBandsOnce() {
    QFETCH(int, state);

    // The closed source does hold three rows, so reading it in spite of its state would show in
    // the output. The other two states start from an empty list, which state 2 does not even
    // attach.
    RecordList source = numberedRows(state == 1 ? 3 : 0);
    source.setOpen(state != 1);
    ReportDefinition report;
    if (state != 2)
        report.setSource(&source);
    report.titleBand(10).text(QStringLiteral("Título"), {0, 0, 0, 5});
    auto& detail = report.detail(6);
    detail.text(QStringLiteral("Linha:"), {0, 0, 0, 5});
    detail.field(QStringLiteral("Nome"), {20, 0, 60, 5});
    detail.system(SystemData::RowNumber, {90, 0, 0, 5});
    auto& summary = report.summary(6);
    summary.text(QStringLiteral("Total"), {0, 0, 0, 5});
    summary.sum(QStringLiteral("Valor"), {20, 0, 30, 5}).setMask(QStringLiteral("#,##0.00"));
    summary.system(SystemData::RowCount, {60, 0, 0, 5});
    report.pageFooter(6).text(QStringLiteral("Rodapé"), {0, 0, 0, 5});

    const RenderedReport out = ReportRenderer::render(report, m_clock);

    QCOMPARE(out.pageCount(), 1);
    // Without a row the detail band still prints once with its fixed text, the sum comes out as
    // 0,00 and the row count as 0.
    for (const QString& text :
         {QStringLiteral("Título"), QStringLiteral("Linha:"), QStringLiteral("Total"),
          QStringLiteral("Rodapé"), QStringLiteral("0,00"), QStringLiteral("0")})
        QVERIFY2(countOf(out, text) == 1, qPrintable(text));
    // The field and the row number print empty, at their place.
    const auto texts = out.pages[0].texts();
    // An empty text cannot be told apart by its content, so it is looked up by its place: x is the
    // 10 mm margin plus 20, y the margin plus the 10 mm title.
    const auto fieldText = std::find_if(texts.begin(), texts.end(), [](const auto* text) {
        return text->rect().left() == 30 && text->rect().top() == 20;
    });
    QVERIFY(fieldText != texts.end());
    QVERIFY((*fieldText)->text.isEmpty());
    // A lone "1" would be the number of a row that does not exist. The footer has no page number
    // here, which would be taken for it.
    QCOMPARE(countOf(out, QStringLiteral("1")), 0);
    // The 10 mm margin, the 10 mm title and a single 6 mm detail band add up to 26.
    QCOMPARE(textOn(out, 0, QStringLiteral("Total"))->rect().top(), 26.0);
}

void TestReportRenderer::memoWrapsAndGrowsItsBand() {
    const QString longText = QStringLiteral(
        "Aparelho entregue com a tampa traseira riscada e sem o carregador original, "
        "cliente ciente das condições.");
    RecordList source({QStringLiteral("Obs")});
    source.append({longText}).append({QStringLiteral("Curto")});
    ReportDefinition report;
    report.setPage(PageSetup::a4().withMargins(0));
    report.setSource(&source);
    auto& detail = report.detail(8);
    detail.memoField(QStringLiteral("Obs"), {10, 0, 40, 5});
    detail.text(QStringLiteral("Abaixo"), {10, 6, 0, 2});
    detail.text(QStringLiteral("Ao lado"), {60, 0, 0, 5});

    const RenderedReport out = ReportRenderer::render(report, m_clock);

    const RenderedPage& page = out.pages[0];
    // Once "Abaixo" and "Curto" are left out, the texts at x = 10 are the lines of the long memo,
    // from top to bottom.
    std::vector<const RenderedPage::Text*> lines;
    for (const RenderedPage::Text* text : page.texts()) {
        if (text->rect().left() == 10 && text->text != QStringLiteral("Abaixo") &&
            text->text != QStringLiteral("Curto"))
            lines.push_back(text);
    }
    QVERIFY(lines.size() >= 3);
    QStringList words;
    // Line height and widths are measured with the report's own font, so the expectations follow
    // the font in use and not fixed numbers.
    TextMetrics metrics;
    const int font = metrics.fontIndex(report.font());
    const double lineHeight = metrics.lineHeight(font);
    for (size_t i = 0; i < lines.size(); ++i) {
        COMPARE_MM(lines[i]->rect().top(), i * lineHeight);
        QVERIFY2(metrics.width(font, lines[i]->text) <= 40.0, qPrintable(lines[i]->text));
        words += lines[i]->text.split(QLatin1Char(' '));
    }
    // Lines break at blanks, so joining them with a blank must give back the text exactly; a word
    // dropped or cut at a break would show.
    QCOMPARE(words.join(QLatin1Char(' ')), longText);

    // Only the height beyond the memo's 5 mm box is added to the band. With three lines of 4 mm,
    // for example, the growth would be 12 - 5 = 7: "Abaixo" moves from 6 to 13 and the next row
    // starts at 15 instead of 8.
    const double growth = lines.size() * lineHeight - 5;
    const auto below = [&](int occurrence) {
        int seen = 0;
        for (const RenderedPage::Text* text : page.texts()) {
            if (text->text == QStringLiteral("Abaixo") && seen++ == occurrence)
                return text;
        }
        // The cast gives both returns of the lambda the same type; with a bare nullptr its return
        // type could not be deduced.
        return static_cast<const RenderedPage::Text*>(nullptr);
    };
    COMPARE_MM(below(0)->rect().top(), 6 + growth);
    // This text starts level with the memo and not below it, so the growth must leave it where it
    // is.
    QCOMPARE(page.findText(QStringLiteral("Ao lado"))->rect().top(), 0.0);
    // The next row starts below the grown band; its short memo does not grow.
    COMPARE_MM(page.findText(QStringLiteral("Curto"))->rect().top(), 8 + growth);
    COMPARE_MM(below(1)->rect().top(), 8 + growth + 6);
}

void TestReportRenderer::longMemoGoesOnOverTheNextPages_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("inSummary");

    QTest::newRow("detail band, one column") << 1 << false;
    QTest::newRow("detail band, two columns down") << 2 << false;
    QTest::newRow("summary band") << 1 << true;
}

void TestReportRenderer::longMemoGoesOnOverTheNextPages() {
    QFETCH(int, columns);
    QFETCH(bool, inSummary);

    const QString note = longNote();
    RecordList rows({QStringLiteral("Obs"), QStringLiteral("Marca")});
    rows.append({QStringLiteral("Antes"), QStringLiteral("fim 1")});
    // In the summary case the note is not a row, so its mark "fim 2" is absent from the expected
    // sequence as well.
    if (!inSummary)
        rows.append({note, QStringLiteral("fim 2")});
    rows.append({QStringLiteral("Depois"), QStringLiteral("fim 3")});
    ReportDefinition report;
    report.setPage(
        PageSetup::a4().withMargins(10).withColumns(columns, 10, PageSetup::ColumnOrder::Down));
    report.setSource(&rows);
    const double width = report.page().columnWidth();
    report.titleBand(20).text(QStringLiteral("Ficha de Cliente"), {0, 0, 0, 8});
    auto& detail = report.detail(11);
    detail.memoField(QStringLiteral("Obs"), {0, 0, width, 5});
    // The mark begins at 6 mm, below the memo's 5 mm box, so it has to move down to wherever the
    // memo ends, even if that is pages later.
    detail.field(QStringLiteral("Marca"), {0, 6, 0, 4});
    if (inSummary) {
        auto& summary = report.summary(11);
        summary.memo(note, {0, 0, width, 5});
        summary.text(QStringLiteral("Fim do resumo"), {0, 6, 0, 4});
    }
    report.pageFooter(6)
        .system(SystemData::PageNumber, {0, 0, 0, 5})
        .setMask(QStringLiteral("Página 0"));

    const RenderedReport out = ReportRenderer::render(report, m_clock);

    QVERIFY(out.pageCount() >= 3);
    // The height of the sheet less the bottom margin and the 6 mm footer, 281 mm. The footer
    // starts there and no other text may reach below it.
    const double bottom = 297 - 10 - 6;
    for (int page = 0; page < out.pageCount(); ++page) {
        const auto* footer = out.pages[page].findText(QStringLiteral("Página %1").arg(page + 1));
        QVERIFY2(footer, qPrintable(QStringLiteral("no footer on page %1").arg(page + 1)));
        COMPARE_MM(footer->y, bottom);
    }

    // Every word once, in order, and the bands around the note before and after it.
    const QStringList marks{QStringLiteral("Antes"),           QStringLiteral("fim 1"),
                            QStringLiteral("fim 2"),           QStringLiteral("Depois"),
                            QStringLiteral("fim 3"),           QStringLiteral("Fim do resumo"),
                            QStringLiteral("Ficha de Cliente")};
    QStringList sequence;
    QStringList words;
    TextMetrics metrics;
    const double lineHeight = metrics.lineHeight(metrics.fontIndex(report.font()));
    // The last note line read, or null when a band's own text came in between, since the step from
    // such a text to the next line is not a line height. It points into the vector returned by
    // readingOrder(), which lives until the loop ends.
    const Placed* previous = nullptr;
    for (const Placed& placed : readingOrder(out)) {
        const RenderedPage::Text& text = *placed.text;
        if (text.text.startsWith(QStringLiteral("Página ")))
            continue;
        QVERIFY2(text.y + text.height <= bottom + 1e-3,
                 qPrintable(QStringLiteral("\"%1\" ends at %2 mm on page %3")
                                .arg(text.text.left(30))
                                .arg(text.y + text.height)
                                .arg(placed.page + 1)));
        if (marks.contains(text.text)) {
            sequence << text.text;
            previous = nullptr;
            continue;
        }
        // A run of note lines leaves a single "nota" in the sequence. If another text were printed
        // in the middle of the note, a second "nota" would follow and the final comparison would
        // fail.
        if (sequence.isEmpty() || sequence.constLast() != QStringLiteral("nota"))
            sequence << QStringLiteral("nota");
        words += text.text.split(QLatin1Char(' '));
        // Line under line in a column; a column or page goes on at its top.
        if (previous && previous->page == placed.page && previous->column == placed.column)
            COMPARE_MM(text.y, previous->text->y + lineHeight);
        else if (previous)
            COMPARE_MM(text.y, placed.page == 0 ? 10 + 20 : 10);
        // Remembered for the next line. In the same column that one must lie a line height lower;
        // in a new column or page it must start at 30 on the first page, where the title takes 20
        // mm, and at 10 on later ones.
        previous = &placed;
    }
    QCOMPARE(words.join(QLatin1Char(' ')), note);
    const QStringList expected = inSummary ? QStringList{QStringLiteral("Ficha de Cliente"),
                                                         QStringLiteral("Antes"),
                                                         QStringLiteral("fim 1"),
                                                         QStringLiteral("Depois"),
                                                         QStringLiteral("fim 3"),
                                                         QStringLiteral("nota"),
                                                         QStringLiteral("Fim do resumo")}
                                           : QStringList{QStringLiteral("Ficha de Cliente"),
                                                         QStringLiteral("Antes"),
                                                         QStringLiteral("fim 1"),
                                                         QStringLiteral("nota"),
                                                         QStringLiteral("fim 2"),
                                                         QStringLiteral("Depois"),
                                                         QStringLiteral("fim 3")};
    QCOMPARE(sequence, expected);
}

void TestReportRenderer::rectangleAcrossThePageBreakIsCut() {
    RecordList rows({QStringLiteral("Obs")});
    // Five rows of 10 mm, whose short memos do not grow, fill the page down to 50 of its 54 mm.
    for (int i = 0; i < 5; ++i)
        rows.append({QStringLiteral("Primeira")});
    rows.append({longNote().left(3000)});
    ReportDefinition report;
    report.setPage(PageSetup::custom(100, 54));
    report.setSource(&rows);
    auto& detail = report.detail(10);
    detail.rectangle({0, 0, 100, 10});
    detail.line({50, 0}, {50, 10});
    detail.memoField(QStringLiteral("Obs"), {2, 2, 96, 5});

    const RenderedReport out = ReportRenderer::render(report, m_clock);

    // The long row starts 4 mm above the bottom, where its first memo line does not fit: the
    // frame and the line down to the memo stay, the rest of them goes on with the memo.
    QVERIFY(out.pageCount() >= 2);
    const auto boxes = shapesOf<RenderedPage::Box>(out.pages[0]);
    // Five whole frames and the first piece of the sixth.
    QCOMPARE(boxes.size(), size_t(6));
    // The memo begins 2 mm inside the band, so the cut falls at 52 although the page goes on to
    // 54.
    QCOMPARE(boxes.back()->rect(), QRectF(0, 50, 100, 2));
    const auto lines = shapesOf<RenderedPage::Line>(out.pages[0]);
    QCOMPARE(lines.back()->line(), QLineF(50, 50, 50, 52));
    // The other 10 - 2 = 8 mm open the next page. The frame keeps its 10 mm in total and does not
    // stretch with the long memo.
    QCOMPARE(shapesOf<RenderedPage::Box>(out.pages[1]).at(0)->rect(), QRectF(0, 0, 100, 8));
    QCOMPARE(shapesOf<RenderedPage::Line>(out.pages[1]).at(0)->line(), QLineF(50, 0, 50, 8));
    const auto texts = out.pages[1].texts();
    // The 2 mm above the memo were already spent on the page before, so its text starts at the
    // very top; the offset from the left stays.
    QCOMPARE(texts.at(0)->rect().topLeft(), QPointF(2, 0));
    QVERIFY(texts.at(0)->text.startsWith(QStringLiteral("cliente0 pediu1")));
}

void TestReportRenderer::memoHeldToItsBoxCutsItsLines_data() {
    QTest::addColumn<double>("boxHeight");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");

    const QString longText = QStringLiteral(
        "PARAFUSO SEXTAVADO 1/4 X 2\" INOX COM PORCA E ARRUELA DE PRESSÃO PARA MADEIRA");
    QTest::newRow("long text, two lines fit") << 9.0 << longText << 2;
    // A box too low for even one line still shows the first, so the text does not vanish from the
    // row.
    QTest::newRow("box lower than a line shows the first") << 2.0 << longText << 1;
    QTest::newRow("short text fits whole") << 9.0 << QStringLiteral("CANETA AZUL") << 1;
}

void TestReportRenderer::memoHeldToItsBoxCutsItsLines() {
    QFETCH(double, boxHeight);
    QFETCH(QString, text);
    QFETCH(int, lines);

    RecordList rows({QStringLiteral("Descricao")});
    for (int i = 0; i < 3; ++i)
        rows.append({text});
    ReportDefinition report;
    report.setPage(PageSetup::a4().withMargins(0));
    report.setSource(&rows);
    auto& detail = report.detail(20);
    // setFixedHeight() turns off the growth seen in memoWrapsAndGrowsItsBand(): lines that do not
    // fit are left out and the band stays at 20 mm.
    detail.memoField(QStringLiteral("Descricao"), {5, 1, 40, boxHeight}).setFixedHeight();
    detail.text(QStringLiteral("Abaixo"), {5, 10, 0, 4});

    const RenderedReport out = ReportRenderer::render(report, m_clock);

    TextMetrics metrics;
    const int font = metrics.fontIndex(report.font());
    const double lineHeight = metrics.lineHeight(font);
    // The expected line counts assume that 9 mm hold two lines but not three. A font with another
    // line height would upset the cases, and this check then fails first and points to the cause.
    QVERIFY(2 * lineHeight <= 9 && 3 * lineHeight > 9);
    // The full wrap at the memo's width is the reference: the lines shown must be its first ones,
    // word for word.
    const QStringList wrapped = metrics.wrap(font, text, 40);
    QVERIFY(wrapped.size() >= lines);
    const RenderedPage& page = out.pages.at(0);
    for (int row = 0; row < 3; ++row) {
        const double top = row * 20;
        std::vector<const RenderedPage::Text*> shown;
        for (const RenderedPage::Text* placed : page.texts()) {
            // The bands are 20 mm high and there are no margins, so the height tells the row: row
            // 1 owns everything from 20 up to, but not including, 40.
            if (placed->text != QStringLiteral("Abaixo") && placed->y >= top &&
                placed->y < top + 20)
                shown.push_back(placed);
        }
        QCOMPARE(int(shown.size()), lines);
        for (int i = 0; i < lines; ++i) {
            QCOMPARE(shown[i]->text, wrapped.at(i));
            COMPARE_MM(shown[i]->y, top + 1 + i * lineHeight);
        }
    }
    // The band keeps its height: what follows the memo stays where the layout put it.
    int below = 0;
    for (const RenderedPage::Text* placed : page.texts()) {
        if (placed->text == QStringLiteral("Abaixo")) {
            // The three rows are expected at 10, 30 and 50; a band that had grown would push the
            // later ones down.
            COMPARE_MM(placed->y, 10 + 20 * below);
            ++below;
        }
    }
    QCOMPARE(below, 3);
}

void TestReportRenderer::sumsOverDetailAndSubDetail() {
    RecordList sales({QStringLiteral("Chave"), QStringLiteral("Desconto")});
    sales.append({1, 2.0}).append({2, 0.5}).append({3, 0.0});
    RecordList allItems({QStringLiteral("Link"), QStringLiteral("Descricao"), QStringLiteral("Qtd"),
                         QStringLiteral("ValorUni")});
    allItems.append({1, QStringLiteral("Cabo"), 2, 10.0})
        .append({1, QStringLiteral("Fonte"), 1, 10.0})
        .append({2, QStringLiteral("Parafuso"), 11, 0.5});
    RecordList items(allItems.fields());
    // Refills items with the lines of the current sale: Cabo and Fonte for sale 1, nothing for
    // sale 3. It reads the current Chave, so it has to run after sales has moved and before items
    // is walked. The lists are captured by reference and must outlive the run.
    const auto positionItems = [&] {
        items.clear();
        for (allItems.first(); !allItems.eof(); allItems.next()) {
            if (allItems.value(QStringLiteral("Link")) == sales.value(QStringLiteral("Chave")))
                items.append({allItems.value(QStringLiteral("Link")),
                              allItems.value(QStringLiteral("Descricao")),
                              allItems.value(QStringLiteral("Qtd")),
                              allItems.value(QStringLiteral("ValorUni"))});
        }
    };
    const QString mask = QStringLiteral("#,##0.00");
    // Works on the row it is given: 2 * 10.0 makes 20 for Cabo. The printed line and the sum share
    // this function, so both always work with the same amount.
    const ReportExpression lineTotal = [](const ReportContext& row) {
        return row.number(QStringLiteral("Qtd")) * row.number(QStringLiteral("ValorUni"));
    };

    ReportDefinition report;
    report.setSource(&sales);
    report.detail(6).field(QStringLiteral("Chave"), {0, 0, 0, 5});
    auto& lines = report.subDetail(items, positionItems, 5);
    lines.field(QStringLiteral("Descricao"), {10, 0, 40, 5});
    lines.system(SystemData::RowNumber, {0, 0, 0, 5}).setMask(QStringLiteral("00"));
    lines.expression(lineTotal, {60, 0, 30, 5}).setMask(mask);
    // Bound to the sub-detail, whose rows it adds up. One sum serves two bands: the footer shows
    // the part of its sale, 30, 5.5 and 0, and the summary shows all of them together, 35.5.
    const ReportSum& itemsTotal = report.sum(lineTotal, &lines);
    auto& saleFooter = lines.footer(5);
    saleFooter.text(QStringLiteral("Subtotal"), {10, 0, 0, 5});
    saleFooter.sum(itemsTotal, {60, 0, 30, 5}).setMask(mask);
    saleFooter
        .expression(
            [&itemsTotal](const ReportContext& row) {
                // The footer belongs to the items, which have no discount, so that value is
                // fetched from the sale through master(). Sale 1 gives 30 - 2 = 28 and sale 2
                // gives 5.5 - 0.5 = 5.
                return row.sum(itemsTotal) - row.master(QStringLiteral("Desconto")).toDouble();
            },
            {100, 0, 30, 5})
        .setMask(QStringLiteral("R$ #,##0.00"));
    auto& summary = report.summary(10);
    // The words inside the two masks make the totals distinct texts that can be looked up on the
    // page.
    summary.sum(itemsTotal, {60, 0, 30, 5}).setMask(QStringLiteral("Itens #,##0.00"));
    summary.sum(QStringLiteral("Desconto"), {100, 0, 30, 5})
        .setMask(QStringLiteral("Descontos #,##0.00"));

    const RenderedReport out = ReportRenderer::render(report, m_clock);
    const RenderedPage& page = out.pages[0];

    // A missing text gives -1, which equals none of the expected heights, so the comparison fails
    // with both numbers and no null pointer is read.
    const auto topOf = [&page](const QString& text) {
        const auto* found = page.findText(text);
        return found ? found->rect().top() : -1.0;
    };
    // Sale 1: two lines and its footer; sale 2: one line; sale 3: no lines, footer still.
    QCOMPARE(topOf(QStringLiteral("Cabo")), 16.0);
    // Sale 1 takes 10 to 16, its lines start at 16 and 21 and its footer at 26. Sale 2 follows at
    // 31 with its line at 37 and footer at 42, sale 3 at 47 with its footer at 53, and the summary
    // at 58.
    QCOMPARE(topOf(QStringLiteral("20,00")), 16.0);
    QCOMPARE(topOf(QStringLiteral("Fonte")), 21.0);
    QCOMPARE(topOf(QStringLiteral("30,00")), 26.0);
    QCOMPARE(topOf(QStringLiteral("R$ 28,00")), 26.0);
    QCOMPARE(topOf(QStringLiteral("Parafuso")), 37.0);
    // Once for the line, 11 * 0.5, and once for the subtotal of that sale, which has no other
    // line.
    QCOMPARE(countOf(out, QStringLiteral("5,50")), 2);
    QCOMPARE(topOf(QStringLiteral("R$ 5,00")), 42.0);
    QCOMPARE(topOf(QStringLiteral("0,00")), 53.0);
    QCOMPARE(countOf(out, QStringLiteral("Subtotal")), 3);
    // Row numbers restart for each sale.
    QCOMPARE(countOf(out, QStringLiteral("01")), 2);
    QCOMPARE(countOf(out, QStringLiteral("02")), 1);
    QCOMPARE(topOf(QStringLiteral("Itens 35,50")), 58.0);
    QCOMPARE(topOf(QStringLiteral("Descontos 2,50")), 58.0);
}

void TestReportRenderer::systemData() {
    // With 10 mm each for the title and the footer, 257 mm remain on the first page. That is room
    // for 25 rows, and the other 15 go to the second page.
    RecordList source = numberedRows(40);
    ReportDefinition report;
    report.setSource(&source);
    auto& title = report.titleBand(10);
    title.system(SystemData::Date, {0, 0, 0, 5});
    title.system(SystemData::Time, {40, 0, 0, 5});
    title.system(SystemData::RowCount, {80, 0, 0, 5}).setMask(QStringLiteral("Linhas: 0"));
    auto& detail = report.detail(10);
    detail.system(SystemData::RowNumber, {0, 0, 0, 5}).setMask(QStringLiteral("Nº 0"));
    detail.field(QStringLiteral("Nome"), {30, 0, 50, 5});
    auto& footer = report.pageFooter(10);
    footer.system(SystemData::PageNumber, {0, 0, 0, 5}).setMask(QStringLiteral("Página 0"));
    footer.system(SystemData::PageCount, {40, 0, 0, 5}).setMask(QStringLiteral("de 0"));

    // The clock is set before the run, so the date and time in the title are known to the second.
    m_clock.set(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)));
    const RenderedReport out = ReportRenderer::render(report, m_clock);

    QCOMPARE(out.pageCount(), 2);
    QCOMPARE(pagesOf(out, QStringLiteral("05/03/2026")), QList<int>{0});
    QCOMPARE(pagesOf(out, QStringLiteral("09:07:03")), QList<int>{0});
    QCOMPARE(pagesOf(out, QStringLiteral("Linhas: 40")), QList<int>{0});
    QCOMPARE(pagesOf(out, QStringLiteral("Página 1")), QList<int>{0});
    QCOMPARE(pagesOf(out, QStringLiteral("Página 2")), QList<int>{1});
    // The number of pages is settled only when the last row is placed, yet it must also stand on
    // the first page.
    QCOMPARE(pagesOf(out, QStringLiteral("de 2")), (QList<int>{0, 1}));
    for (int row = 1; row <= 40; ++row) {
        const QList<int> numberPages = pagesOf(out, QStringLiteral("Nº %1").arg(row));
        // This has to come first: numberPages[0] is read next, and a failed QCOMPARE leaves the
        // function before that.
        QCOMPARE(numberPages.size(), 1);
        const auto* number = textOn(out, numberPages[0], QStringLiteral("Nº %1").arg(row));
        const auto* name = textOn(out, numberPages[0], QStringLiteral("Linha %1").arg(row));
        QVERIFY(name);
        QCOMPARE(number->rect().top(), name->rect().top());
    }
}

void TestReportRenderer::pageItemsPrintOnEveryPage() {
    // The 277 mm between the margins hold 27 rows, so 80 rows need three pages.
    RecordList source = numberedRows(80);
    ReportDefinition report;
    report.setSource(&source);
    // Page items are measured from the edge of the sheet and not from the 10 mm margins: the text
    // is expected at exactly (150, 3), above the printable area. Both calls of pageItems() add to
    // the same set, as both items appear on the pages.
    report.pageItems().text(QStringLiteral("CONFIDENCIAL"), {150, 3, 0, 5});
    report.pageItems().rectangle({5, 5, 200, 287});
    report.detail(10).field(QStringLiteral("Nome"), {0, 0, 60, 5});

    const RenderedReport out = ReportRenderer::render(report, m_clock);

    QVERIFY(out.pageCount() >= 3);
    for (const RenderedPage& page : out.pages) {
        const auto* text = page.findText(QStringLiteral("CONFIDENCIAL"));
        QVERIFY(text);
        QCOMPARE(text->rect().topLeft(), QPointF(150, 3));
        const auto boxes = shapesOf<RenderedPage::Box>(page);
        QCOMPARE(boxes.size(), size_t(1));
        QCOMPARE(boxes[0]->rect(), QRectF(5, 5, 200, 287));
    }
}

void TestReportRenderer::textPlacement_data() {
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("autoSize");
    QTest::addColumn<QString>("edge");

    QTest::newRow("auto-size left keeps its left edge")
        << QRectF(50, 0, 0, 5) << int(Qt::AlignLeft) << true << QStringLiteral("left");
    // A rectangle without width is just an anchor at x = 50: the text must end there and extend to
    // its left.
    QTest::newRow("auto-size right keeps its right edge")
        << QRectF(50, 0, 0, 5) << int(Qt::AlignRight) << true << QStringLiteral("right");
    // The centre to keep is 40 + 20 / 2 = 50, however wide the text turns out.
    QTest::newRow("auto-size centre keeps its centre")
        << QRectF(40, 0, 20, 5) << int(Qt::AlignHCenter) << true << QStringLiteral("centre");
    QTest::newRow("fixed width keeps its rectangle and is cut")
        << QRectF(50, 0, 12, 5) << int(Qt::AlignRight) << false << QStringLiteral("fixed");
}

void TestReportRenderer::textPlacement() {
    QFETCH(QRectF, rect);
    QFETCH(int, alignment);
    QFETCH(bool, autoSize);
    QFETCH(QString, edge);

    ReportDefinition report;
    report.setPage(PageSetup::a4().withMargins(0));
    // No source is set, so the detail band prints once, which is all that placing a single text
    // needs.
    report.detail(10)
        .text(QStringLiteral("Valor Total:"), rect)
        .setAlignment(Qt::Alignment(alignment))
        .setAutoSize(autoSize)
        .setFont({QStringLiteral("DejaVu Sans"), 12, true, false});

    const RenderedReport out = ReportRenderer::render(report, m_clock);
    const auto* text = out.pages[0].findText(QStringLiteral("Valor Total:"));
    QVERIFY(text);
    QCOMPARE(out.fonts.at(text->font),
             (ReportFont{QStringLiteral("DejaVu Sans"), 12, true, false}));
    QCOMPARE(text->clip, !autoSize);
    // Only the horizontal bits are compared, so vertical flags in the stored alignment do not
    // matter.
    QCOMPARE(text->alignment & Qt::AlignHorizontal_Mask, alignment);

    TextMetrics metrics;
    const double width =
        metrics.width(metrics.fontIndex(out.fonts.at(text->font)), QStringLiteral("Valor Total:"));
    const QRectF placed = text->rect();
    QCOMPARE(placed.height(), 5.0);
    if (edge == QStringLiteral("fixed")) {
        QCOMPARE(placed, rect);
        // The case proves something only if the text really is wider than its 12 mm.
        QVERIFY(width > rect.width());
        return;
    }
    QVERIFY(qAbs(placed.width() - width) < 0.01);
    if (edge == QStringLiteral("left"))
        QCOMPARE(placed.left(), rect.left());
    else if (edge == QStringLiteral("right"))
        QVERIFY(qAbs(placed.right() - rect.left()) < 0.01);
    else
        QVERIFY(qAbs(placed.center().x() - rect.center().x()) < 0.01);
}

void TestReportRenderer::fieldsAndExpressionsUseMasks() {
    RecordList source({QStringLiteral("Codigo"), QStringLiteral("Valor"), QStringLiteral("Data"),
                       QStringLiteral("Qtd")});
    // A format set on the source applies wherever its field is printed, unless the item brings its
    // own mask, as the second use of Valor does. That mask has no grouping, so the text is 1234,5
    // without a dot.
    source.setFormat(QStringLiteral("Codigo"), QStringLiteral("0000000000000"))
        .setFormat(QStringLiteral("Valor"), QStringLiteral("R$ #,##0.00"));
    source.append({789123, 1234.5, QDate(2026, 1, 9), 3});
    ReportDefinition report;
    report.setSource(&source);
    auto& detail = report.detail(10);
    detail.field(QStringLiteral("Codigo"), {0, 0, 40, 5});
    detail.field(QStringLiteral("Valor"), {50, 0, 40, 5});
    detail.field(QStringLiteral("Valor"), {100, 0, 40, 5}).setMask(QStringLiteral("###0.0"));
    // The name differs in case from the declared Data and must still be found; a date prints as
    // 09/01/2026 without any mask.
    detail.field(QStringLiteral("data"), {150, 0, 40, 5});
    detail
        .expression(
            [](const ReportContext& row) {
                // number() yields the raw 1234.5 and not the formatted text, so the product is
                // 3703.5 and takes its form only from the mask of this item.
                return row.number(QStringLiteral("Qtd")) * row.number(QStringLiteral("Valor"));
            },
            {0, 5, 40, 5})
        .setMask(QStringLiteral("#,##0.00"));

    const RenderedReport out = ReportRenderer::render(report, m_clock);
    const RenderedPage& page = out.pages[0];
    QCOMPARE(page.findText(QStringLiteral("0000000789123"))->rect().left(), 10.0);
    QCOMPARE(page.findText(QStringLiteral("R$ 1.234,50"))->rect().left(), 60.0);
    QCOMPARE(page.findText(QStringLiteral("1234,5"))->rect().left(), 110.0);
    QCOMPARE(page.findText(QStringLiteral("09/01/2026"))->rect().left(), 160.0);
    QCOMPARE(page.findText(QStringLiteral("3.703,50"))->rect().top(), 15.0);
}

void TestReportRenderer::pictureThatCannotLoadStopsBeforeTheRun_data() {
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing file") << false;
    QTest::newRow("file that is not a picture") << true;
}

void TestReportRenderer::pictureThatCannotLoadStopsBeforeTheRun() {
    QFETCH(bool, exists);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("logo_loja.png"));
    if (exists) {
        // The file object ends with this block, which flushes and closes the file before the
        // renderer opens the same path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    CountingSource source;
    ReportDefinition report;
    report.setSource(&source);
    report.titleBand(30).picture(path, {0, 0, 40, 30});
    report.detail(5).text(QStringLiteral("Linha"), {0, 0, 0, 5});

    try {
        ReportRenderer::render(report, m_clock);
        QFAIL("the run went on");
    } catch (const ReportError& error) {
        QVERIFY2(error.message().contains(QStringLiteral("logo_loja.png")),
                 qPrintable(error.message()));
        QVERIFY(error.message().startsWith(QStringLiteral("Não foi possível carregar a imagem")));
    }
    // Pictures are loaded before the source is touched, so not even first() may have been called
    // when the error is raised.
    QCOMPARE(source.firsts, 0);
}

void TestReportRenderer::pictureKeepsItsAspect() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("logo.png"));
    QImage logo(200, 100, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QVERIFY(logo.save(path));

    RecordList source = numberedRows(60);
    ReportDefinition report;
    report.setSource(&source);
    // The three calls add to one header band, as the expected pictures are measured from the same
    // top. The 40 mm boxes may be taller than the 30 mm band.
    report.pageHeader(30).picture(path, {0, 0, 40, 40});
    report.pageHeader(30).picture(path, {50, 0, 40, 40}).setKeepAspect(false);
    // A picture without a path raises no error and draws nothing, so a page is expected to show
    // two images and not three.
    report.pageHeader(30).picture(QString(), {100, 0, 40, 40});
    report.detail(10).field(QStringLiteral("Nome"), {0, 0, 50, 5});

    const RenderedReport out = ReportRenderer::render(report, m_clock);

    // Both uses of the path share one stored image, kept at its size in pixels; the pages hold
    // only where it is placed.
    QCOMPARE(out.images.size(), size_t(1));
    QCOMPARE(out.images[0].size(), QSize(200, 100));
    QVERIFY(out.pageCount() > 1);
    for (const RenderedPage& page : out.pages) {
        const auto images = shapesOf<RenderedPage::Image>(page);
        QCOMPARE(images.size(), size_t(2));
        // At 200 x 100 the picture fits the 40 x 40 box as 40 x 20. The 20 mm left over are split
        // above and below it, so it starts at 10 + 10 = 20.
        QCOMPARE(images[0]->rect(), QRectF(10, 20, 40, 20));
        QCOMPARE(images[1]->rect(), QRectF(60, 10, 40, 40));
    }
}

void TestReportRenderer::ean13Barcode_data() {
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("width");

    const QString base = QStringLiteral("590123412345");
    const QString full = base + checkDigit(base);
    QTest::newRow("12-digit base") << base << full << 0.0;
    // A correct check digit is kept, not followed by a second one.
    QTest::newRow("13 digits with check digit") << full << full << 0.0;
    const QString padded = QStringLiteral("000000000123");
    // The base 123 becomes 000000000123, whose weighted sum 1 * 3 + 2 + 3 * 3 = 14 leads to the
    // check digit 6.
    QTest::newRow("short base, zero-padded")
        << QStringLiteral("123") << padded + checkDigit(padded) << 0.0;
    // An EAN-13 symbol is 95 modules wide, and quiet zones of 11 and 7 make it 113. An item of 113
    // * 0.3 = 33.9 mm therefore has modules of 0.3 mm, while a width of 0 falls back to 0.33 mm.
    QTest::newRow("module from the item's width") << full << full << 113 * 0.3;
}

void TestReportRenderer::ean13Barcode() {
    QFETCH(QString, digits);
    QFETCH(QString, code);
    QFETCH(double, width);

    ReportDefinition report;
    report.setPage(PageSetup::a4().withMargins(0));
    report.detail(30).barcode(digits, {20, 5, width, 20});

    const RenderedReport out = ReportRenderer::render(report, m_clock);

    const auto placed = shapesOf<RenderedPage::Barcode>(out.pages[0]);
    QCOMPARE(placed.size(), size_t(1));
    QCOMPARE(placed[0]->origin(), QPointF(20, 5));
    const BarcodeSymbol& symbol = out.barcodes.at(placed[0]->symbol);
    QCOMPARE(symbol.code, code);
    const double module = width > 0 ? 0.3 : 0.33;
    QVERIFY(qAbs(symbol.moduleWidth - module) < 1e-6);

    // 3 guards of two bars and 12 digits of two bars each.
    QCOMPARE(symbol.bars.size(), size_t(30));
    // The minima start far above any size on the page, so the first bar replaces them.
    double narrowest = 1e9;
    double shortest = 1e9;
    double firstBar = 1e9;
    double lastBar = 0;
    for (const QRectF& bar : symbol.bars) {
        narrowest = std::min(narrowest, bar.width());
        // Guard bars may reach lower than the rest, so the smallest bottom edge tells where the
        // ordinary bars end and the room for the digits begins.
        shortest = std::min(shortest, bar.bottom());
        firstBar = std::min(firstBar, bar.left());
        lastBar = std::max(lastBar, bar.right());
    }
    // The narrowest bar of a symbol is one module wide, so the bars themselves must agree with the
    // stated module width.
    QVERIFY(qAbs(narrowest - module) < 1e-4);
    // Quiet zones of 11 and 7 modules stay free.
    QVERIFY(firstBar >= 11 * module - 1e-4);
    QVERIFY(symbol.size.width() - lastBar >= 7 * module - 1e-4);
    QVERIFY(qAbs(symbol.size.height() - 20) < 1e-4);

    QString printed;
    for (const BarcodeSymbol::Digits& text : symbol.digits) {
        // Joined in stored order, the pieces of text must give the whole code, including the first
        // digit, which has no bars of its own.
        printed += text.text;
        QVERIFY(text.baseline.y() > shortest);
        QVERIFY(text.baseline.y() <= symbol.size.height() + 1e-4);
        QVERIFY(text.size > 1.5);
    }
    QCOMPARE(printed, code);
}

void TestReportRenderer::barcodeOfAnInvalidCodeShowsOnlyItsDigits() {
    RecordList products({QStringLiteral("Codigo")});
    // The first code ends in 8 where 590123412345 calls for 7, so it gets no bars. The second has
    // eight digits and counts as a short base: padded to 000078912345, its weighted sum is 73 and
    // its check digit 7.
    products.append({QStringLiteral("5901234123458")}).append({QStringLiteral("78912345")});
    ReportDefinition report;
    report.setSource(&products);
    report.detail(25).barcodeField(QStringLiteral("Codigo"), {0, 0, 40, 20});

    const RenderedReport out = ReportRenderer::render(report, m_clock);

    const RenderedPage& page = out.pages[0];
    QCOMPARE(shapesOf<RenderedPage::Barcode>(page).size(), size_t(1));
    QVERIFY(page.findText(QStringLiteral("5901234123458")));
    // The invalid code leaves no symbol behind, so index 0 already belongs to the second product.
    QCOMPARE(out.barcodes.size(), size_t(1));
    const QString padded = QStringLiteral("000078912345");
    QCOMPARE(out.barcodes[0].code, padded + checkDigit(padded));
}

// Unlike the guiless main of the record list test, this one starts a GUI application when Qt Gui
// is linked, which Qt's font classes need.
QTEST_MAIN(TestReportRenderer)
#include "tst_reportrenderer.moc"
