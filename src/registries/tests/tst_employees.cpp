/*
 * Runs the employee and role registries against a new test database and checks both what they
 * report and what ends up in the tables. A test that needs rows seeds them first and then opens a
 * registry through employees() or roles(), so the registry finds them when it opens. Dialogs are
 * replaced by m_messages: a test announces the expected text, and where needed the answer, before
 * the call that raises it, and cleanup() fails if an expectation is left over. Results are mostly
 * read back with separate queries, so a value that sits only in a cursor does not pass for a saved
 * one.
 */
#include <QTest>

#include "data/query.h"
#include "registries/core/employees.h"
#include "registries/core/roles.h"
#include "support/builders.h"
#include "support/recordingmessages.h"
#include "support/testdatabase.h"

#include <memory>

// Qt Test pairs a slot with its _data twin and runs it once per row of that table. init() and
// cleanup() surround each such run, so no row sees what another one stored.
class TestEmployees : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void firstEmployeeGetsCodeOneAndIsNotCommissioned();
    void newCodeFollowsTheHighestCode_data();
    void newCodeFollowsTheHighestCode();
    void buttonsFollowTheRowState();
    void typedNumbers_data();
    void typedNumbers();
    void invalidNumberSavesNothing();
    void overLongTextsAreCut();
    void localizarMovesToTheNearestName();
    void deleteAsksFirst();
    void employeesOfARole();

    void addingARole_data();
    void addingARole();
    void protectedRolesAreRefused_data();
    void protectedRolesAreRefused();
    void otherRolesAreRemovedAfterAsking();
    void renamingARoleKeepsTheEmployees();

private:
    // Each call builds a new registry and destroys the previous one, so a reference kept from an
    // earlier call dangles after the next. Call it after seeding and keep the reference for the
    // rest of the test.
    Employees& employees() {
        m_employees = std::make_unique<Employees>(m_test->db(), m_messages);
        m_employees->open();
        return *m_employees;
    }
    // Follows the same pattern as employees(). The tests find ATENDENTE and TÉCNICO in the role
    // table without inserting them, and the expected lists count on both.
    Roles& roles() {
        m_roles = std::make_unique<Roles>(m_test->db(), m_messages);
        m_roles->open();
        return *m_roles;
    }
    // Reads the saved column by row key, past the registry's cursor. A column name cannot be bound
    // as a parameter, so it is quoted into the text, while the key is bound. The table name must
    // stay spelled as it is here, since it has to match the schema.
    QVariant stored(qint64 key, const QString& field) const {
        return Query::scalar(m_test->db(),
                             QStringLiteral("SELECT %1 FROM \"tbFunciocario\" WHERE \"Chave\" = :k")
                                 .arg(quoteIdentifier(field)),
                             {{QStringLiteral("k"), key}});
    }
    int employeeCount() const {
        return Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"tbFunciocario\""))
            .toInt();
    }
    // Sorted by the database, so expected lists must be written in that order: plain capitals
    // before small letters, as the "vendedor" row needs.
    QStringList storedRoles() const {
        QStringList names;
        Query q(m_test->db(), QStringLiteral("SELECT \"Funcao\" FROM \"tbFuncao\" ORDER BY 1"));
        q.exec();
        while (q.next())
            names << q.value(0).toString();
        return names;
    }
    // Returns the key that stored() and the UPDATE statements look up as "Chave". The default role
    // "X" keeps employees out of the lists of the roles under test. The code is a plain number
    // here, so a row without one needs an UPDATE afterwards.
    qint64 employee(const QString& name, double code, const QString& role = QStringLiteral("X")) {
        return Builders(m_test->db())
            .employee({{QStringLiteral("Nome"), name},
                       {QStringLiteral("Codigo"), code},
                       {QStringLiteral("Funcao"), role}});
    }

    // Declared ahead of the registries: members are destroyed in reverse order, so the database
    // also outlives them when the test object itself goes away.
    std::unique_ptr<TestDatabase> m_test;
    RecordingMessages m_messages;
    std::unique_ptr<Employees> m_employees;
    std::unique_ptr<Roles> m_roles;
};

