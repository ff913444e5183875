/*
 * Runs the service order and quote screen: it builds the widgets in code, shows the current record
 * of ServiceOrder and hands typed input back to it. The build methods enter boxes by field name in
 * m_texts, m_dates and m_times; showRecord() fills them when the order cursor signals a change,
 * with m_showing set meanwhile. Keys pass through eventFilter(), which turns them into commands or
 * focus moves, and database work goes through run(), which shows errors. After commands that can
 * lock or free an order, applyLock() switches the widgets in m_lockable.
 */
#include "service_orders/ui/tformordem.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

#include "common/clock.h"
#include "common/dates.h"
#include "common/editmask.h"
#include "common/messages.h"
#include "common/numberformat.h"
#include "data/cursor.h"
#include "products/core/productlookup.h"
#include "products/ui/tfconsulta.h"
#include "registries/ui/tformcadastro.h"
#include "registries/ui/tfpesquisaos.h"
#include "service_orders/core/fieldlabels.h"
#include "service_orders/core/orderitems.h"
#include "service_orders/core/ordersearch.h"
#include "service_orders/core/orderstatus.h"
#include "service_orders/core/previousservices.h"
#include "service_orders/core/serviceorder.h"
#include "service_orders/ui/orderlinesmodel.h"
#include "shell/core/appcontext.h"
#include "shell/core/discountsettings.h"
#include "shell/core/receiptprintersettings.h"
#include "shell/core/useraccounts.h"
#include "shell/ui/cursorgrid.h"
#include "shell/ui/databaseerrorbox.h"
#include "shell/ui/enterkey.h"
#include "shell/ui/lettercasevalidator.h"

namespace {

// A label that reacts to a click, as the screen's "Cod. Cliente" and "Nº Ordem:" do.
class ClickableLabel : public QLabel {
public:
    ClickableLabel(const QString& text, std::function<void()> clicked, QWidget* parent = nullptr)
        : QLabel(text, parent)
        , m_clicked(std::move(clicked)) {}

protected:
    // It acts on the press of whichever mouse button, not on release. The callback is called
    // unchecked, so it must not be empty.
    void mousePressEvent(QMouseEvent*) override { m_clicked(); }

private:
    std::function<void()> m_clicked;
};

// A push button in a QDialog is auto-default unless told otherwise, and Enter would then press it.
// This screen uses Enter to add products and move between fields, so that is switched off here for
// the buttons made by this helper.
QPushButton* button(const char* name, const QString& caption, QWidget* parent = nullptr) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setAutoDefault(false);
    return b;
}

