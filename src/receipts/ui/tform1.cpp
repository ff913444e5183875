/*
 * Builds and runs a two-page entry window, one page for receipts and one for promissory notes,
 * with shared code working on a PageWidgets for each. Typed text goes through edit() into the
 * page's document, and the cursor's signals bring values back through showDocument() and
 * showField(). Three members keep these paths apart: m_typing names the field being typed,
 * m_showing marks a refresh under way, and m_closing quiets the handlers once the window is going.
 * Commands reach the documents through run(), which shows database errors. Closing goes through
 * reject(), mayLeave() and then done().
 */
#include "receipts/ui/tform1.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/messages.h"
#include "common/ui/recordgrid.h"
#include "data/cursor.h"
#include "data/schema.h"
#include "data/tablemodel.h"
#include "receipts/core/customerchoices.h"
#include "receipts/core/duedate.h"
#include "receipts/core/promissorynotes.h"
#include "receipts/core/receipts.h"
#include "receipts/ui/dropdownbox.h"
#include "registries/core/company.h"
#include "registries/ui/tformcadastro.h"
#include "shell/core/appcontext.h"
#include "shell/core/receiptprintersettings.h"
#include "shell/ui/databaseerrorbox.h"
#include "shell/ui/enterkey.h"
#include "shell/ui/lettercasevalidator.h"
#include "shell/ui/recordform.h"

