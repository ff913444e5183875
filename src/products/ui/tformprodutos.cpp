/*
 * Runs the product window: one tab edits a product, with a search panel and a reports panel that
 * stay hidden until asked for, and a second tab records stock entries. m_products holds the cursor
 * and the product's state, while m_form carries values between the widgets and that cursor. A
 * typical handler calls m_products through run() and then m_form->showRow(), so that the widgets
 * match the row again; the form's signals come back to rowShown() and updateButtons().
 * Construction follows a fixed order: open the cursor, build the form, the grid model and the
 * pages on it, bind the fields, connect the signals, then show the row.
 */
#include "products/ui/tformprodutos.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/ui/recordgrid.h"
#include "common/ui/rowlist.h"
#include "common/messages.h"
#include "data/cursor.h"
#include "data/tablemodel.h"
#include "products/core/productlist.h"
#include "products/core/productlistkind.h"
#include "products/core/products.h"
#include "products/core/stockentries.h"
#include "products/core/stockreport.h"
#include "products/ui/productlistwindow.h"
#include "products/ui/stockentrypage.h"
#include "products/ui/stockrefreshdialog.h"
#include "products/ui/tfgeracodigobarra.h"
#include "reporting/reporterror.h"
#include "reporting/ui/reportpreview.h"
#include "shell/core/appcontext.h"
#include "shell/ui/databaseerrorbox.h"
#include "shell/ui/enterkey.h"
#include "shell/ui/lettercasevalidator.h"
#include "shell/ui/recordform.h"

namespace {

// These names serve both the grid columns and the field bindings, so the two read the same column
// of the cursor.
const QString CodeField = QStringLiteral("Codigo");
const QString DescriptionField = QStringLiteral("Descricao");
const QString StockField = QStringLiteral("Estoque");
const QString IncluirNovaHint = QStringLiteral("Cadastrar nova categoria!");
// One size for the label, the placeholder and the scaled picture, so changing the picture never
// shifts the layout.
const QSize PictureSize(220, 180);

// Buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box would then
// click one of them. Turning that off leaves Enter to the handler that EnterKey installs in the
// constructor.
QPushButton* button(const QString& name, const QString& caption, QWidget* parent,
                    const QString& hint = {}) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setToolTip(hint);
    return b;
}

// The desktop theme's icon is used where it exists. Platforms without icon themes get the style's
// standard pixmap instead, so the button is not left blank.
QToolButton* navigatorButton(const QString& name, const QString& hint, const QString& themeIcon,
                             QStyle::StandardPixmap fallback, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setIcon(QIcon::fromTheme(themeIcon, parent->style()->standardIcon(fallback)));
    return b;
}

QRadioButton* radio(const QString& name, const QString& caption, QWidget* parent) {
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(name);
    return r;
}

// Shown when a product has no picture and the program folder holds no "sem_img.jpg".
QPixmap noPicture(const QSize& size) {
    QPixmap pixmap(size);
    pixmap.fill(QColor(0xf2, 0xf2, 0xf2));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 3));
    // The larger bottom margin leaves room for the caption. For 220 x 180 the frame covers x 20 to
    // 199 and y 20 to 139, and the text box starts at y 143 with a height of 30, ending inside the
    // pixmap.
    const QRect frame = pixmap.rect().adjusted(20, 20, -20, -40);
    painter.drawRect(frame);
    painter.drawLine(frame.topLeft(), frame.bottomRight());
    painter.drawLine(frame.topRight(), frame.bottomLeft());
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawText(QRect(0, frame.bottom() + 4, size.width(), 30), Qt::AlignCenter,
                     QStringLiteral("Sem imagem"));
    return pixmap;
}

} // namespace