// A box for display: it cannot be typed in, and without a focus policy Tab and the mouse pass it
// by. For the boxes kept in m_texts, showRecord() also looks at the read-only flag to decide on
// upper case.
QLineEdit* readOnly(const char* name) {
    auto* box = new QLineEdit;
    box->setObjectName(QString::fromUtf8(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

enum class Characters { Letters, Digits };

// Wide enough for a field of this many characters: capitals for names, digits and their
// punctuation for numbers and phones.
int widthFor(const QLineEdit* box, int characters, Characters kind) {
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ ");
    static const QString digits = QStringLiteral("0123456789()-./ ");
    const QString& sample = kind == Characters::Letters ? letters : digits;
    // The average width of a sample character, in pixels. If the 16 digit characters measure 112
    // pixels together, one takes 7; a box for 10 characters then needs 70, and with a frame width
    // of 1 another 2 * 1 + 8 = 10, so 80 in all.
    const double each = double(box->fontMetrics().horizontalAdvance(sample)) / sample.size();
    // The frame and the margins QLineEdit keeps on both sides of its text.
    const int frame = 2 * box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8;
    return int(std::ceil(each * characters)) + frame;
}

// Codes are whole numbers: letters cannot be typed into them.
QValidator* digitsOnly(QObject* parent) {
    // The pattern matches empty text as well, so a code can be cleared. The validator belongs to
    // its parent and is deleted with it.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), parent);
}

// The focus leaves a field when the user moves it, not when another window (a message box, a
// pop-up) takes it for a while.
bool leavesField(const QEvent* event) {
    // The cast holds for focus events only; the caller has tested the type for FocusOut before
    // asking.
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// Makes a titled frame that starts hidden. The side panels stay so until a command shows them; the
// large ones are shown again by the constructor when they go into the page stack.
QGroupBox* panel(const char* name, const QString& title) {
    auto* frame = new QGroupBox(title);
    frame->setObjectName(QString::fromUtf8(name));
    frame->hide();
    return frame;
}

} // namespace

// The order of the steps matters. The widgets are built first, since showRecord(), applyLabels()
// and applyLock() write into them; then the cursor signals are connected, the labels loaded and
// the orders opened. The field definitions are read while building, before open(), because the
// boxes take their length and mask from them. watchKeys() comes after the panels, as it reaches
// only widgets that exist.
TFormOrdem::TFormOrdem(AppContext& context, const LoggedUser& user, Printing printing,
                       QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_user(user)
    , m_printing(std::move(printing))
    , m_order(std::make_unique<ServiceOrder>(context.db, context.clock,
                                             DiscountSettings(context.db).limit()))
    , m_search(std::make_unique<OrderSearch>(context.db))
    , m_openedOn(context.clock.today()) {
    setObjectName(QStringLiteral("FormOrdem"));
    setWindowTitle(QStringLiteral("Ordem de Serviços / Orçamento"));

    auto* dataArea = new QWidget;
    dataArea->setObjectName(QStringLiteral("GroupDados"));
    auto* dataLayout = new QVBoxLayout(dataArea);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    dataLayout->addWidget(headerRow());
    dataLayout->addWidget(customerGroup());
    dataLayout->addWidget(equipmentGroup());
    dataLayout->addWidget(deliveryRow());
    dataArea->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(
        dataArea, &QWidget::customContextMenuRequested, this, [this, dataArea](const QPoint& at) {
            QMenu menu;
            menu.addAction(QStringLiteral("Inserir Nº O.S Inicial"), this, [this] {
                // setText() does not send textEdited, so opening the panel with the present number
                // writes nothing to the order; typing in the box does.
                m_initialNumber->setText(m_order->orders().displayText(QStringLiteral("Codigo")));
                m_numberPanel->show();
                m_initialNumber->setFocus();
            });
            // Goes through handleKey() rather than straight to the panel, so the menu and Ctrl+D
            // share one path, with the focused field taken first.
            menu.addAction(QStringLiteral("Personalizar Campos"), this,
                           [this] { handleKey(Qt::Key_D, Qt::ControlModifier); });
            menu.exec(dataArea->mapToGlobal(at));
        });

    // The large panels take the place of the item grid; the small ones stand beside it.
    m_pages = new QStackedWidget;
    m_pages->setObjectName(QStringLiteral("PaginasItens"));
    m_items = itemsGroup();
    // The item group is built ahead of this list, because m_items is both the first page and the
    // one that showPage() falls back to.
    for (QWidget* page : {m_items, receiptPanel(), searchPanel(), previousPanel()}) {
        page->show();
        // With an ignored size policy the other pages do not count in the stack's size hint. The
        // item page alone sets the size, and opening the search does not make the window grow.
        if (page != m_items)
            page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        m_pages->addWidget(page);
    }
    auto* side = new QVBoxLayout;
    for (QWidget* w : {unlockPanel(), numberPanel(), labelsPanel(), discountPanel(),
                       quotePrintPanel(), thermalPrintPanel(), helpPanel()})
        side->addWidget(w);
    side->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_pages, 1);
    middle->addLayout(side);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->addWidget(dataArea);
    layout->addLayout(middle, 1);
    layout->addWidget(totalsRow());
    layout->addWidget(commandRow());

    // Connected once the panels exist, since showRecord() writes into widgets from most of the
    // build methods. Moving, posting, cancelling, a changed view and a changed field all end in
    // the same full refresh.
    connect(&m_order->orders(), &Cursor::afterScroll, this, &TFormOrdem::showRecord);
    connect(&m_order->orders(), &Cursor::afterPost, this, &TFormOrdem::showRecord);
    connect(&m_order->orders(), &Cursor::afterCancel, this, &TFormOrdem::showRecord);
    connect(&m_order->orders(), &Cursor::viewChanged, this, &TFormOrdem::showRecord);
    connect(&m_order->orders(), &Cursor::fieldChanged, this, &TFormOrdem::showRecord);
    connect(&m_order->orders(), &Cursor::stateChanged, this,
            [this] { m_save->setEnabled(m_order->isEditing()); });

    // The search hands over an order number and the screen moves to that order. When goToNumber()
    // does not find it the lock state is left alone, as the current order has not changed.
    m_search->setFollower([this](double number) {
        run([&] {
            if (m_order->goToNumber(number))
                applyLock();
        });
    });

    // An error in one step skips the rest of the block, and the screen still opens: showRecord()
    // copes with having no order. The labels come first so that the captions are set even when
    // opening the orders fails.
    run([this] {
        m_labels = FieldLabels::captions(m_context.db);
        applyLabels();
        m_order->open();
        const ReceiptPrinterSettings::Row printer = ReceiptPrinterSettings(m_context.db).read();
        // The thermal button appears only when a printer port is stored and it is not "N".
        m_thermal->setVisible(!printer.porta.isEmpty() && printer.porta != QLatin1String("N"));
    });
    // Called directly as well, so that the boxes are filled or emptied even if opening sent no
    // signal.
    showRecord();
    applyLock();
    watchKeys();
    // The natural size is capped at 1024 by 740; a smaller hint is used as it is.
    resize(sizeHint().boundedTo(QSize(1024, 740)));
}

TFormOrdem::~TFormOrdem() = default;

// Null stands for the item grid, which is how the large panels close themselves.
void TFormOrdem::showPage(QWidget* page) {
    m_pages->setCurrentWidget(page ? page : m_items);
}

// False means that a database error was shown and the command did not finish. Callers that go on
// to use a result from the command test this first.
bool TFormOrdem::run(const std::function<void()>& command) {
    return runShowingDatabaseErrors(m_context.messages, command);
}

// Makes a box that writes its order field as the user types and is refilled by showRecord(). The
// field name is the key in m_texts, so it must be spelled as the cursor knows it, here and
// wherever the box is looked up.
QLineEdit* TFormOrdem::boundText(const char* name, const QString& field, bool upper) {
    auto* box = new QLineEdit;
    box->setObjectName(QString::fromUtf8(name));
    // The field's own width limits the typing; a width of 0 or less sets no limit.
    const int width = m_order->orders().fieldDef(field).width;
    if (width > 0)
        box->setMaxLength(width);
    if (upper)
        box->setValidator(new LetterCaseValidator(LetterCaseValidator::Case::Upper, box));
    connect(box, &QLineEdit::textEdited, this, [this, field](const QString& text) {
        // Nothing is written while showRecord() is filling the boxes or when there is no order to
        // write to.
        if (m_showing || !m_order->hasOrder())
            return;
        // An emptied box stores a null value, not an empty string.
        run([&] { m_order->setField(field, text.isEmpty() ? QVariant() : QVariant(text)); });
    });
    m_texts.insert(field, box);
    return box;
}

// Dates and times are taken when their box is left (see eventFilter), since a masked box holds
// a value only once it is complete.
QLineEdit* TFormOrdem::boundDate(const char* name, const QString& field) {
    auto* box = new QLineEdit;
    box->setObjectName(QString::fromUtf8(name));
    box->setInputMask(QStringLiteral("99/99/9999;_"));
    box->setFixedWidth(widthFor(box, 10, Characters::Digits));
    // Entering the box in m_dates is what makes it work: showRecord() fills it from there, and
    // eventFilter() and commitFocusedField() find it there to call leaveDate().
    m_dates.insert(field, box);
    return box;
}

QLineEdit* TFormOrdem::boundTime(const char* name, const QString& field) {
    auto* box = new QLineEdit;
    box->setObjectName(QString::fromUtf8(name));
    // The mask comes from the field's definition, unlike the fixed one of the date boxes.
    box->setInputMask(EditMask(m_order->orders().fieldDef(field).editMask).inputMask());
    box->setFixedWidth(widthFor(box, 5, Characters::Digits));
    m_times.insert(field, box);
    return box;
}

// Hands the typed date to the order, which answers with an empty refusal when it takes it. On a
// refusal the user is warned and the box goes back to the order's own date. After a database error
// the typed text stays in the box, as that message has been shown already.
void TFormOrdem::leaveDate(const QString& field, QLineEdit* box) {
    if (m_showing || !m_order->hasOrder())
        return;
    QString refusal;
    if (!run([&] { refusal = m_order->setDateText(field, box->displayText()); }) ||
        refusal.isEmpty())
        return;
    m_context.messages.warn(refusal);
    box->setText(Dates::toText(m_order->orders().value(field).toDate()));
}

// Works as leaveDate() does; after a refusal the order's own time is put back as hours and
// minutes, the form showRecord() uses.
void TFormOrdem::leaveTime(const QString& field, QLineEdit* box) {
    if (m_showing || !m_order->hasOrder())
        return;
    QString refusal;
    if (!run([&] { refusal = m_order->setTimeText(field, box->displayText()); }) ||
        refusal.isEmpty())
        return;
    m_context.messages.warn(refusal);
    box->setText(m_order->orders().value(field).toTime().toString(QStringLiteral("HH:mm")));
}

QWidget* TFormOrdem::headerRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // A label takes no focus: the field being typed in is taken before the label's command.
    auto* numberLabel = new ClickableLabel(QStringLiteral("Nº Ordem:"), [this] {
        commitFocusedField();
        openSearch();
    });
    numberLabel->setObjectName(QStringLiteral("LabNumero"));
    m_number = readOnly("DBEditCodigo");
    m_number->setFixedWidth(widthFor(m_number, 8, Characters::Digits));
    layout->addWidget(numberLabel);
    layout->addWidget(m_number);
    auto* dateLabel = new QLabel(QStringLiteral("Data"));
    QLineEdit* date = boundDate("DBEditData", QStringLiteral("Data"));
    date->installEventFilter(this);
    layout->addWidget(dateLabel);
    layout->addWidget(date);
    m_lockable << date;

    auto* typeGroup = new QGroupBox(QStringLiteral("Selecione o Tipo"));
    typeGroup->setObjectName(QStringLiteral("RadioTipo"));
    auto* typeLayout = new QHBoxLayout(typeGroup);
    m_type = new QButtonGroup(this);
    auto* order = new QRadioButton(QStringLiteral("Ordem de Serviço"));
    order->setObjectName(QStringLiteral("RadioOS"));
    auto* quote = new QRadioButton(QStringLiteral("Orçamento"));
    quote->setObjectName(QStringLiteral("RadioOC"));
    // The ids 0 and 1 are used again by the click handler below and by showRecord(), which asks
    // for button(0) and button(1).
    m_type->addButton(order, 0);
    m_type->addButton(quote, 1);
    typeLayout->addWidget(order);
    typeLayout->addWidget(quote);
    // idClicked is sent for the user's clicks, not for setChecked(), so showing a record does not
    // write its type back.
    connect(m_type, &QButtonGroup::idClicked, this, [this](int id) {
        run([&] {
            m_order->setField(QStringLiteral("OsOc"),
                              id == 0 ? OrderStatus::ServiceOrder : OrderStatus::Quote);
        });
    });
    layout->addWidget(typeGroup);
    m_lockable << typeGroup;

    m_status = new QComboBox;
    m_status->setObjectName(QStringLiteral("DBComboAndamento"));
    m_status->addItems(OrderStatus::statuses());
    // activated is sent when the user picks an entry, not when showRecord() sets the index. The
    // index is valid for statuses() because the box was filled from that same list, in the same
    // order.
    connect(m_status, &QComboBox::activated, this, [this](int index) {
        const QString status = OrderStatus::statuses().at(index);
        run([&] { m_order->setField(QStringLiteral("Andamento"), status); });
        // The unlock button follows the picked status at once, without waiting for applyLock().
        m_unlockButton->setVisible(status == OrderStatus::Finalised);
    });
    layout->addWidget(new QLabel(QStringLiteral("Andamento")));
    layout->addWidget(m_status);
    layout->addStretch(1);
    m_lockable << m_status;
    return row;
}

QWidget* TFormOrdem::customerGroup() {
    auto* group = new QGroupBox(QStringLiteral("Cliente"));
    group->setObjectName(QStringLiteral("GroupCliente"));
    auto* layout = new QVBoxLayout(group);
    auto* first = new QHBoxLayout;
    auto* second = new QHBoxLayout;
    layout->addLayout(first);
    layout->addLayout(second);
    // A label takes no focus on a click, so no field is left by it; the field being typed in has
    // to be taken by hand before the picker opens.
    auto* codeLabel = new ClickableLabel(QStringLiteral("Cod. Cliente"), [this] {
        commitFocusedField();
        pickCustomer(false);
    });
    codeLabel->setObjectName(QStringLiteral("LabCodCliente"));
    m_customerCode = new QLineEdit;
    m_customerCode->setObjectName(QStringLiteral("DBEditCodCliente"));
    m_customerCode->setValidator(digitsOnly(m_customerCode));
    m_customerCode->installEventFilter(this);
    auto* pick = button("BtPesquisaCliente", QStringLiteral("(F3)"));
    pick->setFixedWidth(48);
    connect(pick, &QPushButton::clicked, this, [this] { pickCustomer(true); });
    auto* previous = button("BtServicosAnteriores", QStringLiteral("(F7)"));
    previous->setFixedWidth(48);
    previous->setToolTip(QStringLiteral("Consultar Serviços Anterios!"));
    connect(previous, &QPushButton::clicked, this, [this] { showPrevious(false); });
    m_customerCode->setMaximumWidth(90);
    first->addWidget(codeLabel);
    first->addWidget(m_customerCode);
    first->addWidget(pick);
    first->addWidget(previous);
    // The previous-services button is left out on purpose of the locking: a customer's history can
    // still be opened from a locked order.
    m_lockable << m_customerCode << pick;
    // The name on the first line and the numbers on the second, each box as wide as its field.
    const QList<std::tuple<QString, const char*, QString, Characters>> shown{
        {QStringLiteral("NomeCliente"), "DBEditNomeCliente", QStringLiteral("Nome"),
         Characters::Letters},
        {QStringLiteral("CPFCNPJ"), "DBEditCPFCNPJ", QStringLiteral("CPF/CNPJ"),
         Characters::Digits},
        {QStringLiteral("Fone"), "DBEditFone", QStringLiteral("Fone"), Characters::Digits},
        {QStringLiteral("Celular"), "DBEditCelular", QStringLiteral("Celular"),
         Characters::Digits}};
    // These boxes are for display and have no write handler. They are filled through m_texts by
    // field name, and their minimum width comes from the field's width: letters for the name,
    // digits for the numbers.
    for (const auto& [field, name, caption, kind] : shown) {
        QLineEdit* box = readOnly(name);
        box->setMinimumWidth(widthFor(box, m_order->orders().fieldDef(field).width, kind));
        m_texts.insert(field, box);
        // The name shares the first line with the code; the other three boxes go on the second.
        QHBoxLayout* line = field == QLatin1String("NomeCliente") ? first : second;
        line->addWidget(new QLabel(caption));
        line->addWidget(box, 1);
    }
    return group;
}

QWidget* TFormOrdem::equipmentGroup() {
    auto* group = new QGroupBox;
    group->setObjectName(QStringLiteral("GroupEquipamento"));
    group->installEventFilter(this);
    auto* layout = new QGridLayout(group);
    // The captions are keyed by the names FieldLabels uses, the boxes by the order's field names,
    // and the two differ: the caption "NSerie" stands beside the box of "NumSerie", and "DadosOS"
    // beside "DefeitoReclama". applyLabels() fills the captions later, so they start without text.
    auto caption = [this](const QString& field) {
        auto* label = new QLabel;
        label->setObjectName(QStringLiteral("Lab") + field);
        m_captions.insert(field, label);
        return label;
    };
    layout->addWidget(caption(QStringLiteral("Equipamento")), 0, 0);
    // The field is spelled "Equopamento" here and in the look-ups of customerCodeEntered() and
    // focusAfterPick(). With another spelling m_texts would give them a null pointer.
    layout->addWidget(boundText("DBEditEquipamento", QStringLiteral("Equopamento"), true), 0, 1);
    layout->addWidget(caption(QStringLiteral("NSerie")), 0, 2);
    layout->addWidget(boundText("DBEditNumSerie", QStringLiteral("NumSerie"), true), 0, 3);
    auto* serial = button("BtServicosSerie", QStringLiteral("(F8)"));
    serial->setFixedWidth(48);
    serial->setToolTip(
        QStringLiteral("Consultar Serviços Anterios por esse Nº de serie! Atalho Tecle (F8)"));
    connect(serial, &QPushButton::clicked, this, [this] { showPrevious(true); });
    layout->addWidget(serial, 0, 4);
    layout->addWidget(caption(QStringLiteral("DadosOS")), 1, 0);
    layout->addWidget(boundText("DBEditDefeito", QStringLiteral("DefeitoReclama"), true), 1, 1);
    layout->addWidget(caption(QStringLiteral("Obs")), 1, 2);
    layout->addWidget(boundText("DBEditObs", QStringLiteral("Obs"), true), 1, 3, 1, 2);
    // Disabling the group disables what is inside it, the (F8) button included, so its boxes need
    // no entries of their own.
    m_lockable << group;
    return group;
}

QWidget* TFormOrdem::deliveryRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Previsão de entrega / Validade da O.S")));
    QLineEdit* delivery = boundDate("DBEditDataEntrega", QStringLiteral("DataEntrega"));
    layout->addWidget(delivery);
    layout->addWidget(new QLabel(QStringLiteral("às")));
    QLineEdit* hour = boundTime("DBEditHoraEntrega", QStringLiteral("HoraEntrega"));
    layout->addWidget(hour);
    m_lockable << delivery << hour;

    // Builds a name list that writes its field when the user picks an entry. The first entry is
    // blank, so that a choice can be taken back. The box and the field name are captured by value
    // because the handler outlives this method.
    auto list = [this](const char* name, const QStringList& names, const QString& field) {
        auto* box = new QComboBox;
        box->setObjectName(QString::fromUtf8(name));
        box->setMinimumWidth(140);
        box->addItem(QString());
        box->addItems(names);
        connect(box, &QComboBox::activated, this,
                [this, box, field] { run([&] { m_order->setField(field, box->currentText()); }); });
        m_lockable << box;
        return box;
    };
    QStringList technicians;
    QStringList attendants;
    // Read once, while the screen is built. If the read fails, the message is shown and a list
    // whose names did not arrive keeps just its blank entry.
    run([&] {
        technicians = m_order->technicians();
        attendants = m_order->attendants();
    });
    layout->addWidget(new QLabel(QStringLiteral("Técnico")));
    m_technician = list("DBComboTecnico", technicians, QStringLiteral("Tecnico"));
    layout->addWidget(m_technician);
    layout->addWidget(new QLabel(QStringLiteral("Atendente")));
    m_attendant = list("DBComboAtendente", attendants, QStringLiteral("Atendente"));
    layout->addWidget(m_attendant);

    // The seller code stands in the row, labelled, so that the row stays one line high.
    auto* seller = new QWidget;
    seller->setObjectName(QStringLiteral("GroupVendedor"));
    auto* sellerLayout = new QHBoxLayout(seller);
    sellerLayout->setContentsMargins(0, 0, 0, 0);
    auto* sellerCode = new QLineEdit;
    sellerCode->setObjectName(QStringLiteral("DBEditCodVendedor"));
    sellerCode->setValidator(digitsOnly(sellerCode));
    sellerCode->setFixedWidth(widthFor(sellerCode, 8, Characters::Digits));
    connect(sellerCode, &QLineEdit::textEdited, this, [this](const QString& text) {
        run([&] {
            m_order->setField(QStringLiteral("CodVendedor"),
                              text.isEmpty() ? QVariant() : QVariant(text.toDouble()));
        });
    });
    m_texts.insert(QStringLiteral("CodVendedor"), sellerCode);
    sellerLayout->addWidget(new QLabel(QStringLiteral("Codigo Vendedor : ")));
    sellerLayout->addWidget(sellerCode);
    layout->addWidget(seller);
    layout->addStretch(1);
    m_lockable << seller;
    return row;
}

// Builds the entry line and the grid below it. The entry boxes are not bound to fields: Enter in
// the code box reaches eventFilter(), which calls addProduct(0) with the code and the quantity,
// and showStep() then sets the boxes up for the next product.
QWidget* TFormOrdem::itemsGroup() {
    auto* group = new QGroupBox(QStringLiteral("Adicionar Produtos / Serviços - Cadastrados"));
    group->setObjectName(QStringLiteral("GroupItens"));
    auto* layout = new QVBoxLayout(group);
    auto* entry = new QHBoxLayout;
    m_productCode = new QLineEdit;
    m_productCode->setObjectName(QStringLiteral("EditCodProduto"));
    m_productCode->setMaxLength(13);
    m_productCode->setToolTip(QStringLiteral("Entre com o codigo do produto e tecle enter!"));
    m_productCode->installEventFilter(this);
    m_quantity = new QLineEdit(OrderItems::DefaultQuantity);
    m_quantity->setObjectName(QStringLiteral("EditQtd"));
    m_quantity->setToolTip(QStringLiteral("Dite a Quatidade Desejada!"));
    m_quantity->installEventFilter(this);
    m_price = readOnly("EditValorUn");
    auto* lookup = button("BtConsultaProduto", QStringLiteral("(F1)"));
    lookup->setFixedWidth(48);
    connect(lookup, &QPushButton::clicked, this, &TFormOrdem::lookUpProduct);
    auto* remove = button("BtRemoverItem", QStringLiteral("Remover"));
    remove->setToolTip(QStringLiteral("Remove o item selecionado abaixo!"));
    connect(remove, &QPushButton::clicked, this, &TFormOrdem::removeLine);
    m_lockable << remove;
    entry->addWidget(new QLabel(QStringLiteral("Código")));
    entry->addWidget(m_productCode);
    entry->addWidget(lookup);
    entry->addWidget(new QLabel(QStringLiteral("Qtd")));
    entry->addWidget(m_quantity);
    // The code is followed by its quantity, the look-up button being a mouse aid.
    lookup->setFocusPolicy(Qt::ClickFocus);
    entry->addWidget(new QLabel(QStringLiteral("Valor Un.:")));
    entry->addWidget(m_price);
    entry->addWidget(remove);
    layout->addLayout(entry);

    auto* heading = new QLabel;
    heading->setObjectName(QStringLiteral("LabPrevisao"));
    m_captions.insert(QStringLiteral("Previsao"), heading);
    layout->addWidget(heading);

    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("DBGridItens"));
    // The model reads the line cursor owned by the order's items and belongs to the grid.
    m_lines = new OrderLinesModel(m_order->items().lines(), m_grid);
    m_grid->setModel(m_lines);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setAlternatingRowColors(true);
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // A typed character opens an editor at once, without a double click. Enter and Esc on the grid
    // itself are taken earlier, by gridKey(), and move between the cells.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    bindGridToCursor(m_grid, m_lines, m_context.messages);
    // The model cannot show messages itself: it sends the refusal text as a signal, and the screen
    // turns it into a warning.
    connect(m_lines, &OrderLinesModel::refused, this,
            [this](const QString& message) { m_context.messages.warn(message); });
    m_grid->installEventFilter(this);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu;
        menu.addAction(QStringLiteral("Locali&zar O.S Cliente"));
        menu.addAction(QStringLiteral("Deletar Item Selecionado!"), this,
                       [this] { run([this] { m_order->items().deleteCurrent(); }); });
        menu.addAction(QStringLiteral("Inserir Linha"), this,
                       [this] { run([this] { m_order->items().insertLine(); }); });
        menu.exec(m_grid->viewport()->mapToGlobal(at));
    });
    // Moving to another column totals the order. Moving up or down within a column does not come
    // through here; gridKey() covers that for the last column, and eventFilter() totals once more
    // when the focus leaves the grid. A locked order is not totalled.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentColumnChanged, this, [this] {
        if (!m_order->isLocked())
            run([this] { m_order->items().total(); });
    });
    layout->addWidget(m_grid, 1);
    m_lockable << m_grid;
    return group;
}

