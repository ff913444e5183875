/*
 * Drives record windows through a table of cases and checks in the database that closing a window
 * stored what was typed. Each case holds its seed, the steps to the box, the text, the expected
 * messages and a query with its expected result; the data function turns it into one or two test
 * rows. Each row runs on its own context, accounts and registry, in a fixed order: seed, create,
 * show, reach, type, queue the messages, leave, then read the row back. Scripted messages are
 * attached to the application object, so main must build a GuardedApplication.
 */
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "apps/balcora/programwindows.h"
#include "common/ui/guardedapplication.h"
#include "common/ui/portuguesetranslations.h"
#include "data/query.h"
#include "finance/core/ledgerprofile.h"
#include "products/core/productlistkind.h"
#include "products/core/stockentries.h"
#include "registries/core/suppliers.h"
#include "shell/core/maincommands.h"
#include "shell/core/useraccounts.h"
#include "shell/ui/commandwindows.h"
#include "support/activewindow.h"
#include "support/testcontext.h"
#include "support/typing.h"
#include "web/ui/webwindows.h"

#include <functional>
#include <memory>

namespace {

// Escape is sent as a key press to the focused widget, while CloseBox calls close() on the window
// itself, so the two reach the window by different routes.
enum class Leave { Escape, CloseBox };

// One record window: the rows it opens on, how the operator reaches the box (a rename opened
// with "Editar"), what is typed there, what its save says or asks on leaving (answered Yes) and
// what the row then holds.
struct RecordCase {
    // Becomes part of the test row's name, as in "customers, Esc".
    const char* name;
    MainCommand command;
    // Runs before the window is created, so the window opens on these rows. Left empty when the
    // fresh context already holds what the case needs, as for the users case.
    std::function<void(TestContext&)> seed;
    // Runs once the window is shown and active. Left empty when the box can be typed in as soon as
    // the window opens.
    std::function<void(QDialog&)> reach;
    // The object name of the widget, also used as the failure text when it is missing or hidden.
    const char* box;
    QString typed;
    // Messages in the order they are queued. An empty list means that the window is expected to
    // close without showing one.
    QStringList onLeaving;
    QString query;
    // Compared as text with the single value the query gives, so a count is written "1".
    QString stored;
    // Esc goes back a field in windows that move between fields by Enter and Esc.
    bool escapeCloses = true;
};

// A rename of the name shown in the list of the window, as the operator starts one.
std::function<void(QDialog&)> renaming(const QString& name) {
    // The name is captured by value because the returned function runs long after the caller's
    // temporary string is gone.
    return [name](QDialog& window) {
        auto* grid = window.findChild<QAbstractItemView*>(QStringLiteral("GridCadastradas"));
        // Searches from the first row of the first column and stops at one hit. The match is on
        // the whole displayed text, so a longer name that merely contains this one is not picked.
        const QModelIndexList found = grid->model()->match(
            grid->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
        if (found.isEmpty())
            QTest::qFail("the name is not in the list", __FILE__, __LINE__);
        else
            grid->setCurrentIndex(found.first());
        // Clicked after the row is made current, since the rename must start on the seeded name.
        // The case's box is looked up only after this click.
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BtEditar")),
                          Qt::LeftButton);
    };
}

// A new stock entry of the product shown, its product, quantity and price typed.
void startingAnEntry(QDialog& window) {
    // The entry is started before any field is filled. The code typed next is that of the product
    // the case seeds, and Return is sent to the combo's inner line edit, where the typing went.
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BtNova")), Qt::LeftButton);
    auto* code = window.findChild<QComboBox*>(QStringLiteral("CbCodigo"));
    typeText(code->lineEdit(), QStringLiteral("7891234567895"));
    QTest::keyClick(code->lineEdit(), Qt::Key_Return);
    // The case's query later looks for this quantity, Qtd = 3, together with the invoice number
    // typed as the case's own text. The price uses a decimal comma.
    typeText(window.findChild<QLineEdit*>(QStringLiteral("EdQuantidade")), QStringLiteral("3"));
    typeText(window.findChild<QLineEdit*>(QStringLiteral("EdPrecoCompra")), QStringLiteral("2,5"));
}

std::function<void(TestContext&)> inserting(const QString& table, const QVariantMap& row) {
    // Table and row are copied into the function, which inserts them only when the test runs, into
    // that run's own database.
    return [table, row](TestContext& test) { test.db().insertRow(table, row); };
}

std::function<void(TestContext&)> listName(const ProductListKind& kind) {
    // The starting name differs from the NOVO that countOf looks for, so the count can reach 1
    // only through the rename.
    return inserting(kind.table, {{kind.field, QStringLiteral("PRIMEIRO")}});
}

QString countOf(const ProductListKind& kind) {
    // Gives 1 when exactly one row took the new name, 0 when the rename was not stored and 2 if it
    // also changed another row. For a kind with table T and field F it asks for the count in "T"
    // where "F" is NOVO.
    return QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"%2\" = 'NOVO'")
        .arg(kind.table, kind.field);
}

