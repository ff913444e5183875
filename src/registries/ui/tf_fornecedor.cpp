#include "registries/ui/tf_fornecedor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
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
#include "common/editmask.h"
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

namespace {

const QString PhoneField = QStringLiteral("Telefone");
const QString TermsField = QStringLiteral("CndPagamento");
const QString SituationField = QStringLiteral("Situacao");

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QToolButton* navigatorButton(const QString& name, const QString& hint, const QString& themeIcon,
                             QStyle::StandardPixmap fallback, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setIcon(QIcon::fromTheme(themeIcon, parent->style()->standardIcon(fallback)));
    return b;
}

QComboBox* comboBox(const QString& name, const QStringList& items, bool editable, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(editable);
    combo->addItems(items);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCurrentIndex(-1);
    return combo;
}

} // namespace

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
    , m_code(numberBox(QStringLiteral("EdCodigo"), QStringLiteral("Codigo")))
    , m_name(textBox(QStringLiteral("EdNome"), QStringLiteral("Nome")))
    , m_taxNumber(textBox(QStringLiteral("EdCNPJ_CPF"), QStringLiteral("CNPJ_CPF")))
    , m_service(textBox(QStringLiteral("EdTipoServico"), QStringLiteral("TipoServico")))
    , m_terms(comboBox(QStringLiteral("CbCndPagamento"), Suppliers::paymentTerms(), true, this))
    , m_discount(numberBox(QStringLiteral("EdDesconto"), QStringLiteral("Desconto")))
    , m_delivery(numberBox(QStringLiteral("EdEntregaDias"), QStringLiteral("EntregaDias")))
    , m_carrier(textBox(QStringLiteral("EdTransportadora"), QStringLiteral("Transportadora")))
    , m_contact(textBox(QStringLiteral("EdContato"), QStringLiteral("Contato")))
    , m_phone(new QLineEdit(this))
    , m_situation(comboBox(QStringLiteral("CbSituacao"), Suppliers::situations(), false, this))
    , m_find(new QLineEdit(this))
    , m_grid(new QTableView(this)) {
    setObjectName(QStringLiteral("TF_Fornecedor"));
    EnterKey::install(this);
    setWindowTitle(QStringLiteral("Fornecedores"));
    m_phone->setObjectName(QStringLiteral("EdTelefone"));
    m_find->setObjectName(QStringLiteral("EdLocalizar"));
    m_grid->setObjectName(QStringLiteral("GridFornecedores"));

    run([this] { m_suppliers->open(); });
    const Cursor& cursor = m_suppliers->cursor();
    if (cursor.isOpen()) {
        m_phone->setInputMask(EditMask(cursor.fieldDef(PhoneField).editMask).inputMask());
        m_terms->lineEdit()->setMaxLength(cursor.fieldDef(TermsField).width);
        for (const Bound& bound : std::as_const(m_texts))
            bound.box->setMaxLength(cursor.fieldDef(bound.field).width);
        m_model = std::make_unique<TableModel>(
            m_suppliers->cursor(),
            QList<TableModel::Column>{
                {QStringLiteral("Nome"), QStringLiteral("Nome")},
                {QStringLiteral("Contato"), QStringLiteral("Contato")},
                {QStringLiteral("EntregaDias"), QStringLiteral("Entrega (Dias)")},
                {PhoneField, QStringLiteral("Telefone")}});
        m_grid->setModel(m_model.get());
    }

    auto* layout = new QVBoxLayout(this);
    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    pages->addTab(buildPage(), QStringLiteral("Cadastro de Fornecedores"));
    layout->addWidget(pages);
    connectEdits();
    resize(900, 640);
    showRow();
}

TF_Fornecedor::~TF_Fornecedor() {
    // Leaving the focused box runs its handlers: they must find the window whole.
    hide();
    // The cursor outlives the widgets it would otherwise update while the window goes away.
    QObject::disconnect(&m_suppliers->cursor(), nullptr, this, nullptr);
    m_model.reset();
}

QLineEdit* TF_Fornecedor::textBox(const QString& name, const QString& field) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    m_texts << Bound{box, field};
    return box;
}

QLineEdit* TF_Fornecedor::numberBox(const QString& name, const QString& field) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    // Digits with one decimal comma: anything else is not a number and cannot be typed.
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,12}(,[0-9]{0,6})?")), box));
    box->setAlignment(Qt::AlignRight);
    m_numbers << Bound{box, field};
    return box;
}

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
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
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

    QWidget* order[] = {m_code,      m_name,     m_taxNumber, m_service, m_terms,
                        m_discount,  m_delivery, m_carrier,   m_contact, m_phone,
                        m_situation, m_find,     m_grid};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    return page;
}

