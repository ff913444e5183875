/*
 * Exercises receipts and promissory notes against a database that is built anew for each test run.
 * A test seeds rows, opens a document object, drives it through the calls a form would make
 * (typing, leaving the amount, moving, saving, printing) and then compares both the fields in
 * memory and the rows in the table. Messages are scripted: expect() has to come before the call
 * that raises the message, and cleanup() fails the test if a scripted one was never shown. The
 * clock is fixed, so texts that carry the date can be compared literally.
 */
#include <QTest>

#include "common/amountinwords.h"
#include "data/query.h"
#include "receipts/core/promissorynotes.h"
#include "receipts/core/receipts.h"
#include "registries/core/company.h"
#include "support/testcontext.h"

#include <memory>

namespace {

// 1555,23 spelled out. The comparison is exact, so the trema, the commas and the closing full stop
// all count.
const QString Words1555 =
    QStringLiteral("Um Mil, e Quinhentos e Cinqüenta e Cinco Reais, e Vinte e Três Centavos.");

// Reads the table directly, past the row a document holds in memory, which is how the tests tell a
// saved change from a pending one. Table and field names can't be bound as parameters, so they are
// quoted and put into the text, while the number is bound. A row that does not exist comes back as
// a null value, and deleteAsksFirst() relies on that.
QVariant stored(Database& db, const QString& table, const QString& field, qlonglong number) {
    return Query::scalar(db,
                         QStringLiteral("SELECT %1 FROM %2 WHERE \"Codigo\" = :codigo")
                             .arg(quoteIdentifier(field), quoteIdentifier(table)),
                         {{QStringLiteral("codigo"), number}});
}

// Counts what is really in the table, so a new receipt that is still unsaved is not included.
qlonglong rows(Database& db, const QString& table) {
    return Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoteIdentifier(table)))
        .toLongLong();
}

} // namespace

// Qt Test finds the tests through the private slots. A slot named like a test plus "_data"
// supplies its rows, and the test runs once per row, with init() and cleanup() around each run, so
// no row sees what another one stored.
class TestReceipts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void numbering_data();
    void numbering();
    void buttonsFollowTheState();
    void customerCodeFindsThePayer_data();
    void customerCodeFindsThePayer();
    void choosingAPayerCopiesItsData();
    void choosingAnIssuerCopiesTheCompany();
    void leavingTheValueWritesItsWordsAndTheDate();
    void anAmountOutOfRangeLeavesTheWordsEmpty();
    void anAmountThatIsNotANumberWritesNothing_data();
    void anAmountThatIsNotANumberWritesNothing();
    void leavingAnEmptyValueWhileEditingIsRefused();
    void movingOnReadsTheTypedAmountFirst();
    void typingOnAnEmptyTableStartsANumberedReceipt();
    void cancelDropsThePendingChanges();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void localizarMovesToTheNearestPayer();
    void printableChecksTheAmount_data();
    void printableChecksTheAmount();
    void printableBringsTheWordsInLineWithTheFigure();

private:
    // Rows that a test wants to find on opening have to be stored before this call, because open()
    // is part of it.
    std::unique_ptr<Receipts> openReceipts();
    qint64 storeReceipt(qlonglong number, const QString& payer, const QString& value = {});

    // Owns the database, clock and messages handed to each document. The documents are locals of
    // the test functions, so they are gone before cleanup() releases this.
    std::unique_ptr<TestContext> m_test;
};

void TestReceipts::init() {
    // This date is the source of the "05 de março de 2010" expected in
    // leavingTheValueWritesItsWordsAndTheDate().
    m_test = std::make_unique<TestContext>(QDateTime(QDate(2010, 3, 5), QTime(9, 0)));
}

void TestReceipts::cleanup() {
    // Has to run before the reset, since the messages belong to the context. When the check fails,
    // QVERIFY2 returns at once and the context stays until the next init() replaces it.
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_test.reset();
}

std::unique_ptr<Receipts> TestReceipts::openReceipts() {
    auto receipts = std::make_unique<Receipts>(m_test->db(), m_test->clock(), m_test->messages());
    receipts->open();
    return receipts;
}

