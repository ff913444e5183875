/*
 * Checks the printed customer card and customer list by rendering them to a page model and reading
 * back the texts, their positions and the export table. Each test gets a new context and a new
 * Customers object from init(), adds rows through the context's builder and then calls open(),
 * which puts the record on the highest code. The cursor is what links the two sides: its current
 * record decides what the card shows, while its rows, order and period decide what the list
 * prints.
 */
#include <QTest>

#include "data/cursor.h"
#include "registries/core/customerreport.h"
#include "registries/core/customers.h"
#include "reporting/renderedreport.h"
#include "reporting/reportrenderer.h"
#include "support/testcontext.h"

#include <memory>

namespace {

// The texts of all pages, in drawing order.
QStringList allTexts(const RenderedReport& report) {
    // The loops keep the page order and, within a page, the order of texts(), so the card test can
    // compare one whole sequence and notice a missing, extra or moved text.
    QStringList texts;
    for (const RenderedPage& page : report.pages)
        for (const RenderedPage::Text* text : page.texts())
            texts << text->text;
    return texts;
}

} // namespace

// Qt Test runs init() before and cleanup() after each test and each data row, so no customer or
// expected message carries over. A slot ending in _data only supplies the rows for the slot it is
// named after.
class TestCustomerReports : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void cardShowsTheCurrentCustomer();
    void cardOfAnEmptyTablePrintsItsCaptions();
    void listHasALinePerCustomerAndItsCaptions();
    void listRepeatsItsCaptionsOnEveryPage();
    void periodNarrowsTheGridAndTheList_data();
    void periodNarrowsTheGridAndTheList();

private:
    // Rendering uses the context's clock instead of the system time, so the result does not depend
    // on the day the tests run.
    RenderedReport render(const CustomerReport& report) {
        return ReportRenderer::render(report.definition(), m_test->clock());
    }

    // Declared before m_customers because members are destroyed in reverse order, which takes the
    // customers away before the context they were built on.
    std::unique_ptr<TestContext> m_test;
    std::unique_ptr<Customers> m_customers;
};

void TestCustomerReports::init() {
    // The clock stands at 15 April 2026, 9:00. The context has to exist before the next statement,
    // which takes four of its parts.
    m_test = std::make_unique<TestContext>(QDateTime(QDate(2026, 4, 15), QTime(9, 0)));
    m_customers = std::make_unique<Customers>(m_test->db(), m_test->clock(), m_test->messages(),
                                              m_test->urls(), QStringLiteral("S"));
}

void TestCustomerReports::cleanup() {
    // A message that was expected but did not come up fails the test here, with pending() as the
    // failure text.
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    // The customers go before the context, since they were given its database, clock, messages and
    // URL opener.
    m_customers.reset();
    m_test.reset();
}

// Two customers are stored to show that the card follows the cursor. After open() the record
// stands on code 2, so ANA LUZ is printed and OUTRO CLIENTE must not appear.
void TestCustomerReports::cardShowsTheCurrentCustomer() {
    m_test->build().customer({{QStringLiteral("Nome"), QStringLiteral("OUTRO CLIENTE")}});
    // Each field has its own value, so one printed under the wrong caption is noticed. Some field
    // names differ from their captions: CIC is printed as CPF/CNPJ, CARRO as Bairro and Apelido as
    // Contato.
    m_test->build().customer({{QStringLiteral("Nome"), QStringLiteral("ANA LUZ")},
                              {QStringLiteral("CIC"), QStringLiteral("123.456.789-09")},
                              {QStringLiteral("RG"), QStringLiteral("12.345.678-9")},
                              {QStringLiteral("Celular"), QStringLiteral("(19)99999-0000")},
                              {QStringLiteral("CEP"), QStringLiteral("13010-000")},
                              {QStringLiteral("Endereco"), QStringLiteral("Rua das Flores, 10")},
                              {QStringLiteral("CARRO"), QStringLiteral("Centro")},
                              {QStringLiteral("Cidade"), QStringLiteral("Campinas")},
                              {QStringLiteral("UF"), QStringLiteral("SP")},
                              {QStringLiteral("Apelido"), QStringLiteral("JOSÉ")},
                              {QStringLiteral("Email"), QStringLiteral("ana@exemplo.com.br")},
                              {QStringLiteral("Obs"), QStringLiteral("Cliente desde 2019.")}});
    m_customers->open();
    const RenderedReport report = render(*CustomerReport::card(m_customers->cursor()));
    QCOMPARE(report.title, QStringLiteral("Cadastro Cliente"));
    QCOMPARE(report.page.orientation, QPageLayout::Portrait);
    QCOMPARE(report.page.paper, PageSetup::Paper::A4);
    QCOMPARE(report.pageCount(), 1);
    const QStringList texts = allTexts(report);
    // The comparison is exact: the title, then each caption followed by its value, with the code
    // padded to six digits (2 becomes 000002). A change of caption, order or padding in the card
    // has to be made here too.
    QCOMPARE(texts, (QStringList{QStringLiteral("Cadastro Cliente"),
                                 QStringLiteral("Codigo"),
                                 QStringLiteral("000002"),
                                 QStringLiteral("Nome"),
                                 QStringLiteral("ANA LUZ"),
                                 QStringLiteral("CPF/CNPJ"),
                                 QStringLiteral("123.456.789-09"),
                                 QStringLiteral("RG/IE"),
                                 QStringLiteral("12.345.678-9"),
                                 QStringLiteral("CELULAR"),
                                 QStringLiteral("(19)99999-0000"),
                                 QStringLiteral("CEP"),
                                 QStringLiteral("13010-000"),
                                 QStringLiteral("Endereço"),
                                 QStringLiteral("Rua das Flores, 10"),
                                 QStringLiteral("Bairro"),
                                 QStringLiteral("Centro"),
                                 QStringLiteral("Cidade"),
                                 QStringLiteral("Campinas"),
                                 QStringLiteral("UF"),
                                 QStringLiteral("SP"),
                                 QStringLiteral("Contato"),
                                 QStringLiteral("JOSÉ"),
                                 QStringLiteral("Email"),
                                 QStringLiteral("ana@exemplo.com.br"),
                                 QStringLiteral("Observações:"),
                                 QStringLiteral("Cliente desde 2019.")}));
    // The caption stands to the left of its value, on the same line.
    const RenderedPage& page = report.pages.front();
    // The exact list above has already shown that both texts are on the page, so neither pointer
    // is null here.
    const RenderedPage::Text* caption = page.findText(QStringLiteral("Nome"));
    const RenderedPage::Text* value = page.findText(QStringLiteral("ANA LUZ"));
    QCOMPARE(caption->y, value->y);
    // The tolerance of 0.01 absorbs float rounding where the caption's right edge touches the
    // value's left edge.
    QVERIFY(caption->x + caption->width <= value->x + 0.01f);
}

