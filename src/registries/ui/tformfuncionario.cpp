#include "registries/ui/tformfuncionario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/ui/recordgrid.h"
#include "common/ui/rowlist.h"
#include "common/editmask.h"
#include "common/messages.h"
#include "data/tablemodel.h"
#include "shell/ui/cursorgrid.h"
#include "shell/ui/databaseerrorbox.h"
#include "shell/ui/enterkey.h"

namespace {

const QString Code = QStringLiteral("Codigo");
const QString Commission = QStringLiteral("Comissao");
const QString Commissioned = QStringLiteral("Comissionario");
const QString Role = QStringLiteral("Funcao");
const QString State = QStringLiteral("UF");

QPushButton* commandButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QToolButton* navigatorButton(const QString& name, const QString& caption, const QString& hint,
                             QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    return button;
}

// A choice that also shows a stored value the list no longer offers.
void showChoice(QComboBox* combo, const QStringList& items, const QString& value) {
    combo->clear();
    combo->addItem(QString());
    combo->addItems(items);
    if (!value.isEmpty() && !items.contains(value))
        combo->addItem(value);
    combo->setCurrentIndex(value.isEmpty() ? 0 : combo->findText(value));
}

} // namespace

TFormFuncionario::TFormFuncionario(Database& db, Messages& messages, QWidget* parent)
    : QDialog(parent)
    , m_messages(messages)
    , m_employees(db, messages) {
    setObjectName(QStringLiteral("TFormFuncionario"));
    // A number that does not read as one keeps the focus, its refusal shown.
    EnterKey::install(this, [this](QWidget* field) { return mayLeave(field); });
    setWindowTitle(QStringLiteral("Cadastro Funcionários"));
    runShowingDatabaseErrors(m_messages, [this] {
        m_employees.open();
        m_roles = m_employees.roles();
    });

    m_new = commandButton(QStringLiteral("BtIncluirNovo"), QStringLiteral("Incluir Novo"), this);
    m_save = commandButton(QStringLiteral("BtSalvar"), QStringLiteral("Salvar"), this);
    m_delete = commandButton(QStringLiteral("BtDeletar"), QStringLiteral("Deletar"), this);
    m_cancel = commandButton(QStringLiteral("BtCancelar"), QStringLiteral("Cancelar"), this);
    m_print = commandButton(QStringLiteral("BtImprimir"), QStringLiteral("&Imprimir"), this);
    m_navigator = {
        navigatorButton(QStringLiteral("NavPrimeiro"), QStringLiteral("|<"),
                        QStringLiteral("Primeiro"), this),
        navigatorButton(QStringLiteral("NavAnterior"), QStringLiteral("<"),
                        QStringLiteral("Anterior"), this),
        navigatorButton(QStringLiteral("NavProximo"), QStringLiteral(">"),
                        QStringLiteral("Próximo"), this),
        navigatorButton(QStringLiteral("NavUltimo"), QStringLiteral(">|"), QStringLiteral("Último"),
                        this),
    };
    m_exit = commandButton(QStringLiteral("BtSair"), QStringLiteral("&Sair"), this);
    auto* bar = new QHBoxLayout;
    for (QPushButton* button : {m_new, m_save, m_delete, m_cancel, m_print})
        bar->addWidget(button);
    bar->addSpacing(12);
    for (QToolButton* button : std::as_const(m_navigator))
        bar->addWidget(button);
    bar->addStretch();
    bar->addWidget(m_exit);

    m_code = numberBox(QStringLiteral("EdCodigo"), Code);
    m_name = textBox(QStringLiteral("EdNome"), QStringLiteral("Nome"));
    m_role = new QComboBox(this);
    m_role->setObjectName(QStringLiteral("CbFuncao"));
    setUpRowList(m_role, 20);
    QLineEdit* cpf = textBox(QStringLiteral("EdCPF"), QStringLiteral("CPF"));
    QLineEdit* rg = textBox(QStringLiteral("EdRG"), QStringLiteral("RG"));
    QLineEdit* email = textBox(QStringLiteral("EdEmail"), QStringLiteral("Email"));
    QLineEdit* phone = textBox(QStringLiteral("EdTelefone"), QStringLiteral("Telefone"));
    QLineEdit* mobile = textBox(QStringLiteral("EdCelular"), QStringLiteral("Celular"));
    QLineEdit* address = textBox(QStringLiteral("EdEndereco"), QStringLiteral("Endereco"));
    QLineEdit* district = textBox(QStringLiteral("EdBairro"), QStringLiteral("Bairro"));
    QLineEdit* city = textBox(QStringLiteral("EdCidade"), QStringLiteral("Cidade"));
    QLineEdit* postalCode = textBox(QStringLiteral("EdCEP"), QStringLiteral("CEP"));
    m_state = new QComboBox(this);
    m_state->setObjectName(QStringLiteral("CbUF"));
    auto* commissionGroup = new QGroupBox(QStringLiteral("Comissionado"), this);
    commissionGroup->setObjectName(QStringLiteral("GrupoComissionado"));
    m_commissioned = new QCheckBox(QStringLiteral("Sim"), commissionGroup);
    m_commissioned->setObjectName(QStringLiteral("CkComissionario"));
    auto* commissionLayout = new QHBoxLayout(commissionGroup);
    commissionLayout->addWidget(m_commissioned);
    m_commission = numberBox(QStringLiteral("EdComissao"), Commission);

    const int shortWidth = fontMetrics().horizontalAdvance(QStringLiteral("(00)0000-00000")) + 24;
    for (QWidget* w : std::initializer_list<QWidget*>{m_code, cpf, rg, phone, mobile, postalCode,
                                                      m_state, m_commission})
        w->setMaximumWidth(shortWidth);
    m_code->setAlignment(Qt::AlignRight);
    m_commission->setAlignment(Qt::AlignRight);

    auto* left = new QFormLayout;
    left->addRow(QStringLiteral("Codigo"), m_code);
    left->addRow(QStringLiteral("Nome Funcionário"), m_name);
    left->addRow(QStringLiteral("Cargo / Função"), m_role);
    left->addRow(QStringLiteral("CPF:"), cpf);
    left->addRow(QStringLiteral("RG:"), rg);
    left->addRow(QStringLiteral("Email"), email);
    left->addRow(QStringLiteral("Telefone"), phone);
    left->addRow(QStringLiteral("Celular"), mobile);
    auto* right = new QFormLayout;
    right->addRow(QStringLiteral("Endereço"), address);
    right->addRow(QStringLiteral("Bairro"), district);
    right->addRow(QStringLiteral("Cidade"), city);
    right->addRow(QStringLiteral("CEP"), postalCode);
    right->addRow(QStringLiteral("UF"), m_state);
    right->addRow(commissionGroup);
    right->addRow(QStringLiteral("Porcetagem Comissão %"), m_commission);
    auto* fields = new QHBoxLayout;
    fields->addLayout(left, 1);
    fields->addSpacing(16);
    fields->addLayout(right, 1);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("EdLocalizar"));
    auto* searchLabel = new QLabel(QStringLiteral("Localizar:"), this);
    searchLabel->setBuddy(m_search);
    auto* search = new QHBoxLayout;
    search->addWidget(searchLabel);
    search->addWidget(m_search, 1);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("GridFuncionarios"));
    m_model = new TableModel(m_employees.cursor(),
                             {{QStringLiteral("Nome"), QStringLiteral("Nome Funcionário")},
                              {Role, QStringLiteral("Cargo / Função")},
                              {QStringLiteral("Telefone"), {}},
                              {QStringLiteral("Celular"), {}}},
                             this);
    m_grid->setModel(m_model);
    setUpRecordGrid(m_grid);
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(fields);
    layout->addLayout(search);
    layout->addWidget(m_grid, 1);

    const QList<QWidget*> order{m_code,  m_name,         m_role,       cpf,      rg,    email,
                                phone,   mobile,         address,      district, city,  postalCode,
                                m_state, m_commissioned, m_commission, m_search, m_grid};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    resize(900, 640);

    Cursor& cursor = m_employees.cursor();
    for (auto signal : {&Cursor::afterScroll, &Cursor::afterPost, &Cursor::afterCancel,
                        &Cursor::afterDelete, &Cursor::afterInsert})
        connect(&cursor, signal, this, &TFormFuncionario::showRow);
    connect(&cursor, &Cursor::stateChanged, this, &TFormFuncionario::updateButtons);
    connect(&cursor, &Cursor::viewChanged, this, &TFormFuncionario::updateButtons);
    bindGridToCursor(m_grid, m_model, m_messages);
    connect(m_role, &QComboBox::activated, this,
            [this](int index) { edit(Role, m_role->itemText(index)); });
    connect(m_state, &QComboBox::activated, this,
            [this](int index) { edit(State, m_state->itemText(index)); });
    connect(m_commissioned, &QCheckBox::clicked, this, [this](bool checked) {
        edit(Commissioned, checked ? QStringLiteral("S") : QStringLiteral("N"));
    });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        runShowingDatabaseErrors(m_messages, [&] { m_employees.locate(text); });
    });
    connect(m_new, &QPushButton::clicked, this, &TFormFuncionario::addNew);
    connect(m_save, &QPushButton::clicked, this, &TFormFuncionario::save);
    connect(m_delete, &QPushButton::clicked, this, &TFormFuncionario::remove);
    connect(m_cancel, &QPushButton::clicked, this, &TFormFuncionario::cancel);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_navigator.at(0), &QToolButton::clicked, this, [this] { move(&Cursor::first); });
    connect(m_navigator.at(1), &QToolButton::clicked, this, [this] { move(&Cursor::prior); });
    connect(m_navigator.at(2), &QToolButton::clicked, this, [this] { move(&Cursor::next); });
    connect(m_navigator.at(3), &QToolButton::clicked, this, [this] { move(&Cursor::last); });
    showRow();
}