// Inserts behind the back of Receipts, so nothing is numbered, reformatted or spelled out: the
// value is stored exactly as given and the words stay unset. Tests use that to start from rows
// which Receipts itself would have completed.
qint64 TestReceipts::storeReceipt(qlonglong number, const QString& payer, const QString& value) {
    QVariantMap row{{QStringLiteral("Codigo"), number}, {QStringLiteral("Reci"), payer}};
    // Without a value the column is left out of the insert, which gives the "no value" case of
    // printableChecksTheAmount().
    if (!value.isEmpty())
        row.insert(QStringLiteral("Valor2"), value);
    return m_test->db().insertRow(Receipts::Table, row);
}

void TestReceipts::numbering_data() {
    QTest::addColumn<bool>("notes");
    QTest::newRow("receipts") << false;
    QTest::newRow("promissory notes") << true;
}

void TestReceipts::numbering() {
    QFETCH(bool, notes);
    Database& db = m_test->db();
    // Held through the common base so that the same steps check both kinds of document; the table
    // name comes from the layout for the same reason.
    std::unique_ptr<IssuedDocuments> documents;
    if (notes)
        documents = std::make_unique<PromissoryNotes>(db, m_test->clock(), m_test->messages());
    else
        documents = std::make_unique<Receipts>(db, m_test->clock(), m_test->messages());
    documents->open();
    const QString table = documents->layout().table;

    // The number shows as soon as the row is started, padded to six digits, while the table holds
    // it as a plain number: "000001" on screen is found below as 1.
    documents->addNew();
    QCOMPARE(documents->text(QStringLiteral("Codigo")), QStringLiteral("000001"));
    documents->setText(QStringLiteral("Cidade"), QStringLiteral("CAMPINAS"));
    QVERIFY(documents->save());
    documents->addNew();
    QCOMPARE(documents->text(QStringLiteral("Codigo")), QStringLiteral("000002"));
    QVERIFY(documents->save());
    QCOMPARE(rows(db, table), 2);
    QCOMPARE(stored(db, table, QStringLiteral("Cidade"), 1).toString(), QStringLiteral("CAMPINAS"));

    // The highest number counts, not how many there are.
    Query::run(db,
               QStringLiteral("DELETE FROM %1 WHERE \"Codigo\" = 1").arg(quoteIdentifier(table)));
    // Leaves numbers 2 and 7, so the next is 8, where counting rows would give 3. Both changes
    // bypass the document, so a number remembered from the last save would give 3 as well.
    db.insertRow(table, {{QStringLiteral("Codigo"), 7}});
    QCOMPARE(documents->nextNumber(), 8);
}

void TestReceipts::buttonsFollowTheState() {
    storeReceipt(1, QStringLiteral("ANA"));
    storeReceipt(2, QStringLiteral("BRUNO"));
    const auto receipts = openReceipts();
    // Opening goes to the last receipt.
    QCOMPARE(receipts->text(QStringLiteral("Codigo")), QStringLiteral("000002"));
    IssuedDocuments::Buttons b = receipts->buttons();
    // On the last of two rows, unedited: there is somewhere to go back to but nothing ahead, and
    // nothing to save or cancel.
    QVERIFY(b.newRow && !b.save && !b.cancel && b.remove && b.print);
    QVERIFY(b.first && b.prior && !b.next && !b.last);

    // Setting a field is enough to start editing; no separate call is needed. Until save or
    // cancel, adding and all four moves are off, while delete and print stay available.
    receipts->setText(QStringLiteral("Referente"), QStringLiteral("CONSERTO"));
    b = receipts->buttons();
    QVERIFY(!b.newRow && b.save && b.cancel && b.remove && b.print);
    QVERIFY(!b.first && !b.prior && !b.next && !b.last);

    QVERIFY(receipts->save());
    b = receipts->buttons();
    QVERIFY(b.newRow && !b.save && !b.cancel);
    QCOMPARE(stored(m_test->db(), Receipts::Table, QStringLiteral("Referente"), 2).toString(),
             QStringLiteral("CONSERTO"));

    receipts->addNew();
    b = receipts->buttons();
    // A receipt never written cannot be deleted, only cancelled.
    QVERIFY(!b.newRow && b.save && b.cancel && !b.remove && b.print);
    // The abandoned row disappears and the document returns to the receipt it was on before
    // addNew().
    receipts->cancel();
    QCOMPARE(receipts->text(QStringLiteral("Codigo")), QStringLiteral("000002"));
}

