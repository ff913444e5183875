/*
 * Turns the shared ledger window into the receivables one, with a tab of service orders to settle,
 * a loan calculator beside the value and a panel that writes a series of instalments. The
 * constructor opens the orders first, since their tab is built on that cursor, and then fits each
 * part into the layouts of the base. The orders tab follows its cursor through signals, while the
 * instalment panel feeds m_plan piece by piece and hands over the remaining boxes when the user
 * generates. Work on the database goes mostly through run(), with a flag set inside the command
 * where the next step depends on its result. On closing, the cursor is disconnected before it is
 * closed, and the destructor removes the model before the cursor it reads.
 */
#include "finance/ui/tfreceber.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFormLayout>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "common/messages.h"
#include "common/ui/elidedlabel.h"
#include "common/ui/recordgrid.h"
#include "common/clock.h"
#include "common/dates.h"
#include "finance/core/dateentry.h"
#include "finance/core/loancalculator.h"
#include "finance/core/paymentbooklet.h"
#include "finance/ui/popupcombobox.h"
#include "pix/core/pixsettings.h"
#include "shell/ui/lettercasevalidator.h"
#include "finance/core/maskedtablemodel.h"
#include "shell/core/appcontext.h"
#include "shell/ui/cursorgrid.h"

Tfreceber::Tfreceber(AppContext& context, QWidget* parent)
    : LedgerWindow(LedgerProfile::receivables(), context, parent)
    , m_orders(context.db, context.clock, context.messages)
    , m_plan(context.db, context.clock, context.messages) {
    setObjectName(QStringLiteral("Tfreceber"));
    // Must come before buildOrdersTab(), which puts a model on the cursor and shows the current
    // order straight away.
    run([this] { m_orders.open(); });
    m_ordersTab = buildOrdersTab();
    m_tabs->insertTab(1, m_ordersTab, QStringLiteral("Ordem de Serviços a Receber"));
    m_tabs->setCurrentIndex(0);
    // buildCalculator() returns only the holder of the button, but it also creates m_calculator,
    // which the row inserted below needs.
    m_amountRow->insertWidget(1, buildCalculator());
    // The panel takes a row of its own under the value.
    int valueRow = -1;
    // Looks up the row instead of fixing it, so the form can change: if the value sits in row 3,
    // the panel becomes row 4. A layout that is not in the form leaves -1, and the panel would
    // then go in at row 0.
    m_recordForm->getLayoutPosition(m_amountRow, &valueRow, nullptr);
    m_recordForm->insertRow(valueRow + 1, m_calculator);
    m_listColumn->insertWidget(0, buildInstalments());
    QPushButton* generate = button("BtGerarParcelas", QStringLiteral("Gerar Parcelas"),
                                   QStringLiteral("Gerar Contas Parceladas"));
    // Taking the search button's own index puts the new button just before it.
    m_toolbar->insertWidget(m_toolbar->indexOf(m_searchButton), generate);
    connect(generate, &QPushButton::clicked, this, &Tfreceber::openInstalments);
    QPushButton* booklet = button("BtGerarCarne", QStringLiteral("Gerar Carnê"));
    m_searchFooter->insertWidget(1, booklet);
    connect(booklet, &QPushButton::clicked, this, &Tfreceber::printBooklet);
    // The signal comes from the application and reports focus changes in all of its windows, so
    // focusMoved() has to sort out those of this one.
    connect(qApp, &QApplication::focusChanged, this, &Tfreceber::focusMoved);
    finishSetup();
}

Tfreceber::~Tfreceber() {
    // Taking the window apart moves the focus; the handler must not run on what is left of it.
    disconnect(qApp, &QApplication::focusChanged, this, &Tfreceber::focusMoved);
    // The model reads the cursor inside m_orders, a value member that is destroyed before the base
    // class deletes the child widgets and objects. Left to the parent, the model would outlive its
    // cursor for a while, so it is taken off the grid and deleted here. Deleting a child also
    // removes it from its parent, so it is not deleted twice.
    m_ordersGrid->setModel(nullptr);
    delete m_ordersModel;
}

