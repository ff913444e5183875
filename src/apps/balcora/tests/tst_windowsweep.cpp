#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "apps/balcora/programwindows.h"
#include "common/ui/guardedapplication.h"
#include "common/ui/portuguesetranslations.h"
#include "common/ui/windowtitle.h"
#include "data/database.h"
#include "data/schema.h"
#include "sales/core/till.h"
#include "service_orders/core/serviceorder.h"
#include "shell/core/maincommands.h"
#include "shell/core/useraccounts.h"
#include "shell/ui/commandwindows.h"
#include "support/activewindow.h"
#include "support/testcontext.h"

#include <functional>
#include <memory>

Q_DECLARE_METATYPE(MainCommand)

namespace {

// The caption under which the operator finds a command: its button or its menu entry.
void collectCaptions(const std::vector<MainMenuEntry>& entries, QMap<MainCommand, QString>& out) {
    for (const MainMenuEntry& entry : entries) {
        if (entry.command && !out.contains(*entry.command))
            out.insert(*entry.command, entry.caption);
        collectCaptions(entry.entries, out);
    }
}

QString captionOf(MainCommand command) {
    QMap<MainCommand, QString> captions;
    for (const MainButton& button : MainCommands::buttons())
        captions.insert(button.command, button.caption);
    collectCaptions(MainCommands::menus(), captions);
    // The status search opens from the reports window, not from a menu.
    captions.insert(MainCommand::PesquisaAndamentoOS, QStringLiteral("Pesquisa Andamento O.S"));
    QString caption = captions.value(command, QStringLiteral("comando %1").arg(int(command)));
    return caption.remove(QLatin1Char('&'));
}

// The controls the focus can reach in a window, in tab order, as Tab walks them.
QList<QWidget*> focusableFields(QWidget* window) {
    QList<QWidget*> fields;
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        if (w->window() == window && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            fields << w;
    return fields;
}

QString describe(const QWidget* w) {
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

enum class Leave { Escape, CloseBox };

// The smallest screen the shop uses, and the desktop's title bar above each window.
constexpr QSize Screen(1366, 768);
constexpr int TitleBarHeight = 32;

// The least a window can be made: what its layout needs, or more when it says so.
QSize leastSize(const QWidget* window) {
    return window->minimumSizeHint().expandedTo(window->minimumSize());
}

// Every text a window shows of its own: title, captions, tabs, tips, list items and headings.
QStringList shownTexts(QWidget* window) {
    QStringList texts{window->windowTitle()};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        texts << w->toolTip();
        if (auto* label = qobject_cast<QLabel*>(w))
            texts << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            texts << button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            texts << group->title();
        else if (auto* line = qobject_cast<QLineEdit*>(w))
            texts << line->placeholderText();
        else if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model())
            for (int column = 0; column < view->model()->columnCount(); ++column)
                texts << view->model()->headerData(column, Qt::Horizontal).toString();
    }
    texts.removeAll(QString());
    return texts;
}

// Words of the text that are English and never Portuguese (Qt's own texts untranslated, a
// library's message); "OK", "Email", "Login" and "Status" are at home in Portuguese.
QStringList englishWords(const QString& text) {
    static const QStringList english = {
        QStringLiteral("the"),      QStringLiteral("and"),     QStringLiteral("of"),
        QStringLiteral("cancel"),   QStringLiteral("yes"),     QStringLiteral("close"),
        QStringLiteral("save"),     QStringLiteral("open"),    QStringLiteral("print"),
        QStringLiteral("file"),     QStringLiteral("edit"),    QStringLiteral("search"),
        QStringLiteral("error"),    QStringLiteral("warning"), QStringLiteral("name"),
        QStringLiteral("date"),     QStringLiteral("page"),    QStringLiteral("next"),
        QStringLiteral("previous"), QStringLiteral("first"),   QStringLiteral("last"),
        QStringLiteral("new"),      QStringLiteral("delete"),  QStringLiteral("apply"),
        QStringLiteral("reset"),    QStringLiteral("help"),    QStringLiteral("select"),
        QStringLiteral("value"),    QStringLiteral("invalid"), QStringLiteral("valid"),
        QStringLiteral("not"),      QStringLiteral("is"),      QStringLiteral("unknown"),
        QStringLiteral("none"),     QStringLiteral("column"),  QStringLiteral("row"),
        QStringLiteral("today"),    QStringLiteral("month"),   QStringLiteral("year"),
    };
    QStringList found;
    static const QRegularExpression nonLetters(QStringLiteral("[^\\p{L}]+"));
    for (const QString& word : text.split(nonLetters, Qt::SkipEmptyParts))
        if (english.contains(word.toLower()))
            found << word;
    return found;
}

// What a window legitimately shows while the sweep walks it: on entering a field (by its object
// name) and on being left. Everything else it shows fails the test.
struct WindowScript {
    QMap<QString, QString> onEntering;
    QStringList onLeaving; // answered Yes
    // The window stays after the message, as it must (the till with its new sale open); the sweep
    // then closes it as the window itself does once the sale is settled.
    bool staysOpen = false;
    bool escapeGoesBack = false;
};

WindowScript scriptFor(MainCommand command) {
    WindowScript script;
    switch (command) {
    case MainCommand::Vendas:
        // The till opens a new sale, and an open sale keeps the till open.
        script.onLeaving << Till::LeaveOpenSaleMessage;
        script.staysOpen = true;
        break;
    case MainCommand::OrdemServico:
        script.onEntering.insert(
            QStringLiteral("DBEditData"),
            QStringLiteral("Atenção! Clique no botão Nova OS para iniciar uma Ordem de Serviço"));
        script.onLeaving << ServiceOrder::LeaveQuestion;
        break;
    case MainCommand::PesquisaAndamentoOS:
    case MainCommand::Recibo:
    case MainCommand::NotaPromissoria:
        script.escapeGoesBack = true;
        break;
    default:
        break;
    }
    return script;
}

// A fresh program for one run: a new database with a row in the main tables, the command
// registry as the program builds it and a stand-in for the main window as the dialogs' parent.
class Program {
public:
    enum class Data { Plain, LongTexts };

