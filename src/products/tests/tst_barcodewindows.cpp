/*
 * Drives the barcode generator and the label window through their real widgets: the tests type,
 * click, and read back the boxes, labels and grid. Each test gets a fresh context from init,
 * holding the database, clock and scripted messages. A message a test provokes has to be expected
 * before the click that raises it, and cleanup fails the test if an expected one never came.
 * Previews go to callbacks that record a number per report, which lets the tests check what would
 * be printed without opening a preview.
 */
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "data/cursor.h"
#include "products/core/barcodesheet.h"
#include "products/ui/barcodewindows.h"
#include "products/ui/tfgeracodigobarra.h"
#include "products/ui/tforetiquetas.h"
#include "reporting/reportdefinition.h"
#include "reporting/reportrenderer.h"
#include "shell/ui/commandwindows.h"
#include "support/childwidget.h"
#include "support/testcontext.h"
#include "support/typing.h"

#include <memory>

namespace {

// Renders the report in full and counts the barcode primitives over its pages, so the figure
// reflects what lands on paper and not what the definition declares.
int barcodesIn(const ReportDefinition& report, const Clock& clock) {
    const RenderedReport out = ReportRenderer::render(report, clock);
    int count = 0;
    for (const RenderedPage& page : out.pages)
        for (const RenderedPage::Primitive& primitive : page.primitives)
            count += std::holds_alternative<RenderedPage::Barcode>(primitive);
    return count;
}

} // namespace

class TestBarcodeWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void generatorCaptions();
    void gerarCompletesTheBase();
    void gerarRefusesAnElevenDigitBase();
    void productModeHandsOnOnlyNewCodes();
    void sheetNeedsACodeAndPrintsIt();
    void closingClearsTheGenerator();
    void labelWindowFiltersAndPrintsTheLayoutChosen();
    void bothWindowsAreRegistered();

private:
    // The callback stores one barcode count per preview in m_previewed, so the vector's size also
    // tells how many previews were asked for.
    std::unique_ptr<TFGeraCodigoBarra> generator() {
        auto window =
            std::make_unique<TFGeraCodigoBarra>(m_test->db(), m_test->clock(), m_test->messages());
        window->setPreview([this](const ReportDefinition& report) {
            m_previewed.push_back(barcodesIn(report, m_test->clock()));
        });
        return window;
    }
    void gerar(TFGeraCodigoBarra& window, const QString& base) {
        auto* box = childWidget<QLineEdit>(window, "EditCodigo");
        // The box may still hold a completed 12-digit base from an earlier call, and it takes no
        // more than 12 digits, so without clearing it the new keys would be lost.
        box->clear();
        QTest::keyClicks(box, base);
        QTest::mouseClick(childWidget<QPushButton>(window, "BtGerar"), Qt::LeftButton);
    }

    std::unique_ptr<TestContext> m_test;
    // One entry per preview asked for by a window from generator(); emptied before each test.
    std::vector<int> m_previewed;
};

void TestBarcodeWindows::init() {
    m_test = std::make_unique<TestContext>();
    m_previewed.clear();
}

void TestBarcodeWindows::cleanup() {
    // Catches an expected message that was never shown, and names what is still pending. It has to
    // run before the context is released, since the messages belong to it.
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_test.reset();
}

void TestBarcodeWindows::generatorCaptions() {
    const auto window = generator();
    // A child of a hidden window is never visible, so without this the two visibility checks below
    // would pass whatever the window did.
    window->show();
    QCOMPARE(window->windowTitle(), QStringLiteral("Geração de Codigo Barra EAN13"));
    QCOMPARE(childWidget<QPushButton>(*window, "BtGerar")->text(), QStringLiteral("Gerar"));
    QCOMPARE(childWidget<QPushButton>(*window, "BtLimpar")->text(), QStringLiteral("Limpar"));
    QCOMPARE(childWidget<QPushButton>(*window, "BtImprimir")->text(),
             QStringLiteral("Vizualizar / Imprimir"));
    QCOMPARE(childWidget<QPushButton>(*window, "BtSair")->text(), QStringLiteral("&Sair"));
    QCOMPARE(childWidget<QGroupBox>(*window, "GroupPreview")->title(),
             QStringLiteral("Pré - Vizualização"));
    QVERIFY(!childWidget<QLabel>(*window, "verifica")->isVisible());
    QCOMPARE(window->verifica(), QStringLiteral("NAO"));
    QVERIFY(childWidget<QLineEdit>(*window, "EditDigito")->isReadOnly());
    QVERIFY(!childWidget<QLabel>(*window, "LabelCorreto")->isVisible());

    // Only digits reach the base, and at most 12 of them.
    auto* base = childWidget<QLineEdit>(*window, "EditCodigo");
    // Fourteen digits are typed among the letter, dash and space; the first twelve stay and the
    // last two, 3 and 4, are dropped.
    QTest::keyClicks(base, QStringLiteral("1a2-3 45678901234"));
    QCOMPARE(base->text(), QStringLiteral("123456789012"));
}

