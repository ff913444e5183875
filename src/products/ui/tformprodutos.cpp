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

namespace {

const QString CodeField = QStringLiteral("Codigo");
const QString DescriptionField = QStringLiteral("Descricao");
const QString StockField = QStringLiteral("Estoque");
const QString IncluirNovaHint = QStringLiteral("Cadastrar nova categoria!");
const QSize PictureSize(220, 180);

QPushButton* button(const QString& name, const QString& caption, QWidget* parent,
                    const QString& hint = {}) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setToolTip(hint);
    return b;
}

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
    , m_cost(numberBox(QStringLiteral("EdPrecoCusto"), QStringLiteral("PrecoCusto")))
    , m_margin(numberBox(QStringLiteral("EdMargem"), QStringLiteral("Margem")))
    , m_price(numberBox(QStringLiteral("EdValor"), QStringLiteral("Valor")))
    , m_stock(new QLineEdit(this))
    , m_minimumStock(numberBox(QStringLiteral("EdEstoqueMinimo"), QStringLiteral("EstoqueMinimo")))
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
    EnterKey::install(this);
    setWindowTitle(QStringLiteral("Cadastro"));
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_codeLabel->setObjectName(QStringLiteral("LabCodigo"));
    m_codeLabel->setToolTip(QStringLiteral("Clique aqui para localizar o produto!"));
    m_codeLabel->setCursor(Qt::PointingHandCursor);
    m_codeLabel->installEventFilter(this);
    m_code->setObjectName(QStringLiteral("EdCodigo"));
    m_code->setMaxLength(13);
    m_code->setValidator(new LetterCaseValidator(LetterCaseValidator::Case::Upper, m_code));
    m_description->setObjectName(QStringLiteral("EdDescricao"));
    m_description->setValidator(
        new LetterCaseValidator(LetterCaseValidator::Case::Upper, m_description));
    m_stock->setObjectName(QStringLiteral("EdEstoque"));
    m_stock->setReadOnly(true);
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

    run([this] { m_products->open(); });
    if (m_products->cursor().isOpen()) {
        m_description->setMaxLength(m_products->cursor().fieldDef(DescriptionField).width);
        m_model = std::make_unique<TableModel>(
            m_products->cursor(),
            QList<TableModel::Column>{{CodeField, QStringLiteral("Codigo")},
                                      {DescriptionField, QStringLiteral("Descrição")},
                                      {QStringLiteral("Valor"), QStringLiteral("Preço Venda")}});
    }

    m_pages->addTab(buildProductPage(), QStringLiteral("Cadastro de Produto"));
    m_entryPage = new StockEntryPage(context, this);
    m_entryPage->setShownProduct(
        [this] { return StockEntries::Product::fromCursor(m_products->cursor()); });
    m_pages->addTab(m_entryPage, QStringLiteral("Entrada / Reposição Estoque"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);

    reloadLists();
    connectEdits();
    resize(1000, 700);
    m_picture->setPixmap(noPicture(PictureSize));
    showRow();
    m_pages->setCurrentIndex(page);
    if (m_products->isInserting())
        m_code->setFocus();
}

TFormProdutos::~TFormProdutos() {
    // Leaving the focused box runs its handlers: they must find the window whole.
    hide();
    // The cursor outlives the widgets it would otherwise update while the window goes away.
    QObject::disconnect(&m_products->cursor(), nullptr, this, nullptr);
    m_model.reset();
}

QLineEdit* TFormProdutos::numberBox(const QString& name, const QString& field) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("(R\\$ ?)?-?[0-9.]{0,15}(,[0-9]{0,8})?")), box));
    box->setAlignment(Qt::AlignRight);
    m_numbers << Bound{box, field};
    return box;
}