    explicit Program(Data data = Data::Plain)
        : m_accounts(m_test.db(), m_test.settings()) {
        registerProgramWindows(m_windows, m_accounts);
        if (data == Data::LongTexts)
            fillWithLongTexts();
        else {
            m_test.build().product(7891234567895.0);
            m_test.build().customer();
            m_test.build().employee();
        }
        static_cast<GuardedApplication*>(qApp)->setMessages(&m_test.messages());
        m_mainWindow.setObjectName(QStringLiteral("FormMenu"));
        m_mainWindow.resize(1024, 720);
        m_mainWindow.show();
        if (!makeActive(&m_mainWindow))
            QTest::qFail("the main window did not become active", __FILE__, __LINE__);
    }
    ~Program() { static_cast<GuardedApplication*>(qApp)->setMessages(nullptr); }

    RecordingMessages& messages() { return m_test.messages(); }
    const CommandWindows& windows() const { return m_windows; }

    // Opens the command's window as the main window does (fresh, modal over it) and runs act
    // inside its event loop once the window is active; the window is freed after it closes.
    void run(MainCommand command, const std::function<void(QDialog*)>& act) {
        const LoggedUser user{1, QStringLiteral("SUP"), QStringLiteral("SUPERVISOR"),
                              QStringLiteral("S")};
        std::unique_ptr<QDialog> window = m_windows.create(command, m_test.context(), user);
        if (!window) {
            QTest::qFail("the command has no window", __FILE__, __LINE__);
            return;
        }
        window->setParent(&m_mainWindow, window->windowFlags() | Qt::Dialog);
        window->setWindowModality(Qt::ApplicationModal);
        QPointer<QDialog> guarded(window.get());
        QTimer::singleShot(0, window.get(), [guarded, act] {
            if (!makeActive(guarded.data()))
                QTest::qFail("the window did not become active", __FILE__, __LINE__);
            else
                act(guarded.data());
            // A window that refused to close is ended here, so that the sweep goes on.
            if (guarded && guarded->isVisible()) {
                QTest::qFail(qPrintable(describe(guarded) + QStringLiteral(" did not close")),
                             __FILE__, __LINE__);
                guarded->QDialog::done(QDialog::Rejected);
            }
        });
        window->exec();
    }

private:
    // A row in each registry whose texts fill their fields: the longest names a shop can type.
    void fillWithLongTexts() {
        Builders& build = m_test.build();
        build.customer(longTexts(QStringLiteral("tbCliente")));
        build.product(7891234567895.0, longTexts(QStringLiteral("tbProdutos")));
        QVariantMap employee = longTexts(QStringLiteral("tbFunciocario"));
        employee.insert(QStringLiteral("Funcao"), QStringLiteral("TÉCNICO"));
        build.employee(employee);
        for (const QString& table : {QStringLiteral("tbfornecedor"), QStringLiteral("tbFuncao"),
                                     QStringLiteral("tbCategoria"), QStringLiteral("tbMarcas"),
                                     QStringLiteral("tbMedidas"), QStringLiteral("empresa")})
            m_test.db().insertRow(table, longTexts(table));
        build.stockEntry(7891234567895.0, 3, longTexts(QStringLiteral("tbReposicao")));
        QVariantMap order = longTexts(QStringLiteral("TOrdemServico"));
        order.remove(QStringLiteral("Andamento"));
        order.remove(QStringLiteral("ForPagamento"));
        build.serviceOrder(order, {{7891234567895.0, 1, 10.0}});
    }

