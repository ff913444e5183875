/*
 * Drives one product record at a time through a cursor and keeps the button flags and the code
 * lock beside it. The flags follow the cursor's state signal, while the lock changes only in
 * novoProduto() and reevaluate(), so a method that moves, posts or cancels has to call
 * reevaluate() afterwards. Typed text is parsed first and then goes through setField(), which puts
 * the cursor into editing; save() or saveChanges() posts the pending row. Navigator and search
 * moves end in afterMove(), which recalculates the stock before the lock is judged. open() has to
 * come first.
 */
#include "products/core/products.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "common/messages.h"
#include "common/moneyparse.h"
#include "data/database.h"
#include "data/query.h"

namespace {

const QString Table = QStringLiteral("tbProdutos");
const QString CodeIndex = QStringLiteral("ByCodigo");
const QString DescriptionIndex = QStringLiteral("ByDescricao");
const QString CodeField = QStringLiteral("Codigo");
const QString DescriptionField = QStringLiteral("Descricao");
const QString PriceField = QStringLiteral("Valor");
const QString CostField = QStringLiteral("PrecoCusto");
const QString MarginField = QStringLiteral("Margem");
const QString StockField = QStringLiteral("Estoque");
const QString MinimumStockField = QStringLiteral("EstoqueMinimo");
const QString MonitoredField = QStringLiteral("MonitorarEstq");
const QString SaleAllowedField = QStringLiteral("PermiteVenda");
const QString PictureField = QStringLiteral("FotoProduto");
const QString Yes = QStringLiteral("S");
const QString No = QStringLiteral("N");

// Text of spaces alone counts as blank, so a description of blanks does not pass save().
bool isBlank(const QVariant& value) {
    return value.isNull() || value.toString().trimmed().isEmpty();
}

} // namespace

const QString Products::DuplicateCodeMessage =
    QStringLiteral("Esse Codigo de Produto Já foi Cadastrado!");
const QString Products::RequiredFieldsMessage =
    QStringLiteral("Campos Codigo*, Produto*, Preço Venda* são obrigatórios preencha!");
const QString Products::NoChangeMessage = QStringLiteral("Não foi feita nenhuma alteração");
const QString Products::HasEntriesMessage =
    QStringLiteral("Esse Produto Já foi Dado entrada exclua todas reposições para continuar!");
const QString Products::DeleteQuestion = QStringLiteral("Comfirme a exclusão  do Cadastro!");
const QString Products::DeleteTitle = QStringLiteral("Exclusão");
const QString Products::DeletedMessage = QStringLiteral("Cadastro Excluído com Sucesso!");
const QString Products::FindTitle = QStringLiteral("Procura");
const QString Products::FindPrompt = QStringLiteral("Entre com o código do produto!");
const QString Products::NotFoundMessage = QStringLiteral("Código não encontrado");
const QString Products::StockFieldNotice =
    QStringLiteral("Para adicionar quantidade ao estoque clique na aba ENTRADA / REPOSIÇÃO");
const QString Products::CodeCopiedMessage = QStringLiteral("Codigo Copiado!");
const QString Products::NoPictureFile = QString::fromLatin1(ProductPicture::NoPictureFile);
const QString Products::PictureFilter =
    QStringLiteral("All (*.jpg *.jpeg *.bmp *.ico *.emf *.wmf);;JPEG Image File (*.jpg);;"
                   "JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;Icons (*.ico);;"
                   "Enhanced Metafiles (*.emf);;Metafiles (*.wmf)");

QString Products::notANumberMessage(const QString& text) {
    return QStringLiteral("'%1' não é um número válido").arg(text);
}

// Leading zeros drop out: "0000000000123" gives 123, the same code as "123". A sign, a decimal
// comma or a 14th digit gives nullopt.
std::optional<double> Products::parseCode(const QString& typed) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,13}$"));
    const QString text = typed.trimmed();
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    // 13 digits fit a 64-bit integer, and every such integer is exact in a double.
    return static_cast<double>(text.toLongLong());
}

Products::Products(Database& db, Messages& messages)
    : m_db(db)
    , m_messages(messages)
    , m_cursor(db)
    , m_balance(db) {
    // Listening to the cursor itself keeps the flags right for edits begun through cursor() as
    // well. The cursor is also the context object, so the connection ends with it.
    QObject::connect(&m_cursor, &Cursor::stateChanged, &m_cursor,
                     [this](Cursor::State state) { followState(state); });
}