namespace {

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QPushButton* pushButton(const QString& text, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // A click leaves the focus in the field: what was typed there is read by the command.
    button->setFocusPolicy(Qt::TabFocus);
    // A push button inside a QDialog is an auto-default button unless told otherwise, and Enter in
    // a field could then press it. In this window Enter moves between fields.
    button->setAutoDefault(false);
    return button;
}

QToolButton* navigatorButton(const QString& name, const char* theme,
                             QStyle::StandardPixmap fallback, const QString& hint,
                             QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    // The icon theme is asked first; where it lacks the named icon, the style's own pixmap is
    // used, so the button still shows a picture.
    button->setIcon(
        QIcon::fromTheme(QString::fromLatin1(theme), parent->style()->standardIcon(fallback)));
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QLabel* label(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

// Links each widget to the one before it. QWidget::setTabOrder() works pair by pair and the pairs
// must come in sequence, so a list of A, B, C makes the calls A-B and B-C. A list of one widget or
// none makes no call.
void chainTabOrder(const QList<QWidget*>& order) {
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

} // namespace

// The steps below depend on their order. The pages get their documents, then the widgets are
// built, then the cursors are opened, and only then are the forms made, the signals connected and
// the first document shown. Showing needs the grid and the model that the building step creates.
TForm1::TForm1(AppContext& context, const LoggedUser& user, Page page, Printing printing,
               QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_user(user)
    , m_printing(std::move(printing))
    , m_customerScreen([this](QWidget* owner) { TFormCadastro(m_context, m_user, owner).exec(); })
    , m_receipts(std::make_unique<Receipts>(context.db, context.clock, context.messages))
    , m_notes(std::make_unique<PromissoryNotes>(context.db, context.clock, context.messages))
    , m_customers(std::make_unique<CustomerChoices>(context.db)) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("RECIBO"));
    // The page only borrows this pointer; the unique_ptr member owns the document. It has to be
    // set before the pages are built, because textBox(), dropDown() and listSide() read the table
    // layout or the cursor through it.
    m_receiptPage.documents = m_receipts.get();
    m_notePage.documents = m_notes.get();

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(buildReceiptPage(), QStringLiteral("Emitir Recibo"));
    m_pages->addTab(buildNotePage(), QStringLiteral("Emitir Nota Promissória "));
    m_exit = pushButton(QStringLiteral("&Sair"), QStringLiteral("BtSair"), this);
    connect(m_exit, &QPushButton::clicked, this, &TForm1::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(bottom);

    // An error in here is shown and the window is still built. The steps after the failing one are
    // skipped: if the receipts do not open, the notes stay closed too and the thermal button stays
    // hidden, as receiptPrintGroup() left it.
    run([this] {
        m_receipts->open();
        m_notes->open();
        m_thermal->setVisible(ReceiptPrinterSettings(m_context.db).read().enabled());
    });
    for (PageWidgets* p : {&m_receiptPage, &m_notePage}) {
        p->form = new RecordForm(p->documents->cursor(), m_context.messages, this);
        IssuedDocuments* documents = p->documents;
        // The callbacks hold the document pointer by value, because the loop variable p no longer
        // exists when they run. They are what mayLeave() sets in motion through the form.
        p->form->setLeaving([documents] { return documents->save(); },
                            [documents] { documents->cancel(); });
        connectPage(*p);
        showDocument(*p);
    }
    // Enter moves on as in every entry window; the amount box is left only with an amount read.
    EnterKey::install(this, [this](QWidget* field) {
        if (field == m_receiptPage.amount)
            return leaveAmount(m_receiptPage);
        if (field == m_notePage.amount)
            return leaveAmount(m_notePage);
        return true;
    });
    // The Page value is used directly as a tab index, so its enumerators must follow the order of
    // the addTab() calls above. mayLeave() counts on the same order with its 0 and 1.
    m_pages->setCurrentIndex(static_cast<int>(page));
    (page == Page::Receipt ? static_cast<QWidget*>(m_customerCode) : m_dueDay)->setFocus();
    // The size hint is first raised to at least 980 x 660 and then cut to at most 1024 x 740. A
    // hint of 900 x 700 gives 980 x 700, and one of 1100 x 800 gives 1024 x 740.
    resize(sizeHint().expandedTo(QSize(980, 660)).boundedTo(QSize(1024, 740)));
}

TForm1::~TForm1() {
    // The cursors outlive the widgets they would otherwise update while the window goes away.
    for (PageWidgets* p : {&m_receiptPage, &m_notePage}) {
        // With a null signal and a null slot, every connection from this sender to the window is
        // dropped, including the lambdas that have the window as their context. A signal sent
        // during destruction then no longer reaches the page handlers.
        QObject::disconnect(&p->documents->cursor(), nullptr, this, nullptr);
        QObject::disconnect(p->documents, nullptr, this, nullptr);
    }
}

// The result tells the caller whether the command ran to its end. Callers that move the focus or
// use a value afterwards check it first; the others only need the error to be shown.
bool TForm1::run(const std::function<void()>& command) {
    return runShowingDatabaseErrors(m_context.messages, command);
}

// Used for changes that come from the user. The form is marked as edited even when the command
// failed, while the returned flag lets a caller hold back its next step, such as moving to the
// amount. page.form is null until the constructor has built both pages, hence the test.
bool TForm1::edit(PageWidgets& page, const std::function<void()>& command) {
    const bool done = run(command);
    if (page.form)
        page.form->markEdited();
    return done;
}

// Building --------------------------------------------------------------------------------------

QLineEdit* TForm1::textBox(PageWidgets& page, const QString& field, const QString& name) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    // The field must exist in the catalogue for this page's table, since the definition is used at
    // once. A text field of width 40 limits the box to 40 characters; a field that is not text, or
    // has no width, keeps Qt's own limit.
    const FieldDef* def = Schema::catalogue().table(page.documents->layout().table)->field(field);
    if (def->isText() && def->width > 0)
        box->setMaxLength(def->width);
    // The map keeps several boxes under one field name. "Emitente" on the receipt page has both a
    // text box and a drop-down, and showField() fills every box it finds under the name.
    page.boxes.insert(field, box);
    // textEdited is sent for the user's typing only, so the setText() call in showField() does not
    // come back here as a new edit. The captured page is a member of the window and lives as long
    // as the box does.
    connect(box, &QLineEdit::textEdited, this, [this, &page, field](const QString& text) {
        // Storing the text can make the cursor report the same field as changed. While the name
        // stands here, showField() leaves that field alone, so the box is not rewritten under the
        // user's cursor; other fields changed by the same edit are still shown.
        m_typing = field;
        edit(page, [&] { page.documents->setText(field, text); });
        m_typing.clear();
    });
    watch(box);
    return box;
}

QPlainTextEdit* TForm1::wordsBox(PageWidgets& page, const QString& field, const QString& name) {
    // The words follow the amount: shown, never typed.
    auto* box = new QPlainTextEdit(this);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    // Room for about three lines of text: with a line spacing of 16 pixels the limit is 3 * 16 +
    // 12 = 60.
    box->setMaximumHeight(box->fontMetrics().lineSpacing() * 3 + 12);
    page.boxes.insert(field, box);
    return box;
}

DropDownBox* TForm1::dropDown(PageWidgets& page, const QString& field, const QString& name) {
    auto* box = new DropDownBox(this);
    box->setObjectName(name);
    const FieldDef* def = Schema::catalogue().table(page.documents->layout().table)->field(field);
    if (def->width > 0)
        box->lineEdit()->setMaxLength(def->width);
    page.boxes.insert(field, box);
    // The signal is taken from the inner line edit, which reports typed text only. A choice picked
    // from the list comes through QComboBox::activated, which each page connects for itself.
    connect(box->lineEdit(), &QLineEdit::textEdited, this,
            [this, &page, field](const QString& text) {
                m_typing = field;
                edit(page, [&] { page.documents->setText(field, text); });
                m_typing.clear();
            });
    // An event filter sees only the objects it is installed on, so the drop-down and the line edit
    // inside it are both watched.
    watch(box);
    watch(box->lineEdit());
    return box;
}

QComboBox* TForm1::dueDateBox(const QString& field, const QString& name,
                              const QStringList& choices) {
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    box->addItems(choices);
    // Adding items to an empty combo box selects the first one. Going back to -1 keeps the box
    // blank until showField() sets the document's own value.
    box->setCurrentIndex(-1);
    m_notePage.boxes.insert(field, box);
    // activated is sent when the user picks an item, not when showField() sets the index. The
    // item's text is passed on rather than its position, because showField() may add stored values
    // to the end of the list. A field other than "Dia" and "Mes" is taken as the year.
    connect(box, &QComboBox::activated, this, [this, box, field] {
        const QString text = box->currentText();
        edit(m_notePage, [&] {
            if (field == QLatin1String("Dia"))
                m_notes->setDueDay(text);
            else if (field == QLatin1String("Mes"))
                m_notes->setDueMonth(text);
            else
                m_notes->setDueYear(text);
        });
    });
    watch(box);
    return box;
}

QLineEdit* TForm1::amountBox(PageWidgets& page, const QString& field, const QString& name) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    // The limit is on the raw text typed, not on the width of the field in the table.
    box->setMaxLength(30);
    box->setAlignment(Qt::AlignRight);
    page.amount = box;
    page.boxes.insert(field, box);
    connect(box, &QLineEdit::textEdited, this, [this, &page](const QString& text) {
        // Each keystroke hands over the raw text; it is read as an amount later, when
        // leaveAmount() is called or the document is saved. m_typing is not needed here, because
        // showField() skips the amount for as long as the document holds a typed one.
        edit(page, [&] { page.documents->typeAmount(text); });
    });
    watch(box);
    return box;
}

void TForm1::watch(QWidget* widget) {
    widget->installEventFilter(this);
}

// Fills in the page's command buttons, so it must run before chainTabOrder() and connectPage(),
// which use them. The suffix keeps object names distinct within the window: "BtNovo" on the
// receipt page, "BtNovoNP" on the note page.
QWidget* TForm1::commandBar(PageWidgets& page, const QString& suffix, QPushButton* print) {
    auto* bar = new QWidget(this);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    page.newButton = pushButton(QStringLiteral("&Novo"), QStringLiteral("BtNovo") + suffix, bar);
    page.save = pushButton(QStringLiteral("&Gravar"), QStringLiteral("BtGravar") + suffix, bar);
    page.cancel =
        pushButton(QStringLiteral("&Cancelar"), QStringLiteral("BtCancelar") + suffix, bar);
    page.remove = pushButton(QStringLiteral("&Apagar"), QStringLiteral("BtApagar") + suffix, bar);
    for (QPushButton* b : {page.newButton, page.save, page.cancel, page.remove})
        layout->addWidget(b);
    // The receipt page passes null, as its print buttons stand in a group of their own. The note
    // page's button was created on the tab, and adding it to this layout makes the bar its parent.
    if (print)
        layout->addWidget(print);
    layout->addStretch();
    return bar;
}

QWidget* TForm1::listSide(PageWidgets& page, const QString& searchCaption,
                          const QString& searchName, const QString& gridName,
                          const QString& nameField, const QString& nameCaption) {
    auto* side = new QWidget(this);
    page.search = new QLineEdit(side);
    page.search->setObjectName(searchName);
    watch(page.search);
    // The model works on the document's own cursor, so the list and the entry boxes follow the
    // same current row. It shows two columns: the number and the name field given by the page.
    page.model = new TableModel(
        page.documents->cursor(),
        {{IssuedDocuments::NumberField, QStringLiteral("Nº")}, {nameField, nameCaption}}, this);
    page.grid = new QTableView(side);
    page.grid->setObjectName(gridName);
    // Setting the model also gives the grid a new selection model. connectPage() listens to that
    // object, so it may only run after this.
    page.grid->setModel(page.model);
    setUpRecordGrid(page.grid);
    // A click on a row leaves the focus where it is, as the command buttons do.
    page.grid->setFocusPolicy(Qt::TabFocus);
    page.grid->verticalHeader()->setDefaultSectionSize(page.grid->fontMetrics().height() + 6);
    page.grid->horizontalHeader()->setStretchLastSection(true);
    // The number column gets the width of seven digits plus 16 pixels of margin; the name column,
    // being last, stretches over the rest.
    page.grid->setColumnWidth(
        0, page.grid->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);

    // The page is recognised by its address, which works because both PageWidgets are members that
    // are passed by reference and never copied.
    const QString suffix = &page == &m_notePage ? QStringLiteral("NP") : QString();
    page.first = navigatorButton(QStringLiteral("BtPrimeiro") + suffix, "go-first",
                                 QStyle::SP_MediaSkipBackward, QStringLiteral("Primeiro"), side);
    page.prior = navigatorButton(QStringLiteral("BtAnterior") + suffix, "go-previous",
                                 QStyle::SP_ArrowLeft, QStringLiteral("Anterior"), side);
    page.next = navigatorButton(QStringLiteral("BtProximo") + suffix, "go-next",
                                QStyle::SP_ArrowRight, QStringLiteral("Próximo"), side);
    page.last = navigatorButton(QStringLiteral("BtUltimo") + suffix, "go-last",
                                QStyle::SP_MediaSkipForward, QStringLiteral("Último"), side);
    auto* navigator = new QHBoxLayout;
    for (QToolButton* b : {page.first, page.prior, page.next, page.last})
        navigator->addWidget(b);
    navigator->addStretch();

    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label(searchCaption, page.search, side));
    layout->addWidget(page.search);
    layout->addWidget(page.grid, 1);
    layout->addLayout(navigator);
    return side;
}

