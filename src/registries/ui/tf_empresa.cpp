/*
 * Shows one row of company data beside the PIX settings and passes each edit on as it is typed.
 * Company text goes through edit() to m_editor, whose cursor signals come back to showRow() and
 * updateButtons(); PIX text goes to m_pix, and those handlers refresh the buttons themselves.
 * While edit() runs, m_editing keeps showRow() from rewriting the boxes. The constructor builds
 * the boxes, loads the data, connects the signals and then fills the boxes, in that order. save()
 * checks the PIX data before it stores either part.
 */
#include "registries/ui/tf_empresa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "common/editmask.h"
#include "data/cursor.h"
#include "pix/core/pixcharge.h"
#include "pix/core/pixkey.h"
#include "pix/core/pixsettingseditor.h"
#include "registries/core/companyeditor.h"
#include "shell/core/appcontext.h"
#include "shell/ui/databaseerrorbox.h"
#include "shell/ui/enterkey.h"

namespace {

// Column names of the company row. NameField and CityField must equal the names buildForm() gives
// to textBox(), since companyText() finds a box by comparing them.
const QString StateField = QStringLiteral("Uf");
const QString PostalCodeField = QStringLiteral("Cep");
const QString LogoField = QStringLiteral("Logo");
const QString NameField = QStringLiteral("Empresa");
const QString CityField = QStringLiteral("Cidade");
// Outer size of the picture label; showLogo() scales into what its frame leaves of these 200 by
// 140 pixels.
const QSize LogoSize(200, 140);

// Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box would
// then press one of them.
QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TF_Empresa::TF_Empresa(AppContext& context, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_editor(std::make_unique<CompanyEditor>(context.db, context.messages))
    , m_pix(std::make_unique<PixSettingsEditor>(context.db))
    , m_save(button(QStringLiteral("BtSalvar"), QStringLiteral("Salvar"), this))
    , m_delete(button(QStringLiteral("BtDeletar"), QStringLiteral("Deletar"), this))
    , m_exit(button(QStringLiteral("BtSair"), QStringLiteral("Sair"), this))
    , m_logoButton(button(QStringLiteral("BtLogo"), CompanyEditor::PictureDialogTitle, this))
    , m_state(new QComboBox(this))
    , m_postalCode(new QLineEdit(this))
    , m_logo(new QLabel(this))
    , m_pixKey(new QLineEdit(this))
    , m_pixKind(new QLabel(this))
    , m_pixName(new QLineEdit(this))
    , m_pixCity(new QLineEdit(this))
    , m_pixPrinted(
          new QCheckBox(QStringLiteral("Imprimir o QR Code PIX nos cupons e documentos"), this)) {
    setObjectName(QStringLiteral("TF_Empresa"));
    EnterKey::install(this);
    setWindowTitle(QStringLiteral("Empresa"));
    m_state->setObjectName(QStringLiteral("CbUf"));
    m_state->addItems(CompanyEditor::states());
    // Filling an empty combo box selects its first item; -1 leaves it blank until showRow() finds
    // the row's state.
    m_state->setCurrentIndex(-1);
    m_postalCode->setObjectName(QStringLiteral("EdCep"));
    m_logo->setObjectName(QStringLiteral("ImgLogo"));
    m_logo->setFrameShape(QFrame::StyledPanel);
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->setFixedSize(LogoSize);

    auto* heading = new QLabel(QStringLiteral("Dados da Empresa"), this);
    heading->setObjectName(QStringLiteral("LbTitulo"));
    QFont headingFont = heading->font();
    // Scales with the dialog's font: 10 points give a heading of 15.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.5);
    headingFont.setBold(true);
    heading->setFont(headingFont);

    // Must come before the width loop below, because buildForm() fills m_texts through textBox().
    QWidget* form = buildForm();
    QWidget* pix = buildPixBox();
    // An exception from open() skips load(). The window is still built after a database error,
    // which is why later code asks whether the cursor is open.
    run([this] {
        m_editor->open();
        m_pix->load();
    });
    // Text limits and the postal code mask come from the table's own column definitions, so they
    // are read only once it is open.
    const Cursor& cursor = m_editor->cursor();
    if (cursor.isOpen()) {
        for (const Bound& bound : std::as_const(m_texts))
            bound.box->setMaxLength(cursor.fieldDef(bound.field).width);
        m_postalCode->setInputMask(EditMask(cursor.fieldDef(PostalCodeField).editMask).inputMask());
    }

    auto* logoColumn = new QVBoxLayout;
    logoColumn->addWidget(m_logo);
    logoColumn->addWidget(m_logoButton);
    logoColumn->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(form, 1);
    body->addSpacing(12);
    body->addLayout(logoColumn);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_save);
    bar->addWidget(m_delete);
    bar->addStretch();
    bar->addWidget(m_exit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(body);
    layout->addWidget(pix);
    layout->addStretch();
    layout->addLayout(bar);

    // Connected after the data was opened, so the signals of that opening are not seen here and
    // showRow() and showPix() must be called by hand to fill the boxes.
    connectEdits();
    connectPixEdits();
    resize(760, 600);
    showRow();
    showPix();
}

TF_Empresa::~TF_Empresa() {
    // The cursor outlives the widgets it would otherwise update while the window goes away.
    QObject::disconnect(&m_editor->cursor(), nullptr, this, nullptr);
}

// Creates a box and enters it in m_texts, the list that drives its length limit, its filling, its
// edit handler and its place in the tab order. "Bairro" gives a box named EdBairro.
QLineEdit* TF_Empresa::textBox(const QString& field) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("Ed") + field);
    m_texts << Bound{box, field};
    return box;
}