namespace {

const QString Code = QStringLiteral("Codigo");
const QString Name = QStringLiteral("Nome");
const QString DeleteQuestion = QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?");
const QString DeleteTitle = QStringLiteral("Exclusão");
// As long as the role field.
const QString Regional = QStringLiteral("REPRESENTANTE COMERCIAL REGION");

} // namespace

// Replacing the recorder's content drops expectations that a failed run left behind, so they
// cannot fail the next one.
void TestEmployees::init() {
    m_test = std::make_unique<TestDatabase>();
    m_messages = RecordingMessages();
}

// An announced message that did not appear is reported here, with the pending text as the failure
// message. The registries are released before the database they were opened on.
void TestEmployees::cleanup() {
    QVERIFY2(m_messages.done(), qPrintable(m_messages.pending()));
    m_employees.reset();
    m_roles.reset();
    m_test.reset();
}

// With an empty table the numbering starts at 1. The value stays the number 1.0 while the
// four-digit padding exists in the display text alone. A name left untouched is stored as NULL,
// not as an empty string.
void TestEmployees::firstEmployeeGetsCodeOneAndIsNotCommissioned() {
    Employees& e = employees();
    e.addNew();
    QCOMPARE(e.cursor().state(), Cursor::State::Insert);
    QCOMPARE(e.cursor().value(Code).toDouble(), 1.0);
    QCOMPARE(e.cursor().displayText(Code), QStringLiteral("0001"));
    QCOMPARE(e.cursor().value(QStringLiteral("Comissionario")).toString(), QStringLiteral("N"));
    // No field is required.
    QVERIFY(e.save());
    QCOMPARE(employeeCount(), 1);
    QCOMPARE(stored(e.cursor().rowId(), Code).toDouble(), 1.0);
    QVERIFY(stored(e.cursor().rowId(), Name).isNull());
}

// The new code is the highest one plus 1, and gaps are not filled: 1, 7, 3 gives 8 and not 2. Once
// E2 with its 7 is deleted, 3 is the highest and 4 follows. Deleting the 2 from 1, 2, 3 leaves the
// highest alone, so 4 follows again.
void TestEmployees::newCodeFollowsTheHighestCode_data() {
    QTest::addColumn<QList<double>>("codes");
    // The row that is current when addNew() is called. It matters because a current row without a
    // code restarts the numbering at 1, even though another row holds 5.
    QTest::addColumn<QString>("standOn");
    QTest::addColumn<QString>("deleteFirst");
    QTest::addColumn<double>("expected");
    // Names in code order: E1, E2, ... (the table opens in name order).
    QTest::newRow("gaps and any row") << QList<double>{1, 7, 3} << "E1" << QString() << 8.0;
    QTest::newRow("after deleting the highest")
        << QList<double>{1, 7, 3} << "E1" << QStringLiteral("E2") << 4.0;
    QTest::newRow("after deleting another") << QList<double>{1, 2, 3} << "E1"
                                            << "E2" << 4.0;
    // A row without a code counts as an empty table.
    QTest::newRow("current row without code") << QList<double>{0, 5} << "E1" << QString() << 1.0;
}

void TestEmployees::newCodeFollowsTheHighestCode() {
    QFETCH(QList<double>, codes);
    QFETCH(QString, standOn);
    QFETCH(QString, deleteFirst);
    QFETCH(double, expected);
    // A 0 in the list stands for "no code": the row is created with 0 and then set to NULL by its
    // key. This happens before the registry opens, so its cursor loads the final values.
    for (int i = 0; i < codes.size(); ++i) {
        const qint64 key = employee(QStringLiteral("E%1").arg(i + 1), codes.at(i));
        if (codes.at(i) == 0)
            Query::run(m_test->db(),
                       QStringLiteral("UPDATE \"tbFunciocario\" SET \"Codigo\" = NULL "
                                      "WHERE \"Chave\" = :k"),
                       {{QStringLiteral("k"), key}});
    }
    Employees& e = employees();
    if (!deleteFirst.isEmpty()) {
        QVERIFY(e.cursor().locate(Name, deleteFirst));
        m_messages.expect(DeleteQuestion, Messages::Button::Yes);
        QVERIFY(e.remove());
    }
    // Deleting moves the cursor, so the row to stand on is located after the deletion and not
    // before.
    QVERIFY(e.cursor().locate(Name, standOn));
    e.addNew();
    QCOMPARE(e.cursor().value(Code).toDouble(), expected);
    QVERIFY(e.save());
}