const QList<RecordCase>& cases() {
    // Built once on the first call and kept until the program ends, so the references and indexes
    // that the data function and the test take from it stay valid.
    static const QList<RecordCase> list = {
        {"customers",
         MainCommand::Clientes,
         [](TestContext& test) {
             test.build().customer({{QStringLiteral("Nome"), QStringLiteral("ANA")}});
         },
         {},
         "EdNome",
         QStringLiteral("BEATRIZ"),
         {},
         QStringLiteral("SELECT \"Nome\" FROM \"tbCliente\""),
         QStringLiteral("BEATRIZ")},
        {"suppliers",
         MainCommand::Fornecedores,
         inserting(QStringLiteral("tbfornecedor"),
                   {{QStringLiteral("Codigo"), 1}, {QStringLiteral("Nome"), QStringLiteral("A")}}),
         {},
         "EdNome",
         QStringLiteral("ACME"),
         {Suppliers::SavedMessage},
         QStringLiteral("SELECT \"Nome\" FROM \"tbfornecedor\""),
         QStringLiteral("ACME")},
        {"employees",
         MainCommand::Funcionarios,
         [](TestContext& test) {
             test.build().employee({{QStringLiteral("Nome"), QStringLiteral("ANA")}});
         },
         {},
         "EdNome",
         QStringLiteral("BETO"),
         {},
         QStringLiteral("SELECT \"Nome\" FROM \"tbFunciocario\""),
         QStringLiteral("BETO")},
        {"roles",
         MainCommand::Funcao,
         inserting(QStringLiteral("tbFuncao"),
                   {{QStringLiteral("Funcao"), QStringLiteral("CAIXA")}}),
         renaming(QStringLiteral("CAIXA")),
         "EdFuncao",
         QStringLiteral("GERENTE"),
         {},
         QStringLiteral("SELECT COUNT(*) FROM \"tbFuncao\" WHERE \"Funcao\" = 'GERENTE'"),
         QStringLiteral("1")},
        {"categories",
         MainCommand::Categorias,
         listName(ProductListKind::categories()),
         renaming(QStringLiteral("PRIMEIRO")),
         "EdRenomear",
         QStringLiteral("NOVO"),
         {},
         countOf(ProductListKind::categories()),
         QStringLiteral("1")},
        {"brands",
         MainCommand::Marcas,
         listName(ProductListKind::brands()),
         renaming(QStringLiteral("PRIMEIRO")),
         "EdRenomear",
         QStringLiteral("NOVO"),
         {},
         countOf(ProductListKind::brands()),
         QStringLiteral("1")},
        {"units",
         MainCommand::Medidas,
         listName(ProductListKind::units()),
         renaming(QStringLiteral("PRIMEIRO")),
         "EdRenomear",
         QStringLiteral("NOVO"),
         {},
         countOf(ProductListKind::units()),
         QStringLiteral("1")},
        {"products",
         MainCommand::Produtos,
         [](TestContext& test) { test.build().product(7891234567895.0); },
         {},
         "EdDescricao",
         QStringLiteral("PARAFUSO"),
         {},
         QStringLiteral("SELECT \"Descricao\" FROM \"tbProdutos\""),
         QStringLiteral("PARAFUSO")},
        {"stock entries",
         MainCommand::EntradaReposicao,
         [](TestContext& test) { test.build().product(7891234567895.0); },
         startingAnEntry,
         "EdNotaFiscal",
         QStringLiteral("123"),
         {StockEntries::SaveQuestion},
         QStringLiteral("SELECT COUNT(*) FROM \"tbReposicao\" WHERE \"Qtd\" = 3 AND "
                        "\"NFiscal\" = 123 AND \"Finalizada\" = 'S'"),
         QStringLiteral("1")},
        {"users",
         MainCommand::CadastroUsuarios,
         {},
         {},
         "EdNome",
         QStringLiteral("CHEFE"),
         {},
         QStringLiteral("SELECT \"NOME\" FROM \"USUARIOS\" WHERE \"LOGIN\" = 'SUP'"),
         QStringLiteral("CHEFE")},
        {"receipts",
         MainCommand::Recibo,
         inserting(QStringLiteral("cadastro"), {{QStringLiteral("Codigo"), 1},
                                                {QStringLiteral("Reci"), QStringLiteral("ANA")}}),
         {},
         "EdReferente",
         QStringLiteral("ALUGUEL"),
         {},
         QStringLiteral("SELECT \"Referente\" FROM \"cadastro\""),
         QStringLiteral("ALUGUEL"),
         false},
        {"promissory notes",
         MainCommand::NotaPromissoria,
         inserting(QStringLiteral("BD_NP"), {{QStringLiteral("Codigo"), 1}}),
         {},
         "EdMsg",
         QStringLiteral("NA LOJA"),
         {},
         QStringLiteral("SELECT \"Msg\" FROM \"BD_NP\""),
         QStringLiteral("NA LOJA"),
         false},
        {"receivables",
         MainCommand::ContasReceber,
         inserting(QStringLiteral("tbreceber"),
                   {{QStringLiteral("Codigo"), 1},
                    {QStringLiteral("Fantasia"), QStringLiteral("LOJA")},
                    {QStringLiteral("Nome"), QStringLiteral("ANA")},
                    {QStringLiteral("Valordocumento"), 10.0},
                    {QStringLiteral("DataVencimento"), QDate(2027, 1, 10)}}),
         {},
         "DBMemoObs",
         QStringLiteral("LIGAR ANTES"),
         {LedgerProfile::receivables().savedMessage},
         QStringLiteral("SELECT \"Observacoes\" FROM \"tbreceber\""),
         QStringLiteral("LIGAR ANTES"),
         false},
        {"payables",
         MainCommand::ContasPagar,
         inserting(QStringLiteral("tbpagar"),
                   {{QStringLiteral("Codigo"), 1},
                    {QStringLiteral("Fantasia"), QStringLiteral("LUZ")},
                    {QStringLiteral("Valordocumento"), 10.0},
                    {QStringLiteral("DataVencimento"), QDate(2027, 1, 10)}}),
         {},
         "DBMemoObs",
         QStringLiteral("DEBITO"),
         {LedgerProfile::payables().savedMessage},
         QStringLiteral("SELECT \"Intrucao\" FROM \"tbpagar\""),
         QStringLiteral("DEBITO"),
         false},
    };
    return list;
}

