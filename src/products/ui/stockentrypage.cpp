/*
 * Builds the page where stock entries are typed and ties its widgets to StockEntries, which has
 * the entry and picker cursors and the rules. What the user changes goes through edit() or run()
 * into StockEntries; load() brings the current row back into the widgets, also when the entry
 * cursor scrolls. updateState() then enables fields and buttons from the lock and button states.
 * While load() fills the widgets, m_loading is set so that their signals are not taken for input.
 * The constructor creates the widgets first, opens the tables next and connects the cursor last.
 */
#include "products/ui/stockentrypage.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/ui/elidedlabel.h"
#include "common/ui/recordgrid.h"
#include "common/ui/rowlist.h"
#include "common/moneyparse.h"
#include "common/numberformat.h"
#include "data/query.h"
#include "data/tablemodel.h"
#include "shell/core/appcontext.h"
#include "shell/ui/databaseerrorbox.h"
#include "shell/ui/lettercasevalidator.h"
#include "shell/ui/recordform.h"

#include <iterator>

namespace {

// Field names as the entry cursor knows them; Descricao is also a column of the picker.
const QString Data = QStringLiteral("Data");
const QString Codigo = QStringLiteral("Codigo");
const QString Descricao = QStringLiteral("Descricao");
const QString Fornecedor = QStringLiteral("Fornecedor");
const QString Qtd = QStringLiteral("Qtd");
const QString PrecoCompra = QStringLiteral("PrecoCompra");
const QString NFiscal = QStringLiteral("NFiscal");
// A date edit cannot be empty: its lowest date stands for an entry without one.
const QDate NoDate(1899, 12, 30);

QPushButton* commandButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Push buttons in a dialog are auto-default, so Enter in a box could click one. Here Enter has
    // its own work, such as choosing the typed code.
    button->setAutoDefault(false);
    return button;
}

QLineEdit* box(const QString& name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QString numberText(const QVariant& value, const QString& mask) {
    // Null becomes an empty box, which keeps "no number" apart from a typed 0.
    return value.isNull() ? QString() : NumberFormat::format(value.toDouble(), mask);
}

void setTextKeepingTyping(QLineEdit* edit, const QString& text) {
    // setText() moves the cursor to the end and drops the selection and undo history, so a box
    // that already has the right text is left alone.
    if (edit->text() != text)
        edit->setText(text);
}

} // namespace

