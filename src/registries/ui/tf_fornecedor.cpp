/*
 * Edits suppliers in a form above a searchable grid, both working on the one cursor of
 * m_suppliers. m_form carries values between the boxes and the row and writes through
 * Suppliers::setField(), while m_model feeds the grid from the same cursor. The table is opened
 * first, then the fields are bound and the model made, then the page is laid out and the commands
 * connected. If the table does not open, m_model stays null and the grid steps are skipped. On
 * closing, the model goes before the cursor it reads.
 */
#include "registries/ui/tf_fornecedor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/ui/recordgrid.h"
#include "common/messages.h"
#include "data/cursor.h"
#include "data/tablemodel.h"
#include "registries/core/suppliercard.h"
#include "registries/core/suppliers.h"
#include "reporting/reporterror.h"
#include "reporting/ui/reportpreview.h"
#include "shell/core/appcontext.h"
#include "shell/ui/cursorgrid.h"
#include "shell/ui/databaseerrorbox.h"
#include "shell/ui/enterkey.h"
#include "shell/ui/recordform.h"

namespace {

// Turns off the auto-default that QDialog gives its push buttons, so Enter in a text box does not
// press one of them.
QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// The standard icon of the widget style stands in where the desktop's icon theme has none of that
// name, so the button is not left blank.
QToolButton* navigatorButton(const QString& name, const QString& hint, const QString& themeIcon,
                             QStyle::StandardPixmap fallback, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setIcon(QIcon::fromTheme(themeIcon, parent->style()->standardIcon(fallback)));
    return b;
}

} // namespace

// The initialisers call box(), numberBox() and comboBox() before the object is complete. That
// works because these helpers use only the finished QDialog base as parent; they must not come to
// rely on members such as m_form or m_model.
TF_Fornecedor::TF_Fornecedor(AppContext& context, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_suppliers(std::make_unique<Suppliers>(context.db, context.messages))
    , m_new(button(QStringLiteral("BtIncluir"), QStringLiteral("Incluir Novo"), this))
    , m_save(button(QStringLiteral("BtSalvar"), QStringLiteral("Salvar"), this))
    , m_delete(button(QStringLiteral("BtDeletar"), QStringLiteral("Deletar"), this))
    , m_cancel(button(QStringLiteral("BtCancelar"), QStringLiteral("Cancelar"), this))
    , m_print(button(QStringLiteral("BtImprimir"), QStringLiteral("&Imprimir"), this))
    , m_first(navigatorButton(QStringLiteral("NavPrimeiro"), QStringLiteral("Primeiro"),
                              QStringLiteral("go-first"), QStyle::SP_MediaSkipBackward, this))
    , m_prior(navigatorButton(QStringLiteral("NavAnterior"), QStringLiteral("Anterior"),
                              QStringLiteral("go-previous"), QStyle::SP_ArrowBack, this))
    , m_next(navigatorButton(QStringLiteral("NavProximo"), QStringLiteral("Próximo"),
                             QStringLiteral("go-next"), QStyle::SP_ArrowForward, this))
    , m_last(navigatorButton(QStringLiteral("NavUltimo"), QStringLiteral("Último"),
                             QStringLiteral("go-last"), QStyle::SP_MediaSkipForward, this))
    , m_code(numberBox(QStringLiteral("EdCodigo")))
    , m_name(box(QStringLiteral("EdNome")))
    , m_taxNumber(box(QStringLiteral("EdCNPJ_CPF")))
    , m_service(box(QStringLiteral("EdTipoServico")))
    , m_terms(comboBox(QStringLiteral("CbCndPagamento"), Suppliers::paymentTerms()))
    , m_discount(numberBox(QStringLiteral("EdDesconto")))
    , m_delivery(numberBox(QStringLiteral("EdEntregaDias")))
    , m_carrier(box(QStringLiteral("EdTransportadora")))
    , m_contact(box(QStringLiteral("EdContato")))
    , m_phone(box(QStringLiteral("EdTelefone")))
    , m_situation(comboBox(QStringLiteral("CbSituacao"), Suppliers::situations()))
    , m_find(box(QStringLiteral("EdLocalizar")))
    , m_grid(new QTableView(this)) {
    setObjectName(QStringLiteral("TF_Fornecedor"));
    setWindowTitle(QStringLiteral("Fornecedores"));
    m_grid->setObjectName(QStringLiteral("GridFornecedores"));

    // Comes before the form and the model, which are both built on this cursor.
    run([this] { m_suppliers->open(); });
    m_form = new RecordForm(m_suppliers->cursor(), m_context.messages, this);
    // Installed after m_form is created, because the test handed over here calls it for the field
    // about to be left.
    EnterKey::install(this, [this](QWidget* field) { return m_form->mayLeave(field); });
    // Without an open table there are no columns to bind, and m_model stays null as the sign of
    // that for buildPage() and connectCommands().
    if (m_suppliers->cursor().isOpen()) {
        bindFields();
        // Each pair is a column of the table and its heading. buildPage() sets widths by position,
        // so a change of order here must be matched there.
        m_model = std::make_unique<TableModel>(
            m_suppliers->cursor(),
            QList<TableModel::Column>{
                {QStringLiteral("Nome"), QStringLiteral("Nome")},
                {QStringLiteral("Contato"), QStringLiteral("Contato")},
                {QStringLiteral("EntregaDias"), QStringLiteral("Entrega (Dias)")},
                {QStringLiteral("Telefone"), QStringLiteral("Telefone")}});
        m_grid->setModel(m_model.get());
    }

    auto* layout = new QVBoxLayout(this);
    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    // buildPage() needs the model in place, since column widths can be set only for columns the
    // grid already has.
    pages->addTab(buildPage(), QStringLiteral("Cadastro de Fornecedores"));
    layout->addWidget(pages);
    connectCommands();
    resize(900, 640);
    // Comes last, when the fields are bound and the button rules set, so the first row appears
    // with the right buttons.
    m_form->showRow();
}

TF_Fornecedor::~TF_Fornecedor() {
    // Leaving the focused box runs its handlers: they must find the window whole.
    hide();
    // Destroyed by hand while m_suppliers still exists, since the model works on its cursor. After
    // done() the pointer is already null and this does nothing.
    m_model.reset();
}

QLineEdit* TF_Fornecedor::box(const QString& name) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    return box;
}