void Products::open() {
    m_cursor.setIndexName(CodeIndex);
    m_cursor.open(Table);
    // The last state is set to Browse so that the first edit counts as entered from Browse in
    // followState(). The reset of the flags has to precede novoProduto(), which may set them for
    // an insert.
    m_lastState = Cursor::State::Browse;
    m_buttons = Buttons();
    m_cursor.last();
    reevaluate();
    if (m_cursor.isEmpty() || m_cursor.isNull(CodeField))
        novoProduto();
}

void Products::close() {
    m_cursor.close();
}

bool Products::isEditing() const {
    return m_cursor.state() == Cursor::State::Insert || m_cursor.state() == Cursor::State::Edit;
}

// Reads the flag and not the cursor's state: a new product that fills a blank row is in state
// Edit, yet has the save flag set by novoProduto().
bool Products::isInserting() const {
    return m_buttons.save;
}

// An insert into an empty table counts as a row, since its pending values can be read.
bool Products::hasRow() const {
    return m_cursor.isOpen() && (isEditing() || !m_cursor.isEmpty());
}

// Only an exact "N" makes a service; a null or other value counts as a monitored product.
bool Products::isService() const {
    return hasRow() && m_cursor.value(MonitoredField).toString() == No;
}

bool Products::stockFieldsVisible() const {
    return !isService();
}

// Anything but "N" allows the sale, a missing row or a null field included.
bool Products::permiteVenda() const {
    return !hasRow() || m_cursor.value(SaleAllowedField).toString() != No;
}

QString Products::codeText() const {
    if (!hasRow() || m_cursor.isNull(CodeField))
        return {};
    return m_cursor.displayText(CodeField);
}

void Products::followState(Cursor::State state) {
    if (state == Cursor::State::Insert) {
        m_buttons.addNew = false;
        m_buttons.save = true;
        m_buttons.alterar = false;
        m_buttons.cancel = true;
        m_buttons.navigator = false;
        m_buttons.search = false;
        m_buttons.report = false;
        // This Edit case applies only when coming from Browse, so an Edit reported after Insert
        // leaves the new product's flags alone. It sets four flags; save stays false and search
        // and report stay as they were.
        m_buttons.barcode = true;
    } else if (state == Cursor::State::Edit && m_lastState == Cursor::State::Browse) {
        m_buttons.addNew = false;
        m_buttons.alterar = true;
        m_buttons.cancel = true;
        m_buttons.navigator = false;
    } else if (state == Cursor::State::Browse) {
        m_buttons = Buttons();
    }
    m_lastState = state;
}

// Takes over an empty table or a row without a code through edit() and appends otherwise, so blank
// rows do not pile up. Description and price get no default, which makes save() refuse a new
// product until both are filled in.
bool Products::novoProduto() {
    const bool blank = m_cursor.isEmpty() || m_cursor.isNull(CodeField);
    if (blank) {
        if (!m_cursor.edit())
            return false;
        // Filling a blank row is a new product all the same.
        followState(Cursor::State::Insert);
    } else if (!m_cursor.append()) {
        return false;
    }
    m_cursor.setValue(MonitoredField, Yes);
    m_cursor.setValue(StockField, 0.0);
    m_cursor.setValue(MinimumStockField, 0.0);
    m_cursor.setValue(SaleAllowedField, Yes);
    m_cursor.setValue(CostField, 0.0);
    m_cursor.setValue(MarginField, 0.0);
    // The row has no code yet, so the code box must accept typing; the lock returns at the next
    // reevaluate() that finds a code.
    m_codeLocked = false;
    return true;
}

// Calls edit() before each write, so the first change to a browsed product opens the edit; when
// edit() refuses, nothing is written.
void Products::setField(const QString& field, const QVariant& value) {
    if (m_cursor.edit())
        m_cursor.setValue(field, value);
}

