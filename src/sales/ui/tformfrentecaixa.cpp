/*
 * Runs the checkout screen: it builds the widgets in code, turns keys, clicks and focus changes
 * into calls on m_till, and redraws from what m_till then holds. The boxes keep only text not yet
 * handed over, and showSale() reloads labels, boxes and grid after a change. Commands that alter
 * the sale go through run(), which first stores what was typed in the customer panel. An event
 * filter on the children lets handleKey() see a key before the focused box does. Esc, F12 and the
 * title bar lead to leaveTill(), where m_till decides whether the window may close.
 */
#include "sales/ui/tformfrentecaixa.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QGuiApplication>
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
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "common/ui/recordgrid.h"
#include "common/numberformat.h"
#include "products/core/productlookup.h"
#include "products/ui/tfconsulta.h"
#include "registries/ui/tf_pesquisa.h"
#include "registries/ui/tformcadastro.h"
#include "common/ui/elidedlabel.h"
#include "reporting/qrencoder.h"
#include "shell/core/appcontext.h"
#include "shell/ui/databaseerrorbox.h"
#include "shell/ui/lettercasevalidator.h"

namespace {

const QString Money = QStringLiteral("########0.00");
// As wide as the code with its quiet zone.
constexpr int PixPanelWidth = 260;
constexpr int PixMargin = 6;
// The most the code takes on the screen, in pixels.
constexpr int PixCodeSide = 220;

// The default argument is evaluated at each call, so a caller that passes nothing gets a label of
// its own. The title passes an ElidedLabel instead, which is then styled the same way.
QLabel* bigLabel(const QString& name, int pointSize, QLabel* label = new QLabel) {
    label->setObjectName(name);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLineEdit* field(const QString& name, int maxLength = 0) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

bool isEnter(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

const QString TFormFrenteCaixa::WelcomeText = QStringLiteral("SEJA BEM VINDO!!!");

TFormFrenteCaixa::TFormFrenteCaixa(AppContext& context, const LoggedUser& user, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_user(user)
    , m_accounts(context.db, context.settings)
    , m_till(context.db, context.clock, m_accounts)
    , m_printouts(context, this) {
    setObjectName(QStringLiteral("TFormFrenteCaixa"));
    setWindowTitle(QStringLiteral("Caixa"));
    m_printouts.setOperatorName(user.name);

    auto* left = new QVBoxLayout;
    left->addWidget(buildTitleArea());
    left->addWidget(buildCustomerPanel());
    left->addWidget(buildDiscountPanel());
    left->addWidget(buildPasswordPanel());

    m_grid = new QTableWidget(0, 5);
    m_grid->setObjectName(QStringLiteral("GridItens"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição"),
                                       QStringLiteral("QT"), QStringLiteral("Unitário"),
                                       QStringLiteral("Total")});
    setUpRecordGrid(m_grid);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The PIX code stands beside the payment panel and reaches down along the items, which give
    // it their room while the sale is being paid.
    auto* paying = new QVBoxLayout;
    paying->addWidget(buildPaymentPanel());
    paying->addWidget(m_grid, 1);
    auto* beside = new QHBoxLayout;
    beside->addLayout(paying, 1);
    beside->addWidget(buildPixPanel(), 0, Qt::AlignTop);
    left->addLayout(beside, 1);
    left->addWidget(buildEntryRow());

    auto* hint =
        new QLabel(QStringLiteral("Clique com o botão direito na tela p/ opção dos menus"));
    hint->setObjectName(QStringLiteral("LabDica"));
    left->addWidget(hint);

    // The window is this layout's parent, so once the left side and the side bar are added it owns
    // the widgets built above, which had no parent until now.
    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addWidget(buildSideBar());

    m_welcomeTimer = new QTimer(this);
    m_welcomeTimer->setInterval(1000);
    connect(m_welcomeTimer, &QTimer::timeout, this, &TFormFrenteCaixa::welcomeTick);

    // Comes after the layouts are in place: findChildren() sees only widgets that already belong
    // to the window. openTill() is last because it fills the labels, boxes and grid made above.
    watchKeys();
    resize(1024, 700);
    openTill();
}

TFormFrenteCaixa::~TFormFrenteCaixa() = default;

QWidget* TFormFrenteCaixa::buildTitleArea() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    // A product's description can be longer than the screen is wide: it is cut, never widening
    // the till.
    m_title = bigLabel(QStringLiteral("LabTitulo"), 22, new ElidedLabel);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFrameShape(QFrame::Panel);
    m_title->setFrameShadow(QFrame::Sunken);
    m_title->setMinimumHeight(56);
    m_title->setStyleSheet(QStringLiteral("background:#0b3d6e; color:white;"));
    layout->addWidget(m_title);

    auto* prices = new QHBoxLayout;
    prices->addWidget(new QLabel(QStringLiteral("Preço Unitário:")));
    m_unitPrice = bigLabel(QStringLiteral("LabPrecoUnitario"), 16);
    m_unitPrice->setMinimumWidth(160);
    prices->addWidget(m_unitPrice);
    prices->addStretch();
    prices->addWidget(new QLabel(QStringLiteral("Total Item:")));
    m_itemTotal = bigLabel(QStringLiteral("LabTotalItem"), 16);
    m_itemTotal->setMinimumWidth(160);
    m_itemTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    prices->addWidget(m_itemTotal);
    layout->addLayout(prices);
    return box;
}

QWidget* TFormFrenteCaixa::buildCustomerPanel() {
    m_customerPanel = new QGroupBox(QStringLiteral("Cliente"));
    m_customerPanel->setObjectName(QStringLiteral("PanCliente"));
    auto* form = new QFormLayout;
    m_customerCode = field(QStringLiteral("EdCodCliente"), 10);
    m_customerName = field(QStringLiteral("EdNomeCliente"));
    m_customerName->setReadOnly(true);
    m_sellerCode = field(QStringLiteral("EdCodVendedor"), 10);
    m_remarks = field(QStringLiteral("EdObs"), 255);
    m_panelOperator = new ElidedLabel;
    m_panelOperator->setObjectName(QStringLiteral("LabOperadorCliente"));
    m_panelOperator->setText(QStringLiteral("Operador (a) ") + m_user.name);

    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(m_customerCode);
    auto* search = new QPushButton(QStringLiteral("Buscar (F8)"));
    search->setObjectName(QStringLiteral("BtBuscarCliente"));
    search->setToolTip(QStringLiteral("Buscar Cliente!"));
    // A button that takes no focus leaves the cursor in the box being typed in. No FocusOut then
    // reaches eventFilter() on a click, and the button's own handler is the only one to run. The
    // till's other buttons follow the same rule.
    search->setFocusPolicy(Qt::NoFocus);
    connect(search, &QPushButton::clicked, this, &TFormFrenteCaixa::customerSearch);
    codeRow->addWidget(search);
    form->addRow(QStringLiteral("Cód. Cliente:"), codeRow);
    form->addRow(QStringLiteral("Nome:"), m_customerName);
    form->addRow(QStringLiteral("Cód. Vendedor:"), m_sellerCode);
    form->addRow(QStringLiteral("Observações:"), m_remarks);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_panelOperator, 1);
    auto* confirm = new QPushButton(QStringLiteral("Comfirmar (F9)"));
    confirm->setObjectName(QStringLiteral("BtComfirmarCliente"));
    confirm->setFocusPolicy(Qt::NoFocus);
    connect(confirm, &QPushButton::clicked, this, &TFormFrenteCaixa::confirmCustomerPanel);
    auto* close = new QPushButton(QStringLiteral("x"));
    close->setObjectName(QStringLiteral("BtFecharCliente"));
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QPushButton::clicked, this, &TFormFrenteCaixa::hideCustomerPanel);
    buttons->addWidget(confirm);
    buttons->addWidget(close);
    form->addRow(buttons);
    m_customerPanel->setLayout(form);
    m_customerPanel->hide();
    return m_customerPanel;
}

QWidget* TFormFrenteCaixa::buildDiscountPanel() {
    m_discountPanel = new QGroupBox(QStringLiteral("Desconto"));
    m_discountPanel->setObjectName(QStringLiteral("PanDesconto"));
    auto* row = new QHBoxLayout(m_discountPanel);
    row->addWidget(new QLabel(QStringLiteral("Valor Desconto R$ :")));
    m_discount = field(QStringLiteral("EdDesconto"), 14);
    row->addWidget(m_discount);
    auto* confirm = new QPushButton(QStringLiteral("Comfirmar (F1)"));
    confirm->setObjectName(QStringLiteral("BtComfirmarDesconto"));
    confirm->setFocusPolicy(Qt::NoFocus);
    connect(confirm, &QPushButton::clicked, this, &TFormFrenteCaixa::confirmDiscount);
    auto* close = new QPushButton(QStringLiteral("Fechar (x)"));
    close->setObjectName(QStringLiteral("BtFecharDesconto"));
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QPushButton::clicked, this, &TFormFrenteCaixa::closeDiscount);
    row->addWidget(confirm);
    row->addWidget(close);
    m_discountPanel->hide();
    return m_discountPanel;
}