QComboBox* TFormProdutos::lookupCombo(const QString& name, const ProductListKind& kind,
                                      const QString& field) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    setUpRowList(combo, 20);
    combo->lineEdit()->setValidator(
        new LetterCaseValidator(LetterCaseValidator::Case::Upper, combo));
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
    const QList<QPair<QString, QComboBox*>> lists = {
        {QStringLiteral("Categoria"), category},
        {QStringLiteral("Marca"), brand},
        {QStringLiteral("Unidade"), unit},
    };
    for (qsizetype i = 0; i < lists.size(); ++i) {
        auto* row = new QHBoxLayout;
        row->addWidget(lists.at(i).second, 1);
        QPushButton* add = button(QStringLiteral("BtIncluirNova") + lists.at(i).first,
                                  QStringLiteral("Incluir Nova"), record, IncluirNovaHint);
        const LookupList list = m_lists.at(i);
        connect(add, &QPushButton::clicked, this, [this, list] {
            run([&] {
                ProductListWindow::addNew(m_context.db, m_context.messages, *list.kind, this);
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
    auto* orderBox = new QWidget(kinds);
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
    connect(m_description, &QLineEdit::textEdited, this, [this](const QString& text) {
        edit([&] { m_products->setField(DescriptionField, text); });
    });
    connect(m_code, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.trimmed().isEmpty() || Products::parseCode(text))
            edit([&] { m_products->setCode(text); });
    });
    // A code that is not a number is refused when the box is left.
    connect(m_code, &QLineEdit::editingFinished, this, [this] {
        const QString text = m_code->text();
        if (!m_code->isReadOnly() && !text.trimmed().isEmpty() && !Products::parseCode(text))
            edit([&] { m_products->setCode(text); });
    });
    for (const Bound& bound : std::as_const(m_numbers)) {
        connect(bound.box, &QLineEdit::textEdited, this,
                [this, field = bound.field](const QString& text) {
                    edit([&] { m_products->setNumber(field, text); });
                });
        if (bound.box == m_margin)
            continue;
        connect(bound.box, &QLineEdit::editingFinished, this, [this, bound] {
            if (!m_products->cursor().isOpen())
                return;
            bound.box->setText(m_products->cursor().displayText(bound.field));
        });
    }
    const auto calculate = [this] {
        edit([&] { m_products->calculoVenda(m_cost->text(), m_margin->text()); });
        showRow();
    };
    // Passing through the margin of a product that is only being looked at changes nothing.
    connect(m_margin, &QLineEdit::editingFinished, this, [this, calculate] {
        if (m_products->isEditing())
            calculate();
    });
    connect(m_calculate, &QPushButton::clicked, this, calculate);
    for (const LookupList& list : std::as_const(m_lists)) {
        connect(list.combo->lineEdit(), &QLineEdit::textEdited, this,
                [this, field = list.field](const QString& text) {
                    edit([&] { m_products->setField(field, text); });
                });
        connect(list.combo, &QComboBox::textActivated, this,
                [this, field = list.field](const QString& text) {
                    edit([&] { m_products->setField(field, text); });
                });
    }
    connect(m_service, &QCheckBox::clicked, this, [this](bool checked) {
        edit([&] { m_products->setService(checked); });
        updateButtons();
    });
    connect(m_saleYes, &QRadioButton::clicked, this,
            [this] { edit([&] { m_products->setPermiteVenda(true); }); });
    connect(m_saleNo, &QRadioButton::clicked, this,
            [this] { edit([&] { m_products->setPermiteVenda(false); }); });

    connect(m_new, &QPushButton::clicked, this, &TFormProdutos::addNew);
    connect(m_save, &QPushButton::clicked, this, [this] { run([this] { m_products->save(); }); });
    connect(m_alterar, &QPushButton::clicked, this,
            [this] { run([this] { m_products->saveChanges(); }); });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        run([this] { m_products->cancel(); });
        showRow();
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        run([this] { m_products->remove(); });
        showRow();
    });
    connect(m_search, &QPushButton::clicked, this, [this] {
        m_searchPanel->show();
        m_searchText->setFocus();
    });
    connect(m_report, &QPushButton::clicked, this, [this] {
        m_reportsPanel->show();
        reloadLists();
    });
    connect(m_copyCode, &QPushButton::clicked, this, &TFormProdutos::copyCode);
    connect(m_refreshStock, &QToolButton::clicked, this,
            [this] { run([this] { m_products->atualizaEstoque(); }); });
    connect(m_barcode, &QPushButton::clicked, this, &TFormProdutos::generateBarcode);
    auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this);
    connect(find, &QShortcut::activated, this, [this] {
        run([this] { m_products->localizar(); });
        showRow();
    });
    connect(m_first, &QToolButton::clicked, this, [this] { run([this] { m_products->first(); }); });
    connect(m_prior, &QToolButton::clicked, this, [this] { run([this] { m_products->prior(); }); });
    connect(m_next, &QToolButton::clicked, this, [this] { run([this] { m_products->next(); }); });
    connect(m_last, &QToolButton::clicked, this, [this] { run([this] { m_products->last(); }); });

    connect(m_searchText, &QLineEdit::textChanged, this, [this](const QString& text) {
        const Products::SearchBy by =
            m_byName->isChecked() ? Products::SearchBy::Description : Products::SearchBy::Code;
        run([&] { m_products->search(text, by); });
    });
    if (m_model) {
        connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& index) {
            run([&] { m_products->searchRowChosen(index.row() + 1); });
        });
        connect(m_model.get(), &TableModel::currentRowChanged, this,
                &TFormProdutos::followCursorInGrid);
        connect(m_model.get(), &QAbstractItemModel::modelReset, this,
                &TFormProdutos::followCursorInGrid);
    }

    connect(m_pages, &QTabWidget::currentChanged, this, [this] {
        run([this] { m_products->cancel(); });
        showRow();
        m_entryPage->refresh();
    });
    connect(m_entryPage, &StockEntryPage::productPageRequested, this,
            [this] { m_pages->setCurrentIndex(ProductPage); });
    // A saved entry refreshes the balance of the product this page shows.
    connect(m_entryPage, &StockEntryPage::balanceChanged, this, [this] {
        run([this] { m_products->atualizaEstoque(); });
        showRow();
    });

    Cursor& cursor = m_products->cursor();
    for (auto signal : {&Cursor::afterScroll, &Cursor::afterPost, &Cursor::afterCancel,
                        &Cursor::afterDelete, &Cursor::afterInsert, &Cursor::viewChanged})
        connect(&cursor, signal, this, &TFormProdutos::showRow);
    connect(&cursor, &Cursor::stateChanged, this, &TFormProdutos::updateButtons);
}