QWidget* TF_Empresa::buildForm() {
    auto* form = new QWidget(this);
    auto* layout = new QFormLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addRow(QStringLiteral("Nome "), textBox(QStringLiteral("Empresa")));
    layout->addRow(QStringLiteral("Endereço"), textBox(QStringLiteral("End")));
    layout->addRow(QStringLiteral("Bairro"), textBox(QStringLiteral("Bairro")));
    // The state list stands beside the city, as the address is read.
    auto* city = new QHBoxLayout;
    city->addWidget(textBox(QStringLiteral("Cidade")), 1);
    city->addWidget(m_state);
    layout->addRow(QStringLiteral("Ciadade"), city);
    // Room for the ten characters of the sample in the dialog's font, plus 16 pixels for the box's
    // frame and margins.
    m_postalCode->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000-0000")) +
                                  16);
    layout->addRow(QStringLiteral("Cep"), m_postalCode);
    layout->addRow(QStringLiteral("Cnpj / CPF"), textBox(QStringLiteral("Cnpj")));
    layout->addRow(QStringLiteral("IE / RG"), textBox(QStringLiteral("IE")));
    layout->addRow(QStringLiteral("Telefone"), textBox(QStringLiteral("Telefone")));
    layout->addRow(QStringLiteral("Telefone2"), textBox(QStringLiteral("Telefone2")));
    layout->addRow(QStringLiteral("Telofone3"), textBox(QStringLiteral("Telefone3")));
    layout->addRow(QStringLiteral("Site"), textBox(QStringLiteral("Site")));
    layout->addRow(QStringLiteral("Email"), textBox(QStringLiteral("Email")));

    // Tab follows the order of the textBox() calls, so this must stay after the last of them. The
    // state and postal code boxes are not in m_texts and are slipped in behind the city.
    QList<QWidget*> order;
    for (const Bound& bound : std::as_const(m_texts)) {
        order << bound.box;
        if (bound.field == QLatin1String("Cidade"))
            order << m_state << m_postalCode;
    }
    order << m_pixKey << m_pixName << m_pixCity << m_pixPrinted << m_logoButton << m_save
          << m_delete << m_exit;
    // Links neighbours pair by pair, starting at 1 because each step looks back at the box before
    // it.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    return form;
}

// Connects user actions to the editor and the cursor's signals to the display. textEdited and
// textActivated fire only for the user, not for setText() or setCurrentIndex(), so filling the
// boxes in showRow() does not write the row back. Each text handler keeps its own copy of the
// column name, as the loop's reference ends with the loop.
void TF_Empresa::connectEdits() {
    for (const Bound& bound : std::as_const(m_texts))
        connect(bound.box, &QLineEdit::textEdited, this,
                [this, field = bound.field](const QString& text) {
                    edit([&] { m_editor->setField(field, text); });
                });
    connect(m_postalCode, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The box holds masked text while the row holds the stored form; showRow() converts the
        // other way with boxText().
        const EditMask mask(m_editor->cursor().fieldDef(PostalCodeField).editMask);
        edit([&] { m_editor->setField(PostalCodeField, mask.storedValue(text)); });
    });
    connect(m_state, &QComboBox::textActivated, this,
            [this](const QString& text) { edit([&] { m_editor->setField(StateField, text); }); });
    connect(m_logoButton, &QPushButton::clicked, this, &TF_Empresa::changeLogo);
    connect(m_save, &QPushButton::clicked, this, &TF_Empresa::save);
    // Nothing is refreshed here: a deleted row reaches the window through the cursor's afterDelete
    // signal, connected below.
    connect(m_delete, &QPushButton::clicked, this, [this] { run([this] { m_editor->remove(); }); });
    connect(m_exit, &QPushButton::clicked, this, &QDialog::accept);

    Cursor& cursor = m_editor->cursor();
    // These signals can mean other row contents, so they refill all the boxes. A mere change of
    // state, connected after them, touches only the buttons and leaves typed text alone.
    for (auto signal :
         {&Cursor::afterScroll, &Cursor::afterPost, &Cursor::afterCancel, &Cursor::afterDelete})
        connect(&cursor, signal, this, &TF_Empresa::showRow);
    connect(&cursor, &Cursor::stateChanged, this, &TF_Empresa::updateButtons);
}