// The pattern allows up to 12 digits, then a comma with up to 6 more. "12,5", ",5" and an empty
// box pass, while "12.5" and "-1" cannot be typed. The validator belongs to the box and is deleted
// with it.
QLineEdit* TF_Fornecedor::numberBox(const QString& name) {
    QLineEdit* number = box(name);
    // Digits with one decimal comma: anything else is not a number and cannot be typed.
    number->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,12}(,[0-9]{0,6})?")), number));
    return number;
}

QComboBox* TF_Fornecedor::comboBox(const QString& name, const QStringList& items) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(name);
    combo->addItems(items);
    // Adding items to an empty combo box selects the first; -1 keeps it from looking like a choice
    // already made.
    combo->setCurrentIndex(-1);
    return combo;
}

// Pairs each box with its column. Edited values reach the row through Suppliers::setField()
// instead of going straight to the cursor, so its rules apply to every bound field.
void TF_Fornecedor::bindFields() {
    m_form->setWriter([this](const QString& field, const QVariant& value) {
        m_suppliers->setField(field, value);
    });
    m_form->bindNumber(m_code, QStringLiteral("Codigo"));
    m_form->bindText(m_name, QStringLiteral("Nome"));
    m_form->bindText(m_taxNumber, QStringLiteral("CNPJ_CPF"));
    m_form->bindText(m_service, QStringLiteral("TipoServico"));
    m_form->bindText(m_terms, QStringLiteral("CndPagamento"));
    m_form->bindNumber(m_discount, QStringLiteral("Desconto"));
    m_form->bindNumber(m_delivery, QStringLiteral("EntregaDias"));
    m_form->bindText(m_carrier, QStringLiteral("Transportadora"));
    m_form->bindText(m_contact, QStringLiteral("Contato"));
    m_form->bindText(m_phone, QStringLiteral("Telefone"));
    // The same list filled the combo box in the constructor, so the bound choices and the items on
    // screen keep one order.
    m_form->bindChoice(m_situation, QStringLiteral("Situacao"), Suppliers::situations());
}

// Lays out widgets that already exist as children of the dialog; adding them to the page's layouts
// makes them children of the page.
QWidget* TF_Fornecedor::buildPage() {
    auto* page = new QWidget(this);

    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {m_new, m_save, m_delete, m_cancel, m_print})
        bar->addWidget(b);
    bar->addSpacing(12);
    for (QToolButton* b : {m_first, m_prior, m_next, m_last})
        bar->addWidget(b);
    bar->addStretch();

    // Short numbers need not span the form.
    const int shortWidth = fontMetrics().horizontalAdvance(QStringLiteral("000000000")) + 16;
    // Limits the width on screen, not the text: the sample has nine digits, while numberBox()
    // accepts up to 19 characters, which then scroll in the box.
    for (QLineEdit* box : {m_code, m_discount, m_delivery})
        box->setMaximumWidth(shortWidth);
    m_phone->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("(00)0000-00000")) +
                             16);

    auto* left = new QFormLayout;
    left->addRow(QStringLiteral("Codigo"), m_code);
    left->addRow(QStringLiteral("Nome"), m_name);
    left->addRow(QStringLiteral("CNPJ / CPF"), m_taxNumber);
    left->addRow(QStringLiteral("Tipo de Serviço"), m_service);
    left->addRow(QStringLiteral("Condição de Pagamento"), m_terms);
    left->addRow(QStringLiteral("Desconto %"), m_discount);
    auto* right = new QFormLayout;
    right->addRow(QStringLiteral("Entrega (Dias)"), m_delivery);
    right->addRow(QStringLiteral("Trasportadora"), m_carrier);
    right->addRow(QStringLiteral("Contato"), m_contact);
    right->addRow(QStringLiteral("Telefone"), m_phone);
    right->addRow(QStringLiteral("Situação"), m_situation);
    auto* record = new QHBoxLayout;
    record->addLayout(left, 3);
    record->addSpacing(16);
    record->addLayout(right, 2);

    auto* search = new QHBoxLayout;
    auto* findLabel = new QLabel(QStringLiteral("Localizar:"), page);
    findLabel->setBuddy(m_find);
    search->addWidget(findLabel);
    search->addWidget(m_find, 1);

    setUpRecordGrid(m_grid);
    // The user can drag the column borders, and the last column takes whatever width is left.
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Positions 0 to 2 are name, contact and delivery days; the phone column stretches and needs
    // no width.
    if (m_model) {
        m_grid->setColumnWidth(0, 320);
        m_grid->setColumnWidth(1, 200);
        m_grid->setColumnWidth(2, 110);
    }

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(bar);
    layout->addLayout(record);
    layout->addLayout(search);
    layout->addWidget(m_grid, 1);

    // Tab runs down the left column, then the right one, then to the search box and the grid. Each
    // step of the loop links a widget to the one before it.
    QWidget* order[] = {m_code,      m_name,     m_taxNumber, m_service, m_terms,
                        m_discount,  m_delivery, m_carrier,   m_contact, m_phone,
                        m_situation, m_find,     m_grid};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    return page;
}