QWidget* TForm1::buildReceiptPage() {
    PageWidgets& page = m_receiptPage;
    auto* tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("TabRecibo"));

    auto* number = textBox(page, IssuedDocuments::NumberField, QStringLiteral("EdCodigo"));
    number->setReadOnly(true);
    number->setFocusPolicy(Qt::NoFocus);
    m_customerCode = textBox(page, QStringLiteral("Codigo2"), QStringLiteral("EdCodigo2"));
    // Accepts up to nine digits and nothing else. The largest code, 999999999, still fits in a
    // 32-bit integer. An empty box is valid too, and customerCodeEntered() has a case for it.
    m_customerCode->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,9}")), m_customerCode));
    const int shortWidth = fontMetrics().horizontalAdvance(QStringLiteral("000000000")) + 20;
    number->setMaximumWidth(shortWidth);
    m_customerCode->setMaximumWidth(shortWidth);
    auto* numbers = new QGroupBox(QStringLiteral("RECIBO Nº"), tab);
    auto* numbersRow = new QHBoxLayout(numbers);
    numbersRow->addWidget(number);
    numbersRow->addSpacing(16);
    numbersRow->addWidget(label(QStringLiteral("Codigo Cliente"), m_customerCode, numbers));
    numbersRow->addWidget(m_customerCode);
    numbersRow->addStretch();

    auto* payer = dropDown(page, QStringLiteral("Reci"), QStringLiteral("CbReci"));
    auto* payerTax = textBox(page, QStringLiteral("Cpfpagador"), QStringLiteral("EdCpfpagador"));
    auto* payerAddress = textBox(page, QStringLiteral("End"), QStringLiteral("EdEnd"));
    auto* amount = amountBox(page, QStringLiteral("Valor2"), QStringLiteral("EdValor2"));
    amount->setToolTip(QStringLiteral("Ex: Para 1.555,23 Coloque 1555,23 sem o ponto!!!!"));
    amount->setMaximumWidth(shortWidth * 2);
    auto* words = wordsBox(page, QStringLiteral("Importancia"), QStringLiteral("EdImportancia"));
    auto* reason = textBox(page, QStringLiteral("Referente"), QStringLiteral("EdReferente"));
    auto* city = textBox(page, QStringLiteral("Cidade"), QStringLiteral("EdCidade"));
    auto* state = textBox(page, QStringLiteral("UF"), QStringLiteral("EdUF"));
    state->setValidator(new LetterCaseValidator(LetterCaseValidator::Case::Upper, state));
    state->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("WWW")) + 16);
    auto* issueDate = textBox(page, QStringLiteral("Dia mes"), QStringLiteral("EdDiames"));

    auto* payment = new QFormLayout;
    payment->addRow(QStringLiteral("Recebi(emos)"), payer);
    auto* payerIds = new QHBoxLayout;
    payerIds->addWidget(payerTax, 1);
    payment->addRow(QStringLiteral("CPF/CNPJ"), payerIds);
    payment->addRow(QStringLiteral("Endereço"), payerAddress);
    payment->addRow(QStringLiteral("Valor do Recibo"), amount);
    payment->addRow(QStringLiteral("A importância de:"), words);
    payment->addRow(QStringLiteral("Referente"), reason);
    auto* place = new QHBoxLayout;
    place->addWidget(city, 2);
    place->addWidget(label(QStringLiteral("UF"), state, tab));
    place->addWidget(state);
    place->addWidget(label(QStringLiteral("Data "), issueDate, tab));
    place->addWidget(issueDate, 2);
    payment->addRow(QStringLiteral("Cidade "), place);

    auto* issuerGroup = new QGroupBox(QStringLiteral("Emitente"), tab);
    issuerGroup->setObjectName(QStringLiteral("GroupEmitente"));
    m_typeIssuer = new QRadioButton(QStringLiteral("Digitar Emitente"), issuerGroup);
    m_typeIssuer->setObjectName(QStringLiteral("RbDigitarEmitente"));
    m_findIssuer = new QRadioButton(QStringLiteral("Buscar Emitente"), issuerGroup);
    m_findIssuer->setObjectName(QStringLiteral("RbBuscarEmitente"));
    m_typeIssuer->setChecked(true);
    auto* issuerModes = new QButtonGroup(issuerGroup);
    issuerModes->addButton(m_typeIssuer);
    issuerModes->addButton(m_findIssuer);
    auto* issuerText = textBox(page, QStringLiteral("Emitente"), QStringLiteral("EdEmitente"));
    auto* issuerChoice = dropDown(page, QStringLiteral("Emitente"), QStringLiteral("CbEmitente"));
    m_issuer = new QStackedWidget(issuerGroup);
    // The order of these two pages matters: showIssuerMode() picks index 0 for typing and index 1
    // for choosing. Both boxes belong to the same field, so switching between them does not change
    // the document.
    m_issuer->addWidget(issuerText);
    m_issuer->addWidget(issuerChoice);
    m_issuer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* issuerTax = textBox(page, QStringLiteral("Cpf"), QStringLiteral("EdCpf"));
    auto* issuerId = textBox(page, QStringLiteral("Rgemitente"), QStringLiteral("EdRgemitente"));
    auto* issuerAddress = textBox(page, QStringLiteral("End2"), QStringLiteral("EdEnd2"));
    auto* modes = new QHBoxLayout;
    modes->addWidget(m_typeIssuer);
    modes->addWidget(m_findIssuer);
    modes->addStretch();
    auto* issuer = new QFormLayout(issuerGroup);
    issuer->addRow(modes);
    issuer->addRow(QStringLiteral("Emitente"), m_issuer);
    auto* issuerIds = new QHBoxLayout;
    issuerIds->addWidget(issuerTax, 1);
    issuerIds->addWidget(label(QStringLiteral("RG/IE"), issuerId, issuerGroup));
    issuerIds->addWidget(issuerId, 1);
    issuer->addRow(QStringLiteral("CPF/CNPJ"), issuerIds);
    issuer->addRow(QStringLiteral("Endereço"), issuerAddress);
    auto* remark = textBox(page, QStringLiteral("Obs_recibo"), QStringLiteral("EdObs_recibo"));
    auto* remarkRow = new QFormLayout;
    remarkRow->addRow(QStringLiteral("Obs: (rodapé)"), remark);

    QWidget* printing = receiptPrintGroup();
    QWidget* commands = commandBar(page, QString(), nullptr);

    auto* form = new QVBoxLayout;
    form->addWidget(numbers);
    form->addLayout(payment);
    form->addWidget(issuerGroup);
    form->addLayout(remarkRow);
    form->addWidget(printing);
    form->addStretch();
    form->addWidget(commands);

    QWidget* list = listSide(page, QStringLiteral("Localizar Cliente"),
                             QStringLiteral("EdLocalizarCliente"), QStringLiteral("GradeRecibos"),
                             QStringLiteral("Reci"), QStringLiteral("Recebemos"));
    auto* layout = new QHBoxLayout(tab);
    layout->addLayout(form, 3);
    layout->addWidget(list, 2);

    // Listening to one radio button is enough. The two exclude each other, so this one toggles
    // whenever the choice changes in either direction.
    connect(m_typeIssuer, &QRadioButton::toggled, this, &TForm1::showIssuerMode);
    connect(payer, &DropDownBox::popupAboutToShow, this, [this, payer] { fillCustomers(payer); });
    // The index is a row of the names that fillCustomers() loaded when the list opened, and it is
    // looked up in m_customers at the same position. An index outside that list is ignored. The
    // focus goes on to the amount only when the choice was stored without an error.
    connect(payer, &QComboBox::activated, this, [this, amount](int index) {
        if (index < 0 || index >= m_customers->count())
            return;
        if (edit(m_receiptPage, [&] { m_receipts->choosePayer(m_customers->at(index)); }))
            amount->setFocus(Qt::OtherFocusReason);
    });
    connect(issuerChoice, &DropDownBox::popupAboutToShow, this,
            [this, issuerChoice] { fillCompanies(issuerChoice); });
    connect(issuerChoice, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_companies.size())
            edit(m_receiptPage, [&] { m_receipts->chooseIssuer(m_companies.at(index)); });
    });

    // Every widget named here must already exist, so this comes after receiptPrintGroup(),
    // commandBar() and listSide(). Hidden widgets keep their place in the chain and are passed
    // over until they are shown, so the order holds for both versions and both numbers of copies.
    chainTabOrder({m_customerCode,   payer,          payerTax,       payerAddress,
                   amount,           reason,         city,           state,
                   issueDate,        m_typeIssuer,   m_findIssuer,   issuerText,
                   issuerChoice,     issuerTax,      issuerId,       issuerAddress,
                   remark,           m_personalised, m_standard,     m_printPersonalised,
                   m_printStandard,  m_oneCopy,      m_twoCopies,    m_printOneCopy,
                   m_printTwoCopies, m_thermal,      page.newButton, page.save,
                   page.cancel,      page.remove,    page.search,    page.grid,
                   page.first,       page.prior,     page.next,      page.last});
    return tab;
}