// With no rows there is no current record to print, yet the card must still come out as one page,
// from its title down to its last caption.
void TestCustomerReports::cardOfAnEmptyTablePrintsItsCaptions() {
    m_customers->open();
    const RenderedReport report = render(*CustomerReport::card(m_customers->cursor()));
    QCOMPARE(report.pageCount(), 1);
    QVERIFY(report.pages.front().findText(QStringLiteral("Cadastro Cliente")));
    QVERIFY(report.pages.front().findText(QStringLiteral("Observações:")));
}

// BRUNO gets code 1 and ANA code 2, so the order by code is the reverse of the alphabetical one
// and the position checks can tell them apart.
void TestCustomerReports::listHasALinePerCustomerAndItsCaptions() {
    m_test->build().customer({{QStringLiteral("Nome"), QStringLiteral("BRUNO")},
                              {QStringLiteral("CIC"), QStringLiteral("11.222.333/0001-81")},
                              {QStringLiteral("CARRO"), QStringLiteral("Cambuí")}});
    m_test->build().customer({{QStringLiteral("Nome"), QStringLiteral("ANA")}});
    m_customers->open();
    const auto list = CustomerReport::list(m_customers->cursor());
    const RenderedReport report = render(*list);
    QCOMPARE(report.title, QStringLiteral("Lista Clientes"));
    QCOMPARE(report.page.orientation, QPageLayout::Landscape);
    // Used twice: each caption is looked up on the page, and the whole list, order included, is
    // compared with the export's captions.
    const QStringList captions{
        QStringLiteral("Codigo"), QStringLiteral("Nome"),   QStringLiteral("CNPJ/ CPF"),
        QStringLiteral("RG/ IE"), QStringLiteral("CEP"),    QStringLiteral("Endereço"),
        QStringLiteral("Bairro"), QStringLiteral("Cidade"), QStringLiteral("UF")};
    const RenderedPage& page = report.pages.front();
    QVERIFY(page.findText(QStringLiteral("Lista Clientes")));
    for (const QString& caption : captions)
        QVERIFY2(page.findText(caption), qPrintable(caption));
    // One line per customer, in the grid's order (by code, as opened).
    const RenderedPage::Text* bruno = page.findText(QStringLiteral("BRUNO"));
    const RenderedPage::Text* ana = page.findText(QStringLiteral("ANA"));
    // findText() gives null for a text that is not on the page, so both are checked before their
    // positions are read.
    QVERIFY(bruno && ana);
    QVERIFY(bruno->y < ana->y);
    // Each of these texts belongs to one customer only, so an equal y ties the cell to that
    // customer's line.
    QCOMPARE(page.findText(QStringLiteral("11.222.333/0001-81"))->y, bruno->y);
    QCOMPARE(page.findText(QStringLiteral("Cambuí"))->y, bruno->y);
    QCOMPARE(page.findText(QStringLiteral("000002"))->y, ana->y);

    // The spreadsheet export has the same columns and lines.
    QCOMPARE(report.table.captions, captions);
    QCOMPARE(report.table.rowCount(), 2);
    // Rows and columns count from 0 in caption order: column 1 is Nome and column 0 is Codigo,
    // read as a number so that padding plays no part.
    QCOMPARE(report.table.cell(0, 1).toString(), QStringLiteral("BRUNO"));
    QCOMPARE(report.table.cell(1, 0).toInt(), 2);
}

