/*
 * Works the supplier and company windows as an operator does, with simulated typing and clicks,
 * and checks captions, buttons, focus and the rows that reach the database. A test builds its
 * window on the TestContext that init makes, finds the widgets by object name and reads the
 * outcome back with SQL. Where focus matters, the window is shown and waited for before any key is
 * sent. Messages are announced before the click that raises them, and cleanup fails the test if
 * one is still pending. The last test creates both windows through the command registry.
 */
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "data/query.h"
#include "registries/core/suppliers.h"
#include "registries/ui/supplierwindows.h"
#include "registries/ui/tf_empresa.h"
#include "registries/ui/tf_fornecedor.h"
#include "shell/ui/commandwindows.h"
#include "shell/ui/enterkey.h"
#include "support/activewindow.h"
#include "support/childwidget.h"
#include "support/testcontext.h"
#include "support/typing.h"

#include <memory>

namespace {

// The labels of a window's form rows, in order.
QStringList formLabels(const QWidget& window) {
    QStringList labels;
    // The search goes through the whole window, so labels from several forms end up in one list.
    // Rows without a label item, or whose label is not a QLabel, are left out.
    for (const QFormLayout* form : window.findChildren<QFormLayout*>())
        for (int row = 0; row < form->rowCount(); ++row)
            if (const QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole))
                if (const auto* label = qobject_cast<const QLabel*>(item->widget()))
                    labels << label->text();
    return labels;
}

// Lets the tests write plain literals; they are read as UTF-8 because many captions carry accents.
QStringList words(std::initializer_list<const char*> items) {
    QStringList list;
    for (const char* item : items)
        list << QString::fromUtf8(item);
    return list;
}

QStringList comboItems(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

class TestSupplierWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void supplierWindowCaptions();
    void newSupplierIsTypedAndSaved();
    void codeBoxTakesOnlyNumbers();
    void enterMovesOnFromEveryKindOfField_data();
    void enterMovesOnFromEveryKindOfField();
    void everyWayOfLeavingKeepsWhatTheFieldShows_data();
    void everyWayOfLeavingKeepsWhatTheFieldShows();
    void companyWindowCaptions();
    void companyEditEnablesSalvar();
    void bothWindowsAreRegistered();

private:
    // The windows are local to the tests, so they are already gone when cleanup releases the
    // context they were built on.
    std::unique_ptr<TestContext> m_test;
};

void TestSupplierWindows::init() {
    m_test = std::make_unique<TestContext>();
}

void TestSupplierWindows::cleanup() {
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_test.reset();
}

// Reads the texts without showing the window. The captions are compared letter for letter and in
// order, so a changed spelling or a moved form row fails here.
void TestSupplierWindows::supplierWindowCaptions() {
    TF_Fornecedor window(m_test->context());
    QCOMPARE(window.windowTitle(), QStringLiteral("Fornecedores"));
    QCOMPARE(childWidget<QTabWidget>(window, "PageControl1")->tabText(0),
             QStringLiteral("Cadastro de Fornecedores"));
    QStringList buttons;
    for (const char* name : {"BtIncluir", "BtSalvar", "BtDeletar", "BtCancelar", "BtImprimir"})
        buttons << childWidget<QPushButton>(window, name)->text();
    // The ampersand is part of what text() returns: it marks the shortcut letter and is not shown
    // on the button.
    QCOMPARE(buttons, (words({"Incluir Novo", "Salvar", "Deletar", "Cancelar", "&Imprimir"})));
    QCOMPARE(formLabels(window), (words({"Codigo", "Nome", "CNPJ / CPF", "Tipo de Serviço",
                                         "Condição de Pagamento", "Desconto %", "Entrega (Dias)",
                                         "Trasportadora", "Contato", "Telefone", "Situação"})));
    QVERIFY(window.findChild<QLabel*>() != nullptr);
    QStringList labels;
    // Localizar: is not among the form rows checked above, so it is looked for among all labels of
    // the window.
    for (const QLabel* label : window.findChildren<QLabel*>())
        labels << label->text();
    QVERIFY(labels.contains(QStringLiteral("Localizar:")));
    QCOMPARE(comboItems(childWidget<QComboBox>(window, "CbCndPagamento")),
             (words({"Boleto", "Dinheiro", "Cartão", "Parcelado", "Cheque", "Avista", "Todas"})));
    // The list only offers suggestions: the box must also accept other payment terms, which the
    // tests below type.
    QVERIFY(childWidget<QComboBox>(window, "CbCndPagamento")->isEditable());
    QCOMPARE(comboItems(childWidget<QComboBox>(window, "CbSituacao")),
             (words({"Ativo", "Inativo"})));
    const QAbstractItemModel* grid = childWidget<QTableView>(window, "GridFornecedores")->model();
    QStringList headers;
    for (int column = 0; column < grid->columnCount(); ++column)
        headers << grid->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(headers, (words({"Nome", "Contato", "Entrega (Dias)", "Telefone"})));
}