    // The table's text fields, each as long as it may be (memos a long paragraph).
    QVariantMap longTexts(const QString& table) {
        static const QString words =
            QStringLiteral("PARAFUSO SEXTAVADO 1/4 X 2\" INOX COM PORCA E ARRUELA ").repeated(10);
        QVariantMap fields;
        for (const FieldDef& field : m_test.db().schema().table(table)->fields)
            if (field.isText() && (field.width == 0 || field.width >= 10))
                fields.insert(field.name, words.left(field.width == 0 ? 400 : field.width));
        return fields;
    }

    TestContext m_test;
    UserAccounts m_accounts;
    CommandWindows m_windows;
    QWidget m_mainWindow;
};

} // namespace

// Opens every window of the main window's commands, puts the focus in each of its fields in
// turn and closes it, by Esc and by its close box. No handler may fail while the window goes
// away: an exception reaches the application's guard, whose error box the scripted messages
// refuse, and without the guard the program would end.
class TestWindowSweep : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(installPortugueseTranslations(*qApp)); }

    void everyWindowClosesFromEveryField_data();
    void everyWindowClosesFromEveryField();
    void everyWindowFitsTheScreenWithLongTexts_data() { everyWindowClosesFromEveryField_data(); }
    void everyWindowFitsTheScreenWithLongTexts();
    void noWindowShowsEnglish_data() { everyWindowClosesFromEveryField_data(); }
    void noWindowShowsEnglish();
    void gridsAreHeadedByTheWindowsCaptions_data();
    void gridsAreHeadedByTheWindowsCaptions();

private:
    // One run: the focus into the field-th field, then leave. False when the window has no
    // such field.
    bool leaveFromField(MainCommand command, int field, Leave leave);
};

void TestWindowSweep::everyWindowClosesFromEveryField_data() {
    QTest::addColumn<MainCommand>("command");
    Program program;
    for (MainCommand command : program.windows().commands())
        QTest::newRow(qPrintable(captionOf(command))) << command;
}

void TestWindowSweep::everyWindowClosesFromEveryField() {
    QFETCH(MainCommand, command);
    for (Leave leave : {Leave::Escape, Leave::CloseBox}) {
        int field = 0;
        while (leaveFromField(command, field, leave))
            ++field;
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(field > 0, "the window has no field");
    }
}

bool TestWindowSweep::leaveFromField(MainCommand command, int field, Leave leave) {
    const WindowScript script = scriptFor(command);
    Program program;
    bool found = false;
    QString where;
    program.run(command, [&](QDialog* window) {
        const QList<QWidget*> fields = focusableFields(window);
        if (field >= fields.size()) {
            window->QDialog::done(QDialog::Rejected);
            return;
        }
        found = true;
        QWidget* target = fields[field];
        where = describe(target);
        if (script.onEntering.contains(target->objectName()))
            program.messages().expect(script.onEntering.value(target->objectName()));
        // Some fields send the focus elsewhere on entering; the window is left from there.
        target->setFocus(Qt::TabFocusReason);
        for (const QString& question : script.onLeaving)
            program.messages().expect(question, Messages::Button::Yes);
        if (leave == Leave::Escape) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            if (script.escapeGoesBack && window->isVisible())
                window->close();
        } else {
            window->close();
        }
        if (script.staysOpen) {
            if (!window->isVisible())
                QTest::qFail("the window closed where it must stay", __FILE__, __LINE__);
            window->done(QDialog::Accepted);
        }
    });
    if (!program.messages().done())
        QTest::qFail(
            qPrintable(QStringLiteral("expected and not shown: ") + program.messages().pending()),
            __FILE__, __LINE__);
    if (QTest::currentTestFailed()) {
        QTest::qFail(qPrintable(QStringLiteral("leaving by %1 from %2")
                                    .arg(leave == Leave::Escape ? QStringLiteral("Esc")
                                                                : QStringLiteral("the close box"),
                                         where)),
                     __FILE__, __LINE__);
        return false;
    }
    return found;
}

