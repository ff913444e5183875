/*
 * Renders the barcode sheet and the product labels to pages in memory and measures the result in
 * millimetres. Each test stores products, lets Labels or BarcodeSheet build a report definition,
 * renders it with a fixed clock and then inspects the primitives placed on the pages. A placed
 * barcode holds only a position and an index into the symbols of the rendered report, so the
 * helpers need both the report and the placement. The shared helpers check that symbols have legal
 * proportions and that nothing overlaps them; the tests themselves check counts, positions, order
 * and texts.
 */
#include <QTest>

#include "data/cursor.h"
#include "products/core/barcodesheet.h"
#include "products/core/labelreport.h"
#include "products/core/labels.h"
#include "reporting/renderedreport.h"
#include "reporting/reportrenderer.h"
#include "support/builders.h"
#include "support/fixedclock.h"
#include "support/testdatabase.h"

#include <algorithm>
#include <memory>
#include <set>

namespace {

// Width in millimetres of one EAN-13 module at full size. The accepted range of 80 % to 200 % is
// thus 0.264 mm to 0.66 mm.
constexpr double NominalModule = 0.33;
// Slack in millimetres for rounding in computed positions and widths.
constexpr double Tolerance = 1e-3;

// Collects the primitives of one type in the order in which the page holds them, which the layout
// tests rely on to compare label order. The pointers lead into the page, so the page must outlive
// the result.
template <typename Shape> std::vector<const Shape*> shapesOf(const RenderedPage& page) {
    std::vector<const Shape*> shapes;
    for (const auto& primitive : page.primitives) {
        if (const auto* shape = std::get_if<Shape>(&primitive))
            shapes.push_back(shape);
    }
    return shapes;
}

// The area of a symbol on the page, quiet zones included: the position comes from the placement
// and the size from the shared symbol.
QRectF boundsOf(const RenderedReport& out, const RenderedPage::Barcode& placed) {
    return QRectF(placed.origin(), out.barcodes.at(placed.symbol).size);
}

// A symbol that a reader takes: modules within 80 % to 200 % of the nominal width, the quiet
// zones on both sides inside the symbol's own area, and that area on the paper.
void verifyScannable(const RenderedReport& out, const RenderedPage::Barcode& placed) {
    // A failed QVERIFY in a helper returns from the helper only. The failure is recorded, but the
    // calling test goes on.
    const BarcodeSymbol& symbol = out.barcodes.at(placed.symbol);
    QVERIFY2(symbol.moduleWidth >= NominalModule * 0.8 - Tolerance &&
                 symbol.moduleWidth <= NominalModule * 2 + Tolerance,
             qPrintable(QString::number(symbol.moduleWidth)));
    QVERIFY(!symbol.bars.empty());
    // The start values lie outside any real bar position, so the first bar replaces them; the
    // check for an empty list before this keeps them from reaching the comparisons.
    double first = 1e9;
    double last = 0;
    double narrowest = 1e9;
    for (const QRectF& bar : symbol.bars) {
        first = std::min(first, bar.left());
        last = std::max(last, bar.right());
        narrowest = std::min(narrowest, bar.width());
    }
    // The narrowest bar must be exactly one module wide, which ties the declared module width to
    // what is really drawn.
    QVERIFY(qAbs(narrowest - symbol.moduleWidth) < Tolerance);
    const bool ean = symbol.symbology == BarcodeSymbol::Symbology::Ean13;
    // Bar positions are relative to the symbol, so the left edge of the first bar is the left
    // quiet zone. EAN-13 needs 11 modules on the left and 7 on the right, Code 128 needs 10 on
    // both sides. At 0.33 mm per module that makes 3.63 mm and 2.31 mm for EAN-13.
    QVERIFY(first >= (ean ? 11 : 10) * symbol.moduleWidth - Tolerance);
    QVERIFY(symbol.size.width() - last >= (ean ? 7 : 10) * symbol.moduleWidth - Tolerance);
    const QRectF paper(QPointF(0, 0), out.page.size());
    QVERIFY(paper.contains(boundsOf(out, placed)));
}

// Nothing else is drawn over a symbol, its quiet zones included.
void verifyNothingOver(const RenderedReport& out, const RenderedPage& page) {
    const auto placed = shapesOf<RenderedPage::Barcode>(page);
    for (size_t i = 0; i < placed.size(); ++i) {
        // Shrunk by a hundredth of a millimetre on each side, so that neighbours which merely
        // touch, or overlap by rounding, do not count.
        const QRectF bounds = boundsOf(out, *placed[i]).adjusted(0.01, 0.01, -0.01, -0.01);
        // Starting after i compares each pair once and keeps a symbol from being compared with
        // itself.
        for (size_t j = i + 1; j < placed.size(); ++j)
            QVERIFY(!bounds.intersects(boundsOf(out, *placed[j])));
        for (const RenderedPage::Text* text : page.texts()) {
            // Blank text puts no ink on the paper, so its rectangle may lie over a symbol.
            if (text->text.trimmed().isEmpty())
                continue;
            QVERIFY2(!bounds.intersects(text->rect()), qPrintable(text->text));
        }
    }
}

// Joins the texts of a page for failure messages, so that a missing text is reported next to what
// was printed instead.
QString textsOf(const RenderedPage& page) {
    QStringList texts;
    for (const RenderedPage::Text* text : page.texts())
        texts << text->text;
    return texts.join(QLatin1Char('|'));
}

} // namespace