void TestCustomerReports::listRepeatsItsCaptionsOnEveryPage() {
    // Enough lines to overflow one landscape page. The builder's default names are numbered, so
    // the last customer is CLIENTE 80.
    for (int i = 0; i < 80; ++i)
        m_test->build().customer();
    m_customers->open();
    const RenderedReport report = render(*CustomerReport::list(m_customers->cursor()));
    // Only a lower bound, so that a change of line height or margins does not break the test while
    // the list still spans pages.
    QVERIFY(report.pageCount() >= 2);
    for (const RenderedPage& page : report.pages)
        QVERIFY(page.findText(QStringLiteral("CNPJ/ CPF")));
    QCOMPARE(report.pages.front().findText(QStringLiteral("Lista Clientes")) != nullptr, true);
    QVERIFY(report.pages.back().findText(QStringLiteral("CLIENTE 80")));
    // The export is one continuous table: captions repeated on later pages add no rows to it.
    QCOMPARE(report.table.rowCount(), 80);
}

void TestCustomerReports::periodNarrowsTheGridAndTheList_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("listed");
    // These are in date order: 31 January, 1 February, 28 February and 1 March.
    const QStringList all{QStringLiteral("JANEIRO"), QStringLiteral("FEVEREIRO"),
                          QStringLiteral("FIM DE FEVEREIRO"), QStringLiteral("MARÇO")};
    // JANEIRO and MARÇO each lie one day outside this period, so an end that is off by a day would
    // let one of them in.
    QTest::newRow("both ends included")
        << "01/02/2026"
        << "28/02/2026" << true << ""
        << QStringList{QStringLiteral("FEVEREIRO"), QStringLiteral("FIM DE FEVEREIRO")};
    QTest::newRow("one day") << "28/02/2026"
                             << "28/02/2026" << true << ""
                             << QStringList{QStringLiteral("FIM DE FEVEREIRO")};
    // Reversed dates are no error: the period is applied and simply matches nobody.
    QTest::newRow("second date before the first") << "01/03/2026"
                                                  << "01/02/2026" << true << "" << QStringList{};
    // A blank input mask counts as a date not given, so nothing is applied and no error is
    // reported.
    QTest::newRow("a date missing") << "01/02/2026"
                                    << "__/__/____" << false << "" << all;
    // 31 February has the right form but does not exist. The period is refused with a text quoting
    // the input, and the grid stays whole.
    QTest::newRow("not a date") << "31/02/2026"
                                << "01/03/2026" << false
                                << QStringLiteral("'31/02/2026' não é uma data válida") << all;
}

void TestCustomerReports::periodNarrowsTheGridAndTheList() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, applied);
    QFETCH(QString, error);
    QFETCH(QStringList, listed);
    const auto customer = [this](const char16_t* name, QDate date) {
        m_test->build().customer(
            {{QStringLiteral("Nome"), QString::fromUtf16(name)}, {QStringLiteral("Data"), date}});
    };
    // The three possible orders start differently: by code with MARÇO, by name with FEVEREIRO and
    // by date with JANEIRO.
    customer(u"MARÇO", QDate(2026, 3, 1));
    customer(u"FEVEREIRO", QDate(2026, 2, 1));
    customer(u"JANEIRO", QDate(2026, 1, 31));
    customer(u"FIM DE FEVEREIRO", QDate(2026, 2, 28));
    m_customers->open();
    m_customers->first();
    // Without a period the listing is in the order the grid had (by name after browsing).
    if (!applied)
        m_customers->cursor().setIndexName(QStringLiteral("byData"));
    const Customers::PeriodResult result = m_customers->setPeriod(from, to);
    QCOMPARE(result.applied, applied);
    QCOMPARE(result.error, error);
    QCOMPARE(m_customers->cursor().recordCount(), listed.size());
    // The list is given the cursor and not the dates, so it must take over the narrowing from
    // there.
    const RenderedReport report = render(*CustomerReport::list(m_customers->cursor()));
    QStringList names;
    for (int row = 0; row < report.table.rowCount(); ++row)
        names << report.table.cell(row, 1).toString();
    QCOMPARE(names, listed);

    // Leaving the page lists every customer again.
    m_customers->cancelPeriod();
    // This also runs for the rows where no period was applied, so cancelling without one must
    // leave all four customers listed.
    QCOMPARE(m_customers->cursor().recordCount(), 4);
}

// The .moc include below is needed because the Q_OBJECT class is declared in a source file and not
// in a header.
QTEST_MAIN(TestCustomerReports)
#include "tst_customerreports.moc"
