/*
 * Checks the PIX codes on printed instalment booklets, from database rows to a scanned PDF. Tests
 * seed one document's instalments and the PIX settings, render the booklet through the ledger
 * list, then cut the drawn pages back into leaves keyed by instalment number. Assertions work on
 * those leaves, on the flat list of drawn shapes when two layouts are compared, or on symbols read
 * from the exported file. The test context made before each run is shared by the helpers, so rows
 * and settings have to be written before the render that should show them.
 */
#include <QTemporaryDir>
#include <QTest>

#include "data/query.h"
#include "finance/core/ledgerbook.h"
#include "finance/core/ledgerprofile.h"
#include "finance/core/paymentbooklet.h"
#include "pix/core/pixpayload.h"
#include "pix/core/pixsettings.h"
#include "reporting/pdfexporter.h"
#include "reporting/renderedreport.h"
#include "reporting/reportrenderer.h"
#include "support/symbolscanner.h"
#include "support/testcontext.h"

#include <memory>
#include <type_traits>
#include <variant>

namespace {

// Eleven characters long, which the expected payload spells out as the length in "0111".
const QString Key = QStringLiteral("52998224725");

// What a leaf shows: its texts and the codes drawn on it.
struct Leaf {
    // Kept in drawing order, because a value is found as the text that follows its label.
    QStringList texts;
    QStringList codes;
};

// What is drawn on the pages, one line per text, rule and frame, to compare two layouts.
QStringList drawn(const RenderedReport& report) {
    // Entries follow page and drawing order, so the same shapes drawn in another order compare as
    // different. Page breaks leave no entry of their own.
    QStringList list;
    for (const RenderedPage& page : report.pages)
        for (const RenderedPage::Primitive& primitive : page.primitives)
            list << std::visit(
                [](const auto& shape) {
                    using Shape = std::decay_t<decltype(shape)>;
                    // The branches are chosen at compile time, since each shape type has different
                    // members. Each one has to yield a QString, as std::visit needs a single
                    // return type. Symbols and pictures fall to the last branch and are compared
                    // by position only.
                    if constexpr (std::is_same_v<Shape, RenderedPage::Text>)
                        return QStringLiteral("text %1 at %2,%3 width %4")
                            .arg(shape.text)
                            .arg(shape.x)
                            .arg(shape.y)
                            .arg(shape.width);
                    else if constexpr (std::is_same_v<Shape, RenderedPage::Line>)
                        return QStringLiteral("line %1,%2 to %3,%4")
                            .arg(shape.x1)
                            .arg(shape.y1)
                            .arg(shape.x2)
                            .arg(shape.y2);
                    else if constexpr (std::is_same_v<Shape, RenderedPage::Box>)
                        return QStringLiteral("box %1,%2 %3 x %4")
                            .arg(shape.x)
                            .arg(shape.y)
                            .arg(shape.width)
                            .arg(shape.height);
                    else
                        return QStringLiteral("symbol or picture at %1,%2")
                            .arg(shape.x)
                            .arg(shape.y);
                },
                primitive);
    return list;
}

} // namespace

// Each leaf of the payment booklet asks for its instalment by PIX: the code carries the
// instalment's amount and is named by its document and number; read back from the printed PDF,
// each code is a payload for the amount printed beside it.
class TestPaymentBookletPix : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before every test function and again for every data row, so each row
    // starts with a new context.
    void init();
    void cleanup();

    void eachOpenInstalmentCarriesItsCode();
    void bookletsWithoutACode_data();
    void bookletsWithoutACode();
    void transactionIdNamesDocumentAndInstalment_data();
    void transactionIdNamesDocumentAndInstalment();
    void printedLeavesScan();

private:
    void setPix(const QString& key, bool onPrintouts = true);
    // Document 123 in three instalments of different amounts; the second one paid when asked.
    void instalments(bool secondPaid);
    RenderedReport render() const;
    // The leaves of a rendered booklet, by their instalment number ("000001").
    static QMap<QString, Leaf> leaves(const RenderedReport& report);

    // Owns the database, clock and messages that the helpers use; it is set in init(), so no
    // helper may run before that.
    std::unique_ptr<TestContext> m_test;
};

