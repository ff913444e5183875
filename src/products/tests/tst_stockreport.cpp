/*
 * Renders stock reports over a small test database into pages held in memory and checks the texts
 * printed on them. A test obtains a StockReport from ofKind or withPrefix, passes it to render,
 * and reads the result with codes, which collects the product rows, or besides, which finds the
 * value next to a label. Both helpers work on the position or shape of the printed text, so a
 * change of layout or code format can affect them. init stores four products whose codes,
 * descriptions, categories and brands are chosen to make the filters and orders distinguishable.
 */
#include <QRegularExpression>
#include <QTest>

#include "data/database.h"
#include "products/core/stockreport.h"
#include "reporting/renderedreport.h"
#include "reporting/reportrenderer.h"
#include "support/builders.h"
#include "support/fixedclock.h"
#include "support/testdatabase.h"

#include <memory>

using StockRows = QList<QPair<double, double>>; // price, balance

// These enums are columns of the test tables, which store values by meta type. StockRows needs no
// such line, because Qt covers lists and pairs of known types itself.
Q_DECLARE_METATYPE(StockReport::Kind)
Q_DECLARE_METATYPE(StockReport::Order)
Q_DECLARE_METATYPE(StockReport::Field)

class TestStockReport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void kindKeepsItsProducts_data();
    void kindKeepsItsProducts();
    void prefixFilterKeepsItsProducts_data();
    void prefixFilterKeepsItsProducts();
    void titleHeadingsAndFooter();
    void summaryTotals_data();
    void summaryTotals();
    void longListRunsOnSeveralPages();

private:
    // The fixed clock makes the printed date and time the same on each run.
    RenderedReport render(const StockReport& report) const {
        return ReportRenderer::render(report.definition(), m_clock);
    }
    // The product codes printed, in order.
    static QStringList codes(const RenderedReport& rendered) {
        // A product code is recognised by being printed as exactly 13 digits, with zeros in front;
        // any other text of that shape would be counted too.
        static const QRegularExpression code(QStringLiteral("^\\d{13}$"));
        QStringList out;
        for (const RenderedPage& page : rendered.pages)
            for (const RenderedPage::Text* text : page.texts())
                if (code.match(text->text).hasMatch())
                    out << text->text.right(3);
        // Only the last three digits are kept, so 0000000000100 becomes "100". Codes from 1000 up
        // lose their leading digits here, and tests that use them rely on the count alone.
        return out;
    }
    // The text printed on the line of a label, to its right.
    static QString besides(const RenderedPage& page, const QString& label) {
        const RenderedPage::Text* caption = page.findText(label);
        // A missing label gives a text that no expected value matches, so the comparison fails and
        // names the label.
        if (!caption)
            return QStringLiteral("<no %1>").arg(label);
        const RenderedPage::Text* nearest = nullptr;
        // Texts within half a unit of height count as the same line; of those to the right of the
        // label, the one with the smallest x wins. With none there, the result is an empty string.
        for (const RenderedPage::Text* text : page.texts())
            if (qAbs(text->y - caption->y) < 0.5f && text->x > caption->x &&
                (!nearest || text->x < nearest->x))
                nearest = text;
        return nearest ? nearest->text : QString();
    }

    std::unique_ptr<TestDatabase> m_test;
    FixedClock m_clock;
};

void TestStockReport::init() {
    m_test = std::make_unique<TestDatabase>();
    Builders build(m_test->db());
    // Fills only the columns that the kind, prefix and order tests depend on; price and balance
    // are left to the builder.
    const auto product = [&build](double code, const char* description, const char* monitored,
                                  const char* category, const char* brand) {
        build.product(code, {{QStringLiteral("Descricao"), QString::fromLatin1(description)},
                             {QStringLiteral("MonitorarEstq"), QString::fromLatin1(monitored)},
                             {QStringLiteral("Categoria"), QString::fromLatin1(category)},
                             {QStringLiteral("Marca"), QString::fromLatin1(brand)}});
    };
    // Inserted out of code order, so a list by code cannot come out right by accident.
    product(300, "ALICATE", "S", "FERRAMENTAS", "TRAMONTINA");
    product(100, "PARAFUSO", "S", "FIXACAO", "CISER");
    product(200, "CONSERTO", "N", "SERVICOS", "");
    // "SIM" has to count as monitored just like "S": this product is expected among Products. Its
    // category shares the prefix FERR with that of product 300.
    product(400, "FITA", "SIM", "FERRAGENS", "3M");
}