QWidget* TFormOrdem::totalsRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* discount = button("BtDesconto", QStringLiteral("Desconto"));
    connect(discount, &QPushButton::clicked, this, &TFormOrdem::toggleDiscount);
    auto* total = button("BtTotalizar", QStringLiteral("Totalizar"));
    connect(total, &QPushButton::clicked, this,
            [this] { run([this] { m_order->items().total(); }); });
    m_discountShown = readOnly("DBEditDesconto");
    m_total = readOnly("DBEditVrTotal");
    // The box takes no focus, but a click on it still reaches eventFilter(), which explains the
    // lock when the order is locked.
    m_total->installEventFilter(this);
    QFont big = m_total->font();
    // Scaled from the default font: 10 points become 16.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    m_total->setFont(big);
    m_total->setAlignment(Qt::AlignRight);
    m_discountShown->setAlignment(Qt::AlignRight);
    layout->addWidget(discount);
    layout->addWidget(total);
    layout->addWidget(printRow());
    layout->addStretch();
    layout->addWidget(new QLabel(QStringLiteral("Desconto R$")));
    layout->addWidget(m_discountShown);
    layout->addWidget(new QLabel(QStringLiteral("Total R$")));
    layout->addWidget(m_total);
    return row;
}

QWidget* TFormOrdem::commandRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* fresh = button("BtNovo", QStringLiteral("&Novo Registro"));
    connect(fresh, &QPushButton::clicked, this, &TFormOrdem::newOrder);
    m_save = button("BtGravar", QStringLiteral("&Gravar"));
    connect(m_save, &QPushButton::clicked, this, &TFormOrdem::save);
    auto* cancel = button("BtCancelar", QStringLiteral("&Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &TFormOrdem::cancelChanges);
    auto* remove = button("BtDeletar", QStringLiteral("&Deletar"));
    connect(remove, &QPushButton::clicked, this, &TFormOrdem::deleteOrder);
    layout->addWidget(fresh);
    layout->addWidget(m_save);
    layout->addWidget(cancel);
    layout->addWidget(remove);
    // The four moves differ only in the ServiceOrder method they call, so the method pointer is
    // kept in the table and move() does the rest.
    const QList<std::tuple<const char*, QString, void (ServiceOrder::*)()>> moves{
        {"BtPrimeiro", QStringLiteral("|<"), &ServiceOrder::first},
        {"BtAnterior", QStringLiteral("<"), &ServiceOrder::prior},
        {"BtProximo", QStringLiteral(">"), &ServiceOrder::next},
        {"BtUltimo", QStringLiteral(">|"), &ServiceOrder::last}};
    for (const auto& [name, caption, step] : moves) {
        auto* b = button(name, caption);
        b->setFixedWidth(36);
        // step = step copies the method pointer into the handler. It comes from a structured
        // binding of the loop, and the handler needs its own copy after the loop has ended.
        connect(b, &QPushButton::clicked, this, [this, step = step] { move(step); });
        layout->addWidget(b);
    }
    auto* finalise = button("BtFinalizar", QStringLiteral("Finalizar (F2)"));
    connect(finalise, &QPushButton::clicked, this, &TFormOrdem::finalise);
    m_lockable << finalise;
    // Not put in m_lockable, as it is the way out of the lock. It works the other way round:
    // applyLock() shows it while the order is locked and hides it otherwise.
    m_unlockButton = button("BtAlterarOS", QStringLiteral("Alterar O.S"));
    connect(m_unlockButton, &QPushButton::clicked, this, &TFormOrdem::toggleUnlock);
    auto* find = button("BtLocalizar", QStringLiteral("Localizar"));
    connect(find, &QPushButton::clicked, this, &TFormOrdem::openSearch);
    auto* help = button("BtAjuda", QStringLiteral("?"));
    help->setFixedWidth(36);
    // The same button opens and closes the list of shortcuts.
    connect(help, &QPushButton::clicked, this,
            [this] { m_help->setVisible(!m_help->isVisible()); });
    auto* leave = button("BtSair", QStringLiteral("&Sair"));
    connect(leave, &QPushButton::clicked, this, &TFormOrdem::leave);
    layout->addWidget(finalise);
    layout->addWidget(m_unlockButton);
    layout->addWidget(find);
    layout->addStretch();
    layout->addWidget(help);
    layout->addWidget(leave);
    return row;
}

QWidget* TFormOrdem::printRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The constructor hides this button again when no printer port is set.
    m_thermal = button("BtImprTermica", QStringLiteral("Impr.Termica"));
    connect(m_thermal, &QPushButton::clicked, this, [this] { m_thermalPrint->show(); });
    auto* quote = button("BtImprimirOrcamento", QStringLiteral("Imprimir Orçamento"));
    connect(quote, &QPushButton::clicked, this, [this] {
        // A second press while the panel is open gives a notice and leaves the chosen option as it
        // is.
        if (m_quotePrint->isVisible()) {
            m_context.messages.inform(QStringLiteral("Já esta aberta! Selecione a opção desejada "
                                                     "e clique no botão imprimir!"));
            return;
        }
        // Chosen before the panel is shown, so that it opens on "with values"; the toggled signal
        // brings up the matching print button.
        m_withValues->setChecked(true);
        m_quotePrint->show();
    });
    auto* delivery = button("BtReciboEntrega", QStringLiteral("Recibo de Entrega"));
    connect(delivery, &QPushButton::clicked, this, [this] { print(Printout::DeliveryReceipt); });
    auto* order = button("BtOrdemServico", QStringLiteral("Ordem de serviço"));
    connect(order, &QPushButton::clicked, this, [this] { print(Printout::OrderA4); });
    layout->addWidget(m_thermal);
    layout->addWidget(quote);
    layout->addWidget(delivery);
    layout->addWidget(order);
    layout->addStretch();
    return row;
}