TFormFuncionario::~TFormFuncionario() {
    // Leaving the focused box runs its handlers: they must find the window whole.
    hide();
    // The grid's model reads the registry's cursor, which goes before the window's children do.
    m_grid->setModel(nullptr);
    delete m_model;
    m_employees.close();
}

void TFormFuncionario::done(int result) {
    // The window goes first: leaving the focused box runs its handlers, which read the row.
    QDialog::done(result);
    m_employees.close();
}

QLineEdit* TFormFuncionario::textBox(const QString& name, const QString& field) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    QString mask;
    if (m_employees.cursor().isOpen()) {
        const FieldDef& def = m_employees.cursor().fieldDef(field);
        mask = def.editMask;
        if (mask.isEmpty() && def.width > 0)
            box->setMaxLength(def.width);
        else if (!mask.isEmpty())
            box->setInputMask(EditMask(mask).inputMask());
    }
    m_texts << TextBox{box, field, mask};
    connect(box, &QLineEdit::textEdited, this, [this, field, mask](const QString& text) {
        edit(field, mask.isEmpty() ? text : EditMask(mask).storedValue(text));
    });
    return box;
}

QLineEdit* TFormFuncionario::numberBox(const QString& name, const QString& field) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    m_numbers.insert(box, field);
    connect(box, &QLineEdit::textEdited, this, [this] {
        runShowingDatabaseErrors(m_messages, [this] { m_employees.beginEdit(); });
        updateButtons();
    });
    // Leaving the box keeps a valid number; an invalid one waits for Enter or "Salvar".
    connect(box, &QLineEdit::editingFinished, this, [this, box] { commitNumber(box, false); });
    return box;
}

