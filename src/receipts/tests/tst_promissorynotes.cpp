/*
 * Drives the promissory note model through due dates in words, saving and reopening, leaving the
 * amount, choosing the parties, searching and printing. init() builds a fresh context with a fixed
 * clock, a test opens its notes over that context's database, and cleanup() checks the message
 * list before dropping it. A message has to be announced with expect() before the call that raises
 * it. The _data() functions supply the rows for the test of the same name, and QtTest runs init()
 * and cleanup() around every row.
 */
#include <QTest>

#include "data/query.h"
#include "receipts/core/promissorynotes.h"
#include "registries/core/company.h"
#include "support/testcontext.h"

#include <memory>

namespace {

// The message for a due date with a part left out. In the data tables an empty message stands for
// success, so this text also marks the rows that must be refused.
const QString Incomplete = QStringLiteral("Preencha data corretamente!");
// The words for day 5, month 3, year 2010. The "(s)" forms are fixed text: day one reads "um
// dia(s)" in the same way.
const QString FiveMarch2010 =
    QStringLiteral("Ao(s) cinco dia(s) do mes de março do ano de dois mil e dez");

} // namespace

class TestPromissoryNotes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void dueDateInWords_data();
    void dueDateInWords();
    void theDueDateKeepsItsChoices();
    void leavingTheValueReadsTheDueDateFirst_data();
    void leavingTheValueReadsTheDueDateFirst();
    void choosingThePartiesCopiesTheirData();
    void localizarEmitenteMovesTheNoteList();
    void printableNeedsTheDueDateAndStatesItInWords_data();
    void printableNeedsTheDueDateAndStatesItInWords();

private:
    std::unique_ptr<PromissoryNotes> openNotes();

    // Replaced before every row, so neither records nor expected messages carry over from one case
    // to the next.
    std::unique_ptr<TestContext> m_test;
};

void TestPromissoryNotes::init() {
    // The clock stands at 1 March 2010, 9:00. Tests that look for the issue date "01 de março de
    // 2010" depend on this day.
    m_test = std::make_unique<TestContext>(QDateTime(QDate(2010, 3, 1), QTime(9, 0)));
}

void TestPromissoryNotes::cleanup() {
    // A message that was announced but not raised fails the case here, and pending() supplies the
    // text of the failure.
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_test.reset();
}

// Opens a new model over the context of the running case. A second call reads the same database,
// which is how a test sees what an earlier model saved. The tests keep the result in a local, so
// it is gone before cleanup() drops the context.
std::unique_ptr<PromissoryNotes> TestPromissoryNotes::openNotes() {
    auto notes =
        std::make_unique<PromissoryNotes>(m_test->db(), m_test->clock(), m_test->messages());
    notes->open();
    return notes;
}

void TestPromissoryNotes::dueDateInWords_data() {
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("words");
    QTest::newRow("5/03/2010") << "05"
                               << "03"
                               << "2010" << QString() << FiveMarch2010;
    QTest::newRow("1/01/2011") << "01"
                               << "01"
                               << "2011" << QString()
                               << "Ao(s) um dia(s) do mes de janeiro do ano de dois mil e onze";
    // One missing part is enough to refuse the date, and the words stay empty.
    QTest::newRow("no month") << "05"
                              << ""
                              << "2010" << Incomplete << QString();
    // All three parts are present, but February 2012 ends on the 29th. The message therefore
    // quotes the date instead of asking for it to be filled in.
    QTest::newRow("31 February") << "31"
                                 << "02"
                                 << "2012" << QStringLiteral("'31/02/2012' não é uma data válida")
                                 << QString();
}

void TestPromissoryNotes::dueDateInWords() {
    QFETCH(QString, day);
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(QString, message);
    QFETCH(QString, words);
    const auto notes = openNotes();
    notes->addNew();
    notes->setDueDay(day);
    notes->setDueMonth(month);
    notes->setDueYear(year);
    if (!message.isEmpty())
        m_test->messages().expect(message);
    // The return value and the words have to agree: true goes with the sentence in "Aos", false
    // with an empty "Aos".
    QCOMPARE(notes->writeDueDateInWords(), message.isEmpty());
    QCOMPARE(notes->text(QStringLiteral("Aos")), words);
}