// Builds the page on which a service order is paid and finalised. finalise() opens it and starts
// the receipt; confirmReceipt(), by the button or F12, completes it. Leaving it with "Sair" only
// returns to the item grid.
QWidget* TFormOrdem::receiptPanel() {
    QGroupBox* frame = panel("PanelRecebimento", QStringLiteral("Recebimento"));
    m_receipt = frame;
    auto* layout = new QGridLayout(frame);
    auto* types = new QGroupBox(QStringLiteral("Selecione o Tipo Recebimento"));
    types->setObjectName(QStringLiteral("RadioForPagamento"));
    auto* typesLayout = new QGridLayout(types);
    m_payment = new QButtonGroup(this);
    const QList<OrderStatus::PaymentType>& payments = OrderStatus::paymentTypes();
    for (int i = 0; i < payments.size(); ++i) {
        auto* radio = new QRadioButton(payments.at(i).caption);
        // The button's id is its index in paymentTypes(). The click handler below and showRecord()
        // both go from one to the other by that index.
        m_payment->addButton(radio, i);
        // Three buttons to a row: the fourth, with i = 3, goes to row 1, column 0.
        typesLayout->addWidget(radio, i / 3, i % 3);
    }
    connect(m_payment, &QButtonGroup::idClicked, this, [this](int id) {
        run([&] {
            m_order->setField(QStringLiteral("ForPagamento"),
                              OrderStatus::paymentTypes().at(id).stored);
        });
        m_received->setFocus();
    });
    layout->addWidget(types, 0, 0, 1, 4);
    m_toPay = readOnly("EditValorPagar");
    m_received = new QLineEdit;
    m_received->setObjectName(QStringLiteral("EditValorRecebido"));
    m_received->installEventFilter(this);
    m_change = readOnly("EditTroco");
    // textChanged is used here rather than textEdited, so the change also follows text set by the
    // screen, such as the rewritten amount after the box is left. Empty text is skipped.
    connect(m_received, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty())
            m_change->setText(m_order->changeText(text));
    });
    layout->addWidget(new QLabel(QStringLiteral("Valor à Pagar =")), 1, 0);
    layout->addWidget(m_toPay, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Valor Recebido")), 1, 2);
    layout->addWidget(m_received, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Troco =")), 2, 2);
    layout->addWidget(m_change, 2, 3);
    auto* status = new QGroupBox(QStringLiteral("Status de Recebimento"));
    auto* statusLayout = new QHBoxLayout(status);
    m_paid = new QRadioButton(QStringLiteral("Pago"));
    m_paid->setObjectName(QStringLiteral("RadioPago"));
    m_notPaid = new QRadioButton(QStringLiteral("Não Pago"));
    m_notPaid->setObjectName(QStringLiteral("RadioNaoPago"));
    statusLayout->addWidget(m_paid);
    statusLayout->addWidget(m_notPaid);
    layout->addWidget(status, 3, 0, 1, 2);
    m_receiptDate = boundDate("DBEditDtOs", QStringLiteral("DtOs"));
    layout->addWidget(new QLabel(QStringLiteral("Data Recebimento: ")), 3, 2);
    layout->addWidget(m_receiptDate, 3, 3);
    for (QRadioButton* radio : {m_paid, m_notPaid}) {
        // The receipt date can be typed only for a paid order. clicked is sent for the user's
        // choice alone; finalise() checks the button by code and therefore enables the date
        // itself.
        connect(radio, &QRadioButton::clicked, this, [this, radio] {
            const bool paid = radio == m_paid;
            run([&] { m_order->setPaid(paid); });
            m_receiptDate->setEnabled(paid);
        });
    }
    auto* confirm = button("BtConfirmar", QStringLiteral("Comfirmar (F12)"));
    connect(confirm, &QPushButton::clicked, this, &TFormOrdem::confirmReceipt);
    auto* leave = button("BtSairRecebimento", QStringLiteral("Sair"));
    connect(leave, &QPushButton::clicked, this, [this] { showPage(nullptr); });
    layout->addWidget(confirm, 4, 2);
    layout->addWidget(leave, 4, 3);
    return frame;
}

QWidget* TFormOrdem::unlockPanel() {
    QGroupBox* frame = panel("Pan_senha", QString());
    m_unlock = frame;
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(
        new QLabel(QStringLiteral("Digite A senha do Usuário (SUP) para Continuar...")));
    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("EditSenha"));
    m_password->setEchoMode(QLineEdit::Password);
    // Letters are typed as capitals.
    m_password->setValidator(new LetterCaseValidator(LetterCaseValidator::Case::Upper, m_password));
    layout->addWidget(m_password);
    auto* row = new QHBoxLayout;
    auto* ok = button("BtOkSenha", QStringLiteral("Ok"));
    connect(ok, &QPushButton::clicked, this, &TFormOrdem::unlockConfirmed);
    // Enter in the box moves the focus on to the button; the password is not checked until that
    // button is pressed.
    connect(m_password, &QLineEdit::editingFinished, ok, [ok] { ok->setFocus(); });
    auto* cancel = button("BtCancelarSenha", QStringLiteral("Cancelar"));
    // Cancelling also empties the box, so what was typed is not there when the panel is opened
    // again.
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_password->clear();
        m_unlock->hide();
    });
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    return frame;
}

QWidget* TFormOrdem::numberPanel() {
    QGroupBox* frame = panel("PanelNumeroInicial", QString());
    m_numberPanel = frame;
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(new QLabel(QStringLiteral("Digite aqui o numero da O.S  Inicial:")));
    m_initialNumber = new QLineEdit;
    m_initialNumber->setObjectName(QStringLiteral("EditNumeroInicial"));
    m_initialNumber->setValidator(digitsOnly(m_initialNumber));
    // A typed number goes into the order's Codigo as it is typed. Empty text is skipped, so
    // clearing the box to type another number does not write a 0.
    connect(m_initialNumber, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!text.isEmpty())
            run([&] { m_order->setField(QStringLiteral("Codigo"), text.toDouble()); });
    });
    layout->addWidget(m_initialNumber);
    auto* done = button("BtGravarSair", QStringLiteral("Gravar e Sair"));
    connect(done, &QPushButton::clicked, this, [this] {
        // The number is already in the order by now; this posts it if the order is still in edit.
        run([this] { m_order->postIfEditing(); });
        m_save->setEnabled(false);
        applyLock();
        m_numberPanel->hide();
    });
    layout->addWidget(done);
    return frame;
}

// Builds one box for each field name that FieldLabels lists, with the default text as its row
// title. The boxes are filled when Ctrl+D opens the panel. "Alterar" stores them with a check,
// while closing the panel goes through storeTypedLabels().
QWidget* TFormOrdem::labelsPanel() {
    QGroupBox* frame = panel(
        "PanelCampos", QStringLiteral("Altere aqui a Descrição dos campos e Personalize sua OS "));
    m_labelsPanel = frame;
    auto* layout = new QFormLayout(frame);
    for (const QString& field : FieldLabels::fields()) {
        auto* box = new QLineEdit;
        box->setObjectName(QStringLiteral("EditCampo") + field);
        // The "Previsao" text may be 50 characters long, the others 30.
        box->setMaxLength(field == QLatin1String("Previsao") ? 50 : 30);
        connect(box, &QLineEdit::textEdited, this, [this] { m_labelsChange->setEnabled(true); });
        m_labelBoxes.insert(field, box);
        layout->addRow(FieldLabels::defaultText(field), box);
    }
    auto* row = new QHBoxLayout;
    m_labelsChange = button("BtAlterarCampos", QStringLiteral("Alterar"));
    connect(m_labelsChange, &QPushButton::clicked, this, [this] {
        QMap<QString, QString> typed;
        for (auto it = m_labelBoxes.cbegin(); it != m_labelBoxes.cend(); ++it)
            typed.insert(it.key(), it.value()->text());
        run([&] {
            // store() answers with a refusal or an empty string. After a refusal the boxes go back
            // to the stored texts; otherwise the captions are read again from the database and put
            // on the screen, so that it shows what was stored.
            const QString refusal = FieldLabels::store(m_context.db, typed);
            if (!refusal.isEmpty()) {
                m_context.messages.warn(refusal);
                const QMap<QString, QString> stored = FieldLabels::stored(m_context.db);
                for (auto it = m_labelBoxes.cbegin(); it != m_labelBoxes.cend(); ++it)
                    it.value()->setText(stored.value(it.key()));
                return;
            }
            m_labelsChange->setEnabled(false);
            m_labels = FieldLabels::captions(m_context.db);
            applyLabels();
        });
    });
    auto* leave = button("BtSairCampos", QStringLiteral("Sair"));
    connect(leave, &QPushButton::clicked, this, [this] {
        storeTypedLabels();
        m_labelsPanel->hide();
    });
    row->addWidget(m_labelsChange);
    row->addWidget(leave);
    layout->addRow(row);
    return frame;
}

// Writes the boxes as they stand through storeUnchecked(), which gives no refusal back, so that
// closing the panel or the screen is not held up. Both "Sair" in the panel and leave() come here.
void TFormOrdem::storeTypedLabels() {
    QMap<QString, QString> typed;
    for (auto it = m_labelBoxes.cbegin(); it != m_labelBoxes.cend(); ++it)
        typed.insert(it.key(), it.value()->text());
    run([&] { FieldLabels::storeUnchecked(m_context.db, typed); });
}