// Walks through the two states the buttons know. The predicates are exact opposites in all five
// flags, so a flag that fails to switch breaks one of them.
void TestEmployees::buttonsFollowTheRowState() {
    employee(QStringLiteral("ANA"), 1);
    Employees& e = employees();
    const auto browsing = [&e] {
        return e.canAddNew() && e.canNavigate() && e.canDelete() && !e.canSave() && !e.canCancel();
    };
    const auto editing = [&e] {
        return !e.canAddNew() && !e.canNavigate() && !e.canDelete() && e.canSave() && e.canCancel();
    };
    QVERIFY(browsing());
    e.addNew();
    QVERIFY(editing());
    QVERIFY(e.save());
    QVERIFY(browsing());
    QVERIFY(e.cursor().locate(Name, QStringLiteral("ANA")));
    // Changing a field is enough to enter the editing state; no separate call starts it. cancel()
    // then has to bring back the old name as well as the buttons.
    e.setField(Name, QStringLiteral("ANA MARIA"));
    QVERIFY(editing());
    e.cancel();
    QVERIFY(browsing());
    QCOMPARE(e.cursor().value(Name).toString(), QStringLiteral("ANA"));
    m_messages.expect(DeleteQuestion, Messages::Button::Yes);
    QVERIFY(e.remove());
    // The unnamed employee saved above is still in the table, so this checks the buttons after a
    // deletion that leaves a row, not those of an empty table.
    QVERIFY(e.canAddNew() && e.canNavigate() && !e.canSave());
}

// The expected column carries three outcomes: a number to be stored, a null value for a stored
// NULL, and an invalid variant for a refusal. "7,5" is read with a decimal comma as 7.5, and
// "0012" loses its zeros and becomes 12.
void TestEmployees::typedNumbers_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("expected"); // invalid: refused
    QTest::newRow("commission with comma") << "Comissao"
                                           << "7,5" << QVariant(7.5);
    QTest::newRow("code") << "Codigo"
                          << "0012" << QVariant(12.0);
    // A variant made from nullptr is valid but null, which keeps "stored as NULL" apart from the
    // default QVariant() that means "refused".
    QTest::newRow("emptied") << "Comissao"
                             << "" << QVariant::fromValue(nullptr);
    QTest::newRow("letters in the code") << "Codigo"
                                         << "12a" << QVariant();
    QTest::newRow("two commas") << "Comissao"
                                << "1,2,3" << QVariant();
}

void TestEmployees::typedNumbers() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QVariant, expected);
    const qint64 key = employee(QStringLiteral("ANA"), 3);
    Employees& e = employees();
    const QVariant before = stored(key, field);
    // Validity has to be tested before isNull(), because an invalid variant is null too and would
    // otherwise be taken for an emptied field. A refusal must leave the row out of the editing
    // state and the stored value as it was.
    if (!expected.isValid()) {
        m_messages.expect(QStringLiteral("Valor inválido para o campo %1: %2").arg(field, typed),
                          QStringLiteral("Erro"), Messages::Icon::Error);
        QVERIFY(!e.setNumber(field, typed));
        QVERIFY(!e.isEditing());
        QCOMPARE(stored(key, field), before);
        return;
    }
    QVERIFY(e.setNumber(field, typed));
    QVERIFY(e.save());
    if (expected.isNull())
        QVERIFY(stored(key, field).isNull());
    else
        QCOMPARE(stored(key, field).toDouble(), expected.toDouble());
}

// save() takes the typed numbers along and applies them all or not at all. The "5" is a good code,
// but "dez" is no number, so the code stays at 1 and no row is written.
void TestEmployees::invalidNumberSavesNothing() {
    Employees& e = employees();
    e.addNew();
    e.setField(Name, QStringLiteral("BRUNO"));
    m_messages.expect(QStringLiteral("Valor inválido para o campo Comissao: dez"),
                      QStringLiteral("Erro"), Messages::Icon::Error);
    QVERIFY(!e.save({{QStringLiteral("Codigo"), QStringLiteral("5")},
                     {QStringLiteral("Comissao"), QStringLiteral("dez")}}));
    QCOMPARE(employeeCount(), 0);
    QVERIFY(e.isEditing());
    // Neither typed number reached the row: the code is still the numbered one.
    QCOMPARE(e.cursor().value(Code).toDouble(), 1.0);

    // The refused row is still open, so the second save() completes that same insert: the count
    // goes from 0 to 1. It passes the commission alone, as the rejected texts were not kept.
    QVERIFY(e.save({{QStringLiteral("Comissao"), QStringLiteral("10")}}));
    QCOMPARE(employeeCount(), 1);
    QCOMPARE(stored(e.cursor().rowId(), QStringLiteral("Comissao")).toDouble(), 10.0);
}