void TestPromissoryNotes::theDueDateKeepsItsChoices() {
    const auto notes = openNotes();
    notes->addNew();
    notes->setDueDay(QStringLiteral("04"));
    notes->setDueMonth(QStringLiteral("03"));
    notes->setDueYear(QStringLiteral("2012"));
    QVERIFY(notes->save());
    // The new note is the one row of the table, so the query needs no condition. The day chosen as
    // "04" is stored as the number 4, while the month below keeps its text "03".
    QCOMPARE(
        Query::scalar(m_test->db(), QStringLiteral("SELECT \"Dia\" FROM \"BD_NP\"")).toDouble(),
        4.0);
    QCOMPARE(
        Query::scalar(m_test->db(), QStringLiteral("SELECT \"Mes\" FROM \"BD_NP\"")).toString(),
        QStringLiteral("03"));
    // A second model has to get its values from the database. The stored 4 must come back as "04",
    // the form in which it was chosen.
    const auto again = openNotes();
    QCOMPARE(again->dueDay(), QStringLiteral("04"));
    QCOMPARE(again->dueMonth(), QStringLiteral("03"));
    QCOMPARE(again->dueYear(), QStringLiteral("2012"));
    QCOMPARE(again->text(QStringLiteral("Dia")), QStringLiteral("04"));
}

void TestPromissoryNotes::leavingTheValueReadsTheDueDateFirst_data() {
    QTest::addColumn<bool>("dueDate");
    QTest::newRow("due date chosen") << true;
    QTest::newRow("no due date: its message, then the amount") << false;
}

void TestPromissoryNotes::leavingTheValueReadsTheDueDateFirst() {
    QFETCH(bool, dueDate);
    const auto notes = openNotes();
    notes->addNew();
    if (dueDate) {
        notes->setDueDay(QStringLiteral("05"));
        notes->setDueMonth(QStringLiteral("03"));
        notes->setDueYear(QStringLiteral("2010"));
    } else {
        // The due date is read before the amount, so leaving the amount raises this message even
        // though the amount itself is good.
        m_test->messages().expect(Incomplete);
    }
    notes->typeAmount(QStringLiteral("3423,89"));
    // A missing due date does not hold the amount back: both rows end with the amount accepted,
    // formatted from "3423,89" to "3.423,89" and written in words.
    QCOMPARE(notes->leaveAmount(), IssuedDocuments::AmountStep::Accepted);
    QCOMPARE(notes->text(QStringLiteral("Valor")), QStringLiteral("3.423,89"));
    QCOMPARE(notes->text(QStringLiteral("Ou")),
             QStringLiteral("Três Mil, e Quatrocentos e Vinte e Três Reais, e Oitenta e Nove "
                            "Centavos."));
    // The issue date comes from the clock. It stays at 1 March even in the row whose due date is 5
    // March.
    QCOMPARE(notes->text(QStringLiteral("Data extenso")), QStringLiteral("01 de março de 2010"));
}

void TestPromissoryNotes::choosingThePartiesCopiesTheirData() {
    m_test->db().insertRow(QStringLiteral("empresa"),
                           {{QStringLiteral("Empresa"), QStringLiteral("LOJA SÃO JOÃO")},
                            {QStringLiteral("Cnpj"), QStringLiteral("12.345.678/0001-90")}});
    m_test->build().customer({{QStringLiteral("Nome"), QStringLiteral("JOSÉ DA SILVA")},
                              {QStringLiteral("Endereco"), QStringLiteral("RUA B, 20")},
                              {QStringLiteral("CIC"), QStringLiteral("123.456.789-00")},
                              {QStringLiteral("RG"), QStringLiteral("12.345.678-9")},
                              {QStringLiteral("Cidade"), QStringLiteral("VALINHOS")},
                              {QStringLiteral("UF"), QStringLiteral("MG")}});
    const auto notes = openNotes();
    notes->addNew();
    // The payee's name goes to "Pagarei" and its Cnpj to "Cpf". The issuer has separate fields
    // ending in "_emitente", so the two parties do not overwrite each other.
    notes->choosePayee(Company(m_test->db()).all().constFirst());
    QCOMPARE(notes->text(QStringLiteral("Pagarei")), QStringLiteral("LOJA SÃO JOÃO"));
    QCOMPARE(notes->text(QStringLiteral("Cpf")), QStringLiteral("12.345.678/0001-90"));

    CustomerChoices customers(m_test->db());
    // The list is loaded before at(0) is used. The context holds one customer, so index 0 is the
    // one built above.
    customers.reload();
    notes->chooseIssuer(customers.at(0));
    QCOMPARE(notes->text(QStringLiteral("Emitente")), QStringLiteral("JOSÉ DA SILVA"));
    QCOMPARE(notes->text(QStringLiteral("End_emitente")), QStringLiteral("RUA B, 20"));
    // The customer's "CIC" lands in "Cpf_emitente"; the field names of the two records differ.
    QCOMPARE(notes->text(QStringLiteral("Cpf_emitente")), QStringLiteral("123.456.789-00"));
    QCOMPARE(notes->text(QStringLiteral("Rg_emitente")), QStringLiteral("12.345.678-9"));
    QCOMPARE(notes->text(QStringLiteral("Cidade")), QStringLiteral("VALINHOS"));
    QCOMPARE(notes->text(QStringLiteral("Uf")), QStringLiteral("MG"));
}