QWidget* TFormFrenteCaixa::buildPaymentPanel() {
    m_paymentPanel = new QGroupBox(QStringLiteral("Forma de Pagamento"));
    m_paymentPanel->setObjectName(QStringLiteral("PanPagamento"));
    auto* layout = new QVBoxLayout(m_paymentPanel);
    auto* group = new QGroupBox(QStringLiteral("Selecione o Tipo Recebimento"));
    group->setObjectName(QStringLiteral("RgFormaPagamento"));
    auto* grid = new QGridLayout(group);
    // Thirteen forms make five rows: kept close so the till still fits its screen.
    grid->setVerticalSpacing(0);
    m_forms = new QButtonGroup(this);
    const QList<Till::PaymentForm>& forms = Till::paymentForms();
    // Rounded up: 13 forms give (13 + 2) / 3 = 5 rows. The radios then run down the columns, so
    // form 7 lands on row 7 % 5 = 2 of column 7 / 5 = 1.
    const int rows = (static_cast<int>(forms.size()) + 2) / 3;
    for (int i = 0; i < forms.size(); ++i) {
        auto* radio = new QRadioButton(forms.at(i).caption);
        radio->setObjectName(QStringLiteral("RbForma%1").arg(i));
        // The id is the form's index in Till::paymentForms(); paymentChosen() and
        // selectCurrentForm() use it to get from the button to the form and back.
        m_forms->addButton(radio, i);
        grid->addWidget(radio, i % rows, i / rows);
    }
    // idClicked comes from the user's own choice, not from setChecked(), so selectCurrentForm()
    // can mark the sale's form without choosing it anew.
    connect(m_forms, &QButtonGroup::idClicked, this, &TFormFrenteCaixa::paymentChosen);
    layout->addWidget(group);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Valor Recebido R$:")));
    m_received = field(QStringLiteral("EdValorRecebido"), 14);
    m_received->setToolTip(
        QStringLiteral("Entre com valor recebido e tecle enter para calculo do troco!"));
    m_received->setAlignment(Qt::AlignRight);
    // textEdited is silent when the program sets the text, so the methods that fill this box call
    // showChange() or write the change themselves.
    connect(m_received, &QLineEdit::textEdited, this, [this] { showChange(); });
    row->addWidget(m_received);
    auto* close = new QPushButton(QStringLiteral("Comfirmar Finalização (F11)"));
    close->setObjectName(QStringLiteral("BtFinalizar"));
    close->setToolTip(QStringLiteral("Clique aqui para finalizar a venda iniciada!"));
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QPushButton::clicked, this, &TFormFrenteCaixa::closeSale);
    row->addWidget(close);
    layout->addLayout(row);
    m_paymentPanel->hide();
    return m_paymentPanel;
}

QWidget* TFormFrenteCaixa::buildPixPanel() {
    m_pixPanel = new QFrame;
    m_pixPanel->setObjectName(QStringLiteral("PanPix"));
    m_pixPanel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(m_pixPanel);
    layout->setContentsMargins(PixMargin, PixMargin, PixMargin, PixMargin);
    layout->setSpacing(4);
    m_pixCode = new QLabel;
    m_pixCode->setObjectName(QStringLiteral("ImgQrPix"));
    m_pixCode->setAlignment(Qt::AlignCenter);
    m_pixCaption = new QLabel;
    m_pixCaption->setObjectName(QStringLiteral("LabLegendaPix"));
    m_pixCaption->setAlignment(Qt::AlignCenter);
    m_pixCaption->setWordWrap(true);
    m_pixText = field(QStringLiteral("EdPixCopiaCola"));
    m_pixText->setReadOnly(true);
    m_pixText->setFocusPolicy(Qt::NoFocus);
    m_pixText->setToolTip(QStringLiteral("PIX Copia e Cola: tecle F10 para copiar"));
    m_pixCopy = new QPushButton(QStringLiteral("Copiar (F10)"));
    m_pixCopy->setObjectName(QStringLiteral("BtCopiarPix"));
    m_pixCopy->setToolTip(QStringLiteral("Copiar o PIX Copia e Cola"));
    m_pixCopy->setFocusPolicy(Qt::NoFocus);
    connect(m_pixCopy, &QPushButton::clicked, this, &TFormFrenteCaixa::copyPix);
    auto* copy = new QHBoxLayout;
    copy->addWidget(m_pixText, 1);
    copy->addWidget(m_pixCopy);
    layout->addWidget(m_pixCode);
    layout->addWidget(m_pixCaption);
    layout->addLayout(copy);
    layout->addStretch();
    m_pixPanel->setFixedWidth(PixPanelWidth);
    m_pixPanel->hide();
    return m_pixPanel;
}

