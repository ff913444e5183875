/*
 * Builds and runs the two-page customer dialog. The constructor opens the table through Customers,
 * wraps its cursor in a RecordForm, builds both pages, binds the boxes to fields and then connects
 * the signals; each step uses pointers set by an earlier one. Button commands go to the controller
 * inside run, which has database errors shown, and changes come back as signals that move the name
 * list and the grid. Those two share m_showing, which tells a selection made by code from one made
 * by the user.
 */
#include "registries/ui/tformcadastro.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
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
#include "registries/core/customernamemodel.h"
#include "registries/core/customerreport.h"
#include "registries/core/customers.h"
#include "reporting/ui/reportpreview.h"
#include "shell/core/appcontext.h"
#include "shell/ui/databaseerrorbox.h"
#include "shell/ui/enterkey.h"
#include "shell/ui/recordform.h"

namespace {

const QString ErrorTitle = QStringLiteral("Erro");
const QString PeriodMask = QStringLiteral("!99/99/0000;1;_");

// Pairs a table field with the object name of its box. The field becomes the key in m_boxes and
// the name just the widget's objectName, so {Codigo, EdCodigo} is later found as
// m_boxes.value("Codigo").
struct BoxField {
    const char16_t* field;
    const char16_t* name;
};

// The single-line boxes of the record page, in reading order.
constexpr BoxField RecordBoxes[] = {
    {u"Codigo", u"EdCodigo"},   {u"Data", u"EdData"},     {u"Nome", u"EdNome"},
    {u"CIC", u"EdCIC"},         {u"RG", u"EdRG"},         {u"Fone", u"EdFone"},
    {u"Celular", u"EdCelular"}, {u"CEP", u"EdCEP"},       {u"Endereco", u"EdEndereco"},
    {u"CARRO", u"EdCARRO"},     {u"Cidade", u"EdCidade"}, {u"Apelido", u"EdApelido"},
    {u"Email", u"EdEmail"},
};

QToolButton* navigatorButton(const QString& name, const char* theme,
                             QStyle::StandardPixmap fallback, const QString& hint,
                             QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    // The desktop theme's icon is taken if it has one of that name; otherwise the style's standard
    // pixmap stands in, so the button has a picture on platforms without icon themes.
    button->setIcon(
        QIcon::fromTheme(QString::fromLatin1(theme), parent->style()->standardIcon(fallback)));
    button->setToolTip(hint);
    return button;
}

QPushButton* pushButton(const QString& text, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a box would
    // then click one of them.
    button->setAutoDefault(false);
    return button;
}

QLineEdit* dateBox(const QString& name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setInputMask(EditMask(PeriodMask).inputMask());
    // The sample has eleven characters, one digit more than a full date such as 01/02/2024, and 16
    // pixels are added for the frame and margins.
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    return box;
}

// Accepts the main key and the keypad's. The type is tested first because the cast to QKeyEvent is
// valid just for key events; taking presses and not releases makes one keystroke count once.
bool isEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TFormCadastro::TFormCadastro(AppContext& context, const LoggedUser& user, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_user(user)
    , m_customers(new Customers(context.db, context.clock, context.messages, context.urls,
                                user.level, this))
    , m_postalCodes([&settings = context.settings](const QString& cep) {
        // A lookup object is made for each call from a captured reference, so the settings have to
        // outlive this window unless setPostalCodeService puts another service in place.
        return PostalCodeLookup(settings).lookup(cep);
    }) {
    setObjectName(QStringLiteral("TFormCadastro"));
    EnterKey::install(this);
    setWindowTitle(QStringLiteral("CADASTRO DE CIENTES"));
    // Comes before the form and the pages are made, since both take the cursor, and before
    // connectFields, so signals sent while opening find no slot here.
    run([this] { m_customers->open(); });
    m_form = new RecordForm(m_customers->cursor(), m_context.messages, this);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(buildRecordPage(), QStringLiteral("Cadastro"));
    m_pages->addTab(buildListPage(), QStringLiteral("Listagem"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    bindFields();
    connectFields();
    // Called by hand because the names were loaded before namesReloaded was connected; without it
    // the list would open with no current name.
    showNames();
    m_form->showRow();
    resize(1000, 700);
}

TFormCadastro::~TFormCadastro() = default;

// Replaces the default service. An empty function switches the lookup off, as lookUpPostalCode
// returns at once when there is nothing to call.
void TFormCadastro::setPostalCodeService(PostalCodeService service) {
    m_postalCodes = std::move(service);
}

// The template can be defined here and not in the header because it is private and its callers are
// all in this file.
template <typename Command> void TFormCadastro::run(Command&& command) {
    runShowingDatabaseErrors(m_context.messages, std::forward<Command>(command));
}

// Makes the widgets of the first page and fills m_boxes, without binding anything to the row. It
// must run before bindFields and connectFields, which look the boxes up by field name.
QWidget* TFormCadastro::buildRecordPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabCadastro"));

    m_first = navigatorButton(QStringLiteral("BtPrimeiro"), "go-first",
                              QStyle::SP_MediaSkipBackward, QStringLiteral("Primeiro"), page);
    m_prior = navigatorButton(QStringLiteral("BtAnterior"), "go-previous", QStyle::SP_ArrowLeft,
                              QStringLiteral("Anterior"), page);
    m_next = navigatorButton(QStringLiteral("BtProximo"), "go-next", QStyle::SP_ArrowRight,
                             QStringLiteral("Próximo"), page);
    m_last = navigatorButton(QStringLiteral("BtUltimo"), "go-last", QStyle::SP_MediaSkipForward,
                             QStringLiteral("Último"), page);
    m_new = pushButton(QStringLiteral("&Novo"), QStringLiteral("BtNovo"), page);
    m_save = pushButton(QStringLiteral("&Gravar"), QStringLiteral("BtGravar"), page);
    m_cancel = pushButton(QStringLiteral("Cancelar"), QStringLiteral("BtCancelar"), page);
    m_delete = pushButton(QStringLiteral("&Deletar"), QStringLiteral("BtDeletar"), page);
    m_print = pushButton(QStringLiteral("&Imprimir"), QStringLiteral("BtImprimir"), page);
    m_exit = pushButton(QStringLiteral("&SAIR"), QStringLiteral("BtSair"), page);
    auto* bar = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{m_first, m_prior, m_next, m_last})
        bar->addWidget(w);
    bar->addSpacing(12);
    for (QWidget* w : std::initializer_list<QWidget*>{m_new, m_save, m_cancel, m_delete, m_print})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(m_exit);

    for (const BoxField& box : RecordBoxes) {
        auto* line = new QLineEdit(page);
        line->setObjectName(QString::fromUtf16(box.name));
        m_boxes.insert(QString::fromUtf16(box.field), line);
    }
    QLineEdit* code = m_boxes.value(QStringLiteral("Codigo"));
    // Takes up to nine digits, or none. The largest code that can be typed, 999999999, still fits
    // a signed 32-bit integer, whose limit is 2147483647. The validator checks typing; text set by
    // code is not held to it.
    code->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), code));
    QLineEdit* date = m_boxes.value(QStringLiteral("Data"));
    // Neither a click nor Tab can put the cursor in the date, so it cannot be typed over. It is
    // left out of the tab order below for the same reason.
    date->setFocusPolicy(Qt::NoFocus);
    // Eleven sample characters plus 16 pixels, and 24 more where the limit is set: these five
    // boxes stop growing 40 pixels beyond the sample text.
    const int shortWidth = fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16;
    for (const char16_t* field : {u"Codigo", u"Data", u"CEP", u"Fone", u"Celular"})
        m_boxes.value(QString::fromUtf16(field))->setMaximumWidth(shortWidth + 24);

    m_codeLabel = new QLabel(QStringLiteral("Código"), page);
    m_codeLabel->setObjectName(QStringLiteral("LbCodigo"));
    m_codeLabel->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so the mouse release is caught in eventFilter, which then
    // calls findByCode.
    m_codeLabel->installEventFilter(this);

    m_state = new QComboBox(page);
    m_state->setObjectName(QStringLiteral("CbUF"));
    m_notes = new QPlainTextEdit(page);
    m_notes->setObjectName(QStringLiteral("MemoObs"));
    // Tab leaves the notes for the next widget; by default it would put a tab character into the
    // text.
    m_notes->setTabChangesFocus(true);
    m_mail = pushButton(QStringLiteral("email"), QStringLiteral("BtEmail"), page);
    m_mail->setToolTip(QStringLiteral("Enviar Email via Outlook!"));

    // Puts two widgets with a caption between them on one form row. The labels get the page as
    // parent at once, since the row layout belongs to no widget until addRow takes it over.
    const auto pair = [page](QWidget* left, const QString& caption, QWidget* right) {
        auto* row = new QHBoxLayout;
        row->addWidget(left);
        row->addWidget(new QLabel(caption, page));
        row->addWidget(right);
        row->addStretch();
        return row;
    };
    auto* form = new QFormLayout;
    form->addRow(m_codeLabel, pair(code, QStringLiteral("Data"), date));
    form->addRow(QStringLiteral("Nome"), m_boxes.value(QStringLiteral("Nome")));
    form->addRow(QStringLiteral("CPF/CNPJ"),
                 pair(m_boxes.value(QStringLiteral("CIC")), QStringLiteral("RG / IE"),
                      m_boxes.value(QStringLiteral("RG"))));
    form->addRow(QStringLiteral("Fone"),
                 pair(m_boxes.value(QStringLiteral("Fone")), QStringLiteral("Celular"),
                      m_boxes.value(QStringLiteral("Celular"))));
    auto* cep = new QHBoxLayout;
    cep->addWidget(m_boxes.value(QStringLiteral("CEP")));
    cep->addStretch();
    form->addRow(QStringLiteral("CEP"), cep);
    form->addRow(QStringLiteral("Endereço"), m_boxes.value(QStringLiteral("Endereco")));
    form->addRow(QStringLiteral("Bairro"), m_boxes.value(QStringLiteral("CARRO")));
    form->addRow(QStringLiteral("Cidade"),
                 pair(m_boxes.value(QStringLiteral("Cidade")), QStringLiteral("UF"), m_state));
    form->addRow(QStringLiteral("Contato"), m_boxes.value(QStringLiteral("Apelido")));
    auto* mail = new QHBoxLayout;
    mail->addWidget(m_boxes.value(QStringLiteral("Email")));
    mail->addWidget(m_mail);
    form->addRow(QStringLiteral("Email"), mail);
    form->addRow(QStringLiteral("Observação"), m_notes);

    m_search = new QLineEdit(page);
    m_search->setObjectName(QStringLiteral("EdLocalizar"));
    m_names = new QListView(page);
    m_names->setObjectName(QStringLiteral("ListaNomes"));
    // Lets the view measure one item and use that size for the rest, which keeps a long name list
    // quick to lay out.
    m_names->setUniformItemSizes(true);
    m_names->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_namesModel = new CustomerNameModel(*m_customers, this);
    // setModel also creates the selection model that connectFields listens to, so the model has to
    // be set before the signals are connected.
    m_names->setModel(m_namesModel);
    auto* finder = new QVBoxLayout;
    finder->addWidget(new QLabel(QStringLiteral("Localizar"), page));
    finder->addWidget(m_search);
    finder->addWidget(m_names, 1);

    auto* body = new QHBoxLayout;
    body->addLayout(form, 3);
    body->addLayout(finder, 2);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(bar);
    layout->addLayout(body, 1);

    // Without this list Tab would follow the order of creation, in which the state box comes after
    // Email because the single-line boxes are made first. Here it stands between Cidade and
    // Apelido, as on the page.
    QWidget* order[] = {code,
                        m_boxes.value(QStringLiteral("Nome")),
                        m_boxes.value(QStringLiteral("CIC")),
                        m_boxes.value(QStringLiteral("RG")),
                        m_boxes.value(QStringLiteral("Fone")),
                        m_boxes.value(QStringLiteral("Celular")),
                        m_boxes.value(QStringLiteral("CEP")),
                        m_boxes.value(QStringLiteral("Endereco")),
                        m_boxes.value(QStringLiteral("CARRO")),
                        m_boxes.value(QStringLiteral("Cidade")),
                        m_state,
                        m_boxes.value(QStringLiteral("Apelido")),
                        m_boxes.value(QStringLiteral("Email")),
                        m_mail,
                        m_notes,
                        m_search,
                        m_names};
    // Links neighbours in pairs: 17 widgets give 16 calls. Testing i + 1 keeps order[i + 1] inside
    // the array.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    return page;
}