class TestLabels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void sheetPrints71CopiesOnOnePage();
    void layouts_data();
    void layouts();
    void codeThatIsNoEan13FallsBackToCode128();
    void padraoKeepsALongNameToTwoLines();
    void nameFilterKeepsTheProductsItNames_data();
    void nameFilterKeepsTheProductsItNames();

private:
    std::unique_ptr<TestDatabase> m_test;
    // A fixed time keeps the rendered pages independent of the moment the test runs.
    FixedClock m_clock{QDateTime(QDate(2026, 3, 2), QTime(10, 0))};
};

// The products are inserted out of code order on purpose of the layout test, which expects them
// sorted. Two names begin with CANETA and one only ends with it, which the filter test needs to
// tell a match at the start from a match anywhere.
void TestLabels::init() {
    m_test = std::make_unique<TestDatabase>();
    Builders products(m_test->db());
    products.product(7891000312407.0, {{QStringLiteral("Descricao"), QStringLiteral("LAPIS HB")},
                                       {QStringLiteral("Valor"), 1.5}});
    products.product(123.0, {{QStringLiteral("Descricao"), QStringLiteral("CANETA AZUL")},
                             {QStringLiteral("Valor"), 2.75},
                             {QStringLiteral("Unidade"), QStringLiteral("CX")}});
    products.product(5901234123457.0,
                     {{QStringLiteral("Descricao"), QStringLiteral("CANETA PRETA")},
                      {QStringLiteral("Valor"), 1234.5}});
    products.product(4006381333931.0,
                     {{QStringLiteral("Descricao"), QStringLiteral("BORRACHA CANETA")}});
}

void TestLabels::cleanup() {
    m_test.reset();
}

void TestLabels::sheetPrints71CopiesOnOnePage() {
    const BarcodeSheet sheet(QStringLiteral("7891000312407"));
    const RenderedReport out = ReportRenderer::render(sheet.definition(), m_clock);

    QCOMPARE(out.pageCount(), 1);
    QCOMPARE(out.page.size(), QSizeF(210, 297));
    const RenderedPage& page = out.pages[0];
    const auto placed = shapesOf<RenderedPage::Barcode>(page);
    QCOMPARE(placed.size(), size_t(71));
    // Distinct left edges count the columns and distinct top edges count the rows. The values are
    // compared exactly, so copies in one row must share the very same y, or the row count would
    // exceed 12.
    std::set<float> lefts;
    std::map<float, int> perRow;
    for (const RenderedPage::Barcode* barcode : placed) {
        const BarcodeSymbol& symbol = out.barcodes.at(barcode->symbol);
        QCOMPARE(symbol.symbology, BarcodeSymbol::Symbology::Ean13);
        QCOMPARE(symbol.code, QStringLiteral("7891000312407"));
        // The printed digits come in several pieces; joined in order they must give the whole
        // code.
        QString digits;
        for (const BarcodeSymbol::Digits& text : symbol.digits)
            digits += text.text;
        QCOMPARE(digits, QStringLiteral("7891000312407"));
        verifyScannable(out, *barcode);
        lefts.insert(barcode->x);
        ++perRow[barcode->y];
    }
    QCOMPARE(lefts.size(), size_t(6));
    QCOMPARE(perRow.size(), size_t(12));
    // The map is sorted by y, so the rows come from top to bottom. Row 10 holds 5 copies and the
    // other eleven hold 6: 11 × 6 + 5 = 71.
    int row = 0;
    for (const auto& [top, count] : perRow)
        QCOMPARE(count, ++row == 10 ? 5 : 6);
    verifyNothingOver(out, page);
}