QWidget* Tfreceber::buildOrdersTab() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabOrdens"));
    m_ordersGrid = new QTableView(page);
    m_ordersGrid->setObjectName(QStringLiteral("GridOrdens"));
    m_ordersModel =
        new MaskedTableModel(m_orders.cursor(),
                             {{QStringLiteral("Data"), QStringLiteral("Data")},
                              {QStringLiteral("Codigo"), QStringLiteral("Nº OS")},
                              {QStringLiteral("CodVendedor"), QStringLiteral("Vendedor")},
                              {QStringLiteral("CodCliente"), QStringLiteral("Cód. Cliente")},
                              {QStringLiteral("NomeCliente"), QStringLiteral("Nome Cliente")},
                              {QStringLiteral("ForPagamento"), QStringLiteral("Forma Pagamento")},
                              {QStringLiteral("Desconto"), QStringLiteral("Desconto")},
                              {QStringLiteral("VrTotal"), QStringLiteral("Valor Total")}},
                             this);
    m_ordersModel->setMask(QStringLiteral("Codigo"), QStringLiteral("000000"));
    m_ordersModel->setMask(QStringLiteral("Desconto"), QStringLiteral("###,##0.00"));
    m_ordersModel->setMask(QStringLiteral("VrTotal"), QStringLiteral("###,##0.00"));
    m_ordersGrid->setModel(m_ordersModel);
    setUpRecordGrid(m_ordersGrid);
    m_ordersGrid->horizontalHeader()->setStretchLastSection(true);
    // Widths go by position in the column list above: 4 is NomeCliente and 5 is ForPagamento.
    // Moving a column there means changing these numbers too.
    m_ordersGrid->setColumnWidth(4, 300);
    m_ordersGrid->setColumnWidth(5, 140);
    bindGridToCursor(m_ordersGrid, m_ordersModel, m_context.messages);

    auto* selected = new QGroupBox(QStringLiteral("Ordem Serviço Selecionada: "), page);
    selected->setObjectName(QStringLiteral("GroupOrdem"));
    m_orderNumber = new QLabel(page);
    m_orderNumber->setObjectName(QStringLiteral("LabOSNumero"));
    m_orderCustomer = new ElidedLabel(page);
    m_orderCustomer->setObjectName(QStringLiteral("LabOSCliente"));
    m_orderTotal = new QLabel(page);
    m_orderTotal->setObjectName(QStringLiteral("LabOSValor"));
    QFont strong = m_orderTotal->font();
    strong.setBold(true);
    for (QLabel* label : {m_orderNumber, m_orderCustomer, m_orderTotal})
        label->setFont(strong);
    auto* form = new QFormLayout(selected);
    form->addRow(QStringLiteral("OS Nº"), m_orderNumber);
    form->addRow(QStringLiteral("Nome Cliente: "), m_orderCustomer);
    form->addRow(QStringLiteral("Valor Total a Receber: "), m_orderTotal);
    QPushButton* settle = button("BtQuitarOS", QStringLiteral("Quitar OS"));
    connect(settle, &QPushButton::clicked, this, &Tfreceber::settleOrder);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(selected, 1);
    bottom->addWidget(settle, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_ordersGrid, 1);
    layout->addLayout(bottom);

    // Moving to another row, a changed view and a posted record all end in the same slot, so the
    // labels keep up with the cursor whatever moved it.
    for (auto signal : {&Cursor::afterScroll, &Cursor::viewChanged, &Cursor::afterPost})
        connect(&m_orders.cursor(), signal, this, &Tfreceber::showOrder);
    // The cursor was opened before these connections existed, so the first order has to be shown
    // by hand.
    showOrder();
    return page;
}