void TestBarcodeWindows::gerarCompletesTheBase() {
    const auto window = generator();
    window->show();
    // The base is padded with zeros to 12 digits. EAN-13 weights them 1 and 3 in turn, so 1 and 2
    // at the end give 1×1 + 2×3 = 7, and the check digit is 10 - 7 = 3.
    gerar(*window, QStringLiteral("12"));
    QCOMPARE(childWidget<QLineEdit>(*window, "EditCodigo")->text(), QStringLiteral("000000000012"));
    QCOMPARE(childWidget<QLineEdit>(*window, "EditDigito")->text(), QStringLiteral("3"));
    QCOMPARE(childWidget<QLabel>(*window, "LabelCodigoBarra")->text(),
             QStringLiteral("0000000000123"));
    QCOMPARE(childWidget<QLabel>(*window, "LabelCorreto")->text(),
             QStringLiteral("Codigo de Barra Correto"));
    QVERIFY(childWidget<QLabel>(*window, "LabelCorreto")->isVisible());
    QVERIFY(!childWidget<QLabel>(*window, "ImageCodigoBarra")->pixmap().isNull());

    QTest::mouseClick(childWidget<QPushButton>(*window, "BtLimpar"), Qt::LeftButton);
    QVERIFY(childWidget<QLineEdit>(*window, "EditCodigo")->text().isEmpty());
    QVERIFY(childWidget<QLineEdit>(*window, "EditDigito")->text().isEmpty());
    QVERIFY(!childWidget<QLabel>(*window, "LabelCorreto")->isVisible());
}

void TestBarcodeWindows::gerarRefusesAnElevenDigitBase() {
    const auto window = generator();
    window->show();
    // A valid code comes first so that the refusals below have something to leave untouched. Its
    // weighted sum is 63, so the check digit is 70 - 63 = 7. This 12-digit base is far above
    // 2147483647 and still accepted: the integer limit tested below does not apply to it.
    gerar(*window, QStringLiteral("789100031240"));
    m_test->messages().expect(
        QStringLiteral("Entre com digitos Menor ou Igual a 10 caracteres ou Igual 12"));
    // Eleven digits fall between the two accepted lengths. The typed text stays in the box, while
    // the label keeps the previous code.
    gerar(*window, QStringLiteral("12345678901"));
    QCOMPARE(childWidget<QLineEdit>(*window, "EditCodigo")->text(), QStringLiteral("12345678901"));
    QCOMPARE(childWidget<QLabel>(*window, "LabelCodigoBarra")->text(),
             QStringLiteral("7891000312407"));

    m_test->messages().expect(QStringLiteral(
        "'2147483648' não é um número inteiro válido (o maior aceito é 2147483647)"));
    // Ten digits pass the length rule, but the value is one above the largest 32-bit signed
    // integer. The check digit is still the 7 of the first code.
    gerar(*window, QStringLiteral("2147483648"));
    QCOMPARE(childWidget<QLineEdit>(*window, "EditDigito")->text(), QStringLiteral("7"));
}

void TestBarcodeWindows::productModeHandsOnOnlyNewCodes() {
    // This is the complete 13-digit code that the base 789100031240 produces, so generating it
    // collides with a registered product.
    m_test->build().product(7891000312407.0);
    const auto window = generator();
    // With SIM the window checks the code against the products and hands it on through
    // codeGenerated; the default is NAO.
    window->setVerifica(QStringLiteral("SIM"));
    window->show();
    QSignalSpy handed(window.get(), &TFGeraCodigoBarra::codeGenerated);

    m_test->messages().expect(QStringLiteral("Esse Codigo de Produto Já foi Cadastrado!"));
    gerar(*window, QStringLiteral("789100031240"));
    QCOMPARE(handed.count(), 0);

    gerar(*window, QStringLiteral("12"));
    QCOMPARE(handed.count(), 1);
    // Handed on as text with its leading zeros, which a number would lose.
    QCOMPARE(handed.at(0).at(0).toString(), QStringLiteral("0000000000123"));
}

void TestBarcodeWindows::sheetNeedsACodeAndPrintsIt() {
    const auto window = generator();
    window->show();
    m_test->messages().expect(
        QStringLiteral("Não exiSte codigo de barra a ser impresso gere antes!!"));
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtImprimir"), Qt::LeftButton);
    // The refusal must stop before the preview, not just show the message.
    QVERIFY(m_previewed.empty());

    gerar(*window, QStringLiteral("789100031240"));
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtImprimir"), Qt::LeftButton);
    // Comparing the whole vector checks two things at once: exactly one preview, and as many
    // barcodes in it as the sheet has copies.
    QCOMPARE(m_previewed, std::vector<int>{BarcodeSheet::Copies});
}