// The widgets are created here as children of the window and placed later by the build functions,
// whose layouts give them their final parents. numberBox() is called from this initializer list,
// so it may use the QDialog base but must not touch members that are not yet initialised.
TFormProdutos::TFormProdutos(AppContext& context, Page page, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_products(std::make_unique<Products>(context.db, context.messages))
    , m_pages(new QTabWidget(this))
    , m_new(button(QStringLiteral("BtNovo"), QStringLiteral("Incluir &Novo"), this))
    , m_save(button(QStringLiteral("BtSalvar"), QStringLiteral("&Salvar"), this))
    , m_alterar(button(QStringLiteral("Alterar"), QStringLiteral("&Salvar"), this))
    , m_cancel(button(QStringLiteral("BtCancelar"), QStringLiteral("&Cancelar"), this))
    , m_delete(button(QStringLiteral("BtExcluir"), QStringLiteral("&Excluir"), this))
    , m_search(button(QStringLiteral("BtLocalizar"), QStringLiteral("&Localizar"), this,
                      QStringLiteral("Atalho Ctrl+L ")))
    , m_report(button(QStringLiteral("BtRelatorio"), QStringLiteral("&Relatorio"), this))
    , m_barcode(button(QStringLiteral("BtGerarCodigoBarra"), QStringLiteral("Gerar Codigo Barra"),
                       this,
                       QStringLiteral("Gera Codigo de barra valido caso use leitor de codigo para "
                                      "para ler os codigo de seus produtos!")))
    , m_copyCode(button(QStringLiteral("BtCopiarCodigo"), QStringLiteral("Copiar Codigo"), this))
    , m_calculate(button(QStringLiteral("BtCalcular"), QStringLiteral("Calcular"), this))
    , m_first(navigatorButton(QStringLiteral("NavPrimeiro"), QStringLiteral("Primeiro"),
                              QStringLiteral("go-first"), QStyle::SP_MediaSkipBackward, this))
    , m_prior(navigatorButton(QStringLiteral("NavAnterior"), QStringLiteral("Anterior"),
                              QStringLiteral("go-previous"), QStyle::SP_ArrowBack, this))
    , m_next(navigatorButton(QStringLiteral("NavProximo"), QStringLiteral("Próximo"),
                             QStringLiteral("go-next"), QStyle::SP_ArrowForward, this))
    , m_last(navigatorButton(QStringLiteral("NavUltimo"), QStringLiteral("Último"),
                             QStringLiteral("go-last"), QStyle::SP_MediaSkipForward, this))
    , m_codeLabel(new QLabel(QStringLiteral("Codigo"), this))
    , m_code(new QLineEdit(this))
    , m_description(new QLineEdit(this))
    , m_cost(numberBox(QStringLiteral("EdPrecoCusto")))
    , m_margin(numberBox(QStringLiteral("EdMargem")))
    , m_price(numberBox(QStringLiteral("EdValor")))
    , m_stock(new QLineEdit(this))
    , m_minimumStock(numberBox(QStringLiteral("EdEstoqueMinimo")))
    , m_refreshStock(navigatorButton(
          QStringLiteral("BtAtualizaEstoque"), QStringLiteral("Atualizar Estoque Agora!"),
          QStringLiteral("view-refresh"), QStyle::SP_BrowserReload, this))
    , m_stockGroup(new QGroupBox(this))
    , m_saleGroup(new QGroupBox(QStringLiteral("Permitir Venda sem Estoque"), this))
    , m_saleYes(radio(QStringLiteral("RbVendaSim"), QStringLiteral("Sim"), this))
    , m_saleNo(radio(QStringLiteral("RbVendaNao"), QStringLiteral("Não"), this))
    , m_service(new QCheckBox(QStringLiteral("Definir como Serviço"), this))
    , m_picture(new QLabel(this)) {
    setObjectName(QStringLiteral("TFormProdutos"));
    setWindowTitle(QStringLiteral("Cadastro"));
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_codeLabel->setObjectName(QStringLiteral("LabCodigo"));
    m_codeLabel->setToolTip(QStringLiteral("Clique aqui para localizar o produto!"));
    m_codeLabel->setCursor(Qt::PointingHandCursor);
    // Labels have no click signal, so the code label and the picture are watched through
    // eventFilter(). The stock box is watched there too, for its focus.
    m_codeLabel->installEventFilter(this);
    m_code->setObjectName(QStringLiteral("EdCodigo"));
    m_code->setMaxLength(13);
    m_code->setValidator(new LetterCaseValidator(LetterCaseValidator::Case::Upper, m_code));
    m_description->setObjectName(QStringLiteral("EdDescricao"));
    m_stock->setObjectName(QStringLiteral("EdEstoque"));
    m_stock->setAlignment(Qt::AlignRight);
    m_stock->installEventFilter(this);
    m_stockGroup->setObjectName(QStringLiteral("GrupoEstoque"));
    m_saleGroup->setObjectName(QStringLiteral("PermiteVenda"));
    m_service->setObjectName(QStringLiteral("CbServico"));
    m_picture->setObjectName(QStringLiteral("ImagemProduto"));
    m_picture->setFixedSize(PictureSize);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setFrameShape(QFrame::StyledPanel);
    m_picture->setCursor(Qt::PointingHandCursor);
    m_picture->installEventFilter(this);

    // A failure to open goes through run(), so the constructor carries on and the window is still
    // built. That is why later code asks cursor().isOpen() before it uses the row.
    run([this] { m_products->open(); });
    m_form = new RecordForm(m_products->cursor(), m_context.messages, this);
    // A number or a code that does not read as one keeps the focus, its refusal shown.
    EnterKey::install(this, [this](QWidget* field) { return m_form->mayLeave(field); });
    if (m_products->cursor().isOpen()) {
        // The order of the columns matters to buildSearchPanel(), which sizes them by index: 0 is
        // the code, 1 the description and 2 the price. Without an open cursor m_model stays null
        // and the grid has no model.
        m_model = std::make_unique<TableModel>(
            m_products->cursor(),
            QList<TableModel::Column>{{CodeField, QStringLiteral("Codigo")},
                                      {DescriptionField, QStringLiteral("Descrição")},
                                      {QStringLiteral("Valor"), QStringLiteral("Preço Venda")}});
    }

    // The model has to exist by now because buildSearchPanel() hands it to the grid. This call
    // also fills m_lists, which reloadLists() and bindFields() go through further down.
    m_pages->addTab(buildProductPage(), QStringLiteral("Cadastro de Produto"));
    m_entryPage = new StockEntryPage(context, this);
    // The entry page gets a function rather than a product, so each call reads the row on which
    // the cursor stands at that moment.
    m_entryPage->setShownProduct(
        [this] { return StockEntries::Product::fromCursor(m_products->cursor()); });
    m_pages->addTab(m_entryPage, QStringLiteral("Entrada / Reposição Estoque"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);

    reloadLists();
    if (m_products->cursor().isOpen())
        bindFields();
    connectEdits();
    resize(1000, 700);
    // Set ahead of the first row because showPicture() returns without touching the label when the
    // cursor is not open.
    m_picture->setPixmap(noPicture(PictureSize));
    m_form->showRow();
    // The page handler is already connected. Asking for a page other than the current one
    // therefore runs it, cancelling and refreshing the entry page, while asking for the current
    // page emits nothing.
    m_pages->setCurrentIndex(page);
    if (m_products->isInserting())
        m_code->setFocus();
}

TFormProdutos::~TFormProdutos() {
    // Leaving the focused box runs its handlers: they must find the window whole.
    hide();
    // The model reads the cursor that m_products owns, so it is dropped by hand while m_products
    // still exists, whatever the order in which the members are declared. After done() it is
    // already null and the reset does nothing.
    m_model.reset();
}

// The validator checks the shape of the text and not its value. "R$ 1.234,56", "-5" and an empty
// box all pass, a second comma cannot be typed, and "1..2" passes as well. Reading the number is
// left to the form's binding, which is why leaving a field goes through mayLeave().
QLineEdit* TFormProdutos::numberBox(const QString& name) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("(R\\$ ?)?-?[0-9.]{0,15}(,[0-9]{0,8})?")), box));
    return box;
}

