/*
 * Runs the ledger list and order-settling code against a temporary test context and checks
 * returned values, files on disk, database rows and the messages shown to the user. Each test
 * fills the context's folder or database first, then queues the messages it expects, then calls
 * the code, because a question needs its answer ready when it is asked. The list tests write raw
 * files and compare them with what LedgerLists and SavedList return. The order tests build service
 * orders and walk them through the cursor of OrdersToReceive.
 */
#include <QDir>
#include <QFile>
#include <QTest>

#include "data/query.h"
#include "finance/core/ledgerlists.h"
#include "finance/core/orderstoreceive.h"
#include "finance/core/savedlist.h"
#include "support/testcontext.h"

#include <memory>

// The saved lists of the account windows' name and reference boxes, and the service orders
// waiting for their payment.
class TestLedgerLists : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls these two by name around each test function, and around each row of a
    // data-driven one, so no row sees the files, records or queued messages of another.
    void init();
    void cleanup();

    void aMissingFileReadsAsAnEmptyList();
    void listsAreReadFromTheirCrossedFiles();
    // QtTest pairs a slot ending in _data with the slot of the same name without the suffix, so
    // the two must be renamed together.
    void salvarAppendsAfterTheQuestion_data();
    void salvarAppendsAfterTheQuestion();
    void anEntryAlreadyListedIsNotAddedTwice_data();
    void anEntryAlreadyListedIsNotAddedTwice();
    void withoutTheMarkerTheButtonsGo();
    void aListThatCannotBeWrittenKeepsTheOldFile();

    void ordersToReceiveAreFinishedUnpaidServiceOrders();
    void quitarOsSettlesTheCurrentOrder();
    void quitarOsOnAnEmptyListSaysSo();

private:
    // Gives a path inside the folder of the current context, so it may be used only between init()
    // and cleanup().
    QString file(const QString& name) const { return QDir(m_test->folder()).filePath(name); }
    void write(const QString& name, const QByteArray& contents);

    std::unique_ptr<TestContext> m_test;
};

