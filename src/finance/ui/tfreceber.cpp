#include "finance/ui/tfreceber.h"

#include <QFormLayout>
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
#include "common/ui/recordgrid.h"
#include "finance/core/loancalculator.h"
#include "finance/core/maskedtablemodel.h"
#include "shell/core/appcontext.h"
#include "shell/ui/cursorgrid.h"

Tfreceber::Tfreceber(AppContext& context, QWidget* parent)
    : LedgerWindow(LedgerProfile::receivables(), context, parent)
    , m_orders(context.db, context.clock, context.messages) {
    setObjectName(QStringLiteral("Tfreceber"));
    run([this] { m_orders.open(); });
    m_ordersTab = buildOrdersTab();
    m_tabs->insertTab(1, m_ordersTab, QStringLiteral("Ordem de Serviços a Receber"));
    m_tabs->setCurrentIndex(0);
    m_amountRow->insertWidget(1, buildCalculator());
    finishSetup();
}

Tfreceber::~Tfreceber() {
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
    m_ordersGrid->setColumnWidth(4, 260);
    bindGridToCursor(m_ordersGrid, m_ordersModel, m_context.messages);

    auto* selected = new QGroupBox(QStringLiteral("Ordem Serviço Selecionada: "), page);
    selected->setObjectName(QStringLiteral("GroupOrdem"));
    m_orderNumber = new QLabel(page);
    m_orderNumber->setObjectName(QStringLiteral("LabOSNumero"));
    m_orderCustomer = new QLabel(page);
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

    for (auto signal : {&Cursor::afterScroll, &Cursor::viewChanged, &Cursor::afterPost})
        connect(&m_orders.cursor(), signal, this, &Tfreceber::showOrder);
    showOrder();
    return page;
}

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
        return edit;
    };
    m_months = box("EdMeses");
    m_rate = box("EdTaxa");
    m_loan = box("EdValorEmprestimo");
    m_instalmentValue = box("EdPrestacao");
    m_instalmentValue->setReadOnly(true);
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
    int column = 0;
    for (const auto& [caption, edit] : rows) {
        layout->addWidget(new QLabel(caption, m_calculator), 0, column);
        layout->addWidget(edit, 1, column++);
    }
    layout->addWidget(calculate, 1, column++);
    layout->addWidget(leave, 1, column);
    m_calculator->hide();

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
    holderLayout->addWidget(m_calculator);
    return holder;
}

void Tfreceber::calculate() {
    const LoanCalculator::Result result =
        LoanCalculator::calculate(m_months->text(), m_rate->text(), m_loan->text());
    if (!result.ok) {
        m_context.messages.warn(result.refusal);
        return;
    }
    m_instalmentValue->setText(result.instalment);
}

void Tfreceber::showOrder() {
    m_orderNumber->setText(m_orders.number());
    m_orderCustomer->setText(m_orders.customer());
    m_orderTotal->setText(m_orders.total());
}

void Tfreceber::settleOrder() {
    run([this] { m_orders.settle(); });
}

void Tfreceber::tabChanged(int index) {
    if (index == m_tabs->indexOf(m_ordersTab))
        run([this] { m_orders.cursor().refresh(); });
    LedgerWindow::tabChanged(index);
}

void Tfreceber::done(int result) {
    disconnect(&m_orders.cursor(), nullptr, this, nullptr);
    run([this] { m_orders.close(); });
    LedgerWindow::done(result);
}
