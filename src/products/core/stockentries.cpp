/*
 * Records stock entries and brings the stored product stock into line with them. One cursor holds
 * the entries and a second one lists the products to pick from; m_shown, when set, supplies the
 * product on display elsewhere. addNew() or a field change opens an entry, chooseCode() or pick()
 * followed by include() fills in its product, and save() checks it, marks it final and
 * recalculates the balance in one transaction. A final entry is refused by startEdit(), through
 * which the field changes pass. open() has to run before the entries are used.
 */
#include "products/core/stockentries.h"

#include "common/clock.h"
#include "common/messages.h"
#include "common/numberformat.h"
#include "data/database.h"
#include "data/filter.h"
#include "data/query.h"
#include "data/transaction.h"
#include "products/core/stockbalance.h"

namespace {

const QString EntriesTable = QStringLiteral("tbReposicao");
const QString ProductsTable = QStringLiteral("tbProdutos");
const QString ByCodigo = QStringLiteral("ByCodigo");
const QString Codigo = QStringLiteral("Codigo");
const QString Descricao = QStringLiteral("Descricao");
const QString Data = QStringLiteral("Data");
const QString Finalizada = QStringLiteral("Finalizada");
const QString Final = QStringLiteral("S");
// The picker and its selection show product codes with 12 digits.
const QString PickerCodeFormat = QStringLiteral("000000000000");

// Zero is not blank, so a quantity or price of 0 passes the checks built on this.
bool isBlank(const QVariant& value) {
    return value.isNull() || value.toString().trimmed().isEmpty();
}

// Reads in the C locale whatever the system's settings: "0012" gives 12, while blank text or
// "12,5" gives nullopt, which the callers refuse.
std::optional<double> codeOf(const QString& typed) {
    bool ok = false;
    const double code = typed.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return code;
}

} // namespace

const QString StockEntries::ProductRequiredMessage =
    QStringLiteral("Campos Codigo*, Produto*, Preço Venda* são obrigatórios preencha!");
const QString StockEntries::FieldsRequiredMessage =
    QStringLiteral("Campos: Data, Codigo do Produto, Quantidade, Preço de Compra, Nº Nota Fiscal "
                   "são obrigatórios preencha!");
const QString StockEntries::SaveQuestion =
    QStringLiteral("Apos fazer essa Reposição não será mais possivel alterar! deseja continuar?");
const QString StockEntries::SaveTitle = QStringLiteral("Repor Estoque");
const QString StockEntries::DeleteQuestion = QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?");
const QString StockEntries::DeleteTitle = QStringLiteral("Exclusão");
const QString StockEntries::FindTitle = QStringLiteral("Procura");
const QString StockEntries::FindPrompt = QStringLiteral("Entre com o código do produto!");
const QString StockEntries::NotFoundMessage = QStringLiteral("Código não encontrado");
const QString StockEntries::NothingPickedMessage =
    QStringLiteral("Nenhum Produto Selecionado para Incluir!");
const QString StockEntries::PickWithoutCodeMessage =
    QStringLiteral("Não é Possivel alterar a mesma ja foi finalziada!");
const QString StockEntries::PickerCodeField = QStringLiteral("CodigoReposicao");

// A price of 0 counts as filled in; only a null or blank one makes the product incomplete.
bool StockEntries::Product::isComplete() const {
    return !isBlank(code) && !description.trimmed().isEmpty() && !isBlank(price);
}

// An empty table has nothing to read unless a first product is being inserted; then the pending
// values are taken.
StockEntries::Product StockEntries::Product::fromCursor(const Cursor& products) {
    if (!products.isOpen() || (products.isEmpty() && products.state() == Cursor::State::Browse))
        return {};
    return {products.value(Codigo), products.value(Descricao).toString(),
            products.value(QStringLiteral("Valor"))};
}

StockEntries::StockEntries(Database& db, Messages& messages, const Clock& clock)
    : m_db(db)
    , m_messages(messages)
    , m_clock(clock)
    , m_entries(db)
    , m_picker(db) {
    // Gives the picker a second, 12-digit form of the code and leaves the format of `Codigo`
    // itself alone.
    m_picker.addCalculatedField(
        FieldDef{PickerCodeField, FieldType::Number, 0, PickerCodeFormat, {}, 1},
        [](const Cursor& products) { return products.value(Codigo); });
}

void StockEntries::open() {
    // find() looks an entry up by code with findKey(), so the entries have to stay in code order.
    m_entries.setIndexName(ByCodigo);
    m_entries.open(EntriesTable);
    m_entries.last();
    m_picker.setIndexName(QStringLiteral("ByDescricao"));
    m_picker.open(ProductsTable);
}

// An entry still being edited is dropped, not posted.
void StockEntries::close() {
    if (m_entries.isOpen() && isEditing())
        m_entries.cancel();
    m_entries.close();
    m_picker.close();
}

