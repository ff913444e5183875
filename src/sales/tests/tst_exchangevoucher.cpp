/*
 * Tests the exchange voucher from the typed fields to the printed page. The first tests check the
 * text rules on their own: place and date, allowed keys, and the value shown as money. The others
 * pass the fields through generate, which either gives the final texts or reports a message, and
 * hand those texts to the report, which is rendered and searched for texts, lines and images by
 * position. The company and logo rows have to be in the database before the report is made.
 */
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "common/amountinwords.h"
#include "data/database.h"
#include "registries/core/companydata.h"
#include "reporting/renderedreport.h"
#include "reporting/reporterror.h"
#include "reporting/reportrenderer.h"
#include "sales/core/exchangevoucher.h"
#include "sales/core/exchangevoucherreport.h"
#include "support/fixedclock.h"
#include "support/recordingmessages.h"
#include "support/testdatabase.h"

#include <memory>

namespace {

// The text has to match in full, trailing blanks included. The result holds pointers, not copies,
// so the page has to stay alive while they are used.
QList<const RenderedPage::Text*> textsReading(const RenderedPage& page, const QString& text) {
    QList<const RenderedPage::Text*> found;
    for (const RenderedPage::Text* item : page.texts())
        if (item->text == text)
            found << item;
    return found;
}

// Adds up the matches on all pages, as the vouchers of one report may be spread over several.
int countOf(const RenderedReport& report, const QString& text) {
    int count = 0;
    for (const RenderedPage& page : report.pages)
        count += int(textsReading(page, text).size());
    return count;
}

// A primitive is a variant, and T has to be one of its alternatives or this does not compile.
template <typename T> int primitivesOf(const RenderedPage& page) {
    return int(std::count_if(
        page.primitives.cbegin(), page.primitives.cend(),
        [](const RenderedPage::Primitive& p) { return std::holds_alternative<T>(p); }));
}

} // namespace

// Every data row gets a new database and message recorder from init. There is no shared report:
// each test builds its own after storing its company rows.
class TestExchangeVoucher : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void placeAndDate_data();
    void placeAndDate();
    void valueKeys_data();
    void valueKeys();
    void valueShownAsMoney_data();
    void valueShownAsMoney();
    void generating_data();
    void generating();
    void voucherPrintsItsTexts();
    void oneVoucherPerCompanyRow_data();
    void oneVoucherPerCompanyRow();
    void logoPicture_data();
    void logoPicture();

private:
    void addCompany(const QString& name);
    ExchangeVoucher::Printed printed(const QString& value, const QString& kind);

    std::unique_ptr<TestDatabase> m_test;
    std::unique_ptr<RecordingMessages> m_messages;
    // The renderer is given this fixed time, so the output does not depend on the day of the run.
    // The date on the voucher does not come from it; it is part of the typed fields.
    FixedClock m_clock{QDateTime(QDate(2024, 3, 5), QTime(15, 0))};
};

void TestExchangeVoucher::init() {
    m_test = std::make_unique<TestDatabase>();
    m_messages = std::make_unique<RecordingMessages>();
}

void TestExchangeVoucher::cleanup() {
    // Fails the test if an expected message was never shown, as for a voucher that should have
    // been refused.
    QVERIFY2(m_messages->done(), qPrintable(m_messages->pending()));
    m_messages.reset();
    m_test.reset();
}

// Each call adds a further company row and with it a further voucher. City and state are the same
// in all of them, so only the name tells the vouchers apart.
void TestExchangeVoucher::addCompany(const QString& name) {
    m_test->db().insertRow(QStringLiteral("empresa"),
                           {{QStringLiteral("Empresa"), name},
                            {QStringLiteral("Cidade"), QStringLiteral("Campinas")},
                            {QStringLiteral("Uf"), QStringLiteral("SP")}});
}