QWidget* TForm1::receiptPrintGroup() {
    PageWidgets& page = m_receiptPage;
    auto* group = new QGroupBox(QStringLiteral("Imprimir Versão de Recibo"), this);
    group->setObjectName(QStringLiteral("GroupImprimir"));
    m_personalised = new QRadioButton(QStringLiteral("Pesonalizada"), group);
    m_personalised->setObjectName(QStringLiteral("RbPersonalizada"));
    m_standard = new QRadioButton(QStringLiteral("Padrão"), group);
    m_standard->setObjectName(QStringLiteral("RbPadrao"));
    // The starting choices are checked before the toggled handlers are connected, so those
    // handlers do not run during building. The hide() calls further down therefore have to match
    // by hand: personalised is on and one copy is chosen, so the buttons of the other choices
    // start hidden.
    m_personalised->setChecked(true);
    auto* versions = new QButtonGroup(group);
    versions->addButton(m_personalised);
    versions->addButton(m_standard);
    m_printPersonalised =
        pushButton(QStringLiteral("&Imprimir A4..."), QStringLiteral("BtImprimirA4"), group);
    m_printStandard =
        pushButton(QStringLiteral("&Imprimir A4..."), QStringLiteral("BtImprimirA4Padrao"), group);
    m_printStandard->hide();

    m_copiesPanel = new QGroupBox(QStringLiteral("Selecione Qtd :"), group);
    m_copiesPanel->setObjectName(QStringLiteral("PanelVias"));
    m_oneCopy = new QRadioButton(QStringLiteral("1 (Uma) via"), m_copiesPanel);
    m_oneCopy->setObjectName(QStringLiteral("Rb1Via"));
    m_twoCopies = new QRadioButton(QStringLiteral("2 (Duas) vias"), m_copiesPanel);
    m_twoCopies->setObjectName(QStringLiteral("Rb2Vias"));
    m_oneCopy->setChecked(true);
    auto* copies = new QButtonGroup(m_copiesPanel);
    copies->addButton(m_oneCopy);
    copies->addButton(m_twoCopies);
    m_printOneCopy = pushButton(QStringLiteral("Imprimir / 1 via"),
                                QStringLiteral("BtImprimir1Via"), m_copiesPanel);
    m_printTwoCopies = pushButton(QStringLiteral("Imprimir / 2 vias"),
                                  QStringLiteral("BtImprimir2Vias"), m_copiesPanel);
    m_printTwoCopies->hide();
    auto* copiesRow = new QHBoxLayout(m_copiesPanel);
    copiesRow->addWidget(m_oneCopy);
    copiesRow->addWidget(m_twoCopies);
    copiesRow->addWidget(m_printOneCopy);
    copiesRow->addWidget(m_printTwoCopies);
    copiesRow->addStretch();
    m_copiesPanel->hide();

    m_thermal = pushButton(QStringLiteral("Impr. Termica"), QStringLiteral("BtImprTermica"), group);
    auto* thermalMenu = new QMenu(m_thermal);
    thermalMenu->setObjectName(QStringLiteral("MenuImprTermica"));
    QAction* coupon = thermalMenu->addAction(QStringLiteral("Cupom na impressora não fiscal"));
    coupon->setObjectName(QStringLiteral("AcCupomTermica"));
    QAction* narrow = thermalMenu->addAction(QStringLiteral("Página de 79,6 x 127,3 mm"));
    narrow->setObjectName(QStringLiteral("AcPaginaTermica"));
    // A push button with a menu opens it when pressed, so the printing is connected to the two
    // actions and not to the button's clicked signal.
    m_thermal->setMenu(thermalMenu);
    // Hidden by default; the constructor shows it once the printer settings have been read and say
    // that the printer is enabled.
    m_thermal->hide();
    // updateButtons() enables or disables these together. Visibility is a separate matter, handled
    // by the toggles below, so a hidden button already has the right state when it appears.
    page.printButtons = {m_printPersonalised, m_printStandard, m_printOneCopy, m_printTwoCopies,
                         m_thermal};

    auto* choice = new QHBoxLayout;
    choice->addWidget(m_personalised);
    choice->addWidget(m_standard);
    choice->addWidget(m_printPersonalised);
    choice->addWidget(m_printStandard);
    choice->addStretch();
    choice->addWidget(m_thermal);
    auto* layout = new QVBoxLayout(group);
    layout->addLayout(choice);
    layout->addWidget(m_copiesPanel);

    // Going back to the personalised version also closes the copies panel, which belongs to the
    // standard one. Going to the standard version does not open the panel; its own print button
    // does that.
    connect(m_personalised, &QRadioButton::toggled, this, [this](bool personalised) {
        m_printPersonalised->setVisible(personalised);
        m_printStandard->setVisible(!personalised);
        if (personalised)
            m_copiesPanel->hide();
    });
    connect(m_oneCopy, &QRadioButton::toggled, this, [this](bool one) {
        m_printOneCopy->setVisible(one);
        m_printTwoCopies->setVisible(!one);
    });
    connect(m_printPersonalised, &QPushButton::clicked, this,
            [this] { print(m_receiptPage, Printout::Personalised); });
    // This button prints nothing itself. It opens or closes the copies panel, and the buttons
    // inside the panel start the printing.
    connect(m_printStandard, &QPushButton::clicked, this,
            [this] { m_copiesPanel->setVisible(!m_copiesPanel->isVisible()); });
    // The panel is closed before printing starts, so it is already gone while the printing
    // callback runs.
    connect(m_printOneCopy, &QPushButton::clicked, this, [this] {
        m_copiesPanel->hide();
        print(m_receiptPage, Printout::StandardOneCopy);
    });
    connect(m_printTwoCopies, &QPushButton::clicked, this, [this] {
        m_copiesPanel->hide();
        print(m_receiptPage, Printout::StandardTwoCopies);
    });
    connect(coupon, &QAction::triggered, this, [this] { print(m_receiptPage, Printout::Coupon); });
    connect(narrow, &QAction::triggered, this,
            [this] { print(m_receiptPage, Printout::NarrowPage); });
    return group;
}