QWidget* TFormCadastro::buildListPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabListagem"));
    m_period = new QGroupBox(QStringLiteral("Entre com um período"), page);
    m_period->setObjectName(QStringLiteral("PanelPeriodo"));
    m_from = dateBox(QStringLiteral("EdDataInicial"), m_period);
    m_to = dateBox(QStringLiteral("EdDataFinal"), m_period);
    m_ok = pushButton(QStringLiteral("&OK"), QStringLiteral("BtOK"), m_period);
    // Both date boxes are watched so that eventFilter can give Enter a path of its own: from the
    // first date to the second, and from there to applyPeriod.
    m_from->installEventFilter(this);
    m_to->installEventFilter(this);
    auto* period = new QHBoxLayout(m_period);
    period->addWidget(m_from);
    period->addWidget(m_to);
    period->addWidget(m_ok);
    period->addStretch();

    // The grid reads the same cursor as the record page, so both stand on one current row. Column
    // numbers count from this list: Codigo is 0, Nome 2 and Endereco 7, the last two being widened
    // below. A column put in ahead of them shifts those numbers.
    m_gridModel = new TableModel(m_customers->cursor(),
                                 {{QStringLiteral("Codigo"), QStringLiteral("Código")},
                                  {QStringLiteral("Data"), QStringLiteral("Data")},
                                  {QStringLiteral("Nome"), QStringLiteral("Nome")},
                                  {QStringLiteral("CIC"), QStringLiteral("CPF/CNPJ")},
                                  {QStringLiteral("RG"), QStringLiteral("RG / IE")},
                                  {QStringLiteral("Fone"), QStringLiteral("Fone")},
                                  {QStringLiteral("Celular"), QStringLiteral("Celular")},
                                  {QStringLiteral("Endereco"), QStringLiteral("Endereço")},
                                  {QStringLiteral("CARRO"), QStringLiteral("Bairro")},
                                  {QStringLiteral("Cidade"), QStringLiteral("Cidade")},
                                  {QStringLiteral("UF"), QStringLiteral("UF")}},
                                 this);
    m_grid = new QTableView(page);
    m_grid->setObjectName(QStringLiteral("GradeClientes"));
    m_grid->setModel(m_gridModel);
    setUpRecordGrid(m_grid);
    // Rows are the font's height plus 6 pixels: a font 16 pixels high gives rows of 22.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // Names and streets need room; the other columns are short.
    m_grid->setColumnWidth(2, 240);
    m_grid->setColumnWidth(7, 220);
    m_printList =
        pushButton(QStringLiteral("Imprimir lista"), QStringLiteral("BtImprimirLista"), page);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_printList);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_period);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
    return page;
}

