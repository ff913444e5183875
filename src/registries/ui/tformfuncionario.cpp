/*
 * Builds and runs the employee window, with the fields, a search box and a grid over one cursor.
 * The constructor opens the table, wraps the cursor in a RecordForm, makes and binds the boxes,
 * and then connects the commands. Typed values pass from the form to Employees::setField, and save
 * goes through the form's commit before it reaches the registry. Database work started by the
 * commands runs inside run, which has errors shown. The destructor takes the window apart in a
 * fixed order, because the grid's model reads a cursor that belongs to a member.
 */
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
#include "common/messages.h"
#include "data/tablemodel.h"
#include "shell/ui/cursorgrid.h"
#include "shell/ui/databaseerrorbox.h"
#include "shell/ui/enterkey.h"
#include "shell/ui/recordform.h"

namespace {

const QString Code = QStringLiteral("Codigo");
const QString Commission = QStringLiteral("Comissao");
const QString Commissioned = QStringLiteral("Comissionario");
const QString Role = QStringLiteral("Funcao");
const QString State = QStringLiteral("UF");

QPushButton* commandButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Keeps Enter in a box from clicking the button, which a QDialog does with auto-default ones.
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

} // namespace

TFormFuncionario::TFormFuncionario(Database& db, Messages& messages, QWidget* parent)
    : QDialog(parent)
    , m_messages(messages)
    , m_employees(db, messages) {
    setObjectName(QStringLiteral("TFormFuncionario"));
    setWindowTitle(QStringLiteral("Cadastro Funcionários"));
    // Starts with a blank entry, so an employee can be shown without a role. It is filled inside
    // run but declared outside, so the blank is there even if reading the roles fails.
    QStringList roles{QString()};
    // The table is opened before the form is made, since the form takes the cursor, and the roles
    // are read once here for the life of the window.
    run([&] {
        m_employees.open();
        roles << m_employees.roles();
    });
    m_form = new RecordForm(m_employees.cursor(), m_messages, this);
    m_form->setWriter([this](const QString& field, const QVariant& value) {
        m_employees.setField(field, value);
    });
    // Called with the field and the text that was refused; Employees supplies the wording, so the
    // message can name the field.
    m_form->setRefusal([this](const QString& field, const QString& text) {
        m_messages.error(Employees::invalidNumber(field, text), QStringLiteral("Erro"));
    });
    // A number that does not read as one keeps the focus, its refusal shown.
    EnterKey::install(this, [this](QWidget* field) { return m_form->mayLeave(field); });

    m_new = commandButton(QStringLiteral("BtIncluirNovo"), QStringLiteral("Incluir Novo"), this);
    m_save = commandButton(QStringLiteral("BtSalvar"), QStringLiteral("Salvar"), this);
    m_delete = commandButton(QStringLiteral("BtDeletar"), QStringLiteral("Deletar"), this);
    m_cancel = commandButton(QStringLiteral("BtCancelar"), QStringLiteral("Cancelar"), this);
    m_print = commandButton(QStringLiteral("BtImprimir"), QStringLiteral("&Imprimir"), this);
    // The order matters: setNavigator below takes the buttons by position, 0 for first, 1 for
    // prior, 2 for next and 3 for last.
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

    // numberBox and textBox bind the box as they make it, so m_form has to exist by now.
    m_code = numberBox(QStringLiteral("EdCodigo"), Code);
    m_name = textBox(QStringLiteral("EdNome"), QStringLiteral("Nome"));
    m_role = new QComboBox(this);
    m_role->setObjectName(QStringLiteral("CbFuncao"));
    m_form->bindChoice(m_role, Role, roles);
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
    // A blank comes before the states, as with the roles, so a row without a state has an entry to
    // stand on.
    m_form->bindChoice(m_state, State, QStringList{QString()} + Employees::states());
    auto* commissionGroup = new QGroupBox(QStringLiteral("Comissionado"), this);
    commissionGroup->setObjectName(QStringLiteral("GrupoComissionado"));
    m_commissioned = new QCheckBox(QStringLiteral("Sim"), commissionGroup);
    m_commissioned->setObjectName(QStringLiteral("CkComissionario"));
    // The field holds text and not a boolean, so the two values it can take are given here.
    m_form->bindCheck(m_commissioned, Commissioned, QStringLiteral("S"), QStringLiteral("N"));
    auto* commissionLayout = new QHBoxLayout(commissionGroup);
    commissionLayout->addWidget(m_commissioned);
    m_commission = numberBox(QStringLiteral("EdComissao"), Commission);

    // The sample has fourteen characters, one digit more than a number such as (11)91234-5678
    // needs, and 24 pixels are added for the frame and the combo box's arrow.
    const int shortWidth = fontMetrics().horizontalAdvance(QStringLiteral("(00)0000-00000")) + 24;
    for (QWidget* w : std::initializer_list<QWidget*>{m_code, cpf, rg, phone, mobile, postalCode,
                                                      m_state, m_commission})
        w->setMaximumWidth(shortWidth);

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
    // A row added without a label spans both columns, as the group box has its own title.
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
    // Shares the form's cursor, so the grid and the boxes stand on the same row. Columns count
    // from this list, which is why sections 0 and 1 below are the name and the role.
    m_model = new TableModel(m_employees.cursor(),
                             {{QStringLiteral("Nome"), QStringLiteral("Nome Funcionário")},
                              {Role, QStringLiteral("Cargo / Função")},
                              {QStringLiteral("Telefone"), {}},
                              {QStringLiteral("Celular"), {}}},
                             this);
    m_grid->setModel(m_model);
    setUpRecordGrid(m_grid);
    // The first two columns share the width the others leave free.
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(fields);
    layout->addLayout(search);
    layout->addWidget(m_grid, 1);

    // Tab goes down the left column, then the right one, and on to the search and the grid. The
    // order is written out because creation order would differ: the search box is made after the
    // fields, but the check box belongs to a group.
    const QList<QWidget*> order{m_code,  m_name,         m_role,       cpf,      rg,    email,
                                phone,   mobile,         address,      district, city,  postalCode,
                                m_state, m_commissioned, m_commission, m_search, m_grid};
    // Starts at 1 to pair each widget with the one before it: 17 widgets give 16 calls.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    resize(900, 640);

    m_form->setNavigator(m_navigator.at(0), m_navigator.at(1), m_navigator.at(2), m_navigator.at(3),
                         RecordForm::Moves::WhileBrowsing);
    m_form->setEditButtons({m_save, m_cancel});
    m_form->setBrowseButtons({m_new});
    m_form->setRowButtons({m_delete});
    // Leaving an edit means saving it: the form gets true when the row was saved, and false makes
    // it stay.
    m_form->setLeaving([this] { return save(); });
    bindGridToCursor(m_grid, m_model, m_messages);
    // Looks again at each change of the text, inside run because locating a row reads the table.
    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString& text) { run([&] { m_employees.locate(text); }); });
    connect(m_new, &QPushButton::clicked, this, &TFormFuncionario::addNew);
    connect(m_save, &QPushButton::clicked, this, &TFormFuncionario::save);
    connect(m_delete, &QPushButton::clicked, this,
            [this] { run([this] { m_employees.remove(); }); });
    connect(m_cancel, &QPushButton::clicked, this,
            [this] { run([this] { m_employees.cancel(); }); });
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last, when the boxes are bound and the button groups set, so the first row fills a
    // complete window.
    m_form->showRow();
}