void TestReceipts::customerCodeFindsThePayer_data() {
    QTest::addColumn<QString>("typed");
    // The enum travels as an int, so it needs no metatype declaration and QCOMPARE can print both
    // values when they differ.
    QTest::addColumn<int>("lookup");
    QTest::addColumn<QString>("payer");
    QTest::newRow("found") << "7" << int(Receipts::CodeLookup::Found)
                           << QStringLiteral("JOSÉ DA SILVA");
    QTest::newRow("not found") << "8" << int(Receipts::CodeLookup::NotFound) << QString();
    // A lone blank counts as no code at all, which is a different answer from a code that matches
    // nobody.
    QTest::newRow("empty") << " " << int(Receipts::CodeLookup::Empty) << QString();
}

void TestReceipts::customerCodeFindsThePayer() {
    QFETCH(QString, typed);
    QFETCH(int, lookup);
    QFETCH(QString, payer);
    // City and state are filled in on purpose: the check at the end that the receipt's city stayed
    // empty would prove nothing if the customer had none.
    m_test->build().customer({{QStringLiteral("Codigo"), 7},
                              {QStringLiteral("Nome"), QStringLiteral("JOSÉ DA SILVA")},
                              {QStringLiteral("Endereco"), QStringLiteral("RUA B, 20")},
                              {QStringLiteral("CIC"), QStringLiteral("123.456.789-00")},
                              {QStringLiteral("Cidade"), QStringLiteral("VALINHOS")},
                              {QStringLiteral("UF"), QStringLiteral("MG")}});
    const auto receipts = openReceipts();
    receipts->addNew();
    QCOMPARE(int(receipts->lookUpCustomerCode(typed)), lookup);
    // For the two misses the expected payer is empty, so this also checks that a failed lookup
    // leaves the new receipt's payer blank.
    QCOMPARE(receipts->text(QStringLiteral("Reci")), payer);
    if (payer.isEmpty())
        return;
    QCOMPARE(receipts->text(QStringLiteral("End")), QStringLiteral("RUA B, 20"));
    QCOMPARE(receipts->text(QStringLiteral("Cpfpagador")), QStringLiteral("123.456.789-00"));
    QCOMPARE(receipts->text(QStringLiteral("Codigo2")), QStringLiteral("7"));
    // The code copies name, address and tax number only; the place of issue stays as it was.
    QCOMPARE(receipts->text(QStringLiteral("Cidade")), QString());
}

// Picking from the list copies city and state too, unlike the lookup by code in
// customerCodeFindsThePayer().
void TestReceipts::choosingAPayerCopiesItsData() {
    m_test->build().customer({{QStringLiteral("Codigo"), 12},
                              {QStringLiteral("Nome"), QStringLiteral("MARIA SOUZA")},
                              {QStringLiteral("Endereco"), QStringLiteral("AV. BRASIL, 500")},
                              {QStringLiteral("CIC"), QStringLiteral("987.654.321-00")},
                              {QStringLiteral("Cidade"), QStringLiteral("CAMPINAS")},
                              {QStringLiteral("UF"), QStringLiteral("SP")}});
    m_test->build().customer({{QStringLiteral("Nome"), QStringLiteral("ÁLVARO")}});
    m_test->build().customer({{QStringLiteral("Nome"), QStringLiteral("BEATRIZ")}});
    // Loaded after the three customers are stored. They were inserted with MARIA SOUZA first, so
    // the order checked below can't come from the order of insertion.
    CustomerChoices choices(m_test->db());
    choices.reload();
    // In name order, accents set aside.
    QCOMPARE(choices.names(), (QStringList{QStringLiteral("ÁLVARO"), QStringLiteral("BEATRIZ"),
                                           QStringLiteral("MARIA SOUZA")}));

    storeReceipt(1, QStringLiteral("ANTIGO"));
    const auto receipts = openReceipts();
    // Index 2 follows the name order just checked: ÁLVARO 0, BEATRIZ 1, MARIA SOUZA 2. The choice
    // overwrites the payer of an existing receipt and so puts it into editing.
    receipts->choosePayer(choices.at(2));
    QVERIFY(receipts->isEditing());
    QCOMPARE(receipts->text(QStringLiteral("Reci")), QStringLiteral("MARIA SOUZA"));
    QCOMPARE(receipts->text(QStringLiteral("End")), QStringLiteral("AV. BRASIL, 500"));
    QCOMPARE(receipts->text(QStringLiteral("Cpfpagador")), QStringLiteral("987.654.321-00"));
    QCOMPARE(receipts->text(QStringLiteral("Codigo2")), QStringLiteral("12"));
    QCOMPARE(receipts->text(QStringLiteral("Cidade")), QStringLiteral("CAMPINAS"));
    QCOMPARE(receipts->text(QStringLiteral("UF")), QStringLiteral("SP"));
}