QWidget* TFormOrdem::discountPanel() {
    QGroupBox* frame = panel("PanelDesconto", QString());
    m_discount = frame;
    auto* layout = new QHBoxLayout(frame);
    layout->addWidget(new QLabel(QStringLiteral("Valor Desconto R$ :")));
    m_discountValue = new QLineEdit;
    m_discountValue->setObjectName(QStringLiteral("DBEditValorDesconto"));
    // With the filter, Enter in this box confirms the discount; F1 does the same while the panel
    // is visible.
    m_discountValue->installEventFilter(this);
    layout->addWidget(m_discountValue);
    auto* confirm = button("BtConfirmarDesconto", QStringLiteral("Comfirmar (F1)"));
    connect(confirm, &QPushButton::clicked, this, &TFormOrdem::confirmDiscount);
    // Only a confirmed discount is written: closing drops what was typed.
    auto* close = button("BtFecharDesconto", QStringLiteral("Fechar (x)"));
    connect(close, &QPushButton::clicked, m_discount, &QWidget::hide);
    layout->addWidget(confirm);
    layout->addWidget(close);
    return frame;
}

QWidget* TFormOrdem::searchPanel() {
    QGroupBox* frame = panel("PanelPesquisa", QString());
    m_searchPanel = frame;
    auto* layout = new QVBoxLayout(frame);
    auto* modes = new QGroupBox(QStringLiteral("Localizar Ordem de Serviço por:"));
    auto* modesLayout = new QHBoxLayout(modes);
    auto* modeGroup = new QButtonGroup(frame);
    const QList<std::pair<QString, OrderSearch::Mode>> choices{
        {QStringLiteral("Nome Cliente"), OrderSearch::Mode::Name},
        {QStringLiteral("Nº Serie"), OrderSearch::Mode::Serial},
        {QStringLiteral("Numéro da OS"), OrderSearch::Mode::Number}};
    for (const auto& [caption, mode] : choices) {
        auto* radio = new QRadioButton(caption);
        radio->setObjectName(QStringLiteral("RadioBusca%1").arg(int(mode)));
        // The mode itself is the button's id, so the handler can cast it back. The object name
        // carries the same number, and openSearch() uses it to find the "Number" button again.
        modeGroup->addButton(radio, int(mode));
        modesLayout->addWidget(radio);
        if (mode == OrderSearch::Mode::Number)
            radio->setChecked(true);
    }
    modes->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(modes);
    auto* boxRow = new QHBoxLayout;
    m_searchCaption = new QLabel(OrderSearch::boxCaption(OrderSearch::Mode::Number));
    m_searchBox = new QLineEdit;
    m_searchBox->setObjectName(QStringLiteral("EditBusca"));
    boxRow->addWidget(m_searchCaption);
    boxRow->addWidget(m_searchBox);
    auto* leave = button("BtSairPesquisa", QStringLiteral("Sair da &Pesquisa"));
    connect(leave, &QPushButton::clicked, this, [this] { showPage(nullptr); });
    boxRow->addWidget(leave);
    layout->addLayout(boxRow);
    // The box is emptied by code, which sends no textEdited and so starts no search with the old
    // text; choose() then switches the search to the new mode.
    connect(modeGroup, &QButtonGroup::idClicked, this, [this](int id) {
        const auto mode = static_cast<OrderSearch::Mode>(id);
        m_searchCaption->setText(OrderSearch::boxCaption(mode));
        m_searchBox->clear();
        run([&] { m_search->choose(mode); });
        m_searchBox->setFocus();
    });
    connect(m_searchBox, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Text that the mode does not accept is cut down to its digits and not searched. After
        // "12", typing "a" gives "12a", and "12" is put back, for which the list already stands.
        // setText() sends no textEdited, so this handler is not entered again.
        if (!OrderSearch::acceptsText(m_search->mode(), text)) {
            QString digits;
            for (const QChar ch : text)
                if (ch.isDigit())
                    digits += ch;
            m_searchBox->setText(digits);
            return;
        }
        run([&] { m_search->typed(text); });
    });
    auto* grid = new QTableView;
    grid->setObjectName(QStringLiteral("DBGridPesquisa"));
    // The model reads the search's own cursor, separate from the order cursor behind the rest of
    // the screen. The follower set in the constructor is what links the two.
    m_searchModel = new TableModel(m_search->orders(), OrderSearch::gridColumns(), grid);
    grid->setModel(m_searchModel);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setAlternatingRowColors(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setStretchLastSection(true);
    bindGridToCursor(grid, m_searchModel, m_context.messages);
    layout->addWidget(grid, 1);
    return frame;
}

QWidget* TFormOrdem::previousPanel() {
    QGroupBox* frame = panel("PanelServicosAnteriores", QString());
    m_previous = frame;
    auto* layout = new QGridLayout(frame);
    // Both lists here are plain copies in memory, filled by showPrevious() and
    // loadPreviousLines(), so looking through old orders does not move the screen's own order.
    m_previousOrders = new QStandardItemModel(0, 6, frame);
    // Headed with the captions the screen gives these fields elsewhere.
    m_previousOrders->setHorizontalHeaderLabels(
        {QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("Nome"),
         QStringLiteral("Equipamento"), QStringLiteral("Nº Serie"), QStringLiteral("Total")});
    m_previousLines = new QStandardItemModel(0, 4, frame);
    m_previousLines->setHorizontalHeaderLabels(
        {QStringLiteral("Produto / Serviços"), QStringLiteral("Qtd"),
         QStringLiteral("Preço Unitario"), QStringLiteral("SubTotal")});
    m_previousGrid = new QTableView;
    m_previousGrid->setObjectName(QStringLiteral("DBGridAnteriores"));
    m_previousGrid->setModel(m_previousOrders);
    m_previousGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_previousGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Moving to another row loads that order's lines. When no row is current the index is invalid
    // and its row is -1, which clears the lines.
    connect(m_previousGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { loadPreviousLines(index.row()); });
    auto* lines = new QTableView;
    lines->setObjectName(QStringLiteral("DBGridExecutados"));
    lines->setModel(m_previousLines);
    lines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_previousGrid->horizontalHeader()->setStretchLastSection(true);
    lines->horizontalHeader()->setStretchLastSection(true);
    m_previousDetails = new QLabel;
    m_previousDetails->setMinimumWidth(200);
    m_previousDetails->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_previousDetails->setObjectName(QStringLiteral("LabDetalhesAnterior"));
    auto* close = button("BtFecharAnteriores", QStringLiteral("Fechar"));
    connect(close, &QPushButton::clicked, this, [this] { showPage(nullptr); });
    layout->addWidget(new QLabel(QStringLiteral("Serviços Anteriores: ")), 0, 0);
    layout->addWidget(m_previousGrid, 1, 0);
    layout->addWidget(m_previousDetails, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Serviços Executados: ")), 2, 0);
    layout->addWidget(lines, 3, 0, 1, 2);
    layout->addWidget(close, 4, 1);
    return frame;
}

QWidget* TFormOrdem::helpPanel() {
    QGroupBox* frame = panel("PanelAtalhos", QStringLiteral("Atalhos Comando"));
    m_help = frame;
    auto* layout = new QVBoxLayout(frame);
    // Text for the user only; the keys themselves are bound in commandFor(), and a change there
    // has to be repeated here.
    const QStringList lines{QStringLiteral("F1 - Consulta Produto"),
                            QStringLiteral("F2 - Finalizar"),
                            QStringLiteral("F3 - Pesquisar Cliente"),
                            QStringLiteral("F4 - Recibo de Entrega (Térmica)"),
                            QStringLiteral("F5 - Nova O.S"),
                            QStringLiteral("F6 - Ordem de Serviço (Bobina)"),
                            QStringLiteral("F7 - Serviços Anteriores do Cliente"),
                            QStringLiteral("F8 - Serviços Anteriores do Nº Serie"),
                            QStringLiteral("F12 - Comfirmar"),
                            QStringLiteral("Ctrl+A - Orçamento c\\ Valores"),
                            QStringLiteral("Ctrl+B - Orçamento Sem Valores"),
                            QStringLiteral("Ctrl+D - Personalizar Campos")};
    for (const QString& line : lines)
        layout->addWidget(new QLabel(line));
    auto* leave = button("BtSairAtalhos", QStringLiteral("Sair"));
    connect(leave, &QPushButton::clicked, m_help, &QWidget::hide);
    layout->addWidget(leave);
    return frame;
}

QWidget* TFormOrdem::quotePrintPanel() {
    QGroupBox* frame = panel("PanelOrcamento", QStringLiteral("Selecione Opção: "));
    m_quotePrint = frame;
    auto* layout = new QVBoxLayout(frame);
    m_withValues = new QRadioButton(QStringLiteral("Impressão c\\ Valores"));
    auto* without = new QRadioButton(QStringLiteral("Impressão Sem Valores"));
    auto* printWith = button("BtImprimirCtrlA", QStringLiteral("  Imprimir (Ctrl+A)"));
    auto* printWithout = button("BtImprimirCtrlB", QStringLiteral("  Imprimir (Ctrl+B)"));
    // Neither option is checked yet, so the starting state is set by hand; from then on the
    // toggled handler swaps the two print buttons, leaving one of them visible.
    printWithout->hide();
    connect(m_withValues, &QRadioButton::toggled, this, [printWith, printWithout](bool on) {
        printWith->setVisible(on);
        printWithout->setVisible(!on);
    });
    connect(printWith, &QPushButton::clicked, this, [this] {
        // The panel is closed before the printout starts, so it is not left open behind the
        // preview.
        m_quotePrint->hide();
        print(Printout::QuoteWithValues);
    });
    connect(printWithout, &QPushButton::clicked, this, [this] {
        m_quotePrint->hide();
        print(Printout::QuoteWithoutValues);
    });
    auto* leave = button("BtSairOrcamento", QStringLiteral("Sair"));
    connect(leave, &QPushButton::clicked, m_quotePrint, &QWidget::hide);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_withValues, without, printWith, printWithout, leave})
        layout->addWidget(w);
    return frame;
}

QWidget* TFormOrdem::thermalPrintPanel() {
    QGroupBox* frame = panel("PanelTermica", QStringLiteral("Selecione Opção Impressão Termica: "));
    m_thermalPrint = frame;
    auto* layout = new QVBoxLayout(frame);
    auto* receipt = new QRadioButton(QStringLiteral("Recibo de Entrega (F4)"));
    m_thermalOrder = new QRadioButton(QStringLiteral("Ordem de Serviço (F6)"));
    // Checked before the handler below is connected, which is why the receipt's print button is
    // hidden by hand.
    m_thermalOrder->setChecked(true);
    auto* printReceipt = button("BtImprimirF4", QStringLiteral("  Imprimir (F4)"));
    auto* printOrder = button("BtImprimirF6", QStringLiteral("  Imprimir (F6)"));
    printReceipt->hide();
    connect(m_thermalOrder, &QRadioButton::toggled, this, [printReceipt, printOrder](bool on) {
        printOrder->setVisible(on);
        printReceipt->setVisible(!on);
    });
    connect(printOrder, &QPushButton::clicked, this, [this] {
        m_thermalPrint->hide();
        print(Printout::OrderCoupon);
    });
    connect(printReceipt, &QPushButton::clicked, this, [this] {
        m_thermalPrint->hide();
        print(Printout::DeliveryCoupon);
    });
    auto* leave = button("BtSairTermica", QStringLiteral("Sair"));
    connect(leave, &QPushButton::clicked, m_thermalPrint, &QWidget::hide);
    for (QWidget* w :
         std::initializer_list<QWidget*>{receipt, m_thermalOrder, printReceipt, printOrder, leave})
        layout->addWidget(w);
    return frame;
}

