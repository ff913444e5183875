/*
 * Checks the model behind the receipt printer window and the test coupon it prints.
 * ReceiptPrinterSetup holds choices as pending edits: choose() changes what value(),
 * codePageNotice() and testPrint() answer, and save() then writes Porta, Imprimir and Daruma to
 * the one row of tbPortaImpressora and the code page to Settings. The tests therefore look at both
 * places, before and after save(). init() makes a new database and new settings for each test and
 * each data row.
 */
#include <QTest>

#include "common/settings.h"
#include "data/query.h"
#include "shell/core/receiptprintersettings.h"
#include "shell/core/receiptprintersetup.h"
#include "shell/core/receipttestprint.h"
#include "support/testdatabase.h"

#include <memory>

using Choice = ReceiptPrinterSetup::Choice;
// Makes the type known to Qt's meta-type system, through which addColumn<Choice>() stores it and
// QFETCH gets it back.
Q_DECLARE_METATYPE(ReceiptPrinterSetup::Choice)

class TestReceiptPrinterSetup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void testPrintBytes_data();
    void testPrintBytes();
    void choicesOfTheWindow_data();
    void choicesOfTheWindow();
    void aChoiceStartsEditingAndSalvarStoresIt_data();
    void aChoiceStartsEditingAndSalvarStoresIt();
    void laterChoicesEditTheOneRow();
    void closingWithoutSalvarKeepsTheStoredRow();
    void theCodePageShownIsOneTheSystemKnows_data();
    void theCodePageShownIsOneTheSystemKnows();
    void aCodePageChoiceIsSavedAsASetting();
    void theTestPrintFollowsTheChoicesShown();
    void theWindowSaysWhenThePrinterCannotBeToldThePage_data();
    void theWindowSaysWhenThePrinterCannotBeToldThePage();

private:
    int rowCount() const;
    QString stored(const QString& field) const;

    std::unique_ptr<TestDatabase> m_test;
    std::unique_ptr<Settings> m_settings;
};

namespace {

// The test coupon as the printer receives it, written out by hand.
const QByteArray TestCoupon = "========================================\r\n"
                              "NOME DA SUA EMPRESA AQUI\r\n"
                              "========================================\r\n"
                              "CUPOM...: 000000001 | 03/02/2026 | 09:05:07\r\n"
                              "PEDIDO Nr...: 000000001\r\n"
                              "----------------------------------------\r\n"
                              "QTDE.   PRODUTO    VALOR UN  VALOR TOTAL\r\n"
                              "----------------------------------------\r\n"
                              "01     PRODUTO TESTE ENVIADO C\\ SUCESSO \r\n"
                              "                 R$ 100,00    R$ 100,00 \r\n"
                              "----------------------------------------\r\n"
                              "TOTAL............:         R$ 100,00\r\n"
                              "ACRESCIMO........:         R$ 0,00\r\n"
                              "DESCONTO.........:         R$ 0,00\r\n"
                              "TOTAL A PAGAR....:         R$ 100,00\r\n"
                              "----------------------------------------\r\n"
                              "ATENDENTE.: TESTE ATEDENTE\r\n"
                              "----------------------------------------\r\n";

// One-digit day, month, hour, minute and second make the coupon prove its zero padding, and day 3
// in month 2 proves the order: it prints as 03/02/2026 | 09:05:07.
const QDateTime PrintTime(QDate(2026, 2, 3), QTime(9, 5, 7));

} // namespace

void TestReceiptPrinterSetup::init() {
    m_test = std::make_unique<TestDatabase>();
    m_settings = std::make_unique<Settings>();
}

// The setups made in the tests are locals or temporaries, so they are gone before the database and
// settings they were given are destroyed here.
void TestReceiptPrinterSetup::cleanup() {
    m_settings.reset();
    m_test.reset();
}

// Asks the table itself rather than a setup object, so choices that are still pending don't count.
int TestReceiptPrinterSetup::rowCount() const {
    return Query::scalar(m_test->db(),
                         QStringLiteral(R"(SELECT COUNT(*) FROM "tbPortaImpressora")"))
        .toInt();
}

// The field name is put into the SQL text because an identifier can't be bound as a parameter. The
// query has no WHERE, so it suits only tests whose table holds a single row.
QString TestReceiptPrinterSetup::stored(const QString& field) const {
    return Query::scalar(m_test->db(),
                         QStringLiteral(R"(SELECT "%1" FROM "tbPortaImpressora")").arg(field))
        .toString();
}

