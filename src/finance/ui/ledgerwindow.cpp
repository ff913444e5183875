/*
 * Builds a two-tab account window from a LedgerProfile and passes what the user does to a
 * LedgerBook. Typed values go through RecordForm into the book, and the book's signals come back
 * to the show methods, which rewrite filter, totals and reminder. The grids of both tabs read the
 * same list, so a move or a filter made on one tab also shows on the other. finishSetup() has to
 * follow construction, once all widgets exist. Closing runs from reject(), which may refuse, to
 * done(), which closes the book.
 */
#include "finance/ui/ledgerwindow.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/clock.h"
#include "common/dates.h"
#include "common/messages.h"
#include "common/ui/recordgrid.h"
#include "finance/core/accountrules.h"
#include "finance/core/ledgerreport.h"
#include "finance/core/maskedtablemodel.h"
#include "finance/ui/clickablelabel.h"
#include "finance/ui/popupcombobox.h"
#include "registries/core/company.h"
#include "reporting/reporterror.h"
#include "shell/core/appcontext.h"
#include "shell/ui/databaseerrorbox.h"
#include "shell/ui/enterkey.h"
#include "shell/ui/lettercasevalidator.h"
#include "shell/ui/recordform.h"

using namespace AccountRules;

namespace {

// Shared by the bound boxes and the grid columns, so that a value is written the same way in both
// places.
const QString AmountMask = QStringLiteral("###,##0.00");
const QString CodeMask = QStringLiteral("000000");

QList<TableModel::Column> modelColumns(const QList<std::pair<QString, QString>>& columns) {
    QList<TableModel::Column> result;
    for (const auto& [field, caption] : columns)
        result.append({field, caption});
    return result;
}

// A whole row of a form: the caption on the left, the boxes on the right.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets, int stretchAt = -1) {
    // The layout has no parent yet: the caller must add it to another layout, which then owns it.
    auto* layout = new QHBoxLayout;
    int i = 0;
    // stretchAt counts from 0 and gives that widget all the spare width: row({findLabel, m_find},
    // 1) widens only the box. With the default -1 no index matches, so the widgets keep their size
    // and a trailing stretch packs them to the left.
    for (QWidget* widget : widgets)
        layout->addWidget(widget, i++ == stretchAt ? 1 : 0);
    if (stretchAt < 0)
        layout->addStretch();
    return layout;
}

} // namespace

LedgerWindow::LedgerWindow(const LedgerProfile& profile, AppContext& context, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_book(std::make_unique<LedgerBook>(profile, context.db, context.clock, context.messages))
    , m_lists(profile, context.folders, context.messages) {
    setWindowTitle(profile.windowCaption);
    // The list is opened before the form and the grids are attached to it. A database error is
    // dealt with by run(), and construction goes on.
    run([this] { m_book->open(); });
    // The form must exist before the tabs are built, because buildRecordTab() and buildRecordBox()
    // bind their boxes and buttons to it.
    m_form = new RecordForm(m_book->list(), m_context.messages, this);
    // Boxes never write to the cursor themselves; each value goes through the book, which can then
    // apply the account's rules.
    m_form->setWriter(
        [this](const QString& field, const QVariant& value) { m_book->setField(field, value); });
    m_form->setMover([this] { m_book->first(); }, [this] { m_book->prior(); },
                     [this] { m_book->next(); }, [this] { m_book->last(); });
    // Leaving by the account's own rule: an untouched record is dropped, a typed one saved.
    m_form->setLeaving(
        [this] {
            // leave() names the box that caused a refusal, and the focus goes there while the form
            // is told that the record was not left.
            LedgerBook::Focus focus = LedgerBook::Focus::None;
            const bool left = m_book->leave(&focus);
            focusAfterRefusal(focus);
            return left;
        },
        [this] { m_book->cancel(); });
    // Kept as a function object, so the way a report is shown can be replaced without touching
    // printList() or showReport().
    m_preview = [this](const ReportDefinition& definition, ReportPreview::Zoom zoom) {
        ReportPreview::run(definition, m_context.clock, m_context.messages, this, zoom);
    };

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    m_recordTab = buildRecordTab();
    m_tabs->addTab(m_recordTab, QStringLiteral("Cadastro "));
    m_searchTab = buildSearchTab();
    m_tabs->addTab(m_searchTab, profile.searchTabCaption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_tabs);
    resize(1180, 700);

    // Connected only after both tabs are built, since these slots write to labels and buttons made
    // there.
    connect(m_form, &RecordForm::rowShown, this, &LedgerWindow::showStatus);
    // Typing in a box whose text can be kept for later wakes its save button. The name also
    // refreshes the status, and m_saveName is null when the profile saves no names.
    connect(m_form, &RecordForm::edited, this, [this](const QString& field) {
        if (field == Reference)
            m_saveReference->setEnabled(true);
        if (field == Name && m_saveName)
            m_saveName->setEnabled(true);
        if (field == Name)
            showStatus();
    });
    connect(m_book.get(), &LedgerBook::filterChanged, this, &LedgerWindow::showFilter);
    connect(m_book.get(), &LedgerBook::totalChanged, this, &LedgerWindow::showTotals);
    connect(m_book.get(), &LedgerBook::reminderChanged, this, &LedgerWindow::showReminderTotal);
    connect(&m_book->list(), &Cursor::stateChanged, this, [this] {
        // The payables read their saved lists again whenever the edit state changes.
        if (m_book->profile().kind == LedgerProfile::Kind::Payables)
            loadLists();
    });
    // Connected last on purpose: adding the first tab already emits currentChanged, which would
    // otherwise call enterRecordTab() during construction.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { tabChanged(index); });
}

LedgerWindow::~LedgerWindow() {
    // The boxes, grids and models read the book's cursors, which go before the children do.
    delete m_form;
    // Order matters here: the form goes first, then the grids let go of their models, and only
    // then are the models deleted, so no view is left holding a dead one.
    m_form = nullptr;
    for (QTableView* grid : findChildren<QTableView*>())
        grid->setModel(nullptr);
    for (MaskedTableModel* model : findChildren<MaskedTableModel*>())
        delete model;
    // The book is destroyed after this body but before the QObject base drops its connections.
    // Cutting them now keeps a late signal from calling a slot on a window that is half gone.
    disconnect(m_book.get(), nullptr, this, nullptr);
    disconnect(&m_book->list(), nullptr, this, nullptr);
}

// Not called by the constructor. It must run after the last widget is added, because key handling
// is installed only on the children that exist at this moment; a box added later would miss every
// shortcut.
void LedgerWindow::finishSetup() {
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    EnterKey::install(this, [this](QWidget* field) { return m_form->mayLeave(field); });
    m_form->showRow();
    showFilter();
    showTotals();
    showReminderTotal();
    // A profile whose reminder does not follow the total starts with the panel open; the others
    // open it only if there is an amount to show.
    showReminder(!m_book->profile().reminderFollowsTotal || m_book->reminder().hasAmount());
    loadLists();
    // The first showing of a row is no edit, so the save buttons start disabled and wait for
    // RecordForm::edited.
    if (m_saveName)
        m_saveName->setEnabled(false);
    m_saveReference->setEnabled(false);
}

// The common path for database work. Callers set their result to the failing value beforehand
// (added = false, settled = false), so a command cut short by an error reads as a refusal without
// testing the returned bool.
bool LedgerWindow::run(const std::function<void()>& command) {
    return runShowingDatabaseErrors(m_context.messages, command);
}

QPushButton* LedgerWindow::button(const char* name, const QString& caption, const QString& hint) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default, so Enter in a text box could press one of them.
    // Turning that off leaves Enter to EnterKey and keyPressed().
    b->setAutoDefault(false);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

QToolButton* LedgerWindow::toolButton(const char* name, const QString& hint,
                                      const QString& themeIcon, int fallback) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    // The desktop theme's icon is used where it has one, otherwise the style's standard picture.
    // The fallback arrives as an int and is turned back into the enum here.
    b->setIcon(
        QIcon::fromTheme(themeIcon, style()->standardIcon(QStyle::StandardPixmap(fallback))));
    b->setAutoRaise(true);
    return b;
}