QWidget* TFormFrenteCaixa::buildPasswordPanel() {
    m_passwordPanel = new QGroupBox;
    m_passwordPanel->setObjectName(QStringLiteral("PanSenha"));
    auto* layout = new QHBoxLayout(m_passwordPanel);
    layout->addWidget(
        new QLabel(QStringLiteral("Digite A senha do Usuário (SUP) para Cancelar !")));
    m_password = field(QStringLiteral("EdSenha"), UserAccounts::MaxPasswordLength);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setValidator(new LetterCaseValidator(LetterCaseValidator::Case::Upper, m_password));
    layout->addWidget(m_password);
    auto* ok = new QPushButton(QStringLiteral("&Ok (F7)"));
    ok->setObjectName(QStringLiteral("BtOkSenha"));
    ok->setFocusPolicy(Qt::NoFocus);
    connect(ok, &QPushButton::clicked, this, &TFormFrenteCaixa::confirmPassword);
    auto* cancel = new QPushButton(QStringLiteral("Cancela&r"));
    cancel->setObjectName(QStringLiteral("BtCancelarSenha"));
    cancel->setFocusPolicy(Qt::NoFocus);
    connect(cancel, &QPushButton::clicked, this, &TFormFrenteCaixa::cancelPassword);
    layout->addWidget(ok);
    layout->addWidget(cancel);
    m_passwordPanel->hide();
    return m_passwordPanel;
}

QWidget* TFormFrenteCaixa::buildEntryRow() {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Quantidade:")));
    m_quantity = field(QStringLiteral("EdQtd"), 10);
    m_quantity->setMaximumWidth(90);
    m_quantity->setAlignment(Qt::AlignRight);
    row->addWidget(m_quantity);
    row->addWidget(new QLabel(QStringLiteral("Código do Produto:")));
    m_code = field(QStringLiteral("EdCodigo"), 13);
    m_code->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,13}")), m_code));
    QFont font = m_code->font();
    font.setPointSize(16);
    m_code->setFont(font);
    row->addWidget(m_code, 1);
    return box;
}

QPushButton* TFormFrenteCaixa::addButton(const QString& name, const QString& caption,
                                         const QString& hint, void (TFormFrenteCaixa::*slot)()) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, slot);
    return button;
}

QWidget* TFormFrenteCaixa::buildSideBar() {
    auto* bar = new QWidget;
    bar->setFixedWidth(300);
    auto* layout = new QVBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* sale = new QGroupBox;
    auto* saleLayout = new QVBoxLayout(sale);
    m_saleNumber = bigLabel(QStringLiteral("LabVenda"), 12);
    m_saleNumber->setCursor(Qt::PointingHandCursor);
    // A label has no clicked signal, so eventFilter() takes the mouse release on it as one.
    // watchKeys() installs the same filter again later; Qt keeps a filter once per object, so a
    // click is still handled once.
    m_saleNumber->installEventFilter(this);
    m_date = new QLabel;
    m_date->setObjectName(QStringLiteral("LabData"));
    m_seller = new QLabel;
    m_seller->setObjectName(QStringLiteral("LabVendedor"));
    m_customer = new ElidedLabel;
    m_customer->setObjectName(QStringLiteral("LabCliente"));
    m_operator = new ElidedLabel;
    m_operator->setText(QStringLiteral("Operador: ") + m_user.name);
    m_operator->setObjectName(QStringLiteral("LabOperador"));
    saleLayout->addWidget(m_saleNumber);
    saleLayout->addWidget(m_date);
    saleLayout->addWidget(m_customer);
    saleLayout->addWidget(m_seller);
    saleLayout->addWidget(m_operator);
    layout->addWidget(sale);

    layout->addWidget(new QLabel(QStringLiteral("Total da Venda R$")));
    m_total = bigLabel(QStringLiteral("LabTotal"), 28);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total->setStyleSheet(QStringLiteral("color:#0b3d6e;"));
    layout->addWidget(m_total);
    layout->addWidget(new QLabel(QStringLiteral("Troco R$")));
    m_change = bigLabel(QStringLiteral("LabTroco"), 22);
    m_change->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_change->setStyleSheet(QStringLiteral("color:#a01010;"));
    layout->addWidget(m_change);

    auto* buttons = new QGridLayout;
    const auto place = [buttons](QPushButton* button, int row, int column) {
        button->setMinimumHeight(34);
        buttons->addWidget(button, row, column);
    };
    place(addButton(QStringLiteral("BtNovaVenda"), QStringLiteral("Nova Venda (F5)"),
                    QStringLiteral("Iniciar uma nova venda"), &TFormFrenteCaixa::newSale),
          0, 0);
    place(addButton(QStringLiteral("BtFinalizarVenda"), QStringLiteral("Finalizar (F6)"),
                    QStringLiteral("Finalizar a venda"), &TFormFrenteCaixa::finalise),
          0, 1);
    m_paymentButton =
        addButton(QStringLiteral("BtFormaPg"), QStringLiteral("Forma Pg (F2)"),
                  QStringLiteral("Outras Formas de Pagamento"), &TFormFrenteCaixa::paymentKey);
    // A click flips the checked state before the slot runs. paymentKey() then sets it from the
    // panel, so F2, which goes past the button, keeps the two in step as well.
    m_paymentButton->setCheckable(true);
    place(m_paymentButton, 1, 0);
    place(addButton(QStringLiteral("BtDesconto"), QStringLiteral("Desconto (F1)"),
                    QStringLiteral("Desconto na venda"), &TFormFrenteCaixa::discountKey),
          1, 1);
    place(addButton(QStringLiteral("BtBuscaProduto"), QStringLiteral("F3 - Busca Produto "),
                    QStringLiteral("Buscar produto pela descrição"),
                    &TFormFrenteCaixa::productLookup),
          2, 0);
    place(addButton(QStringLiteral("BtExcluirItem"), QStringLiteral("Excluir Item"),
                    QStringLiteral("Excluir Produtos"), &TFormFrenteCaixa::removeItem),
          2, 1);
    place(addButton(QStringLiteral("BtCancelar"), QStringLiteral("Cancelar (F4)"),
                    QStringLiteral("Cancelar a Compra"), &TFormFrenteCaixa::cancelSale),
          3, 0);
    place(addButton(QStringLiteral("BtComfirmarFinalizacao"),
                    QStringLiteral("Comfirmar Finalização (F11)"),
                    QStringLiteral("Clique aqui para finalizar a venda iniciada!"),
                    &TFormFrenteCaixa::closeSale),
          3, 1);
    place(addButton(QStringLiteral("BtCupom"), QStringLiteral("Cupom Ñ Fiscal"),
                    QStringLiteral("Imprimir cupom Impressora Não fiscal! Atalho Ctrl+P"),
                    &TFormFrenteCaixa::printCoupon),
          4, 0);
    place(addButton(QStringLiteral("BtImprimirA4"), QStringLiteral("Imprimir A4"),
                    QStringLiteral("Imprimir Papel A4 Impressora jato tinta, Laser! Ctrl+A"),
                    &TFormFrenteCaixa::printA4),
          4, 1);
    place(addButton(QStringLiteral("BtSair"), QStringLiteral("Sair (F12)"),
                    QStringLiteral("Sair Tela de Venda!"), &TFormFrenteCaixa::leaveTill),
          5, 0);
    layout->addLayout(buttons);
    layout->addStretch();

    m_welcome = bigLabel(QStringLiteral("LabBemVindo"), 14);
    m_welcome->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_welcome);
    return bar;
}