StockEntryPage::StockEntryPage(AppContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_entries(context.db, context.messages, context.clock) {
    setObjectName(QStringLiteral("TabReposicao"));
    m_form = new RecordForm(m_entries.entries(), context.messages, this);
    m_form->setLeaving(
        [this] {
            // save() returns nothing, so the outcome is read from the state: an entry still being
            // edited was not saved, and the form is told that it cannot leave.
            save();
            return !m_entries.isEditing();
        },
        [this] { m_entries.cancel(); });
    buildForm();
    buildPicker();
    buildButtons();

    auto* top = new QHBoxLayout;
    top->addWidget(m_entryGroup, 1);
    top->addWidget(m_pickerGroup, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_new, m_save, m_cancel, m_remove})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(m_exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    // Without this, Tab would follow the order in which the widgets were created. Each pair of
    // neighbours becomes one link, so a new widget only needs its place in this array.
    QWidget* order[] = {m_date,  m_code,    m_description, m_supplier, m_quantity,
                        m_price, m_invoice, m_search,      m_grid,     m_include,
                        m_new,   m_save,    m_cancel,      m_remove,   m_exit};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The supplier list has to be filled before the first load(), which looks the entry's supplier
    // up in it.
    run([this] {
        m_entries.open();
        readSuppliers();
        readProductCodes();
    });
    // The column order matters: the header settings below address the code as 0 and the product as
    // 1.
    m_model = new TableModel(m_entries.picker(),
                             {{StockEntries::PickerCodeField, QStringLiteral("Codigo")},
                              {Descricao, QStringLiteral("Produto")},
                              {QStringLiteral("Marca"), QStringLiteral("Marca")},
                              {QStringLiteral("Valor"), QStringLiteral("Valor")}},
                             this);
    m_grid->setModel(m_model);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The 13 digits of a code must show whole.
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Moves made on the model side show as the selected row; the grid's clicked handler takes care
    // of the other direction.
    connect(m_model, &TableModel::currentRowChanged, m_grid, &QTableView::selectRow);
    // Connected only after the tables were opened, so the first row is loaded by the direct call
    // that follows.
    connect(&m_entries.entries(), &Cursor::afterScroll, this, &StockEntryPage::load);
    load();
}

StockEntryPage::~StockEntryPage() {
    // The model reads the picker's cursor, which goes before the page's children.
    m_grid->setModel(nullptr);
    delete m_model;
    // Comes last, when the grid and the model no longer read the picker.
    m_entries.close();
}

void StockEntryPage::buildForm() {
    m_entryGroup = new QGroupBox(this);
    m_entryGroup->setObjectName(QStringLiteral("GrupoReposicao"));
    m_date = new QDateEdit(m_entryGroup);
    m_date->setObjectName(QStringLiteral("EdData"));
    m_date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_date->setCalendarPopup(true);
    m_date->setMinimumDate(NoDate);
    // Qt shows this text in place of the lowest date. It is a space because an empty text would
    // turn the feature off and show 30/12/1899.
    m_date->setSpecialValueText(QStringLiteral(" "));
    m_code = new QComboBox(m_entryGroup);
    m_code->setObjectName(QStringLiteral("CbCodigo"));
    m_code->setEditable(true);
    // Enter would otherwise add the typed text to the list, which is meant to hold just the codes
    // read from the table.
    m_code->setInsertPolicy(QComboBox::NoInsert);
    m_code->lineEdit()->setMaxLength(13);
    m_description = box(QStringLiteral("EdProduto"), m_entryGroup);
    m_description->setMaxLength(50);
    m_description->setValidator(
        new LetterCaseValidator(LetterCaseValidator::Case::Upper, m_description));
    m_supplier = new QComboBox(m_entryGroup);
    m_supplier->setObjectName(QStringLiteral("CbFornecedor"));
    setUpRowList(m_supplier, 20);
    m_quantity = box(QStringLiteral("EdQuantidade"), m_entryGroup);
    m_price = box(QStringLiteral("EdPrecoCompra"), m_entryGroup);
    m_invoice = box(QStringLiteral("EdNotaFiscal"), m_entryGroup);
    for (QLineEdit* number : {m_quantity, m_price, m_invoice})
        number->setAlignment(Qt::AlignRight);

    m_codeLabel = new QLabel(QStringLiteral("Codigo do Produto"), m_entryGroup);
    m_codeLabel->setObjectName(QStringLiteral("LbCodigo"));
    m_codeLabel->setToolTip(QStringLiteral("Clique aqui para localizar um entrada!"));
    m_codeLabel->setCursor(Qt::PointingHandCursor);
    // A label has no clicked signal, so eventFilter() watches for the mouse release.
    m_codeLabel->installEventFilter(this);
    m_codeLabel->setBuddy(m_code);

    auto* form = new QFormLayout(m_entryGroup);
    form->addRow(QStringLiteral("Data da entrada"), m_date);
    form->addRow(m_codeLabel, m_code);
    form->addRow(QStringLiteral("Produto"), m_description);
    form->addRow(QStringLiteral("Fornecedor"), m_supplier);
    form->addRow(QStringLiteral("Quantidade"), m_quantity);
    form->addRow(QStringLiteral("Preço de Compra"), m_price);
    form->addRow(QStringLiteral("Nº Nota Fiscal"), m_invoice);

    connect(m_date, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (!m_loading)
            edit([&] { m_entries.setField(Data, date == NoDate ? QVariant() : QVariant(date)); });
    });
    // Each keystroke stores the code, but the product is looked up only in chooseCode(). Text that
    // is no number stores null: "789" gives 789, "78A" gives null.
    connect(m_code->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        edit([&] {
            bool ok = false;
            const double code = text.trimmed().toDouble(&ok);
            m_entries.setField(Codigo, ok ? QVariant(code) : QVariant());
        });
    });
    // Covers a code typed by hand; textActivated on the next line covers one picked from the list.
    connect(m_code->lineEdit(), &QLineEdit::returnPressed, this, &StockEntryPage::chooseCode);
    connect(m_code, &QComboBox::textActivated, this, &StockEntryPage::chooseCode);
    connect(m_description, &QLineEdit::textEdited, this,
            [this](const QString& text) { edit([&] { m_entries.setField(Descricao, text); }); });
    connect(m_supplier, &QComboBox::textActivated, this, [this](const QString& text) {
        // The empty first item of the list is how the user takes a supplier off an entry; it is
        // stored as null, not as an empty name.
        edit([&] { m_entries.setField(Fornecedor, text.isEmpty() ? QVariant() : QVariant(text)); });
    });
    connect(m_quantity, &QLineEdit::textEdited, this,
            [this](const QString& text) { setNumber(Qtd, text); });
    connect(m_price, &QLineEdit::textEdited, this,
            [this](const QString& text) { setNumber(PrecoCompra, text); });
    connect(m_invoice, &QLineEdit::textEdited, this,
            [this](const QString& text) { setNumber(NFiscal, text); });
}