void TFormProdutos::bindFields() {
    // Values typed into bound widgets reach the record through Products::setField(), so m_products
    // sees each change instead of the cursor being written behind its back.
    m_form->setWriter([this](const QString& field, const QVariant& value) {
        m_products->setField(field, value);
    });
    // The code takes the number binding with a parser of its own, so a text that parseCode refuses
    // is handled as an unreadable number is.
    m_form->bindNumber(m_code, CodeField, {}, &Products::parseCode);
    // A code reads as a name does, from the left.
    m_code->setAlignment(Qt::AlignLeft);
    m_form->bindText(m_description, DescriptionField, true);
    m_form->bindNumber(m_cost, QStringLiteral("PrecoCusto"));
    m_form->bindNumber(m_margin, QStringLiteral("Margem"));
    m_form->bindNumber(m_price, QStringLiteral("Valor"));
    m_form->bindNumber(m_minimumStock, QStringLiteral("EstoqueMinimo"));
    m_form->bindShown(m_stock, StockField);
    // The combos are bound as text and not by index, which lets a product hold a name that is
    // absent from the list.
    for (const LookupList& list : std::as_const(m_lists))
        m_form->bindText(list.combo, list.field, true);
    m_form->bindCheck(m_service, QStringLiteral("MonitorarEstq"), QStringLiteral("N"),
                      QStringLiteral("S"));
    m_form->bindOptions({{m_saleYes, QStringLiteral("S")}, {m_saleNo, QStringLiteral("N")}},
                        QStringLiteral("PermiteVenda"), m_saleYes);
}

// Appends to m_lists in the order of the calls, and buildRecord() counts on that order. Only the
// address of the kind is kept, so the kind must outlive the window, and reloadLists() later
// compares that address to tell the lists apart.
QComboBox* TFormProdutos::lookupCombo(const QString& name, const ProductListKind& kind,
                                      const QString& field) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(name);
    combo->setEditable(true);
    setUpRowList(combo, 20);
    m_lists << LookupList{combo, &kind, field};
    return combo;
}

QWidget* TFormProdutos::buildProductPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabCadastro"));
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {m_new, m_save, m_alterar, m_cancel, m_delete, m_search, m_report})
        bar->addWidget(b);
    bar->addSpacing(12);
    for (QToolButton* b : {m_first, m_prior, m_next, m_last})
        bar->addWidget(b);
    bar->addStretch();

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(bar);
    layout->addWidget(buildRecord());
    // The stretch factor gives the search panel the spare height while it is open. Hidden panels
    // take no room, and the trailing stretch then keeps the record at the top.
    layout->addWidget(buildSearchPanel(), 1);
    layout->addWidget(buildReportsPanel());
    layout->addStretch();
    return page;
}