// The filter goes on each child that exists now, inner parts such as the grid's viewport included.
// It must therefore run after the builders: a widget added later would get its keys before
// handleKey() does.
void TFormFrenteCaixa::watchKeys() {
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

// Types the greeting letter by letter: an empty label gives "S", then "SE", up to the whole 17
// characters. The next call has nothing to add and returns an empty text, which starts the round
// again, so at one tick a second a round takes 18 seconds. A text that is not a beginning of the
// greeting also restarts it.
QString TFormFrenteCaixa::nextWelcome(const QString& shown) {
    if (shown.size() >= WelcomeText.size() || !WelcomeText.startsWith(shown))
        return {};
    return WelcomeText.left(shown.size() + 1);
}

void TFormFrenteCaixa::welcomeTick() {
    m_welcome->setText(nextWelcome(m_welcome->text()));
}

// Typed text is stored before the command because many commands call showSale(), which writes the
// sale's values over the boxes and clears their modified marks. If storing throws, the command is
// not reached. Calls may nest, as when cancelSale() calls leaveTill(): the inner one finds the
// marks cleared and stores nothing twice.
void TFormFrenteCaixa::run(const std::function<void()>& command) {
    runShowingDatabaseErrors(m_context.messages, [this, &command] {
        storeTyped();
        command();
    });
}

void TFormFrenteCaixa::keepTyped() {
    runShowingDatabaseErrors(m_context.messages, [this] { storeTyped(); });
}

// The customer panel is bound to the sale: what was typed in it reaches the sale by every way
// the panel is left, not only by its own Enter and F9 (hiding it, a click elsewhere, a scanned
// item, any other command, closing the till). Each box is taken once per change.
void TFormFrenteCaixa::storeTyped() {
    if (m_sellerCode->isModified()) {
        // The mark is cleared before the value is handed over, so a value that is refused or fails
        // is reported once and not sent again by the next command.
        m_sellerCode->setModified(false);
        const Till::Refusal refusal = m_till.setSeller(m_sellerCode->text());
        if (refusal.refused())
            inform(refusal.message);
    }
    if (m_remarks->isModified()) {
        m_remarks->setModified(false);
        const Till::Refusal refusal = m_till.setRemarks(m_remarks->text());
        if (refusal.refused())
            inform(refusal.message);
    }
    if (m_customerCode->isModified()) {
        m_customerCode->setModified(false);
        // A blank code is not looked up: the sale keeps its customer, and the next showSale() puts
        // that customer's code back in the box.
        if (!m_customerCode->text().trimmed().isEmpty())
            takeCustomerCode();
    }
}

void TFormFrenteCaixa::inform(const QString& text) {
    m_context.messages.inform(text, QStringLiteral("Atenção"));
}

// The opening of the till: the last sale decides between a new sale and the one left open.
void TFormFrenteCaixa::openTill() {
    m_code->clear();
    m_quantity->setText(QStringLiteral("01"));
    m_title->clear();
    m_unitPrice->clear();
    m_itemTotal->setText(QStringLiteral("0,00"));
    m_welcome->clear();
    m_welcomeTimer->start();
    // Nothing has been typed yet, so run() has nothing to store and m_till.open() comes first.
    run([this] {
        const Till::Status status = m_till.open();
        showSale();
        if (m_till.newSaleOpened()) {
            m_received->setText(QStringLiteral("0,00"));
            m_change->setText(QStringLiteral("0,00"));
            m_title->setText(Till::TitleFree);
            m_customerPanel->show();
            m_customerCode->setFocus();
        } else {
            showStatus(status);
            m_code->setFocus();
        }
    });
}

// Rewrites the sale's labels, the boxes of the customer panel and the grid from what m_till holds
// now. setText() also marks the boxes unmodified, so text not yet stored is lost here; it has to
// be stored beforehand, as run() does. Title, received amount and change are left to the caller.
void TFormFrenteCaixa::showSale() {
    const Till::Header h = m_till.header();
    m_saleNumber->setText(QStringLiteral("Venda Nº: ") +
                          (h.key ? Till::numberText(h.number) : QString()));
    m_date->setText(QStringLiteral("Data: ") + h.date.toString(QStringLiteral("dd/MM/yyyy")));
    m_seller->setText(QStringLiteral("Cod. Vendedor: ") +
                      (h.sellerCode.isNull()
                           ? QString()
                           : NumberFormat::format(h.sellerCode.toDouble(), QStringLiteral("000"))));
    m_total->setText(Till::moneyText(h.total));
    m_customerCode->setText(h.customerCode.isNull()
                                ? QString()
                                : NumberFormat::format(h.customerCode.toDouble(), QString()));
    m_customerName->setText(h.customerName);
    m_customer->setText(QStringLiteral("Cliente: ") + h.customerName);
    m_sellerCode->setText(h.sellerCode.isNull()
                              ? QString()
                              : NumberFormat::format(h.sellerCode.toDouble(), QString()));
    m_remarks->setText(h.remarks);

    const QList<Till::Item> items = m_till.items();
    m_grid->setRowCount(static_cast<int>(items.size()));
    for (int row = 0; row < items.size(); ++row) {
        const Till::Item& item = items.at(row);
        // A row without a product code still shows its description, but price and total stay
        // blank, so no zero amount stands where there is no product.
        const bool empty = item.code.isNull();
        const QStringList texts{
            empty ? QString()
                  : NumberFormat::format(item.code.toDouble(), QStringLiteral("0000000000000")),
            item.description,
            item.quantity.isNull()
                ? QString()
                : NumberFormat::format(item.quantity.toDouble(), QStringLiteral("0.00")),
            empty ? QString() : NumberFormat::format(item.unitPrice, Money),
            empty ? QString() : NumberFormat::format(item.total(), Money)};
        for (int column = 0; column < texts.size(); ++column) {
            auto* cell = new QTableWidgetItem(texts.at(column));
            if (column != 1)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The item's key travels unseen in the first cell; removeItem() reads it from there,
            // so it depends neither on the row number nor on the shown text.
            if (column == 0)
                cell->setData(Qt::UserRole, item.key);
            m_grid->setItem(row, column, cell);
        }
    }
    // selectRow() also makes the last item the current row, and that is the one removeItem() takes
    // unless the user moves to another. An earlier selection does not survive this call.
    if (!items.isEmpty())
        m_grid->selectRow(static_cast<int>(items.size()) - 1);
    showPix();
}

// Touches only the two places that show the name, so storeTyped() can get here without the other
// boxes of the panel being overwritten.
void TFormFrenteCaixa::showCustomer() {
    const Till::Header h = m_till.header();
    m_customerName->setText(h.customerName);
    m_customer->setText(QStringLiteral("Cliente: ") + h.customerName);
}

// Sets the entry area after a sale has been opened, found or cancelled, or a new one refused. The
// received box is filled before showChange(), which reads it.
void TFormFrenteCaixa::showStatus(const Till::Status& status) {
    m_title->setText(status.title);
    m_quantity->setText(QStringLiteral("01"));
    m_customerPanel->hide();
    if (status.resetReceived) {
        m_received->setText(QStringLiteral("0,00"));
        m_change->setText(QStringLiteral("0,00"));
    } else {
        m_received->setText(Till::moneyText(m_till.header().received));
        showChange();
    }
}

void TFormFrenteCaixa::showChange() {
    // Works from the text in the box, not from the amount stored with the sale, so the change
    // follows each keystroke before Enter stores anything.
    m_change->setText(m_till.changeText(m_received->text()));
}

// The code is drawn at four pixels a module (about 1 mm on an ordinary screen) for a phone to
// read it from a step away.
void TFormFrenteCaixa::showPix() {
    const Till::PixDisplay display = m_till.pixDisplay();
    // isHidden() tells whether the panel itself was hidden. isVisible() would be false for each
    // child while the window is not yet on screen, as when the constructor gets here through
    // openTill().
    m_pixPanel->setVisible(display.chosen && !m_paymentPanel->isHidden());
    // Without a charge the note takes the caption's place, and the emptied text makes copyPix() do
    // nothing.
    if (!display.charge) {
        m_pixCode->clear();
        m_pixCaption->setText(display.note);
        m_pixText->clear();
        m_pixCopy->setEnabled(false);
        return;
    }
    const QString payload = display.charge->payload();
    // Four pixels a module, or three for the largest symbols (the longest keys), so the panel
    // keeps its height.
    const std::optional<BarcodeSymbol> symbol = QrEncoder::encode(payload, 1.0);
    // moduleWidth is a share of the side length 1.0 asked for, so its inverse is the number of
    // modules. 53 modules give 220 / 53 = 4 pixels each and 57 give 3; 77 give 2, raised to 3, and
    // 29 give 7, lowered to 4. With no symbol the 1 also ends at 4.
    const int modules = symbol ? qRound(1.0 / symbol->moduleWidth) : 1;
    const int pixels = std::clamp(PixCodeSide / modules, 3, 4);
    const qreal ratio = devicePixelRatioF();
    // Drawn in device pixels, then marked with the ratio so that it keeps its logical size. At a
    // ratio of 1.5, 4 pixels a module become 6 device pixels, shown as 4. Rounding keeps the
    // modules whole: 3 at a ratio of 1.25 is 3.75, drawn as 4.
    QImage code = QrEncoder::image(payload, qRound(pixels * ratio));
    code.setDevicePixelRatio(ratio);
    m_pixCode->setPixmap(QPixmap::fromImage(code));
    // The heading and the amount share a line, so the code fits beside the payment panel.
    QStringList caption = display.charge->caption();
    if (caption.size() == 3) {
        const QString amount = caption.takeAt(1);
        caption[0] += QStringLiteral("  ") + amount;
    }
    // A key too long for the panel (an e-mail of up to 77 characters) is shortened in the middle
    // here only; the code and the copy-and-paste text carry it whole, and so does the hint.
    m_pixCaption->setToolTip(caption.last());
    // The width left for text inside the panel: with a frame of 1 pixel, 260 - 2 * (6 + 1) = 246.
    const int room = PixPanelWidth - 2 * (PixMargin + m_pixPanel->frameWidth());
    caption.last() = m_pixCaption->fontMetrics().elidedText(caption.last(), Qt::ElideMiddle, room);
    m_pixCaption->setText(caption.join(QLatin1Char('\n')));
    m_pixText->setText(payload);
    // setText() leaves the cursor at the end; back at 0, the box shows the beginning of the text.
    m_pixText->setCursorPosition(0);
    m_pixCopy->setEnabled(true);
}

void TFormFrenteCaixa::copyPix() {
    // F10 works anywhere in the till, so a hidden panel or an empty text must leave the clipboard
    // as it is.
    if (!m_pixPanel->isHidden() && !m_pixText->text().isEmpty())
        QGuiApplication::clipboard()->setText(m_pixText->text());
}

void TFormFrenteCaixa::resetEntry() {
    m_code->clear();
    m_code->setFocus();
    m_quantity->setText(QStringLiteral("01"));
}

// A box is left for good when the focus goes elsewhere in the till, not when a menu or another
// window (a message box, a search) only borrows it.
bool TFormFrenteCaixa::leftForGood(const QFocusEvent* event) {
    return event->reason() != Qt::PopupFocusReason &&
           event->reason() != Qt::ActiveWindowFocusReason;
}

// Three kinds of events are picked out of what the children receive: keys for handleKey(), a mouse
// release on the sale number, and a focus leaving a box of the customer panel. The first two are
// swallowed when handled. The focus event goes on, as the box still has to see that it lost the
// cursor.
bool TFormFrenteCaixa::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && handleKey(watched, static_cast<QKeyEvent*>(event)))
        return true;
    if (event->type() == QEvent::MouseButtonRelease && watched == m_saleNumber) {
        findSale();
        return true;
    }
    if (event->type() == QEvent::FocusOut && leftForGood(static_cast<QFocusEvent*>(event))) {
        // Leaving the seller box for something outside the panel confirms the panel. Moving to
        // another box inside it does not, as focusWidget() already names the new box. A hidden
        // panel is skipped because hiding it drives the focus out too, and m_confirming keeps a
        // confirmation under way from starting a second one. The other two boxes are only stored,
        // with the panel left open.
        if (watched == m_sellerCode && !m_customerPanel->isHidden() && !m_confirming &&
            !m_customerPanel->isAncestorOf(focusWidget()))
            confirmCustomerPanel();
        else if ((watched == m_remarks && m_remarks->isModified()) ||
                 (watched == m_customerCode && m_customerCode->isModified()))
            keepTyped();
    }
    return QDialog::eventFilter(watched, event);
}

