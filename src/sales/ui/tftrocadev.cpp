/*
 * Shows one sale at a time for exchanges and returns: the user finds it by number, then changes
 * its seller or discount, removes items, cancels it or saves it. A side panel fills in and prints
 * a shopping voucher. Commands go to Exchange through run, which shows database errors; the answer
 * comes back as signals of the sales cursor, and showSale then refills the boxes listed in
 * m_shown. Typing in the seller or discount box goes through edit, which holds that refill back.
 * The exchange is opened in the constructor and closed in done.
 */
#include "sales/ui/tftrocadev.h"

#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

#include "common/ui/recordgrid.h"
#include "common/clock.h"
#include "common/numberformat.h"
#include "data/cursor.h"
#include "data/tablemodel.h"
#include "reporting/reporterror.h"
#include "reporting/ui/reportpreview.h"
#include "sales/core/exchange.h"
#include "sales/core/exchangevoucherreport.h"
#include "shell/core/appcontext.h"
#include "shell/ui/cursorgrid.h"
#include "shell/ui/databaseerrorbox.h"
#include "shell/ui/enterkey.h"

namespace {

const QString SellerField = QStringLiteral("CodVendedor");
const QString DiscountField = QStringLiteral("VLDesconto");
const QString TotalField = QStringLiteral("VrVenda");
// In pixels. The payment form gets twice this, 260, and the customer's name and the total have no
// limit.
constexpr int ShortBoxWidth = 130;

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press one
    // of them. Here Enter looks up a sale or moves the focus.
    b->setAutoDefault(false);
    return b;
}

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Scales the font the widget already has, so the result follows the user's settings: 10 points
// with a factor of 1.6 become 16.
void enlarge(QWidget* widget, double factor) {
    QFont font = widget->font();
    font.setPointSizeF(font.pointSizeF() * factor);
    font.setBold(true);
    widget->setFont(font);
}

// The discount as it is typed on, without thousands separators.
QString editableDiscount(const QVariant& value) {
    // A null discount leaves the box empty, while a stored zero is shown with its two decimals.
    // Grouping has to stay out because the box's validator takes only digits and one comma.
    return value.isNull() ? QString()
                          : NumberFormat::format(value.toDouble(), QStringLiteral("0.00"));
}

} // namespace

// The number box and the buttons are made in the initialiser list because buildFindBar and
// buildButtonBar only place them. The remaining widgets come from buildSale and buildVoucherPanel,
// so the tab order and the connections must wait until both have run.
TFTrocaDev::TFTrocaDev(AppContext& context, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_exchange(std::make_unique<Exchange>(context.db, context.messages))
    , m_saleNumber(new QLineEdit(this))
    , m_find(button(QStringLiteral("BtOk"), QStringLiteral("ok"), this))
    , m_removeItem(button(QStringLiteral("BtCancelarItem"),
                          QStringLiteral("Cancelar Item Selecionado"), this))
    , m_cancelSale(
          button(QStringLiteral("BtCancelarCupom"), QStringLiteral("&Cancelar Cupom"), this))
    , m_save(button(QStringLiteral("BtSalvar"), QStringLiteral("Sal&var"), this))
    , m_voucher(button(QStringLiteral("BtGerarVale"), QStringLiteral("&Gerar Vale Compra"), this))
    , m_exit(button(QStringLiteral("BtSair"), QStringLiteral("&Sair"), this)) {
    setObjectName(QStringLiteral("TFTrocaDev"));
    setWindowTitle(QStringLiteral("Troca & Devoluções"));
    m_saleNumber->setObjectName(QStringLiteral("EdCodigoVenda"));
    // At most 999999999, which fits a 32-bit integer. Zero digits match too, so Enter in an empty
    // box still emits returnPressed and find receives an empty text.
    m_saleNumber->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), this));

    run([this] { m_exchange->open(); });

    QWidget* findBar = buildFindBar();
    QWidget* sale = buildSale();
    m_voucherPanel = buildVoucherPanel();
    m_voucherPanel->hide();

    auto* body = new QHBoxLayout;
    body->addWidget(sale, 1);
    body->addWidget(m_voucherPanel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(findBar);
    layout->addLayout(body, 1);
    layout->addWidget(buildButtonBar());

    // Each widget is linked to the one before it, so the list must stay one unbroken chain, and
    // all of its widgets must exist by now.
    const QList<QWidget*> order{m_saleNumber,   m_find,         m_seller,          m_discount,
                                m_grid,         m_voucherValue, m_voucherCustomer, m_voucherPlace,
                                m_purchases,    m_cash,         m_voucherRemarks,  m_generate,
                                m_closeVoucher, m_removeItem,   m_cancelSale,      m_save,
                                m_voucher,      m_exit};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    // The cursor signals are connected only here, after the exchange was opened, so nothing has
    // filled the boxes yet. The showSale call below sets their first contents and the enabled
    // state of the controls.
    connectCommands();
    resize(1000, 620);
    showSale();
    m_saleNumber->setFocus();
}