// The shortcuts must work wherever the focus is, so the dialog and its child widgets are all
// watched. Only children that exist now are reached, hence the call at the end of the constructor.
// A box that installed the filter earlier is not filtered twice: Qt moves an installed filter
// instead of adding it again.
void TFormOrdem::watchKeys() {
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

// Fills the screen from the current order, or empties its text boxes when there is none. It runs
// after every cursor signal connected in the constructor, also while the user types: a keystroke
// sets a field, the field change comes back here, and m_showing keeps the filling from being taken
// as input.
void TFormOrdem::showRecord() {
    m_showing = true;
    const Cursor& orders = m_order->orders();
    const bool has = m_order->hasOrder();
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
        // The box being typed in is left alone during an edit. Refilling it after each keystroke
        // would move the text cursor and could replace half-typed text with the formatted value.
        if (it.value()->hasFocus() && m_order->isEditing())
            continue;
        const QString text = has ? orders.displayText(it.key()) : QString();
        // The read-only boxes are the customer's snapshot, shown upper-case as stored or not.
        it.value()->setText(it.value()->isReadOnly() ? text.toUpper() : text);
    }
    for (auto it = m_times.cbegin(); it != m_times.cend(); ++it) {
        // As with the text boxes: a time being typed is not complete yet and must not be replaced
        // by the stored one.
        if (!it.value()->hasFocus() || !m_order->isEditing())
            it.value()->setText(
                has ? orders.value(it.key()).toTime().toString(QStringLiteral("HH:mm"))
                    : QString());
    }
    for (auto it = m_dates.cbegin(); it != m_dates.cend(); ++it) {
        if (!it.value()->hasFocus() || !m_order->isEditing())
            it.value()->setText(has ? Dates::toText(orders.value(it.key()).toDate()) : QString());
    }
    m_number->setText(has ? orders.displayText(QStringLiteral("Codigo")) : QString());
    m_customerCode->setText(has ? orders.displayText(QStringLiteral("CodCliente")) : QString());
    const QString type = has ? orders.value(QStringLiteral("OsOc")).toString() : QString();
    // An exclusive group does not let its checked button be unchecked. It is switched off for a
    // moment, so that with no order, or with an unknown type, both buttons can end up off.
    m_type->setExclusive(false);
    m_type->button(0)->setChecked(type == OrderStatus::ServiceOrder);
    m_type->button(1)->setChecked(type == OrderStatus::Quote);
    m_type->setExclusive(true);
    // A status that is not in the list gives -1, which leaves the box with nothing chosen.
    m_status->setCurrentIndex(OrderStatus::statuses().indexOf(
        has ? orders.value(QStringLiteral("Andamento")).toString() : QString()));
    m_technician->setCurrentText(has ? orders.value(QStringLiteral("Tecnico")).toString()
                                     : QString());
    m_attendant->setCurrentText(has ? orders.value(QStringLiteral("Atendente")).toString()
                                    : QString());
    m_total->setText(
        has ? NumberFormat::currency(orders.value(QStringLiteral("VrTotal")).toDouble())
            : QString());
    m_discountShown->setText(has ? orders.displayText(QStringLiteral("Desconto")) : QString());
    // The same total as above, but in a plain number format without the currency form.
    m_toPay->setText(has ? NumberFormat::format(orders.value(QStringLiteral("VrTotal")).toDouble(),
                                                QStringLiteral("#####0.00"))
                         : QString());
    // Finds the button index for the stored payment code. -1 means that no type matches, and then
    // no button is set.
    const int payment = [&] {
        const QString stored =
            has ? orders.value(QStringLiteral("ForPagamento")).toString() : QString();
        for (int i = 0; i < OrderStatus::paymentTypes().size(); ++i)
            if (OrderStatus::paymentTypes().at(i).stored == stored)
                return i;
        return -1;
    }();
    if (payment >= 0)
        m_payment->button(payment)->setChecked(true);
    m_save->setEnabled(m_order->isEditing());
    m_showing = false;
}

// Switches the widgets listed in m_lockable, which the build methods fill. The model keeps a flag
// of its own, because the grid asks its flags() whether a cell can be edited.
void TFormOrdem::setEditingEnabled(bool enabled) {
    for (QWidget* w : std::as_const(m_lockable))
        w->setEnabled(enabled);
    m_lines->setEditable(enabled);
}

// Brings the screen in line with the order's lock. Commands that can change the order or its state
// end with this call; without it the boxes would keep the state of the order shown before.
void TFormOrdem::applyLock() {
    const bool locked = m_order->isLocked();
    setEditingEnabled(!locked);
    m_unlockButton->setVisible(locked);
}

void TFormOrdem::applyLabels() {
    m_captions.value(QStringLiteral("Equipamento"))
        ->setText(m_labels.value(QStringLiteral("Equipamento")));
    findChild<QGroupBox*>(QStringLiteral("GroupEquipamento"))
        ->setTitle(m_labels.value(QStringLiteral("Equipamento")));
    // The captions are found by field name, and value() gives a null pointer for a missing one. A
    // name added to FieldLabels::fields() therefore needs a caption entered in m_captions by one
    // of the build methods.
    for (const QString& field : FieldLabels::fields())
        m_captions.value(field)->setText(m_labels.value(field));
}

void TFormOrdem::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Clears a range on the orders at each showing of the window, before the user starts moving
    // through them.
    run([this] { m_order->orders().cancelRange(); });
    m_productCode->setFocus();
}

// Sees the events of the watched widgets before they do; returning true uses the event up. Key
// presses are tried in a fixed order: screen commands, then the grid's own keys, then Enter in the
// boxes with a special meaning, and last Enter as a move to the next field. Focus changes take or
// check values, and mouse presses on a locked order explain the lock.
bool TFormOrdem::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (handleKey(key->key(), key->modifiers()))
            return true;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == m_grid && gridKey(key->key()))
            return true;
        if (enter && watched == m_productCode) {
            addProduct(0);
            return true;
        }
        // Enter in the quantity does not add the product; it returns to the code box, where Enter
        // does, with the code selected for retyping.
        if (enter && watched == m_quantity) {
            m_productCode->setFocus();
            m_productCode->selectAll();
            return true;
        }
        if (enter && watched == m_customerCode) {
            customerCodeEntered();
            return true;
        }
        if (enter && watched == m_discountValue) {
            confirmDiscount();
            return true;
        }
        // Boxes bound to an order field have no Enter command of their own, so there the key moves
        // the focus on. They are recognised by being in one of the three maps.
        const bool recordField =
            std::find(m_texts.cbegin(), m_texts.cend(), watched) != m_texts.cend() ||
            std::find(m_dates.cbegin(), m_dates.cend(), watched) != m_dates.cend() ||
            std::find(m_times.cbegin(), m_times.cend(), watched) != m_times.cend();
        if (recordField && enterMovesFocus(this, key))
            return true;
    } else if (event->type() == QEvent::FocusIn) {
        // Queued, because a mouse press gives the focus first and then places the text cursor,
        // which would undo a selection made right now.
        if (watched == m_productCode || watched == m_quantity)
            QMetaObject::invokeMethod(static_cast<QLineEdit*>(watched), &QLineEdit::selectAll,
                                      Qt::QueuedConnection);
        // Going into the item grid first posts a pending edit of the order, unless the order is
        // locked.
        if (watched == m_grid && !m_order->isLocked())
            run([this] { m_order->postIfEditing(); });
        // The date is the first field of the order: when the order has not been started, a warning
        // says so and the focus goes to the product code instead.
        if (watched == m_dates.value(QStringLiteral("Data"))) {
            QString refusal;
            run([&] { refusal = m_order->notStartedRefusal(); });
            if (!refusal.isEmpty()) {
                m_context.messages.warn(refusal);
                m_productCode->setFocus();
            }
        }
    } else if (event->type() == QEvent::FocusOut && leavesField(event)) {
        // The box that lost the focus is looked up by its pointer, and its key in the map is the
        // field to write.
        for (auto it = m_dates.cbegin(); it != m_dates.cend(); ++it)
            if (watched == it.value())
                leaveDate(it.key(), it.value());
        for (auto it = m_times.cbegin(); it != m_times.cend(); ++it)
            if (watched == it.value())
                leaveTime(it.key(), it.value());
        if (watched == m_customerCode)
            leaveCustomerCode();
        // The received amount is checked only while the receipt page is the current one. A refused
        // amount is warned about, an accepted one updates the change, and in both cases the box is
        // rewritten by receivedText().
        if (watched == m_received && m_pages->currentWidget() == m_receipt) {
            const QString refusal = m_order->receivedLeftRefusal(m_received->text());
            if (!refusal.isEmpty())
                m_context.messages.warn(refusal);
            else
                m_change->setText(m_order->changeText(m_received->text()));
            m_received->setText(ServiceOrder::receivedText(m_received->text()));
        }
        // Leaving the grid brings the total up to date, unless the order is locked or there is
        // none.
        if (watched == m_grid && !m_order->isLocked() && m_order->hasOrder())
            run([this] { m_order->items().total(); });
    } else if (event->type() == QEvent::MouseButtonPress && m_order->isLocked()) {
        // The widgets named here are in the locked area or show the total. The press is not used
        // up by the notice and goes on as usual.
        if (watched == m_total || watched == m_dates.value(QStringLiteral("Data")) ||
            watched == findChild<QWidget*>(QStringLiteral("GroupDados")) ||
            watched == findChild<QGroupBox*>(QStringLiteral("GroupEquipamento")))
            m_context.messages.inform(ServiceOrder::LockedNotice);
    }
    return QDialog::eventFilter(watched, event);
}

// Moves through the cells of the current line and returns true when the key is used up. The four
// columns are numbered 0 to 3, with the subtotal last: Enter goes from 0 to 1, and on 3 it totals
// and stays. Esc goes from 2 back to 1.
bool TFormOrdem::gridKey(int key) {
    const QModelIndex current = m_grid->currentIndex();
    if (m_order->isLocked() || !current.isValid())
        return false;
    const bool onSubTotal = current.column() == m_lines->columnCount() - 1;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (onSubTotal)
            run([this] { m_order->items().total(); });
        else
            m_grid->setCurrentIndex(current.sibling(current.row(), current.column() + 1));
        return true;
    }
    // In column 0 Esc is not taken here, so it goes on and can reach the dialog, where it means
    // leaving the screen.
    if (key == Qt::Key_Escape && current.column() > 0) {
        m_grid->setCurrentIndex(current.sibling(current.row(), current.column() - 1));
        return true;
    }
    // The order is totalled before the line changes, but the key is not used up, so the grid still
    // moves up or down.
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && onSubTotal)
        run([this] { m_order->items().total(); });
    return false;
}