void TestReceiptPrinterSetup::testPrintBytes_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("prologue");
    QTest::addColumn<QByteArray>("ending");
    // The length 14 is given because the cut ends in a zero byte, at which a plain C string would
    // stop: five line ends of 2 bytes make 10, and the cut adds 4.
    QTest::newRow("Epson-TM20: its page (IBM850), five lines and its cut")
        << QStringLiteral("E") << QByteArray("\x1b\x74\x02")
        << QByteArray("\r\n\r\n\r\n\r\n\r\n\x1d\x56\x42\x00", 14);
    // Without a model there is no prologue, so the page name passed to document() leaves no trace
    // in the bytes before the coupon.
    QTest::newRow("model not chosen yet: eight lines, no cut")
        << QString() << QByteArray() << QByteArray("\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

void TestReceiptPrinterSetup::testPrintBytes() {
    QFETCH(QString, model);
    QFETCH(QByteArray, prologue);
    QFETCH(QByteArray, ending);

    // Model and page are passed in directly, so neither the database row nor the settings take
    // part in this test.
    const ReceiptDocument document =
        ReceiptTestPrint::document(PrintTime, model, QStringLiteral("IBM850"));
    // Compares the whole job, so one extra, missing or misplaced byte fails the test, not just a
    // wrong ending.
    QCOMPARE(document.bytes(), prologue + TestCoupon + ending);
    QCOMPARE(document.endingModel(), model);
}

void TestReceiptPrinterSetup::choicesOfTheWindow_data() {
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("captions");

    // Values and captions are kept as two lists tied by position: S goes with Sim, N with Não.
    const QStringList yesNo{QStringLiteral("S"), QStringLiteral("N")};
    const QStringList simNao{QStringLiteral("Sim"), QStringLiteral("Não")};
    QTest::newRow("printer in use")
        << Choice::Porta << QStringLiteral("Habilitar Impressora Não Fiscal ?") << yesNo << simNao;
    QTest::newRow("coupon when a sale closes")
        << Choice::Imprimir
        << QStringLiteral("Imprimir Cupom Não fiscal  Automatico ao fechar a venda?") << yesNo
        << simNao;
    // The value N is captioned Outras here, not Não as in the two yes/no choices, so a stored N
    // can only be read together with its field.
    QTest::newRow("model") << Choice::Daruma << QStringLiteral("Modelo de Sua Impressora é: ")
                           << QStringList{QStringLiteral("D"), QStringLiteral("B"),
                                          QStringLiteral("E"), QStringLiteral("N")}
                           << QStringList{QStringLiteral("Daruma DR700 ou 600"),
                                          QStringLiteral("Bematech"), QStringLiteral("Epson-TM20"),
                                          QStringLiteral("Outras")};
    QTest::newRow("code page") << Choice::CodePage
                               << QStringLiteral("Página de Código da Impressora: ")
                               << QStringList{QStringLiteral("ISO-8859-1"),
                                              QStringLiteral("IBM850"),
                                              QStringLiteral("windows-1252")}
                               << QStringList{QStringLiteral("ISO-8859-1 (Latin-1)"),
                                              QStringLiteral("IBM850 (DOS Latin-1)"),
                                              QStringLiteral("windows-1252 (Windows Latin-1)")};
}

void TestReceiptPrinterSetup::choicesOfTheWindow() {
    QFETCH(Choice, choice);
    QFETCH(QString, caption);
    QFETCH(QStringList, values);
    QFETCH(QStringList, captions);

    QCOMPARE(ReceiptPrinterSetup::caption(choice), caption);
    QStringList shownValues;
    QStringList shownCaptions;
    // Splits the options into two lists in the order they are offered, so a changed order fails as
    // well as a changed text.
    for (const ReceiptPrinterSetup::Option& option : ReceiptPrinterSetup::options(choice)) {
        shownValues << option.value;
        shownCaptions << option.caption;
    }
    QCOMPARE(shownValues, values);
    QCOMPARE(shownCaptions, captions);
}

void TestReceiptPrinterSetup::aChoiceStartsEditingAndSalvarStoresIt_data() {
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    // The second column names the database field in which the choice ends up. The code page has no
    // row here because it is stored in the settings.
    QTest::newRow("printer in use")
        << Choice::Porta << QStringLiteral("Porta") << QStringLiteral("S");
    QTest::newRow("printer off") << Choice::Porta << QStringLiteral("Porta") << QStringLiteral("N");
    QTest::newRow("coupon when a sale closes")
        << Choice::Imprimir << QStringLiteral("Imprimir") << QStringLiteral("S");
    QTest::newRow("model") << Choice::Daruma << QStringLiteral("Daruma") << QStringLiteral("E");
}

void TestReceiptPrinterSetup::aChoiceStartsEditingAndSalvarStoresIt() {
    QFETCH(Choice, choice);
    QFETCH(QString, field);
    QFETCH(QString, value);

    QCOMPARE(rowCount(), 0);
    ReceiptPrinterSetup setup(m_test->db(), *m_settings);
    // Nothing has been chosen and the table is empty, so there is nothing to save and no value to
    // show.
    QVERIFY(!setup.canSave());
    QCOMPARE(setup.value(choice), QString());

    setup.choose(choice, value);
    QVERIFY(setup.canSave());
    QCOMPARE(setup.value(choice), value);
    // choose() changes the object only; the table still has no row.
    QCOMPARE(rowCount(), 0);

    setup.save();
    QVERIFY(!setup.canSave());
    QCOMPARE(rowCount(), 1);
    QCOMPARE(stored(field), value);
    // A second setup starts from the database, so it shows what was saved and not what the first
    // object remembers.
    QCOMPARE(ReceiptPrinterSetup(m_test->db(), *m_settings).value(choice), value);
}

void TestReceiptPrinterSetup::laterChoicesEditTheOneRow() {
    ReceiptPrinterSetup setup(m_test->db(), *m_settings);
    setup.choose(Choice::Porta, QStringLiteral("S"));
    setup.save();
    // The model is chosen twice before the second save, and the later choice, D, must win. Porta
    // isn't touched again after the first save and must come through the update as S.
    setup.choose(Choice::Daruma, QStringLiteral("B"));
    setup.choose(Choice::Imprimir, QStringLiteral("S"));
    setup.choose(Choice::Daruma, QStringLiteral("D"));
    setup.save();

    // The second save has to update; another insert would make this 2.
    QCOMPARE(rowCount(), 1);
    const ReceiptPrinterSettings::Row row = ReceiptPrinterSettings(m_test->db()).read();
    QCOMPARE(row.porta, QStringLiteral("S"));
    QCOMPARE(row.imprimir, QStringLiteral("S"));
    QCOMPARE(row.daruma, QStringLiteral("D"));
}

void TestReceiptPrinterSetup::closingWithoutSalvarKeepsTheStoredRow() {
    // The row is written by SQL, so the test starts from stored settings without relying on
    // save().
    Query::run(
        m_test->db(),
        QStringLiteral(R"(INSERT INTO "tbPortaImpressora" ("Porta", "Daruma") VALUES ('S', 'E'))"));
    {
        ReceiptPrinterSetup setup(m_test->db(), *m_settings);
        QCOMPARE(setup.value(Choice::Daruma), QStringLiteral("E"));
        // One pending choice belongs to the row and one to the settings. The block then ends the
        // setup without save(), and neither may leave a trace.
        setup.choose(Choice::Porta, QStringLiteral("N"));
        setup.choose(Choice::CodePage, QStringLiteral("IBM850"));
    }
    QCOMPARE(stored(QStringLiteral("Porta")), QStringLiteral("S"));
    // Asks whether the key exists, since codePage() answers windows-1252 for a missing one and
    // would hide the difference.
    QVERIFY(!m_settings->contains(Settings::PrinterCodePage));
}

void TestReceiptPrinterSetup::theCodePageShownIsOneTheSystemKnows_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("shown");
    QTest::newRow("never set") << QString() << QStringLiteral("windows-1252");
    QTest::newRow("IBM850") << QStringLiteral("IBM850") << QStringLiteral("IBM850");
    QTest::newRow("ISO-8859-1 stays a choice")
        << QStringLiteral("ISO-8859-1") << QStringLiteral("ISO-8859-1");
    // A name that is no known code page is treated like a missing setting and falls back to
    // windows-1252.
    QTest::newRow("a page the system lacks")
        << QStringLiteral("sem-pagina") << QStringLiteral("windows-1252");
}

