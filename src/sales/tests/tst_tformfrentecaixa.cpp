#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "common/password.h"
#include "data/query.h"
#include "sales/ui/saleswindows.h"
#include "sales/ui/tformfrentecaixa.h"
#include "shell/ui/commandwindows.h"
#include "support/childwidget.h"
#include "support/testcontext.h"

#include <memory>

namespace {

QString text(const QWidget& window, const char* label) {
    return childWidget<QLabel>(window, label)->text();
}

} // namespace

class TestTFormFrenteCaixa : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void registeredWithOperatorName();
    void saleByScannerAndKeyboard();
    void keysReachTheWindowFromAnyField_data();
    void keysReachTheWindowFromAnyField();
    void refusalsKeepTheSale();
    void leavingAnOpenSaleIsRefused();
    void nothingIsClosedOnceTheOnlySaleIsCancelled();
    void closingPrintsTheCouponWhenAsked_data();
    void closingPrintsTheCouponWhenAsked();
    void welcomeTextGrows_data();
    void welcomeTextGrows();

private:
    std::unique_ptr<TFormFrenteCaixa> openWindow() {
        return std::make_unique<TFormFrenteCaixa>(m_test->context(), m_user);
    }
    QString saleStatus(qint64 key) {
        return Query::scalar(m_test->db(),
                             QStringLiteral("SELECT \"Finalizada\" FROM \"tbVendas\" WHERE "
                                            "\"Chave\" = :k"),
                             {{QStringLiteral("k"), key}})
            .toString();
    }

    std::unique_ptr<TestContext> m_test;
    LoggedUser m_user{1, QStringLiteral("SUP"), QStringLiteral("MARIA CAIXA"), QStringLiteral("A")};
};

void TestTFormFrenteCaixa::init() {
    m_test = std::make_unique<TestContext>();
    Builders& build = m_test->build();
    build.product(7891000100015, {{QStringLiteral("Descricao"), QStringLiteral("MARTELO")},
                                  {QStringLiteral("Valor"), 12.5},
                                  {QStringLiteral("MonitorarEstq"), QStringLiteral("S")},
                                  {QStringLiteral("PermiteVenda"), QStringLiteral("N")}});
    build.stockEntry(7891000100015, 2);
    build.product(20, {{QStringLiteral("Descricao"), QStringLiteral("MAO DE OBRA")},
                       {QStringLiteral("Valor"), 30.0},
                       {QStringLiteral("MonitorarEstq"), QStringLiteral("N")}});
}

void TestTFormFrenteCaixa::cleanup() {
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_test.reset();
}

void TestTFormFrenteCaixa::registeredWithOperatorName() {
    CommandWindows windows;
    registerSalesWindows(windows);
    const std::unique_ptr<QDialog> dialog =
        windows.create(MainCommand::Vendas, m_test->context(), m_user);
    QVERIFY(qobject_cast<TFormFrenteCaixa*>(dialog.get()));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Caixa"));
    QCOMPARE(text(*dialog, "LabOperador"), QStringLiteral("Operador: MARIA CAIXA"));
    QCOMPARE(text(*dialog, "LabOperadorCliente"), QStringLiteral("Operador (a) MARIA CAIXA"));
}