QLineEdit* LedgerWindow::dateBox(const char* name) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    // With a mask an empty box does not read as an empty string: text() still returns the
    // separators, "//". Code comparing the text must allow for that, as showFilter() does.
    box->setInputMask(QStringLiteral("99/99/9999;_"));
    // Measured with one digit more than a date has, plus 16 pixels for the frame and margins.
    box->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    return box;
}

MaskedTableModel* LedgerWindow::listModel(const QList<std::pair<QString, QString>>& columns) {
    // Both the record tab and the search tab get a model from here over the same cursor. They
    // differ in columns only, never in rows or current record.
    auto* model = new MaskedTableModel(m_book->list(), modelColumns(columns), this);
    model->setMask(Amount, AmountMask);
    model->setMask(Code, CodeMask);
    return model;
}

// The grid follows the list and the list the grid; a pending edit is settled first, as any
// move does, and a refused one keeps the grid on its row.
void LedgerWindow::bindGrid(QTableView* grid, MaskedTableModel* model) {
    // The model is set first because setModel() gives the view a new selection model; a connection
    // to the previous one would never fire.
    grid->setModel(model);
    setUpRecordGrid(grid);
    grid->horizontalHeader()->setStretchLastSection(true);
    // Brings the grid to the cursor's row, and clears the selection when there is none (a negative
    // row). Nothing is done if the grid is already there.
    const auto follow = [grid, model] {
        const int current = model->currentRow();
        if (current < 0)
            grid->clearSelection();
        else if (grid->currentIndex().row() != current)
            grid->setCurrentIndex(model->index(current, 0));
    };
    connect(model, &TableModel::currentRowChanged, grid, follow);
    // A reset makes the view forget its current index, so the row has to be selected again.
    connect(model, &QAbstractItemModel::modelReset, grid, follow);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
            [this, model, follow](const QModelIndex& current) {
                // Ends the circle: when follow() moves the grid, the selection reports a row the
                // model is already on. Without this test each move of the list would come back as
                // a request to settle and move again.
                if (!current.isValid() || current.row() == model->currentRow())
                    return;
                // Stays false if settle() refuses or a database error stops it; both put the grid
                // back on the record being edited.
                bool settled = false;
                run([&] { settled = m_book->settle(); });
                if (!settled) {
                    follow();
                    return;
                }
                run([&] { model->setCurrentRow(current.row()); });
            });
    // The cursor may already stand on a row before any signal is sent, so the grid is lined up
    // once by hand.
    follow();
}

// ---- building --------------------------------------------------------------------------------