// The contents are texts that must occur somewhere on the page, including a price with a thousands
// separator.
void TestLabels::layouts_data() {
    QTest::addColumn<LabelReport::Layout>("layout");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("contents");
    QTest::newRow("Padrão") << LabelReport::Layout::Padrao << 4
                            << QStringList{QStringLiteral("CANETA AZUL"),
                                           QStringLiteral("0000000000123"), QStringLiteral("CX"),
                                           QStringLiteral("R$ 2,75"),
                                           QStringLiteral("R$ 1.234,50")};
    QTest::newRow("Gôndola") << LabelReport::Layout::Gondola << 2
                             << QStringList{
                                    QStringLiteral("CANETA AZUL"),   QStringLiteral("CX"),
                                    QStringLiteral("R$ 2,75"),       QStringLiteral("EAN >"),
                                    QStringLiteral("0000000000123"), QStringLiteral("R$ 1.234,50")};
}

void TestLabels::layouts() {
    QFETCH(LabelReport::Layout, layout);
    QFETCH(int, columns);
    QFETCH(QStringList, contents);

    Labels labels(m_test->db());
    const std::unique_ptr<LabelReport> report = labels.report(layout);
    QCOMPARE(report->definition().page().size(), QSizeF(210, 297));
    QCOMPARE(report->definition().page().columns, columns);
    const RenderedReport out = ReportRenderer::render(report->definition(), m_clock);

    QCOMPARE(out.pageCount(), 1);
    const RenderedPage& page = out.pages[0];
    const auto placed = shapesOf<RenderedPage::Barcode>(page);
    QCOMPARE(placed.size(), size_t(4));
    // One label per product in code order, across the columns first.
    const QStringList codes{QStringLiteral("0000000000123"), QStringLiteral("4006381333931"),
                            QStringLiteral("5901234123457"), QStringLiteral("7891000312407")};
    std::set<float> lefts;
    for (size_t i = 0; i < placed.size(); ++i) {
        QCOMPARE(out.barcodes.at(placed[i]->symbol).code, codes[int(i)]);
        QCOMPARE(out.barcodes.at(placed[i]->symbol).symbology, BarcodeSymbol::Symbology::Ean13);
        verifyScannable(out, *placed[i]);
        lefts.insert(placed[i]->x);
    }
    // Four labels fill all four columns of Padrão in one row, while Gôndola puts them in two rows
    // and so shows only two left edges.
    QCOMPARE(int(lefts.size()), std::min(columns, 4));
    verifyNothingOver(out, page);

    // Each comparison adds 1 or 0, so the sum is the number of cut lines, one for each label.
    int cutLines = 0;
    for (const RenderedPage::Text* text : page.texts())
        cutLines += text->text == QLatin1String(LabelReport::CutLine);
    QCOMPARE(cutLines, 4);
    for (const QString& content : contents)
        QVERIFY2(page.findText(content),
                 qPrintable(content + QLatin1String(" in ") + textsOf(page)));
}

void TestLabels::codeThatIsNoEan13FallsBackToCode128() {
    // Padded to 13 digits the code is 0000000000124. Its base 000000000012 calls for the check
    // digit 3, so the final 4 rules out EAN-13.
    Builders(m_test->db()).product(124.0, {{QStringLiteral("Descricao"), QStringLiteral("CLIPE")}});
    Labels labels(m_test->db());
    // Leaves only the new product, so the single symbol on the page is the one under test.
    labels.filter(QStringLiteral("CLIPE"));

    for (const LabelReport::Layout layout :
         {LabelReport::Layout::Padrao, LabelReport::Layout::Gondola}) {
        const std::unique_ptr<LabelReport> report = labels.report(layout);
        const RenderedReport out = ReportRenderer::render(report->definition(), m_clock);
        const auto placed = shapesOf<RenderedPage::Barcode>(out.pages[0]);
        QCOMPARE(placed.size(), size_t(1));
        const BarcodeSymbol& symbol = out.barcodes.at(placed[0]->symbol);
        QCOMPARE(symbol.symbology, BarcodeSymbol::Symbology::Code128);
        QCOMPARE(symbol.code, QStringLiteral("0000000000124"));
        // In the fallback the whole code is printed as one text, not in groups.
        QCOMPARE(symbol.digits.size(), size_t(1));
        QCOMPARE(symbol.digits[0].text, QStringLiteral("0000000000124"));
        verifyScannable(out, *placed[0]);
        verifyNothingOver(out, out.pages[0]);
    }
}