void TestTFormFrenteCaixa::saleByScannerAndKeyboard() {
    const auto window = openWindow();
    auto* code = childWidget<QLineEdit>(*window, "EdCodigo");
    auto* quantity = childWidget<QLineEdit>(*window, "EdQtd");
    auto* grid = childWidget<QTableWidget>(*window, "GridItens");
    auto* customerPanel = childWidget<QGroupBox>(*window, "PanCliente");
    QVERIFY(!customerPanel->isHidden());
    QCOMPARE(window->focusWidget(), childWidget<QLineEdit>(*window, "EdCodCliente"));
    QCOMPARE(text(*window, "LabTitulo"), QStringLiteral("CAIXA LIVRE"));
    QCOMPARE(text(*window, "LabVenda"), QStringLiteral("Venda Nº: 0001"));
    QCOMPARE(quantity->text(), QStringLiteral("01"));

    QTest::keyClick(window->focusWidget(), Qt::Key_F9);
    QVERIFY(customerPanel->isHidden());
    QCOMPARE(window->focusWidget(), code);
    QCOMPARE(window->till().header().customerName, QStringLiteral("CONSUMIDOR"));

    // A scanner types its digits and ends with Enter.
    QTest::keyClicks(code, QStringLiteral("7891000100015"));
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("7891000100015"));
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("MARTELO"));
    QCOMPARE(grid->item(0, 4)->text(), QStringLiteral("12,50"));
    QCOMPARE(text(*window, "LabTitulo"), QStringLiteral("MARTELO"));
    QCOMPARE(text(*window, "LabTotal"), QStringLiteral("12,50"));
    QVERIFY(code->text().isEmpty());
    QCOMPARE(window->focusWidget(), code);

    // The quantity first, Enter moves on to the code.
    quantity->setFocus();
    quantity->selectAll();
    QTest::keyClicks(quantity, QStringLiteral("3"));
    QTest::keyClick(quantity, Qt::Key_Return);
    QCOMPARE(window->focusWidget(), code);
    QTest::keyClicks(code, QStringLiteral("20"));
    QTest::keyClick(code, Qt::Key_Enter);
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->item(1, 2)->text(), QStringLiteral("3,00"));
    QCOMPARE(text(*window, "LabTotalItem"), QStringLiteral("90,00"));
    QCOMPARE(text(*window, "LabTotal"), QStringLiteral("102,50"));
    QCOMPARE(quantity->text(), QStringLiteral("01"));

    QTest::keyClick(code, Qt::Key_F6);
    auto* received = childWidget<QLineEdit>(*window, "EdValorRecebido");
    QVERIFY(!childWidget<QGroupBox>(*window, "PanPagamento")->isHidden());
    QCOMPARE(received->text(), QStringLiteral("102,50"));
    QCOMPARE(window->focusWidget(), received);
    QTest::keyClicks(received, QStringLiteral("110"));
    QCOMPARE(text(*window, "LabTroco"), QStringLiteral("7,50"));

    const qsizetype printedBefore = m_test->printer().jobs().size();
    m_test->messages().expect(QStringLiteral("Venda Finalizada com Sucesso!"));
    QTest::keyClick(received, Qt::Key_F11);
    QCOMPARE(saleStatus(window->till().saleKey()), QStringLiteral("S"));
    QCOMPARE(text(*window, "LabTitulo"), QStringLiteral("VENDA FINALIZADA"));
    QCOMPARE(m_test->printer().jobs().size(), printedBefore);

    m_test->messages().expect(QStringLiteral("Deseja Sair da tela de Venda?"),
                              QStringLiteral("Sair"), Messages::Icon::Question,
                              Messages::Button::Yes);
    QTest::keyClick(code, Qt::Key_F12);
    QCOMPARE(window->result(), int(QDialog::Accepted));
}

void TestTFormFrenteCaixa::keysReachTheWindowFromAnyField_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("focus");

    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("F1 from the code") << "EdCodigo" << int(Qt::Key_F1) << none << "PanDesconto"
                                      << "EdDesconto";
    QTest::newRow("F2 from the quantity") << "EdQtd" << int(Qt::Key_F2) << none << "PanPagamento"
                                          << "EdValorRecebido";
    QTest::newRow("Ctrl+X from the grid") << "GridItens" << int(Qt::Key_X) << ctrl << "PanSenha"
                                          << "EdSenha";
    QTest::newRow("Ctrl+C from the code") << "EdCodigo" << int(Qt::Key_C) << ctrl << "PanCliente"
                                          << "EdCodCliente";
    QTest::newRow("Ctrl+V from the code") << "EdCodigo" << int(Qt::Key_V) << ctrl << "PanCliente"
                                          << "EdCodVendedor";
    QTest::newRow("Ctrl+O from the quantity") << "EdQtd" << int(Qt::Key_O) << ctrl << "PanCliente"
                                              << "EdObs";
}