void TFormFrenteCaixa::keyPressEvent(QKeyEvent* event) {
    // Gets the keys that reach the window itself. Those not handled go on to QDialog, where Esc
    // calls reject() and so leaveTill().
    if (!handleKey(this, event))
        QDialog::keyPressEvent(event);
}

// True means the key is used up; false lets the watched widget have it. With Ctrl held, A, C, V
// and X are till commands even inside a text box, in place of select all, copy, paste and cut. The
// Ctrl branch returns in each case, so Ctrl with a function key does not run the commands below.
bool TFormFrenteCaixa::handleKey(QObject* watched, QKeyEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_P:
            printCoupon();
            return true;
        case Qt::Key_A:
            printA4();
            return true;
        case Qt::Key_D:
            printGraphicCoupon();
            return true;
        case Qt::Key_T:
            showChange();
            return true;
        case Qt::Key_X:
            togglePasswordPanel();
            return true;
        case Qt::Key_C:
            identifyCustomer();
            return true;
        case Qt::Key_V:
            identifySeller();
            return true;
        case Qt::Key_O:
            remarks();
            return true;
        case Qt::Key_Q:
            findSale();
            return true;
        default:
            return false;
        }
    }
    switch (event->key()) {
    case Qt::Key_F1:
        discountKey();
        return true;
    case Qt::Key_F2:
        paymentKey();
        return true;
    case Qt::Key_F3:
        productLookup();
        return true;
    case Qt::Key_F4:
        cancelSale();
        return true;
    case Qt::Key_F5:
        newSale();
        return true;
    case Qt::Key_F6:
        finalise();
        return true;
    case Qt::Key_F7:
        if (!m_passwordPanel->isHidden())
            confirmPassword();
        return true;
    case Qt::Key_F8:
        customerSearch();
        return true;
    case Qt::Key_F9:
        confirmCustomerPanel();
        return true;
    case Qt::Key_F10:
        copyPix();
        return true;
    case Qt::Key_F11:
        closeSale();
        return true;
    case Qt::Key_F12:
        leaveTill();
        return true;
    default:
        break;
    }
    if (isEnter(event))
        return handleEnter(watched);
    // Column 3 is the unit price. Only the total is refreshed: showSale() would select the last
    // row, and the arrow would start from there instead of the user's row. Returning false lets
    // the grid make the move.
    if (watched == m_grid && m_grid->currentColumn() == 3 &&
        (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        run([this] {
            m_till.totalise();
            m_total->setText(Till::moneyText(m_till.header().total));
        });
        return false;
    }
    return false;
}