bool TFormFuncionario::mayLeave(QWidget* field) {
    auto* box = qobject_cast<QLineEdit*>(field);
    if (!box || !m_numbers.contains(box) || commitNumber(box, true))
        return true;
    box->selectAll();
    return false;
}

void TFormFuncionario::showRow() {
    const Cursor& cursor = m_employees.cursor();
    if (!cursor.isOpen())
        return;
    for (const TextBox& text : std::as_const(m_texts)) {
        const QString value = cursor.value(text.field).toString();
        text.box->setText(text.mask.isEmpty() ? value : EditMask(text.mask).boxText(value));
    }
    for (auto it = m_numbers.cbegin(); it != m_numbers.cend(); ++it)
        it.key()->setText(cursor.displayText(it.value()));
    showChoice(m_role, m_roles, cursor.value(Role).toString());
    showChoice(m_state, Employees::states(), cursor.value(State).toString());
    m_commissioned->setChecked(cursor.value(Commissioned).toString() == QLatin1String("S"));
    updateButtons();
}

void TFormFuncionario::updateButtons() {
    m_new->setEnabled(m_employees.canAddNew());
    m_save->setEnabled(m_employees.canSave());
    m_cancel->setEnabled(m_employees.canCancel());
    m_delete->setEnabled(m_employees.canDelete());
    for (QToolButton* button : std::as_const(m_navigator))
        button->setEnabled(m_employees.canNavigate());
}

void TFormFuncionario::edit(const QString& field, const QVariant& value) {
    runShowingDatabaseErrors(m_messages, [&] { m_employees.setField(field, value); });
}

QHash<QString, QString> TFormFuncionario::typedNumbers() const {
    QHash<QString, QString> typed;
    for (auto it = m_numbers.cbegin(); it != m_numbers.cend(); ++it)
        if (it.key()->isModified())
            typed.insert(it.value(), it.key()->text());
    return typed;
}

bool TFormFuncionario::commitNumber(QLineEdit* box, bool showRefusal) {
    if (!box->isModified())
        return true;
    const QString field = m_numbers.value(box);
    const QString text = box->text();
    if (!showRefusal && !Employees::isNumber(text))
        return false;
    bool accepted = false;
    runShowingDatabaseErrors(m_messages, [&] { accepted = m_employees.setNumber(field, text); });
    if (accepted)
        box->setModified(false);
    return accepted;
}

void TFormFuncionario::addNew() {
    runShowingDatabaseErrors(m_messages, [this] { m_employees.addNew(); });
    showRow();
    m_name->setFocus();
}

void TFormFuncionario::save() {
    const QHash<QString, QString> typed = typedNumbers();
    runShowingDatabaseErrors(m_messages, [&] { m_employees.save(typed); });
}

void TFormFuncionario::cancel() {
    runShowingDatabaseErrors(m_messages, [this] { m_employees.cancel(); });
    showRow();
}

void TFormFuncionario::remove() {
    runShowingDatabaseErrors(m_messages, [this] { m_employees.remove(); });
}

void TFormFuncionario::move(void (Cursor::*step)()) {
    runShowingDatabaseErrors(m_messages, [&] { (m_employees.cursor().*step)(); });
}