void StockEntryPage::buildPicker() {
    m_pickerGroup =
        new QGroupBox(QStringLiteral("Selecione Produto desejado p/ Reposição: "), this);
    m_pickerGroup->setObjectName(QStringLiteral("GrupoProdutos"));
    m_search = box(QStringLiteral("EdBuscar"), m_pickerGroup);
    m_search->setValidator(new LetterCaseValidator(LetterCaseValidator::Case::Upper, m_search));
    m_grid = new QTableView(m_pickerGroup);
    m_grid->setObjectName(QStringLiteral("GridProdutos"));
    setUpRecordGrid(m_grid);
    m_selection = new ElidedLabel(m_pickerGroup);
    m_selection->setObjectName(QStringLiteral("LbSelecionado"));
    m_include = commandButton(QStringLiteral("BtIncluir"), QStringLiteral("Incluir"), this);
    m_include->setToolTip(QStringLiteral("Clique para selecionar para reposição!"));

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Buscar Produto: "), m_pickerGroup));
    searchRow->addWidget(m_search, 1);
    auto* selectionRow = new QHBoxLayout;
    selectionRow->addWidget(m_selection, 1);
    selectionRow->addWidget(m_include);
    auto* layout = new QVBoxLayout(m_pickerGroup);
    layout->addLayout(searchRow);
    layout->addWidget(m_grid, 1);
    layout->addLayout(selectionRow);

    // textChanged also reports text set by the program, so the rows shown always follow what is in
    // the box.
    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString& text) { run([&] { m_entries.search(text); }); });
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& index) {
        run([&] {
            // The clicked row must be made current first, as pick() is not told which row is
            // meant.
            m_model->setCurrentRow(index.row());
            m_entries.pick();
        });
        m_selection->setText(m_entries.selectionText());
    });
    connect(m_include, &QPushButton::clicked, this, &StockEntryPage::include);
}