bool TFormFrenteCaixa::handleEnter(QObject* watched) {
    if (watched == m_code) {
        addItem();
    } else if (watched == m_quantity) {
        // Enter here leads to the code with its text selected: a new code replaces the old one, or
        // a second Enter adds the product already there.
        m_code->setFocus();
        m_code->selectAll();
    } else if (watched == m_customerCode) {
        customerByCode();
    } else if (watched == m_sellerCode || watched == m_remarks) {
        confirmCustomerPanel();
    } else if (watched == m_discount) {
        confirmDiscount();
    } else if (watched == m_received) {
        receivedEntered();
    } else if (watched == m_password) {
        confirmPassword();
    } else if (watched == m_grid) {
        if (m_grid->currentColumn() == 3)
            run([this] {
                m_till.totalise();
                showSale();
            });
    } else {
        return false;
    }
    // Taking the key keeps it from QDialog, which answers Enter by pressing the default button.
    return true;
}

void TFormFrenteCaixa::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PopupMenu"));
    const auto add = [&menu, this](const QString& text, const QString& keys,
                                   void (TFormFrenteCaixa::*slot)()) {
        // The tab puts the keys in the menu's shortcut column as mere text; handleKey() is what
        // reacts to them.
        QAction* action = menu.addAction(text + QLatin1Char('\t') + keys);
        connect(action, &QAction::triggered, this, slot);
    };
    add(QStringLiteral("Cancela Cupom"), QStringLiteral("Ctrl+X"),
        &TFormFrenteCaixa::togglePasswordPanel);
    add(QStringLiteral("Identificar Cliente"), QStringLiteral("Ctrl+C"),
        &TFormFrenteCaixa::identifyCustomer);
    add(QStringLiteral("Identificar Vendedor"), QStringLiteral("Ctrl+V"),
        &TFormFrenteCaixa::identifySeller);
    add(QStringLiteral("Observações"), QStringLiteral("Ctrl+O"), &TFormFrenteCaixa::remarks);
    add(QStringLiteral("Localizar Vendas"), QStringLiteral("Ctrl+Q"), &TFormFrenteCaixa::findSale);
    menu.exec(event->globalPos());
}

void TFormFrenteCaixa::newSale() {
    run([this] {
        // showSale() runs whether or not a new sale was opened, so the screen matches m_till
        // before any message. After a refusal showStatus() brings back the title and hides the
        // customer panel. After success the amounts of the previous sale are cleared and the panel
        // opens for the customer.
        const Till::Refusal refusal = m_till.newSale();
        showSale();
        if (refusal.refused()) {
            inform(refusal.message);
            showStatus(m_till.status());
            return;
        }
        m_received->setText(QStringLiteral("0,00"));
        m_change->setText(QStringLiteral("0,00"));
        m_quantity->setText(QStringLiteral("01"));
        m_unitPrice->clear();
        m_itemTotal->setText(QStringLiteral("0,00"));
        m_title->setText(Till::TitleFree);
        m_customerPanel->show();
        m_customerCode->setFocus();
    });
}

void TFormFrenteCaixa::addItem() {
    run([this] {
        const QString typed = m_code->text();
        const Till::AddResult result = m_till.addItem(typed, m_quantity->text());
        using Outcome = Till::AddResult::Outcome;
        switch (result.outcome) {
        case Outcome::SaleClosed:
            inform(result.message);
            m_code->clear();
            m_code->setFocus();
            return;
        case Outcome::UnknownCode:
            // The wrong code is dropped and the quantity goes back to 01, ready for the next scan.
            inform(result.message);
            m_code->clear();
            m_title->setText(result.title);
            m_quantity->setText(QStringLiteral("01"));
            m_unitPrice->setText(result.unitPriceText);
            m_itemTotal->setText(result.itemTotalText);
            return;
        case Outcome::QuantityAboveStock:
        case Outcome::NotANumber:
        case Outcome::InvalidQuantity:
            // The code stays in its box: the user corrects the selected quantity, Enter goes to
            // the code, and Enter again repeats the addition with the new quantity.
            m_title->setText(result.title);
            m_unitPrice->setText(result.unitPriceText);
            inform(result.message);
            m_quantity->setFocus();
            m_quantity->selectAll();
            return;
        case Outcome::NoStock:
            m_title->setText(result.title);
            m_unitPrice->setText(result.unitPriceText);
            inform(result.message);
            return;
        case Outcome::Added:
            break;
        }
        m_title->setText(result.title);
        m_unitPrice->setText(result.unitPriceText);
        m_itemTotal->setText(result.itemTotalText);
        showSale();
        resetEntry();
    });
}

