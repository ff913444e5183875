#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "common/settings.h"
#include "data/cursor.h"
#include "platform/programlauncher.h"
#include "platform/urlopener.h"
#include "products/core/barcodesheet.h"
#include "products/ui/barcodewindows.h"
#include "products/ui/tfgeracodigobarra.h"
#include "products/ui/tforetiquetas.h"
#include "reporting/reportdefinition.h"
#include "reporting/reportrenderer.h"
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

class NoUrls final : public UrlOpener {
public:
    bool open(const QUrl&) override { return false; }
};

template <typename T> T* child(const QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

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
    std::unique_ptr<TFGeraCodigoBarra> generator() {
        auto window = std::make_unique<TFGeraCodigoBarra>(m_test->db(), m_clock, *m_messages);
        window->setPreview([this](const ReportDefinition& report) {
            m_previewed.push_back(barcodesIn(report, m_clock));
        });
        return window;
    }
    void gerar(TFGeraCodigoBarra& window, const QString& base) {
        auto* box = child<QLineEdit>(window, "EditCodigo");
        box->clear();
        QTest::keyClicks(box, base);
        QTest::mouseClick(child<QPushButton>(window, "BtGerar"), Qt::LeftButton);
    }

    std::unique_ptr<TestDatabase> m_test;
    FixedClock m_clock;
    std::unique_ptr<RecordingMessages> m_messages;
    std::vector<int> m_previewed;
};

void TestBarcodeWindows::init() {
    m_test = std::make_unique<TestDatabase>();
    m_messages = std::make_unique<RecordingMessages>();
    m_previewed.clear();
}

void TestBarcodeWindows::cleanup() {
    QVERIFY2(m_messages->done(), qPrintable(m_messages->pending()));
    m_messages.reset();
    m_test.reset();
}

void TestBarcodeWindows::generatorCaptions() {
    const auto window = generator();
    window->show();
    QCOMPARE(window->windowTitle(), QStringLiteral("Geração de Codigo Barra EAN13"));
    QCOMPARE(child<QPushButton>(*window, "BtGerar")->text(), QStringLiteral("Gerar"));
    QCOMPARE(child<QPushButton>(*window, "BtLimpar")->text(), QStringLiteral("Limpar"));
    QCOMPARE(child<QPushButton>(*window, "BtImprimir")->text(),
             QStringLiteral("Vizualizar / Imprimir"));
    QCOMPARE(child<QPushButton>(*window, "BtSair")->text(), QStringLiteral("&Sair"));
    QCOMPARE(child<QGroupBox>(*window, "GroupPreview")->title(),
             QStringLiteral("Pré - Vizualização"));
    QVERIFY(!child<QLabel>(*window, "verifica")->isVisible());
    QCOMPARE(window->verifica(), QStringLiteral("NAO"));
    QVERIFY(child<QLineEdit>(*window, "EditDigito")->isReadOnly());
    QVERIFY(!child<QLabel>(*window, "LabelCorreto")->isVisible());

    // Only digits reach the base, and at most 12 of them.
    auto* base = child<QLineEdit>(*window, "EditCodigo");
    QTest::keyClicks(base, QStringLiteral("1a2-3 45678901234"));
    QCOMPARE(base->text(), QStringLiteral("123456789012"));
}

void TestBarcodeWindows::gerarCompletesTheBase() {
    const auto window = generator();
    window->show();
    gerar(*window, QStringLiteral("12"));
    QCOMPARE(child<QLineEdit>(*window, "EditCodigo")->text(), QStringLiteral("000000000012"));
    QCOMPARE(child<QLineEdit>(*window, "EditDigito")->text(), QStringLiteral("3"));
    QCOMPARE(child<QLabel>(*window, "LabelCodigoBarra")->text(), QStringLiteral("0000000000123"));
    QCOMPARE(child<QLabel>(*window, "LabelCorreto")->text(),
             QStringLiteral("Codigo de Barra Correto"));
    QVERIFY(child<QLabel>(*window, "LabelCorreto")->isVisible());
    QVERIFY(!child<QLabel>(*window, "ImageCodigoBarra")->pixmap().isNull());

    QTest::mouseClick(child<QPushButton>(*window, "BtLimpar"), Qt::LeftButton);
    QVERIFY(child<QLineEdit>(*window, "EditCodigo")->text().isEmpty());
    QVERIFY(child<QLineEdit>(*window, "EditDigito")->text().isEmpty());
    QVERIFY(!child<QLabel>(*window, "LabelCorreto")->isVisible());
}

void TestBarcodeWindows::gerarRefusesAnElevenDigitBase() {
    const auto window = generator();
    window->show();
    gerar(*window, QStringLiteral("789100031240"));
    m_messages->expect(
        QStringLiteral("Entre com digitos Menor ou Igual a 10 caracteres ou Igual 12"));
    gerar(*window, QStringLiteral("12345678901"));
    QCOMPARE(child<QLineEdit>(*window, "EditCodigo")->text(), QStringLiteral("12345678901"));
    QCOMPARE(child<QLabel>(*window, "LabelCodigoBarra")->text(), QStringLiteral("7891000312407"));

    m_messages->expect(QStringLiteral(
        "'2147483648' não é um número inteiro válido (o maior aceito é 2147483647)"));
    gerar(*window, QStringLiteral("2147483648"));
    QCOMPARE(child<QLineEdit>(*window, "EditDigito")->text(), QStringLiteral("7"));
}