void StockEntryPage::buildButtons() {
    m_new = commandButton(QStringLiteral("BtNova"), QStringLiteral("Nova"), this);
    m_save = commandButton(QStringLiteral("BtSalvar"), QStringLiteral("Salvar"), this);
    m_cancel = commandButton(QStringLiteral("BtCancelar"), QStringLiteral("&Cancelar"), this);
    m_remove = commandButton(QStringLiteral("BtExcluir"), QStringLiteral("&Excluir"), this);
    m_exit = commandButton(QStringLiteral("BtSair"), QStringLiteral("&Sair"), this);
    m_exit->setToolTip(QStringLiteral("Sai da Tela de Cadastro de Produtos!"));
    connect(m_new, &QPushButton::clicked, this, &StockEntryPage::addNew);
    connect(m_save, &QPushButton::clicked, this, &StockEntryPage::save);
    connect(m_cancel, &QPushButton::clicked, this, &StockEntryPage::cancel);
    connect(m_remove, &QPushButton::clicked, this, &StockEntryPage::remove);
    // window() is the top-level window around this page, so the whole product window closes.
    connect(m_exit, &QPushButton::clicked, this, [this] { window()->close(); });
}

void StockEntryPage::setShownProduct(StockEntries::ShownProduct shown) {
    m_entries.setShownProduct(std::move(shown));
}

// Rereads the picker, the suppliers and the codes, but not the entries. Refilling the supplier box
// loses its choice, so load() has to follow to set it again.
void StockEntryPage::refresh() {
    run([this] {
        m_entries.picker().refresh();
        readSuppliers();
        readProductCodes();
    });
    load();
}

