/*
 * Takes a typed base, has the generator complete it, and draws the resulting barcode in the
 * dialog. The generator holds the base, check digit and code; showCode() redraws the fields from
 * it after each gerar() or limpar(). gerar() also reports the outcome and may emit the code, while
 * imprimir() builds a sheet from the generator's code and gives it to a replaceable preview
 * function. Closing goes through done(), which empties everything for the next opening.
 */
#include "products/ui/tfgeracodigobarra.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "common/clock.h"
#include "common/messages.h"
#include "common/ui/windowtitle.h"
#include "products/core/barcodesheet.h"
#include "reporting/reportdefinition.h"
#include "reporting/reportpainter.h"
#include "reporting/reportrenderer.h"
#include "reporting/ui/reportpreview.h"

namespace {

// The on-screen symbol is drawn by the report engine, at a scale where a module spans pixels.
constexpr double PixelsPerMm = 8;
constexpr double PreviewWidth = 44;
constexpr double PreviewHeight = 26;

// Builds a one-page report of 44 by 26 mm holding just the barcode, then paints page 0 into a
// pixmap. At 8 pixels per mm that gives 352 by 208 pixels.
QPixmap barcodePicture(const QString& code, const Clock& clock) {
    ReportDefinition report;
    report.setPage(PageSetup::custom(PreviewWidth, PreviewHeight));
    // The box starts 2 mm from the left and 1 mm from the top and measures 40 by 24 mm, leaving
    // the same white margin on the opposite sides.
    report.detail(PreviewHeight).barcode(code, {2, 1, PreviewWidth - 4, PreviewHeight - 2});
    const RenderedReport out = ReportRenderer::render(report, clock);
    QPixmap picture(qRound(PreviewWidth * PixelsPerMm), qRound(PreviewHeight * PixelsPerMm));
    picture.fill(Qt::white);
    QPainter painter(&picture);
    ReportPainter(painter, out, PixelsPerMm).paint(0);
    return picture;
}

QPushButton* button(const QString& name, const QString& text) {
    auto* pushButton = new QPushButton(text);
    pushButton->setObjectName(name);
    // Buttons in a dialog are auto-default unless told otherwise, and Enter in the code box would
    // then also click one, besides running gerar() through returnPressed.
    pushButton->setAutoDefault(false);
    return pushButton;
}

} // namespace

TFGeraCodigoBarra::TFGeraCodigoBarra(const Database& db, const Clock& clock, Messages& messages,
                                     QWidget* parent)
    : QDialog(parent)
    , m_generator(db, BarcodeGenerator::Mode::Free)
    , m_clock(clock)
    , m_messages(messages)
    , m_preview([this](const ReportDefinition& report) {
        ReportPreview::run(report, m_clock, m_messages, this);
    }) {
    setObjectName(QStringLiteral("TFGeraCodigoBarra"));
    setWindowTitle(BarcodeGenerator::caption());
    keepTitleWhole(this);

    m_verifica = new QLabel(BarcodeGenerator::marker(BarcodeGenerator::Mode::Free), this);
    m_verifica->setObjectName(QStringLiteral("verifica"));
    m_verifica->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(codeGroup());
    layout->addWidget(previewGroup(), 1);
    layout->addWidget(buttonRow());
    // Must follow the three builders, since it fills their widgets. They also need their parents
    // by now: making a widget without a parent visible would open it as a window of its own.
    showCode();
    m_base->setFocus();
}

QWidget* TFGeraCodigoBarra::codeGroup() {
    auto* group = new QWidget;
    m_base = new QLineEdit;
    m_base->setObjectName(QStringLiteral("EditCodigo"));
    m_base->setMaxLength(12);
    // The pattern accepts zero digits as well, because a line edit emits returnPressed only for
    // acceptable text; Enter in an empty or short box therefore still reaches gerar().
    m_base->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,12}")), this));
    connect(m_base, &QLineEdit::returnPressed, this, &TFGeraCodigoBarra::gerar);
    m_digit = new QLineEdit;
    m_digit->setObjectName(QStringLiteral("EditDigito"));
    m_digit->setReadOnly(true);
    m_digit->setFocusPolicy(Qt::NoFocus);
    m_digit->setMaximumWidth(60);
    auto* form = new QFormLayout(group);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Codigo"), m_base);
    form->addRow(QStringLiteral("Digíto"), m_digit);
    return group;
}