void TestTFormFrenteCaixa::keysReachTheWindowFromAnyField() {
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, panel);
    QFETCH(QString, focus);

    const auto window = openWindow();
    QTest::keyClick(window->focusWidget(), Qt::Key_F9);
    auto* start = window->findChild<QWidget*>(from);
    QVERIFY(start);
    auto* shown = childWidget<QGroupBox>(*window, panel.toLatin1().constData());
    QVERIFY(shown->isHidden());
    QTest::keyClick(start, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(!shown->isHidden());
    QCOMPARE(window->focusWidget()->objectName(), focus);
    QVERIFY(childWidget<QLineEdit>(*window, "EdCodigo")->text().isEmpty());
}

void TestTFormFrenteCaixa::refusalsKeepTheSale() {
    const auto window = openWindow();
    auto* code = childWidget<QLineEdit>(*window, "EdCodigo");
    auto* quantity = childWidget<QLineEdit>(*window, "EdQtd");
    QTest::keyClick(window->focusWidget(), Qt::Key_F9);

    m_test->messages().expect(QStringLiteral("Codigo 999 não cadastrado digite novamente!"));
    QTest::keyClicks(code, QStringLiteral("999"));
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(text(*window, "LabTitulo"), QStringLiteral("Codigo Não Cadastrado"));
    QVERIFY(code->text().isEmpty());

    quantity->setText(QStringLiteral("3"));
    m_test->messages().expect(
        QStringLiteral("Quantidade que deseja vender Maior que estoque atual Corrija!"));
    QTest::keyClicks(code, QStringLiteral("7891000100015"));
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(window->focusWidget(), quantity);
    QCOMPARE(quantity->selectedText(), QStringLiteral("3"));
    QCOMPARE(childWidget<QTableWidget>(*window, "GridItens")->item(0, 0)->text(), QString());

    m_test->messages().expect(QStringLiteral("É necessario digitar o valor recebido!"));
    QTest::keyClick(code, Qt::Key_F11);
    QCOMPARE(saleStatus(window->till().saleKey()), QStringLiteral("N"));
}

void TestTFormFrenteCaixa::leavingAnOpenSaleIsRefused() {
    const auto window = openWindow();
    window->show();
    m_test->messages().expect(
        QStringLiteral("Prezado Operador:\r\nPara fechar o modulo Caixa terá que "
                       "Comfirmar a venda(F11) ou Cancelar (F4) a venda já "
                       "iniciada!"));
    QTest::keyClick(window->focusWidget(), Qt::Key_Escape);
    QVERIFY(window->isVisible());

    // F4 deletes the open sale, then leaves as F12 does: nothing left, the till closes.
    QTest::keyClick(window->focusWidget(), Qt::Key_F4);
    QVERIFY(!window->isVisible());
    QCOMPARE(
        Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"tbVendas\"")).toInt(),
        0);
}