// Makes the texts through generate, as the program would, rather than by hand. The value has to be
// a valid amount that can be put in words, since no message is expected here.
ExchangeVoucher::Printed TestExchangeVoucher::printed(const QString& value, const QString& kind) {
    ExchangeVoucher::Fields fields;
    fields.value = value;
    fields.customer = QStringLiteral("MARIA DA SILVA");
    fields.placeAndDate = QStringLiteral("Campinas-SP, 05 de março de 2024");
    fields.kind = kind;
    fields.remarks = QStringLiteral("troca de tamanho");
    const std::optional<ExchangeVoucher::Printed> out =
        ExchangeVoucher::generate(fields, *m_messages);
    // QVERIFY returns without a value and so cannot be used in a function that returns one; the
    // run is ended instead.
    if (!out)
        qFatal("no voucher for %s", qPrintable(value));
    return *out;
}

// The expected form is city-state, then a comma and the date, with the day in two digits and the
// month in Portuguese. A missing part takes its separator with it, so without a city and state
// only the date is left.
void TestExchangeVoucher::placeAndDate_data() {
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a day with one digit")
        << QStringLiteral("Campinas") << QStringLiteral("SP") << QDate(2024, 3, 5)
        << QStringLiteral("Campinas-SP, 05 de março de 2024");
    QTest::newRow("end of the year")
        << QStringLiteral("São João del-Rei") << QStringLiteral("MG") << QDate(2026, 12, 31)
        << QStringLiteral("São João del-Rei-MG, 31 de dezembro de 2026");
    // A separator stands only between two filled parts.
    QTest::newRow("no company row")
        << QString() << QString() << QDate(2025, 1, 1) << QStringLiteral("01 de janeiro de 2025");
    QTest::newRow("no state") << QStringLiteral("Campinas") << QString() << QDate(2025, 1, 1)
                              << QStringLiteral("Campinas, 01 de janeiro de 2025");
}

void TestExchangeVoucher::placeAndDate() {
    QFETCH(QString, city);
    QFETCH(QString, state);
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    CompanyData company;
    company.city = city;
    company.state = state;
    QCOMPARE(ExchangeVoucher::placeAndDate(company, date), expected);
}

// Digits, comma and backspace pass. The point is refused as a key although the shown value
// contains it for thousands, and so is the minus, which keeps amounts from being negative.
void TestExchangeVoucher::valueKeys_data() {
    QTest::addColumn<QChar>("key");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("zero") << QChar(u'0') << true;
    QTest::newRow("nine") << QChar(u'9') << true;
    QTest::newRow("comma") << QChar(u',') << true;
    QTest::newRow("backspace") << QChar(u'\b') << true;
    QTest::newRow("point") << QChar(u'.') << false;
    QTest::newRow("minus") << QChar(u'-') << false;
    QTest::newRow("letter") << QChar(u'a') << false;
    QTest::newRow("space") << QChar(u' ') << false;
    QTest::newRow("currency sign") << QChar(u'$') << false;
}

void TestExchangeVoucher::valueKeys() {
    QFETCH(QChar, key);
    QFETCH(bool, accepted);
    QCOMPARE(ExchangeVoucher::acceptsValueKey(key), accepted);
}

// The editable text is the shown one without the currency sign and the thousands points, but with
// the two decimals kept: 1234,5 is shown as R$ 1.234,50 and edited as 1234,50.
void TestExchangeVoucher::valueShownAsMoney_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("editable");
    QTest::newRow("one decimal") << QStringLiteral("25,5") << QStringLiteral("R$ 25,50")
                                 << QStringLiteral("25,50");
    QTest::newRow("whole reais") << QStringLiteral("25") << QStringLiteral("R$ 25,00")
                                 << QStringLiteral("25,00");
    QTest::newRow("thousands") << QStringLiteral("1234,5") << QStringLiteral("R$ 1.234,50")
                               << QStringLiteral("1234,50");
    // The double nearest to 2.675 lies slightly below it, so rounding the binary value directly
    // would give 2,67; the expected result is the decimal rounding to 2,68.
    QTest::newRow("three decimals round")
        << QStringLiteral("2,675") << QStringLiteral("R$ 2,68") << QStringLiteral("2,68");
    QTest::newRow("nothing typed") << QString() << QString() << QString();
    // Text that is not an amount passes through unchanged in both directions, so the user can
    // still correct it.
    QTest::newRow("not an amount")
        << QStringLiteral("1,2,3") << QStringLiteral("1,2,3") << QStringLiteral("1,2,3");
}