void TestWindowSweep::everyWindowFitsTheScreenWithLongTexts() {
    QFETCH(MainCommand, command);
    QSize plainLeast;
    {
        Program program;
        program.run(command, [&](QDialog* window) {
            plainLeast = leastSize(window);
            window->done(QDialog::Rejected);
        });
    }
    QStringList faults;
    Program program(Program::Data::LongTexts);
    program.run(command, [&](QDialog* window) {
        const QSize least = leastSize(window);
        if (least.width() > plainLeast.width())
            faults << QStringLiteral("long texts widen it from %1 to %2 pixels")
                          .arg(plainLeast.width())
                          .arg(least.width());
        // The window as the desktop shows it, title bar included.
        const QSize frame = window->size().expandedTo(least) + QSize(0, TitleBarHeight);
        if (frame.width() > Screen.width() || frame.height() > Screen.height())
            faults << QStringLiteral("%1 × %2 does not fit %3 × %4")
                          .arg(frame.width())
                          .arg(frame.height())
                          .arg(Screen.width())
                          .arg(Screen.height());
        if (window->width() < titleBarWidth(window))
            faults << QStringLiteral("its title \"%1\" is cut: %2 pixels wide, the title needs %3")
                          .arg(window->windowTitle())
                          .arg(window->width())
                          .arg(titleBarWidth(window));
        window->done(QDialog::Rejected);
    });
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void TestWindowSweep::noWindowShowsEnglish() {
    QFETCH(MainCommand, command);
    QStringList english;
    Program program;
    program.run(command, [&](QDialog* window) {
        for (const QString& text : shownTexts(window))
            for (const QString& word : englishWords(text))
                english << QStringLiteral("%1 (in \"%2\")").arg(word, text);
        window->done(QDialog::Rejected);
    });
    QVERIFY2(english.isEmpty(), qPrintable(english.join(QStringLiteral(", "))));
}

void TestWindowSweep::gridsAreHeadedByTheWindowsCaptions_data() {
    QTest::addColumn<MainCommand>("command");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QStringList>("headings");
    const auto row = [](const char* name, MainCommand command, const char* container,
                        const char* grid, std::initializer_list<const char*> headings) {
        QStringList list;
        for (const char* heading : headings)
            list << QString::fromUtf8(heading);
        QTest::newRow(name) << command << QString::fromLatin1(container)
                            << QString::fromLatin1(grid) << list;
    };
    row("roles", MainCommand::Funcao, "", "GridCadastradas", {"Função"});
    row("categories", MainCommand::Categorias, "", "GridCadastradas", {"Categoria"});
    row("brands", MainCommand::Marcas, "", "GridCadastradas", {"Marcas"});
    row("units", MainCommand::Medidas, "", "GridCadastradas", {"Medidas"});
    row("products", MainCommand::Produtos, "PanelLocalizar", "GridProdutos",
        {"Codigo", "Descrição", "Preço Venda"});
    row("stock entry picker", MainCommand::EntradaReposicao, "GrupoProdutos", "GridProdutos",
        {"Codigo", "Produto", "Marca", "Valor"});
    row("labels", MainCommand::EmitirEtiquetas, "", "GridProdutos",
        {"Codigo", "Descrição", "Valor", "Unidade", "Marca", "Categoria"});
}

void TestWindowSweep::gridsAreHeadedByTheWindowsCaptions() {
    QFETCH(MainCommand, command);
    QFETCH(QString, container);
    QFETCH(QString, grid);
    QFETCH(QStringList, headings);
    QStringList shown;
    Program program;
    program.run(command, [&](QDialog* window) {
        const QWidget* inside =
            container.isEmpty() ? window : window->findChild<QWidget*>(container);
        const auto* view = inside ? inside->findChild<QAbstractItemView*>(grid) : nullptr;
        if (view)
            for (int column = 0; column < view->model()->columnCount(); ++column)
                shown << view->model()->headerData(column, Qt::Horizontal).toString();
        window->done(QDialog::Rejected);
    });
    QCOMPARE(shown, headings);
}

int main(int argc, char* argv[]) {
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Balcora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Balcora"));
    TestWindowSweep test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowsweep.moc"