TFTrocaDev::~TFTrocaDev() {
    // The cursors outlive the widgets they would otherwise update while the window goes away.
    QObject::disconnect(&m_exchange->sales(), nullptr, this, nullptr);
    // The view lets go of the model before the model is deleted.
    m_grid->setModel(nullptr);
    // Not left to the parent: members such as m_exchange are destroyed before the base class
    // deletes the child widgets, and the model is built over the exchange's items.
    delete m_model;
}

// Makes a box and enters it in m_shown, which is all showSale needs to keep it filled. The object
// name is derived from the field, so CodVendedor gives EdCodVendedor.
QLineEdit* TFTrocaDev::shownBox(const QString& field, bool editable) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("Ed") + field);
    box->setReadOnly(!editable);
    // A read-only box is skipped by Tab but can still be clicked, to select and copy its text.
    if (!editable)
        box->setFocusPolicy(Qt::ClickFocus);
    m_shown << Shown{box, field};
    // Numbers, dates and codes need little room; the name and the total take what is left.
    if (field != QLatin1String("NomeCliente") && field != TotalField)
        box->setMaximumWidth(field == QLatin1String("ForPagamento") ? 2 * ShortBoxWidth
                                                                    : ShortBoxWidth);
    return box;
}

QWidget* TFTrocaDev::buildFindBar() {
    auto* bar = new QWidget(this);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("Digite Codigo da Venda: "), bar);
    label->setBuddy(m_saleNumber);
    // Room for ten digits, one more than the validator takes, and 16 pixels to spare.
    m_saleNumber->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) +
                                  16);
    layout->addWidget(label);
    layout->addWidget(m_saleNumber);
    layout->addWidget(m_find);
    layout->addStretch();
    return bar;
}

QWidget* TFTrocaDev::buildSale() {
    auto* sale = new QWidget(this);
    auto* header = new QGridLayout;
    QLineEdit* total = shownBox(TotalField);
    enlarge(total, 1.6);
    total->setAlignment(Qt::AlignRight);
    // The seller and the discount are the two editable boxes. They are kept as members because
    // connectCommands listens to them and updateButtons switches them on and off.
    m_seller = shownBox(SellerField, true);
    m_seller->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), this));
    m_discount = shownBox(DiscountField, true);
    m_discount->setAlignment(Qt::AlignRight);
    // Takes an empty text, "12", "12," and "12,50", but not "12,505", "12.5" or a minus sign.
    m_discount->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,9}(,\\d{0,2})?")), this));

    header->addWidget(caption(QStringLiteral("Venda Nº: "), sale), 0, 0);
    header->addWidget(shownBox(QStringLiteral("CodVenda")), 0, 1);
    header->addWidget(caption(QStringLiteral("Data:"), sale), 0, 2);
    header->addWidget(shownBox(QStringLiteral("DtVenda")), 0, 3);
    header->addWidget(caption(QStringLiteral("Hora:"), sale), 0, 4);
    header->addWidget(shownBox(QStringLiteral("HrVenda")), 0, 5);
    header->addWidget(caption(QStringLiteral("Cliente: "), sale), 1, 0);
    header->addWidget(shownBox(QStringLiteral("CodCliente")), 1, 1);
    header->addWidget(shownBox(QStringLiteral("NomeCliente")), 1, 2, 1, 5);
    header->addWidget(caption(QStringLiteral("Cod. Vendedor: "), sale), 2, 0);
    header->addWidget(m_seller, 2, 1);
    header->addWidget(caption(QStringLiteral("Forma Pg.: "), sale), 2, 2);
    header->addWidget(shownBox(QStringLiteral("ForPagamento")), 2, 3, 1, 3);
    header->addWidget(caption(QStringLiteral("Desconto R$: "), sale), 3, 0);
    header->addWidget(m_discount, 3, 1);
    header->addWidget(caption(QStringLiteral("Total R$: "), sale), 3, 2);
    header->addWidget(total, 3, 3, 1, 3);
    // Only the customer's name reaches column 6, as it starts in column 2 and spans five. It
    // therefore gets the spare width, while the rows around it end at column 5.
    header->setColumnStretch(6, 1);

    m_model = new TableModel(m_exchange->items(),
                             {{QStringLiteral("CodBarra"), QStringLiteral("Código")},
                              {QStringLiteral("Descricao"), QStringLiteral("Descrição")},
                              {QStringLiteral("Qtd"), QStringLiteral("QT")},
                              {QStringLiteral("ValorUni"), QStringLiteral("Unitário")},
                              {Exchange::SubTotal, QStringLiteral("Total")}},
                             this);
    m_grid = new QTableView(sale);
    m_grid->setObjectName(QStringLiteral("GridItens"));
    m_grid->setModel(m_model);
    setUpRecordGrid(m_grid);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Section 1 is Descricao in the model's column list above, so this index must follow if the
    // columns are reordered. It has to come after the call that sets the mode of all sections,
    // which would otherwise undo it.
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    bindGridToCursor(m_grid, m_model, m_context.messages);

    auto* layout = new QVBoxLayout(sale);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(header);
    layout->addWidget(m_grid, 1);
    return sale;
}