QWidget* TFormProdutos::buildRecord() {
    auto* record = new QWidget(this);
    QComboBox* category = lookupCombo(QStringLiteral("CbCategoria"), ProductListKind::categories(),
                                      QStringLiteral("Categoria"));
    QComboBox* brand =
        lookupCombo(QStringLiteral("CbMarca"), ProductListKind::brands(), QStringLiteral("Marca"));
    QComboBox* unit = lookupCombo(QStringLiteral("CbUnidade"), ProductListKind::units(),
                                  QStringLiteral("Unidade"));

    // Thirteen zeros match the maximum length of the code, so a full code fits; the 20 pixels
    // allow for the frame and margins of the box.
    const int shortWidth = fontMetrics().horizontalAdvance(QStringLiteral("0000000000000")) + 20;
    for (QLineEdit* box : {m_code, m_cost, m_margin, m_price, m_stock, m_minimumStock})
        box->setMaximumWidth(shortWidth);

    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(m_code);
    codeRow->addWidget(m_copyCode);
    codeRow->addWidget(m_barcode);
    codeRow->addStretch();

    auto* form = new QFormLayout;
    form->addRow(m_codeLabel, codeRow);
    form->addRow(QStringLiteral("Produto"), m_description);
    // These entries must stay in the order of the lookupCombo() calls above, because the loop
    // pairs lists.at(i) with m_lists.at(i). Swapping two of them would make "Incluir Nova" beside
    // one combo open the list of another.
    const QList<QPair<QString, QComboBox*>> lists = {
        {QStringLiteral("Categoria"), category},
        {QStringLiteral("Marca"), brand},
        {QStringLiteral("Unidade"), unit},
    };
    for (qsizetype i = 0; i < lists.size(); ++i) {
        auto* row = new QHBoxLayout;
        row->addWidget(lists.at(i).second, 1);
        // The label completes the object name: the row "Marca" gets a button named
        // "BtIncluirNovaMarca".
        QPushButton* add = button(QStringLiteral("BtIncluirNova") + lists.at(i).first,
                                  QStringLiteral("Incluir Nova"), record, IncluirNovaHint);
        // Copied and then captured by value, because the click comes long after this loop and its
        // variables are gone. The copy holds just the pointers and the field name, so it still
        // refers to the same combo.
        const LookupList list = m_lists.at(i);
        connect(add, &QPushButton::clicked, this, [this, list] {
            run([&] {
                ProductListWindow::addNew(m_context.db, m_context.messages, *list.kind, this);
                // Within the same command as addNew(): an exception thrown there skips the reload.
                reloadLists();
            });
        });
        row->addWidget(add);
        form->addRow(lists.at(i).first, row);
    }

    auto* priceRow = new QHBoxLayout;
    priceRow->addWidget(m_price);
    priceRow->addWidget(m_calculate);
    priceRow->addStretch();
    auto* prices = new QFormLayout;
    prices->addRow(QStringLiteral("Preço Custo"), m_cost);
    prices->addRow(QStringLiteral("Margem %"), m_margin);
    prices->addRow(QStringLiteral("Preço Venda"), priceRow);
    prices->addRow(QString(), m_service);

    auto* stockRow = new QHBoxLayout;
    stockRow->addWidget(m_stock);
    stockRow->addWidget(m_refreshStock);
    stockRow->addStretch();
    auto* stockForm = new QFormLayout(m_stockGroup);
    stockForm->addRow(QStringLiteral("Estoque Atual Qtd."), stockRow);
    stockForm->addRow(QStringLiteral("Estoque Mínimo"), m_minimumStock);
    auto* saleLayout = new QHBoxLayout(m_saleGroup);
    saleLayout->addWidget(m_saleYes);
    saleLayout->addWidget(m_saleNo);
    saleLayout->addStretch();

    auto* middle = new QVBoxLayout;
    middle->addLayout(prices);
    middle->addWidget(m_stockGroup);
    middle->addWidget(m_saleGroup);
    middle->addStretch();

    auto* layout = new QHBoxLayout(record);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(form, 3);
    layout->addSpacing(12);
    layout->addLayout(middle, 2);
    layout->addSpacing(12);
    layout->addWidget(m_picture, 0, Qt::AlignTop);

    QWidget* order[] = {m_code,  m_description,  category, brand,       unit,
                        m_cost,  m_margin,       m_price,  m_calculate, m_service,
                        m_stock, m_minimumStock, m_saleYes};
    // setTabOrder() links two widgets at a time, so the 13 entries need 12 calls, each starting
    // where the previous one ended. m_saleNo is left out because the arrow keys move between the
    // radio buttons of a group.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    return record;
}

QWidget* TFormProdutos::buildSearchPanel() {
    m_searchPanel = new QGroupBox(this);
    m_searchPanel->setObjectName(QStringLiteral("PanelLocalizar"));
    m_searchText = new QLineEdit(m_searchPanel);
    m_searchText->setObjectName(QStringLiteral("EdLocalizar"));
    m_searchText->setValidator(
        new LetterCaseValidator(LetterCaseValidator::Case::Upper, m_searchText));
    m_byName = radio(QStringLiteral("RbNome"), QStringLiteral("Nome"), m_searchPanel);
    m_byCode = radio(QStringLiteral("RbCodigo"), QStringLiteral("Codigo"), m_searchPanel);
    m_byName->setChecked(true);
    QPushButton* close = button(QStringLiteral("BtFechar"), QStringLiteral("&Fechar"),
                                m_searchPanel, QStringLiteral("Sair da tela de pesquisa!"));
    // Closing only hides the panel: the typed text and the row found both stay.
    connect(close, &QPushButton::clicked, m_searchPanel, &QWidget::hide);

    m_grid = new QTableView(m_searchPanel);
    m_grid->setObjectName(QStringLiteral("GridProdutos"));
    setUpRecordGrid(m_grid);
    if (m_model) {
        m_grid->setModel(m_model.get());
        m_grid->setColumnWidth(0, 140);
        m_grid->setColumnWidth(2, 120);
        m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    }

    auto* top = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Localizar por:  "), m_searchPanel);
    label->setBuddy(m_searchText);
    top->addWidget(label);
    top->addWidget(m_searchText, 1);
    top->addWidget(m_byName);
    top->addWidget(m_byCode);
    top->addWidget(close);
    auto* layout = new QVBoxLayout(m_searchPanel);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    m_searchPanel->hide();
    return m_searchPanel;
}