void TFormProdutos::reloadLists() {
    for (const LookupList& list : std::as_const(m_lists)) {
        QStringList names;
        runShowingDatabaseErrors(m_context.messages,
                                 [&] { names = ProductList::names(m_context.db, *list.kind); });
        const QString current = list.combo->currentText();
        list.combo->clear();
        list.combo->addItems(names);
        list.combo->setEditText(current);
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
        if (watched == m_codeLabel) {
            run([this] { m_products->localizar(); });
            showRow();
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
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormProdutos::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_products &&
        m_products->cursor().isOpen() && !m_products->isEditing()) {
        run([this] {
            m_products->cursor().refresh();
            m_products->reevaluate();
        });
        showRow();
        if (m_entryPage)
            m_entryPage->refresh();
    }
    QDialog::changeEvent(event);
}

void TFormProdutos::done(int result) {
    // The window goes first: leaving the focused box runs its handlers, which read the row.
    QDialog::done(result);
    m_model.reset();
    m_products->close();
}

void TFormProdutos::showRow() {
    // The row a box's own edit starts (an empty table's first row) must not overwrite the boxes.
    if (m_editing) {
        updateButtons();
        return;
    }
    const Cursor& cursor = m_products->cursor();
    if (cursor.isOpen()) {
        const bool hasRow = m_products->isEditing() || !cursor.isEmpty();
        const auto text = [&](const QString& field) {
            return hasRow ? cursor.displayText(field) : QString();
        };
        m_code->setText(m_products->codeText());
        m_description->setText(hasRow ? cursor.value(DescriptionField).toString() : QString());
        for (const Bound& bound : std::as_const(m_numbers))
            bound.box->setText(text(bound.field));
        m_stock->setText(text(StockField));
        for (const LookupList& list : std::as_const(m_lists))
            list.combo->setEditText(hasRow ? cursor.value(list.field).toString() : QString());
        m_service->setChecked(m_products->isService());
        const bool allowed = m_products->permiteVenda();
        m_saleYes->setChecked(allowed);
        m_saleNo->setChecked(!allowed);
    }
    showPicture();
    followCursorInGrid();
    updateButtons();
}

void TFormProdutos::showPicture() {
    if (!m_products->cursor().isOpen())
        return;
    const Products::Picture picture = m_products->picture(m_context.folders.home());
    if (picture.kind == Products::Picture::Kind::NoPicture) {
        m_picture->setPixmap(noPicture(PictureSize));
    } else if (picture.kind == Products::Picture::Kind::File) {
        const QPixmap pixmap(picture.path);
        if (!pixmap.isNull())
            m_picture->setPixmap(
                pixmap.scaled(PictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
}

void TFormProdutos::updateButtons() {
    const Products::Buttons& b = m_products->buttons();
    m_new->setEnabled(b.addNew);
    m_save->setEnabled(b.save);
    m_alterar->setVisible(b.alterar);
    m_alterar->setEnabled(b.alterar);
    m_cancel->setEnabled(b.cancel);
    for (QToolButton* nav : {m_first, m_prior, m_next, m_last})
        nav->setEnabled(b.navigator);
    m_search->setEnabled(b.search);
    m_report->setEnabled(b.report);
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
    const int row = m_model->currentRow();
    m_followingCursor = true;
    if (row < 0)
        m_grid->clearSelection();
    else
        m_grid->selectRow(row);
    m_followingCursor = false;
}

void TFormProdutos::addNew() {
    bool added = false;
    run([&] { added = m_products->novoProduto(); });
    if (!added)
        return;
    showRow();
    m_code->setFocus();
}

void TFormProdutos::copyCode() {
    QGuiApplication::clipboard()->setText(m_products->codeText());
    m_context.messages.inform(Products::CodeCopiedMessage);
}

void TFormProdutos::choosePicture() {
    bool chosen = false;
    edit([&] { chosen = m_products->choosePicture(); });
    if (chosen)
        showPicture();
    updateButtons();
}

void TFormProdutos::stockFieldEntered() {
    if (!m_products->cursor().isOpen())
        return;
    run([this] { m_products->stockFieldEntered(); });
    showRow();
    if (m_code->isReadOnly())
        m_description->setFocus();
    else
        m_code->setFocus();
}

void TFormProdutos::printKind() {
    const StockReport::Kind kind = m_services->isChecked() ? StockReport::Kind::Services
                                   : m_goods->isChecked()  ? StockReport::Kind::Products
                                                           : StockReport::Kind::All;
    const StockReport::Order order =
        m_orderByCode->isChecked() ? StockReport::Order::ByCode : StockReport::Order::ByDescription;
    run([&] {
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
    if (refreshed)
        run([this] { m_products->showMonitoredOnly(); });
    showRow();
}

void TFormProdutos::generateBarcode() {
    TFGeraCodigoBarra generator(m_context.db, m_context.clock, m_context.messages, this);
    generator.setVerifica(QStringLiteral("SIM"));
    connect(&generator, &TFGeraCodigoBarra::codeGenerated, this, [this](const QString& code) {
        m_code->setText(code);
        edit([&] { m_products->setCode(code); });
    });
    generator.exec();
}

void TFormProdutos::closeReports() {
    m_reportsPanel->hide();
    run([this] { m_products->closeReports(); });
    showRow();
}

void TFormProdutos::edit(const std::function<void()>& change) {
    m_editing = true;
    run(change);
    m_editing = false;
    updateButtons();
}

void TFormProdutos::run(const std::function<void()>& command) {
    runShowingDatabaseErrors(m_context.messages, command);
}