void TFormFrenteCaixa::removeItem() {
    run([this] {
        const int row = m_grid->currentRow();
        // With no current row, as in an empty grid, currentRow() is -1 and cell stays null; then
        // nothing is asked and nothing removed.
        const QTableWidgetItem* cell = row >= 0 ? m_grid->item(row, 0) : nullptr;
        const Till::Header h = m_till.header();
        if (h.isClosed()) {
            inform(Till::SaleClosedEditMessage);
        } else if (cell) {
            const qint64 key = cell->data(Qt::UserRole).toLongLong();
            inform(m_till.removalText(key));
            if (m_context.messages.confirm(Till::RemoveConfirmation, QStringLiteral("Exclusão")))
                m_till.removeItem(key);
        }
        // Reached whatever happened above, a closed sale or a declined question included: the
        // prices of the last item go, and the total is worked out and shown anew.
        m_unitPrice->clear();
        m_itemTotal->clear();
        m_quantity->setText(QStringLiteral("01"));
        m_till.totalise();
        showSale();
    });
}

void TFormFrenteCaixa::productLookup() {
    // The lookup gets this window as the receiver of its choice, handled in takeProductCode() and
    // focusProductCode(). The chosen code is only written in its box; Enter there still has to add
    // it, with the quantity on screen.
    TFConsulta lookup(m_context.db, m_context.messages, ProductLookup::Mode::Till, *this,
                      m_context.folders.home(), this);
    lookup.exec();
}

void TFormFrenteCaixa::takeProductCode(double code) {
    m_code->setText(ProductLookup::plainCode(code));
}

void TFormFrenteCaixa::focusProductCode() {
    m_code->setFocus();
}

void TFormFrenteCaixa::customerByCode() {
    // Looked up here, not again as a change left behind.
    m_customerCode->setModified(false);
    run([this] {
        // showSale() may rewrite the panel here, as run() has already handed over the seller and
        // the remarks. When the code is not taken, the cursor stays where it is.
        if (takeCustomerCode()) {
            showSale();
            m_sellerCode->setFocus();
            m_sellerCode->selectAll();
        }
    });
}

bool TFormFrenteCaixa::takeCustomerCode() {
    switch (m_till.customerByCode(m_customerCode->text())) {
    case Till::CustomerResult::Found:
        showCustomer();
        return true;
    case Till::CustomerResult::SaleClosed:
        inform(Till::SaleClosedEditMessage);
        return false;
    case Till::CustomerResult::NotFound:
        // The answer is false even when the registration window is opened from here: a customer
        // registered there is not taken by itself, and Enter on the code looks it up again.
        if (m_context.messages.confirm(Till::CustomerNotFoundQuestion, QStringLiteral("Erro"),
                                       Messages::Icon::Error)) {
            TFormCadastro customers(m_context, m_user, this);
            customers.exec();
        }
        return false;
    }
    return false;
}

void TFormFrenteCaixa::customerSearch() {
    TF_Pesquisa picker(m_context.db, m_context.messages, *this, this);
    picker.exec();
}

void TFormFrenteCaixa::takeCustomer(const CustomerPick::Customer& customer) {
    // The customer picked replaces a code typed before the search.
    m_customerCode->setModified(false);
    run([this, &customer] {
        const Till::Refusal refusal = m_till.takeCustomer(customer);
        if (refusal.refused())
            inform(refusal.message);
        // Shown after a refusal as well, so the boxes return to the customer the sale really has.
        showSale();
    });
}

void TFormFrenteCaixa::focusAfterPick(CustomerPick::Focus focus) {
    // A hidden box cannot hold the keyboard focus, so the panel is shown first;
    // identifyCustomer(), identifySeller() and remarks() keep the same order.
    m_customerPanel->show();
    const bool seller = focus == CustomerPick::Focus::SellerCode;
    (seller ? m_sellerCode : m_customerCode)->setFocus();
    (seller ? m_sellerCode : m_customerName)->selectAll();
}

void TFormFrenteCaixa::confirmCustomerPanel() {
    // Hiding the panel, or a message shown on the way, moves the focus and could bring
    // eventFilter() back here; the mark makes such a call return at once.
    if (m_confirming)
        return;
    m_confirming = true;
    // What the panel holds reaches the sale through run() first.
    run([this] {
        m_till.confirmCustomer();
        m_customerPanel->hide();
        showSale();
        m_code->setFocus();
    });
    // Lowered outside the lambda, so it is reached also when a database error caught by the guard
    // in run() ends the lambda early.
    m_confirming = false;
}

void TFormFrenteCaixa::hideCustomerPanel() {
    // Stores the boxes but does not call confirmCustomer(), unlike F9. Once the panel is hidden,
    // eventFilter() no longer confirms it when the focus leaves the seller box, so the difference
    // holds.
    keepTyped();
    m_customerPanel->hide();
    m_code->setFocus();
}

void TFormFrenteCaixa::identifyCustomer() {
    m_customerPanel->show();
    m_customerCode->setFocus();
    m_customerCode->selectAll();
}

void TFormFrenteCaixa::identifySeller() {
    m_customerPanel->show();
    m_sellerCode->setFocus();
    m_sellerCode->selectAll();
}

void TFormFrenteCaixa::remarks() {
    if (!m_customerPanel->isHidden()) {
        hideCustomerPanel();
        return;
    }
    m_customerPanel->show();
    m_remarks->setFocus();
}

void TFormFrenteCaixa::discountKey() {
    // The same key opens the panel and, pressed again, applies what was typed. On opening, the box
    // starts from the discount the sale already has.
    if (!m_discountPanel->isHidden()) {
        confirmDiscount();
        return;
    }
    m_discount->setText(NumberFormat::money(m_till.header().discount.toDouble()));
    m_discountPanel->show();
    m_discount->setFocus();
    m_discount->selectAll();
}

void TFormFrenteCaixa::confirmDiscount() {
    run([this] {
        const Till::Refusal refusal = m_till.applyDiscount(m_discount->text());
        if (refusal.refused()) {
            inform(refusal.message);
            m_discount->setFocus();
            m_discount->selectAll();
            return;
        }
        // A refused discount has returned by now, with the panel still open. An accepted one
        // alters what is due, so the change is worked out again after the total.
        m_discountPanel->hide();
        showSale();
        showChange();
        m_code->setFocus();
    });
}

void TFormFrenteCaixa::closeDiscount() {
    m_discountPanel->hide();
    m_code->setFocus();
}

void TFormFrenteCaixa::paymentKey() {
    m_paymentPanel->setVisible(m_paymentPanel->isHidden());
    m_paymentButton->setChecked(!m_paymentPanel->isHidden());
    // Closing the panel this way runs no showPix(), so the PIX panel has to be hidden by hand.
    if (m_paymentPanel->isHidden())
        m_pixPanel->hide();
    if (!m_paymentPanel->isHidden()) {
        run([this] {
            // Needs the payment panel to be shown already: the showPix() at its end looks at that.
            selectCurrentForm();
            // A message of the last scan (an unknown code) is no title for paying.
            if (m_till.header().isOpen())
                m_title->setText(m_till.saleTitle());
            showChange();
        });
        m_received->setFocus();
        m_received->selectAll();
    } else {
        m_code->setFocus();
    }
}