// Follows one new supplier from the button to the table, checking on the way which buttons are on
// and where the focus goes.
void TestSupplierWindows::newSupplierIsTypedAndSaved() {
    // A row with code 4 makes 5 the next code, which the code box below shows as 0005.
    Query::run(
        m_test->db(),
        QStringLiteral("INSERT INTO \"tbfornecedor\" (\"Codigo\", \"Nome\") VALUES (4, 'A')"));
    TF_Fornecedor window(m_test->context());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* save = childWidget<QPushButton>(window, "BtSalvar");
    auto* addNew = childWidget<QPushButton>(window, "BtIncluir");
    auto* name = childWidget<QLineEdit>(window, "EdNome");
    auto* taxNumber = childWidget<QLineEdit>(window, "EdCNPJ_CPF");

    // Salvar can be clicked as soon as the window opens; with nothing changed it only brings up
    // this message.
    m_test->messages().expect(Suppliers::NoChangeMessage);
    QTest::mouseClick(save, Qt::LeftButton);

    QTest::mouseClick(addNew, Qt::LeftButton);
    QCOMPARE(childWidget<QLineEdit>(window, "EdCodigo")->text(), QStringLiteral("0005"));
    // Incluir Novo has to put the focus on the name, so that the operator can type at once.
    QCOMPARE(QApplication::focusWidget(), name);
    QVERIFY(save->isEnabled());
    QVERIFY(!addNew->isEnabled());
    QVERIFY(childWidget<QPushButton>(window, "BtCancelar")->isEnabled());
    // Moving through the rows is blocked while the new one is open, as is adding another.
    QVERIFY(!childWidget<QToolButton>(window, "NavPrimeiro")->isEnabled());

    typeText(name, QStringLiteral("PEÇAS & CIA"));
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), taxNumber);
    QTest::keyClicks(taxNumber, QStringLiteral("12345678000195"));
    m_test->messages().expect(Suppliers::SavedMessage);
    // The tax number is still being typed, with no Enter or Tab after it, so the save must take in
    // what the box shows at that moment.
    QTest::mouseClick(save, Qt::LeftButton);

    // The box must show the stored form after saving, not the bare digits that were typed.
    QCOMPARE(taxNumber->text(), QStringLiteral("12.345.678/0001-95"));
    QVERIFY(!save->isEnabled());
    QVERIFY(addNew->isEnabled());
    // The old row and the new one: the grid has to pick up the saved supplier without the window
    // being reopened.
    QCOMPARE(childWidget<QTableView>(window, "GridFornecedores")->model()->rowCount(), 2);
    QCOMPARE(
        Query::scalar(m_test->db(),
                      QStringLiteral("SELECT \"Nome\" FROM \"tbfornecedor\" WHERE \"Codigo\" = 5"))
            .toString(),
        QStringLiteral("PEÇAS & CIA"));
}