void TFormCadastro::bindFields() {
    // What is typed goes to the controller's setField and not straight to the cursor, so the
    // registry's rules see each change.
    m_form->setWriter([this](const QString& field, const QVariant& value) {
        m_customers->setField(field, value);
    });
    // A QHash has no fixed order, so the boxes are not bound in the reading order of RecordBoxes
    // and nothing here may depend on it. A field added to that array is bound as text unless it
    // gets a branch of its own.
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
        if (it.key() == QLatin1String("Codigo"))
            m_form->bindNumber(it.value(), it.key())->setAlignment(Qt::AlignLeft);
        else if (it.key() == QLatin1String("Data"))
            m_form->bindShown(it.value(), it.key());
        else
            m_form->bindText(it.value(), it.key());
    }
    m_form->bindChoice(m_state, QStringLiteral("UF"), Customers::states());
    m_form->bindMemo(m_notes, QStringLiteral("Obs"));
    // The answer is not whether save was called but whether the edit has ended. A save that leaves
    // the row in edit gives false, which tells the form not to leave.
    m_form->setLeaving([this] {
        m_customers->save();
        return !m_customers->isEditing();
    });
}

void TFormCadastro::connectFields() {
    m_form->setNavigator(m_first, m_prior, m_next, m_last);
    // The four moves go through Customers and not through the cursor, so that browsing can follow
    // the order of the name list.
    m_form->setMover([this] { m_customers->first(); }, [this] { m_customers->prior(); },
                     [this] { m_customers->next(); }, [this] { m_customers->last(); });
    // The buttons follow the registry: browsing goes along the name list, deleting needs an
    // administrator.
    const std::pair<QAbstractButton*, bool Customers::Buttons::*> rules[] = {
        {m_first, &Customers::Buttons::first},   {m_prior, &Customers::Buttons::prior},
        {m_next, &Customers::Buttons::next},     {m_last, &Customers::Buttons::last},
        {m_new, &Customers::Buttons::newRow},    {m_save, &Customers::Buttons::save},
        {m_cancel, &Customers::Buttons::cancel}, {m_delete, &Customers::Buttons::remove},
        {m_print, &Customers::Buttons::print},   {m_printList, &Customers::Buttons::print},
    };
    // Each rule asks buttons() again when it is evaluated, so it follows the present state. The
    // member pointer is copied into the lambda because the rules array ends with this method,
    // while the form keeps the rules.
    for (const auto& [button, flag] : rules)
        m_form->setButtonRule(button, [this, flag = flag] { return m_customers->buttons().*flag; });
    connect(m_customers, &Customers::buttonsChanged, m_form, &RecordForm::updateButtons);
    connect(m_customers, &Customers::namesReloaded, this, &TFormCadastro::showNames);
    connect(m_customers, &Customers::currentNameChanged, this, &TFormCadastro::showCurrentName);
    m_boxes.value(QStringLiteral("CEP"))->installEventFilter(this);

    // Searches at each change of the text, including the change to an empty one.
    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString& text) { run([&] { m_customers->search(text); }); });
    // A click on row 5 calls selectName(5). When showCurrentName sets row 5 itself, m_showing is
    // true and nothing is called; without that test, showing the record would move it again. The
    // isValid test covers a cleared list.
    connect(m_names->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!m_showing && current.isValid())
                    run([&] { m_customers->selectName(current.row()); });
            });
    // The same guard as for the names, but the move goes through the grid's model, whose
    // currentRowChanged comes back to the slot below.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!m_showing && current.isValid())
                    run([&] { m_gridModel->setCurrentRow(current.row()); });
            });
    // Follows the cursor in the grid. The old value of m_showing is put back instead of false, so
    // a call nested in another does not lift the outer guard. A negative row means there is no
    // current one, and the selection is cleared.
    connect(m_gridModel, &TableModel::currentRowChanged, this, [this](int row) {
        const bool showing = std::exchange(m_showing, true);
        if (row >= 0)
            m_grid->selectRow(row);
        else
            m_grid->clearSelection();
        m_showing = showing;
    });

    connect(m_new, &QPushButton::clicked, this, &TFormCadastro::addNew);
    connect(m_save, &QPushButton::clicked, this, &TFormCadastro::save);
    connect(m_cancel, &QPushButton::clicked, this, &TFormCadastro::cancel);
    connect(m_delete, &QPushButton::clicked, this, &TFormCadastro::remove);
    connect(m_print, &QPushButton::clicked, this, &TFormCadastro::printCard);
    // Takes the same way out as Escape, so the form is asked about an open edit first.
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_mail, &QPushButton::clicked, this, &TFormCadastro::sendMail);
    connect(m_ok, &QPushButton::clicked, this, &TFormCadastro::applyPeriod);
    connect(m_printList, &QPushButton::clicked, this, &TFormCadastro::printList);
    // Runs on a page change in either direction. It is connected after both addTab calls, so the
    // signal Qt sends when the first page is added does not reach it.
    connect(m_pages, &QTabWidget::currentChanged, this,
            [this] { run([this] { m_customers->cancelPeriod(); }); });
}