QFrame* TFTrocaDev::buildVoucherPanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("PanelVale"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setMinimumWidth(380);

    auto* heading = new QLabel(ExchangeVoucher::PanelHeading, panel);
    heading->setObjectName(QStringLiteral("LbVale"));
    heading->setAlignment(Qt::AlignCenter);
    enlarge(heading, 1.2);

    const auto box = [panel](const QString& name) {
        auto* edit = new QLineEdit(panel);
        edit->setObjectName(name);
        return edit;
    };
    m_voucherValue = box(QStringLiteral("EdValorVale"));
    m_voucherValue->setAlignment(Qt::AlignRight);
    // Lets eventFilter restrict the keys of this box and change how its value is written when the
    // focus enters or leaves.
    m_voucherValue->installEventFilter(this);
    m_voucherCustomer = box(QStringLiteral("EdNomeVale"));
    m_voucherPlace = box(QStringLiteral("EdLocalData"));
    m_voucherKind = box(QStringLiteral("EdValorEm"));
    // Filled from the chosen radio button and not typed in; voucherFields reads the kind from here
    // and not from the buttons.
    m_voucherKind->setReadOnly(true);
    m_voucherKind->setFocusPolicy(Qt::NoFocus);
    m_voucherRemarks = box(QStringLiteral("EdObsVale"));
    // Both radio buttons have the panel as parent, which is what makes them exclude each other.
    // Their captions also serve as the kind put on the voucher.
    m_purchases = new QRadioButton(ExchangeVoucher::Purchases, panel);
    m_purchases->setObjectName(QStringLiteral("RbCompras"));
    m_cash = new QRadioButton(ExchangeVoucher::Cash, panel);
    m_cash->setObjectName(QStringLiteral("RbDinheiro"));
    m_generate = button(QStringLiteral("BtGerar"), QStringLiteral("Gerar"), panel);
    m_closeVoucher = button(QStringLiteral("BtFechar"), QStringLiteral("Fechar"), panel);

    auto* kinds = new QHBoxLayout;
    kinds->addWidget(m_voucherKind, 1);
    kinds->addWidget(m_purchases);
    kinds->addWidget(m_cash);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Valor do Vale: "), m_voucherValue);
    form->addRow(QStringLiteral("Nome do Cliente: "), m_voucherCustomer);
    form->addRow(QStringLiteral("Local e Data: "), m_voucherPlace);
    form->addRow(QStringLiteral("Valor em: "), kinds);
    form->addRow(QStringLiteral("Observações: "), m_voucherRemarks);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_generate);
    buttons->addWidget(m_closeVoucher);

    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    return panel;
}