// The command is looked up before anything is done, so an ordinary key does not make the field
// being typed in be taken early.
bool TFormOrdem::handleKey(int key, Qt::KeyboardModifiers modifiers) {
    const std::function<void()> command = commandFor(key, modifiers);
    if (!command)
        return false;
    // A command reads the order: the field being typed in is taken first, as leaving it would.
    commitFocusedField();
    command();
    return true;
}

// Returns the command for a key, or an empty function when it has none; nothing runs here. The
// Ctrl+Shift pairs are tested first, then the Ctrl letters, then the plain function keys. It
// returns the command instead of running it so that handleKey() can take the focused field in
// between.
std::function<void()> TFormOrdem::commandFor(int key, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    // The argument of addProduct() chooses the way of adding: 0 for Enter in the code box, 1 here,
    // 2 for the next key pair.
    if (ctrl && shift && key == Qt::Key_F5)
        return [this] { addProduct(1); };
    if (ctrl && shift && key == Qt::Key_F4)
        return [this] { addProduct(2); };
    if (ctrl && key == Qt::Key_A)
        return [this] { print(Printout::QuoteWithValues); };
    if (ctrl && key == Qt::Key_B)
        return [this] { print(Printout::QuoteWithoutValues); };
    if (ctrl && key == Qt::Key_D) {
        return [this] {
            // Open already, the panel keeps what was typed into it.
            if (!m_labelsPanel->isVisible()) {
                const QMap<QString, QString> stored = FieldLabels::stored(m_context.db);
                for (auto it = m_labelBoxes.cbegin(); it != m_labelBoxes.cend(); ++it)
                    it.value()->setText(stored.value(it.key()));
                m_labelsChange->setEnabled(true);
                m_labelsPanel->show();
            }
            m_labelBoxes.first()->setFocus();
        };
    }
    // Other combinations with Ctrl or Alt stop here, so that Ctrl+F4, for example, is not taken
    // for F4 and prints nothing. Shift is not tested: Shift+F5 acts as F5.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
        return {};
    switch (key) {
    case Qt::Key_F1:
        return [this] {
            // F1 has two meanings: it confirms an open discount panel and otherwise opens the
            // product look-up.
            if (m_discount->isVisible())
                confirmDiscount();
            else
                lookUpProduct();
        };
    case Qt::Key_F2:
        return [this] { finalise(); };
    case Qt::Key_F3:
        return [this] { pickCustomer(true); };
    case Qt::Key_F4:
        return [this] {
            // The panel may be open with this same choice in it; the key prints directly, so it is
            // closed.
            m_thermalPrint->hide();
            print(Printout::DeliveryCoupon);
        };
    case Qt::Key_F5:
        return [this] { newOrder(); };
    case Qt::Key_F6:
        return [this] { print(Printout::Narrow); };
    case Qt::Key_F7:
        return [this] { showPrevious(false); };
    case Qt::Key_F8:
        return [this] { showPrevious(true); };
    case Qt::Key_F12:
        return [this] { confirmReceipt(); };
    default:
        return {};
    }
}

void TFormOrdem::newOrder() {
    run([this] { m_order->newOrder(); });
    // A disabled box cannot take the focus, so the fields are enabled before the customer code is
    // focused. applyLock() then has the last word, also when no new order could be made and a
    // locked one is still current.
    setEditingEnabled(true);
    m_customerCode->setFocus();
    applyLock();
}

void TFormOrdem::save() {
    run([this] { m_order->save(); });
    m_save->setEnabled(false);
    applyLock();
}

void TFormOrdem::cancelChanges() {
    run([this] { m_order->cancel(); });
    applyLock();
}

void TFormOrdem::deleteOrder() {
    // The question is asked only when there is an order to delete; with none the command ends
    // silently.
    if (!m_order->hasOrder() ||
        !m_context.messages.confirm(ServiceOrder::DeleteQuestion, ServiceOrder::DeleteTitle))
        return;
    run([this] { m_order->remove(); });
    applyLock();
}

// Serves the four navigation buttons. The unlock panel is closed first, because it was opened for
// the order being left. The cursor's signals refill the boxes; the lock is applied here, since the
// next order may be in another state.
void TFormOrdem::move(void (ServiceOrder::*step)()) {
    m_unlock->hide();
    run([&] { (m_order.get()->*step)(); });
    applyLock();
}

// Enter moves on to the equipment only when a customer was found; otherwise the focus is not moved
// from here.
void TFormOrdem::customerCodeEntered() {
    if (fetchCustomer())
        m_texts.value(QStringLiteral("Equopamento"))->setFocus();
}

// Asks the order to take the customer with the typed code and returns true when there is one.
// After a database error the box keeps what was typed, as the code was not shown to be wrong.
bool TFormOrdem::fetchCustomer() {
    bool found = false;
    if (!run([&] { found = m_order->customerByCode(m_customerCode->text()); }))
        return false;
    if (found)
        return true;
    // The code typed names no customer: the box shows the order's own again, so that leaving it
    // does not ask twice.
    m_customerCode->setText(m_order->hasOrder()
                                ? m_order->orders().displayText(QStringLiteral("CodCliente"))
                                : QString());
    if (m_context.messages.confirm(ServiceOrder::UnknownCustomer,
                                   ServiceOrder::UnknownCustomerTitle)) {
        // The customer can be registered on the spot, but is not taken into the order here: the
        // result is still false, and the code has to be entered again.
        TFormCadastro customers(m_context, m_user, this);
        customers.exec();
    }
    return false;
}

// An unchanged code is not fetched again, so passing through the box with Tab asks nothing of the
// database and raises no question.
void TFormOrdem::leaveCustomerCode() {
    if (m_showing || !m_order->hasOrder() || m_order->isCurrentCustomer(m_customerCode->text()))
        return;
    fetchCustomer();
}