void TestReceipts::choosingAnIssuerCopiesTheCompany() {
    m_test->db().insertRow(QStringLiteral("empresa"),
                           {{QStringLiteral("Empresa"), QStringLiteral("LOJA UM")}});
    m_test->db().insertRow(QStringLiteral("empresa"),
                           {{QStringLiteral("Empresa"), QStringLiteral("LOJA DOIS")},
                            {QStringLiteral("Cnpj"), QStringLiteral("12.345.678/0001-90")},
                            {QStringLiteral("IE"), QStringLiteral("123.456.789.110")},
                            {QStringLiteral("End"), QStringLiteral("RUA DAS FLORES, 100")}});
    // The test relies on all() keeping the order of insertion: sorted by name, LOJA DOIS would
    // come first and index 1 would be LOJA UM, which has no other data to copy.
    const QList<CompanyData> companies = Company(m_test->db()).all();
    const auto receipts = openReceipts();
    receipts->addNew();
    receipts->chooseIssuer(companies.at(1));
    // The receipt's field names differ from the company's: Cnpj goes to Cpf, IE to Rgemitente and
    // End to End2.
    QCOMPARE(receipts->text(QStringLiteral("Emitente")), QStringLiteral("LOJA DOIS"));
    QCOMPARE(receipts->text(QStringLiteral("Cpf")), QStringLiteral("12.345.678/0001-90"));
    QCOMPARE(receipts->text(QStringLiteral("Rgemitente")), QStringLiteral("123.456.789.110"));
    QCOMPARE(receipts->text(QStringLiteral("End2")), QStringLiteral("RUA DAS FLORES, 100"));
}

void TestReceipts::leavingTheValueWritesItsWordsAndTheDate() {
    const auto receipts = openReceipts();
    receipts->addNew();
    // Typed text is kept apart from the Valor2 field until leaveAmount() reads it. Here "1555,23",
    // with a decimal comma, becomes "1.555,23", and the words and the date are filled in by the
    // same step.
    receipts->typeAmount(QStringLiteral("1555,23"));
    QVERIFY(receipts->hasTypedAmount());
    QCOMPARE(receipts->leaveAmount(), IssuedDocuments::AmountStep::Accepted);
    QVERIFY(!receipts->hasTypedAmount());
    QCOMPARE(receipts->text(QStringLiteral("Valor2")), QStringLiteral("1.555,23"));
    QCOMPARE(receipts->text(QStringLiteral("Importancia")), Words1555);
    QCOMPARE(receipts->text(QStringLiteral("Dia mes")), QStringLiteral("05 de março de 2010"));
    // Leaving again without typing changes nothing.
    QCOMPARE(receipts->leaveAmount(), IssuedDocuments::AmountStep::Unchanged);
    QVERIFY(receipts->save());
    QCOMPARE(stored(m_test->db(), Receipts::Table, QStringLiteral("Importancia"), 1).toString(),
             Words1555);
}