QWidget* LedgerWindow::buildRecordTab() {
    // Widgets are created with the window as parent and move to their page or group when the
    // layout holding them is installed there.
    const LedgerProfile& profile = m_book->profile();
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabCadastro"));

    auto* first = toolButton("NavPrimeiro", QStringLiteral("Primeiro Registro"),
                             QStringLiteral("go-first"), QStyle::SP_MediaSkipBackward);
    auto* prior = toolButton("NavAnterior", QStringLiteral("Registro Anterior (PgUp)"),
                             QStringLiteral("go-previous"), QStyle::SP_ArrowBack);
    auto* next = toolButton("NavProximo", QStringLiteral("Próximo Registro (PgDn)"),
                            QStringLiteral("go-next"), QStyle::SP_ArrowForward);
    auto* last = toolButton("NavUltimo", QStringLiteral("Último Registro"),
                            QStringLiteral("go-last"), QStyle::SP_MediaSkipForward);
    m_new = button("BtNovo", profile.newCaption, profile.newHint);
    m_save = button("BtGravar", QStringLiteral("&Gravar"));
    m_cancel = button("BtCancelar", QStringLiteral("&Cancelar"));
    m_delete = button("BtApagar", profile.deleteCaption);
    m_searchButton = toolButton("BtPesquisar", QStringLiteral("Pesquisar Contas!"),
                                QStringLiteral("edit-find"), QStyle::SP_FileDialogContentsView);
    m_toolbar = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{first, prior, next, last, m_new, m_save,
                                                      m_cancel, m_delete, m_searchButton})
        m_toolbar->addWidget(w);
    m_toolbar->addStretch();
    // The form drives these four buttons with the moves it was given through setMover() in the
    // constructor, so they need no connection of their own.
    m_form->setNavigator(first, prior, next, last);
    m_form->setEditButtons({m_save, m_cancel});

    connect(m_new, &QPushButton::clicked, this, &LedgerWindow::newRecord);
    connect(m_save, &QPushButton::clicked, this, &LedgerWindow::save);
    connect(m_cancel, &QPushButton::clicked, this, [this] { run([this] { m_book->cancel(); }); });
    connect(m_delete, &QPushButton::clicked, this, [this] { run([this] { m_book->remove(); }); });
    connect(m_searchButton, &QToolButton::clicked, this, &LedgerWindow::openSearchTab);

    auto* body = new QHBoxLayout;
    m_recordColumn = new QVBoxLayout;
    m_recordColumn->addWidget(buildRecordBox());
    m_recordColumn->addWidget(buildReminder());
    // Spare width is shared 5 to 4 between the record side and the list: of 900 free pixels, 500
    // go to the record, as far as the minimum sizes allow.
    body->addLayout(m_recordColumn, 5);
    body->addWidget(buildListColumn(), 4);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(m_toolbar);
    layout->addLayout(body, 1);
    return page;
}