void TestBarcodeWindows::productModeHandsOnOnlyNewCodes() {
    Builders(m_test->db()).product(7891000312407.0);
    const auto window = generator();
    window->setVerifica(QStringLiteral("SIM"));
    window->show();
    QSignalSpy handed(window.get(), &TFGeraCodigoBarra::codeGenerated);

    m_messages->expect(QStringLiteral("Esse Codigo de Produto Já foi Cadastrado!"));
    gerar(*window, QStringLiteral("789100031240"));
    QCOMPARE(handed.count(), 0);

    gerar(*window, QStringLiteral("12"));
    QCOMPARE(handed.count(), 1);
    QCOMPARE(handed.at(0).at(0).toString(), QStringLiteral("0000000000123"));
}

void TestBarcodeWindows::sheetNeedsACodeAndPrintsIt() {
    const auto window = generator();
    window->show();
    m_messages->expect(QStringLiteral("Não exiSte codigo de barra a ser impresso gere antes!!"));
    QTest::mouseClick(child<QPushButton>(*window, "BtImprimir"), Qt::LeftButton);
    QVERIFY(m_previewed.empty());

    gerar(*window, QStringLiteral("789100031240"));
    QTest::mouseClick(child<QPushButton>(*window, "BtImprimir"), Qt::LeftButton);
    QCOMPARE(m_previewed, std::vector<int>{BarcodeSheet::Copies});
}

void TestBarcodeWindows::closingClearsTheGenerator() {
    const auto window = generator();
    window->show();
    gerar(*window, QStringLiteral("12"));
    QTest::mouseClick(child<QPushButton>(*window, "BtSair"), Qt::LeftButton);
    QVERIFY(!window->isVisible());
    QVERIFY(child<QLineEdit>(*window, "EditCodigo")->text().isEmpty());
    QVERIFY(child<QLineEdit>(*window, "EditDigito")->text().isEmpty());
    QVERIFY(window->generator().code().isEmpty());
    QVERIFY(child<QGroupBox>(*window, "GroupPreview")->isHidden());
}

void TestBarcodeWindows::labelWindowFiltersAndPrintsTheLayoutChosen() {
    Builders products(m_test->db());
    products.product(7891000312407.0, {{QStringLiteral("Descricao"), QStringLiteral("LAPIS")}});
    products.product(123.0, {{QStringLiteral("Descricao"), QStringLiteral("CANETA AZUL")}});
    products.product(124.0, {{QStringLiteral("Descricao"), QStringLiteral("CANETA PRETA")}});

    TForEtiquetas window(m_test->db(), m_clock, *m_messages);
    std::vector<int> columns;
    window.setPreview(
        [&columns](const ReportDefinition& report) { columns.push_back(report.page().columns); });
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("Emissão de Etiquetas"));
    auto* padrao = child<QPushButton>(window, "BtImprimirPadrao");
    auto* gondola = child<QPushButton>(window, "BtImprimirGondola");
    QCOMPARE(padrao->toolTip(), QStringLiteral("Imprimir Papel A4 Impressora jato tinta, Laser!"));
    QCOMPARE(gondola->toolTip(), QStringLiteral("Imprimir Papel A4 Impressora jato tinta, Laser!"));
    QCOMPARE(child<QPushButton>(window, "BtSair")->toolTip(), QStringLiteral("Clique para Sair!"));
    QCOMPARE(child<QGroupBox>(window, "GroupModelo")->title(),
             QStringLiteral("Modelo da Etiqueta: "));
    QVERIFY(padrao->isVisible());
    QVERIFY(!gondola->isVisible());

    auto* grid = child<QTableView>(window, "GridProdutos");
    QCOMPARE(grid->model()->rowCount(), 3);
    QCOMPARE(grid->model()->columnCount(), 6);
    auto* name = child<QLineEdit>(window, "EditNome");
    QTest::keyClicks(name, QStringLiteral("caneta"));
    QCOMPARE(name->text(), QStringLiteral("CANETA"));
    QCOMPARE(grid->model()->rowCount(), 2);
    QCOMPARE(window.labels().products().displayText(QStringLiteral("Descricao")),
             QStringLiteral("CANETA AZUL"));

    child<QRadioButton>(window, "RadioGondola")->click();
    QVERIFY(!padrao->isVisible());
    QVERIFY(gondola->isVisible());
    QTest::mouseClick(gondola, Qt::LeftButton);
    child<QRadioButton>(window, "RadioPadrao")->click();
    QVERIFY(padrao->isVisible());
    QTest::mouseClick(padrao, Qt::LeftButton);
    QCOMPARE(columns, (std::vector<int>{2, 4}));

    name->clear();
    QCOMPARE(grid->model()->rowCount(), 3);
}

void TestBarcodeWindows::bothWindowsAreRegistered() {
    Settings settings;
    NoUrls urls;
    ProgramLauncher launcher(m_test->folder());
    CapturePrinter printer;
    AppContext context{
        m_test->db(), settings, m_clock, *m_messages, ProgramFolders(m_test->folder()),
        urls,         launcher, printer};
    CommandWindows windows;
    registerBarcodeWindows(windows);

    const std::unique_ptr<QDialog> generatorWindow =
        windows.create(MainCommand::GeraCodigoBarra, context, {});
    auto* generated = qobject_cast<TFGeraCodigoBarra*>(generatorWindow.get());
    QVERIFY(generated);
    QCOMPARE(generated->verifica(), QStringLiteral("NAO"));
    QCOMPARE(generated->generator().mode(), BarcodeGenerator::Mode::Free);
    const std::unique_ptr<QDialog> labelWindow =
        windows.create(MainCommand::EmitirEtiquetas, context, {});
    QVERIFY(qobject_cast<TForEtiquetas*>(labelWindow.get()));
}

QTEST_MAIN(TestBarcodeWindows)
#include "tst_barcodewindows.moc"