// Does not touch the lock, so the code of a new product can be corrected until it is saved. Blank
// text stores null, which save() later refuses.
bool Products::setCode(const QString& typed) {
    if (m_codeLocked)
        return false;
    if (typed.trimmed().isEmpty()) {
        setField(CodeField, QVariant());
        return true;
    }
    const std::optional<double> code = parseCode(typed);
    if (!code) {
        m_messages.error(notANumberMessage(typed));
        return false;
    }
    setField(CodeField, *code);
    return true;
}

// Blank text stores null, not 0. For the price this matters: save() refuses null but accepts 0.
bool Products::setNumber(const QString& field, const QString& typed) {
    if (typed.trimmed().isEmpty()) {
        setField(field, QVariant());
        return true;
    }
    const std::optional<double> number = MoneyParse::parse(typed);
    if (!number) {
        m_messages.error(notANumberMessage(typed));
        return false;
    }
    setField(field, *number);
    return true;
}

void Products::setService(bool service) {
    setField(MonitoredField, service ? No : Yes);
}

void Products::setPermiteVenda(bool allowed) {
    setField(SaleAllowedField, allowed ? Yes : No);
}

// The margin is a percentage added to the cost: cost 12.5 and margin 33 give 12.5 + 4.125 =
// 16.625. Only the price is stored here; the cost and margin boxes reach their own fields through
// setNumber().
std::optional<double> Products::calculoVenda(const QString& costText, const QString& marginText) {
    const std::optional<double> cost = MoneyParse::parse(costText);
    if (!cost) {
        m_messages.error(notANumberMessage(costText));
        return std::nullopt;
    }
    const std::optional<double> margin = MoneyParse::parse(marginText);
    if (!margin) {
        m_messages.error(notANumberMessage(marginText));
        return std::nullopt;
    }
    const double price = *cost + *cost * *margin / 100;
    setField(PriceField, price);
    return price;
}

// Leaves the product's own row out by rowid, or an unchanged code would count as its own
// duplicate. An insert has no rowid yet, so 0 is bound instead. A blank row being filled is in
// state Edit and already has its own.
bool Products::codeExistsElsewhere(double code) const {
    return Query::scalar(
               m_db,
               QStringLiteral("SELECT COUNT(*) FROM \"tbProdutos\" "
                              "WHERE \"Codigo\" = :codigo AND rowid <> :row"),
               {{QStringLiteral("codigo"), code},
                {QStringLiteral("row"),
                 m_cursor.state() == Cursor::State::Insert ? qint64(0) : m_cursor.rowId()}})
               .toLongLong() > 0;
}

bool Products::hasEntries(double code) const {
    return Query::scalar(m_db,
                         QStringLiteral("SELECT COUNT(*) FROM \"tbReposicao\" "
                                        "WHERE \"Codigo\" = :codigo"),
                         {{QStringLiteral("codigo"), code}})
               .toLongLong() > 0;
}

bool Products::save() {
    if (!isEditing())
        return false;
    const QVariant code = m_cursor.value(CodeField);
    if (!code.isNull() && codeExistsElsewhere(code.toDouble())) {
        m_messages.warn(DuplicateCodeMessage);
        return false;
    }
    if (code.isNull() || isBlank(m_cursor.value(DescriptionField)) || m_cursor.isNull(PriceField)) {
        m_messages.warn(RequiredFieldsMessage);
        return false;
    }
    if (!m_cursor.post())
        return false;
    // Runs only after a successful post: from here the code is locked, while a failed post leaves
    // the box open for correction.
    reevaluate();
    return true;
}

bool Products::saveChanges() {
    if (!isEditing()) {
        m_messages.inform(NoChangeMessage);
        return false;
    }
    if (!m_cursor.post())
        return false;
    reevaluate();
    return true;
}

void Products::cancel() {
    m_cursor.cancel();
    reevaluate();
}

// Pending changes are cancelled first, so the entry check looks up the stored code and not one
// just typed. The table is tested for emptiness after that, because cancelling the insert of a
// first product leaves no row.
bool Products::remove() {
    if (isEditing())
        cancel();
    if (m_cursor.isEmpty())
        return false;
    if (!m_cursor.isNull(CodeField) && hasEntries(m_cursor.value(CodeField).toDouble())) {
        m_messages.warn(HasEntriesMessage);
        return false;
    }
    if (!m_messages.confirm(DeleteQuestion, DeleteTitle))
        return false;
    if (!m_cursor.remove())
        return false;
    m_messages.inform(DeletedMessage);
    m_buttons.alterar = false;
    m_buttons.search = true;
    m_buttons.report = true;
    // The cursor now shows another product, if one is left, so its stock and lock are worked out
    // as after a move.
    atualizaEstoque();
    reevaluate();
    return true;
}