QWidget* TForm1::buildNotePage() {
    PageWidgets& page = m_notePage;
    auto* tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("TabNotaPromissoria"));

    auto* number = textBox(page, IssuedDocuments::NumberField, QStringLiteral("EdCodigoNP"));
    number->setReadOnly(true);
    number->setFocusPolicy(Qt::NoFocus);
    number->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000000")) + 20);
    auto* numbers = new QGroupBox(QStringLiteral("Nota Promissória Nº"), tab);
    auto* numbersRow = new QHBoxLayout(numbers);
    numbersRow->addWidget(number);
    numbersRow->addStretch();

    // The field names passed here also decide which setter dueDateBox() calls, so they must stay
    // "Dia" and "Mes" for the first two.
    m_dueDay = dueDateBox(QStringLiteral("Dia"), QStringLiteral("CbDia"), DueDate::days());
    m_dueMonth = dueDateBox(QStringLiteral("Mes"), QStringLiteral("CbMes"), DueDate::months());
    m_dueYear = dueDateBox(QStringLiteral("Ano"), QStringLiteral("CbAno"), DueDate::years());
    m_dueDateWords = pushButton(QStringLiteral("..."), QStringLiteral("BtAos"), tab);
    m_dueDateWords->setToolTip(QStringLiteral("Preenche Automatico o campo Aos!"));
    auto* due = new QGroupBox(QStringLiteral("Vencimento Dia / Mês / ano"), tab);
    due->setObjectName(QStringLiteral("GroupVencimento"));
    auto* dueRow = new QHBoxLayout(due);
    dueRow->addWidget(m_dueDay);
    dueRow->addWidget(new QLabel(QStringLiteral("/"), due));
    dueRow->addWidget(m_dueMonth);
    dueRow->addWidget(new QLabel(QStringLiteral("/"), due));
    dueRow->addWidget(m_dueYear);
    dueRow->addWidget(m_dueDateWords);
    dueRow->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(numbers);
    top->addWidget(due, 1);

    auto* dueWords = wordsBox(page, QStringLiteral("Aos"), QStringLiteral("EdAos"));
    // Replaces the three-line limit set by wordsBox() with two lines: a line spacing of 16 pixels
    // gives 2 * 16 + 12 = 44.
    dueWords->setMaximumHeight(dueWords->fontMetrics().lineSpacing() * 2 + 12);
    auto* payee = dropDown(page, QStringLiteral("Pagarei"), QStringLiteral("CbPagarei"));
    auto* payeeTax = textBox(page, QStringLiteral("Cpf"), QStringLiteral("EdCpfNP"));
    auto* amount = amountBox(page, QStringLiteral("Valor"), QStringLiteral("EdValorNP"));
    amount->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000000")) * 2 + 40);
    auto* words = wordsBox(page, QStringLiteral("Ou"), QStringLiteral("EdOu"));
    auto* terms = new QFormLayout;
    terms->addRow(QStringLiteral("Ao (s)"), dueWords);
    terms->addRow(QStringLiteral("Pagarei por esta única via de NOTA PROMISSÓRIA a "), payee);
    terms->addRow(QStringLiteral("CPF / CNPJ"), payeeTax);
    terms->addRow(QStringLiteral("Valor da nota"), amount);
    terms->addRow(QStringLiteral("Ou a sua Ordem a quantia de :"), words);

    auto* issuerGroup = new QGroupBox(QStringLiteral("Dados do Cliente"), tab);
    issuerGroup->setObjectName(QStringLiteral("GroupDadosCliente"));
    auto* issuer = dropDown(page, QStringLiteral("Emitente"), QStringLiteral("CbEmitenteNP"));
    auto* issuerTax =
        textBox(page, QStringLiteral("Cpf_emitente"), QStringLiteral("EdCpf_emitente"));
    auto* issuerId = textBox(page, QStringLiteral("Rg_emitente"), QStringLiteral("EdRg_emitente"));
    auto* issuerAddress =
        textBox(page, QStringLiteral("End_emitente"), QStringLiteral("EdEnd_emitente"));
    auto* city = textBox(page, QStringLiteral("Cidade"), QStringLiteral("EdCidadeNP"));
    auto* state = textBox(page, QStringLiteral("Uf"), QStringLiteral("EdUfNP"));
    state->setValidator(new LetterCaseValidator(LetterCaseValidator::Case::Upper, state));
    state->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("WWW")) + 16);
    auto* issueDate =
        textBox(page, QStringLiteral("Data extenso"), QStringLiteral("EdDataExtenso"));
    auto* issuerForm = new QFormLayout(issuerGroup);
    issuerForm->addRow(QStringLiteral("Emitente"), issuer);
    auto* ids = new QHBoxLayout;
    ids->addWidget(issuerTax, 1);
    ids->addWidget(label(QStringLiteral("RG/IE"), issuerId, issuerGroup));
    ids->addWidget(issuerId, 1);
    issuerForm->addRow(QStringLiteral("CPF/CNPJ"), ids);
    issuerForm->addRow(QStringLiteral("Endereço"), issuerAddress);
    auto* place = new QHBoxLayout;
    place->addWidget(city, 2);
    place->addWidget(label(QStringLiteral("UF"), state, issuerGroup));
    place->addWidget(state);
    place->addWidget(label(QStringLiteral("Data "), issueDate, issuerGroup));
    place->addWidget(issueDate, 2);
    issuerForm->addRow(QStringLiteral("Cidade "), place);
    auto* remark = textBox(page, QStringLiteral("Msg"), QStringLiteral("EdMsg"));
    auto* remarkRow = new QFormLayout;
    remarkRow->addRow(QStringLiteral("Obs: (rodapé)"), remark);

    auto* printNote =
        pushButton(QStringLiteral("&Imprimir..."), QStringLiteral("BtImprimirNP"), tab);
    page.printButtons = {printNote};
    QWidget* commands = commandBar(page, QStringLiteral("NP"), printNote);

    auto* form = new QVBoxLayout;
    form->addLayout(top);
    form->addLayout(terms);
    form->addWidget(issuerGroup);
    form->addLayout(remarkRow);
    form->addStretch();
    form->addWidget(commands);
    QWidget* list = listSide(page, QStringLiteral("Localizar Emitente"),
                             QStringLiteral("EdLocalizarEmitente"), QStringLiteral("GradeNotas"),
                             QStringLiteral("Emitente"), QStringLiteral("Emitente"));
    auto* layout = new QHBoxLayout(tab);
    layout->addLayout(form, 3);
    layout->addWidget(list, 2);

    connect(m_dueDateWords, &QPushButton::clicked, this,
            [this] { edit(m_notePage, [this] { m_notes->writeDueDateInWords(); }); });
    // The lists are the reverse of the receipt page's: here the payee comes from the companies and
    // the issuer from the customers, while a receipt has a customer as payer and a company as
    // issuer. The handlers below must index the matching list.
    connect(payee, &DropDownBox::popupAboutToShow, this, [this, payee] { fillCompanies(payee); });
    connect(payee, &QComboBox::activated, this, [this, amount](int index) {
        if (index < 0 || index >= m_companies.size())
            return;
        if (edit(m_notePage, [&] { m_notes->choosePayee(m_companies.at(index)); }))
            amount->setFocus(Qt::OtherFocusReason);
    });
    connect(issuer, &DropDownBox::popupAboutToShow, this,
            [this, issuer] { fillCustomers(issuer); });
    connect(issuer, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_customers->count())
            edit(m_notePage, [&] { m_notes->chooseIssuer(m_customers->at(index)); });
    });
    connect(printNote, &QPushButton::clicked, this, [this] { print(m_notePage, Printout::Note); });

    chainTabOrder({m_dueDay,    m_dueMonth, m_dueYear,   m_dueDateWords, payee,         payeeTax,
                   amount,      issuer,     issuerTax,   issuerId,       issuerAddress, city,
                   state,       issueDate,  remark,      page.newButton, page.save,     page.cancel,
                   page.remove, printNote,  page.search, page.grid,      page.first,    page.prior,
                   page.next,   page.last});
    return tab;
}

