/*
 * Clicks the thermal-print buttons of Tfpagar and TFFluxo and compares what arrives at a CUPS
 * queue with the document built directly from the same data. The scheduler is started once and
 * shared, while init() makes a new context, printer and set of rows for each test. m_context takes
 * its services from the TestContext except for the printer, which is a real CupsRawPrinter. Each
 * test announces the "sent" message, clicks, and then waits for the job.
 */
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "data/query.h"
#include "finance/core/cashflowcoupon.h"
#include "finance/core/payableslisting.h"
#include "finance/ui/tffluxo.h"
#include "finance/ui/tfpagar.h"
#include "platform/cupsrawprinter.h"
#include "registries/core/company.h"
#include "shell/core/receiptprintersettings.h"
#include "support/childwidget.h"
#include "support/privatecups.h"
#include "support/testcontext.h"

#include <memory>

// The payables listing and the cash-flow coupon, printed from their windows through the real
// raw channel to a private CUPS scheduler, reach the device byte for byte.
class TestFinancePrinting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void thePayablesListingReachesThePrinter();
    void theCashFlowCouponReachesThePrinter();

private:
    // One scheduler for the whole run. The members below are declared in the order they depend on
    // each other, so destruction takes the context first and the scheduler last.
    PrivateCups m_cups;
    std::unique_ptr<TestContext> m_test;
    std::unique_ptr<CupsRawPrinter> m_printer;
    std::unique_ptr<AppContext> m_context;
};

namespace {

const QString Queue = QStringLiteral("Termica");

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

// start() returns an error text, empty on success. When this function fails, Qt Test runs none of
// the tests.
void TestFinancePrinting::initTestCase() {
    const QString failed = m_cups.start({Queue});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestFinancePrinting::init() {
    // The scheduler outlives a test, so jobs of the previous one are cleared or waitForJob() could
    // pick them up.
    m_cups.clear();
    m_test = std::make_unique<TestContext>(QDateTime(QDate(2026, 12, 18), QTime(17, 2, 3)));
    m_printer = std::make_unique<CupsRawPrinter>();
    const AppContext& fakes = m_test->context();
    // The fields are given by position, with the real printer last in place of the fake one.
    m_context = std::make_unique<AppContext>(AppContext{fakes.db, fakes.settings, fakes.clock,
                                                        fakes.messages, fakes.folders, fakes.urls,
                                                        fakes.launcher, *m_printer});
    Query::run(m_test->db(), QStringLiteral("INSERT INTO \"tbPortaImpressora\" (\"Porta\", "
                                            "\"Daruma\") VALUES ('S', 'D')"));
    // The accented names are there to exercise the conversion to the printer's code page.
    m_test->db().insertRow(QStringLiteral("empresa"),
                           {{QStringLiteral("Empresa"), text("CONSERTOS SÃO JOSÉ")},
                            {QStringLiteral("Cidade"), text("MARINGÁ")},
                            {QStringLiteral("Uf"), text("PR")}});
    Builders& b = m_test->build();
    b.payable({{text("Fantasia"), text("ÁGUA")},
               {text("DataPagamento"), QDate(2026, 12, 18)},
               {text("Valordocumento"), 89.9}});
    b.payable({{text("Fantasia"), text("PEÇAS")},
               {text("DataPagamento"), QDate(2026, 12, 18)},
               {text("Valordocumento"), 1500.0}});
    b.payable({{text("Fantasia"), text("ALUGUEL")},
               {text("DataPagamento"), QDate(2026, 12, 18)},
               {text("Valordocumento"), 2200.0}});
    b.receivable({{text("Fantasia"), text("CONSERTO Nº 12")},
                  {text("DataPagamento"), QDate(2026, 12, 18)},
                  {text("Valordocumento"), 350.0}});
}

// The context is built on the printer and on the services of m_test, so it is released before
// both.
void TestFinancePrinting::cleanup() {
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_context.reset();
    m_printer.reset();
    m_test.reset();
}

void TestFinancePrinting::thePayablesListingReachesThePrinter() {
    Tfpagar window(*m_context);
    window.show();
    window.tabs()->setCurrentIndex(1);
    QVERIFY(window.book().chooseSearch(SearchChoice::Paid));
    // The three payables carry a payment date and are listed as paid; the receivable does not
    // belong to this book.
    QCOMPARE(window.book().count(), 3);
    m_test->messages().expect(PayablesListing::SentMessage);
    QTest::mouseClick(childWidget<QPushButton>(window, "BtImprimirTermica"), Qt::LeftButton);

    const std::optional<QByteArray> printed = m_cups.waitForJob(Queue);
    // No job leaves the optional empty, and the test stops here before it is dereferenced.
    QVERIFY(printed);
    // 378990 is the total in hundredths: 89,90 + 1.500,00 + 2.200,00 = 3.789,90. The "D" repeats
    // the value inserted by init().
    const QByteArray expected =
        PayablesListing::document(Company::read(m_test->db()), {}, {}, m_test->clock().now(),
                                  PayablesListing::lines(window.book().list()), 378990, text("D"),
                                  ReceiptPrinterSettings::codePage(m_test->settings()))
            .bytes();
    QCOMPARE(*printed, expected);
    // Ã and É each travel as a single byte, 0xC3 and 0xC9, not as UTF-8 pairs.
    QVERIFY(printed->contains("CONSERTOS S\xc3O JOS\xc9"));
    // Three groups of 62 characters before the line end.
    const QByteArray heading = "VALOR TOTAL\r\n" + QByteArray(54, '-') + "\r\n";
    // Moves past the heading and its rule of 54 dashes to the first byte of the rows.
    const qsizetype start = printed->indexOf(heading) + heading.size();
    // The three payables share one line of 186 bytes. With one byte per character, bytes can be
    // counted as characters.
    QCOMPARE(printed->indexOf("\r\n", start) - start, 3 * 62);
    QCOMPARE(m_cups.jobTitle(Queue), PayablesListing::Title);
}

// No period is chosen, so the coupon covers the clock's day, 18/12/2026, from first to last date.
void TestFinancePrinting::theCashFlowCouponReachesThePrinter() {
    TFFluxo window(*m_context);
    window.show();
    m_test->messages().expect(CashFlowCoupon::SentMessage);
    QTest::mouseClick(childWidget<QPushButton>(window, "BtImpressaoTermica"), Qt::LeftButton);

    const std::optional<QByteArray> printed = m_cups.waitForJob(Queue);
    QVERIFY(printed);
    const QByteArray expected =
        CashFlowCoupon::document(Company::read(m_test->db()), text("18/12/2026"),
                                 text("18/12/2026"), m_test->clock().now(),
                                 CashFlowCoupon::figures(window.flow()), text("D"),
                                 ReceiptPrinterSettings::codePage(m_test->settings()))
            .bytes();
    QCOMPARE(*printed, expected);
    // The three payables again add up to 3.789,90, here as the day's outgoings.
    QVERIFY(printed->contains("TOTAL SAIDAS R$.:                   \x12R$ 3.789,90\r\n"));
    QVERIFY(printed->contains("18/12/2026  CONSERTO N\xba 12"));
    // Five line ends come before the closing sequence, so a change in the feed after the text
    // fails here.
    QVERIFY(printed->endsWith("\r\n\r\n\r\n\r\n\r\n\x1b\x6d\r\n"));
    QCOMPARE(m_cups.jobTitle(Queue), CashFlowCoupon::Title);
}

QTEST_MAIN(TestFinancePrinting)
#include "tst_financeprinting.moc"