std::optional<double> Products::atualizaEstoque() {
    if (!hasRow() || m_cursor.isNull(CodeField))
        return std::nullopt;
    const double code = m_cursor.value(CodeField).toDouble();
    if (isEditing()) {
        const double stock = m_balance.balance(code);
        m_cursor.setValue(StockField, stock);
        return stock;
    }
    // The update goes to the database past the cursor, so the row has to be read again before the
    // new stock shows.
    const double stock = m_balance.atualizaEstoque(code);
    m_cursor.refresh();
    return stock;
}

void Products::stockFieldEntered() {
    m_messages.inform(StockFieldNotice);
    atualizaEstoque();
}

// The balance comes first because it may read the row again, and the lock is then judged from that
// row.
void Products::afterMove() {
    atualizaEstoque();
    reevaluate();
}

void Products::first() {
    m_cursor.first();
    afterMove();
}

void Products::prior() {
    m_cursor.prior();
    afterMove();
}

void Products::next() {
    m_cursor.next();
    afterMove();
}

void Products::last() {
    m_cursor.last();
    afterMove();
}

// The cancel precedes the prompt, so dismissing the prompt does not bring the unsaved changes
// back.
bool Products::localizar() {
    m_cursor.cancel();
    reevaluate();
    const std::optional<QString> typed = m_messages.input(FindTitle, FindPrompt);
    if (!typed)
        return false;
    return findByCode(*typed);
}

// Needs an exact match, unlike search(), and recalculates no stock, since it ends in reevaluate()
// and not in afterMove().
bool Products::findByCode(const QString& typed) {
    const std::optional<double> code = parseCode(typed);
    if (!code) {
        m_messages.error(notANumberMessage(typed));
        return false;
    }
    const bool found = m_cursor.locate(CodeField, *code);
    if (!found)
        m_messages.inform(NotFoundMessage);
    reevaluate();
    return found;
}

// With codes 10, 20 and 30, searching for "15" by code lands on 20. Code text that does not parse
// moves nothing, though the refresh still runs. The chosen order stays on afterwards, so the
// navigator then steps through it.
void Products::search(const QString& text, SearchBy by) {
    const QString index = by == SearchBy::Description ? DescriptionIndex : CodeIndex;
    if (m_cursor.indexName().compare(index, Qt::CaseInsensitive) != 0)
        m_cursor.setIndexName(index);
    if (by == SearchBy::Description) {
        m_cursor.findNearest({text});
    } else if (text.trimmed().isEmpty()) {
        m_cursor.first();
    } else if (const std::optional<double> code = parseCode(text)) {
        m_cursor.findNearest({*code});
    }
    afterMove();
}

void Products::searchRowChosen(int recNo) {
    m_cursor.setRecNo(recNo);
    afterMove();
}

void Products::showMonitoredOnly() {
    m_cursor.setFilter(Filter().matches(MonitoredField, QStringLiteral("S*")));
    m_cursor.first();
    // Recalculates no stock for the row landed on; closeReports() does that for the product shown
    // once the filter is gone.
    reevaluate();
}

void Products::closeReports() {
    m_cursor.clearFilter();
    afterMove();
}

// No row and a null field both give an empty path, which ProductPicture treats as a product
// without a picture.
Products::Picture Products::picture(const QString& programFolder) const {
    return ProductPicture::of(hasRow() ? m_cursor.value(PictureField).toString() : QString(),
                              programFolder);
}
bool Products::choosePicture() {
    const QString path = m_messages.openFileName(QString(), QDir::rootPath(), PictureFilter);
    if (path.isEmpty())
        return false;
    // The path goes into the pending row only, so cancel() undoes the choice.
    setField(PictureField, path);
    return true;
}

// The lock is stored and not worked out on demand; otherwise the code box would lock as soon as a
// code was typed.
void Products::reevaluate() {
    m_codeLocked = hasRow() && !m_cursor.isNull(CodeField);
}