namespace {

// Decodes literals explicitly as UTF-8, so accented words such as ÁGUA compare correctly with what
// the code under test returns.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

void TestLedgerLists::init() {
    m_test = std::make_unique<TestContext>();
}

void TestLedgerLists::cleanup() {
    // An expected message that never appeared fails the test here, so the tests need no check of
    // their own for it. The check must come before reset(), which destroys the message queue.
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_test.reset();
}

// Replaces the whole file. Without the Text flag the bytes land exactly as given, which keeps the
// \r\n, \n and single-byte cases distinct on every platform. The file is closed when f goes out of
// scope, so the contents are readable once this returns. A failed QVERIFY leaves only this helper,
// not the calling test.
void TestLedgerLists::write(const QString& name, const QByteArray& contents) {
    QFile f(file(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contents);
}

void TestLedgerLists::aMissingFileReadsAsAnEmptyList() {
    QVERIFY(SavedList::read(file(QStringLiteral("nada.txt"))).isEmpty());
    const LedgerLists lists(LedgerProfile::receivables(), m_test->context().folders,
                            m_test->messages());
    QVERIFY(!lists.enabled());
    QVERIFY(lists.entries(LedgerLists::Box::Reference).isEmpty());
}

void TestLedgerLists::listsAreReadFromTheirCrossedFiles() {
    // The fixtures mix line endings and add a blank last line, which must not become an entry. In
    // ref_entrada.txt the byte C7 followed by a plain A is not valid UTF-8, so the reader has to
    // take it as Ç. That literal is split because a hex escape swallows every hex digit after it,
    // and the A of AS is one.
    write(QStringLiteral("lista_saida.txt"), "LUZ\r\nÁGUA\r\n\r\n");
    write(QStringLiteral("lista_credor.txt"), "COPEL\nSANEPAR\n");
    // A list an earlier installation wrote in the Windows character set.
    write(QStringLiteral("ref_entrada.txt"), "CONSERTO\r\nPE\xc7"
                                             "AS\r\n");
    write(QStringLiteral("lista_receber.txt"), "JOSÉ\r\n");
    write(QStringLiteral("receber_credor.txt"), "");

    const LedgerLists payables(LedgerProfile::payables(), m_test->context().folders,
                               m_test->messages());
    QVERIFY(payables.enabled());
    QCOMPARE(payables.entries(LedgerLists::Box::Name), (QStringList{text("LUZ"), text("ÁGUA")}));
    QCOMPARE(payables.entries(LedgerLists::Box::Reference),
             (QStringList{text("COPEL"), text("SANEPAR")}));
    QVERIFY(payables.savable(LedgerLists::Box::Name));

    const LedgerLists receivables(LedgerProfile::receivables(), m_test->context().folders,
                                  m_test->messages());
    QVERIFY(receivables.enabled());
    QCOMPARE(receivables.entries(LedgerLists::Box::Reference),
             (QStringList{text("CONSERTO"), text("PEÇAS")}));
    QCOMPARE(receivables.entries(LedgerLists::Box::Name), QStringList{text("JOSÉ")});
    // The name list of receivables can be read but not added to, unlike the one of payables.
    QVERIFY(!receivables.savable(LedgerLists::Box::Name));
}

void TestLedgerLists::salvarAppendsAfterTheQuestion_data() {
    // The box travels as an int, a type QtTest can store as it is, and the test casts it back to
    // LedgerLists::Box.
    QTest::addColumn<bool>("payables");
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("yes");
    QTest::newRow("receivables reference, yes")
        << false << int(LedgerLists::Box::Reference) << text("ref_entrada.txt") << true;
    QTest::newRow("receivables reference, no")
        << false << int(LedgerLists::Box::Reference) << text("ref_entrada.txt") << false;
    QTest::newRow("payables name")
        << true << int(LedgerLists::Box::Name) << text("lista_saida.txt") << true;
    QTest::newRow("payables reference")
        << true << int(LedgerLists::Box::Reference) << text("lista_credor.txt") << true;
}

void TestLedgerLists::salvarAppendsAfterTheQuestion() {
    QFETCH(bool, payables);
    QFETCH(int, box);
    QFETCH(QString, fileName);
    QFETCH(bool, yes);
    const LedgerProfile& profile =
        payables ? LedgerProfile::payables() : LedgerProfile::receivables();
    // The marker has to exist before save(), or payables would ask for its buttons to be hidden.
    // The list file is written last, so its contents stand even if both names are the same file.
    write(profile.listsMarker, payables ? "ANTES\r\n" : "");
    write(fileName, "ANTES\r\n");
    LedgerLists lists(profile, m_test->context().folders, m_test->messages());
    m_test->messages().expect(LedgerLists::SaveQuestion, LedgerLists::SaveTitle,
                              Messages::Icon::Question,
                              yes ? Messages::Button::Yes : Messages::Button::No);
    // The last argument is the list the window already shows, and the result is the list it should
    // show next. Answering yes turns ANTES into ANTES, CONTA D'ÁGUA, while no leaves ANTES alone.
    // The button is disabled either way.
    const LedgerLists::Saved saved =
        lists.save(LedgerLists::Box(box), text("CONTA D'ÁGUA"), {text("ANTES")});
    QVERIFY(saved.disableButton);
    QVERIFY(!saved.hideButtons);
    const QStringList expected =
        yes ? QStringList{text("ANTES"), text("CONTA D'ÁGUA")} : QStringList{text("ANTES")};
    QCOMPARE(saved.entries, expected);
    // Reading the file back proves that yes reached the disk and that no left it untouched.
    QCOMPARE(SavedList::read(file(fileName)), expected);
}

void TestLedgerLists::anEntryAlreadyListedIsNotAddedTwice_data() {
    QTest::addColumn<bool>("payables");
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("message");
    QTest::newRow("receivables") << false << int(LedgerLists::Box::Reference)
                                 << text("Esse credor já está incluso na lista!");
    QTest::newRow("payables name")
        << true << int(LedgerLists::Box::Name) << text("Saída já está incluso na lista!");
    QTest::newRow("payables reference")
        << true << int(LedgerLists::Box::Reference) << text("Credor já está incluso na lista!");
}

void TestLedgerLists::anEntryAlreadyListedIsNotAddedTwice() {
    QFETCH(bool, payables);
    QFETCH(int, box);
    QFETCH(QString, message);
    const LedgerProfile& profile =
        payables ? LedgerProfile::payables() : LedgerProfile::receivables();
    // No file written here contains LUZ, so the duplicate can be found only in the entries passed
    // to save(). The refusal is the one message expected, with no question before it.
    write(profile.listsMarker, "");
    LedgerLists lists(profile, m_test->context().folders, m_test->messages());
    m_test->messages().expect(message);
    const LedgerLists::Saved saved =
        lists.save(LedgerLists::Box(box), text("LUZ"), {text("ÁGUA"), text("LUZ")});
    QCOMPARE(saved.entries, (QStringList{text("ÁGUA"), text("LUZ")}));
}

// With no files present the two ledgers differ. Payables asks, returns the new entry and wants its
// buttons hidden. Receivables first reports the missing file, then asks, creates the file and
// keeps its buttons.
void TestLedgerLists::withoutTheMarkerTheButtonsGo() {
    LedgerLists payables(LedgerProfile::payables(), m_test->context().folders, m_test->messages());
    m_test->messages().expect(LedgerLists::SaveQuestion, Messages::Button::Yes);
    LedgerLists::Saved saved = payables.save(LedgerLists::Box::Reference, text("LUZ"), {});
    QVERIFY(saved.hideButtons);
    QCOMPARE(saved.entries, QStringList{text("LUZ")});

    LedgerLists receivables(LedgerProfile::receivables(), m_test->context().folders,
                            m_test->messages());
    m_test->messages()
        .expect(LedgerLists::MissingFileMessage)
        .expect(LedgerLists::SaveQuestion, Messages::Button::Yes);
    saved = receivables.save(LedgerLists::Box::Reference, text("VENDA"), {});
    QVERIFY(!saved.hideButtons);
    QCOMPARE(SavedList::read(file(QStringLiteral("ref_entrada.txt"))), QStringList{text("VENDA")});
}

void TestLedgerLists::aListThatCannotBeWrittenKeepsTheOldFile() {
    // A folder where the list's file should be: nothing can be renamed over it.
    QVERIFY(QDir(m_test->folder()).mkdir(QStringLiteral("lista_credor.txt")));
    write(QStringLiteral("lista_saida.txt"), "");
    LedgerLists lists(LedgerProfile::payables(), m_test->context().folders, m_test->messages());
    m_test->messages()
        .expect(LedgerLists::SaveQuestion, Messages::Button::Yes)
        .expect(LedgerLists::WriteFailedMessage.arg(
            QDir::toNativeSeparators(file(QStringLiteral("lista_credor.txt")))));
    const LedgerLists::Saved saved = lists.save(LedgerLists::Box::Reference, text("LUZ"), {});
    // The answer was yes, but the failed write means LUZ must not appear in the returned entries
    // either, so the window does not show something that was not stored.
    QVERIFY(saved.entries.isEmpty());
}

void TestLedgerLists::ordersToReceiveAreFinishedUnpaidServiceOrders() {
    Builders& build = m_test->build();
    const QString finished = text("FINALIZADO");
    // Of the five orders only 1 and 5 qualify. Order 2 already has a DtOs, order 3 is marked OC
    // and order 4 is not finished, which leaves a count of 2.
    build.serviceOrder(
        {{text("Codigo"), 1}, {text("Andamento"), finished}, {text("VrTotal"), 50.0}});
    build.serviceOrder({{text("Codigo"), 2},
                        {text("Andamento"), finished},
                        {text("DtOs"), QDate(2026, 12, 1)},
                        {text("VrTotal"), 60.0}});
    build.serviceOrder({{text("Codigo"), 3},
                        {text("Andamento"), finished},
                        {text("OsOc"), text("OC")},
                        {text("VrTotal"), 70.0}});
    build.serviceOrder({{text("Codigo"), 4}, {text("Andamento"), text("PENDENTE")}});
    build.serviceOrder({{text("Codigo"), 5},
                        {text("Andamento"), finished},
                        {text("NomeCliente"), text("ANA")},
                        {text("VrTotal"), 1234.5}});
    OrdersToReceive orders(m_test->db(), m_test->clock(), m_test->messages());
    orders.open();
    QCOMPARE(orders.cursor().recordCount(), 2);
    // The number is padded to six digits, so code 1 reads 000001. number(), customer() and total()
    // describe the cursor's current record, which is why last() changes their answers to those of
    // order 5.
    QCOMPARE(orders.number(), text("000001"));
    orders.cursor().last();
    QCOMPARE(orders.number(), text("000005"));
    QCOMPARE(orders.customer(), text("ANA"));
    QCOMPARE(orders.total(), text("R$ 1.234,50"));
}

void TestLedgerLists::quitarOsSettlesTheCurrentOrder() {
    m_test->build().serviceOrder(
        {{text("Andamento"), text("FINALIZADO")}, {text("VrTotal"), 50.0}});
    OrdersToReceive orders(m_test->db(), m_test->clock(), m_test->messages());
    orders.open();
    // Answering no must return false and leave the order in the list, ready for the second attempt
    // below.
    m_test->messages().expect(OrdersToReceive::SettleQuestion, OrdersToReceive::SettleTitle,
                              Messages::Icon::Question, Messages::Button::No);
    QVERIFY(!orders.settle());
    QCOMPARE(orders.cursor().recordCount(), 1);

    m_test->messages()
        .expect(OrdersToReceive::SettleQuestion, Messages::Button::Yes)
        .expect(OrdersToReceive::SettledMessage);
    QVERIFY(orders.settle());
    // The list is not opened again here, so settle() itself has to drop the paid order from the
    // cursor.
    QCOMPARE(orders.cursor().recordCount(), 0);
    // The stored DtOs is compared with a fixed day, which relies on the clock handed to
    // OrdersToReceive and not on the day the test runs.
    QCOMPARE(Query::scalar(m_test->db(), QStringLiteral("SELECT \"DtOs\" FROM \"TOrdemServico\""))
                 .toString(),
             text("2026-12-18"));
    // With the list now empty, settle() reports that there is nothing to settle and asks no
    // question.
    m_test->messages().expect(OrdersToReceive::NothingToSettleMessage);
    QVERIFY(!orders.settle());
}

void TestLedgerLists::quitarOsOnAnEmptyListSaysSo() {
    // The order is finished but its VrTotal is null. It is still listed, so the count is 1, yet
    // total() is empty and settle() refuses without asking, leaving the order where it was.
    m_test->build().serviceOrder(
        {{text("Andamento"), text("FINALIZADO")}, {text("VrTotal"), QVariant()}});
    OrdersToReceive orders(m_test->db(), m_test->clock(), m_test->messages());
    orders.open();
    QCOMPARE(orders.cursor().recordCount(), 1);
    QVERIFY(orders.total().isEmpty());
    // No amount to receive is nothing to settle.
    m_test->messages().expect(OrdersToReceive::NothingToSettleMessage);
    QVERIFY(!orders.settle());
    QCOMPARE(orders.cursor().recordCount(), 1);
}

// Supplies main() and runs the slots. The .moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp file, and it must follow the class definition.
QTEST_MAIN(TestLedgerLists)
#include "tst_ledgerlists.moc"