// Connects one page's document, buttons and grid. It is called once for each page, after building,
// and the constructor then calls showDocument() itself, because signals sent while the cursors
// were opened had no listener yet.
void TForm1::connectPage(PageWidgets& page) {
    IssuedDocuments* documents = page.documents;
    Cursor& cursor = documents->cursor();
    // Any of these events can change the whole document on screen, so each leads to a full
    // refresh. A change to a single field takes the shorter way through showField() below.
    for (auto signal : {&Cursor::afterScroll, &Cursor::afterPost, &Cursor::afterCancel,
                        &Cursor::afterDelete, &Cursor::afterInsert, &Cursor::viewChanged})
        connect(&cursor, signal, this, [this, &page] { showDocument(page); });
    connect(&cursor, &Cursor::fieldChanged, this,
            [this, &page](const QString& field) { showField(page, field); });
    connect(documents, &IssuedDocuments::buttonsChanged, this,
            [this, &page] { updateButtons(page); });

    connect(page.newButton, &QPushButton::clicked, this, [this, &page] { addNew(page); });
    // The result of save() is not needed here: errors are shown by run(), and the screen follows
    // the signals of the cursor and the document.
    connect(page.save, &QPushButton::clicked, this,
            [this, documents] { run([documents] { documents->save(); }); });
    connect(page.cancel, &QPushButton::clicked, this,
            [this, documents] { run([documents] { documents->cancel(); }); });
    connect(page.remove, &QPushButton::clicked, this, [this, &page] { removeDocument(page); });
    connect(page.first, &QToolButton::clicked, this,
            [this, documents] { run([documents] { documents->first(); }); });
    connect(page.prior, &QToolButton::clicked, this,
            [this, documents] { run([documents] { documents->prior(); }); });
    connect(page.next, &QToolButton::clicked, this,
            [this, documents] { run([documents] { documents->next(); }); });
    connect(page.last, &QToolButton::clicked, this,
            [this, documents] { run([documents] { documents->last(); }); });
    // textChanged also fires when the text is changed by code, so the search follows the box
    // however its content came about, and clearing the box searches for an empty text.
    connect(page.search, &QLineEdit::textChanged, this,
            [this, documents](const QString& text) { run([&] { documents->search(text); }); });

    connect(page.grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, &page](const QModelIndex& current) {
                // The selectRow() calls in this class fire this signal too. Without the test,
                // showing a row would be taken for the user's wish to move there.
                if (m_showing || !current.isValid())
                    return;
                run([&] { page.model->setCurrentRow(current.row()); });
                // A move the typed amount refused leaves the list on the document shown.
                const bool showing = std::exchange(m_showing, true);
                // The model is asked again because the move may not have happened. If row 2 is
                // shown, the user clicks row 5 and the move is refused, the model still says 2 and
                // the grid is put back on row 2.
                const int row = page.model->currentRow();
                if (row >= 0 && row != current.row())
                    page.grid->selectRow(row);
                m_showing = showing;
            });
    connect(page.model, &TableModel::currentRowChanged, this, [this, &page](int row) {
        const bool showing = std::exchange(m_showing, true);
        if (row >= 0)
            page.grid->selectRow(row);
        else
            page.grid->clearSelection();
        // Puts back the earlier value instead of plain false, so a call made inside another
        // refresh does not lift that one's guard too early.
        m_showing = showing;
    });
}