void TestPaymentBookletPix::init() {
    m_test = std::make_unique<TestContext>();
    // The receiver in the expected payloads comes from this row: upper case, without accents, and
    // with the city cut to 15 characters, "SAO JOSE DOS CA".
    m_test->db().insertRow(QStringLiteral("empresa"),
                           {{QStringLiteral("Empresa"), QStringLiteral("Móveis Conceição")},
                            {QStringLiteral("Cidade"), QStringLiteral("São José dos Campos")}});
}

void TestPaymentBookletPix::cleanup() {
    // Messages still pending fail the test here, even when its own checks passed.
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_test.reset();
}

void TestPaymentBookletPix::setPix(const QString& key, bool onPrintouts) {
    PixSettings::write(m_test->db(), {key, QString(), QString(), onPrintouts});
}

void TestPaymentBookletPix::instalments(bool secondPaid) {
    // The amounts differ so that a code on the wrong leaf shows up; the last one also needs a
    // thousands separator on paper, "1.234,56", but none in the code, "1234.56".
    const QList<double> amounts{100, 250.5, 1234.56};
    // Instalments are numbered from 1 and fall due on the 15th of January, February and March
    // 2027. An open one gets a null payment date.
    for (int i = 0; i < amounts.size(); ++i)
        m_test->build().receivable(
            {{QStringLiteral("Codigo"), 123},
             {QStringLiteral("DocParcela"), i + 1},
             {QStringLiteral("Nome"), QStringLiteral("MARIA DA SILVA")},
             {QStringLiteral("DataVencimento"), QDate(2027, 1 + i, 15)},
             {QStringLiteral("Valordocumento"), amounts.at(i)},
             {QStringLiteral("DataPagamento"),
              secondPaid && i == 1 ? QVariant(QDate(2027, 2, 10)) : QVariant()}});
}

RenderedReport TestPaymentBookletPix::render() const {
    // Ledger and settings are read anew at each call, so a test can render, change the database
    // and render again to compare.
    LedgerBook book(LedgerProfile::receivables(), m_test->db(), m_test->clock(),
                    m_test->messages());
    book.open();
    // Every instalment listed: a paid one too, as "Todas" lists them.
    if (!book.chooseRecord(RecordChoice::All))
        QTest::qFail("the list does not show every instalment", __FILE__, __LINE__);
    const PaymentBooklet booklet(book.list(), PixSettings(m_test->db()));
    return ReportRenderer::render(booklet.definition(), m_test->clock());
}

QMap<QString, Leaf> TestPaymentBookletPix::leaves(const RenderedReport& report) {
    // Keyed by number, so two leaves with the same number would leave only the later one.
    QMap<QString, Leaf> found;
    for (const RenderedPage& page : report.pages) {
        // A leaf starts with its stub's heading; its instalment number is the stub's third value.
        QList<std::pair<float, Leaf>> onPage;
        for (const RenderedPage::Text* text : page.texts())
            if (text->text == QStringLiteral("Carnê Pagamento"))
                onPage.append({text->y, Leaf()});
        // Searches from the last heading back and takes the first one at or above the given
        // height, which relies on headings being listed from top to bottom. The margin of 2 lets
        // items placed slightly higher than their heading still join its leaf. Anything above the
        // first heading belongs to no leaf and is dropped.
        const auto leafAt = [&onPage](float y) -> Leaf* {
            for (auto it = onPage.rbegin(); it != onPage.rend(); ++it)
                if (y >= it->first - 2)
                    return &it->second;
            return nullptr;
        };
        // The list of leaves must not grow from here on, as leafAt hands out pointers into it.
        for (const RenderedPage::Text* text : page.texts())
            if (Leaf* leaf = leafAt(text->y))
                leaf->texts << text->text;
        // A drawn symbol holds only an index; its text is in the report's own barcode list.
        for (const RenderedPage::Primitive& primitive : page.primitives)
            if (const auto* symbol = std::get_if<RenderedPage::Barcode>(&primitive))
                if (Leaf* leaf = leafAt(symbol->y))
                    leaf->codes << report.barcodes.at(size_t(symbol->symbol)).code;
        for (const auto& [top, leaf] : onPage) {
            // The number is the text right after the label. A leaf without the label is filed
            // under an empty key, so the comparison of keys notices it.
            const qsizetype at = leaf.texts.indexOf(QStringLiteral("Nº Parcela: "));
            found.insert(at < 0 ? QString() : leaf.texts.value(at + 1), leaf);
        }
    }
    return found;
}

