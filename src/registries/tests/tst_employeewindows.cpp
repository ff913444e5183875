/*
 * Operates the employee and role windows as a user would, with clicks and key presses on widgets
 * found by object name, and checks captions, focus, button states and the saved rows. Each test
 * seeds the database, builds a window on the stack with the database and the message recorder, and
 * shows it when it needs focus or visibility. Expected messages are announced before the click or
 * key that raises them, and cleanup() fails if one is left over. Object names and captions are
 * matched literally, so renaming either in a window breaks these tests.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "common/editmask.h"
#include "data/query.h"
#include "registries/ui/tformfuncao.h"
#include "registries/ui/tformfuncionario.h"
#include "support/builders.h"
#include "support/childwidget.h"
#include "support/recordingmessages.h"
#include "support/testdatabase.h"
#include "support/typing.h"

#include <memory>

// No window is kept as a member: each one is local to its test and so is destroyed before
// cleanup() releases the database.
class TestEmployeeWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void employeeWindowCaptionsAndMasks();
    void incluirNovoNumbersFocusesTheNameAndSalvarSaves();
    void enterRefusesATypedCodeThatIsNoNumber();
    void roleWindowCaptionsAndRefusals();
    void editingARoleShowsItsFieldUntilPosted();

private:
    // Collects the texts of labels at any depth below the window, so a caption is found whatever
    // layout or group box it sits in.
    static QStringList labels(QWidget* window) {
        QStringList texts;
        for (const QLabel* label : window->findChildren<QLabel*>())
            texts << label->text();
        return texts;
    }
    // Focus is reliable only in the active window, so the tests that type or check focus wait for
    // activation first.
    static void showActive(QWidget* window) {
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    int employeeCount() const {
        return Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"tbFunciocario\""))
            .toInt();
    }

    std::unique_ptr<TestDatabase> m_test;
    RecordingMessages m_messages;
};

void TestEmployeeWindows::init() {
    m_test = std::make_unique<TestDatabase>();
    m_messages = RecordingMessages();
}

// Checks for leftover messages first, then releases the database; the window of the test is
// already gone by then.
void TestEmployeeWindows::cleanup() {
    QVERIFY2(m_messages.done(), qPrintable(m_messages.pending()));
    m_test.reset();
}

void TestEmployeeWindows::employeeWindowCaptionsAndMasks() {
    Builders(m_test->db()).employee({{QStringLiteral("Nome"), QStringLiteral("ANA")}});
    TFormFuncionario window(m_test->db(), m_messages);
    QCOMPARE(window.windowTitle(), QStringLiteral("Cadastro Funcionários"));
    const QStringList texts = labels(&window);
    // The captions hold accented letters, hence the conversion from UTF-8. They are compared as
    // the window spells them, "Porcetagem" included. The raw pointer also serves as the failure
    // text, so a missing caption is named in the output.
    for (const char* caption : {"Codigo", "Nome Funcionário", "Cargo / Função",
                                "CPF:", "RG:", "Endereço", "Bairro", "Cidade", "CEP", "UF", "Email",
                                "Telefone", "Celular", "Porcetagem Comissão %", "Localizar:"})
        QVERIFY2(texts.contains(QString::fromUtf8(caption)), caption);
    QCOMPARE(childWidget<QGroupBox>(window, "GrupoComissionado")->title(),
             QStringLiteral("Comissionado"));
    const QList<std::pair<QString, QString>> buttons{
        {QStringLiteral("BtIncluirNovo"), QStringLiteral("Incluir Novo")},
        {QStringLiteral("BtSalvar"), QStringLiteral("Salvar")},
        {QStringLiteral("BtDeletar"), QStringLiteral("Deletar")},
        {QStringLiteral("BtCancelar"), QStringLiteral("Cancelar")},
        {QStringLiteral("BtImprimir"), QStringLiteral("&Imprimir")},
        {QStringLiteral("BtSair"), QStringLiteral("&Sair")},
    };
    for (const auto& [name, caption] : buttons)
        QCOMPARE(childWidget<QPushButton>(window, qPrintable(name))->text(), caption);
    // A window that has just opened is browsing: there is nothing to save or cancel, while adding
    // and moving between rows are possible.
    QVERIFY(!childWidget<QPushButton>(window, "BtSalvar")->isEnabled());
    QVERIFY(!childWidget<QPushButton>(window, "BtCancelar")->isEnabled());
    QVERIFY(childWidget<QPushButton>(window, "BtIncluirNovo")->isEnabled());
    QVERIFY(childWidget<QToolButton>(window, "NavProximo")->isEnabled());
    // Both sides are compared as Qt input masks, with the pattern on the right run through
    // EditMask. The test thus pins the pattern of each field and does not repeat the translated
    // form.
    QCOMPARE(childWidget<QLineEdit>(window, "EdCPF")->inputMask(),
             EditMask(QStringLiteral("000.000.000\\-99;1;_")).inputMask());
    QCOMPARE(childWidget<QLineEdit>(window, "EdCEP")->inputMask(),
             EditMask(QStringLiteral("00000\\-999;1;_")).inputMask());
    QCOMPARE(childWidget<QLineEdit>(window, "EdTelefone")->inputMask(),
             EditMask(QStringLiteral("!\\(99\\)0000-0000;1;_")).inputMask());
    QCOMPARE(childWidget<QComboBox>(window, "CbUF")->count(), 28); // blank + 27
    auto* grid = childWidget<QTableView>(window, "GridFuncionarios");
    QCOMPARE(grid->model()->columnCount(), 4);
    // Headed as the window's captions have them, not by the fields' names ("Funcao").
    QStringList headers;
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        headers << grid->model()->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(headers,
             (QStringList{QStringLiteral("Nome Funcionário"), QStringLiteral("Cargo / Função"),
                          QStringLiteral("Telefone"), QStringLiteral("Celular")}));
    // Clicking any cell must select the whole employee.
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
}

// One employee is seeded first, so the new one gets 0002. Adding must then move the focus to the
// name, switch the buttons to editing and disable the navigation until the row is saved.
void TestEmployeeWindows::incluirNovoNumbersFocusesTheNameAndSalvarSaves() {
    Builders(m_test->db()).employee({{QStringLiteral("Nome"), QStringLiteral("ANA")}});
    TFormFuncionario window(m_test->db(), m_messages);
    showActive(&window);
    auto* addNew = childWidget<QPushButton>(window, "BtIncluirNovo");
    auto* save = childWidget<QPushButton>(window, "BtSalvar");
    auto* name = childWidget<QLineEdit>(window, "EdNome");

    QTest::mouseClick(addNew, Qt::LeftButton);
    QCOMPARE(childWidget<QLineEdit>(window, "EdCodigo")->text(), QStringLiteral("0002"));
    QVERIFY(!childWidget<QCheckBox>(window, "CkComissionario")->isChecked());
    QCOMPARE(window.focusWidget(), name);
    QVERIFY(save->isEnabled());
    QVERIFY(!addNew->isEnabled());
    QVERIFY(!childWidget<QToolButton>(window, "NavProximo")->isEnabled());

    // The accented name goes through typeText(), where the plain ASCII input of the other tests
    // uses keyClicks(). Return then moves on to the role box and does not save, so the row is
    // written by the click below.
    typeText(name, QStringLiteral("JOÃO"));
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(window.focusWidget(), childWidget<QComboBox>(window, "CbFuncao"));
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(!save->isEnabled());
    QVERIFY(addNew->isEnabled());
    QCOMPARE(employeeCount(), 2);
    // Looking the name up by code 2 proves in one step that the number shown and the typed name
    // reached the same row.
    QCOMPARE(Query::scalar(m_test->db(), QStringLiteral("SELECT \"Nome\" FROM \"tbFunciocario\" "
                                                        "WHERE \"Codigo\" = 2"))
                 .toString(),
             QStringLiteral("JOÃO"));
}

// Return checks a number before it leaves the field. "7a" raises the message and the focus stays
// on the code, so the user can correct it in place.
void TestEmployeeWindows::enterRefusesATypedCodeThatIsNoNumber() {
    TFormFuncionario window(m_test->db(), m_messages);
    showActive(&window);
    QTest::mouseClick(childWidget<QPushButton>(window, "BtIncluirNovo"), Qt::LeftButton);
    auto* code = childWidget<QLineEdit>(window, "EdCodigo");
    code->setFocus();
    // The field already holds the number given by "Incluir Novo". Selecting it makes the typed
    // text replace that number; otherwise "7a" would be joined to it.
    code->selectAll();
    QTest::keyClicks(code, QStringLiteral("7a"));
    m_messages.expect(QStringLiteral("Valor inválido para o campo Codigo: 7a"));
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(window.focusWidget(), code);

    // "Salvar" refuses it too, and writes nothing.
    m_messages.expect(QStringLiteral("Valor inválido para o campo Codigo: 7a"));
    QTest::mouseClick(childWidget<QPushButton>(window, "BtSalvar"), Qt::LeftButton);
    QCOMPARE(employeeCount(), 0);

    // The refused save left the row open, so the correction goes on in the same insert. The focus
    // is set again because the button was clicked in between.
    code->setFocus();
    code->selectAll();
    QTest::keyClicks(code, QStringLiteral("7"));
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(window.focusWidget(), childWidget<QLineEdit>(window, "EdNome"));
    QTest::mouseClick(childWidget<QPushButton>(window, "BtSalvar"), Qt::LeftButton);
    // The table was empty at the start and this is the first successful save, so the query needs
    // no condition. The stored 7 also shows that a typed code wins over the automatic 1.
    QCOMPARE(Query::scalar(m_test->db(), QStringLiteral("SELECT \"Codigo\" FROM \"tbFunciocario\""))
                 .toDouble(),
             7.0);
}

// The three rows are the seeded role plus ATENDENTE and TÉCNICO, which the test does not insert.
// That count must hold after each refusal.
void TestEmployeeWindows::roleWindowCaptionsAndRefusals() {
    m_test->db().insertRow(QStringLiteral("tbFuncao"),
                           {{QStringLiteral("Funcao"), QStringLiteral("VENDEDOR EXTERNO")}});
    TFormFuncao window(m_test->db(), m_messages);
    showActive(&window);
    QCOMPARE(window.windowTitle(), QStringLiteral("Cadastro Função"));
    QCOMPARE(childWidget<QGroupBox>(window, "GrupoFuncao")->title(), QStringLiteral("Função : "));
    QCOMPARE(childWidget<QGroupBox>(window, "GrupoCadastradas")->title(),
             QStringLiteral("Cadastradas"));
    QVERIFY(labels(&window).contains(QStringLiteral("Nome:")));
    auto* name = childWidget<QLineEdit>(window, "EdNome");
    auto* grid = childWidget<QTableView>(window, "GridCadastradas");
    QCOMPARE(grid->model()->rowCount(), 3);

    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("VENDEDOR"));
    m_messages.expect(QStringLiteral("Função Já Cadastrada"));
    QTest::mouseClick(childWidget<QPushButton>(window, "BtAdicionar"), Qt::LeftButton);
    // The field is cleared after a refused duplicate too. The next step depends on it: Return then
    // acts like "Adicionar" on an empty name and brings up the other message. The window must stay
    // open after that key.
    QVERIFY(name->text().isEmpty());
    QCOMPARE(grid->model()->rowCount(), 3);

    m_messages.expect(QStringLiteral("Preencha o nome da Função para adicionar!"));
    QTest::keyClick(name, Qt::Key_Return);
    QVERIFY(window.isVisible());

    // The cursor is moved through the registry and not through the grid, so the buttons must act
    // on the registry's current row. ATENDENTE may be neither edited nor removed.
    QVERIFY(window.roles().cursor().locate(QStringLiteral("Funcao"), QStringLiteral("ATENDENTE")));
    m_messages.expect(QStringLiteral("Não pode ser Editado função ligada a Ordem de Serviço"));
    QTest::mouseClick(childWidget<QPushButton>(window, "BtEditar"), Qt::LeftButton);
    m_messages.expect(QStringLiteral("Não pode ser excluído Função Ligada a Ordem de Serviço"));
    QTest::mouseClick(childWidget<QPushButton>(window, "BtRemover"), Qt::LeftButton);
    QCOMPARE(grid->model()->rowCount(), 3);
    // The refused edit must not have opened the field for renaming.
    QVERIFY(!childWidget<QLineEdit>(window, "EdFuncao")->isVisible());
}

void TestEmployeeWindows::editingARoleShowsItsFieldUntilPosted() {
    m_test->db().insertRow(QStringLiteral("tbFuncao"),
                           {{QStringLiteral("Funcao"), QStringLiteral("CAIXA")}});
    TFormFuncao window(m_test->db(), m_messages);
    showActive(&window);
    auto* grid = childWidget<QTableView>(window, "GridCadastradas");
    auto* add = childWidget<QPushButton>(window, "BtAdicionar");
    auto* edit = childWidget<QPushButton>(window, "BtEditar");
    auto* field = childWidget<QLineEdit>(window, "EdFuncao");
    grid->setCurrentIndex(grid->model()->index(1, 0)); // ATENDENTE, CAIXA, TÉCNICO
    // Selecting a row in the grid has to move the registry's cursor along, since "Editar" works on
    // the current row. Index 1 is CAIXA because the roles are listed by name.
    QCOMPARE(window.roles().cursor().value(QStringLiteral("Funcao")).toString(),
             QStringLiteral("CAIXA"));

    QTest::mouseClick(edit, Qt::LeftButton);
    QVERIFY(field->isVisible());
    QVERIFY(!add->isEnabled());
    QVERIFY(!edit->isEnabled());
    // Typed without selecting anything first, yet the query below looks for exactly GERENTE. The
    // typed text must therefore replace CAIXA and not be added to it.
    QTest::keyClicks(field, QStringLiteral("GERENTE"));
    // "NavGravar" posts the new name. The field then disappears and both buttons come back, which
    // marks the end of renaming in the window.
    QTest::mouseClick(childWidget<QToolButton>(window, "NavGravar"), Qt::LeftButton);
    QVERIFY(!field->isVisible());
    QVERIFY(add->isEnabled());
    QVERIFY(edit->isEnabled());
    QCOMPARE(Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"tbFuncao\" "
                                                        "WHERE \"Funcao\" = 'GERENTE'"))
                 .toInt(),
             1);
}

// Widgets are created in these tests, so the main function has to set up a full application
// object, which this macro does when the widgets module is in use.
QTEST_MAIN(TestEmployeeWindows)
#include "tst_employeewindows.moc"