QWidget* TFTrocaDev::buildButtonBar() {
    auto* bar = new QWidget(this);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_removeItem);
    layout->addWidget(m_cancelSale);
    layout->addWidget(m_save);
    layout->addWidget(m_voucher);
    layout->addStretch();
    layout->addWidget(m_exit);
    return bar;
}

void TFTrocaDev::connectCommands() {
    connect(m_saleNumber, &QLineEdit::returnPressed, this, &TFTrocaDev::find);
    connect(m_find, &QPushButton::clicked, this, &TFTrocaDev::find);
    // No row is passed, so which item goes depends on the exchange's own state and not on this
    // window.
    connect(m_removeItem, &QPushButton::clicked, this,
            [this] { run([this] { m_exchange->removeItem(); }); });
    connect(m_cancelSale, &QPushButton::clicked, this,
            [this] { run([this] { m_exchange->cancelSale(); }); });
    connect(m_save, &QPushButton::clicked, this, [this] {
        run([this] {
            // The only refusal is the discount's: it stays as typed, to be corrected.
            if (!m_exchange->save() && m_exchange->hasSale()) {
                // The rejected text is selected so that typing replaces it. If save throws, this
                // is skipped and the focus stays where it is.
                m_discount->setFocus();
                m_discount->selectAll();
            }
        });
    });
    connect(m_voucher, &QPushButton::clicked, this, &TFTrocaDev::openVoucher);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::accept);
    // textEdited is emitted for the user's typing but not for setText, so refilling the boxes in
    // showSale does not send the values back to the exchange as edits.
    connect(m_seller, &QLineEdit::textEdited, this,
            [this](const QString& text) { edit([&] { m_exchange->setSeller(text); }); });
    connect(m_discount, &QLineEdit::textEdited, this,
            [this](const QString& text) { edit([&] { m_exchange->setDiscount(text); }); });

    connect(m_generate, &QPushButton::clicked, this, &TFTrocaDev::generateVoucher);
    connect(m_closeVoucher, &QPushButton::clicked, m_voucherPanel, &QWidget::hide);
    for (QRadioButton* kind : {m_purchases, m_cash})
        connect(kind, &QRadioButton::toggled, this, [this, kind](bool checked) {
            // Changing the choice makes both buttons emit toggled; only the one being switched on
            // may write the kind.
            if (checked)
                m_voucherKind->setText(kind->text());
        });

    // These signals are why find and the item and sale commands do not call showSale themselves.
    Cursor& sales = m_exchange->sales();
    for (auto signal :
         {&Cursor::afterScroll, &Cursor::afterPost, &Cursor::afterCancel, &Cursor::afterDelete})
        connect(&sales, signal, this, &TFTrocaDev::showSale);
}