void TestPromissoryNotes::localizarEmitenteMovesTheNoteList() {
    // The first pair fixes the element type, which the braced pairs after it take over. The names
    // are out of alphabetical order, so a position reached by number differs from one reached by
    // name.
    for (const auto& [number, issuer] : {std::pair{1, "CARLA"}, {2, "ANA"}, {3, "BRUNO"}})
        m_test->db().insertRow(PromissoryNotes::Table,
                               {{QStringLiteral("Codigo"), number},
                                {QStringLiteral("Emitente"), QString::fromLatin1(issuer)}});
    const auto notes = openNotes();
    // Opening stands on the note with the highest number, so both searches below have to move away
    // from it.
    QCOMPARE(notes->text(QStringLiteral("Emitente")), QStringLiteral("BRUNO"));
    // Lower case finds "CARLA", so the search ignores case. The number 1 is shown padded to six
    // digits.
    notes->search(QStringLiteral("c"));
    QCOMPARE(notes->text(QStringLiteral("Codigo")), QStringLiteral("000001"));
    notes->search(QStringLiteral("AN"));
    QCOMPARE(notes->text(QStringLiteral("Emitente")), QStringLiteral("ANA"));
}

void TestPromissoryNotes::printableNeedsTheDueDateAndStatesItInWords_data() {
    QTest::addColumn<QVariant>("day");
    QTest::addColumn<QString>("storedWords");
    QTest::addColumn<QString>("message");
    // An invalid QVariant stores no day, while the month and year are still there.
    QTest::newRow("no due date") << QVariant() << QString() << Incomplete;
    QTest::newRow("words never written") << QVariant(5) << QString() << QString();
    // The stored words say the sixth but the stored day is 5. The day wins, so stale words are
    // replaced and not printed.
    QTest::newRow("words of another date")
        << QVariant(5)
        << QStringLiteral("Ao(s) seis dia(s) do mes de março do ano de dois mil e dez")
        << QString();
}

void TestPromissoryNotes::printableNeedsTheDueDateAndStatesItInWords() {
    QFETCH(QVariant, day);
    QFETCH(QString, storedWords);
    QFETCH(QString, message);
    m_test->db().insertRow(PromissoryNotes::Table,
                           {{QStringLiteral("Codigo"), 1},
                            {QStringLiteral("Dia"), day},
                            {QStringLiteral("Mes"), QStringLiteral("03")},
                            {QStringLiteral("Ano"), 2010},
                            {QStringLiteral("Valor"), QStringLiteral("100,00")},
                            {QStringLiteral("Ou"), QStringLiteral("Cem Reais.")},
                            {QStringLiteral("Aos"), storedWords}});
    const auto notes = openNotes();
    if (!message.isEmpty())
        m_test->messages().expect(message);
    const std::optional<DocumentFields> printed = notes->printable();
    QCOMPARE(printed.has_value(), message.isEmpty());
    // The refused row ends here, since the optional holds nothing to read below.
    if (!printed)
        return;
    // The new words must be in the printed fields and in the open note alike.
    QCOMPARE(printed->value(QStringLiteral("Aos")), FiveMarch2010);
    QCOMPARE(notes->text(QStringLiteral("Aos")), FiveMarch2010);
    // The numbers of the row are printed as text: 5 becomes "05" and code 1 becomes "000001".
    QCOMPARE(printed->value(QStringLiteral("Dia")), QStringLiteral("05"));
    QCOMPARE(printed->value(QStringLiteral("Ano")), QStringLiteral("2010"));
    QCOMPARE(printed->value(QStringLiteral("Codigo")), QStringLiteral("000001"));
}

// The class is declared in a .cpp file, so the moc output has to be included below it for the
// meta-object to be defined.
QTEST_MAIN(TestPromissoryNotes)
#include "tst_promissorynotes.moc"