void TestLabels::padraoKeepsALongNameToTwoLines() {
    const QString name = QStringLiteral("MANGUEIRA WAP MAXIMUM MULTIUSO 50M COM MANOMETRO");
    Builders products(m_test->db());
    // Five labels are one more than the four columns hold, so the last one starts a second row and
    // reveals the label height.
    for (int i = 0; i < 5; ++i)
        products.product(1001.0 + i, {{QStringLiteral("Descricao"), name}});
    Labels labels(m_test->db());
    labels.filter(QStringLiteral("MANGUEIRA"));
    const std::unique_ptr<LabelReport> report = labels.report(LabelReport::Layout::Padrao);
    const RenderedReport out = ReportRenderer::render(report->definition(), m_clock);

    // Four labels across, the fifth a full label's height (44 mm) below the first.
    QCOMPARE(out.pageCount(), 1);
    const RenderedPage& page = out.pages[0];
    std::vector<float> cutLines;
    for (const RenderedPage::Text* text : page.texts()) {
        if (text->text == QLatin1String(LabelReport::CutLine))
            cutLines.push_back(text->y);
    }
    QCOMPARE(cutLines.size(), size_t(5));
    // The first row starts at 10 mm and the second at 10 + 44 = 54 mm. A name running to a third
    // line must not push the next row down.
    for (size_t i = 0; i < cutLines.size(); ++i)
        QCOMPARE(cutLines[i], i < 4 ? 10.0f : 54.0f);

    // Two lines of the name, and the code and the bars where the layout puts them.
    QStringList firstLabel;
    for (const RenderedPage::Text* text : page.texts()) {
        // Cuts out the name area of the first label: x below 56 mm leaves out the other columns,
        // and y from 14 mm up to 22 mm leaves out the cut line at 10 mm and the code at 22 mm.
        if (text->x < 8 + 48 && text->y >= 14 && text->y < 22)
            firstLabel << text->text;
    }
    QCOMPARE(firstLabel.size(), 2);
    // The two lines joined by a blank must be the beginning of the name, so the break falls at a
    // blank and no word is lost between the lines.
    QVERIFY2(name.startsWith(firstLabel.join(QLatin1Char(' '))),
             qPrintable(firstLabel.join(QLatin1Char('|'))));
    // Shows that the name really was cut; if it fitted on two lines, the test would prove nothing.
    QVERIFY(firstLabel.join(QLatin1Char(' ')).size() < name.size());
    QCOMPARE(page.findText(QStringLiteral("0000000001001"))->y, 10.0f + 12);
    QCOMPARE(shapesOf<RenderedPage::Barcode>(page).at(0)->y, 10.0f + 16.5f);
    verifyNothingOver(out, page);
}

// BORRACHA CANETA is absent from the codes expected for CANETA, so the filter matches the start of
// the name only.
void TestLabels::nameFilterKeepsTheProductsItNames_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("CANETA") << QStringLiteral("CANETA")
                            << QStringList{QStringLiteral("0000000000123"),
                                           QStringLiteral("5901234123457")};
    QTest::newRow("typed in lower case")
        << QStringLiteral("caneta p") << QStringList{QStringLiteral("5901234123457")};
    QTest::newRow("no product") << QStringLiteral("GIZ") << QStringList{};
    QTest::newRow("empty lists all")
        << QString()
        << QStringList{QStringLiteral("0000000000123"), QStringLiteral("4006381333931"),
                       QStringLiteral("5901234123457"), QStringLiteral("7891000312407")};
}

void TestLabels::nameFilterKeepsTheProductsItNames() {
    QFETCH(QString, typed);
    QFETCH(QStringList, codes);

    Labels labels(m_test->db());
    // A first filter is set and then replaced, so the rows also prove that a new filter starts
    // from all products and does not narrow the previous result.
    labels.filter(QStringLiteral("LAPIS"));
    labels.filter(typed);
    QCOMPARE(labels.products().recordCount(), codes.size());
    if (!codes.isEmpty())
        QCOMPARE(labels.products().displayText(QStringLiteral("Codigo")), codes.first());

    const std::unique_ptr<LabelReport> report = labels.report(LabelReport::Layout::Padrao);
    const RenderedReport out = ReportRenderer::render(report->definition(), m_clock);
    QStringList printed;
    // Reads the codes back from the printed symbols, so the report must follow the filter and keep
    // the order of the list. With no product found, no symbol may be printed.
    for (const RenderedPage& page : out.pages) {
        for (const RenderedPage::Barcode* placed : shapesOf<RenderedPage::Barcode>(page))
            printed << out.barcodes.at(placed->symbol).code;
    }
    QCOMPARE(printed, codes);
}

// Laying out text needs fonts, so this test runs with a full application object and not the
// GUI-less one.
QTEST_MAIN(TestLabels)
#include "tst_labels.moc"