// The exit button, Escape and the window's close button all arrive here. If the form refuses to
// leave, the base is not called and the window stays open with the row as it was.
void TFormCadastro::reject() {
    if (m_form->leave())
        QDialog::reject();
}

void TFormCadastro::done(int result) {
    // The window goes first: leaving the focused box runs its handlers, which read the row.
    QDialog::done(result);
    // accept and reject both end in done, so the table is closed either way. The close has to
    // follow the line above, whose handlers still need an open cursor.
    run([this] { m_customers->close(); });
}

// Handles three cases. A click on the code label is consumed; leaving the CEP box starts the
// lookup but the event is passed on, because the box needs its own FocusOut; Enter in a date box
// is consumed, so it does nothing else there.
bool TFormCadastro::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_codeLabel && event->type() == QEvent::MouseButtonRelease) {
        findByCode();
        return true;
    }
    if (watched == m_boxes.value(QStringLiteral("CEP")) && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening the box's context menu also takes the focus, yet
        // the user has not finished with the box. Without this test each of these would start a
        // lookup.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            lookUpPostalCode();
    }
    if (isEnter(event)) {
        if (watched == m_from) {
            m_to->setFocus();
            return true;
        }
        if (watched == m_to) {
            applyPeriod();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ActivationChange is sent on losing the front as well as on gaining it; isActiveWindow keeps the
// second case.
void TFormCadastro::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The delete right is looked at again whenever the window comes to the front.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_form->updateButtons();
}

void TFormCadastro::showNames() {
    // The model has been reset by now; only the current name is left to show.
    showCurrentName(m_customers->names().current());
}

// Moves the list to the given name with m_showing raised, so the list's own signal does not select
// the customer again. An index the model does not have, such as -1 when nothing is current, clears
// the selection and the current item.
void TFormCadastro::showCurrentName(int index) {
    const bool showing = std::exchange(m_showing, true);
    const QModelIndex item = m_namesModel->index(index, 0);
    if (item.isValid()) {
        m_names->setCurrentIndex(item);
        m_names->scrollTo(item);
    } else {
        m_names->selectionModel()->clear();
    }
    m_showing = showing;
}

void TFormCadastro::addNew() {
    run([this] { m_customers->addNew(); });
    // Typing starts at the name; the code comes before it in the tab order and can be reached by
    // going back.
    m_boxes.value(QStringLiteral("Nome"))->setFocus();
}

void TFormCadastro::save() {
    run([this] { m_customers->save(); });
}

void TFormCadastro::cancel() {
    run([this] { m_customers->cancel(); });
}

void TFormCadastro::remove() {
    run([this] { m_customers->remove(); });
}

void TFormCadastro::printCard() {
    // Building the report reads the cursor, so it is done inside run along with the preview. The
    // report stays in a local variable until the preview returns, because the preview works on its
    // definition.
    run([this] {
        const auto report = CustomerReport::card(m_customers->cursor());
        ReportPreview::run(report->definition(), m_context.clock, m_context.messages, this);
    });
}

void TFormCadastro::printList() {
    run([this] {
        // Takes the cursor the grid shows, where printCard makes a card from it.
        const auto report = CustomerReport::list(m_customers->cursor());
        ReportPreview::run(report->definition(), m_context.clock, m_context.messages, this);
    });
}

// Reached from the click on the code label in eventFilter, not from a signal.
void TFormCadastro::findByCode() {
    run([this] { m_customers->findByCode(); });
}

// Called when the CEP box loses the focus. It does nothing without a service or with a closed
// cursor, as the row is read below.
void TFormCadastro::lookUpPostalCode() {
    if (!m_postalCodes || !m_customers->cursor().isOpen())
        return;
    // Comes before the CEP is read, so the service gets the value the row holds after this call.
    run([this] { m_customers->beginAddressLookup(); });
    const PostalCodeLookup::Result result =
        m_postalCodes(m_customers->cursor().value(QStringLiteral("CEP")).toString());
    // The service reports failure in its result, so it is called outside run and its message is
    // shown here; the address fields are then left alone.
    if (!result.ok) {
        m_context.messages.error(result.error, ErrorTitle);
        return;
    }
    // Stays false if fillAddress is cut short by a database error, so the focus moves just after a
    // full address. It then goes to Apelido, past Endereco, CARRO, Cidade and the state, which
    // need no more typing.
    bool complete = false;
    run([&] { complete = m_customers->fillAddress(result.fields); });
    if (complete)
        m_boxes.value(QStringLiteral("Apelido"))->setFocus();
}

void TFormCadastro::applyPeriod() {
    QString invalid;
    run([&] {
        // displayText keeps the mask's blanks, while text() drops them, so a half-typed date
        // arrives with its gaps in place. The error stays empty when the period is accepted, and
        // no message follows.
        invalid = m_customers->setPeriod(m_from->displayText(), m_to->displayText()).error;
    });
    if (!invalid.isEmpty())
        m_context.messages.error(invalid, ErrorTitle);
}

void TFormCadastro::sendMail() {
    run([this] { m_customers->sendMail(); });
}