// Showing ---------------------------------------------------------------------------------------

void TForm1::showDocument(PageWidgets& page) {
    // uniqueKeys() gives each field once even when it has two boxes; showField() then deals with
    // all boxes of that field.
    const QList<QString> fields = page.boxes.uniqueKeys();
    for (const QString& field : fields)
        showField(page, field);
    const bool showing = std::exchange(m_showing, true);
    const int row = page.model->currentRow();
    if (row >= 0 && page.grid->currentIndex().row() != row)
        page.grid->selectRow(row);
    m_showing = showing;
    updateButtons(page);
}

void TForm1::showField(PageWidgets& page, const QString& field) {
    // During closing nothing is written to the boxes any more. A field being typed is skipped only
    // for the length of that keystroke's command, since the typing handler clears the name
    // afterwards.
    if (field == m_typing || m_closing)
        return;
    IssuedDocuments* documents = page.documents;
    // A typed amount stays in its box until it is read.
    if (field == documents->layout().value && documents->hasTypedAmount())
        return;
    const QString text = documents->text(field);
    const bool showing = std::exchange(m_showing, true);
    const QList<QWidget*> boxes = page.boxes.values(field);
    for (QWidget* box : boxes) {
        // DropDownBox has to be tested before QComboBox, its base class. Otherwise a freely typed
        // name would take the next branch and be added to the list as a choice.
        if (auto* drop = qobject_cast<DropDownBox*>(box)) {
            drop->setShownText(text);
        } else if (auto* choice = qobject_cast<QComboBox*>(box)) {
            // A stored choice the list does not offer (a year before its first) still shows.
            if (!text.isEmpty() && choice->findText(text) < 0)
                choice->addItem(text);
            // A stored year that is not in the list has just been added at its end, so it is found
            // here; on the next showing it is found at once and not added twice. A text that
            // matches no item gives -1, which leaves the box blank.
            choice->setCurrentIndex(choice->findText(text));
        } else if (auto* line = qobject_cast<QLineEdit*>(box)) {
            // Text that is already equal is left alone, because setText() would move the cursor to
            // the end and clear the undo history.
            if (line->text() != text) {
                line->setText(text);
                // A long text shows from its start.
                if (!line->hasFocus())
                    line->setCursorPosition(0);
            }
        } else if (auto* words = qobject_cast<QPlainTextEdit*>(box)) {
            if (words->toPlainText() != text)
                words->setPlainText(text);
        }
    }
    m_showing = showing;
}

void TForm1::updateButtons(PageWidgets& page) {
    if (m_closing)
        return;
    const IssuedDocuments::Buttons b = page.documents->buttons();
    page.newButton->setEnabled(b.newRow);
    // An amount still waiting to be read counts as something to save, even when the document
    // itself does not yet offer saving.
    page.save->setEnabled(b.save || page.documents->hasTypedAmount());
    page.cancel->setEnabled(b.cancel);
    page.remove->setEnabled(b.remove);
    for (QPushButton* button : std::as_const(page.printButtons))
        button->setEnabled(b.print);
    page.first->setEnabled(b.first);
    page.prior->setEnabled(b.prior);
    page.next->setEnabled(b.next);
    page.last->setEnabled(b.last);
}

void TForm1::showIssuerMode() {
    m_issuer->setCurrentIndex(m_typeIssuer->isChecked() ? 0 : 1);
}