QWidget* LedgerWindow::buildRecordBox() {
    const LedgerProfile& profile = m_book->profile();
    auto* box = new QWidget(this);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft);

    m_code = m_form->bindNumber(new QLineEdit(this), Code, CodeMask);
    m_code->setObjectName(QStringLiteral("DBEditCodigo"));
    // Digits only, and at most nine: 999999999 fits a 32-bit integer, which ten digits need not.
    // An empty box is allowed while typing.
    m_code->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), m_code));
    m_code->setMaximumWidth(110);
    // Clicking the caption does the same as F1 in the code box, see keyPressed().
    auto* codeLabel =
        new ClickableLabel(profile.codeCaption, [this] { run([this] { m_book->locateCode(); }); });
    codeLabel->setObjectName(QStringLiteral("LabCodigo"));
    auto* codeRow = row({m_code});
    // Without this option m_instalment is never created, so code using it must allow for null, as
    // the inside() test in keyPressed() does.
    if (profile.numbersInstalment) {
        m_instalment = m_form->bindNumber(new QLineEdit(this), Instalment, CodeMask);
        m_instalment->setObjectName(QStringLiteral("DBEditDocParcela"));
        m_instalment->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,6}")), m_instalment));
        m_instalment->setMaximumWidth(90);
        // row() put the code box at 0 and a stretch at 1. Inserting at 1 and then 2 places caption
        // and box before the stretch, next to the code; appending would push them to the far
        // right.
        codeRow->insertWidget(1, new QLabel(QStringLiteral("Parcela"), this));
        codeRow->insertWidget(2, m_instalment);
    }
    form->addRow(codeLabel, codeRow);

    m_issue = m_form->bindDate(dateBox("DBEditDataEmissao"), IssueDate);
    m_due = m_form->bindDate(dateBox("DBEditDataVencimento"), DueDate);
    auto* dueLabel = new QLabel(QStringLiteral("Data Vencimento"), this);
    form->addRow(QStringLiteral("Emissão"), row({m_issue, dueLabel, m_due}));

    m_amount = m_form->bindNumber(new QLineEdit(this), Amount, AmountMask);
    m_amount->setObjectName(QStringLiteral("DBEditValor"));
    // Up to fifteen digits or dots, then optionally a comma and at most two decimals. "1.234,56"
    // passes, while in "1,234" the last digit is refused. Where the dots stand is not checked.
    m_amount->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9.]{0,15}(,[0-9]{0,2})?")), m_amount));
    m_amount->setMaximumWidth(140);
    // Wide enough for an amount of six digits with its separators, whatever font is in use.
    m_amount->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000.000,00")) + 16);
    m_amountRow = row({m_amount});
    form->addRow(QStringLiteral("Valor"), m_amountRow);
    m_recordForm = form;

    m_name = new PopupComboBox(this);
    m_name->setObjectName(QStringLiteral("DBComboNome"));
    // The same binding is used for the reference below; both boxes are then filled with saved
    // entries by loadLists().
    m_form->bindText(m_name, Name, true);
    auto* nameLabel = new ClickableLabel(QStringLiteral("Nome (Credor)"),
                                         [this] { run([this] { m_book->locateReference(); }); });
    nameLabel->setObjectName(QStringLiteral("LabNome"));
    auto* nameRow = row({m_name}, 0);
    // Only here is m_saveName created. Other methods test it for null before use, and a new use
    // has to do the same.
    if (profile.nameListSaved) {
        m_saveName = button("BtSalvarNome", QStringLiteral("Salvar"),
                            QStringLiteral("Salva nome saida para adição futuras"));
        nameRow->addWidget(m_saveName);
        connect(m_saveName, &QPushButton::clicked, this,
                [this] { saveList(LedgerLists::Box::Name); });
    }
    // The names are given as a function, not as a list, so no customers are read while the window
    // is being built. If the query fails, the list handed back is empty.
    if (profile.namesFromCustomers)
        m_name->setFill([this] {
            QStringList names;
            run([&] { names = LedgerLists::customerNames(m_context.db); });
            return names;
        });
    form->addRow(nameLabel, nameRow);

    m_reference = new PopupComboBox(this);
    m_reference->setObjectName(QStringLiteral("DBComboReferencia"));
    m_form->bindText(m_reference, Reference, true);
    m_saveReference = button("BtSalvarReferencia", QStringLiteral("Salvar"),
                             QStringLiteral("Salva nome saida para adição futuras"));
    connect(m_saveReference, &QPushButton::clicked, this,
            [this] { saveList(LedgerLists::Box::Reference); });
    form->addRow(QStringLiteral("Referência"), row({m_reference, m_saveReference}, 0));

    m_notes = m_form->bindMemo(new QPlainTextEdit(this), profile.notesField);
    m_notes->setObjectName(QStringLiteral("DBMemoObs"));
    // Otherwise Tab would type a tab character into the notes and the keyboard could not move on
    // to the next box.
    m_notes->setTabChangesFocus(true);
    m_notes->setMinimumHeight(60);
    form->addRow(QStringLiteral("Obs:"), m_notes);

    auto* cheque = new QGroupBox(profile.chequeGroupTitle, this);
    cheque->setObjectName(QStringLiteral("GroupCheque"));
    auto* chequeLayout = new QGridLayout(cheque);
    const QList<std::tuple<const char*, QString, QString>> chequeFields{
        {"DBEditCodBanco", QStringLiteral("CodBanco"), QStringLiteral("Nº Banco")},
        {"DBEditCodAgencia", QStringLiteral("CodAgencia"), QStringLiteral("Cód. Agência")},
        {"DBEditNConta", QStringLiteral("NConta"), QStringLiteral("Número da Conta")},
        {"DBEditNTituloBanco", QStringLiteral("NTituloBanco"), QStringLiteral("Número do Cheque")},
    };
    // Captions stand in grid row 0 and their boxes in row 1. The counter goes up after each box,
    // so after the four fields it is 4 and the date below takes the fifth column.
    int column = 0;
    for (const auto& [name, field, caption] : chequeFields) {
        auto* edit = m_form->bindText(new QLineEdit(this), field);
        edit->setObjectName(QString::fromLatin1(name));
        chequeLayout->addWidget(new QLabel(caption, this), 0, column);
        chequeLayout->addWidget(edit, 1, column++);
    }
    QLineEdit* goodFor = m_form->bindDate(dateBox("DBEditPrazoProt"), QStringLiteral("PrazoProt"));
    chequeLayout->addWidget(new QLabel(QStringLiteral("Bom Para"), this), 0, column);
    chequeLayout->addWidget(goodFor, 1, column);

    auto* status = new QGroupBox(QStringLiteral("Status"), this);
    status->setObjectName(QStringLiteral("GroupStatus"));
    m_statusCaption = new QLabel(this);
    m_statusCaption->setObjectName(QStringLiteral("LabStatus"));
    QFont strong = m_statusCaption->font();
    strong.setBold(true);
    strong.setPointSizeF(strong.pointSizeF() * 1.3);
    m_statusCaption->setFont(strong);
    m_statusDate = new QLabel(this);
    m_statusDate->setObjectName(QStringLiteral("LabDataPagamento"));
    // Created without a caption, because showStatus() writes one that fits the state of the
    // current record.
    m_statusButton =
        button("BtStatus", QString(), QStringLiteral("Clique aqui para mudar Status desta conta!"));
    connect(m_statusButton, &QPushButton::clicked, this, &LedgerWindow::toggleStatus);
    auto* statusLayout = new QVBoxLayout(status);
    statusLayout->addWidget(m_statusCaption);
    statusLayout->addWidget(m_statusDate);
    statusLayout->addWidget(m_statusButton);
    statusLayout->addStretch();

    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("EdLocalizar"));
    m_find->setValidator(new LetterCaseValidator(LetterCaseValidator::Case::Upper, m_find));
    // textEdited is sent for typing but not for setText(), so only the user starts a search, one
    // for each change of the text.
    connect(m_find, &QLineEdit::textEdited, this,
            [this](const QString& text) { run([&] { m_book->findNearest(text); }); });

    auto* top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addWidget(status);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top, 1);
    layout->addWidget(cheque);
    auto* findLabel = new QLabel(QStringLiteral("Localizar"), this);
    findLabel->setBuddy(m_find);
    layout->addLayout(row({findLabel, m_find}, 1));
    return box;
}

QWidget* LedgerWindow::buildListColumn() {
    const LedgerProfile& profile = m_book->profile();
    auto* column = new QWidget(this);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("GridLista"));
    // The model has to be bound before the column widths are set, since a view without a model has
    // no columns to size.
    m_listModel = listModel(profile.listColumns);
    bindGrid(m_list, m_listModel);
    m_list->horizontalHeader()->setVisible(profile.listTitled);
    m_list->setColumnWidth(0, 180);
    m_list->setColumnWidth(1, 160);

    auto* countCaption = new QLabel(QStringLiteral("Total de Registro(s):"), this);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("LabQtdRegistros"));
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("LabTotal"));
    QFont strong = m_total->font();
    strong.setBold(true);
    m_total->setFont(strong);

    auto* layout = new QVBoxLayout(column);
    m_listColumn = layout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list, 1);
    auto* counts = row({countCaption, m_count});
    // Added after the stretch that row() left at the end, so the total stands at the right edge,
    // away from the count.
    counts->addWidget(m_total);
    layout->addLayout(counts);
    layout->addWidget(buildFilterGroup());
    return column;
}