// Builds two separate pieces: the holder with the button, which is returned to go beside the
// value, and the hidden panel, which is left in m_calculator for the constructor to place in the
// form.
QWidget* Tfreceber::buildCalculator() {
    auto* holder = new QWidget(this);
    m_calculatorButton =
        toolButton("BtCalculadora", QStringLiteral("Calculadora"),
                   QStringLiteral("accessories-calculator"), QStyle::SP_FileDialogInfoView);
    m_calculator = new QFrame(this);
    m_calculator->setObjectName(QStringLiteral("PanelCalculadora"));
    static_cast<QFrame*>(m_calculator)->setFrameShape(QFrame::StyledPanel);
    const auto box = [this](const char* name) {
        auto* edit = new QLineEdit(m_calculator);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setAlignment(Qt::AlignRight);
        edit->setMaximumWidth(110);
        // Wide enough for an amount such as 00.000,00 in the window's font, plus 12 pixels for the
        // frame and margins.
        edit->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.000,00")) + 12);
        return edit;
    };
    m_months = box("EdMeses");
    m_rate = box("EdTaxa");
    m_loan = box("EdValorEmprestimo");
    m_instalmentValue = box("EdPrestacao");
    m_instalmentValue->setReadOnly(true);
    // The box only shows the result, so Tab and the mouse pass it by.
    m_instalmentValue->setFocusPolicy(Qt::NoFocus);
    QToolButton* calculate = toolButton("BtCalcular", QStringLiteral("Calcular"),
                                        QStringLiteral("system-run"), QStyle::SP_DialogApplyButton);
    QToolButton* leave = toolButton("BtSairCalculadora", QStringLiteral("Sair da Calculadora!"),
                                    QStringLiteral("window-close"), QStyle::SP_DialogCloseButton);
    auto* layout = new QGridLayout(m_calculator);
    layout->setContentsMargins(4, 2, 4, 2);
    const QList<std::pair<QString, QLineEdit*>> rows{
        {QStringLiteral("Nº Meses"), m_months},
        {QStringLiteral("Taxa de Juros"), m_rate},
        {QStringLiteral("Valor Emprestimo"), m_loan},
        {QStringLiteral("Vr. Prestação"), m_instalmentValue},
    };
    // Two pairs a row, so that the panel stays narrow beside the value.
    for (int i = 0; i < rows.size(); ++i) {
        // The row is i / 2 and each pair takes two columns: i = 1 (the rate) gives row 0, columns
        // 2 and 3, and i = 2 (the loan) gives row 1, columns 0 and 1. Column 4 stays free for the
        // two buttons.
        layout->addWidget(new QLabel(rows.at(i).first, m_calculator), i / 2, (i % 2) * 2);
        layout->addWidget(rows.at(i).second, i / 2, (i % 2) * 2 + 1);
    }
    layout->addWidget(calculate, 0, 4);
    layout->addWidget(leave, 1, 4);
    m_calculator->hide();

    // Button and panel take turns: opening hides the button and leaving brings it back.
    connect(m_calculatorButton, &QToolButton::clicked, this, [this] {
        m_calculatorButton->hide();
        m_calculator->show();
        m_months->setFocus();
    });
    connect(calculate, &QToolButton::clicked, this, &Tfreceber::calculate);
    connect(leave, &QToolButton::clicked, this, [this] {
        m_calculator->hide();
        m_calculatorButton->show();
    });
    auto* holderLayout = new QHBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(m_calculatorButton);
    return holder;
}

// Passes on the boxes as typed and leaves the checking to LoanCalculator. On a refusal the
// instalment box keeps its previous figure. The result goes only into that box, not into the
// record's value.
void Tfreceber::calculate() {
    const LoanCalculator::Result result =
        LoanCalculator::calculate(m_months->text(), m_rate->text(), m_loan->text());
    if (!result.ok) {
        m_context.messages.warn(result.refusal);
        return;
    }
    m_instalmentValue->setText(result.instalment);
}