void TestPaymentBookletPix::eachOpenInstalmentCarriesItsCode() {
    setPix(Key);
    instalments(true);
    const QMap<QString, Leaf> booklet = leaves(render());
    // Checked first because value() returns an empty leaf for an unknown number.
    QCOMPARE(booklet.keys(), (QStringList{QStringLiteral("000001"), QStringLiteral("000002"),
                                          QStringLiteral("000003")}));

    const QList<std::tuple<QString, QString, QString>> open{
        {QStringLiteral("000001"), QStringLiteral("100,00"), QStringLiteral("100.00")},
        {QStringLiteral("000003"), QStringLiteral("1.234,56"), QStringLiteral("1234.56")},
    };
    for (const auto& [number, shown, inCode] : open) {
        const Leaf& leaf = booklet.value(number);
        // Must hold before first() is called below, which needs a non-empty list.
        QCOMPARE(leaf.codes.size(), 1);
        // The last three digits of the leaf's number end the id: "000001" gives "CARNE000123P001",
        // 15 characters, hence the "0515" in the payload.
        const QString id = QStringLiteral("CARNE000123P") + number.right(3);
        // Each field is a two-digit tag, a two-digit length and its value. The amount's length
        // varies: "100.00" gives "5406100.00" and "1234.56" gives "54071234.56".
        const QString start =
            QStringLiteral("00020126330014br.gov.bcb.pix0111") + Key +
            QStringLiteral("52040000530398654%1%2")
                .arg(inCode.size(), 2, 10, QLatin1Char('0'))
                .arg(inCode) +
            QStringLiteral("5802BR5916MOVEIS CONCEICAO6015SAO JOSE DOS CA62190515") + id +
            QStringLiteral("6304");
        // The checksum covers its own tag and length, so the start already ends in "6304".
        QCOMPARE(leaf.codes.first(), start + PixPayload::crcText(start));
        // The caption under the code and the amount of the leaf's own column.
        QCOMPARE(leaf.texts.count(shown), 2);
        // The count matches whole texts, so this one is not among the two counted above.
        QCOMPARE(leaf.texts.count(QStringLiteral("R$ ") + shown), 1);
        QVERIFY(leaf.texts.contains(QStringLiteral("Pague com PIX")));
        QVERIFY(leaf.texts.contains(QStringLiteral("Chave: ") + Key));
    }
    // The paid instalment asks for nothing.
    const Leaf& paid = booklet.value(QStringLiteral("000002"));
    QVERIFY(paid.codes.isEmpty());
    QVERIFY(!paid.texts.contains(QStringLiteral("Pague com PIX")));
    // Also proves that the leaf was found, since an empty one would pass the two checks before.
    QVERIFY(paid.texts.contains(QStringLiteral("250,50")));
}

void TestPaymentBookletPix::bookletsWithoutACode_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("onPrintouts");
    QTest::addColumn<bool>("paid");
    QTest::newRow("no key set") << QString() << true << false;
    QTest::newRow("printouts without the code") << Key << false << false;
    QTest::newRow("every instalment paid") << Key << true << true;
}

void TestPaymentBookletPix::bookletsWithoutACode() {
    QFETCH(QString, key);
    QFETCH(bool, onPrintouts);
    QFETCH(bool, paid);
    // The booklet as a shop without PIX prints it.
    instalments(false);
    // Rendered before any setting is written and with all instalments open, as the reference for
    // each row.
    const RenderedReport plain = render();
    QVERIFY(plain.barcodes.empty());

    setPix(key, onPrintouts);
    if (paid)
        Query::run(m_test->db(), QStringLiteral(R"(UPDATE "tbreceber" SET "DataPagamento" = )"
                                                R"('2027-01-10')"));
    const RenderedReport booklet = render();
    QVERIFY(booklet.barcodes.empty());
    // No column is kept for a code: the leaves are laid out as without PIX.
    QCOMPARE(drawn(booklet), drawn(plain));
}