QWidget* LedgerWindow::buildFilterGroup() {
    const LedgerProfile& profile = m_book->profile();
    auto* group = new QGroupBox(QStringLiteral("Filtro"), this);
    group->setObjectName(QStringLiteral("GroupFiltro"));
    m_recordFrom = dateBox("EdDe");
    m_recordTo = dateBox("EdAte");
    // Puts today's date in one box. setText() does not send textEdited, so the book has to be told
    // here; it takes both dates together, and the other box is passed as it stands.
    const auto today = [this](QLineEdit* box) {
        box->setText(Dates::toText(m_context.clock.today()));
        m_book->setRecordDates({m_recordFrom->text(), m_recordTo->text()});
    };
    // The helper is captured by value because the label keeps its command long after this method
    // has returned.
    auto* fromLabel =
        new ClickableLabel(QStringLiteral("De:"), [this, today] { today(m_recordFrom); });
    fromLabel->setObjectName(QStringLiteral("LabDe"));
    auto* toLabel = new ClickableLabel(QStringLiteral("A:"), [this, today] { today(m_recordTo); });
    toLabel->setObjectName(QStringLiteral("LabAte"));
    for (QLineEdit* box : {m_recordFrom, m_recordTo})
        connect(box, &QLineEdit::textEdited, this, [this] {
            m_book->setRecordDates({m_recordFrom->text(), m_recordTo->text()});
        });

    m_filterLabel = new QLabel(this);
    m_filterLabel->setObjectName(QStringLiteral("LabFiltro"));
    QFont strong = m_filterLabel->font();
    strong.setBold(true);
    m_filterLabel->setFont(strong);

    m_filterButtons = new QGridLayout;
    m_recordChoices = new QButtonGroup(this);
    // Counts the controls placed, not the options read, so an option without a caption leaves no
    // gap. In rows of three, the fifth control has at = 4 and goes to row 1, column 1.
    int at = 0;
    for (const LedgerProfile::RecordOption& option : profile.recordOptions) {
        if (option.caption.isEmpty())
            continue;
        QAbstractButton* control = nullptr;
        const QString name = QStringLiteral("RbFiltro%1").arg(int(option.choice));
        // The date range is a push button and stays out of m_recordChoices. With a range in force,
        // showFilter() therefore finds no button for that id and clears the radio that was
        // checked.
        if (option.choice == RecordChoice::Range) {
            control = button("BtOk", option.caption);
        } else {
            auto* radio = new QRadioButton(option.caption, this);
            radio->setObjectName(name);
            // The choice's number is also the button's id, by which showFilter() finds the radio
            // to check.
            m_recordChoices->addButton(radio, int(option.choice));
            control = radio;
        }
        m_filterButtons->addWidget(control, at / 3, at % 3);
        ++at;
        // clicked comes from the user or click(), not from setChecked(), so showFilter() can check
        // a radio without starting the filter again.
        connect(control, &QAbstractButton::clicked, this, [this, choice = option.choice] {
            chooseRecord(choice);
            if (choice == RecordChoice::Range)
                m_recordFrom->setFocus();
        });
    }

    auto* layout = new QVBoxLayout(group);
    layout->addLayout(row({fromLabel, m_recordFrom, toLabel, m_recordTo}));
    layout->addLayout(m_filterButtons);
    layout->addWidget(m_filterLabel);
    return group;
}

QWidget* LedgerWindow::buildReminder() {
    const LedgerProfile& profile = m_book->profile();
    m_reminder = new QGroupBox(profile.reminderTitle, this);
    m_reminder->setObjectName(QStringLiteral("PanelLembrete"));
    auto* day = new QLabel(Dates::toText(m_book->reminder().day()), this);
    day->setObjectName(QStringLiteral("LabLembreteData"));
    m_reminderGrid = new QTableView(this);
    m_reminderGrid->setObjectName(QStringLiteral("GridLembrete"));
    // This model reads the reminder's own cursor, not the account list. The grid is not passed to
    // bindGrid(), so that method's link between picking a row and moving the record does not exist
    // here.
    m_reminderModel = new MaskedTableModel(m_book->reminder().cursor(),
                                           {{Reference, QStringLiteral("Saída")},
                                            {Name, QStringLiteral("Credor")},
                                            {DueDate, QStringLiteral("Vencimento")},
                                            {Amount, QStringLiteral("Valor")}},
                                           this);
    m_reminderModel->setMask(Amount, AmountMask);
    m_reminderGrid->setModel(m_reminderModel);
    setUpRecordGrid(m_reminderGrid);
    m_reminderGrid->horizontalHeader()->setStretchLastSection(true);
    m_reminderGrid->setMinimumHeight(90);
    m_reminderGrid->setWordWrap(false);
    m_reminderGrid->setColumnWidth(0, 190);
    m_reminderGrid->setColumnWidth(1, 190);
    m_reminderTotal = new QLabel(this);
    m_reminderTotal->setObjectName(QStringLiteral("LabLembreteTotal"));
    auto* close = button("BtFecharLembrete", QStringLiteral("Fechar Lembrete"));
    connect(close, &QPushButton::clicked, this, [this] { showReminder(false); });
    auto* layout = new QVBoxLayout(m_reminder);
    layout->addWidget(day);
    layout->addWidget(m_reminderGrid, 1);
    layout->addLayout(row({m_reminderTotal, close}, 0));

    // The small "M" stays at the panel's place to show it again.
    m_showReminder = new ClickableLabel(QStringLiteral("M"), [this] { showReminder(true); });
    m_showReminder->setObjectName(QStringLiteral("LabMostrarLembrete"));
    m_showReminder->setToolTip(profile.showReminderHint);
    // Panel and "M" share one holder, and showReminder() shows exactly one of them at a time, so
    // the place in the column is never without a way back.
    auto* holder = new QWidget(this);
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(m_reminder);
    holderLayout->addWidget(m_showReminder, 0, Qt::AlignLeft);
    return holder;
}