QWidget* Tfreceber::buildInstalments() {
    m_instalments = new QGroupBox(QStringLiteral("Gerar Parcelas - Carnê"), this);
    m_instalments->setObjectName(QStringLiteral("PanelParcelas"));
    const auto digits = [this](const char* name, int length) {
        auto* edit = new QLineEdit(m_instalments);
        edit->setObjectName(QString::fromLatin1(name));
        // Limits both the characters and the length: for 3 the pattern is [0-9]{0,3}, which takes
        // 0 to 999 and also an empty box.
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(length)), edit));
        return edit;
    };
    m_entryGroup = new QGroupBox(QStringLiteral("Com Entrada "), m_instalments);
    m_entryGroup->setObjectName(QStringLiteral("RadioGroup1"));
    auto* yes = new QRadioButton(QStringLiteral("Sim"), m_entryGroup);
    yes->setObjectName(QStringLiteral("RbEntradaSim"));
    auto* no = new QRadioButton(QStringLiteral("Não"), m_entryGroup);
    no->setObjectName(QStringLiteral("RbEntradaNao"));
    m_entryChoices = new QButtonGroup(this);
    // The enum value serves as the button's id, so the handler below can turn the clicked id
    // straight back into an Entry.
    m_entryChoices->addButton(yes, int(InstalmentPlan::Entry::Yes));
    m_entryChoices->addButton(no, int(InstalmentPlan::Entry::No));
    connect(m_entryChoices, &QButtonGroup::idClicked, this,
            [this](int id) { chooseEntry(InstalmentPlan::Entry(id)); });
    auto* entryLayout = new QHBoxLayout(m_entryGroup);
    entryLayout->addWidget(yes);
    entryLayout->addWidget(no);
    m_entrySummary = new QLabel(m_instalments);
    m_entrySummary->setObjectName(QStringLiteral("LabResumoParcelas"));
    m_entrySummary->hide();

    m_count = digits("DBNumeroParcela", 3);
    m_count->setText(QStringLiteral("1"));
    m_count->setMaximumWidth(60);
    // The "1" was set before the signal is connected, so the plan has to be given it here. Later
    // changes, typed or set by code, reach it through textChanged.
    m_plan.setCountText(m_count->text());
    connect(m_count, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_plan.setCountText(text); });
    m_instalmentAmount = new QLineEdit(QStringLiteral("0,00"), m_instalments);
    m_instalmentAmount->setObjectName(QStringLiteral("ValorParcela"));
    // Only digits and commas get in, so 1500,00 can be typed but 1.500,00 cannot.
    m_instalmentAmount->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9,]*")), m_instalmentAmount));
    m_instalmentAmount->setAlignment(Qt::AlignRight);
    m_instalmentAmount->setMaximumWidth(110);
    m_startDate = dateBox("MaskEdit7");
    m_document = digits("Edit3", 15);
    m_document->setMaximumWidth(120);
    m_customer = new PopupComboBox(m_instalments);
    m_customer->setObjectName(QStringLiteral("ComClientes"));
    m_customer->setValidator(new LetterCaseValidator(LetterCaseValidator::Case::Upper, m_customer));
    m_customer->lineEdit()->setMaxLength(60);
    // The list stays empty if the names cannot be read.
    m_customer->setFill([this] {
        QStringList names;
        run([&] { names = LedgerLists::customerNames(m_context.db); });
        return names;
    });
    m_instalmentReference = new QLineEdit(m_instalments);
    m_instalmentReference->setObjectName(QStringLiteral("ParcelaRef"));
    m_instalmentReference->setValidator(
        new LetterCaseValidator(LetterCaseValidator::Case::Upper, m_instalmentReference));
    m_instalmentReference->setMaxLength(30);
    m_instalmentNotes = new QLineEdit(m_instalments);
    m_instalmentNotes->setObjectName(QStringLiteral("Observacao"));

    QPushButton* generate = button("BtGerarParcelaAgora", QStringLiteral("Gerar Parcela Agora"));
    connect(generate, &QPushButton::clicked, this, &Tfreceber::generateInstalments);
    QToolButton* close = toolButton("BtFecharParcelas", QStringLiteral("Fechar"),
                                    QStringLiteral("window-close"), QStyle::SP_TitleBarCloseButton);
    close->setText(QStringLiteral("X"));
    connect(close, &QToolButton::clicked, this, &Tfreceber::closeInstalments);

    auto* form = new QGridLayout;
    const auto label = [this](const QString& text) { return new QLabel(text, m_instalments); };
    form->addWidget(label(QStringLiteral("Nº Documento")), 0, 0);
    form->addWidget(m_document, 0, 1);
    form->addWidget(label(QStringLiteral("Data Emissão")), 0, 2);
    form->addWidget(m_startDate, 0, 3);
    form->addWidget(label(QStringLiteral("Nº Parcelas")), 1, 0);
    form->addWidget(m_count, 1, 1);
    form->addWidget(label(QStringLiteral("Valor Parcela R$")), 1, 2);
    form->addWidget(m_instalmentAmount, 1, 3);
    form->addWidget(label(QStringLiteral("Cliente (Credor)")), 2, 0);
    form->addWidget(m_customer, 2, 1, 1, 3);
    form->addWidget(label(QStringLiteral("Referência")), 3, 0);
    form->addWidget(m_instalmentReference, 3, 1, 1, 3);
    form->addWidget(label(QStringLiteral("Observações")), 4, 0);
    form->addWidget(m_instalmentNotes, 4, 1, 1, 3);
    form->addWidget(close, 0, 4, Qt::AlignRight | Qt::AlignTop);
    form->setColumnStretch(3, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_entryGroup);
    bottom->addWidget(m_entrySummary);
    bottom->addStretch();
    bottom->addWidget(generate, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(m_instalments);
    // Controls made by helpers that take no parent here, such as the date box and the buttons,
    // become children of the panel by joining its layout. focusMoved() relies on that to tell
    // whether the focus is still inside.
    layout->addLayout(form);
    layout->addLayout(bottom);
    m_instalments->hide();

    // The keyboard goes through the panel in reading order.
    QWidget* order[] = {m_document,
                        m_startDate,
                        m_count,
                        m_instalmentAmount,
                        m_customer,
                        m_instalmentReference,
                        m_instalmentNotes,
                        yes,
                        no,
                        generate};
    // Links each control to the one before it, so ten controls take nine calls. It comes after the
    // layouts because setTabOrder() needs both widgets in the same window.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    return m_instalments;
}