void TestReceiptPrinterSetup::theCodePageShownIsOneTheSystemKnows() {
    QFETCH(QString, setting);
    QFETCH(QString, shown);

    // For the null setting the key is not written at all, which is the state of a program whose
    // page was never chosen.
    if (!setting.isNull())
        m_settings->setValue(Settings::PrinterCodePage, setting);
    // The reader of the setting and the setup must agree, or the window would show one page while
    // callers of codePage() get another.
    QCOMPARE(ReceiptPrinterSettings::codePage(*m_settings), shown);
    QCOMPARE(ReceiptPrinterSetup(m_test->db(), *m_settings).value(Choice::CodePage), shown);
}

void TestReceiptPrinterSetup::aCodePageChoiceIsSavedAsASetting() {
    ReceiptPrinterSetup setup(m_test->db(), *m_settings);
    setup.choose(Choice::CodePage, QStringLiteral("ISO-8859-1"));
    QVERIFY(setup.canSave());
    QCOMPARE(setup.value(Choice::CodePage), QStringLiteral("ISO-8859-1"));
    // The pending page is visible in the setup only; whoever reads the setting still gets the
    // default until save().
    QCOMPARE(ReceiptPrinterSettings::codePage(*m_settings), QStringLiteral("windows-1252"));

    setup.save();
    QVERIFY(!setup.canSave());
    QCOMPARE(m_settings->text(Settings::PrinterCodePage), QStringLiteral("ISO-8859-1"));
    // The page is no field of the row: an empty table stays empty.
    QCOMPARE(rowCount(), 0);
}