// Each text is cut silently to the length of its column, with no message and no failed save: the
// name to 100 characters, the role to 30, the state to 2 and the e-mail to 60. "SPX" is therefore
// stored as "SP".
void TestEmployees::overLongTextsAreCut() {
    Employees& e = employees();
    e.addNew();
    e.setField(Name, QString(120, QLatin1Char('N')));
    e.setField(QStringLiteral("Funcao"), QString(40, QLatin1Char('F')));
    e.setField(QStringLiteral("UF"), QStringLiteral("SPX"));
    e.setField(QStringLiteral("Email"), QString(70, QLatin1Char('e')));
    QVERIFY(e.save());
    const qint64 key = e.cursor().rowId();
    QCOMPARE(stored(key, Name).toString(), QString(100, QLatin1Char('N')));
    QCOMPARE(stored(key, QStringLiteral("Funcao")).toString(), QString(30, QLatin1Char('F')));
    QCOMPARE(stored(key, QStringLiteral("UF")).toString(), QStringLiteral("SP"));
    QCOMPARE(stored(key, QStringLiteral("Email")).toString(), QString(60, QLatin1Char('e')));
}

void TestEmployees::localizarMovesToTheNearestName() {
    employee(QStringLiteral("CARLOS"), 1);
    employee(QStringLiteral("ANA"), 2);
    employee(QStringLiteral("BRUNO"), 3);
    Employees& e = employees();
    e.addNew(); // leaves the code order behind
    QVERIFY(e.save());
    QCOMPARE(e.cursor().indexName(), QStringLiteral("byCodigo"));
    // The search goes by name although the cursor was left in code order. It lands on the first
    // name that is not before the typed text: "B" finds BRUNO, while "BZ" sorts after BRUNO and so
    // gives CARLOS. The unnamed row saved above must not be hit.
    e.locate(QStringLiteral("B"));
    QCOMPARE(e.cursor().value(Name).toString(), QStringLiteral("BRUNO"));
    e.locate(QStringLiteral("BZ"));
    QCOMPARE(e.cursor().value(Name).toString(), QStringLiteral("CARLOS"));
    e.locate(QStringLiteral("ANA"));
    QCOMPARE(e.cursor().value(Name).toString(), QStringLiteral("ANA"));
}

// remove() returns false when the question is answered with No, and the table keeps both rows.
// After a Yes the cursor has to stand on ANA, the one row left, and not on the deleted one.
void TestEmployees::deleteAsksFirst() {
    employee(QStringLiteral("ANA"), 1);
    employee(QStringLiteral("BRUNO"), 2);
    Employees& e = employees();
    QVERIFY(e.cursor().locate(Name, QStringLiteral("BRUNO")));
    m_messages.expect(DeleteQuestion, DeleteTitle, Messages::Icon::Question, Messages::Button::No);
    QVERIFY(!e.remove());
    QCOMPARE(employeeCount(), 2);
    m_messages.expect(DeleteQuestion, DeleteTitle, Messages::Icon::Question, Messages::Button::Yes);
    QVERIFY(e.remove());
    QCOMPARE(employeeCount(), 1);
    QCOMPARE(e.cursor().value(Name).toString(), QStringLiteral("ANA"));
}