void TestTFormFrenteCaixa::nothingIsClosedOnceTheOnlySaleIsCancelled() {
    m_test->test().unlockUsers();
    Query::run(m_test->db(),
               QStringLiteral("UPDATE \"USUARIOS\" SET \"SENHA\" = :s WHERE \"ID\" = 1"),
               {{QStringLiteral("s"),
                 Password::protect(QStringLiteral("chefe"), Password::Cost::Minimal)}});
    const auto window = openWindow();
    window->show();
    auto* code = childWidget<QLineEdit>(*window, "EdCodigo");
    QTest::keyClick(code, Qt::Key_F9);
    QTest::keyClicks(code, QStringLiteral("20"));
    QTest::keyClick(code, Qt::Key_Return);
    QTest::keyClick(code, Qt::Key_F6);
    auto* received = childWidget<QLineEdit>(*window, "EdValorRecebido");
    m_test->messages().expect(QStringLiteral("Venda Finalizada com Sucesso!"));
    QTest::keyClick(received, Qt::Key_F11);

    QTest::keyClick(code, Qt::Key_X, Qt::ControlModifier);
    auto* password = childWidget<QLineEdit>(*window, "EdSenha");
    QTest::keyClicks(password, QStringLiteral("chefe"));
    QTest::keyClick(password, Qt::Key_Return);
    QVERIFY(!window->till().hasSale());
    QCOMPARE(text(*window, "LabTitulo"), QStringLiteral("CAIXA LIVRE"));

    // Neither a success nor an empty box: any prompt here fails the test.
    received->setText(QStringLiteral("10"));
    QTest::keyClick(received, Qt::Key_F11);
    QCOMPARE(text(*window, "LabTitulo"), QStringLiteral("CAIXA LIVRE"));
    QCOMPARE(
        Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"tbVendas\"")).toInt(),
        0);
}

void TestTFormFrenteCaixa::closingPrintsTheCouponWhenAsked_data() {
    QTest::addColumn<QString>("imprimir");

    QTest::newRow("automatic printing on") << "S";
    QTest::newRow("automatic printing off") << "N";
}

void TestTFormFrenteCaixa::closingPrintsTheCouponWhenAsked() {
    QFETCH(QString, imprimir);

    m_test->db().insertRow(QStringLiteral("tbPortaImpressora"),
                           {{QStringLiteral("Porta"), QStringLiteral("S")},
                            {QStringLiteral("Imprimir"), imprimir},
                            {QStringLiteral("Daruma"), QStringLiteral("E")}});
    const auto window = openWindow();
    auto* code = childWidget<QLineEdit>(*window, "EdCodigo");
    QTest::keyClick(window->focusWidget(), Qt::Key_F9);
    QTest::keyClicks(code, QStringLiteral("20"));
    QTest::keyClick(code, Qt::Key_Return);
    QTest::keyClick(code, Qt::Key_F6);

    const bool automatic = imprimir == QLatin1String("S");
    const qsizetype before = m_test->printer().jobs().size();
    m_test->messages().expect(QStringLiteral("Venda Finalizada com Sucesso!"));
    if (automatic)
        m_test->messages()
            .expectPrinter(QStringLiteral("balcao"))
            .expect(QStringLiteral("Impressão Enviada com Sucesso!"));
    QTest::keyClick(window->focusWidget(), Qt::Key_F11);
    QCOMPARE(m_test->printer().jobs().size(), before + (automatic ? 1 : 0));

    // Ctrl+P prints the closed sale whatever the setting.
    m_test->messages()
        .expectPrinter(QStringLiteral("balcao"))
        .expect(QStringLiteral("Impressão Enviada com Sucesso!"));
    QTest::keyClick(code, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_test->printer().jobs().size(), before + (automatic ? 2 : 1));
    QCOMPARE(m_test->printer().jobs().last().title, QStringLiteral("CUPOM DE VENDA"));
    QVERIFY(m_test->printer().jobs().last().bytes().contains("MAO DE OBRA"));
}

void TestTFormFrenteCaixa::welcomeTextGrows_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("next");

    QTest::newRow("starts empty") << ""
                                  << "S";
    QTest::newRow("one more character") << "SEJA BEM"
                                        << "SEJA BEM ";
    QTest::newRow("completes") << "SEJA BEM VINDO!!"
                               << "SEJA BEM VINDO!!!";
    QTest::newRow("starts again") << "SEJA BEM VINDO!!!"
                                  << "";
}

void TestTFormFrenteCaixa::welcomeTextGrows() {
    QFETCH(QString, shown);
    QFETCH(QString, next);
    QCOMPARE(TFormFrenteCaixa::nextWelcome(shown), next);
}

QTEST_MAIN(TestTFormFrenteCaixa)
#include "tst_tformfrentecaixa.moc"