QGroupBox* TFGeraCodigoBarra::previewGroup() {
    m_previewGroup = new QGroupBox(QStringLiteral("Pré - Vizualização"));
    m_previewGroup->setObjectName(QStringLiteral("GroupPreview"));
    m_correct = new QLabel(QStringLiteral("Codigo de Barra Correto"));
    m_correct->setObjectName(QStringLiteral("LabelCorreto"));
    m_code = new QLabel;
    m_code->setObjectName(QStringLiteral("LabelCodigoBarra"));
    m_code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont large = m_code->font();
    large.setPointSizeF(large.pointSizeF() * 1.5);
    large.setBold(true);
    m_code->setFont(large);
    m_barcode = new QLabel;
    m_barcode->setObjectName(QStringLiteral("ImageCodigoBarra"));
    m_barcode->setAlignment(Qt::AlignCenter);
    // Reserves the room of a drawn barcode, so the dialog keeps its layout when the code is
    // cleared.
    m_barcode->setMinimumSize(qRound(PreviewWidth * PixelsPerMm),
                              qRound(PreviewHeight * PixelsPerMm));
    auto* layout = new QVBoxLayout(m_previewGroup);
    auto* caption = new QHBoxLayout;
    caption->addWidget(m_correct);
    caption->addWidget(m_code, 1);
    layout->addLayout(caption);
    layout->addWidget(m_barcode, 1);
    return m_previewGroup;
}

QWidget* TFGeraCodigoBarra::buttonRow() {
    auto* row = new QWidget;
    QPushButton* generate = button(QStringLiteral("BtGerar"), QStringLiteral("Gerar"));
    QPushButton* clear = button(QStringLiteral("BtLimpar"), QStringLiteral("Limpar"));
    QPushButton* print =
        button(QStringLiteral("BtImprimir"), QStringLiteral("Vizualizar / Imprimir"));
    QPushButton* leave = button(QStringLiteral("BtSair"), QStringLiteral("&Sair"));
    connect(generate, &QPushButton::clicked, this, &TFGeraCodigoBarra::gerar);
    connect(clear, &QPushButton::clicked, this, &TFGeraCodigoBarra::limpar);
    connect(print, &QPushButton::clicked, this, &TFGeraCodigoBarra::imprimir);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(generate);
    layout->addWidget(clear);
    layout->addWidget(print);
    layout->addStretch(1);
    layout->addWidget(leave);
    return row;
}

// The label and the generator's mode have to change together: verifica() answers from the label,
// but gerar() works by the generator's mode.
void TFGeraCodigoBarra::setVerifica(const QString& marker) {
    m_verifica->setText(marker);
    m_generator.setMode(BarcodeGenerator::modeOf(marker));
}

QString TFGeraCodigoBarra::verifica() const {
    return m_verifica->text();
}

void TFGeraCodigoBarra::gerar() {
    const BarcodeGenerator::Outcome outcome = m_generator.generate(m_base->text());
    if (outcome.generated) {
        // Writes back the base as the generator holds it, so the box agrees with the digit and
        // code on show.
        m_base->setText(m_generator.base());
        showCode();
    }
    if (!outcome.message.isEmpty())
        m_messages.inform(outcome.message);
    // Independent of the message above, and emitted last, when the dialog already shows the new
    // code.
    if (!outcome.passOn.isEmpty())
        Q_EMIT codeGenerated(outcome.passOn);
}

void TFGeraCodigoBarra::limpar() {
    // The generator is cleared before showCode(), which would otherwise draw the old code again.
    m_generator.clear();
    m_base->clear();
    showCode();
    m_base->setFocus();
}

void TFGeraCodigoBarra::imprimir() {
    // An empty refusal means printing may go on. The sheet uses the generator's code, so digits
    // typed after the last gerar() have no effect on it.
    const QString refusal = m_generator.printRefusal();
    if (!refusal.isEmpty()) {
        m_messages.inform(refusal);
        return;
    }
    const BarcodeSheet sheet(m_generator.code());
    m_preview(sheet.definition());
}

void TFGeraCodigoBarra::done(int result) {
    // Accepting, rejecting and closing the window all end here. The group is hidden after limpar()
    // because showCode() makes it visible again; it then stays hidden until the next showCode().
    limpar();
    m_previewGroup->hide();
    QDialog::done(result);
}

void TFGeraCodigoBarra::showCode() {
    const QString code = m_generator.code();
    m_digit->setText(m_generator.checkDigit());
    m_correct->setVisible(!code.isEmpty());
    m_code->setText(code);
    // With no code a null pixmap empties the picture, and barcodePicture() is not called.
    m_barcode->setPixmap(code.isEmpty() ? QPixmap() : barcodePicture(code, m_clock));
    m_previewGroup->setVisible(true);
}