// Roles are matched with their accents, so CAIO with "TECNICO" is not in the list for "TÉCNICO".
// Key order is the order of insertion, ZECA before ALEX; without the argument the names come
// sorted.
void TestEmployees::employeesOfARole() {
    const QString technician = QStringLiteral("TÉCNICO");
    employee(QStringLiteral("ZECA"), 1, technician);
    employee(QStringLiteral("BETO"), 2, QStringLiteral("ATENDENTE"));
    employee(QStringLiteral("ALEX"), 3, technician);
    employee(QStringLiteral("CAIO"), 4, QStringLiteral("TECNICO")); // not the role
    // The extra parentheses keep the commas of the list from being taken as separators between
    // macro arguments.
    QCOMPARE(Employees::namesWithRole(m_test->db(), technician, Employees::NameOrder::Key),
             (QStringList{QStringLiteral("ZECA"), QStringLiteral("ALEX")}));
    QCOMPARE(Employees::namesWithRole(m_test->db(), technician),
             (QStringList{QStringLiteral("ALEX"), QStringLiteral("ZECA")}));

    // A role changed through the registry must show in both lists: ZECA leaves the technicians and
    // joins BETO among the attendants.
    Employees& e = employees();
    QVERIFY(e.cursor().locate(Name, QStringLiteral("ZECA")));
    e.setField(QStringLiteral("Funcao"), QStringLiteral("ATENDENTE"));
    QVERIFY(e.save());
    QCOMPARE(Employees::namesWithRole(m_test->db(), technician),
             QStringList{QStringLiteral("ALEX")});
    QCOMPARE(Employees::namesWithRole(m_test->db(), QStringLiteral("ATENDENTE")),
             (QStringList{QStringLiteral("BETO"), QStringLiteral("ZECA")}));
}

void TestEmployees::addingARole_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("expected");
    // The table as addingARole() prepares it: the two roles found in a new database plus the two
    // it inserts. A refused role must leave exactly this list.
    const QStringList before{QStringLiteral("ATENDENTE"), Regional, QStringLiteral("TÉCNICO"),
                             QStringLiteral("VENDEDOR EXTERNO")};
    const auto with = [&before](const QString& role) {
        QStringList roles = before;
        roles << role;
        roles.sort();
        return roles;
    };
    // A role counts as a duplicate when an existing one begins with it, so VENDEDOR is refused
    // because of VENDEDOR EXTERNO. It does not work the other way round: the longer VENDEDOR
    // EXTERNO SUL is accepted. Letter case counts in the comparison.
    QTest::newRow("prefix of an existing role")
        << "VENDEDOR" << int(Roles::AddOutcome::Duplicate) << "Função Já Cadastrada" << before;
    QTest::newRow("the same role")
        << "TÉCNICO" << int(Roles::AddOutcome::Duplicate) << "Função Já Cadastrada" << before;
    QTest::newRow("prefix in another case counts as new")
        << "vendedor" << int(Roles::AddOutcome::Added) << QString()
        << with(QStringLiteral("vendedor"));
    QTest::newRow("longer than an existing role")
        << "VENDEDOR EXTERNO SUL" << int(Roles::AddOutcome::Added) << QString()
        << with(QStringLiteral("VENDEDOR EXTERNO SUL"));
    QTest::newRow("empty") << "" << int(Roles::AddOutcome::Empty)
                           << "Preencha o nome da Função para adicionar!" << before;
    QTest::newRow("blanks") << "  " << int(Roles::AddOutcome::Empty)
                            << "Preencha o nome da Função para adicionar!" << before;
    // Compared as stored: its first 30 characters are an existing role.
    QTest::newRow("over-long, cut to a duplicate")
        << QStringLiteral("REPRESENTANTE COMERCIAL REGIONAL") << int(Roles::AddOutcome::Duplicate)
        << "Função Já Cadastrada" << before;
    // 35 letters are stored as 30. No existing role begins with them, so the cut text is added.
    QTest::newRow("over-long, cut")
        << QString(35, QLatin1Char('G')) << int(Roles::AddOutcome::Added) << QString()
        << with(QString(30, QLatin1Char('G')));
}

void TestEmployees::addingARole() {
    QFETCH(QString, typed);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    QFETCH(QStringList, expected);
    // Inserted straight into the table and not through add(), so the starting list does not depend
    // on the method under test.
    for (const QString& role : {QStringLiteral("VENDEDOR EXTERNO"), Regional})
        m_test->db().insertRow(Roles::Table, {{QStringLiteral("Funcao"), role}});
    Roles& r = roles();
    if (!message.isEmpty())
        m_messages.expect(message);
    QCOMPARE(int(r.add(typed)), outcome);
    QVERIFY(!r.isRenaming());
    QCOMPARE(storedRoles(), expected);
}