void TestBarcodeWindows::closingClearsTheGenerator() {
    const auto window = generator();
    window->show();
    gerar(*window, QStringLiteral("12"));
    // Closing only hides the window. The test still owns it, so its widgets can be read
    // afterwards.
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtSair"), Qt::LeftButton);
    QVERIFY(!window->isVisible());
    QVERIFY(childWidget<QLineEdit>(*window, "EditCodigo")->text().isEmpty());
    QVERIFY(childWidget<QLineEdit>(*window, "EditDigito")->text().isEmpty());
    QVERIFY(window->generator().code().isEmpty());
    // isHidden, not !isVisible: every child of a closed window is invisible, so only isHidden
    // shows that the group itself was hidden.
    QVERIFY(childWidget<QGroupBox>(*window, "GroupPreview")->isHidden());
}

void TestBarcodeWindows::labelWindowFiltersAndPrintsTheLayoutChosen() {
    Builders& products = m_test->build();
    // Two of the three descriptions begin with CANETA, so the name filter below has one row to
    // drop.
    products.product(7891000312407.0, {{QStringLiteral("Descricao"), QStringLiteral("LAPIS")}});
    products.product(123.0, {{QStringLiteral("Descricao"), QStringLiteral("CANETA AZUL")}});
    products.product(124.0, {{QStringLiteral("Descricao"), QStringLiteral("CANETA PRETA")}});

    TForEtiquetas window(m_test->db(), m_test->clock(), m_test->messages());
    // Records the page's column count for each preview, which tells the two layouts apart.
    std::vector<int> columns;
    window.setPreview(
        [&columns](const ReportDefinition& report) { columns.push_back(report.page().columns); });
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("Emissão de Etiquetas"));
    auto* padrao = childWidget<QPushButton>(window, "BtImprimirPadrao");
    auto* gondola = childWidget<QPushButton>(window, "BtImprimirGondola");
    QCOMPARE(padrao->toolTip(), QStringLiteral("Imprimir Papel A4 Impressora jato tinta, Laser!"));
    QCOMPARE(gondola->toolTip(), QStringLiteral("Imprimir Papel A4 Impressora jato tinta, Laser!"));
    QCOMPARE(childWidget<QPushButton>(window, "BtSair")->toolTip(),
             QStringLiteral("Clique para Sair!"));
    QCOMPARE(childWidget<QGroupBox>(window, "GroupModelo")->title(),
             QStringLiteral("Modelo da Etiqueta: "));
    QVERIFY(padrao->isVisible());
    QVERIFY(!gondola->isVisible());

    auto* grid = childWidget<QTableView>(window, "GridProdutos");
    QCOMPARE(grid->model()->rowCount(), 3);
    QCOMPARE(grid->model()->columnCount(), 6);
    auto* name = childWidget<QLineEdit>(window, "EditNome");
    // Typed in lower case on purpose: the box turns it into capitals, which is how the
    // descriptions are stored.
    QTest::keyClicks(name, QStringLiteral("caneta"));
    QCOMPARE(name->text(), QStringLiteral("CANETA"));
    QCOMPARE(grid->model()->rowCount(), 2);
    QCOMPARE(window.labels().products().displayText(QStringLiteral("Descricao")),
             QStringLiteral("CANETA AZUL"));

    // Only the button of the chosen layout is visible, so the radio button has to be clicked
    // before its print button can be.
    childWidget<QRadioButton>(window, "RadioGondola")->click();
    QVERIFY(!padrao->isVisible());
    QVERIFY(gondola->isVisible());
    QTest::mouseClick(gondola, Qt::LeftButton);
    childWidget<QRadioButton>(window, "RadioPadrao")->click();
    QVERIFY(padrao->isVisible());
    QTest::mouseClick(padrao, Qt::LeftButton);
    // In click order: the gondola layout has 2 columns and the standard one 4.
    QCOMPARE(columns, (std::vector<int>{2, 4}));

    // An empty name lifts the filter, so LAPIS is back in the grid.
    name->clear();
    QCOMPARE(grid->model()->rowCount(), 3);
}

void TestBarcodeWindows::bothWindowsAreRegistered() {
    CommandWindows windows;
    registerBarcodeWindows(windows);

    // The factory returns a plain QDialog, so the casts prove that each command is tied to the
    // right window class.
    const std::unique_ptr<QDialog> generatorWindow =
        windows.create(MainCommand::GeraCodigoBarra, m_test->context(), {});
    auto* generated = qobject_cast<TFGeraCodigoBarra*>(generatorWindow.get());
    // Leaves the test on a null cast, before the pointer is used below.
    QVERIFY(generated);
    QCOMPARE(generated->verifica(), QStringLiteral("NAO"));
    QCOMPARE(generated->generator().mode(), BarcodeGenerator::Mode::Free);
    const std::unique_ptr<QDialog> labelWindow =
        windows.create(MainCommand::EmitirEtiquetas, m_test->context(), {});
    QVERIFY(qobject_cast<TForEtiquetas*>(labelWindow.get()));
}

// Supplies main with the application object that widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestBarcodeWindows)
#include "tst_barcodewindows.moc"