void TFormFrenteCaixa::selectCurrentForm() {
    const QString word = m_till.header().payment;
    for (int i = 0; i < Till::paymentForms().size(); ++i)
        if (Till::paymentForms().at(i).word == word)
            m_forms->button(i)->setChecked(true);
    showPix();
}

void TFormFrenteCaixa::finalise() {
    // Shown before selectCurrentForm(), since showPix() there keeps the code hidden while this
    // panel is hidden. It stays open even if m_till then refuses the payment.
    m_paymentPanel->show();
    selectCurrentForm();
    m_paymentButton->setChecked(true);
    m_discountPanel->hide();
    run([this] {
        const Till::Refusal refusal = m_till.openPayment();
        if (refusal.refused()) {
            inform(refusal.message);
            return;
        }
        // The total is offered as the amount received, which suits an exact payment; the text is
        // selected, so another amount can be typed over it.
        m_received->setText(m_total->text());
        showChange();
        m_title->setText(m_till.saleTitle());
        m_received->setFocus();
        m_received->selectAll();
    });
}

void TFormFrenteCaixa::paymentChosen(int index) {
    run([this, index] {
        // The index is the button id given in buildPaymentPanel(). The form is handed over as its
        // word, and showPix() then shows or hides the code to match.
        const Till::Refusal refusal = m_till.choosePayment(Till::paymentForms().at(index).word);
        if (refusal.refused())
            inform(refusal.message);
        showPix();
        m_received->setFocus();
        m_received->selectAll();
    });
}

void TFormFrenteCaixa::receivedEntered() {
    run([this] {
        const Till::Refusal refusal = m_till.setReceived(m_received->text());
        if (refusal.refused()) {
            inform(refusal.message);
            return;
        }
        showSale();
        showChange();
        m_code->setFocus();
    });
}

void TFormFrenteCaixa::closeSale() {
    run([this] {
        // The amount goes over straight from the box, so F11 works without Enter there first. A
        // sale that is not closed may come with no message, in which case only the cursor moves.
        const Till::CloseResult result = m_till.closeSale(m_received->text());
        if (!result.closed) {
            if (!result.message.isEmpty())
                inform(result.message);
            m_received->setFocus();
            m_received->selectAll();
            return;
        }
        // Hidden before showSale(), whose showPix() then hides the PIX panel too.
        m_paymentPanel->hide();
        m_paymentButton->setChecked(false);
        showSale();
        showChange();
        inform(Till::ClosedMessage);
        m_title->setText(Till::TitleFinished);
        m_code->setFocus();
        m_code->selectAll();
        // Printing comes last, when the screen already shows the closed sale. coupon() has its own
        // guard for database errors, apart from the one around this command.
        if (result.printCoupon)
            m_printouts.coupon(m_till.saleKey());
    });
}

void TFormFrenteCaixa::cancelSale() {
    run([this] {
        m_customerPanel->hide();
        switch (m_till.cancelSale()) {
        case Till::CancelResult::Leave:
            // QDialog::accept() closes the window directly. reject() would not do here: it is
            // overridden to call leaveTill(), which consults m_till once more.
            QDialog::accept();
            return;
        case Till::CancelResult::DeletedThenLeave:
            m_discountPanel->hide();
            // The screen is brought up to date with the deletion before leaveTill() puts its own
            // question or closes.
            showSale();
            showStatus(m_till.status());
            leaveTill();
            return;
        case Till::CancelResult::TogglePasswordPanel:
            showSale();
            togglePasswordPanel();
            return;
        }
    });
}

void TFormFrenteCaixa::togglePasswordPanel() {
    if (!m_passwordPanel->isHidden()) {
        m_passwordPanel->hide();
        m_code->setFocus();
        return;
    }
    m_passwordPanel->show();
    m_password->setFocus();
}

void TFormFrenteCaixa::confirmPassword() {
    run([this] {
        const Till::Refusal refusal = m_till.cancelCoupon(m_password->text());
        // Cleared as soon as it has been used, so the box is empty both for another try and when
        // the panel is next shown.
        m_password->clear();
        if (refusal.refused()) {
            inform(refusal.message);
            m_password->setFocus();
            return;
        }
        m_passwordPanel->hide();
        showSale();
        showStatus(m_till.status());
        m_code->setFocus();
    });
}

void TFormFrenteCaixa::cancelPassword() {
    m_password->clear();
    m_passwordPanel->hide();
    m_code->setFocus();
}

void TFormFrenteCaixa::findSale() {
    const std::optional<QString> typed =
        m_context.messages.input(Till::FindTitle, Till::FindPrompt);
    if (!typed)
        return;
    run([this, &typed] {
        const Till::Refusal refusal = m_till.findSale(*typed);
        if (refusal.refused())
            inform(refusal.message);
        // Both calls run after a refusal too, and show whichever sale m_till holds by then.
        showSale();
        showStatus(m_till.status());
    });
}

void TFormFrenteCaixa::leaveTill() {
    run([this] {
        // F12, its button, Esc and the title bar end here; only the direct exit in cancelSale()
        // goes past it. Coming through run(), what was typed is stored before m_till decides. An
        // open sale keeps the window, and a declined question puts the change back on screen.
        switch (m_till.leave()) {
        case Till::LeaveResult::Close:
            QDialog::accept();
            return;
        case Till::LeaveResult::OpenSale:
            inform(Till::LeaveOpenSaleMessage);
            showChange();
            return;
        case Till::LeaveResult::Ask:
            showSale();
            if (m_context.messages.confirm(Till::LeaveQuestion, QStringLiteral("Sair")))
                QDialog::accept();
            else
                showChange();
            return;
        }
    });
}

void TFormFrenteCaixa::reject() {
    // Not calling QDialog::reject() keeps the window open until m_till allows it to close.
    leaveTill();
}

void TFormFrenteCaixa::closeEvent(QCloseEvent* event) {
    // Ignored at once so that Qt does not close the window by itself; if leaveTill() agrees, it
    // closes it through QDialog::accept().
    event->ignore();
    leaveTill();
}

void TFormFrenteCaixa::printCoupon() {
    // Without a sale there is no key to print from. SalePrintouts guards its own database errors,
    // and the three print methods call it without run().
    if (m_till.hasSale())
        m_printouts.coupon(m_till.saleKey());
}

void TFormFrenteCaixa::printA4() {
    if (m_till.hasSale())
        m_printouts.orderA4(m_till.saleKey());
}

void TFormFrenteCaixa::printGraphicCoupon() {
    if (m_till.hasSale())
        m_printouts.graphicCoupon(m_till.saleKey());
}