// Only the date is set afresh; the other boxes keep what they held when the panel was last closed.
// The panel is shown before the focus is moved, since a hidden box cannot take it at once.
void Tfreceber::openInstalments() {
    m_startDate->setText(Dates::toText(m_context.clock.today()));
    m_instalments->show();
    m_document->setFocus();
}

void Tfreceber::closeInstalments() {
    m_instalments->hide();
}

// The summary uses the count as it stands at the click. It does not follow later typing, but
// moving from the group to the count box hides it through focusMoved().
void Tfreceber::chooseEntry(InstalmentPlan::Entry entry) {
    m_plan.setEntry(entry);
    m_entrySummary->setText(InstalmentPlan::summary(entry, m_count->text()));
    m_entrySummary->show();
}

// Leaving the radio group hides its summary; leaving the panel for another control of the
// window closes it.
void Tfreceber::focusMoved(QWidget* from, QWidget* to) {
    // No target means that the application lost the focus, and another window may be a message or
    // a list that dropped down. Neither counts as leaving the panel, so it stays open.
    if (!to || to->window() != this)
        return;
    if (from && m_entryGroup->isAncestorOf(from) && !m_entryGroup->isAncestorOf(to))
        m_entrySummary->hide();
    if (m_instalments->isVisible() && from && m_instalments->isAncestorOf(from) &&
        !m_instalments->isAncestorOf(to))
        closeInstalments();
}

// Checks the start date as the focus leaves it. The warning neither clears the box nor holds the
// focus there, and the event still goes on to the base.
bool Tfreceber::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_startDate && event->type() == QEvent::FocusOut) {
        const DateEntry typed(m_startDate->text());
        if (typed.isInvalid())
            m_context.messages.warn(InstalmentPlan::InvalidDateMessage);
    }
    return LedgerWindow::eventFilter(watched, event);
}

// Works in steps that each depend on the one before: the book must agree to list all records, then
// the plan must write the instalments, and only then is the book told and the panel closed. A stop
// at either of the first two returns early and does not close the panel or clear its boxes.
void Tfreceber::generateInstalments() {
    bool listed = false;
    run([&] { listed = m_book->chooseRecord(RecordChoice::All); });
    if (!listed)
        return;
    // The values are matched by position and all are text, so two swapped ones would still
    // compile. The count and the choice of a down payment are not among them: the plan already got
    // those from textChanged and chooseEntry().
    const InstalmentPlan::Input input{m_startDate->text(),        m_document->text(),
                                      m_customer->currentText(),  m_instalmentReference->text(),
                                      m_instalmentAmount->text(), m_instalmentNotes->text()};
    bool generated = false;
    run([&] { generated = m_plan.generate(input); });
    if (!generated)
        return;
    run([this] { m_book->instalmentsWritten(); });
    closeInstalments();
}

void Tfreceber::printBooklet() {
    // The booklet covers whatever the book lists at this moment, so the search in force decides
    // which instalments are printed.
    const PaymentBooklet booklet(m_book->list(), PixSettings(m_context.db));
    showReport(booklet.definition(), ReportPreview::Zoom::WholePage);
}

void Tfreceber::showOrder() {
    m_orderNumber->setText(m_orders.number());
    m_orderCustomer->setText(m_orders.customer());
    m_orderTotal->setText(m_orders.total());
}

// The labels are not refreshed here; they change when the cursor signals that its record or view
// did.
void Tfreceber::settleOrder() {
    run([this] { m_orders.settle(); });
}

void Tfreceber::tabChanged(int index) {
    // The orders are read again each time their tab is opened. Asking for the tab's index, instead
    // of assuming 1, keeps this right if tabs are added or moved.
    if (index == m_tabs->indexOf(m_ordersTab))
        run([this] { m_orders.cursor().refresh(); });
    LedgerWindow::tabChanged(index);
}

void Tfreceber::done(int result) {
    // Closing the cursor may still send signals, and showOrder() should not run on orders that are
    // being closed. This drops only the connections to the window itself; the grid and its model
    // keep theirs.
    disconnect(&m_orders.cursor(), nullptr, this, nullptr);
    run([this] { m_orders.close(); });
    LedgerWindow::done(result);
}