// Starts on an empty table, without Incluir Novo: typing into the code box is enough to begin a
// row that Salvar can store.
void TestSupplierWindows::codeBoxTakesOnlyNumbers() {
    TF_Fornecedor window(m_test->context());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* code = childWidget<QLineEdit>(window, "EdCodigo");
    code->setFocus();
    // The letter is refused and the digits around it stay, so 1x2 leaves 12.
    QTest::keyClicks(code, QStringLiteral("1x2"));
    QCOMPARE(code->text(), QStringLiteral("12"));
    m_test->messages().expect(Suppliers::SavedMessage);
    QTest::mouseClick(childWidget<QPushButton>(window, "BtSalvar"), Qt::LeftButton);
    QCOMPARE(Query::scalar(m_test->db(), QStringLiteral("SELECT \"Codigo\" FROM \"tbfornecedor\""))
                 .toDouble(),
             12.0);
    // The column holds the number 12; only the box fills it up to four digits, and only the saved
    // row is shown that way, as the text was still 12 while typing.
    QCOMPARE(code->text(), QStringLiteral("0012"));
}

// The columns are the box to start from, the text typed, the box that must get the focus, the
// database column and the value expected in it.
void TestSupplierWindows::enterMovesOnFromEveryKindOfField_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");
    QTest::newRow("name") << "EdNome"
                          << "PEÇAS"
                          << "EdCNPJ_CPF"
                          << "Nome"
                          << "PEÇAS";
    // The typed text begins with the list item Cheque but goes on, so it must be kept whole and
    // not replaced by that item.
    QTest::newRow("payment terms typed") << "CbCndPagamento"
                                         << "Cheque pré"
                                         << "EdDesconto"
                                         << "CndPagamento"
                                         << "Cheque pré";
    // Here the drop-down completes Bol to its item Boleto, and the completed text is what must be
    // stored.
    QTest::newRow("payment terms completed") << "CbCndPagamento"
                                             << "Bol"
                                             << "EdDesconto"
                                             << "CndPagamento"
                                             << "Boleto";
    // Nothing is typed: Enter alone must move on and leave the terms that the row already had.
    QTest::newRow("payment terms as they were") << "CbCndPagamento"
                                                << ""
                                                << "EdDesconto"
                                                << "CndPagamento"
                                                << "Dinheiro";
    QTest::newRow("discount") << "EdDesconto"
                              << "5"
                              << "EdEntregaDias"
                              << "Desconto"
                              << "5";
    // The phone box adds the signs itself, so ten bare digits are stored as (11)3333-4444.
    QTest::newRow("phone") << "EdTelefone"
                           << "1133334444"
                           << "CbSituacao"
                           << "Telefone"
                           << "(11)3333-4444";
}

// The operator reaches a field as the keyboard does (which selects a drop-down's text), types and
// presses Enter: the focus moves on, and what was typed is what the row stores.
void TestSupplierWindows::enterMovesOnFromEveryKindOfField() {
    QFETCH(QString, from);
    QFETCH(QString, typed);
    QFETCH(QString, to);
    QFETCH(QString, field);
    QFETCH(QString, stored);
    Query::run(m_test->db(), QStringLiteral("INSERT INTO \"tbfornecedor\" (\"Codigo\", \"Nome\", "
                                            "\"CndPagamento\") VALUES (1, 'A', 'Dinheiro')"));
    TF_Fornecedor window(m_test->context());
    window.show();
    QVERIFY(makeActive(&window));
    auto* box = childWidget<QWidget>(window, qPrintable(from));
    // The window must be active before this, or the focus would not arrive and the keys below
    // would have no target.
    box->setFocus(Qt::TabFocusReason);
    // Selecting the old text makes the typed one replace it; otherwise Bol would be added to
    // Dinheiro.
    if (auto* combo = qobject_cast<QComboBox*>(box))
        combo->lineEdit()->selectAll();
    else if (auto* line = qobject_cast<QLineEdit*>(box))
        line->selectAll();
    // The keys go to whichever widget holds the focus and not to box, as they would from a real
    // keyboard.
    typeText(QApplication::focusWidget(), typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), childWidget<QWidget>(window, qPrintable(to)));

    // With nothing typed there is no edit to save and no message to expect, so the row is read as
    // it was inserted.
    if (!typed.isEmpty()) {
        m_test->messages().expect(Suppliers::SavedMessage);
        QTest::mouseClick(childWidget<QPushButton>(window, "BtSalvar"), Qt::LeftButton);
    }
    // The column name is put into the text because a bound value cannot stand for a name. The
    // table has one row, so no condition is needed.
    QCOMPARE(Query::scalar(m_test->db(),
                           QStringLiteral("SELECT \"%1\" FROM \"tbfornecedor\"").arg(field))
                 .toString(),
             stored);
}