void TestReceiptPrinterSetup::theTestPrintFollowsTheChoicesShown() {
    Query::run(
        m_test->db(),
        QStringLiteral(R"(INSERT INTO "tbPortaImpressora" ("Porta", "Daruma") VALUES ('S', 'N'))"));
    ReceiptPrinterSetup setup(m_test->db(), *m_settings);
    // Differs from the stored N and is never saved: the test print must follow the choices shown,
    // so that a model can be tried out before it is stored.
    setup.choose(Choice::Daruma, QStringLiteral("E"));
    setup.choose(Choice::CodePage, QStringLiteral("IBM850"));

    const ReceiptDocument document = setup.testPrint(PrintTime);
    QCOMPARE(document.endingModel(), QStringLiteral("E"));
    QCOMPARE(document.codePage(), QStringLiteral("IBM850"));
    QVERIFY(document.bytes().startsWith(QByteArray("\x1b\x74\x02")));
    // The length 4 keeps the closing zero byte in the comparison.
    QVERIFY(document.bytes().endsWith(QByteArray("\x1d\x56\x42\x00", 4)));
}

void TestReceiptPrinterSetup::theWindowSaysWhenThePrinterCannotBeToldThePage_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QString>("notice");

    const QString latin1 = QStringLiteral("ISO-8859-1");
    // The only row that expects a notice. The Epson is told its page at the start of a job, but it
    // has none for ISO-8859-1, so the accents depend on how the printer is already set.
    QTest::newRow("Epson has no page for ISO-8859-1")
        << QStringLiteral("E") << latin1
        << QStringLiteral("A impressora Epson-TM20 não tem a página de código ISO-8859-1: os "
                          "acentos só sairão certos se ela já estiver configurada nessa página. "
                          "Prefira IBM850 ou windows-1252.");
    QTest::newRow("Epson is told windows-1252")
        << QStringLiteral("E") << QStringLiteral("windows-1252") << QString();
    QTest::newRow("Epson is told IBM850")
        << QStringLiteral("E") << QStringLiteral("IBM850") << QString();
    // A model that keeps its own page is not told one, so the same ISO-8859-1 that brings up the
    // notice for the Epson gives none here.
    QTest::newRow("Daruma keeps its own page") << QStringLiteral("D") << latin1 << QString();
    QTest::newRow("Outras keeps its own page") << QStringLiteral("N") << latin1 << QString();
    QTest::newRow("model not chosen yet") << QString() << latin1 << QString();
}

void TestReceiptPrinterSetup::theWindowSaysWhenThePrinterCannotBeToldThePage() {
    QFETCH(QString, model);
    QFETCH(QString, codePage);
    QFETCH(QString, notice);

    ReceiptPrinterSetup setup(m_test->db(), *m_settings);
    // For the empty model choose() is not called, so the setup stays as it is on a table without a
    // row.
    if (!model.isEmpty())
        setup.choose(Choice::Daruma, model);
    // Neither choice is saved: the notice has to follow what is chosen at the moment, not what is
    // stored.
    setup.choose(Choice::CodePage, codePage);
    QCOMPARE(setup.codePageNotice(), notice);
}

// The guiless main creates no GUI application, which is enough because these tests use the setup
// without its window.
QTEST_GUILESS_MAIN(TestReceiptPrinterSetup)
#include "tst_receiptprintersetup.moc"