// Gives m_form the buttons it manages and connects the commands. Save and print follow
// Suppliers::buttons(), asked anew each time the form evaluates a rule, so no copy of that state
// is kept here.
void TF_Fornecedor::connectCommands() {
    m_form->setNavigator(m_first, m_prior, m_next, m_last,
                         RecordForm::Moves::ByPositionWhileBrowsing);
    m_form->setBrowseButtons({m_new});
    m_form->setEditButtons({m_cancel});
    m_form->setRowButtons({m_delete});
    m_form->setButtonRule(m_save, [this] { return m_suppliers->buttons().save; });
    m_form->setButtonRule(m_print, [this] { return m_suppliers->buttons().print; });
    // Leaving an edited record uses the same save() as the button, and its result tells the form
    // whether the record was saved.
    m_form->setLeaving([this] { return save(); });

    // Searches again at every change of the text, including when it is emptied.
    connect(m_find, &QLineEdit::textChanged, this,
            [this](const QString& text) { run([&] { m_suppliers->find(text); }); });
    connect(m_new, &QPushButton::clicked, this, &TF_Fornecedor::addNew);
    // commit() comes first so that text still standing in a box reaches the row before it is
    // saved; when it returns false, nothing is saved.
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (m_form->commit())
            save();
    });
    connect(m_delete, &QPushButton::clicked, this,
            [this] { run([this] { m_suppliers->remove(); }); });
    connect(m_cancel, &QPushButton::clicked, this,
            [this] { run([this] { m_suppliers->cancel(); }); });
    connect(m_print, &QPushButton::clicked, this, &TF_Fornecedor::print);
    if (m_model)
        bindGridToCursor(m_grid, m_model.get(), m_context.messages);
}

// Esc and the window's close box arrive here. When m_form->leave() returns false the window stays
// open with its record; otherwise QDialog::reject() goes on to done().
void TF_Fornecedor::reject() {
    if (m_form->leave())
        QDialog::reject();
}

void TF_Fornecedor::done(int result) {
    // The window goes first: leaving the focused box runs its handlers, which read the row.
    QDialog::done(result);
    // The model is dropped before the cursor closes, so the grid cannot ask it for rows of a
    // closed table. A view whose model is deleted simply shows nothing.
    m_model.reset();
    m_suppliers->close();
}

void TF_Fornecedor::addNew() {
    // Stays false when the command ends in a database error, and the focus then remains where it
    // was.
    bool added = false;
    run([&] { added = m_suppliers->addNew(); });
    if (added)
        m_name->setFocus();
}

// Returns false both when Suppliers::save() refuses and when a database error was shown, so a
// caller need not tell the two apart.
bool TF_Fornecedor::save() {
    bool saved = false;
    run([&] { saved = m_suppliers->save(); });
    return saved;
}

void TF_Fornecedor::print() {
    run([this] {
        // Report errors are caught inside the command and shown with their own message; other
        // exceptions pass on to run(). The card is a local of this block and stays alive until the
        // preview returns.
        try {
            const SupplierCard card(m_suppliers->cursor());
            ReportPreview::run(card.definition(), m_context.clock, m_context.messages, this);
        } catch (const ReportError& error) {
            m_context.messages.error(error.message(), QStringLiteral("Erro"));
        }
    });
}

// The command runs before this returns, which addNew() and save() depend on: they capture a local
// by reference and read it straight after.
void TF_Fornecedor::run(const std::function<void()>& command) {
    runShowingDatabaseErrors(m_context.messages, command);
}