// Works from the outside in: the window is hidden, the view lets go of the model, the model goes,
// and then the table is closed. Each step removes a user of what the next one takes away.
TFormFuncionario::~TFormFuncionario() {
    // Leaving the focused box runs its handlers: they must find the window whole.
    hide();
    // The grid's model reads the registry's cursor, which goes before the window's children do.
    m_grid->setModel(nullptr);
    // Deleting a child by hand also takes it off its parent's list, so the window does not delete
    // it a second time.
    delete m_model;
    // Covers a window destroyed without passing through done; otherwise the table has been closed
    // there already.
    m_employees.close();
}

// If the form may not leave, the base is not called and the window stays open, whether the user
// pressed the exit button, Escape or the close button.
void TFormFuncionario::reject() {
    if (m_form->leave())
        QDialog::reject();
}

void TFormFuncionario::done(int result) {
    // The window goes first: leaving the focused box runs its handlers, which read the row.
    QDialog::done(result);
    m_employees.close();
}

// Binds the new box to its field straight away and returns what the form gives back, so the caller
// gets a box ready for the layout.
QLineEdit* TFormFuncionario::textBox(const QString& name, const QString& field) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    return m_form->bindText(box, field);
}

QLineEdit* TFormFuncionario::numberBox(const QString& name, const QString& field) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    return m_form->bindNumber(box, field);
}

// The focus goes to the name and not to the code, which stands first in the tab order.
void TFormFuncionario::addNew() {
    run([this] { m_employees.addNew(); });
    m_name->setFocus();
}

// commit comes first, so that what is still in the boxes has reached the row before it is saved.
// The result is false if commit refuses, if the registry does not save or if a database error ends
// the call; the form's leaving rule depends on that.
bool TFormFuncionario::save() {
    bool saved = false;
    if (m_form->commit())
        run([&] { saved = m_employees.save(); });
    return saved;
}

// Takes a std::function and not a template parameter, so the commands can be lambdas while the
// body stays out of the header.
void TFormFuncionario::run(const std::function<void()>& command) {
    runShowingDatabaseErrors(m_messages, command);
}