QWidget* LedgerWindow::buildSearchTab() {
    const LedgerProfile& profile = m_book->profile();
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabPesquisa"));

    auto* filters = new QGroupBox(QStringLiteral("Filtros (Data Vencimento)"), this);
    filters->setObjectName(QStringLiteral("GroupFiltros"));
    m_searchFrom = dateBox("EdPesquisaDe");
    m_searchTo = dateBox("EdPesquisaAte");
    auto* fromLabel = new ClickableLabel(QStringLiteral("De:"), [this] {
        m_searchFrom->setText(Dates::toText(m_context.clock.today()));
        // Told to the book by hand, as setText() sends no textEdited.
        m_book->setSearchDates({m_searchFrom->text(), m_searchTo->text()});
    });
    auto* toLabel = new ClickableLabel(QStringLiteral("A:"), [this] {
        m_searchTo->setText(Dates::toText(m_context.clock.today()));
        m_book->setSearchDates({m_searchFrom->text(), m_searchTo->text()});
        // With the focus in this box, Enter runs the range search at once, see keyPressed().
        m_searchTo->setFocus();
    });
    for (QLineEdit* box : {m_searchFrom, m_searchTo})
        connect(box, &QLineEdit::textEdited, this, [this] {
            m_book->setSearchDates({m_searchFrom->text(), m_searchTo->text()});
        });
    m_searchChoices = new QButtonGroup(this);
    auto* choiceLayout = new QGridLayout;
    // Five to a row here: the sixth radio has at = 5 and starts row 1 at column 0. Options without
    // a caption are not counted.
    int at = 0;
    for (const LedgerProfile::SearchOption& option : profile.searchOptions) {
        if (option.caption.isEmpty())
            continue;
        auto* radio = new QRadioButton(option.caption, this);
        radio->setObjectName(QStringLiteral("RbPesquisa%1").arg(int(option.choice)));
        // All captioned choices are radios on this tab, the range included, so each of them can be
        // shown as checked.
        m_searchChoices->addButton(radio, int(option.choice));
        choiceLayout->addWidget(radio, at / 5, at % 5);
        ++at;
        connect(radio, &QRadioButton::clicked, this,
                [this, choice = option.choice] { chooseSearch(choice); });
    }
    auto* filterLayout = new QVBoxLayout(filters);
    filterLayout->addLayout(row({fromLabel, m_searchFrom, toLabel, m_searchTo}));
    filterLayout->addLayout(choiceLayout);

    m_searchGrid = new QTableView(this);
    m_searchGrid->setObjectName(QStringLiteral("GridPesquisa"));
    m_searchModel = listModel(profile.searchColumns);
    bindGrid(m_searchGrid, m_searchModel);
    m_searchGrid->setColumnWidth(0, 110);
    m_searchGrid->setColumnWidth(1, 120);
    m_searchGrid->setColumnWidth(2, 260);
    m_searchGrid->setColumnWidth(3, 260);
    m_searchGrid->setColumnWidth(4, 135);

    m_searchTotal = new QLabel(this);
    m_searchTotal->setObjectName(QStringLiteral("PanelTotal"));
    m_searchTotal->setFrameShape(QFrame::Panel);
    m_searchTotal->setFrameShadow(QFrame::Sunken);
    QFont strong = m_searchTotal->font();
    strong.setBold(true);
    m_searchTotal->setFont(strong);
    m_print = button("BtImprimir", QStringLiteral("Imprimir"));
    connect(m_print, &QPushButton::clicked, this, &LedgerWindow::printList);
    m_searchFooter = new QHBoxLayout;
    m_searchFooter->addWidget(m_print);
    m_searchFooter->addStretch();
    m_searchFooter->addWidget(m_searchTotal);

    m_searchButtons = new QHBoxLayout;
    m_searchButtons->addWidget(filters, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(m_searchButtons);
    layout->addWidget(m_searchGrid, 1);
    layout->addLayout(m_searchFooter);
    return page;
}

// ---- showing ---------------------------------------------------------------------------------

void LedgerWindow::showTotals() {
    m_count->setText(QString::number(m_book->count()));
    m_total->setText(m_book->totalText());
    // The same text as on the record tab, because both tabs list the same rows.
    m_searchTotal->setText(m_book->totalText());
}

void LedgerWindow::showFilter() {
    const LedgerBook::DateBoxes& record = m_book->recordDates();
    const LedgerBook::DateBoxes& search = m_book->searchDates();
    // A box is written only when the book's date differs from what it shows (an empty masked
    // box reads "//"), so that typing in it is never disturbed.
    const auto put = [](QLineEdit* box, const QString& text) {
        if (box->text() != text && !(text.isEmpty() && box->text() == QLatin1String("//")))
            box->setText(text);
    };
    put(m_recordFrom, record.from);
    put(m_recordTo, record.to);
    put(m_searchFrom, search.from);
    put(m_searchTo, search.to);
    // The choices show the one the list was made by, or none.
    const auto check = [](QButtonGroup* group, std::optional<int> id) {
        // An id that has no radio gives null, just as having no choice does, and both lead to
        // clearing the group.
        QAbstractButton* chosen = id ? group->button(*id) : nullptr;
        if (chosen) {
            chosen->setChecked(true);
        } else if (QAbstractButton* checked = group->checkedButton()) {
            // An exclusive group does not let its checked button be unchecked, so the rule is
            // lifted for that one step and then restored.
            group->setExclusive(false);
            checked->setChecked(false);
            group->setExclusive(true);
        }
    };
    const auto recordChoice = m_book->recordChoice();
    const auto searchChoice = m_book->searchChoice();
    // The two choices are separate enums, and each is turned into the plain int used as button id.
    // An absent choice stays absent instead of becoming 0, which could be a real id.
    check(m_recordChoices, recordChoice ? std::optional<int>(int(*recordChoice)) : std::nullopt);
    check(m_searchChoices, searchChoice ? std::optional<int>(int(*searchChoice)) : std::nullopt);
    m_filterLabel->setText(m_book->filterLabel());
    m_filterLabel->setVisible(!m_book->filterLabel().isEmpty());
    // A new filter changes the rows, so count and sums are rewritten along with it.
    showTotals();
}

void LedgerWindow::showStatus() {
    const LedgerBook::Status status = m_book->status();
    m_statusCaption->setText(status.caption);
    m_statusDate->setText(status.date);
    m_statusButton->setText(status.button);
}

void LedgerWindow::showReminderTotal() {
    m_reminderTotal->setText(m_book->reminder().totalText());
    // For these profiles the panel opens and closes with the amount, also overriding a close or
    // "M" click made since the last change.
    if (m_book->profile().reminderFollowsTotal)
        showReminder(m_book->reminder().hasAmount());
}

void LedgerWindow::showReminder(bool shown) {
    m_reminder->setVisible(shown);
    m_showReminder->setVisible(!shown);
}

// Runs at setup, whenever the window becomes active and, for payables, at each change of the edit
// state. When the lists are not enabled the boxes keep the entries they have and only the save
// buttons are hidden.
void LedgerWindow::loadLists() {
    const bool enabled = m_lists.enabled();
    if (enabled) {
        m_reference->setEntries(m_lists.entries(LedgerLists::Box::Reference));
        m_name->setEntries(m_lists.entries(LedgerLists::Box::Name));
    }
    m_saveReference->setVisible(enabled);
    if (m_saveName)
        m_saveName->setVisible(enabled);
}

// ---- commands --------------------------------------------------------------------------------

void LedgerWindow::newRecord() {
    // Stays false after a refusal or a database error, and the form then keeps its row and its
    // focus.
    bool added = false;
    run([&] { added = m_book->newRecord(); });
    if (!added)
        return;
    m_form->showRow();
    m_name->setFocus();
}

void LedgerWindow::save() {
    // The box still being typed in is committed first; if it is refused, nothing is saved.
    if (!m_form->commit())
        return;
    // None remains when the save succeeds or an error interrupts it, and focusAfterRefusal() then
    // leaves the focus alone.
    LedgerBook::Focus focus = LedgerBook::Focus::None;
    run([&] { focus = m_book->save(); });
    focusAfterRefusal(focus);
}

void LedgerWindow::focusAfterRefusal(LedgerBook::Focus focus) {
    if (focus == LedgerBook::Focus::Amount)
        m_amount->setFocus();
    else if (focus == LedgerBook::Focus::Name)
        m_name->setFocus();
}

void LedgerWindow::toggleStatus() {
    if (!m_form->commit())
        return;
    run([this] { m_book->toggleStatus(); });
    // Read back from the book even after a failure, so the labels show the state it really has.
    showStatus();
}

void LedgerWindow::saveList(LedgerLists::Box box) {
    PopupComboBox* combo = box == LedgerLists::Box::Name ? m_name : m_reference;
    // Box::Name needs a profile that saves names, as m_saveName is null otherwise. The call from
    // that button's own click meets this by itself.
    QPushButton* own = box == LedgerLists::Box::Name ? m_saveName : m_saveReference;
    const LedgerLists::Saved saved = m_lists.save(box, combo->currentText(), combo->entries());
    if (saved.disableButton)
        own->setEnabled(false);
    // Hiding concerns the lists as a whole, so both buttons go, while disabling above touches only
    // the one that belongs to this box.
    if (saved.hideButtons) {
        m_saveReference->hide();
        if (m_saveName)
            m_saveName->hide();
    }
    combo->setEntries(saved.entries);
}

void LedgerWindow::chooseRecord(RecordChoice choice) {
    if (!m_form->commit())
        return;
    LedgerBook::Focus focus = LedgerBook::Focus::None;
    bool chosen = false;
    run([&] {
        // A pending edit is settled before the list is made again, since the new filter may leave
        // out the record being edited. If it is refused, the filter is not tried and the focus
        // goes to the box at fault.
        if (m_book->settle(&focus))
            chosen = m_book->chooseRecord(choice);
    });
    focusAfterRefusal(focus);
    // The clicked radio has already checked itself. When the choice did not go through, this puts
    // the mark back on the filter still in force.
    if (!chosen)
        showFilter();
}

void LedgerWindow::chooseSearch(SearchChoice choice) {
    if (!m_form->commit())
        return;
    run([&] { m_book->chooseSearch(choice); });
}

void LedgerWindow::printList() {
    QString logo;
    // A failed read leaves the path empty, and the report is still made.
    run([&] { logo = Company::read(m_context.db).logoPath; });
    try {
        // The report must outlive the preview call, which is given its definition. This catch
        // covers building the report; showReport() has its own for showing it.
        const LedgerReport report(m_book->profile(), m_book->list(), m_book->totalCents(), logo);
        showReport(report.definition(), ReportPreview::Zoom::PageWidth);
    } catch (const ReportError& error) {
        m_context.messages.error(error.message(), QStringLiteral("Erro"));
    }
}

void LedgerWindow::showReport(const ReportDefinition& definition, ReportPreview::Zoom zoom) {
    try {
        // With no preview function set, the call does nothing.
        if (m_preview)
            m_preview(definition, zoom);
    } catch (const ReportError& error) {
        m_context.messages.error(error.message(), QStringLiteral("Erro"));
    }
}

int LedgerWindow::searchTabIndex() const {
    // Looked up each time instead of being fixed at 1, so it stays right if tabs are added or
    // moved.
    return m_tabs->indexOf(m_searchTab);
}

void LedgerWindow::openSearchTab() {
    m_tabs->setCurrentIndex(searchTabIndex());
}

void LedgerWindow::tabChanged(int index) {
    if (index == searchTabIndex()) {
        // The record shortcuts are switched off while searching and on again for any other tab,
        // before the book is told of the change.
        setKeyPreview(false);
        run([this] { m_book->enterSearchTab(); });
    } else {
        setKeyPreview(true);
        run([this] { m_book->enterRecordTab(); });
    }
}

// ---- keys, activation and closing ------------------------------------------------------------

bool LedgerWindow::handleKey(QObject*, int, Qt::KeyboardModifiers) {
    return false;
}

bool LedgerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // A drop-down list or a dialog opened from here is a window of its own, so its keys are
        // left alone. A key nobody accepts climbs to the parent widgets, so one press can arrive
        // here several times with a different watched object.
        if (widget && widget->window() == this &&
            keyPressed(watched, static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

namespace {

// The control Shift+Tab would reach: Esc's way back, as Enter goes forward by the program's one
// rule. A widget that hands its focus to another (the box inside an editable drop-down) is no
// stop of its own.
QWidget* previousField(QWidget* window, QWidget* from) {
    if (!from)
        return nullptr;
    if (qobject_cast<QComboBox*>(from->parentWidget()))
        from = from->parentWidget();
    // The focus chain is a ring, so walking backwards ends at the start again if nothing fits, and
    // the result is then null. Fields on the hidden tab fail the visibility test, and widgets that
    // take focus only by click fail the policy test.
    for (QWidget* w = from->previousInFocusChain(); w != from; w = w->previousInFocusChain())
        if (w->window() == window && w->isVisibleTo(window) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && !from->isAncestorOf(w) &&
            !w->isAncestorOf(from))
            return w;
    return nullptr;
}

// Qt reports the main key as Key_Return and the one on the number pad as Key_Enter; both count.
bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

bool LedgerWindow::keyPressed(QObject* watched, QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (handleKey(watched, key, modifiers))
        return true;
    const bool onSearch = m_tabs->currentWidget() == m_searchTab;
    // True for the box itself and for anything within it, such as the text field inside a
    // drop-down or the viewport of a grid. A box that was never created counts as false.
    const auto inside = [watched](QWidget* box) {
        return box && (watched == box || (box->isAncestorOf(qobject_cast<QWidget*>(watched))));
    };

    // This tab has its own few keys, and the rest go on to the widget. PageUp and PageDown thus
    // scroll the search grid instead of running the record commands below.
    if (onSearch) {
        if (isEnter(key) && inside(m_searchFrom)) {
            m_searchTo->setFocus();
            return true;
        }
        if (isEnter(key) && inside(m_searchTo)) {
            chooseSearch(SearchChoice::Range);
            return true;
        }
        if (key == Qt::Key_Escape && inside(m_searchTo)) {
            m_searchFrom->setFocus();
            return true;
        }
        if (key == Qt::Key_F1 && inside(m_searchGrid)) {
            run([this] { m_book->locateCode(); });
            return true;
        }
        return false;
    }
    if (!m_keyPreview)
        return false;

    // For receivables, a key in the end date hides the filter text until showFilter() next writes
    // it.
    if (inside(m_recordTo) && m_book->profile().kind == LedgerProfile::Kind::Receivables)
        m_filterLabel->hide();
    switch (key) {
    case Qt::Key_Insert:
        newRecord();
        return true;
    case Qt::Key_PageUp:
        // The move waits for the typed value to be accepted. The key is used up either way, so the
        // focused widget does not scroll when the move is refused.
        if (m_form->commit())
            run([this] { m_book->prior(); });
        return true;
    case Qt::Key_PageDown:
        if (m_form->commit())
            run([this] { m_book->next(); });
        return true;
    case Qt::Key_F2:
        m_find->setFocus();
        return true;
    case Qt::Key_F1:
        if (inside(m_code) || inside(m_instalment)) {
            run([this] { m_book->locateCode(); });
            return true;
        }
        // F1 anywhere else is passed on unused.
        return false;
    default:
        break;
    }
    // Enter goes to the next field by the program's rule (EnterKey); these boxes have their own.
    if (isEnter(key)) {
        if (inside(m_recordFrom)) {
            m_recordTo->setFocus();
            return true;
        }
        if (inside(m_recordTo)) {
            chooseRecord(RecordChoice::Range);
            return true;
        }
        return false;
    }
    // Plain Esc is used up here even when there is no earlier field, because QDialog would
    // otherwise take it as a request to close. With a modifier it is passed on.
    if (key == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        if (inside(m_recordTo)) {
            m_recordFrom->setFocus();
            return true;
        }
        if (QWidget* previous = previousField(this, focusWidget()))
            previous->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

void LedgerWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The event comes on losing activation as well as on gaining it, hence the second test. The
    // third keeps the lists from being read again while the window is closing.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_closing)
        loadLists();
}

void LedgerWindow::reject() {
    // Esc in the dialog and the window's close button both arrive here. If the form refuses to
    // leave, the base is not called and the window stays open with the record as it was.
    if (m_form->leave())
        QDialog::reject();
}

void LedgerWindow::done(int result) {
    // Set before anything else, since closing can change the activation and changeEvent() would
    // then load the lists again.
    m_closing = true;
    // The book is closed while the window is still up, so a database error can be shown over it.
    // The dialog ends in either case.
    run([this] { m_book->close(); });
    QDialog::done(result);
}