void TestReceipts::anAmountOutOfRangeLeavesTheWordsEmpty() {
    storeReceipt(1, QStringLiteral("ANA"));
    // Gives the receipt old words, so that the empty text expected later shows they were cleared
    // and not merely never set. It runs before the receipt is opened, so the old words are there
    // to be loaded.
    Query::run(m_test->db(),
               QStringLiteral("UPDATE \"cadastro\" SET \"Importancia\" = 'Cem Reais.', "
                              "\"Valor2\" = '100,00'"));
    const auto receipts = openReceipts();
    // The points are read as thousands separators. One million is beyond what can be spelled out,
    // yet the figure itself is accepted and reformatted to "1.000.000,00"; only the words are
    // dropped.
    receipts->typeAmount(QStringLiteral("1.000.000"));
    m_test->messages().expect(AmountInWords::rangeMessage());
    QCOMPARE(receipts->leaveAmount(), IssuedDocuments::AmountStep::OutOfRange);
    QCOMPARE(receipts->text(QStringLiteral("Importancia")), QString());
    QCOMPARE(receipts->text(QStringLiteral("Valor2")), QStringLiteral("1.000.000,00"));
}

void TestReceipts::anAmountThatIsNotANumberWritesNothing_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("letters") << "abc" << QStringLiteral("'abc' não é um número válido");
    // Clearing the box of a receipt that has a value is refused like letters are, but with its own
    // message.
    QTest::newRow("cleared") << "" << QStringLiteral("Valor Não pode ser nulo!");
}

void TestReceipts::anAmountThatIsNotANumberWritesNothing() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    storeReceipt(1, QStringLiteral("ANA"), QStringLiteral("100,00"));
    const auto receipts = openReceipts();
    // A valid change in another field, left pending to show further down that a wrong amount holds
    // back the whole receipt.
    receipts->setText(QStringLiteral("Referente"), QStringLiteral("ALUGUEL"));
    receipts->typeAmount(typed);
    m_test->messages().expect(message, QString(), Messages::Icon::Error);
    QCOMPARE(receipts->leaveAmount(), IssuedDocuments::AmountStep::Refused);
    QCOMPARE(receipts->text(QStringLiteral("Valor2")), QStringLiteral("100,00"));
    // The refused text is kept as typed, which is why the next save() meets it again.
    QVERIFY(receipts->hasTypedAmount());

    // "&Gravar" reads the amount first: nothing of the receipt is written while it is wrong.
    m_test->messages().expect(message);
    QVERIFY(!receipts->save());
    QVERIFY(receipts->isEditing());
    QVERIFY(stored(m_test->db(), Receipts::Table, QStringLiteral("Referente"), 1).isNull());

    // No leaveAmount() this time: save() reads the new text itself, stores it as "250,00" and
    // writes the pending Referente along with it.
    receipts->typeAmount(QStringLiteral("250"));
    QVERIFY(receipts->save());
    QCOMPARE(stored(m_test->db(), Receipts::Table, QStringLiteral("Valor2"), 1).toString(),
             QStringLiteral("250,00"));
    QCOMPARE(stored(m_test->db(), Receipts::Table, QStringLiteral("Referente"), 1).toString(),
             QStringLiteral("ALUGUEL"));
}

void TestReceipts::leavingAnEmptyValueWhileEditingIsRefused() {
    const auto receipts = openReceipts();
    // Browsing an empty table, nothing is asked of the box.
    QCOMPARE(receipts->leaveAmount(), IssuedDocuments::AmountStep::Unchanged);
    // Same empty box, but now a receipt is being edited, so leaving it is refused instead of
    // ignored.
    receipts->addNew();
    m_test->messages().expect(QStringLiteral("Valor Não pode ser nulo!"), QString(),
                              Messages::Icon::Error);
    QCOMPARE(receipts->leaveAmount(), IssuedDocuments::AmountStep::Refused);
}