void TestExchangeVoucher::valueShownAsMoney() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, editable);
    QCOMPARE(ExchangeVoucher::shownValue(typed), shown);
    // Converts the shown form and not the typed one, as happens when the field is entered again
    // after being formatted.
    QCOMPARE(ExchangeVoucher::editableValue(ExchangeVoucher::shownValue(typed)), editable);
}

// A row with a message is not always a refusal, which is why whether a voucher is made has a
// column of its own.
void TestExchangeVoucher::generating_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("made");
    QTest::addColumn<QString>("figures");
    QTest::addColumn<QString>("words");
    QTest::newRow("typed 25,5") << QStringLiteral("25,5") << QString() << true
                                << QStringLiteral("*** R$ 25,50 ***")
                                << QStringLiteral(
                                       "*** Vinte e Cinco Reais, e Cinqüenta Centavos. ***");
    // The value may come in the form in which the field shows it, with the currency sign and the
    // thousands point.
    QTest::newRow("as shown with thousands")
        << QStringLiteral("R$ 1.001,00") << QString() << true
        << QStringLiteral("*** R$ 1.001,00 ***") << QStringLiteral("*** Um Mil, e Um Reais. ***");
    QTest::newRow("one centavo") << QStringLiteral("0,01") << QString() << true
                                 << QStringLiteral("*** R$ 0,01 ***")
                                 << QStringLiteral("*** Um Centavo. ***");
    // The amount cannot be put in words, so a message is shown, but the voucher is made all the
    // same. Its words are empty, which leaves just the two blanks between the asterisks.
    QTest::newRow("too large for words")
        << QStringLiteral("1000000") << AmountInWords::rangeMessage() << true
        << QStringLiteral("*** R$ 1.000.000,00 ***") << QStringLiteral("***  ***");
    // An empty value, blanks and a lone comma all give the same message and no voucher.
    QTest::newRow("nothing typed")
        << QString() << ExchangeVoucher::EmptyValueMessage << false << QString() << QString();
    QTest::newRow("only blanks") << QStringLiteral("  ") << ExchangeVoucher::EmptyValueMessage
                                 << false << QString() << QString();
    QTest::newRow("not an amount") << QStringLiteral(",") << ExchangeVoucher::EmptyValueMessage
                                   << false << QString() << QString();
}

// Checks the final texts for one set of fields; just the value varies from row to row.
void TestExchangeVoucher::generating() {
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(bool, made);
    QFETCH(QString, figures);
    QFETCH(QString, words);
    ExchangeVoucher::Fields fields;
    fields.value = value;
    fields.customer = QStringLiteral("JOSÉ");
    fields.placeAndDate = QStringLiteral("Campinas-SP, 05 de março de 2024");
    fields.kind = ExchangeVoucher::Cash;
    fields.remarks = QStringLiteral("sem nota");
    if (!message.isEmpty())
        m_messages->expect(message);
    const std::optional<ExchangeVoucher::Printed> out =
        ExchangeVoucher::generate(fields, *m_messages);
    QCOMPARE(out.has_value(), made);
    // A refused voucher has no texts to compare.
    if (!out)
        return;
    QCOMPARE(out->value, figures);
    QCOMPARE(out->words, words);
    QCOMPARE(out->customer, fields.customer);
    QCOMPARE(out->placeAndDate, fields.placeAndDate);
    // The kind is printed as its Portuguese word, and the remarks get "Obs: " put in front.
    QCOMPARE(out->kind, QStringLiteral("Dinheiro"));
    QCOMPARE(out->remarks, QStringLiteral("Obs: sem nota"));
}