QWidget* TFormProdutos::buildReportsPanel() {
    m_reportsPanel = new QWidget(this);
    m_reportsPanel->setObjectName(QStringLiteral("PanelRelatorio"));

    auto* kinds = new QGroupBox(QStringLiteral("Cadastro: "), m_reportsPanel);
    m_services = radio(QStringLiteral("RbServicos"), QStringLiteral("Serviços"), kinds);
    m_goods = radio(QStringLiteral("RbProdutos"), QStringLiteral("Produtos"), kinds);
    m_everything = radio(QStringLiteral("RbTudo"), QStringLiteral("Tudo"), kinds);
    m_everything->setChecked(true);
    // Radio buttons exclude one another among children of the same parent. The order buttons get a
    // parent of their own so that picking "A - Z" does not clear the choice between services,
    // products and everything.
    auto* orderBox = new QWidget(kinds);
    // This choice also orders the filtered report: printFiltered() reads it although the button
    // sits in the other group.
    m_orderByCode = radio(QStringLiteral("RbOrdemCodigo"), QStringLiteral("1 - 9..."), orderBox);
    QRadioButton* byDescription =
        radio(QStringLiteral("RbOrdemDescricao"), QStringLiteral("A - Z"), orderBox);
    m_orderByCode->setChecked(true);
    auto* orderLayout = new QHBoxLayout(orderBox);
    orderLayout->setContentsMargins(0, 0, 0, 0);
    orderLayout->addWidget(m_orderByCode);
    orderLayout->addWidget(byDescription);
    QPushButton* printKind =
        button(QStringLiteral("BtImprimirCadastro"), QStringLiteral("&Imprimir"), kinds);
    connect(printKind, &QPushButton::clicked, this, &TFormProdutos::printKind);
    auto* kindLayout = new QGridLayout(kinds);
    kindLayout->addWidget(m_services, 0, 0);
    kindLayout->addWidget(m_goods, 0, 1);
    kindLayout->addWidget(m_everything, 0, 2);
    kindLayout->addWidget(orderBox, 1, 0, 1, 2);
    kindLayout->addWidget(printKind, 1, 2);

    auto* filters = new QGroupBox(QStringLiteral("Filtro: "), m_reportsPanel);
    m_byCategory =
        radio(QStringLiteral("RbPorCategoria"), QStringLiteral("Por Categoria: "), filters);
    m_byBrand = radio(QStringLiteral("RbPorMarca"), QStringLiteral("Por Marca:  "), filters);
    m_byCategory->setChecked(true);
    m_categoryFilter = new QComboBox(filters);
    m_categoryFilter->setObjectName(QStringLiteral("CbFiltroCategoria"));
    m_brandFilter = new QComboBox(filters);
    m_brandFilter->setObjectName(QStringLiteral("CbFiltroMarca"));
    for (QComboBox* list : {m_categoryFilter, m_brandFilter})
        setUpRowList(list, 20);
    // activated comes from a choice by the user and not from changes made in code, so refilling
    // the combos in reloadLists() leaves the chosen filter alone.
    connect(m_categoryFilter, &QComboBox::activated, m_byCategory,
            [this] { m_byCategory->setChecked(true); });
    connect(m_brandFilter, &QComboBox::activated, m_byBrand,
            [this] { m_byBrand->setChecked(true); });
    QPushButton* printFiltered =
        button(QStringLiteral("BtImprimirFiltro"), QStringLiteral("&Imprimir"), filters);
    connect(printFiltered, &QPushButton::clicked, this, &TFormProdutos::printFiltered);
    auto* filterLayout = new QGridLayout(filters);
    filterLayout->addWidget(m_byCategory, 0, 0);
    filterLayout->addWidget(m_categoryFilter, 0, 1);
    filterLayout->addWidget(m_byBrand, 1, 0);
    filterLayout->addWidget(m_brandFilter, 1, 1);
    filterLayout->addWidget(printFiltered, 1, 2);

    m_refreshAll = button(QStringLiteral("BtAtualizarEstoque"), QStringLiteral("Atualizar Estoque"),
                          m_reportsPanel);
    connect(m_refreshAll, &QPushButton::clicked, this, &TFormProdutos::refreshAll);
    QPushButton* leave =
        button(QStringLiteral("BtSairRelatorio"), QStringLiteral("Sair "), m_reportsPanel);
    connect(leave, &QPushButton::clicked, this, &TFormProdutos::closeReports);
    auto* side = new QVBoxLayout;
    side->addWidget(m_refreshAll);
    side->addWidget(leave);
    side->addStretch();

    auto* layout = new QHBoxLayout(m_reportsPanel);
    layout->addWidget(kinds, 1);
    layout->addWidget(filters, 1);
    layout->addLayout(side);
    m_reportsPanel->hide();
    return m_reportsPanel;
}