void TestReceipts::movingOnReadsTheTypedAmountFirst() {
    storeReceipt(1, QStringLiteral("ANA"));
    storeReceipt(2, QStringLiteral("BRUNO"));
    const auto receipts = openReceipts();
    receipts->typeAmount(QStringLiteral("abc"));
    m_test->messages().expect(QStringLiteral("'abc' não é um número válido"));
    // prior() returns nothing to test, so the refusal shows in the position and the editing state.
    receipts->prior();
    // Refused: still on the same receipt, still editing it.
    QCOMPARE(receipts->text(QStringLiteral("Codigo")), QStringLiteral("000002"));
    QVERIFY(receipts->isEditing());

    // Replaces the refused text. Moving on now takes three steps in order: read the amount, save
    // receipt 2, then go to receipt 1. The table therefore already holds "2,50" and its words
    // without any save() in the test.
    receipts->typeAmount(QStringLiteral("2,5"));
    receipts->prior();
    QCOMPARE(receipts->text(QStringLiteral("Codigo")), QStringLiteral("000001"));
    QCOMPARE(stored(m_test->db(), Receipts::Table, QStringLiteral("Valor2"), 2).toString(),
             QStringLiteral("2,50"));
    QCOMPARE(stored(m_test->db(), Receipts::Table, QStringLiteral("Importancia"), 2).toString(),
             QStringLiteral("Dois Reais, e Cinqüenta Centavos."));
}

void TestReceipts::typingOnAnEmptyTableStartsANumberedReceipt() {
    const auto receipts = openReceipts();
    // With no row to edit, the first change starts one and numbers it just as addNew() would.
    receipts->setText(QStringLiteral("Referente"), QStringLiteral("SINAL"));
    QVERIFY(receipts->isEditing());
    QCOMPARE(receipts->text(QStringLiteral("Codigo")), QStringLiteral("000001"));
    QVERIFY(receipts->save());
    QCOMPARE(stored(m_test->db(), Receipts::Table, QStringLiteral("Referente"), 1).toString(),
             QStringLiteral("SINAL"));
}

void TestReceipts::cancelDropsThePendingChanges() {
    storeReceipt(1, QStringLiteral("ANA"), QStringLiteral("10,00"));
    const auto receipts = openReceipts();
    receipts->setText(QStringLiteral("Reci"), QStringLiteral("OUTRO"));
    // Cancelling must not read this text. No message is scripted here, although "abc" is refused
    // when the amount is left, saved or moved away from.
    receipts->typeAmount(QStringLiteral("abc"));
    receipts->cancel();
    QVERIFY(!receipts->hasPendingChanges());
    QCOMPARE(receipts->text(QStringLiteral("Reci")), QStringLiteral("ANA"));
    QCOMPARE(receipts->text(QStringLiteral("Valor2")), QStringLiteral("10,00"));
    QCOMPARE(rows(m_test->db(), Receipts::Table), 1);
}

void TestReceipts::deleteAsksFirst_data() {
    QTest::addColumn<bool>("notes");
    QTest::addColumn<bool>("yes");
    QTest::newRow("receipt, No") << false << false;
    QTest::newRow("receipt, Yes") << false << true;
    QTest::newRow("note, No") << true << false;
    QTest::newRow("note, Yes") << true << true;
}

void TestReceipts::deleteAsksFirst() {
    QFETCH(bool, notes);
    QFETCH(bool, yes);
    Database& db = m_test->db();
    std::unique_ptr<IssuedDocuments> documents;
    if (notes)
        documents = std::make_unique<PromissoryNotes>(db, m_test->clock(), m_test->messages());
    else
        documents = std::make_unique<Receipts>(db, m_test->clock(), m_test->messages());
    // The rows are inserted before open(), which goes to the last one, so number 2 is the row the
    // question is about.
    const QString table = documents->layout().table;
    db.insertRow(table, {{QStringLiteral("Codigo"), 1}});
    db.insertRow(table, {{QStringLiteral("Codigo"), 2}});
    documents->open();
    // The two kinds of document ask in different words, so the scripted question has to match the
    // kind.
    const QString question = notes ? QStringLiteral("Deseja realmente apagar essa nota?")
                                   : QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?");
    // Scripts the answer as well as the question; the button given here is what remove() acts on.
    m_test->messages().expect(question, QStringLiteral("Exclusão"), Messages::Icon::Question,
                              yes ? Messages::Button::Yes : Messages::Button::No);
    QCOMPARE(documents->remove(), yes);
    QCOMPARE(rows(db, table), yes ? 1 : 2);
    // After Yes, row 2 is gone and the lookup is null; after No it is still there. Checking the
    // number as well as the count shows that the right row went.
    QCOMPARE(stored(db, table, QStringLiteral("Codigo"), 2).isNull(), yes);
}