void TestStockReport::cleanup() {
    m_test.reset();
}

void TestStockReport::kindKeepsItsProducts_data() {
    QTest::addColumn<StockReport::Kind>("kind");
    QTest::addColumn<StockReport::Order>("order");
    QTest::addColumn<QStringList>("printed");
    // Product 200 is the only one with "N" in MonitorarEstq, which puts it under Services and
    // keeps it out of Products.
    QTest::newRow("Serviços") << StockReport::Kind::Services << StockReport::Order::ByCode
                              << QStringList{QStringLiteral("200")};
    QTest::newRow("Produtos by code")
        << StockReport::Kind::Products << StockReport::Order::ByCode
        << QStringList{QStringLiteral("100"), QStringLiteral("300"), QStringLiteral("400")};
    // By description the order is ALICATE, CONSERTO, FITA, PARAFUSO, which differs from the order
    // by code.
    QTest::newRow("Tudo A - Z") << StockReport::Kind::All << StockReport::Order::ByDescription
                                << QStringList{QStringLiteral("300"), QStringLiteral("200"),
                                               QStringLiteral("400"), QStringLiteral("100")};
}

void TestStockReport::kindKeepsItsProducts() {
    QFETCH(StockReport::Kind, kind);
    QFETCH(StockReport::Order, order);
    QFETCH(QStringList, printed);
    const auto report = StockReport::ofKind(m_test->db(), kind, order);
    QCOMPARE(codes(render(*report)), printed);
}

void TestStockReport::prefixFilterKeepsItsProducts_data() {
    QTest::addColumn<StockReport::Field>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("printed");
    // FERR matches both FERRAMENTAS (300) and FERRAGENS (400).
    QTest::newRow("category prefix") << StockReport::Field::Category << QStringLiteral("FERR")
                                     << QStringList{QStringLiteral("300"), QStringLiteral("400")};
    QTest::newRow("whole category") << StockReport::Field::Category << QStringLiteral("FIXACAO")
                                    << QStringList{QStringLiteral("100")};
    QTest::newRow("brand") << StockReport::Field::Brand << QStringLiteral("TRAMONTINA")
                           << QStringList{QStringLiteral("300")};
    // A filter that matches nothing must still give a report that can be rendered, with no product
    // rows.
    QTest::newRow("no brand matches")
        << StockReport::Field::Brand << QStringLiteral("XYZ") << QStringList();
}

void TestStockReport::prefixFilterKeepsItsProducts() {
    QFETCH(StockReport::Field, field);
    QFETCH(QString, text);
    QFETCH(QStringList, printed);
    const auto report =
        StockReport::withPrefix(m_test->db(), field, text, StockReport::Order::ByCode);
    QCOMPARE(codes(render(*report)), printed);
}

void TestStockReport::titleHeadingsAndFooter() {
    const auto report =
        StockReport::ofKind(m_test->db(), StockReport::Kind::All, StockReport::Order::ByCode);
    const RenderedReport rendered = render(*report);
    QCOMPARE(rendered.title, StockReport::Title);
    QCOMPARE(rendered.page.orientation, QPageLayout::Portrait);
    QCOMPARE(rendered.pageCount(), 1);
    const RenderedPage& page = rendered.pages.front();
    // The date and time in the list are those of the fixed clock. The literals are UTF-16 because
    // some headings have accents.
    for (const char16_t* text :
         {u"Relatório Estoque", u"18/12/2026", u"10:30:00", u"Codigo", u"Descrição", u"Estoque",
          u"Categoria", u"Marca", u"Valor Un.", u"Total R$", u"Pagina"})
        QVERIFY2(page.findText(QString::fromUtf16(text)), qPrintable(QString::fromUtf16(text)));
    QCOMPARE(besides(page, QStringLiteral("Pagina")), QStringLiteral("1"));
    // y grows down the page, so the heading has to stand above the first product. The loop above
    // has already shown that the heading exists.
    QVERIFY(page.findText(QStringLiteral("Codigo"))->y <
            page.findText(QStringLiteral("0000000000100"))->y);
}