bool StockEntryPage::eventFilter(QObject* watched, QEvent* event) {
    // A filter sees the event before the widget can reject it for being disabled, so the state is
    // tested here. It keeps the search from starting while updateState() has the page locked.
    if (watched == m_codeLabel && event->type() == QEvent::MouseButtonRelease &&
        m_codeLabel->isEnabled()) {
        find();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void StockEntryPage::readSuppliers() {
    Query query(m_context.db, QStringLiteral("SELECT \"Nome\" FROM \"tbfornecedor\" WHERE "
                                             "\"Nome\" IS NOT NULL ORDER BY \"Nome\""));
    query.exec();
    // The leading empty name stands for no supplier; load() finds it for an entry whose supplier
    // is null.
    QStringList names{QString()};
    while (query.next())
        names << query.value(0).toString();
    m_supplier->clear();
    m_supplier->addItems(names);
}

void StockEntryPage::readProductCodes() {
    // Clearing the box loses its text, and filling it again would show the first code of the list,
    // so the text is kept and put back.
    const QString typed = m_code->currentText();
    m_code->clear();
    m_code->addItems(m_entries.productCodes());
    m_code->setEditText(typed);
}

void StockEntryPage::load() {
    m_loading = true;
    const Cursor& entry = m_entries.entries();
    // An empty table can still have a row to show, namely the first entry while it is being typed.
    // Without a row, each field reads as null and the boxes go blank.
    const bool hasRow = entry.isOpen() && (!entry.isEmpty() || m_entries.isEditing());
    const auto value = [&](const QString& field) {
        return hasRow ? entry.value(field) : QVariant();
    };
    const QDate date = value(Data).toDate();
    // A missing date becomes the lowest date, which the box shows as blank.
    m_date->setDate(date.isValid() ? date : NoDate);
    // The mask without decimals writes the code as plain digits, in the form chooseCode() gets it
    // back.
    m_code->setEditText(numberText(value(Codigo), QStringLiteral("0")));
    setTextKeepingTyping(m_description, value(Descricao).toString());
    // A supplier stored in the entry may not be in the list that was read. It is then added, so
    // that the entry still shows its own supplier, and looked up again because the first search
    // gave -1.
    const int supplier = m_supplier->findText(value(Fornecedor).toString());
    if (supplier < 0 && !value(Fornecedor).toString().isEmpty())
        m_supplier->addItem(value(Fornecedor).toString());
    m_supplier->setCurrentIndex(m_supplier->findText(value(Fornecedor).toString()));
    setTextKeepingTyping(m_quantity, numberText(value(Qtd), QString()));
    setTextKeepingTyping(m_price, numberText(value(PrecoCompra), QStringLiteral("0.00")));
    setTextKeepingTyping(m_invoice, numberText(value(NFiscal), QStringLiteral("0")));
    m_selection->setText(m_entries.selectionText());
    m_loading = false;
    updateState();
}

void StockEntryPage::updateState() {
    const bool locked = m_entries.isLocked();
    // The element type is spelled out because pointers to different widget classes have no common
    // type to deduce. BtSair is in neither group and stays usable when the page is locked.
    for (QWidget* field :
         std::initializer_list<QWidget*>{m_date, m_code, m_codeLabel, m_description, m_supplier,
                                         m_quantity, m_price, m_invoice, m_pickerGroup, m_include})
        field->setEnabled(!locked);
    const StockEntries::Buttons buttons = m_entries.buttons();
    m_new->setEnabled(buttons.addNew);
    m_save->setEnabled(buttons.save);
    m_cancel->setEnabled(buttons.cancel);
    m_remove->setEnabled(buttons.remove);
}

// The command may have started or ended an edit, so the states are worked out anew after it.
template <typename Command> void StockEntryPage::run(Command&& command) {
    runShowingDatabaseErrors(m_context.messages, std::forward<Command>(command));
    updateState();
}

// For changes made by the user: works like run() and also marks the form as edited. Commands that
// end an edit, such as save() and cancel(), use run() alone.
void StockEntryPage::edit(const std::function<void()>& change) {
    run(change);
    m_form->markEdited();
}

bool StockEntryPage::leave() {
    // The form decides with the two callbacks given in the constructor, one that saves and one
    // that cancels.
    return m_form->leave();
}

void StockEntryPage::follow(StockEntries::Result result) {
    // The page does not handle the tabs itself, so it asks for the switch by signal.
    if (result == StockEntries::Result::ShowProductPage)
        Q_EMIT productPageRequested();
}

void StockEntryPage::setNumber(const QString& field, const QString& typed) {
    const std::optional<double> number = MoneyParse::parse(typed);
    // Text that cannot be read as a number stores null, so the row does not keep a number that has
    // gone from the box.
    edit([&] { m_entries.setField(field, number ? QVariant(*number) : QVariant()); });
}

void StockEntryPage::addNew() {
    // Starts as Refused, so that a command cut short by a database error is not taken for a
    // success below.
    StockEntries::Result result = StockEntries::Result::Refused;
    run([&] { result = m_entries.addNew(); });
    load();
    follow(result);
    // Comes after load(), because a box that is still disabled would not take the focus.
    if (result == StockEntries::Result::Done)
        m_code->setFocus();
}

void StockEntryPage::chooseCode() {
    // Text put in by load() is not a choice made by the user.
    if (m_loading)
        return;
    edit([this] { m_entries.chooseCode(m_code->currentText()); });
    // Shows what the choice put into the row, such as the description that belongs to the code.
    load();
}

void StockEntryPage::include() {
    StockEntries::Result result = StockEntries::Result::Refused;
    edit([&] { result = m_entries.include(); });
    load();
    // Back to the code box, so that the user can go on from the keyboard after including a
    // product.
    if (result == StockEntries::Result::Done)
        m_code->setFocus();
}

void StockEntryPage::save() {
    StockEntries::Result result = StockEntries::Result::Refused;
    QVariant code;
    run([&] {
        // Taken before the save, since the cursor may not stand on the same row afterwards. The
        // signal below needs the code of the product whose stock has changed.
        code = m_entries.entries().value(Codigo);
        result = m_entries.save();
    });
    load();
    follow(result);
    // Sent only after a completed save; a refused one leaves the balance as it was.
    if (result == StockEntries::Result::Done)
        Q_EMIT balanceChanged(code.toDouble());
}

void StockEntryPage::cancel() {
    run([this] { m_entries.cancel(); });
    load();
}

void StockEntryPage::remove() {
    run([this] { m_entries.remove(); });
    load();
}

// Reached by a click on the code label, through eventFilter(); load() then shows the entry on
// which the cursor stands.
void StockEntryPage::find() {
    run([this] { m_entries.find(); });
    load();
}