// "Sair", Esc and the window's close box all end here, since QDialog passes accept() and reject()
// on to done().
void TF_Empresa::done(int result) {
    // The window goes first: leaving the focused box runs its handlers, which read the row.
    QDialog::done(result);
    m_editor->close();
}

void TF_Empresa::showRow() {
    // The row a box's own edit starts (an empty table's first row) must not overwrite the boxes.
    if (m_editing) {
        // The edit may have made saving or deleting possible, so the buttons are refreshed even
        // when the boxes are left alone.
        updateButtons();
        return;
    }
    const Cursor& cursor = m_editor->cursor();
    if (cursor.isOpen()) {
        for (const Bound& bound : std::as_const(m_texts))
            bound.box->setText(cursor.value(bound.field).toString());
        const EditMask mask(cursor.fieldDef(PostalCodeField).editMask);
        m_postalCode->setText(mask.boxText(cursor.value(PostalCodeField).toString()));
        // A state that is empty or not in the list gives index -1, which blanks the combo box
        // instead of keeping the previous row's choice.
        m_state->setCurrentIndex(
            CompanyEditor::states().indexOf(cursor.value(StateField).toString()));
    }
    showLogo();
    updateButtons();
}

// Draws the picture held in the row. A closed cursor, an empty column or bytes that Qt cannot read
// as a picture all leave the pixmap null, and the label is cleared. The aspect ratio is kept, so a
// square picture fills the label's height and leaves room at both sides.
void TF_Empresa::showLogo() {
    QPixmap picture;
    const Cursor& cursor = m_editor->cursor();
    if (cursor.isOpen())
        picture.loadFromData(cursor.value(LogoField).toByteArray());
    if (picture.isNull())
        m_logo->clear();
    else
        m_logo->setPixmap(picture.scaled(m_logo->contentsRect().size(), Qt::KeepAspectRatio,
                                         Qt::SmoothTransformation));
}

void TF_Empresa::updateButtons() {
    const bool open = m_editor->cursor().isOpen();
    // One button serves both editors, so a change in either enables it; PIX changes count only
    // while the company table is open.
    m_save->setEnabled(m_editor->canSave() || (open && m_pix->isModified()));
    m_delete->setEnabled(m_editor->canDelete());
    m_logoButton->setEnabled(open);
}

void TF_Empresa::changeLogo() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Stays false when the command ends in a database error, so the old picture remains.
    bool changed = false;
    // showLogo() follows by hand because no signal connected here redraws the picture when only a
    // field changes.
    run([&] { changed = m_editor->changeLogo(folder); });
    if (changed)
        showLogo();
}

// Places the PIX boxes, created in the constructor, in their group. Their length limits are
// constants of the PIX code and hold even when the company table could not be opened.
QWidget* TF_Empresa::buildPixBox() {
    auto* box = new QGroupBox(QStringLiteral("PIX"), this);
    box->setObjectName(QStringLiteral("GbPix"));
    m_pixKey->setObjectName(QStringLiteral("EdChavePix"));
    m_pixKey->setMaxLength(PixKey::Width);
    m_pixKey->setToolTip(QStringLiteral(
        "CPF, CNPJ, e-mail, telefone com +55 e DDD ou chave aleatória cadastrada no banco"));
    m_pixKind->setObjectName(QStringLiteral("LabTipoChave"));
    m_pixName->setObjectName(QStringLiteral("EdNomeRecebedor"));
    m_pixName->setMaxLength(PixCharge::NameWidth);
    m_pixCity->setObjectName(QStringLiteral("EdCidadeRecebedor"));
    m_pixCity->setMaxLength(PixCharge::CityWidth);
    m_pixPrinted->setObjectName(QStringLiteral("CbImprimirQr"));

    auto* key = new QHBoxLayout;
    key->addWidget(m_pixKey, 1);
    key->addWidget(m_pixKind);
    auto* layout = new QFormLayout(box);
    layout->addRow(QStringLiteral("Chave PIX"), key);
    layout->addRow(QStringLiteral("Nome do recebedor"), m_pixName);
    layout->addRow(QStringLiteral("Cidade do recebedor"), m_pixCity);
    layout->addRow(m_pixPrinted);
    return box;
}