// Selects the old content so that the typed text replaces it instead of being added to it. A combo
// box without a line edit, or a widget of another kind, is left as it is.
void selectAll(QWidget* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(box))
        memo->selectAll();
}

} // namespace

// Lets Leave travel through QTest's data table as a QVariant. The macro has to stand at global
// scope, hence its place after the unnamed namespace.
Q_DECLARE_METATYPE(Leave)

// Every record window keeps what the operator typed when it is closed by Esc or by its close
// box: its own save runs, with the messages it shows, and the row is stored.
class TestRecordWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(installPortugueseTranslations(*qApp)); }

    void closingStoresWhatWasTyped_data();
    void closingStoresWhatWasTyped();
};

// Passes the index of a case rather than the case, so RecordCase needs no metatype. A case with
// escapeCloses false gets only its close box row: customers gives two rows, receipts one.
void TestRecordWindows::closingStoresWhatWasTyped_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<Leave>("leave");
    for (int i = 0; i < cases().size(); ++i) {
        const RecordCase& c = cases().at(i);
        if (c.escapeCloses)
            QTest::addRow("%s, Esc", c.name) << i << Leave::Escape;
        QTest::addRow("%s, close box", c.name) << i << Leave::CloseBox;
    }
}

void TestRecordWindows::closingStoresWhatWasTyped() {
    QFETCH(int, index);
    QFETCH(Leave, leave);
    const RecordCase& c = cases().at(index);
    // Declared first so that it is destroyed last: accounts uses its database and settings, and
    // the windows made below use accounts.
    TestContext test;
    UserAccounts accounts(test.db(), test.settings());
    CommandWindows windows;
    registerProgramWindows(windows, accounts);
    if (c.seed)
        c.seed(test);
    // Attached before the window is created, so that messages shown from then on go to the script.
    static_cast<GuardedApplication*>(qApp)->setMessages(&test.messages());
    // The login matches the one in the users case's query, so that case edits the account of the
    // logged user.
    const LoggedUser user{1, QStringLiteral("SUP"), QStringLiteral("SUPERVISOR"),
                          QStringLiteral("S")};
    std::unique_ptr<QDialog> window = windows.create(c.command, test.context(), user);
    QVERIFY(window);
    // Shown with show() and not exec(), so the steps below run straight on without a nested event
    // loop.
    window->show();
    QVERIFY(makeActive(window.get()));
    if (c.reach)
        c.reach(*window);
    auto* box = window->findChild<QWidget*>(QString::fromLatin1(c.box));
    QVERIFY2(box && box->isVisible(), c.box);
    box->setFocus(Qt::TabFocusReason);
    selectAll(box);
    // Typed into whichever widget holds the focus, because a box may hand its focus to an inner
    // widget.
    typeText(QApplication::focusWidget(), c.typed);
    // Queued only now, after the reaching and typing, so these answers are meant for the leaving
    // alone.
    for (const QString& message : c.onLeaving)
        test.messages().expect(message, Messages::Button::Yes);
    if (leave == Leave::Escape)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else
        window->close();
    QVERIFY(!window->isVisible());
    // A closed window is not enough: an expected message that never appeared also fails the row,
    // and the failure names what is still pending.
    QVERIFY2(test.messages().done(), qPrintable(test.messages().pending()));
    // The window is destroyed before the query, so the value read is what the database holds and
    // not something still pending in the window.
    window.reset();
    static_cast<GuardedApplication*>(qApp)->setMessages(nullptr);
    test.test().unlockUsers();
    QCOMPARE(Query::scalar(test.db(), c.query).toString(), c.stored);
}

int main(int argc, char* argv[]) {
    prepareWebViews();
    // Must be this type, since the test casts qApp to it without a check to attach the messages.
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Balcora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Balcora"));
    TestRecordWindows test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recordwindows.moc"
