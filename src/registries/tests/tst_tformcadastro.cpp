#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "common/settings.h"
#include "data/query.h"
#include "platform/programlauncher.h"
#include "platform/urlopener.h"
#include "registries/core/customers.h"
#include "registries/ui/customerwindows.h"
#include "registries/ui/tformcadastro.h"
#include "shell/core/appcontext.h"
#include "shell/ui/commandwindows.h"
#include "support/captureprinter.h"
#include "support/builders.h"
#include "support/fixedclock.h"
#include "support/recordingmessages.h"
#include "support/testdatabase.h"
#include "support/typing.h"

#include <memory>

namespace {

class RecordingUrls final : public UrlOpener {
public:
    bool open(const QUrl& url) override {
        opened << url;
        return true;
    }
    QList<QUrl> opened;
};

template <typename T> T* child(const QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

QString enabledButtons(const QWidget& window) {
    QStringList on;
    for (const char* name : {"BtPrimeiro", "BtAnterior", "BtProximo", "BtUltimo"})
        if (child<QToolButton>(window, name)->isEnabled())
            on << QString::fromLatin1(name);
    for (const char* name : {"BtNovo", "BtGravar", "BtCancelar", "BtDeletar", "BtImprimir"})
        if (child<QPushButton>(window, name)->isEnabled())
            on << QString::fromLatin1(name);
    return on.join(QLatin1Char(' '));
}

} // namespace

class TestTFormCadastro : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void captionsAndOpeningRow();
    void registeredCommandOpensTheWindow();
    void typingEnablesGravarAndSaving();
    void enterMovesOnAndLeavingCepFillsTheAddress();
    void localizarAndTheNameList();
    void deleteFollowsTheLevel_data();
    void deleteFollowsTheLevel();
    void listingPeriodKeysAndPageChange();

private:
    std::unique_ptr<TFormCadastro> makeWindow(const QString& level = QStringLiteral("S")) {
        LoggedUser user;
        user.level = level;
        auto window = std::make_unique<TFormCadastro>(*m_context, user);
        window->setPostalCodeService([this](const QString& cep) {
            m_asked << cep;
            PostalCodeLookup::Result result;
            result.ok = true;
            result.fields = {{QStringLiteral("Endereco"), QStringLiteral("Rua das Flores")},
                             {QStringLiteral("CARRO"), QStringLiteral("Centro")},
                             {QStringLiteral("Cidade"), QStringLiteral("Campinas")},
                             {QStringLiteral("UF"), QStringLiteral("SP")}};
            return result;
        });
        return window;
    }
    void showAndActivate(QWidget& window) {
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    std::unique_ptr<TestDatabase> m_test;
    std::unique_ptr<Builders> m_builders;
    Settings m_settings;
    FixedClock m_clock{QDateTime(QDate(2026, 4, 15), QTime(9, 0))};
    std::unique_ptr<RecordingMessages> m_messages;
    RecordingUrls m_urls;
    std::unique_ptr<ProgramLauncher> m_launcher;
    CapturePrinter m_printer;
    std::unique_ptr<AppContext> m_context;
    QStringList m_asked;
};

void TestTFormCadastro::init() {
    m_test = std::make_unique<TestDatabase>();
    m_builders = std::make_unique<Builders>(m_test->db());
    m_messages = std::make_unique<RecordingMessages>();
    m_launcher = std::make_unique<ProgramLauncher>(m_test->folder());
    m_context = std::make_unique<AppContext>(
        AppContext{m_test->db(), m_settings, m_clock, *m_messages, ProgramFolders(m_test->folder()),
                   m_urls, *m_launcher, m_printer});
    m_asked.clear();
    m_builders->customer({{QStringLiteral("Nome"), QStringLiteral("BRUNO")}});
    m_builders->customer({{QStringLiteral("Nome"), QStringLiteral("ANA")}});
    m_builders->customer({{QStringLiteral("Nome"), QStringLiteral("CARLA SILVA")},
                          {QStringLiteral("Email"), QStringLiteral("carla@exemplo.com.br")}});
}

void TestTFormCadastro::cleanup() {
    QVERIFY2(m_messages->done(), qPrintable(m_messages->pending()));
    m_context.reset();
    m_launcher.reset();
    m_messages.reset();
    m_builders.reset();
    m_test.reset();
}

void TestTFormCadastro::captionsAndOpeningRow() {
    const auto window = makeWindow();
    QCOMPARE(window->objectName(), QStringLiteral("TFormCadastro"));
    QCOMPARE(window->windowTitle(), QStringLiteral("CADASTRO DE CIENTES"));
    auto* pages = child<QTabWidget>(*window, "PageControl1");
    QCOMPARE(pages->tabText(0), QStringLiteral("Cadastro"));
    QCOMPARE(pages->tabText(1), QStringLiteral("Listagem"));
    QStringList captions;
    for (const char* name : {"BtNovo", "BtGravar", "BtCancelar", "BtDeletar", "BtImprimir",
                             "BtSair", "BtEmail", "BtOK", "BtImprimirLista"})
        captions << child<QPushButton>(*window, name)->text();
    QCOMPARE(captions, (QStringList{QStringLiteral("&Novo"), QStringLiteral("&Gravar"),
                                    QStringLiteral("Cancelar"), QStringLiteral("&Deletar"),
                                    QStringLiteral("&Imprimir"), QStringLiteral("&SAIR"),
                                    QStringLiteral("email"), QStringLiteral("&OK"),
                                    QStringLiteral("Imprimir lista")}));
    QCOMPARE(child<QPushButton>(*window, "BtEmail")->toolTip(),
             QStringLiteral("Enviar Email via Outlook!"));
    QCOMPARE(child<QLabel>(*window, "LbCodigo")->text(), QStringLiteral("Código"));
    QStringList labels;
    for (const QLabel* label : window->findChildren<QLabel*>())
        labels << label->text();
    for (const char* caption : {"Data", "Nome", "CPF/CNPJ", "RG / IE", "Fone", "Celular", "CEP",
                                "Bairro", "Cidade", "UF", "Contato", "Email", "Localizar"})
        QVERIFY2(labels.contains(QString::fromLatin1(caption)), caption);
    QVERIFY(labels.contains(QStringLiteral("Endereço")));
    QVERIFY(labels.contains(QStringLiteral("Observação")));
    QCOMPARE(child<QGroupBox>(*window, "PanelPeriodo")->title(),
             QStringLiteral("Entre com um período"));
    auto* states = child<QComboBox>(*window, "CbUF");
    QCOMPARE(states->count(), 28);
    QCOMPARE(states->itemText(0), QString());
    QCOMPARE(states->itemText(27), QStringLiteral("AM"));

    // Opened on the highest code, with every name listed in order and the current one chosen.
    QCOMPARE(child<QLineEdit>(*window, "EdCodigo")->text(), QStringLiteral("000003"));
    QCOMPARE(child<QLineEdit>(*window, "EdNome")->text(), QStringLiteral("CARLA SILVA"));
    QCOMPARE(child<QLineEdit>(*window, "EdNome")->maxLength(), 50);
    QCOMPARE(child<QLineEdit>(*window, "EdCEP")->inputMask(), QStringLiteral("99999-000;_"));
    auto* names = child<QListView>(*window, "ListaNomes");
    QCOMPARE(names->model()->rowCount(), 3);
    QCOMPARE(names->model()->index(0, 0).data().toString(), QStringLiteral("ANA"));
    QCOMPARE(names->currentIndex().row(), 2);
    QCOMPARE(enabledButtons(*window),
             QStringLiteral("BtPrimeiro BtAnterior BtNovo BtDeletar BtImprimir"));
}

void TestTFormCadastro::registeredCommandOpensTheWindow() {
    CommandWindows windows;
    registerCustomerWindows(windows);
    QVERIFY(windows.has(MainCommand::Clientes));
    const auto window = windows.create(MainCommand::Clientes, *m_context, LoggedUser{});
    QVERIFY(qobject_cast<TFormCadastro*>(window.get()));
    QCOMPARE(child<QLineEdit>(*window, "EdCodigo")->text(), QStringLiteral("000003"));
}

void TestTFormCadastro::typingEnablesGravarAndSaving() {
    const auto window = makeWindow();
    showAndActivate(*window);
    auto* name = child<QLineEdit>(*window, "EdNome");
    auto* code = child<QLineEdit>(*window, "EdCodigo");
    QTest::mouseClick(child<QPushButton>(*window, "BtNovo"), Qt::LeftButton);
    QCOMPARE(window->focusWidget(), name);
    QCOMPARE(code->text(), QStringLiteral("000004"));
    QCOMPARE(child<QLineEdit>(*window, "EdData")->text(), QStringLiteral("15/04/2026"));
    QCOMPARE(enabledButtons(*window), QStringLiteral("BtGravar BtCancelar BtImprimir"));
    typeText(name, QStringLiteral("JOÃO"));
    // A code box takes digits only.
    QTest::keyClicks(code, QStringLiteral("x"));
    QCOMPARE(code->text(), QStringLiteral("000004"));
    QTest::mouseClick(child<QPushButton>(*window, "BtGravar"), Qt::LeftButton);
    QCOMPARE(
        Query::scalar(m_test->db(),
                      QStringLiteral("SELECT \"Nome\" FROM \"tbCliente\" WHERE \"Codigo\" = 4"))
            .toString(),
        QStringLiteral("JOÃO"));
    QCOMPARE(enabledButtons(*window),
             QStringLiteral("BtPrimeiro BtAnterior BtNovo BtDeletar BtImprimir"));
    auto* names = child<QListView>(*window, "ListaNomes");
    QCOMPARE(names->model()->rowCount(), 4);
    QCOMPARE(names->currentIndex().data().toString(), QStringLiteral("JOÃO"));

    QTest::mouseClick(child<QPushButton>(*window, "BtEmail"), Qt::LeftButton);
    QCOMPARE(m_urls.opened.size(), 1);
    QCOMPARE(m_urls.opened.first().scheme(), QStringLiteral("mailto"));
}

void TestTFormCadastro::enterMovesOnAndLeavingCepFillsTheAddress() {
    const auto window = makeWindow();
    showAndActivate(*window);
    auto* name = child<QLineEdit>(*window, "EdNome");
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(window->focusWidget(), child<QLineEdit>(*window, "EdCIC"));
    auto* cep = child<QLineEdit>(*window, "EdCEP");
    cep->setFocus();
    cep->home(false);
    QTest::keyClicks(cep, QStringLiteral("13010000"));
    QTest::keyClick(cep, Qt::Key_Enter);
    QCOMPARE(m_asked, QStringList{QStringLiteral("13010-000")});
    QCOMPARE(child<QLineEdit>(*window, "EdEndereco")->text(), QStringLiteral("Rua das Flores"));
    QCOMPARE(child<QLineEdit>(*window, "EdCARRO")->text(), QStringLiteral("Centro"));
    QCOMPARE(child<QLineEdit>(*window, "EdCidade")->text(), QStringLiteral("Campinas"));
    QCOMPARE(child<QComboBox>(*window, "CbUF")->currentText(), QStringLiteral("SP"));
    QCOMPARE(window->focusWidget(), child<QLineEdit>(*window, "EdApelido"));
    QVERIFY(child<QPushButton>(*window, "BtGravar")->isEnabled());

    // A service that cannot be reached shows its error and leaves the fields alone.
    window->setPostalCodeService([](const QString&) {
        PostalCodeLookup::Result result;
        result.error = QStringLiteral("Connection refused");
        return result;
    });
    m_messages->expect(QStringLiteral("Connection refused"));
    cep->setFocus();
    QTest::keyClick(cep, Qt::Key_Tab);
    QCOMPARE(child<QLineEdit>(*window, "EdEndereco")->text(), QStringLiteral("Rua das Flores"));
}

void TestTFormCadastro::localizarAndTheNameList() {
    const auto window = makeWindow();
    showAndActivate(*window);
    auto* search = child<QLineEdit>(*window, "EdLocalizar");
    auto* names = child<QListView>(*window, "ListaNomes");
    QTest::keyClicks(search, QStringLiteral("sil"));
    QCOMPARE(names->model()->rowCount(), 1);
    QCOMPARE(child<QLineEdit>(*window, "EdNome")->text(), QStringLiteral("CARLA SILVA"));
    search->clear();
    QCOMPARE(names->model()->rowCount(), 3);
    names->setFocus();
    QTest::mouseClick(names->viewport(), Qt::LeftButton, {},
                      names->visualRect(names->model()->index(1, 0)).center());
    QCOMPARE(child<QLineEdit>(*window, "EdNome")->text(), QStringLiteral("BRUNO"));
    QTest::mouseClick(child<QToolButton>(*window, "BtAnterior"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>(*window, "EdNome")->text(), QStringLiteral("ANA"));
    QCOMPARE(names->currentIndex().row(), 0);
    QVERIFY(!child<QToolButton>(*window, "BtAnterior")->isEnabled());

    m_messages->expectInput(Customers::FindPrompt, QStringLiteral("abc"));
    m_messages->expect(Customers::CodeNotFound);
    QTest::mouseClick(child<QLabel>(*window, "LbCodigo"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>(*window, "EdNome")->text(), QStringLiteral("ANA"));
}

void TestTFormCadastro::deleteFollowsTheLevel_data() {
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("administrator") << "S" << true;
    QTest::newRow("other level") << "P" << false;
}

void TestTFormCadastro::deleteFollowsTheLevel() {
    QFETCH(QString, level);
    QFETCH(bool, enabled);
    const auto window = makeWindow(level);
    showAndActivate(*window);
    auto* remove = child<QPushButton>(*window, "BtDeletar");
    QCOMPARE(remove->isEnabled(), enabled);
    if (!enabled)
        return;
    m_messages->expect(Customers::DeleteQuestion, Customers::DeleteTitle, Messages::Icon::Question,
                       Messages::Button::Yes);
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(
        Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"tbCliente\"")).toInt(),
        2);
    QVERIFY(child<QPushButton>(*window, "BtGravar")->isEnabled());
    QCOMPARE(child<QListView>(*window, "ListaNomes")->model()->rowCount(), 2);
}

void TestTFormCadastro::listingPeriodKeysAndPageChange() {
    Query::run(
        m_test->db(),
        QStringLiteral("UPDATE \"tbCliente\" SET \"Data\" = '2026-03-10' WHERE \"Codigo\" = 2"));
    const auto window = makeWindow();
    showAndActivate(*window);
    auto* pages = child<QTabWidget>(*window, "PageControl1");
    pages->setCurrentIndex(1);
    auto* from = child<QLineEdit>(*window, "EdDataInicial");
    auto* to = child<QLineEdit>(*window, "EdDataFinal");
    auto* grid = child<QTableView>(*window, "GradeClientes");
    QCOMPARE(grid->model()->rowCount(), 3);
    QCOMPARE(grid->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("CPF/CNPJ"));
    from->setFocus();
    from->home(false);
    QTest::keyClicks(from, QStringLiteral("01032026"));
    QTest::keyClick(from, Qt::Key_Return);
    QCOMPARE(window->focusWidget(), to);
    to->home(false);
    QTest::keyClicks(to, QStringLiteral("31032026"));
    QTest::keyClick(to, Qt::Key_Return);
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(grid->model()->index(0, 2).data().toString(), QStringLiteral("ANA"));
    pages->setCurrentIndex(0);
    QCOMPARE(grid->model()->rowCount(), 3);
}

QTEST_MAIN(TestTFormCadastro)
#include "tst_tformcadastro.moc"