void TFormProdutos::connectEdits() {
    // Passes the texts of the two boxes as they stand, then tells the form that the record was
    // changed from code, since no typing took place in the price box. The margin handler copies
    // this lambda, which is needed because it runs after connectEdits() has returned.
    const auto calculate = [this] {
        run([&] { m_products->calculoVenda(m_cost->text(), m_margin->text()); });
        m_form->markEdited();
    };
    // Passing through the margin of a product that is only being looked at changes nothing.
    connect(m_margin, &QLineEdit::editingFinished, this, [this, calculate] {
        if (m_products->isEditing())
            calculate();
    });
    // Unlike leaving the margin box, pressing the button calculates whether or not the product is
    // being edited.
    connect(m_calculate, &QPushButton::clicked, this, calculate);

    // Takes a pointer to a member instead of a bool, so the rule looks the flag up in buttons()
    // each time it is evaluated. A plain bool would freeze the state the buttons had when the
    // window was built.
    const auto follows = [this](QAbstractButton* button, bool Products::Buttons::*flag) {
        m_form->setButtonRule(button, [this, flag] { return m_products->buttons().*flag; });
    };
    m_form->setNavigator(m_first, m_prior, m_next, m_last);
    for (QAbstractButton* move : {m_first, m_prior, m_next, m_last})
        follows(move, &Products::Buttons::navigator);
    follows(m_new, &Products::Buttons::addNew);
    follows(m_save, &Products::Buttons::save);
    follows(m_alterar, &Products::Buttons::alterar);
    follows(m_cancel, &Products::Buttons::cancel);
    follows(m_search, &Products::Buttons::search);
    follows(m_report, &Products::Buttons::report);
    m_form->setMover([this] { m_products->first(); }, [this] { m_products->prior(); },
                     [this] { m_products->next(); }, [this] { m_products->last(); });
    // Filling a blank row is a new product all the same.
    m_form->setNewRowRule([this] { return m_products->isInserting(); });
    // save() reports whether the record left editing, which tells the form whether the row may be
    // left. These two functions serve m_form->leave(), on which reject() relies.
    m_form->setLeaving([this] { return save(); }, [this] { m_products->cancel(); });
    connect(m_form, &RecordForm::rowShown, this, &TFormProdutos::rowShown);
    connect(m_form, &RecordForm::buttonsUpdated, this, &TFormProdutos::updateButtons);
    // Ticking "Definir como Serviço" hides the stock fields at once.
    connect(m_form, &RecordForm::edited, this, &TFormProdutos::updateButtons);

    connect(m_new, &QPushButton::clicked, this, &TFormProdutos::addNew);
    // Both buttons share one slot, since save() itself decides between a new product and changes
    // to an existing one.
    for (QPushButton* button : {m_save, m_alterar})
        connect(button, &QPushButton::clicked, this, &TFormProdutos::save);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        run([this] { m_products->cancel(); });
        m_form->showRow();
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        run([this] { m_products->remove(); });
        m_form->showRow();
    });
    connect(m_search, &QPushButton::clicked, this, [this] {
        m_searchPanel->show();
        m_searchText->setFocus();
    });
    connect(m_report, &QPushButton::clicked, this, [this] {
        m_reportsPanel->show();
        // Each opening of the panel fetches the names again, so both filters offer what the
        // database holds now.
        reloadLists();
    });
    connect(m_copyCode, &QPushButton::clicked, this, &TFormProdutos::copyCode);
    connect(m_refreshStock, &QToolButton::clicked, this,
            [this] { run([this] { m_products->atualizaEstoque(); }); });
    connect(m_barcode, &QPushButton::clicked, this, &TFormProdutos::generateBarcode);
    // Ctrl+L calls localizar(), as a click on the code label does, whereas the m_search button
    // opens the panel with the grid.
    auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this);
    connect(find, &QShortcut::activated, this, [this] {
        run([this] { m_products->localizar(); });
        m_form->showRow();
    });

    // Searches on every change of the text, and reads the radio buttons at that moment to choose
    // the column.
    connect(m_searchText, &QLineEdit::textChanged, this, [this](const QString& text) {
        const Products::SearchBy by =
            m_byName->isChecked() ? Products::SearchBy::Description : Products::SearchBy::Code;
        run([&] { m_products->search(text, by); });
    });
    if (m_model) {
        connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& index) {
            // Grid rows count from 0 and searchRowChosen() is given rows from 1, so a click on the
            // top row passes 1.
            run([&] { m_products->searchRowChosen(index.row() + 1); });
        });
        connect(m_model.get(), &TableModel::currentRowChanged, this,
                &TFormProdutos::followCursorInGrid);
        // A model reset makes the view drop its selection, so the cursor's row has to be selected
        // again even when the cursor has not moved.
        connect(m_model.get(), &QAbstractItemModel::modelReset, this,
                &TFormProdutos::followCursorInGrid);
    }

    // The page has already changed when this runs. Pending edits are dropped first and the entry
    // page is refreshed last, because it takes its product from the cursor and must find the row
    // settled.
    connect(m_pages, &QTabWidget::currentChanged, this, [this] {
        run([this] { m_products->cancel(); });
        m_form->showRow();
        m_entryPage->refresh();
    });
    // Changing the index here also sets off the page handler above, with its cancel and refresh.
    connect(m_entryPage, &StockEntryPage::productPageRequested, this,
            [this] { m_pages->setCurrentIndex(ProductPage); });
    // A saved entry refreshes the balance of the product this page shows.
    connect(m_entryPage, &StockEntryPage::balanceChanged, this, [this] {
        run([this] { m_products->atualizaEstoque(); });
        m_form->showRow();
    });
}