void TestSupplierWindows::everyWayOfLeavingKeepsWhatTheFieldShows_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");
    // Crosses four ways of leaving with four kinds of input, 16 rows in all. The way is part of
    // the row name, so a failure tells which of them lost the text.
    for (const char* way : {"Enter", "Tab", "click elsewhere", "Salvar"}) {
        QTest::addRow("completed payment terms, %s", way) << "CbCndPagamento"
                                                          << "Bol" << way << "CndPagamento"
                                                          << "Boleto";
        QTest::addRow("payment terms typed, %s", way) << "CbCndPagamento"
                                                      << "Cheque pré" << way << "CndPagamento"
                                                      << "Cheque pré";
        QTest::addRow("carrier, %s", way) << "EdTransportadora"
                                          << "RÁPIDO SUL" << way << "Transportadora"
                                          << "RÁPIDO SUL";
        QTest::addRow("delivery days, %s", way) << "EdEntregaDias"
                                                << "12" << way << "EntregaDias"
                                                << "12";
    }
}

// Whatever way the operator leaves a field, the row stores what the field showed when left
// (an editable drop-down may have completed the typed text).
void TestSupplierWindows::everyWayOfLeavingKeepsWhatTheFieldShows() {
    QFETCH(QString, from);
    QFETCH(QString, typed);
    QFETCH(QString, way);
    QFETCH(QString, field);
    QFETCH(QString, stored);
    Query::run(m_test->db(), QStringLiteral("INSERT INTO \"tbfornecedor\" (\"Codigo\", \"Nome\", "
                                            "\"CndPagamento\") VALUES (1, 'A', 'Dinheiro')"));
    TF_Fornecedor window(m_test->context());
    window.show();
    QVERIFY(makeActive(&window));
    auto* box = childWidget<QWidget>(window, qPrintable(from));
    box->setFocus(Qt::TabFocusReason);
    if (auto* combo = qobject_cast<QComboBox*>(box))
        combo->lineEdit()->selectAll();
    else if (auto* line = qobject_cast<QLineEdit*>(box))
        line->selectAll();
    typeText(QApplication::focusWidget(), typed);
    // Salvar has no branch below: for that way the click on the button further down is itself what
    // takes the operator out of the field.
    auto* save = childWidget<QPushButton>(window, "BtSalvar");
    if (way == QLatin1String("Enter"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    else if (way == QLatin1String("Tab"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    else if (way == QLatin1String("click elsewhere"))
        QTest::mouseClick(childWidget<QLineEdit>(window, "EdNome"), Qt::LeftButton);
    // Announced only now, after the field has been left: leaving it by the other ways keeps the
    // text in the open edit, and the save comes with the click.
    m_test->messages().expect(Suppliers::SavedMessage);
    QTest::mouseClick(save, Qt::LeftButton);
    // Read from the table and not from the box, since the box could show the right text while the
    // row holds another.
    QCOMPARE(Query::scalar(m_test->db(),
                           QStringLiteral("SELECT \"%1\" FROM \"tbfornecedor\"").arg(field))
                 .toString(),
             stored);
}

// As for the supplier window, the captions must match exactly, down to the blank at the end of the
// first one.
void TestSupplierWindows::companyWindowCaptions() {
    TF_Empresa window(m_test->context());
    QCOMPARE(window.windowTitle(), QStringLiteral("Empresa"));
    QCOMPARE(childWidget<QLabel>(window, "LbTitulo")->text(), QStringLiteral("Dados da Empresa"));
    QCOMPARE(formLabels(window),
             (words({"Nome ", "Endereço", "Bairro", "Ciadade", "Cep", "Cnpj / CPF", "IE / RG",
                     "Telefone", "Telefone2", "Telofone3", "Site", "Email", "Chave PIX",
                     "Nome do recebedor", "Cidade do recebedor"})));
    QStringList buttons;
    for (const char* name : {"BtSalvar", "BtDeletar", "BtSair"})
        buttons << childWidget<QPushButton>(window, name)->text();
    QCOMPARE(buttons, (words({"Salvar", "Deletar", "Sair"})));
    QCOMPARE(childWidget<QComboBox>(window, "CbUf")->count(), 27);
}

// Starts without a company row, so there is nothing to save or delete and both buttons must be
// off.
void TestSupplierWindows::companyEditEnablesSalvar() {
    TF_Empresa window(m_test->context());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* save = childWidget<QPushButton>(window, "BtSalvar");
    auto* name = childWidget<QLineEdit>(window, "EdEmpresa");
    QVERIFY(!save->isEnabled());
    QVERIFY(!childWidget<QPushButton>(window, "BtDeletar")->isEnabled());
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("LOJA"));
    // Salvar comes on while the text is still being typed, before the box is left.
    QVERIFY(save->isEnabled());
    // Enter moves on to the next box, as in the supplier window, and the edit stays open for the
    // save below.
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), childWidget<QLineEdit>(window, "EdEnd"));
    // No message is announced for this save, unlike in the supplier window.
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(!save->isEnabled());
    // Deletar comes on once there is a saved row to delete.
    QVERIFY(childWidget<QPushButton>(window, "BtDeletar")->isEnabled());
    QCOMPARE(Query::scalar(m_test->db(), QStringLiteral("SELECT \"Empresa\" FROM \"empresa\""))
                 .toString(),
             QStringLiteral("LOJA"));
    QTest::mouseClick(childWidget<QPushButton>(window, "BtSair"), Qt::LeftButton);
    QVERIFY(!window.isVisible());
}

// Creates both windows the way a menu command does, from the registry and not by their classes.
// This catches a window that was never registered or was tied to the wrong command.
void TestSupplierWindows::bothWindowsAreRegistered() {
    CommandWindows windows;
    registerSupplierWindows(windows);
    const LoggedUser user{1, QStringLiteral("SUP"), QStringLiteral("SUPERVISOR"),
                          QStringLiteral("S")};
    // The caller owns the window. It is a local here and so is destroyed before cleanup releases
    // the context.
    const std::unique_ptr<QDialog> suppliers =
        windows.create(MainCommand::Fornecedores, m_test->context(), user);
    const std::unique_ptr<QDialog> company =
        windows.create(MainCommand::CadastroEmpresa, m_test->context(), user);
    // Both pointers are checked before they are used, so a missing registration fails the test and
    // does not crash it.
    QVERIFY(suppliers && company);
    QCOMPARE(suppliers->objectName(), QStringLiteral("TF_Fornecedor"));
    QCOMPARE(company->objectName(), QStringLiteral("TF_Empresa"));
}

// Creates the QApplication that widgets need before the first window can be built.
QTEST_MAIN(TestSupplierWindows)
#include "tst_supplierwindows.moc"