bool StockEntries::isEditing() const {
    return m_entries.state() == Cursor::State::Insert || m_entries.state() == Cursor::State::Edit;
}

// While a first entry is being inserted the table may still be empty, so emptiness alone does not
// decide; the pending `Finalizada` is read then.
bool StockEntries::isLocked() const {
    if (!m_entries.isOpen() || (m_entries.isEmpty() && !isEditing()))
        return false;
    return m_entries.value(Finalizada).toString() == Final;
}

StockEntries::Buttons StockEntries::buttons() const {
    Buttons b;
    const bool editing = isEditing();
    b.addNew = !editing;
    b.save = editing;
    b.cancel = editing;
    // Removal is offered during editing even on an empty table, because remove() also discards an
    // entry not yet posted.
    b.remove = editing || !m_entries.isEmpty();
    return b;
}

// The product is checked before anything is cancelled, so a refusal leaves an entry in progress
// untouched. Past that check, an entry in progress is dropped.
StockEntries::Result StockEntries::addNew() {
    const Product shown = m_shown ? m_shown() : Product{};
    if (!shown.isComplete()) {
        m_messages.inform(ProductRequiredMessage);
        return Result::ShowProductPage;
    }
    if (isEditing())
        m_entries.cancel();
    // A blank entry left in the table is filled instead of starting another.
    const bool hasDate = !m_entries.isEmpty() && !m_entries.isNull(Data);
    if (!(hasDate ? m_entries.append() : m_entries.edit()))
        return Result::Refused;
    m_entries.setValue(Data, m_clock.today());
    return Result::Done;
}

// An entry already in editing passes without the lock test. A locked one is refused without a
// message, so callers that want one show it themselves, as include() does.
bool StockEntries::startEdit() {
    if (isEditing())
        return true;
    if (isLocked())
        return false;
    return m_entries.edit();
}

void StockEntries::setField(const QString& field, const QVariant& value) {
    if (startEdit())
        m_entries.setValue(field, value);
}

// The text is parsed before startEdit(), so a mistyped code does not open an edit. Should several
// products share the code, the one with the lowest rowid supplies the description, which keeps the
// result repeatable.
bool StockEntries::chooseCode(const QString& typed) {
    const std::optional<double> code = codeOf(typed);
    if (!code || !startEdit())
        return false;
    m_entries.setValue(Codigo, *code);
    const QVariant description =
        Query::scalar(m_db,
                      QStringLiteral("SELECT \"Descricao\" FROM \"tbProdutos\" WHERE \"Codigo\" = "
                                     ":codigo ORDER BY rowid LIMIT 1"),
                      {{QStringLiteral("codigo"), *code}});
    if (!description.isNull())
        m_entries.setValue(Descricao, description);
    return true;
}

// Code 123 is listed as "0000000000123", and chooseCode() reads that text back as 123. Products
// without a code are left out.
QStringList StockEntries::productCodes() const {
    QStringList codes;
    Query query(m_db, QStringLiteral("SELECT \"Codigo\" FROM \"tbProdutos\" WHERE \"Codigo\" IS "
                                     "NOT NULL ORDER BY \"Codigo\""));
    query.exec();
    while (query.next())
        codes << NumberFormat::format(query.value(0).toDouble(), QStringLiteral("0000000000000"));
    return codes;
}

// Narrows the list to descriptions that begin with the text; empty text brings every product back.
// The earlier pick is kept, since it is a copy.
void StockEntries::search(const QString& text) {
    const QString upper = text.toUpper();
    if (upper.isEmpty())
        m_picker.clearFilter();
    else
        m_picker.setFilter(Filter().startsWith(Descricao, upper, Qt::CaseInsensitive));
    // The row shown before may not match the new filter, so the list starts again at its first
    // row.
    m_picker.first();
}

// Copies the code and description, so moving or filtering the picker later does not change what
// include() will use.
void StockEntries::pick() {
    if (!m_picker.isOpen() || m_picker.isEmpty()) {
        m_pickedCode.clear();
        m_pickedDescription.clear();
        return;
    }
    m_pickedCode = m_picker.value(Codigo);
    m_pickedDescription = m_picker.value(Descricao).toString();
}

// Code 123 with description "Arroz" gives "Codigo: 000000000123 / Arroz  -  Selecionado ".
QString StockEntries::selectionText() const {
    if (m_pickedCode.isNull() && m_pickedDescription.isEmpty())
        return QStringLiteral("Codigo:     /       Produto  -  Selecionado ");
    const QString code = m_pickedCode.isNull()
                             ? QString()
                             : NumberFormat::format(m_pickedCode.toDouble(), PickerCodeFormat);
    return QStringLiteral("Codigo: ") % code % QStringLiteral(" / ") % m_pickedDescription %
           QStringLiteral("  -  Selecionado ");
}