void TestStockReport::summaryTotals_data() {
    QTest::addColumn<StockRows>("stock");
    QTest::addColumn<QString>("lineTotal");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("quantity");
    // 2.5 * 10 = 25 is the line total of the first product; with 4 * 2.5 = 10 the sum is 35, and
    // the quantities add up to 12.5.
    QTest::newRow("price times balance")
        << StockRows{{2.5, 10}, {4, 2.5}} << QStringLiteral("25,00") << QStringLiteral("R$ 35,00")
        << QStringLiteral("2") << QStringLiteral("12,50");
    // 3 * -2 = -6 and 1 * 1 = 1 give -5, and the quantities give -1. Negative balances lower the
    // totals instead of being left out, and the minus sign stands before the currency.
    QTest::newRow("negative balance")
        << StockRows{{3, -2}, {1, 1}} << QStringLiteral("-6,00") << QStringLiteral("-R$ 5,00")
        << QStringLiteral("2") << QStringLiteral("-1,00");
    // The empty line total marks that there is no product line to look for; the totals are still
    // printed, as zeros.
    QTest::newRow("no products") << StockRows{} << QString() << QStringLiteral("R$ 0,00")
                                 << QStringLiteral("0") << QStringLiteral("0,00");
}

void TestStockReport::summaryTotals() {
    QFETCH(StockRows, stock);
    QFETCH(QString, lineTotal);
    QFETCH(QString, total);
    QFETCH(QString, rows);
    QFETCH(QString, quantity);
    Builders build(m_test->db());
    double code = 1000;
    // The codes start at 1001, clear of those from init. The category SOMA is used by none of the
    // products from init, so the filter keeps them out of the totals.
    for (const auto& [price, balance] : stock)
        build.product(++code, {{QStringLiteral("Valor"), QVariant(price)},
                               {QStringLiteral("Estoque"), QVariant(balance)},
                               {QStringLiteral("Categoria"), QStringLiteral("SOMA")}});
    const auto report = StockReport::withPrefix(m_test->db(), StockReport::Field::Category,
                                                QStringLiteral("SOMA"), StockReport::Order::ByCode);
    const RenderedReport rendered = render(*report);
    // The totals are read from the last page, the line total from the first.
    const RenderedPage& page = rendered.pages.back();
    if (!lineTotal.isEmpty())
        QVERIFY(rendered.pages.front().findText(lineTotal));
    QCOMPARE(besides(page, QStringLiteral("Total Geral:")), total);
    QCOMPARE(besides(page, QStringLiteral("Total Registro Encontrados:")), rows);
    QCOMPARE(besides(page, QStringLiteral("Qtd Geral Estoque:")), quantity);
}

void TestStockReport::longListRunsOnSeveralPages() {
    Builders build(m_test->db());
    // 80 products, which with the 4 from init make the 84 expected below.
    for (int code = 1000; code < 1080; ++code)
        build.product(code, {{QStringLiteral("Estoque"), 1.0}});
    const auto report =
        StockReport::ofKind(m_test->db(), StockReport::Kind::All, StockReport::Order::ByCode);
    const RenderedReport rendered = render(*report);
    QVERIFY(rendered.pageCount() > 1);
    QCOMPARE(codes(rendered).size(), 84);
    // The last page must carry the number of pages as its own number, so numbering starts at 1 and
    // skips none.
    QCOMPARE(besides(rendered.pages.back(), QStringLiteral("Pagina")),
             QString::number(rendered.pageCount()));
    QCOMPARE(besides(rendered.pages.back(), QStringLiteral("Total Registro Encontrados:")),
             QStringLiteral("84"));
    // The totals belong to the end of the report, not to each page; the check on pageCount ensures
    // that the first page is not also the last.
    QVERIFY(!rendered.pages.front().findText(QStringLiteral("Total Geral:")));
}

QTEST_MAIN(TestStockReport)
#include "tst_stockreport.moc"