void TF_Fornecedor::connectEdits() {
    for (const Bound& bound : std::as_const(m_texts))
        connect(bound.box, &QLineEdit::textEdited, this,
                [this, field = bound.field](const QString& text) {
                    edit([&] { m_suppliers->setField(field, text); });
                });
    for (const Bound& bound : std::as_const(m_numbers))
        connect(bound.box, &QLineEdit::textEdited, this,
                [this, field = bound.field](const QString& text) {
                    edit([&] { m_suppliers->setNumber(field, text); });
                });
    // A refused number leaves the stored one, which the box shows again when left (and the
    // window may be going away, its table already closed).
    for (const Bound& bound : std::as_const(m_numbers))
        connect(bound.box, &QLineEdit::editingFinished, this, [this, bound] {
            if (m_suppliers->cursor().isOpen())
                bound.box->setText(m_suppliers->cursor().displayText(bound.field));
        });
    connect(m_phone, &QLineEdit::textEdited, this, [this](const QString& text) {
        const EditMask mask(m_suppliers->cursor().fieldDef(PhoneField).editMask);
        edit([&] { m_suppliers->setField(PhoneField, mask.storedValue(text)); });
    });
    connect(m_terms->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        edit([&] { m_suppliers->setField(TermsField, text); });
    });
    connect(m_terms, &QComboBox::textActivated, this, [this](const QString& text) {
        edit([&] { m_suppliers->setField(TermsField, text); });
    });
    connect(m_situation, &QComboBox::textActivated, this, [this](const QString& text) {
        edit([&] { m_suppliers->setField(SituationField, text); });
    });
    connect(m_find, &QLineEdit::textChanged, this,
            [this](const QString& text) { run([&] { m_suppliers->find(text); }); });

    connect(m_new, &QPushButton::clicked, this, &TF_Fornecedor::addNew);
    connect(m_save, &QPushButton::clicked, this, &TF_Fornecedor::save);
    connect(m_delete, &QPushButton::clicked, this, &TF_Fornecedor::remove);
    connect(m_cancel, &QPushButton::clicked, this, &TF_Fornecedor::cancel);
    connect(m_print, &QPushButton::clicked, this, &TF_Fornecedor::print);
    connect(m_first, &QToolButton::clicked, this, [this] { move(&Cursor::first); });
    connect(m_prior, &QToolButton::clicked, this, [this] { move(&Cursor::prior); });
    connect(m_next, &QToolButton::clicked, this, [this] { move(&Cursor::next); });
    connect(m_last, &QToolButton::clicked, this, [this] { move(&Cursor::last); });

    Cursor& cursor = m_suppliers->cursor();
    for (auto signal : {&Cursor::afterScroll, &Cursor::afterPost, &Cursor::afterCancel,
                        &Cursor::afterDelete, &Cursor::afterInsert})
        connect(&cursor, signal, this, &TF_Fornecedor::showRow);
    connect(&cursor, &Cursor::stateChanged, this, &TF_Fornecedor::updateButtons);
    connect(&cursor, &Cursor::viewChanged, this, &TF_Fornecedor::updateButtons);
    if (m_model)
        bindGridToCursor(m_grid, m_model.get(), m_context.messages);
}

void TF_Fornecedor::done(int result) {
    // The window goes first: leaving the focused box runs its handlers, which read the row.
    QDialog::done(result);
    m_model.reset();
    m_suppliers->close();
}

void TF_Fornecedor::showRow() {
    // The row a box's own edit starts (an empty table's first row) must not overwrite the boxes.
    if (m_editing) {
        updateButtons();
        return;
    }
    const Cursor& cursor = m_suppliers->cursor();
    if (cursor.isOpen()) {
        for (const Bound& bound : std::as_const(m_texts))
            bound.box->setText(cursor.value(bound.field).toString());
        for (const Bound& bound : std::as_const(m_numbers))
            bound.box->setText(cursor.displayText(bound.field));
        const EditMask mask(cursor.fieldDef(PhoneField).editMask);
        m_phone->setText(mask.boxText(cursor.value(PhoneField).toString()));
        m_terms->setEditText(cursor.value(TermsField).toString());
        m_situation->setCurrentIndex(
            Suppliers::situations().indexOf(cursor.value(SituationField).toString()));
    }
    updateButtons();
}

void TF_Fornecedor::updateButtons() {
    const Suppliers::Buttons state = m_suppliers->buttons();
    m_new->setEnabled(state.addNew);
    m_save->setEnabled(state.save);
    m_delete->setEnabled(state.remove);
    m_cancel->setEnabled(state.cancel);
    m_print->setEnabled(state.print);
    m_first->setEnabled(state.back);
    m_prior->setEnabled(state.back);
    m_next->setEnabled(state.forward);
    m_last->setEnabled(state.forward);
}

void TF_Fornecedor::addNew() {
    bool added = false;
    run([&] { added = m_suppliers->addNew(); });
    if (!added)
        return;
    showRow();
    m_name->setFocus();
}

void TF_Fornecedor::save() {
    run([this] { m_suppliers->save(); });
}

void TF_Fornecedor::cancel() {
    run([this] { m_suppliers->cancel(); });
}

void TF_Fornecedor::remove() {
    run([this] { m_suppliers->remove(); });
}

void TF_Fornecedor::print() {
    run([this] {
        try {
            const SupplierCard card(m_suppliers->cursor());
            ReportPreview::run(card.definition(), m_context.clock, m_context.messages, this);
        } catch (const ReportError& error) {
            m_context.messages.error(error.message(), QStringLiteral("Erro"));
        }
    });
}

void TF_Fornecedor::move(const std::function<void(Cursor&)>& step) {
    run([&] { step(m_suppliers->cursor()); });
}

void TF_Fornecedor::edit(const std::function<void()>& change) {
    m_editing = true;
    run(change);
    m_editing = false;
}

void TF_Fornecedor::run(const std::function<void()>& command) {
    runShowingDatabaseErrors(m_context.messages, command);
}