void TestPaymentBookletPix::transactionIdNamesDocumentAndInstalment_data() {
    // Passed as variants so that rows can mix integers with doubles.
    QTest::addColumn<QVariant>("document");
    QTest::addColumn<QVariant>("instalment");
    QTest::addColumn<QString>("id");
    QTest::newRow("entry") << QVariant(123) << QVariant(0) << QStringLiteral("CARNE000123P000");
    // Documents are padded to six digits and instalments to three; longer numbers are kept whole.
    QTest::newRow("long series") << QVariant(7) << QVariant(120)
                                 << QStringLiteral("CARNE000007P120");
    QTest::newRow("long document")
        << QVariant(1234567890123.0) << QVariant(12) << QStringLiteral("CARNE1234567890123P012");
    // 1e20 has 21 digits and exceeds a 64-bit integer. With the prefix the id would take 30
    // characters; without it, 25.
    QTest::newRow("too long for the prefix: the numbers stay whole")
        << QVariant(1e20) << QVariant(3) << QStringLiteral("100000000000000000000P003");
}

void TestPaymentBookletPix::transactionIdNamesDocumentAndInstalment() {
    QFETCH(QVariant, document);
    QFETCH(QVariant, instalment);
    QFETCH(QString, id);
    QCOMPARE(PaymentBooklet::pixTransactionId(document, instalment), id);
    QVERIFY(id.size() <= PixCharge::TransactionIdWidth);
}

void TestPaymentBookletPix::printedLeavesScan() {
    const QString missing = SymbolScanner::missing();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" not installed")));
    // The longest kind of key makes the densest symbols.
    const QString key = QStringLiteral("financeiro.crediario@moveisconceicaosaojose.com.br");
    // This key has 50 characters against the 11 of the one used elsewhere, so the payload grows
    // and the symbol needs more modules.
    setPix(key);
    instalments(false);
    const RenderedReport rendered = render();
    const QMap<QString, Leaf> booklet = leaves(rendered);

    // The folder and the PDF are deleted when this goes out of scope, so it has to outlive the
    // rasterising.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("carne.pdf"));
    PdfExporter::write(rendered, pdf);
    const QList<QImage> pages = SymbolScanner::rasterise(pdf, 300);
    QCOMPARE(pages.size(), 1);
    const QStringList scanned = SymbolScanner::read(pages.first());
    QCOMPARE(scanned.size(), 3);

    const QMap<QString, std::pair<double, QString>> amounts{
        {QStringLiteral("000001"), {100, QStringLiteral("100,00")}},
        {QStringLiteral("000002"), {250.5, QStringLiteral("250,50")}},
        {QStringLiteral("000003"), {1234.56, QStringLiteral("1.234,56")}}};
    // Scan order does not matter: each code leads to its leaf through the id it carries,
    // "CARNE000123P002" to "000002".
    for (const QString& code : scanned) {
        const PixPayload::Reading reading = PixPayload::parse(code);
        QVERIFY2(reading.valid(), qPrintable(reading.error));
        QCOMPARE(reading.charge.key, key);
        QCOMPARE(reading.charge.receiverName, QStringLiteral("MOVEIS CONCEICAO"));
        QCOMPARE(reading.charge.receiverCity, QStringLiteral("SAO JOSE DOS CA"));
        QVERIFY(reading.charge.transactionId.startsWith(QStringLiteral("CARNE000123P00")));
        const QString number = QStringLiteral("000") + reading.charge.transactionId.right(3);
        // The leaf the code stands on is the instalment it names, and prints its amount.
        const Leaf& leaf = booklet.value(number);
        QCOMPARE(leaf.codes, QStringList{code});
        // Without this, an unknown number would be compared with a default amount of zero and an
        // empty text.
        QVERIFY(amounts.contains(number));
        const auto& [amount, shown] = amounts.value(number);
        // The parsed amount is optional, so a payload without one fails here too.
        QCOMPARE(reading.charge.amount, std::optional<double>(amount));
        QCOMPARE(leaf.texts.count(shown), 2);
        QCOMPARE(leaf.texts.count(QStringLiteral("R$ ") + shown), 1);
    }
}

// The class is declared in a source file, so the generated moc code has to be included after it.
QTEST_MAIN(TestPaymentBookletPix)
#include "tst_paymentbookletpix.moc"