// Commands --------------------------------------------------------------------------------------

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && !m_closing) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The code box looks the code up; the rule of Enter leaves it where that sends it.
        if (isEnter(key) && watched == m_customerCode) {
            customerCodeEntered();
            return true;
        }
        // Without this, Esc would go on to QDialog, whose default is to close the window. Here it
        // takes the user back one field.
        if (key == Qt::Key_Escape) {
            focusPreviousChild();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut &&
               (watched == m_receiptPage.amount || watched == m_notePage.amount)) {
        // The reason tells real leaving from a short loss of focus. A click into the city box
        // reads the amount; switching to another program gives ActiveWindowFocusReason and leaves
        // the typed text unread.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The box is left for another field of this window; a message box or a drop-down list
        // taking the focus is not leaving it.
        const QWidget* next = QApplication::focusWidget();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && next &&
            next->window() == this) {
            PageWidgets& page = watched == m_receiptPage.amount ? m_receiptPage : m_notePage;
            if (!leaveAmount(page)) {
                // The focus comes back once the focus change under way is over.
                QLineEdit* box = page.amount;
                // The box is also the context of the call, so Qt drops the call if the box is
                // destroyed before it is delivered.
                QMetaObject::invokeMethod(
                    box,
                    [box] {
                        box->setFocus(Qt::OtherFocusReason);
                        // With the whole text selected, the next key replaces the refused amount.
                        box->selectAll();
                    },
                    Qt::QueuedConnection);
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // Buttons and lists: Esc goes back a field, Enter presses a button.
    if (event->key() == Qt::Key_Escape) {
        focusPreviousChild();
        return;
    }
    if (isEnter(event->key())) {
        // click() does nothing on a disabled button, so Enter cannot start a command that
        // updateButtons() has turned off.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        // Enter ends here even when no push button has the focus, so QDialog does not get it and
        // cannot press a default button.
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm1::customerCodeEntered() {
    // The starting value is used only if the lookup ends normally without changing it; on a
    // database error the method returns and the focus stays in the code box.
    Receipts::CodeLookup found = Receipts::CodeLookup::Empty;
    if (!run([&] { found = m_receipts->lookUpCustomerCode(m_customerCode->text()); }))
        return;
    switch (found) {
    case Receipts::CodeLookup::Found:
        m_receiptPage.amount->setFocus(Qt::TabFocusReason);
        break;
    case Receipts::CodeLookup::Empty:
        focusNextChild();
        break;
    case Receipts::CodeLookup::NotFound:
        // The customer screen runs as a modal dialog, so the user can look at or enter the
        // customer there. No new lookup follows when it closes; pressing Enter in the code box
        // again makes one.
        if (m_customerScreen)
            m_customerScreen(this);
        break;
    }
}

// Tells whether the focus may move on; both Enter and the loss of focus ask it. With the window
// closing or the cursor not open there is nothing to read, so leaving is allowed.
bool TForm1::leaveAmount(PageWidgets& page) {
    if (m_closing || !page.documents->cursor().isOpen())
        return true;
    // If a database error interrupts the reading, this value stays and the box may be left, so the
    // user is not held in the field by an error unrelated to the amount. Only Refused and
    // OutOfRange keep the focus there.
    IssuedDocuments::AmountStep step = IssuedDocuments::AmountStep::Unchanged;
    run([&] { step = page.documents->leaveAmount(); });
    return step != IssuedDocuments::AmountStep::Refused &&
           step != IssuedDocuments::AmountStep::OutOfRange;
}

void TForm1::fillCustomers(DropDownBox* box) {
    run([this] { m_customers->reload(); });
    box->setChoices(m_customers->names());
}

void TForm1::fillCompanies(DropDownBox* box) {
    // If the reading fails, the assignment is not reached and the companies loaded before remain,
    // so the box still gets a list that matches m_companies.
    run([this] { m_companies = Company(m_context.db).all(); });
    QStringList names;
    // The names keep the order of m_companies, because the activated handlers use the row picked
    // as an index into it.
    for (const CompanyData& company : std::as_const(m_companies))
        names << company.name;
    box->setChoices(names);
}

void TForm1::addNew(PageWidgets& page) {
    // When the new document cannot be started, the error has been shown and the focus stays where
    // it was.
    if (!run([&page] { page.documents->addNew(); }))
        return;
    (&page == &m_receiptPage ? static_cast<QWidget*>(m_customerCode) : m_dueDay)->setFocus();
}

void TForm1::removeDocument(PageWidgets& page) {
    bool removed = false;
    // An error leaves removed at false, so the focus moves to the customer code only after a real
    // removal on the receipt page.
    run([&] { removed = page.documents->remove(); });
    if (removed && &page == &m_receiptPage)
        m_customerCode->setFocus();
}

void TForm1::print(PageWidgets& page, Printout printout) {
    std::optional<DocumentFields> fields;
    // Printing stops for two reasons: a database error, or a document that gives no fields to
    // print. The printing callback is called outside this run(), so it has to handle its own
    // errors, as ReceiptPrintouts does.
    if (!run([&] { fields = page.documents->printable(); }) || !fields)
        return;
    if (m_printing)
        m_printing(printout, *fields);
}

// Asks the pages in turn and stops at the first that refuses. The receipt may then already be
// saved while the window stays open: if the receipt page agrees and the note's amount is refused,
// the window shows the note tab with the focus on that amount.
bool TForm1::mayLeave() {
    for (PageWidgets* page : {&m_receiptPage, &m_notePage}) {
        if (!page->form->leave()) {
            // Saving reads a typed amount first; one that is refused keeps the window on it.
            m_pages->setCurrentIndex(page == &m_receiptPage ? 0 : 1);
            page->amount->setFocus();
            return false;
        }
    }
    return true;
}

// The exit button comes here directly, and QDialog sends the title bar's close button here too, so
// both ways of closing ask mayLeave(). QDialog::reject() then calls done(), and the m_closing test
// ignores a second request during that time.
void TForm1::reject() {
    if (m_closing || !mayLeave())
        return;
    QDialog::reject();
}

void TForm1::done(int result) {
    // What was typed was saved on leaving; the handlers that run while the window goes away
    // find the documents closed.
    m_closing = true;
    // Each document is cancelled before it is closed, so no edit is pending at that point. An
    // error skips the remaining steps here, but the call after this block still runs and the
    // window closes.
    run([this] {
        m_receipts->cancel();
        m_notes->cancel();
        m_receipts->close();
        m_notes->close();
    });
    QDialog::done(result);
}