void TestReceipts::localizarMovesToTheNearestPayer() {
    // Stored so that number order and name order differ; the search has to follow the names ANA,
    // BRUNO, CARLA.
    storeReceipt(1, QStringLiteral("CARLA"));
    storeReceipt(2, QStringLiteral("ANA"));
    storeReceipt(3, QStringLiteral("BRUNO"));
    const auto receipts = openReceipts();
    // Upper and lower case are treated alike, and the start of a name is enough.
    receipts->search(QStringLiteral("b"));
    QCOMPARE(receipts->text(QStringLiteral("Reci")), QStringLiteral("BRUNO"));
    // No payer starts with BZ, so the first name after it in order is taken, CARLA. An empty text
    // sorts before everything and leads to ANA.
    receipts->search(QStringLiteral("BZ"));
    QCOMPARE(receipts->text(QStringLiteral("Reci")), QStringLiteral("CARLA"));
    receipts->search(QString());
    QCOMPARE(receipts->text(QStringLiteral("Reci")), QStringLiteral("ANA"));
}

void TestReceipts::printableChecksTheAmount_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("no value") << QString() << QStringLiteral("Valor Não pode ser nulo!");
    QTest::newRow("out of range") << QStringLiteral("1.000.000,00")
                                  << AmountInWords::rangeMessage();
    QTest::newRow("a value") << QStringLiteral("1.555,23") << QString();
}

void TestReceipts::printableChecksTheAmount() {
    QFETCH(QString, value);
    QFETCH(QString, message);
    // Stored without words, so the words expected from the print below must be worked out from the
    // value.
    storeReceipt(1, QStringLiteral("ANA"), value);
    const auto receipts = openReceipts();
    if (!message.isEmpty())
        m_test->messages().expect(message);
    // Empty when the amount can't be printed. In both such rows the message scripted above has to
    // have been shown; the good row scripts none.
    const std::optional<DocumentFields> printed = receipts->printable();
    QCOMPARE(printed.has_value(), message.isEmpty());
    if (!printed)
        return;
    QCOMPARE(printed->value(QStringLiteral("Codigo")), QStringLiteral("000001"));
    QCOMPARE(printed->value(QStringLiteral("Reci")), QStringLiteral("ANA"));
    QCOMPARE(printed->value(QStringLiteral("Valor2")), QStringLiteral("1.555,23"));
    QCOMPARE(printed->value(QStringLiteral("Importancia")), Words1555);
}

void TestReceipts::printableBringsTheWordsInLineWithTheFigure() {
    // A receipt stored with words that say another amount, and a value typed without the point.
    storeReceipt(1, QStringLiteral("ANA"), QStringLiteral("1555,23"));
    Query::run(m_test->db(),
               QStringLiteral("UPDATE \"cadastro\" SET \"Importancia\" = 'Cem Reais.'"));
    // Opened after the update, so the receipt loads the mismatched words. printable() then trusts
    // the figure, not the words, and corrects the row in memory, which is what starts the editing
    // checked below.
    const auto receipts = openReceipts();
    const std::optional<DocumentFields> printed = receipts->printable();
    QVERIFY(printed);
    QCOMPARE(printed->value(QStringLiteral("Valor2")), QStringLiteral("1.555,23"));
    QCOMPARE(printed->value(QStringLiteral("Importancia")), Words1555);
    // The screen shows what was printed; saving keeps it.
    QVERIFY(receipts->isEditing());
    QCOMPARE(receipts->text(QStringLiteral("Importancia")), Words1555);

    // A value typed and not yet left is what prints.
    receipts->typeAmount(QStringLiteral("2"));
    // Reads the pending text the way leaveAmount() does: "2" becomes "2,00", and the words have no
    // part for cents because there are none.
    const std::optional<DocumentFields> typed = receipts->printable();
    QVERIFY(typed);
    QCOMPARE(typed->value(QStringLiteral("Valor2")), QStringLiteral("2,00"));
    QCOMPARE(typed->value(QStringLiteral("Importancia")), QStringLiteral("Dois Reais."));
}

// Supplies main(). The moc output has to be included after it because the Q_OBJECT class is
// declared in a source file, not a header; without it the class's meta-object code would be
// missing at link time.
QTEST_MAIN(TestReceipts)
#include "tst_receipts.moc"