void TestEmployees::protectedRolesAreRefused_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("removing");
    QTest::addColumn<QString>("message");
    const QString noDelete =
        QStringLiteral("Não pode ser excluído Função Ligada a Ordem de Serviço");
    const QString noEdit = QStringLiteral("Não pode ser Editado função ligada a Ordem de Serviço");
    QTest::newRow("remove technician") << "TÉCNICO" << true << noDelete;
    QTest::newRow("remove attendant") << "ATENDENTE" << true << noDelete;
    QTest::newRow("edit technician") << "TÉCNICO" << false << noEdit;
    QTest::newRow("edit attendant") << "ATENDENTE" << false << noEdit;
}

// The message is a plain refusal and no question is announced, so the protection must take effect
// before the user is asked. Both calls return false and leave the two roles in place.
void TestEmployees::protectedRolesAreRefused() {
    QFETCH(QString, role);
    QFETCH(bool, removing);
    QFETCH(QString, message);
    Roles& r = roles();
    QVERIFY(r.cursor().locate(QStringLiteral("Funcao"), role));
    m_messages.expect(message);
    QVERIFY(removing ? !r.remove() : !r.startRename());
    QVERIFY(!r.isRenaming());
    QCOMPARE(storedRoles(), (QStringList{QStringLiteral("ATENDENTE"), QStringLiteral("TÉCNICO")}));
}

void TestEmployees::otherRolesAreRemovedAfterAsking() {
    m_test->db().insertRow(Roles::Table, {{QStringLiteral("Funcao"), QStringLiteral("CAIXA")}});
    employee(QStringLiteral("ANA"), 1, QStringLiteral("CAIXA"));
    Roles& r = roles();
    QVERIFY(r.cursor().locate(QStringLiteral("Funcao"), QStringLiteral("CAIXA")));
    m_messages.expect(DeleteQuestion, DeleteTitle, Messages::Icon::Question, Messages::Button::No);
    QVERIFY(!r.remove());
    QVERIFY(storedRoles().contains(QStringLiteral("CAIXA")));
    m_messages.expect(DeleteQuestion, DeleteTitle, Messages::Icon::Question, Messages::Button::Yes);
    QVERIFY(r.remove());
    QVERIFY(!storedRoles().contains(QStringLiteral("CAIXA")));
    // Employees hold the role as text of their own. Deleting the role from its table leaves ANA's
    // text as it was, and she is still found under CAIXA.
    QCOMPARE(Employees::namesWithRole(m_test->db(), QStringLiteral("CAIXA")),
             QStringList{QStringLiteral("ANA")});
}

// The order is startRename(), rename(), post(). Adding and editing are blocked from the first step
// until post() succeeds. The new name is not passed on to the employees: ANA still has VENDEDOR.
void TestEmployees::renamingARoleKeepsTheEmployees() {
    m_test->db().insertRow(Roles::Table, {{QStringLiteral("Funcao"), QStringLiteral("VENDEDOR")}});
    employee(QStringLiteral("ANA"), 1, QStringLiteral("VENDEDOR"));
    Roles& r = roles();
    QVERIFY(r.cursor().locate(QStringLiteral("Funcao"), QStringLiteral("VENDEDOR")));
    QVERIFY(r.canAdd() && r.canEdit());
    QVERIFY(r.startRename());
    QVERIFY(r.isRenaming());
    QVERIFY(!r.canAdd());
    QVERIFY(!r.canEdit());
    r.rename(QStringLiteral("BALCONISTA"));
    QVERIFY(r.post());
    QVERIFY(r.canAdd() && r.canEdit());
    QCOMPARE(storedRoles(), (QStringList{QStringLiteral("ATENDENTE"), QStringLiteral("BALCONISTA"),
                                         QStringLiteral("TÉCNICO")}));
    QCOMPARE(Employees::namesWithRole(m_test->db(), QStringLiteral("VENDEDOR")),
             QStringList{QStringLiteral("ANA")});
}

// The class is declared in a source file, so the moc output has to be included below it or its
// meta-object would be undefined at link time.
QTEST_MAIN(TestEmployees)
#include "tst_employees.moc"