// Renders a single voucher and checks first that each text is there once and then how the texts
// lie in relation to each other, so that small shifts in the layout do not break the test.
void TestExchangeVoucher::voucherPrintsItsTexts() {
    addCompany(QStringLiteral("LOJA DO JOÃO"));
    const ExchangeVoucherReport report(m_test->db(),
                                       printed(QStringLiteral("25,5"), ExchangeVoucher::Cash));
    const RenderedReport out = ReportRenderer::render(report.definition(), m_clock);
    QCOMPARE(out.title, ExchangeVoucherReport::Title);
    QCOMPARE(out.pageCount(), 1);
    // The page is A4 in millimetres, and the positions below are in the same unit.
    QCOMPARE(out.page.size(), QSizeF(210, 297));
    QCOMPARE(out.page.orientation, QPageLayout::Portrait);
    const RenderedPage& page = out.pages.front();

    for (const char* text :
         {"BÔNUS TROCA E DEVOLUÇÕES ", "*** R$ 25,50 ***", "Pague por este", "Vale a quantia de ",
          "*** Vinte e Cinco Reais, e Cinqüenta Centavos. ***", "em", "Dinheiro", "A",
          "MARIA DA SILVA", "Campinas-SP, 05 de março de 2024", "LOJA DO JOÃO",
          "OBSERVAÇÕES: ", "Obs: troca de tamanho"})
        QVERIFY2(textsReading(page, QString::fromUtf8(text)).size() == 1, text);

    // The text has to be on the page, as the result of the search is used without a null check.
    // What comes back is a copy, which the references below keep alive to the end of their scope.
    const auto at = [&page](const QString& text) { return *page.findText(text); };
    // The value in figures stands between two "|" on the heading's line.
    const QList<const RenderedPage::Text*> bars = textsReading(page, QStringLiteral("|"));
    QCOMPARE(bars.size(), 2);
    const RenderedPage::Text& figures = at(QStringLiteral("*** R$ 25,50 ***"));
    const RenderedPage::Text& heading = at(ExchangeVoucherReport::Heading);
    QVERIFY(heading.x + heading.width <= bars.at(0)->x);
    // The small allowance of 0.01 takes up rounding where the figures end right at the second bar.
    QVERIFY(bars.at(0)->x < figures.x && figures.x + figures.width <= bars.at(1)->x + 0.01);
    QCOMPARE(figures.y, heading.y);
    // The words follow "Vale a quantia de ", the kind follows "em", the customer "A".
    const auto follows = [&at](const QString& first, const QString& second) {
        // Two texts follow each other when they have exactly the same height on the page and the
        // second starts further right; a gap or overlap between them is not looked at.
        const RenderedPage::Text& a = at(first);
        const RenderedPage::Text& b = at(second);
        return a.y == b.y && a.x < b.x;
    };
    QVERIFY(follows(QStringLiteral("Vale a quantia de "),
                    QStringLiteral("*** Vinte e Cinco Reais, e Cinqüenta Centavos. ***")));
    QVERIFY(follows(QStringLiteral("em"), QStringLiteral("Dinheiro")));
    QVERIFY(follows(QStringLiteral("A"), QStringLiteral("MARIA DA SILVA")));
    QVERIFY(at(QStringLiteral("em")).y > at(QStringLiteral("Vale a quantia de ")).y);
    // The company signs over a line; the remarks come under their caption.
    const RenderedPage::Text& company = at(QStringLiteral("LOJA DO JOÃO"));
    // Looks for a horizontal line at or above the top of the company name, less than 3 mm away and
    // at least as wide as the name.
    const bool signed_ = std::any_of(
        page.primitives.cbegin(), page.primitives.cend(), [&company](const auto& primitive) {
            const auto* line = std::get_if<RenderedPage::Line>(&primitive);
            return line && line->y1 == line->y2 && line->y1 <= company.y &&
                   company.y - line->y1 < 3 && line->x1 <= company.x &&
                   line->x2 >= company.x + company.width;
        });
    QVERIFY(signed_);
    QVERIFY(at(QStringLiteral("Obs: troca de tamanho")).y > at(QStringLiteral("OBSERVAÇÕES: ")).y);
    QVERIFY(at(QStringLiteral("OBSERVAÇÕES: ")).y > company.y);
}

// Two vouchers fit on a page, so a third starts a second one. Without a company row one voucher is
// still printed.
void TestExchangeVoucher::oneVoucherPerCompanyRow_data() {
    QTest::addColumn<QStringList>("companies");
    QTest::addColumn<int>("pages");
    QTest::newRow("no company row") << QStringList() << 1;
    QTest::newRow("one") << QStringList{QStringLiteral("LOJA A")} << 1;
    QTest::newRow("two on one page")
        << QStringList{QStringLiteral("LOJA A"), QStringLiteral("LOJA B")} << 1;
    QTest::newRow("three on two pages")
        << QStringList{QStringLiteral("LOJA A"), QStringLiteral("LOJA B"), QStringLiteral("LOJA C")}
        << 2;
}