// Takes what the focused widget holds, as leaving it would. It is needed because shortcut keys and
// label clicks do not move the focus, so no FocusOut arrives. The text boxes need nothing here,
// since they write as they are typed; dates, times, the customer code and an open grid cell do.
void TFormOrdem::commitFocusedField() {
    QWidget* focused = QApplication::focusWidget();
    // With no focus, or with the focus in another window such as a dialog opened from here, there
    // is nothing to take.
    if (!focused || focused->window() != this)
        return;
    for (auto it = m_dates.cbegin(); it != m_dates.cend(); ++it)
        if (focused == it.value())
            leaveDate(it.key(), it.value());
    for (auto it = m_times.cbegin(); it != m_times.cend(); ++it)
        if (focused == it.value())
            leaveTime(it.key(), it.value());
    if (focused == m_customerCode)
        leaveCustomerCode();
    // A cell being typed in the item grid goes into its line.
    if (focused != m_grid && m_grid->isAncestorOf(focused)) {
        // Called by name because both slots are protected in QAbstractItemView. commitData() goes
        // first and passes the text to the model's setData(); closeEditor() then removes the
        // editor, and NoHint keeps the view from opening the next cell.
        QMetaObject::invokeMethod(m_grid, "commitData", Q_ARG(QWidget*, focused));
        QMetaObject::invokeMethod(
            m_grid, "closeEditor", Q_ARG(QWidget*, focused),
            Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
}

// With checked set, the order must have been started, or a warning is shown and the picker does
// not open. The (F3) button and the F3 key ask for this check, the "Cod. Cliente" label does not.
void TFormOrdem::pickCustomer(bool checked) {
    if (checked) {
        QString refusal;
        run([&] { refusal = m_order->notStartedRefusal(); });
        if (!refusal.isEmpty()) {
            m_context.messages.warn(refusal);
            return;
        }
    }
    // The screen passes itself as the receiver of the pick; takeCustomer() and focusAfterPick()
    // are its side of it.
    TFPesquisaOS picker(m_context.db, m_context.messages, *this, this);
    picker.exec();
}

void TFormOrdem::takeCustomer(const CustomerPick::Customer& customer) {
    run([&] { m_order->takeCustomer(customer); });
    // Refreshed directly, so the customer's boxes are right without depending on which signals the
    // change sent.
    showRecord();
}

void TFormOrdem::focusAfterPick(CustomerPick::Focus) {
    QLineEdit* equipment = m_texts.value(QStringLiteral("Equopamento"));
    equipment->setFocus();
    equipment->selectAll();
}

void TFormOrdem::lookUpProduct() {
    // As with the customer picker, the screen is the receiver: takeProductCode() and
    // focusProductCode() are called on it.
    TFConsulta lookup(m_context.db, m_context.messages, ProductLookup::Mode::ServiceOrder, *this,
                      m_context.folders.home(), this);
    lookup.exec();
}

void TFormOrdem::takeProductCode(double code) {
    // Only fills the code box. The product goes into the order later, with Enter, so the quantity
    // can still be changed.
    m_productCode->setText(ProductLookup::plainCode(code));
}

void TFormOrdem::focusProductCode() {
    m_productCode->setFocus();
}

// Starts the finalising and acts on the step the order answers with. A quote is done at once,
// while a service order first asks for the receipt and is completed by confirmReceipt(). step has
// a meaning only if run() succeeded, so a database error ends the method before the switch.
void TFormOrdem::finalise() {
    ServiceOrder::Finalising step;
    if (!run([&] { step = m_order->finalise(); }))
        return;
    using Next = ServiceOrder::Finalising::Next;
    switch (step.next) {
    case Next::Refused:
        m_context.messages.warn(step.message);
        return;
    // Nothing is shown for this answer; the screen stays as it is.
    case Next::Stopped:
        return;
    case Next::QuoteDone:
        m_unlockButton->show();
        m_context.messages.inform(step.message);
        applyLock();
        return;
    case Next::AskReceipt:
        if (!m_context.messages.confirm(step.message, ServiceOrder::FinaliseTitle))
            return;
        // The page is opened before anything is focused, as a hidden box cannot take the focus.
        // Declining the question above leaves the page closed and starts no receipt.
        showPage(m_receipt);
        // Checking the button by code does not send clicked, so its handler does not run; the date
        // box is enabled by hand to match.
        m_paid->setChecked(true);
        m_receiptDate->setEnabled(true);
        run([this] { m_order->startReceipt(); });
        // Shows the receipt's values on the page just opened, before the received amount is
        // selected for typing.
        showRecord();
        m_received->setFocus();
        m_received->selectAll();
        return;
    }
}

void TFormOrdem::confirmReceipt() {
    QString done;
    // An empty text means that nothing was finalised. F12 works from the whole screen, also when
    // no receipt was started, and then ends here without a message.
    if (!run([&] { done = m_order->confirmFinalisation(); }) || done.isEmpty())
        return;
    m_unlockButton->show();
    m_context.messages.inform(done);
    applyLock();
    // The page is changed back only if the receipt is the one shown, so another open page stays.
    if (m_pages->currentWidget() == m_receipt)
        showPage(nullptr);
}

// The button opens the password panel and a second press closes it. The unlocking itself happens
// in unlockConfirmed().
void TFormOrdem::toggleUnlock() {
    if (m_unlock->isVisible()) {
        m_unlock->hide();
        m_productCode->setFocus();
        return;
    }
    m_unlock->show();
    m_password->setFocus();
}

void TFormOrdem::unlockConfirmed() {
    QString refusal;
    run([&] {
        UserAccounts accounts(m_context.db, m_context.settings);
        // The order gets the password check as a function along with the typed text, so it needs
        // to know nothing of user accounts. It answers with a refusal, or with an empty text.
        refusal = m_order->unlock(
            [&](const QString& typed) { return accounts.checkSupervisorPassword(typed); },
            m_password->text());
    });
    // Emptied whatever the answer was, so a refused password is typed again from the start.
    m_password->clear();
    if (!refusal.isEmpty()) {
        m_context.messages.warn(refusal);
        m_password->setFocus();
        return;
    }
    m_unlock->hide();
    // The record is refreshed before the lock is applied, so that the boxes hold the order's
    // present values when they are enabled.
    showRecord();
    applyLock();
}

// Adds a product in one of three ways: 0 calls add(), 1 calls addChecked(), and any other value
// calls addUnchecked(), which gets the quantity but no code. The step that comes back describes
// what the entry boxes should do next; after a database error it is not used.
void TFormOrdem::addProduct(int variant) {
    OrderItems::Step step;
    const bool ran = run([&] {
        OrderItems& items = m_order->items();
        if (variant == 0)
            step = items.add(m_productCode->text(), m_quantity->text());
        else if (variant == 1)
            step = items.addChecked(m_productCode->text(), m_quantity->text());
        else
            step = items.addUnchecked(m_quantity->text());
    });
    if (ran)
        showStep(step);
}

// Carries out the answer of OrderItems on the entry boxes. The order of the steps matters: the
// message comes before the focus is set, so that the box has it once the message is closed, and
// the code is cleared before it could be selected.
void TFormOrdem::showStep(const OrderItems::Step& step) {
    // The price is optional: without a value the box keeps its text, while an empty one clears it.
    if (step.priceText)
        m_price->setText(*step.priceText);
    if (!step.message.isEmpty())
        m_context.messages.warn(step.message);
    if (step.resetQuantity)
        m_quantity->setText(OrderItems::DefaultQuantity);
    if (step.clearCode)
        m_productCode->clear();
    if (step.focus == OrderItems::Focus::Quantity) {
        m_quantity->setFocus();
        m_quantity->selectAll();
    } else if (step.focus == OrderItems::Focus::Code) {
        m_productCode->setFocus();
    }
    if (step.selectCode)
        m_productCode->selectAll();
}

void TFormOrdem::removeLine() {
    // The check has three outcomes. A refusal ends the command; a notice is shown and then the
    // question is asked; with neither, the line is removed without asking.
    const OrderItems::Removal removal = m_order->items().removal();
    if (!removal.refusal.isEmpty()) {
        m_context.messages.warn(removal.refusal);
        return;
    }
    if (!removal.notice.isEmpty()) {
        m_context.messages.inform(removal.notice);
        if (!m_context.messages.confirm(removal.question, ServiceOrder::DeleteTitle))
            return;
    }
    run([this] { m_order->items().removeCurrent(); });
    // The entry boxes go back to their starting state after a removal.
    m_price->clear();
    m_quantity->setText(OrderItems::DefaultQuantity);
}

// The same button opens and closes the panel. Closing it this way drops the typed value but totals
// the order again. Opening asks the items first, and they can refuse.
void TFormOrdem::toggleDiscount() {
    if (m_discount->isVisible()) {
        m_discount->hide();
        run([this] { m_order->items().total(); });
        m_productCode->setFocus();
        return;
    }
    QString refusal;
    if (!run([&] { refusal = m_order->items().openDiscount(); }))
        return;
    if (!refusal.isEmpty()) {
        m_context.messages.warn(refusal);
        return;
    }
    // Starts from the discount the order has now, selected so that typing replaces it.
    m_discountValue->setText(m_order->orders().displayText(QStringLiteral("Desconto")));
    m_discount->show();
    m_discountValue->setFocus();
    m_discountValue->selectAll();
}

void TFormOrdem::confirmDiscount() {
    QString refusal;
    // After a database error the panel stays open with the typed value, so it can be confirmed
    // again.
    if (!run([&] { refusal = m_order->items().confirmDiscount(m_discountValue->text()); }))
        return;
    if (!refusal.isEmpty()) {
        m_context.messages.warn(refusal);
        // A discount above the limit goes back to none; a typing error stays to be corrected.
        if (refusal == QString::fromUtf8(DiscountSettings::RefusedMessage))
            m_discountValue->setText(NumberFormat::money(0));
        m_discountValue->setFocus();
        m_discountValue->selectAll();
        return;
    }
    m_discount->hide();
    m_productCode->setFocus();
}

// Opens the search afresh in number mode, whatever mode was used last. Checking the button by code
// sends no idClicked, so the caption, the mode and the box are set here as the click handler
// would.
void TFormOrdem::openSearch() {
    showPage(m_searchPanel);
    findChild<QRadioButton*>(QStringLiteral("RadioBusca%1").arg(int(OrderSearch::Mode::Number)))
        ->setChecked(true);
    m_searchCaption->setText(OrderSearch::boxCaption(OrderSearch::Mode::Number));
    run([this] { m_search->choose(OrderSearch::Mode::Number); });
    m_searchBox->clear();
    m_searchBox->setFocus();
}

// Lists earlier orders by serial number or by customer and opens their page. The order's own value
// is what is searched for. When there is no order, or the value is refused, a warning is shown and
// the current page stays.
void TFormOrdem::showPrevious(bool bySerial) {
    const Cursor& orders = m_order->orders();
    const QString refusal =
        !m_order->hasOrder()
            ? (bySerial ? PreviousServices::NoSerial : PreviousServices::NoCustomer)
        : bySerial
            ? PreviousServices::serialRefusal(orders.value(QStringLiteral("NumSerie")).toString())
            : PreviousServices::customerRefusal(orders.value(QStringLiteral("CodCliente")));
    if (!refusal.isEmpty()) {
        m_context.messages.warn(refusal);
        return;
    }
    QList<PreviousServices::Order> found;
    if (!run([&] {
            // The search is given the day on which the screen was opened, not the day of the key
            // press, so a screen left open past midnight keeps the same date.
            found = bySerial
                        ? PreviousServices::ofSerial(
                              m_context.db, orders.value(QStringLiteral("NumSerie")).toString(),
                              m_openedOn)
                        : PreviousServices::ofCustomer(
                              m_context.db, orders.value(QStringLiteral("CodCliente")).toDouble(),
                              m_openedOn);
        }))
        return;
    // Only the rows are removed; clear() on the model would take the column headings with them.
    m_previousOrders->removeRows(0, m_previousOrders->rowCount());
    for (const PreviousServices::Order& o : std::as_const(found)) {
        QList<QStandardItem*> row{new QStandardItem(Dates::toText(o.data)),
                                  new QStandardItem(o.hora.toString(QStringLiteral("HH:mm:ss"))),
                                  new QStandardItem(o.nomeCliente),
                                  new QStandardItem(o.equipamento),
                                  new QStandardItem(o.numSerie),
                                  new QStandardItem(NumberFormat::currency(o.total))};
        // The first cell carries the order's key and its number as hidden data.
        // loadPreviousLines() reads them back with the same two roles, from the same column.
        row.first()->setData(o.chave, Qt::UserRole);
        row.first()->setData(o.codigo, Qt::UserRole + 1);
        row.last()->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_previousOrders->appendRow(row);
    }
    showPage(m_previous);
    m_previousGrid->setFocus();
    // Making the first row current sends currentChanged, which loads its lines. With no row there
    // is no such signal, so the lines and details of the last search are cleared by hand.
    if (m_previousOrders->rowCount() > 0)
        m_previousGrid->setCurrentIndex(m_previousOrders->index(0, 0));
    else
        loadPreviousLines(-1);
}

// Shows the details and the lines of one earlier order. -1 stands for no row and leaves both
// empty. The details come from the cells that showPrevious() filled; only the lines are read from
// the database.
void TFormOrdem::loadPreviousLines(int row) {
    m_previousLines->removeRows(0, m_previousLines->rowCount());
    if (row < 0) {
        m_previousDetails->clear();
        return;
    }
    const qint64 key = m_previousOrders->item(row, 0)->data(Qt::UserRole).toLongLong();
    const double number = m_previousOrders->item(row, 0)->data(Qt::UserRole + 1).toDouble();
    m_previousDetails->setText(
        QStringLiteral("Data : %1\nHora : %2\nNº Serie : %3\nModelo : %4\nNº OS : %5")
            .arg(m_previousOrders->item(row, 0)->text(), m_previousOrders->item(row, 1)->text(),
                 m_previousOrders->item(row, 4)->text(), m_previousOrders->item(row, 3)->text(),
                 NumberFormat::format(number, QStringLiteral("0000"))));
    QList<PreviousServices::Line> lines;
    run([&] { lines = PreviousServices::lines(m_context.db, key); });
    for (const PreviousServices::Line& line : std::as_const(lines)) {
        QList<QStandardItem*> items{
            new QStandardItem(line.descricao),
            new QStandardItem(NumberFormat::format(line.qtd, QString())),
            new QStandardItem(NumberFormat::format(line.valorUni, QStringLiteral("R$ ###,##0.00"))),
            new QStandardItem(
                NumberFormat::format(line.subTotal, QStringLiteral("R$ ###,##0.00")))};
        // Starts at 1: column 0 is the description and stays left-aligned, the three numbers go to
        // the right.
        for (int column = 1; column < items.size(); ++column)
            items.at(column)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_previousLines->appendRow(items);
    }
}

// Gathers the order's data as the screen has it and hands it to the printing callback with the
// current labels. Without an order or a callback nothing happens, and a database error while
// gathering stops the printout.
void TFormOrdem::print(Printout printout) {
    if (!m_order->hasOrder() || !m_printing)
        return;
    ServiceOrderReportData shown;
    if (run([&] { shown = m_order->printData(); }))
        m_printing(printout, shown, m_labels);
}

// The focused field is taken before the question, so it is among what saveTyped() stores. When the
// user stays, it remains taken. Labels typed in an open panel are stored as if the panel had been
// closed.
void TFormOrdem::leave() {
    commitFocusedField();
    if (!m_context.messages.confirm(ServiceOrder::LeaveQuestion, ServiceOrder::LeaveTitle))
        return;
    if (m_labelsPanel->isVisible())
        storeTypedLabels();
    // What was typed is saved; when that fails the screen stays open with it.
    if (run([this] { m_order->saveTyped(); }))
        accept();
}

// Esc and the window's close button reach QDialog here, so they ask the same question and save in
// the same way as "Sair".
void TFormOrdem::reject() {
    leave();
}