StockEntries::Result StockEntries::include() {
    if (!m_picker.isOpen() || m_picker.isEmpty()) {
        m_messages.inform(NothingPickedMessage);
        return Result::Refused;
    }
    // The code is tested first, so a pick without one does not open an edit. The same message
    // answers a locked entry.
    if (m_pickedCode.isNull() || !startEdit()) {
        m_messages.inform(PickWithoutCodeMessage);
        return Result::Refused;
    }
    m_entries.setValue(Codigo, m_pickedCode);
    m_entries.setValue(Descricao, m_pickedDescription);
    return Result::Done;
}

// Stops at the first blank field, before the question is asked, so the operator confirms only an
// entry that is filled in.
StockEntries::Result StockEntries::save() {
    if (!isEditing())
        return Result::Refused;
    for (const char16_t* field :
         {u"Data", u"Codigo", u"Descricao", u"Qtd", u"PrecoCompra", u"NFiscal"}) {
        if (isBlank(m_entries.value(QString::fromUtf16(field)))) {
            m_messages.inform(FieldsRequiredMessage);
            return Result::ShowProductPage;
        }
    }
    if (!m_messages.confirm(SaveQuestion, SaveTitle))
        return Result::Refused;
    // Taken before `Finalizada` is set, so an entry put back by restore() is not yet final and can
    // be saved again. The code is also read before the post, so the right product is refreshed
    // wherever the cursor stands afterwards.
    const TypedEntry typed = typedEntry();
    const QVariant code = m_entries.value(Codigo);
    try {
        // The entry and the stored balances it changes are written together or not at all.
        Transaction transaction(m_db);
        m_entries.setValue(Finalizada, Final);
        if (!m_entries.post())
            return Result::Refused;
        // Has to follow the post, because the balance is summed from the stored entries: with
        // entries of 10 and sales of 4, posting 5 more turns 6 into 11. It opens a Transaction
        // inside this one, so Transaction must keep allowing that.
        refreshBalance(code);
        const Product shown = m_shown ? m_shown() : Product{};
        // The product on display is brought up to date too, unless it is the one just done.
        if (!isBlank(shown.code) && shown.code.toDouble() != code.toDouble())
            refreshBalance(shown.code);
        transaction.commit();
    } catch (...) {
        // The typed values are put back before the exception goes on to the caller, so the
        // operator does not have to enter them again.
        restore(typed);
        throw;
    }
    return Result::Done;
}

// Whether this was an insert is noted now, since a post ends that state. The automatic key is left
// out, because it is not a typed value and a new row receives its own.
StockEntries::TypedEntry StockEntries::typedEntry() const {
    TypedEntry typed;
    typed.inserting = m_entries.state() == Cursor::State::Insert;
    for (const FieldDef& field : m_entries.table().fields)
        if (field.type != FieldType::AutoInc)
            typed.values.append({field.name, m_entries.value(field.name)});
    return typed;
}

void StockEntries::restore(const TypedEntry& typed) {
    // The cursor may have posted before the transaction failed: read what the database holds
    // now and put the entry back into editing as it was typed.
    if (m_entries.isOpen() && !isEditing()) {
        m_entries.refresh();
        if (!(typed.inserting ? m_entries.append() : m_entries.edit()))
            return;
    }
    // Reached directly when the failure came before the post was done: the entry is still in
    // editing and only its values need resetting, `Finalizada` among them. A closed cursor ends
    // here.
    if (!isEditing())
        return;
    for (const auto& [field, value] : typed.values)
        m_entries.setValue(field, value);
}

void StockEntries::refreshBalance(const QVariant& code) {
    StockBalance(m_db).atualizaEstoque(code.toDouble());
}

void StockEntries::cancel() {
    if (isEditing())
        m_entries.cancel();
}

// The question comes before any cancel, so answering no leaves an entry in progress as it was.
StockEntries::Result StockEntries::remove() {
    if (!isEditing() && m_entries.isEmpty())
        return Result::Refused;
    if (!m_messages.confirm(DeleteQuestion, DeleteTitle))
        return Result::Refused;
    // An entry never posted has no row to delete.
    if (m_entries.state() == Cursor::State::Insert)
        return m_entries.cancel() ? Result::Done : Result::Refused;
    // Changes to a stored entry are dropped first, and then the row itself is deleted.
    if (isEditing())
        m_entries.cancel();
    return m_entries.remove() ? Result::Done : Result::Refused;
}

// Drops an entry in progress before asking. Text that is not a number and a code without entries
// get the same message.
StockEntries::Result StockEntries::find() {
    cancel();
    const std::optional<QString> typed = m_messages.input(FindTitle, FindPrompt);
    if (!typed)
        return Result::Refused;
    const std::optional<double> code = codeOf(*typed);
    if (!code || !m_entries.findKey({*code})) {
        m_messages.inform(NotFoundMessage);
        return Result::Refused;
    }
    return Result::Done;
}