// Counts the fixed texts, which have to appear once in each voucher, and the company names, which
// have to appear once in the whole report.
void TestExchangeVoucher::oneVoucherPerCompanyRow() {
    QFETCH(QStringList, companies);
    QFETCH(int, pages);
    for (const QString& name : std::as_const(companies))
        addCompany(name);
    const ExchangeVoucherReport report(m_test->db(),
                                       printed(QStringLiteral("10"), ExchangeVoucher::Purchases));
    QCOMPARE(report.companies().count(), companies.size());
    const RenderedReport out = ReportRenderer::render(report.definition(), m_clock);
    QCOMPARE(out.pageCount(), pages);
    // With an empty company table the report still holds one voucher, so the count never falls
    // below 1.
    const int vouchers = std::max(1, int(companies.size()));
    QCOMPARE(countOf(out, QStringLiteral("Pague por este")), vouchers);
    QCOMPARE(countOf(out, QStringLiteral("*** Dez Reais. ***")), vouchers);
    QCOMPARE(countOf(out, QStringLiteral("Compras")), vouchers);
    // Starts below any position on the page, so the first name passes.
    double lastY = -1;
    for (const QString& name : std::as_const(companies)) {
        QCOMPARE(countOf(out, name), 1);
        const RenderedPage::Text* own = out.pages.front().findText(name);
        // A name printed on the second page is not found on the first and is skipped; the others
        // have to stand one below the other in the order in which they were added.
        if (own) {
            QVERIFY(own->y > lastY);
            lastY = own->y;
        }
    }
    // Every voucher stays inside the page's printable area.
    for (const RenderedPage& page : out.pages)
        for (const RenderedPage::Text* text : page.texts())
            QVERIFY(text->y + text->height <= 297 - 10 + 0.01);
}

// No logo chosen means an empty logo table and a voucher without an image. A stored path whose
// file does not exist is an error and does not just leave the picture out.
void TestExchangeVoucher::logoPicture_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<int>("images");
    QTest::newRow("no logo chosen") << QString() << true << 0;
    QTest::newRow("the shop's logo") << QStringLiteral("logo.png") << true << 1;
    QTest::newRow("a logo file gone") << QStringLiteral("sumiu.png") << false << 0;
}

// The picture is written to a temporary folder, which is deleted with its contents when the test
// returns.
void TestExchangeVoucher::logoPicture() {
    QFETCH(QString, file);
    QFETCH(bool, loads);
    QFETCH(int, images);
    QTemporaryDir folder;
    QImage logo(40, 30, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    QVERIFY(logo.save(folder.filePath(QStringLiteral("logo.png"))));
    addCompany(QStringLiteral("LOJA A"));
    // An empty name stores no row at all. For the missing file the path points into the same
    // folder, to a name that was never written.
    if (!file.isEmpty())
        m_test->db().insertRow(QStringLiteral("logo"),
                               {{QStringLiteral("LogoCaminho"), folder.filePath(file)}});
    const ExchangeVoucherReport report(m_test->db(),
                                       printed(QStringLiteral("10"), ExchangeVoucher::Purchases));
    if (!loads) {
        // Making the report object has already succeeded at this point; the error comes when its
        // definition is built and rendered.
        QVERIFY_THROWS_EXCEPTION(ReportError, ReportRenderer::render(report.definition(), m_clock));
        return;
    }
    const RenderedReport out = ReportRenderer::render(report.definition(), m_clock);
    // Counts image primitives on the first page, the only one there is with one company.
    QCOMPARE(primitivesOf<RenderedPage::Image>(out.pages.front()), images);
}

// Unlike the guiless variant, this can start a GUI application, which Qt's fonts need when text is
// measured for a page.
QTEST_MAIN(TestExchangeVoucher)
#include "tst_exchangevoucher.moc"