// Passes each PIX edit to m_pix at once; save() is what stores it. These handlers skip edit(), as
// they do not touch the company cursor. The company's name and city are watched through
// textChanged, which also fires when showRow() fills those boxes, so the suggested receiver
// follows a newly shown row too.
void TF_Empresa::connectPixEdits() {
    connect(m_pixKey, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_pix->setKey(text);
        m_pixKind->setText(m_pix->keyKind());
        updateButtons();
    });
    connect(m_pixName, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_pix->setReceiverName(text);
        updateButtons();
    });
    connect(m_pixCity, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_pix->setReceiverCity(text);
        updateButtons();
    });
    // clicked, unlike toggled, does not fire for the setChecked() in showPix(), so showing the
    // settings does not count as a change.
    connect(m_pixPrinted, &QCheckBox::clicked, this, [this](bool checked) {
        m_pix->setOnPrintouts(checked);
        updateButtons();
    });
    // The receiver's name and city left empty are the company's, as typed.
    for (const Bound& bound : std::as_const(m_texts))
        if (bound.field == NameField || bound.field == CityField)
            connect(bound.box, &QLineEdit::textChanged, this, &TF_Empresa::showPixDefaults);
}

// Copies the settings from m_pix to the boxes. It runs at opening and again after save(), so the
// boxes then show the values as the editor holds them.
void TF_Empresa::showPix() {
    const PixSettings::Values& values = m_pix->values();
    m_pixKey->setText(values.key);
    m_pixKind->setText(m_pix->keyKind());
    m_pixName->setText(values.receiverName);
    m_pixCity->setText(values.receiverCity);
    m_pixPrinted->setChecked(values.onPrintouts);
    showPixDefaults();
}

// Placeholders show only while a box is empty and are not part of its text, so the receiver's own
// name and city stay empty in m_pix.
void TF_Empresa::showPixDefaults() {
    m_pixName->setPlaceholderText(PixSettingsEditor::defaultName(companyText(NameField)));
    m_pixCity->setPlaceholderText(PixSettingsEditor::defaultCity(companyText(CityField)));
}

// Reads the box and not the row, so callers get the text as it stands on screen. A field without a
// box in m_texts gives an empty string.
QString TF_Empresa::companyText(const QString& field) const {
    for (const Bound& bound : m_texts)
        if (bound.field == field)
            return bound.box->text();
    return {};
}

// The PIX data is checked first: a refused key saves nothing, and the box it concerns gets the
// focus.
void TF_Empresa::save() {
    // The company's name and city go along because they stand in for a receiver name or city left
    // empty.
    const PixSettingsEditor::Refusal refusal =
        m_pix->check(companyText(NameField), companyText(CityField));
    if (refusal.refused()) {
        m_context.messages.warn(refusal.message, QStringLiteral("Atenção"));
        // Any refusal that is not about the name or the city leads to the key box.
        QLineEdit* box = refusal.field == PixSettingsEditor::Field::Name   ? m_pixName
                         : refusal.field == PixSettingsEditor::Field::City ? m_pixCity
                                                                           : m_pixKey;
        box->setFocus();
        box->selectAll();
        return;
    }
    // Both saves share one run(): an exception from the company save skips the PIX save.
    run([this] {
        m_editor->save();
        m_pix->save(companyText(NameField), companyText(CityField));
    });
    showPix();
    updateButtons();
}

// Holds m_editing up while the change runs, because the cursor may signal during it. With an empty
// table, the first letter typed starts a row; showRow() is called at once and, without the flag,
// would replace that letter with the row's still empty value.
void TF_Empresa::edit(const std::function<void()>& change) {
    m_editing = true;
    run(change);
    m_editing = false;
}

// Commands run before this returns, so callers may capture locals by reference and read them
// afterwards. Code after the call also runs when a database error was shown, so results need a
// starting value that means failure.
void TF_Empresa::run(const std::function<void()>& command) {
    runShowingDatabaseErrors(m_context.messages, command);
}