// Refills the record's combos and the two filter combos without altering the product's own values.
// Each list has its own error handling, so when one query fails its combo ends up empty and the
// remaining lists are still loaded.
void TFormProdutos::reloadLists() {
    for (const LookupList& list : std::as_const(m_lists)) {
        QStringList names;
        runShowingDatabaseErrors(m_context.messages,
                                 [&] { names = ProductList::names(m_context.db, *list.kind); });
        // clear() wipes the edit text, and adding items to an empty combo selects the first one.
        // Without this saved text, the product would appear to belong to the first category in the
        // list.
        const QString current = list.combo->currentText();
        list.combo->clear();
        list.combo->addItems(names);
        list.combo->setEditText(current);
        // Comparing addresses works as long as categories() and brands() return the same object on
        // each call. The filters are not editable, so after a refill they stand on their first
        // item; units have no filter.
        if (list.kind == &ProductListKind::categories()) {
            m_categoryFilter->clear();
            m_categoryFilter->addItems(names);
        } else if (list.kind == &ProductListKind::brands()) {
            m_brandFilter->clear();
            m_brandFilter->addItems(names);
        }
    }
}

bool TFormProdutos::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        // Acts on the release, as a button does, and returns true so that the label does not
        // process the click as well.
        if (watched == m_codeLabel) {
            run([this] { m_products->localizar(); });
            m_form->showRow();
            return true;
        }
        if (watched == m_picture) {
            choosePicture();
            return true;
        }
    }
    if (watched == m_stock && event->type() == QEvent::FocusIn) {
        // Moving the focus on from inside its own focus event would confuse the focus chain.
        QMetaObject::invokeMethod(this, &TFormProdutos::stockFieldEntered, Qt::QueuedConnection);
        // The box still handles its focus event normally; the queued call moves the focus away
        // once control is back in the event loop.
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

// Coming back to the window, even from one of its own dialogs, reads the row again so that changes
// made elsewhere show up. This is skipped during editing, when a refresh could lose what was
// typed. The pointer checks are there because events may reach the window while it is still being
// built.
void TFormProdutos::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_products &&
        m_products->cursor().isOpen() && !m_products->isEditing()) {
        run([this] {
            m_products->cursor().refresh();
            // Runs after the refresh so that it works from the row just read.
            m_products->reevaluate();
        });
        m_form->showRow();
        if (m_entryPage)
            m_entryPage->refresh();
    }
    QDialog::changeEvent(event);
}

// Escape and the window's close button both end up here. The entry page is asked only once the
// product form has agreed, and a refusal from either one keeps the window open.
void TFormProdutos::reject() {
    if (m_form->leave() && m_entryPage->leave())
        QDialog::reject();
}

void TFormProdutos::done(int result) {
    // The window goes first: leaving the focused box runs its handlers, which read the row.
    QDialog::done(result);
    // The model goes before the cursor it reads is closed. From here on followCursorInGrid()
    // returns early, as m_model is null.
    m_model.reset();
    m_products->close();
}

void TFormProdutos::rowShown() {
    showPicture();
    followCursorInGrid();
}