void TFTrocaDev::keyPressEvent(QKeyEvent* event) {
    // QLineEdit passes Enter on to its parent after handling it, so returnPressed has already been
    // emitted by now. Stopping here keeps the focus in the number box, ready for the next sale.
    if (focusWidget() == m_saleNumber &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        return;
    // Keys that enterMovesFocus does not take go to QDialog, which keeps Escape closing the
    // window.
    if (!enterMovesFocus(this, event))
        QDialog::keyPressEvent(event);
}

bool TFTrocaDev::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_voucherValue) {
        if (event->type() == QEvent::KeyPress) {
            // Returning true below swallows the key before the box sees it. Control characters are
            // not printable, so shortcuts such as Ctrl+C get through.
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // Keys without a printable character (moving, deleting, Enter) pass.
            if (!text.isEmpty() && text.at(0).isPrint() &&
                !ExchangeVoucher::acceptsValueKey(text.at(0)))
                return true;
        } else if (event->type() == QEvent::FocusIn) {
            // The filter runs before the box handles the focus event, which is then passed on to
            // it. The text switches to its editable form here and back to the shown form on
            // FocusOut, so code that reads the box may meet either.
            m_voucherValue->setText(ExchangeVoucher::editableValue(m_voucherValue->text()));
        } else if (event->type() == QEvent::FocusOut) {
            m_voucherValue->setText(ExchangeVoucher::shownValue(m_voucherValue->text()));
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFTrocaDev::done(int result) {
    // The exit button arrives here through accept, and Escape or closing the window through
    // reject, so one call covers each of these ways out.
    m_exchange->close();
    QDialog::done(result);
}

void TFTrocaDev::showSale() {
    // A box's own edit must not overwrite what is being typed in it.
    if (m_editing)
        return;
    const Cursor& sales = m_exchange->sales();
    const bool hasSale = m_exchange->hasSale();
    // Without a sale the boxes are blanked. The discount alone avoids the cursor's display text,
    // because what stands in its box must be valid as typed input.
    for (const Shown& shown : std::as_const(m_shown)) {
        QString text;
        if (hasSale) {
            if (shown.box == m_discount)
                text = editableDiscount(sales.value(DiscountField));
            else
                text = sales.displayText(shown.field);
        }
        shown.box->setText(text);
        // After setText the cursor stands at the end, and a long name would show its tail instead
        // of its beginning.
        shown.box->setCursorPosition(0);
    }
    updateButtons();
}

void TFTrocaDev::updateButtons() {
    // Finding a sale, making a voucher and leaving stay available when no sale is loaded.
    const bool hasSale = m_exchange->hasSale();
    for (QWidget* control : {static_cast<QWidget*>(m_removeItem),
                             static_cast<QWidget*>(m_cancelSale), static_cast<QWidget*>(m_save),
                             static_cast<QWidget*>(m_seller), static_cast<QWidget*>(m_discount)})
        control->setEnabled(hasSale);
}

void TFTrocaDev::find() {
    run([this] { m_exchange->find(m_saleNumber->text()); });
    // Leaves the number selected, so the next one typed or scanned replaces it.
    m_saleNumber->selectAll();
}

// Passes what the panel holds now to the exchange and writes back the kind, customer and place.
// The value and the remarks keep what was typed in them.
void TFTrocaDev::openVoucher() {
    ExchangeVoucher::Fields fields;
    run([&] { fields = m_exchange->voucherFields(voucherFields(), m_context.clock.now().date()); });
    // Must come before the kind is set, since toggled writes the button's caption into that box.
    // If the button was already checked nothing is emitted, and the line below is what fills it.
    m_purchases->setChecked(true);
    m_voucherKind->setText(fields.kind);
    m_voucherCustomer->setText(fields.customer);
    m_voucherPlace->setText(fields.placeAndDate);
    m_voucherPanel->show();
    // Taking the focus also triggers FocusIn in eventFilter, which puts the value in its editable
    // form.
    m_voucherValue->setFocus();
}

// Collects the texts as they stand, without checking them; generateVoucher leaves that to
// ExchangeVoucher::generate.
ExchangeVoucher::Fields TFTrocaDev::voucherFields() const {
    ExchangeVoucher::Fields fields;
    fields.value = m_voucherValue->text();
    fields.customer = m_voucherCustomer->text();
    fields.placeAndDate = m_voucherPlace->text();
    fields.kind = m_voucherKind->text();
    fields.remarks = m_voucherRemarks->text();
    return fields;
}

void TFTrocaDev::generateVoucher() {
    // An empty result means there is nothing to print. The panel stays open with its fields
    // untouched, so the user can correct them and try again.
    const std::optional<ExchangeVoucher::Printed> printed =
        ExchangeVoucher::generate(voucherFields(), m_context.messages);
    if (!printed)
        return;
    run([&] {
        // A ReportError is caught here, inside the command, because run deals with database errors
        // only.
        try {
            const ExchangeVoucherReport report(m_context.db, *printed);
            ReportPreview::run(report.definition(), m_context.clock, m_context.messages, this);
        } catch (const ReportError& error) {
            m_context.messages.error(error.message(), QStringLiteral("Erro"));
        }
    });
}

void TFTrocaDev::edit(const std::function<void()>& change) {
    // Signals the cursor emits while the change runs reach showSale at once and find the flag set.
    // It must be cleared afterwards, or the boxes would no longer follow the sale; this relies on
    // run returning normally after a database error.
    m_editing = true;
    run(change);
    m_editing = false;
}

// The command is finished when this returns. Callers depend on that: openVoucher captures a local
// by reference and reads it straight afterwards, and edit clears its flag.
void TFTrocaDev::run(const std::function<void()>& command) {
    runShowingDatabaseErrors(m_context.messages, command);
}