void TFormProdutos::showPicture() {
    if (!m_products->cursor().isOpen())
        return;
    const Products::Picture picture = m_products->picture(m_context.folders.home());
    if (picture.kind == Products::Picture::Kind::NoPicture) {
        m_picture->setPixmap(noPicture(PictureSize));
    } else if (picture.kind == Products::Picture::Kind::File) {
        const QPixmap pixmap(picture.path);
        // A file that exists but cannot be decoded gives a null pixmap, which must not be scaled.
        // Proportions are kept: a 400 x 400 picture becomes 180 x 180, and one of 110 x 90 grows
        // to 220 x 180.
        if (!pixmap.isNull())
            m_picture->setPixmap(
                pixmap.scaled(PictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
}

// Sets what the rules given to the form in connectEdits() do not: visibility, and whether the code
// can be typed. It also runs on each edit, so the stock and sale groups follow the state of the
// product without waiting for a save.
void TFormProdutos::updateButtons() {
    const Products::Buttons& b = m_products->buttons();
    m_alterar->setVisible(b.alterar);
    m_barcode->setVisible(b.barcode);
    m_copyCode->setVisible(m_products->copyCodeVisible());
    m_code->setReadOnly(m_products->codeLocked());
    const bool stock = m_products->stockFieldsVisible();
    m_stockGroup->setVisible(stock);
    m_saleGroup->setVisible(stock);
}

void TFormProdutos::followCursorInGrid() {
    if (!m_model || !m_grid)
        return;
    // Selecting a row in code does not emit clicked, so this never leads back to
    // searchRowChosen(). A negative row means that the cursor has no current row to highlight.
    const int row = m_model->currentRow();
    m_followingCursor = true;
    if (row < 0)
        m_grid->clearSelection();
    else
        m_grid->selectRow(row);
    m_followingCursor = false;
}

void TFormProdutos::addNew() {
    // Stays false both when novoProduto() declines and when a database error cuts the command
    // short. In either case the boxes and the focus are left as they were.
    bool added = false;
    run([&] { added = m_products->novoProduto(); });
    if (!added)
        return;
    m_form->showRow();
    m_code->setFocus();
}

void TFormProdutos::copyCode() {
    // Copies the code held by the product and not the text in the box, which may hold typing that
    // has not been committed.
    QGuiApplication::clipboard()->setText(m_products->codeText());
    m_context.messages.inform(Products::CodeCopiedMessage);
}

void TFormProdutos::choosePicture() {
    bool chosen = false;
    run([&] { chosen = m_products->choosePicture(); });
    if (!chosen)
        return;
    // The picture has no bound widget, so the form has to be told of the change. Only the picture
    // is drawn again; the other fields keep what the user has typed.
    m_form->markEdited();
    showPicture();
}

// Arrives through the event queue after the stock box gained the focus, so the cursor may have
// been closed in between. The box does not keep the focus: it goes to the code, or to the
// description when updateButtons() has made the code read-only.
void TFormProdutos::stockFieldEntered() {
    if (!m_products->cursor().isOpen())
        return;
    run([this] { m_products->stockFieldEntered(); });
    m_form->showRow();
    if (m_code->isReadOnly())
        m_description->setFocus();
    else
        m_code->setFocus();
}

void TFormProdutos::printKind() {
    // Everything is the fallback when neither of the first two buttons is checked.
    const StockReport::Kind kind = m_services->isChecked() ? StockReport::Kind::Services
                                   : m_goods->isChecked()  ? StockReport::Kind::Products
                                                           : StockReport::Kind::All;
    const StockReport::Order order =
        m_orderByCode->isChecked() ? StockReport::Order::ByCode : StockReport::Order::ByDescription;
    run([&] {
        // Report errors are caught inside the command and shown with their own message, while
        // database errors pass through to run(). The local report stays alive until the preview
        // returns.
        try {
            const auto report = StockReport::ofKind(m_context.db, kind, order);
            ReportPreview::run(report->definition(), m_context.clock, m_context.messages, this);
        } catch (const ReportError& error) {
            m_context.messages.error(error.message(), QStringLiteral("Erro"));
        }
    });
}

void TFormProdutos::printFiltered() {
    const bool byCategory = m_byCategory->isChecked();
    // Only the combo beside the chosen radio button counts; the text of the other one is ignored.
    // A filter with no items yields an empty text, which is passed on as it is.
    const QString text =
        byCategory ? m_categoryFilter->currentText() : m_brandFilter->currentText();
    const StockReport::Order order =
        m_orderByCode->isChecked() ? StockReport::Order::ByCode : StockReport::Order::ByDescription;
    run([&] {
        try {
            const auto report = StockReport::withPrefix(
                m_context.db, byCategory ? StockReport::Field::Category : StockReport::Field::Brand,
                text, order);
            ReportPreview::run(report->definition(), m_context.clock, m_context.messages, this);
        } catch (const ReportError& error) {
            m_context.messages.error(error.message(), QStringLiteral("Erro"));
        }
    });
}

void TFormProdutos::refreshAll() {
    bool refreshed = false;
    run([&] { refreshed = StockRefreshDialog::run(m_context.db, m_context.messages, this); });
    // The list is narrowed only after a refresh that went through; if the dialog reports false or
    // an error interrupts it, the products stay listed as before.
    if (refreshed)
        run([this] { m_products->showMonitoredOnly(); });
    m_form->showRow();
}

void TFormProdutos::generateBarcode() {
    // The generator lives on the stack and exec() blocks until it closes, so the connection ends
    // with it. The code is written to the product as soon as the signal arrives, while the dialog
    // is still open.
    TFGeraCodigoBarra generator(m_context.db, m_context.clock, m_context.messages, this);
    generator.setVerifica(QStringLiteral("SIM"));
    connect(&generator, &TFGeraCodigoBarra::codeGenerated, this, [this](const QString& code) {
        run([&] { m_products->setCode(code); });
        m_form->markEdited();
    });
    generator.exec();
}

void TFormProdutos::closeReports() {
    m_reportsPanel->hide();
    run([this] { m_products->closeReports(); });
    m_form->showRow();
}

bool TFormProdutos::save() {
    // Commits the boxes to the record first. If one of them is refused nothing is saved, and the
    // caller learns that the row cannot be left yet.
    if (!m_form->commit())
        return false;
    run([this] {
        if (m_products->isInserting())
            m_products->save();
        else
            m_products->saveChanges();
    });
    // run() returns nothing, so success is read from the state: a save that failed or was declined
    // leaves the product in editing, and the answer is then false.
    return !m_products->isEditing();
}

// Slots go through here so that a database error becomes a message instead of an exception
// travelling through Qt's event loop. The caller continues after an error, which is why results
// are kept in locals that start out as false.
void TFormProdutos::run(const std::function<void()>& command) {
    runShowingDatabaseErrors(m_context.messages, command);
}
