/*
 * Presents a table as an ordered, filtered list of rows that can be walked, searched and edited. A
 * scan reads only the rowids of the view into m_rows; field values come later, block by block,
 * through one prepared statement into m_cache. Moves, searches and view changes first post a
 * pending edit through checkBrowse(). While a row is edited or inserted its values live in
 * m_buffer, and m_modified marks those to write. A detail cursor listens to its master's signals
 * and rescans when the link values change. Row changes are announced by viewAboutToChange before
 * m_rows is touched and by viewChanged once rows and position agree again.
 */
#include "data/cursor.h"

#include "data/database.h"
#include "data/databaseerror.h"
#include "data/emptyvalue.h"
#include "data/fieldtext.h"
#include "data/keycondition.h"
#include "data/textcollation.h"
#include "data/nativestatement.h"
#include "data/query.h"

#include <algorithm>
#include <utility>

namespace {

// Each statement outside a transaction takes and drops the file's read lock, which costs more than
// reading a row: rows are loaded in blocks of neighbouring view positions, one statement a block.
constexpr int RowBlock = 32;
// Counted in rows, so 64 blocks of 32; loadBlock() empties the whole cache rather than go past it.
constexpr int CacheLimit = 2048;

// Blank parts are dropped and spaces trimmed: " Nome ; ;Codigo;" gives "Nome" and "Codigo".
QStringList splitFields(const QString& fields) {
    QStringList names;
    for (const QString& part : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

void bindAll(NativeStatement& statement, const SqlCondition& condition) {
    for (const auto& [name, value] : condition.params)
        statement.bind(name, value);
}

// Restores the row that calculated fields read when valueAt() is done with another row.
class PeekGuard {
public:
    PeekGuard(int& peek, int position)
        : m_peek(peek)
        , m_saved(peek) {
        m_peek = position;
    }
    // Runs also when a calculator throws, so the cursor never stays pointed at the peeked row.
    ~PeekGuard() { m_peek = m_saved; }
    PeekGuard(const PeekGuard&) = delete;
    PeekGuard& operator=(const PeekGuard&) = delete;

private:
    int& m_peek;
    int m_saved;
};

} // namespace

Cursor::Cursor(Database& db, QObject* parent)
    : QObject(parent)
    , m_db(db) {}

Cursor::~Cursor() = default;

// ---- opening ---------------------------------------------------------------------------------

void Cursor::open(const QString& tableName) {
    // Closing drops the range but keeps order, filter and master link, which then apply to the new
    // table.
    if (isOpen())
        close();
    const TableDef* def = m_db.schema().table(tableName);
    if (!def)
        throw DatabaseError(QStringLiteral("Tabela desconhecida: %1").arg(tableName));
    if (!m_db.isUnlocked(def->name))
        throw DatabaseError(
            QStringLiteral("A tabela %1 é protegida por senha: a senha não foi informada.")
                .arg(def->name));
    // Calculated fields can be added while the cursor is closed, so a clash with the table's own
    // names can show up only here.
    for (const FieldDef& calculated : std::as_const(m_calculatedDefs))
        if (def->field(calculated.name))
            throw DatabaseError(QStringLiteral("O campo calculado %1 já existe na tabela %2.")
                                    .arg(calculated.name, def->name));

    m_table = def;
    m_fieldIndex.clear();
    // The rowid comes first, so field i of the table is column i + 1 of the row statement;
    // loadBlock() counts on that shift.
    QStringList columns{QStringLiteral("rowid")};
    for (qsizetype i = 0; i < def->fields.size(); ++i) {
        m_fieldIndex.insert(def->fields.at(i).name, int(i));
        columns << quoteIdentifier(def->fields.at(i).name);
    }
    std::vector<qint64> rows;
    // scan() needs m_table set already. If anything below throws, the catch undoes the setting, so
    // isOpen() says false after a failed open and no signal has gone out.
    try {
        QStringList marks;
        // The list is ?1 to ?32 whatever the row count, so one prepared statement serves each
        // block, the short last one too.
        for (int i = 1; i <= RowBlock; ++i)
            marks << QLatin1Char('?') + QString::number(i);
        m_rowStatement = std::make_unique<NativeStatement>(
            m_db.handle(), QStringLiteral("SELECT %1 FROM %2 WHERE rowid IN (%3)")
                               .arg(columns.join(QLatin1Char(',')), quoteIdentifier(def->name),
                                    marks.join(QLatin1Char(','))));
        if (m_view.linked) {
            QVariantList values;
            // The master may have moved or closed by now, so its values are read afresh before
            // scan() builds the link condition from them.
            m_view.masterEmpty = !masterSnapshot(values);
            m_view.masterValues = values;
        }
        rows = scan(m_view);
    } catch (...) {
        m_rowStatement.reset();
        m_fieldIndex.clear();
        m_table = nullptr;
        throw;
    }

    Q_EMIT viewAboutToChange();
    m_rows = std::move(rows);
    m_cache.clear();
    // The position counts from 0 and is -1 exactly when there are no rows. An opened cursor stands
    // on its first row with bof set, and eof is set as well only if the view is empty.
    m_pos = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    setState(State::Browse);
    Q_EMIT viewChanged();
    Q_EMIT afterScroll();
}

// Drops a pending edit without posting it and without asking a before-handler; callers who want it
// saved must post first.
void Cursor::close() {
    if (!isOpen())
        return;
    Q_EMIT viewAboutToChange();
    m_rows.clear();
    m_pos = -1;
    m_bof = m_eof = true;
    m_cache.clear();
    m_rowStatement.reset();
    m_buffer.clear();
    m_modified.clear();
    // The range's values fit the order fields of the table being closed, so it goes; the other
    // view settings stay for the next open().
    m_view.hasRange = false;
    m_view.rangeLow.clear();
    m_view.rangeHigh.clear();
    m_table = nullptr;
    m_fieldIndex.clear();
    // Set directly instead of through setState(), so that stateChanged goes out last, when rows,
    // table and buffer are all cleared.
    m_state = State::Inactive;
    Q_EMIT viewChanged();
    Q_EMIT stateChanged(m_state);
}

bool Cursor::isOpen() const {
    return m_table != nullptr;
}

void Cursor::refresh() {
    requireOpen();
    if (!checkBrowse())
        return;
    applyView(m_view, Reposition::Keep);
}

const TableDef& Cursor::table() const {
    requireOpen();
    return *m_table;
}

void Cursor::requireOpen() const {
    if (!m_table)
        throw DatabaseError(QStringLiteral("O cursor não está aberto."));
}

// ---- view: order, filter, range, master ------------------------------------------------------

QStringList Cursor::resolvedOrder(const ViewSettings& view) const {
    // An index name wins over a field list, and without either the key fields give the order. The
    // result may be empty for a table without a key, which leaves the rowid alone to order the
    // rows.
    if (!view.indexName.isEmpty()) {
        const IndexDef* index = m_table->index(view.indexName);
        if (!index)
            throw DatabaseError(
                QStringLiteral("Índice desconhecido: %1.%2").arg(m_table->name, view.indexName));
        return index->fields;
    }
    if (!view.orderFields.isEmpty()) {
        QStringList names;
        for (const QString& name : view.orderFields)
            names << defOf(fieldRef(name)).name;
        // The database does the sorting, and it knows nothing of fields calculated in the program.
        for (const QString& name : std::as_const(names))
            if (!m_table->field(name))
                throw DatabaseError(
                    QStringLiteral("O campo calculado %1 não pode ordenar a tabela.").arg(name));
        return names;
    }
    return m_table->keyFields;
}

QList<const FieldDef*> Cursor::orderFieldDefs(const ViewSettings& view) const {
    QList<const FieldDef*> defs;
    for (const QString& name : resolvedOrder(view))
        defs << m_table->field(name);
    return defs;
}

QStringList Cursor::indexFields() const {
    return isOpen() ? resolvedOrder(m_view) : m_view.orderFields;
}

QString Cursor::orderClause(const ViewSettings& view) const {
    // A filter on fields the order's index does not hold would make the database walk that
    // index and read every row it names, one by one: the filtered rows are sorted on their own
    // instead ("+" keeps the index out of the ordering, not out of the conditions).
    const QStringList ordered = resolvedOrder(view);
    // Ordering by a numeric Codigo with a filter on Nome gives +Codigo, rowid; with the filter on
    // Codigo the plus is absent. A range or a master link leaves the plus out whatever the filter
    // names.
    bool apart = false;
    if (!view.hasRange && !view.linked)
        for (const QString& name : view.filter.fields())
            if (!ordered.contains(name, Qt::CaseInsensitive))
                apart = true;
    const QString unary = apart ? QStringLiteral("+") : QString();
    QStringList columns;
    for (const FieldDef* field : orderFieldDefs(view))
        columns << (field->isText() ? TextCollation::column(unary + quoteIdentifier(field->name))
                                    : unary + quoteIdentifier(field->name));
    // The rowid breaks ties, so rows with equal order values keep the same sequence from one scan
    // to the next.
    columns << QStringLiteral("rowid");
    return columns.join(QLatin1Char(','));
}

SqlCondition Cursor::viewCondition(const ViewSettings& view) const {
    // Each part names its parameters with its own prefix, f for the filter, r for the range and m
    // for the master, so that they can be bound together; the searches add theirs under k.
    SqlCondition condition = view.filter.compile(*m_table, QStringLiteral("f"));
    if (view.hasRange)
        condition.andWith(KeyCondition::between(orderFieldDefs(view), view.rangeLow, view.rangeHigh,
                                                QStringLiteral("r")));
    if (view.linked) {
        if (view.masterEmpty) {
            // A constant false condition: a detail whose master has no current row shows no rows,
            // instead of all of them.
            condition.andWith(SqlCondition{QStringLiteral("0"), {}});
        } else {
            QList<const FieldDef*> defs;
            for (const QString& name : m_detailFields) {
                const FieldDef* def = Filter::field(*m_table, name);
                if (!def)
                    throw DatabaseError(
                        QStringLiteral("Campo desconhecido: %1.%2").arg(m_table->name, name));
                defs << def;
            }
            condition.andWith(KeyCondition::equal(defs, view.masterValues, QStringLiteral("m")));
        }
    }
    return condition;
}

// Changes nothing in the cursor, so callers run it first and touch their state only once it has
// succeeded. The old row count serves as a guess for the space needed.
std::vector<qint64> Cursor::scan(const ViewSettings& view) const {
    const SqlCondition condition = viewCondition(view);
    QString sql = QStringLiteral("SELECT rowid FROM ") + quoteIdentifier(m_table->name);
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition.sql;
    sql += QStringLiteral(" ORDER BY ") + orderClause(view);
    NativeStatement statement(m_db.handle(), sql);
    bindAll(statement, condition);
    std::vector<qint64> rows;
    rows.reserve(m_rows.size());
    while (statement.step())
        rows.push_back(statement.int64(0));
    return rows;
}

// The scan uses the new settings before they are stored, so a query that throws leaves the old
// view in place and sends no signal. The current rowid is taken before m_rows is replaced, since
// rowId() reads from it.
void Cursor::applyView(const ViewSettings& view, Reposition reposition) {
    std::vector<qint64> rows = scan(view);
    const qint64 current = rowId();
    Q_EMIT viewAboutToChange();
    m_view = view;
    m_rows = std::move(rows);
    m_cache.clear();
    const bool empty = m_rows.empty();
    if (reposition == Reposition::First) {
        m_pos = empty ? -1 : 0;
        m_bof = true;
        m_eof = empty;
    } else {
        const std::optional<int> found = positionOf(current);
        // If the current row has left the view, the cursor stays as near as it can: position 7
        // with 5 rows left becomes 4, and with none left it becomes -1.
        m_pos = found ? *found : std::min(std::max(m_pos, 0), int(m_rows.size()) - 1);
        m_bof = m_eof = empty;
    }
    Q_EMIT viewChanged();
    // When the same row is still current, afterScroll is held back: the view changed, but the
    // record did not.
    if (reposition == Reposition::First || rowId() != current)
        Q_EMIT afterScroll();
}

bool Cursor::changeView(const ViewSettings& view, Reposition reposition) {
    // A closed cursor just stores the settings, and open() applies them. An open one posts its
    // pending edit first, and false means a handler refused that and the view stayed as it was.
    if (!isOpen()) {
        m_view = view;
        return true;
    }
    if (!checkBrowse())
        return false;
    applyView(view, reposition);
    return true;
}

// Rereads the rows under the same settings after a post. It sends no afterScroll even if the row
// has left the view; post() reports the end of the edit with its own signals.
void Cursor::rescanKeeping(qint64 row) {
    std::vector<qint64> rows = scan(m_view);
    Q_EMIT viewAboutToChange();
    m_rows = std::move(rows);
    m_cache.clear();
    const std::optional<int> found = positionOf(row);
    m_pos = found ? *found : std::min(std::max(m_pos, 0), int(m_rows.size()) - 1);
    m_bof = m_eof = m_rows.empty();
    Q_EMIT viewChanged();
}

void Cursor::setIndexName(const QString& name) {
    ViewSettings view = m_view;
    view.indexName = name;
    view.orderFields.clear();
    // The range's values belong to the fields of the old order and would be compared with the
    // wrong ones under the new.
    view.hasRange = false;
    view.rangeLow.clear();
    view.rangeHigh.clear();
    // Called only for its exception: an unknown index is refused before changeView() posts a
    // pending edit.
    if (isOpen())
        resolvedOrder(view);
    changeView(view, Reposition::Keep);
}

void Cursor::setIndexFields(const QString& fields) {
    ViewSettings view = m_view;
    // Name and field list exclude each other; a name left here would win in resolvedOrder() and
    // the new fields would be ignored.
    view.indexName.clear();
    view.orderFields = splitFields(fields);
    view.hasRange = false;
    view.rangeLow.clear();
    view.rangeHigh.clear();
    if (isOpen())
        resolvedOrder(view);
    changeView(view, Reposition::Keep);
}

void Cursor::setFilter(const Filter& filter) {
    ViewSettings view = m_view;
    view.filter = filter;
    // The compiled condition is thrown away; an error in it surfaces here, before a pending edit
    // is posted.
    if (isOpen())
        filter.compile(*m_table);
    changeView(view, Reposition::First);
}

void Cursor::clearFilter() {
    ViewSettings view = m_view;
    view.filter = Filter();
    changeView(view, Reposition::First);
}

void Cursor::setRange(const QVariantList& low, const QVariantList& high) {
    requireOpen();
    ViewSettings view = m_view;
    view.hasRange = true;
    view.rangeLow = low;
    view.rangeHigh = high;
    // Built and dropped, so that values that do not fit the order fields can fail before the edit
    // is posted and the view changes.
    KeyCondition::between(orderFieldDefs(view), low, high, QStringLiteral("r"));
    changeView(view, Reposition::First);
}

void Cursor::cancelRange() {
    if (!m_view.hasRange)
        return;
    ViewSettings view = m_view;
    view.hasRange = false;
    view.rangeLow.clear();
    view.rangeHigh.clear();
    // Without the range the view only gains rows, so the current one is kept, while setting a
    // range goes to the first row.
    changeView(view, Reposition::Keep);
}

void Cursor::setMaster(Cursor& master, const QStringList& masterFields,
                       const QStringList& detailFields) {
    if (&master == this)
        throw DatabaseError(QStringLiteral("Um cursor não pode ser mestre de si mesmo."));
    if (masterFields.isEmpty() || masterFields.size() != detailFields.size())
        throw DatabaseError(
            QStringLiteral("A ligação mestre-detalhe precisa do mesmo número de campos nos dois "
                           "lados."));
    // The checks come before the old link is cut, so a rejected call leaves it working. A cursor
    // that is still closed has no fields to check yet.
    if (isOpen())
        for (const QString& name : detailFields)
            if (!Filter::field(*m_table, name))
                throw DatabaseError(
                    QStringLiteral("Campo desconhecido: %1.%2").arg(m_table->name, name));
    if (master.isOpen())
        for (const QString& name : masterFields)
            master.fieldDef(name);

    // Without this the cursor would go on following its earlier master as well, or follow the same
    // one twice.
    for (const QMetaObject::Connection& connection : std::as_const(m_masterConnections))
        disconnect(connection);
    m_masterConnections.clear();
    m_master = &master;
    m_masterFields = masterFields;
    m_detailFields = detailFields;
    const auto follow = [this] { followMaster(false); };
    // One action of the master can send several of these signals: an insert sends stateChanged,
    // afterInsert and afterScroll. followMaster(false) compares the link values and rescans only
    // when they differ, so the repeats cost little.
    m_masterConnections << connect(&master, &Cursor::afterScroll, this, follow)
                        << connect(&master, &Cursor::afterInsert, this, follow)
                        << connect(&master, &Cursor::afterPost, this, follow)
                        << connect(&master, &Cursor::afterCancel, this, follow)
                        << connect(&master, &Cursor::afterDelete, this, follow)
                        << connect(&master, &Cursor::stateChanged, this, follow)
                        << connect(&master, &Cursor::viewChanged, this,
                                   [this] { followMaster(true); })
                        << connect(&master, &Cursor::fieldChanged, this,
                                   [this](const QString& field) {
                                       if (m_masterFields.contains(field, Qt::CaseInsensitive))
                                           followMaster(false);
                                   });
    // followMaster() does nothing on an unlinked view, so the flag must be set before the call.
    m_view.linked = true;
    followMaster(true);
}

void Cursor::clearMaster() {
    for (const QMetaObject::Connection& connection : std::as_const(m_masterConnections))
        disconnect(connection);
    m_masterConnections.clear();
    m_master = nullptr;
    if (!m_view.linked)
        return;
    ViewSettings view = m_view;
    view.linked = false;
    view.masterEmpty = false;
    view.masterValues.clear();
    changeView(view, Reposition::First);
}

// Returns false when the master has no row to follow. A master inserting into an empty table does
// count as having one, because its buffer already holds values.
bool Cursor::masterSnapshot(QVariantList& values) const {
    values.clear();
    if (!m_master || !m_master->isOpen())
        return false;
    if (m_master->m_rows.empty() && m_master->m_state != State::Insert)
        return false;
    // value() reads the master's edit buffer while it has one, so unsaved link values take effect
    // here.
    for (const QString& name : m_masterFields)
        values << m_master->value(name);
    return true;
}

void Cursor::followMaster(bool reread) {
    if (!m_view.linked)
        return;
    ViewSettings view = m_view;
    view.masterEmpty = !masterSnapshot(view.masterValues);
    // While closed only the values are remembered; no rows are read until open().
    if (!isOpen()) {
        m_view = view;
        return;
    }
    if (!reread && view.masterEmpty == m_view.masterEmpty &&
        view.masterValues == m_view.masterValues)
        return;
    changeView(view, Reposition::First);
}

// Tells postEdit() whether changed fields can move a row or take it out of the view. A range needs
// no entry of its own, because it applies to the order fields already listed.
bool Cursor::touchesView(const QStringList& fields) const {
    QStringList watched = resolvedOrder(m_view) + m_view.filter.fields();
    if (m_view.linked)
        watched += m_detailFields;
    return std::any_of(fields.cbegin(), fields.cend(), [&watched](const QString& name) {
        return watched.contains(name, Qt::CaseInsensitive);
    });
}

// ---- moving ----------------------------------------------------------------------------------

bool Cursor::checkBrowse() {
    // True means nothing is pending any more. It is false when a handler refused the post, and a
    // failed write throws; a post may also rescan, so callers must look up positions afterwards.
    if (m_state == State::Insert || m_state == State::Edit)
        return post();
    return true;
}

// Sends afterScroll even when the position stays the same, as it does when next() is called on the
// last row.
void Cursor::moveTo(int position, bool bof, bool eof) {
    m_pos = position;
    m_bof = bof;
    m_eof = eof;
    Q_EMIT afterScroll();
}

void Cursor::first() {
    if (!isOpen() || !checkBrowse())
        return;
    const bool empty = m_rows.empty();
    moveTo(empty ? -1 : 0, true, empty);
}

void Cursor::last() {
    if (!isOpen() || !checkBrowse())
        return;
    const bool empty = m_rows.empty();
    moveTo(int(m_rows.size()) - 1, empty, true);
}

void Cursor::next() {
    if (!isOpen() || !checkBrowse())
        return;
    // On the last row the position stays and only eof is set. With 3 rows, next() from position 2
    // stays at 2 with eof true, so a loop that runs until eof handles the last row too.
    if (m_pos + 1 >= int(m_rows.size()))
        moveTo(m_pos, m_rows.empty(), true);
    else
        moveTo(m_pos + 1, false, false);
}

void Cursor::prior() {
    if (!isOpen() || !checkBrowse())
        return;
    // The mirror of next(): on the first row only bof is set, and the position does not move.
    if (m_pos <= 0)
        moveTo(m_pos, true, m_rows.empty());
    else
        moveTo(m_pos - 1, false, false);
}

int Cursor::moveBy(int distance) {
    if (!isOpen() || !checkBrowse())
        return 0;
    if (m_rows.empty()) {
        moveTo(-1, true, true);
        return 0;
    }
    const int wanted = m_pos + distance;
    // A move beyond either end stops there: from position 7 of 10 rows, a distance of 5 wants 12,
    // lands on 9 and returns 2.
    const int target = std::clamp(wanted, 0, int(m_rows.size()) - 1);
    const int moved = target - m_pos;
    // The flags are set only when the move fell short of its distance; landing exactly on the last
    // row leaves eof false.
    moveTo(target, distance < 0 && wanted<0, distance> 0 && wanted > target);
    return moved;
}

bool Cursor::bof() const {
    return !isOpen() || m_bof;
}

bool Cursor::eof() const {
    return !isOpen() || m_eof;
}

bool Cursor::isEmpty() const {
    // A record being inserted counts, although it has no entry in m_rows yet.
    return m_rows.empty() && m_state != State::Insert;
}

int Cursor::recNo() const {
    // Counted from 1 for callers, so 0 means there is no current row.
    return m_pos + 1;
}

bool Cursor::setRecNo(int recNo) {
    if (!isOpen() || recNo < 1 || recNo > int(m_rows.size()) || !checkBrowse())
        return false;
    moveTo(recNo - 1, false, false);
    return true;
}

int Cursor::recordCount() const {
    return int(m_rows.size());
}

std::optional<int> Cursor::positionOf(qint64 row) const {
    // The rowids stand in view order, not sorted by value, so this has to be a linear search.
    const auto it = std::find(m_rows.cbegin(), m_rows.cend(), row);
    if (it == m_rows.cend())
        return std::nullopt;
    return int(it - m_rows.cbegin());
}

std::optional<int> Cursor::firstMatch(const SqlCondition& extra) const {
    SqlCondition condition = viewCondition(m_view);
    // The view's own conditions and order stay in force, so the first hit is the topmost matching
    // row that the user can see.
    condition.andWith(extra);
    QString sql = QStringLiteral("SELECT rowid FROM ") + quoteIdentifier(m_table->name);
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition.sql;
    sql += QStringLiteral(" ORDER BY ") + orderClause(m_view);
    NativeStatement statement(m_db.handle(), sql);
    bindAll(statement, condition);
    // The database may hold rows written since the view was read; the first one the view holds
    // is the answer.
    while (statement.step())
        if (const std::optional<int> position = positionOf(statement.int64(0)))
            return position;
    return std::nullopt;
}

Cursor::Bookmark Cursor::bookmark() const {
    if (!isOpen() || m_pos < 0)
        return {};
    // A bookmark holds the rowid and not the position, so it survives a change of order, but not
    // the row's leaving the view.
    return Bookmark{m_rows.at(size_t(m_pos)), true};
}

bool Cursor::bookmarkValid(const Bookmark& bookmark) const {
    return isOpen() && bookmark.set && positionOf(bookmark.rowId).has_value();
}

bool Cursor::gotoBookmark(const Bookmark& bookmark) {
    if (!bookmarkValid(bookmark) || !checkBrowse())
        return false;
    // Looked up again because the post inside checkBrowse() may have rescanned and moved the row.
    const std::optional<int> position = positionOf(bookmark.rowId);
    if (!position)
        return false;
    moveTo(*position, false, false);
    return true;
}

bool Cursor::findKey(const QVariantList& values) {
    requireOpen();
    const QList<const FieldDef*> fields = orderFieldDefs(m_view);
    if (fields.isEmpty())
        throw DatabaseError(QStringLiteral("A tabela %1 não tem índice para a busca pela chave.")
                                .arg(m_table->name));
    // The condition is built before the pending edit is posted, so values that do not fit the
    // order fields fail first.
    const SqlCondition key = KeyCondition::equal(fields, values, QStringLiteral("k"));
    if (!checkBrowse())
        return false;
    const std::optional<int> position = firstMatch(key);
    if (!position)
        return false;
    moveTo(*position, false, false);
    return true;
}

bool Cursor::findNearest(const QVariantList& values) {
    requireOpen();
    const QList<const FieldDef*> fields = orderFieldDefs(m_view);
    if (fields.isEmpty())
        throw DatabaseError(QStringLiteral("A tabela %1 não tem índice para a busca pela chave.")
                                .arg(m_table->name));
    const SqlCondition key = KeyCondition::atOrAfter(fields, values, QStringLiteral("k"));
    if (!checkBrowse() || m_rows.empty())
        return false;
    if (const std::optional<int> position = firstMatch(key)) {
        moveTo(*position, false, false);
        return true;
    }
    // No row is at or after the key, so the cursor goes to the last one with eof set; false tells
    // the caller that it is not a match.
    moveTo(int(m_rows.size()) - 1, false, true);
    return false;
}

bool Cursor::locate(const QString& fields, const QVariant& values) {
    return locate(fields, values, LocateOptions{});
}

bool Cursor::locate(const QString& fields, const QVariant& values, LocateOptions options) {
    requireOpen();
    const QStringList names = splitFields(fields);
    QVariantList list;
    // Several fields need a list of values; a single field takes a plain value or a list of one.
    if (names.size() > 1 || values.typeId() == QMetaType::QVariantList)
        list = values.toList();
    else
        list = {values};
    if (names.isEmpty() || names.size() != list.size())
        throw DatabaseError(
            QStringLiteral("A busca em %1 precisa de um valor para cada campo.").arg(fields));
    const Qt::CaseSensitivity cs =
        options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    Filter wanted;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const FieldDef& def = defOf(fieldRef(names.at(i)));
        if (!m_table->field(def.name))
            throw DatabaseError(
                QStringLiteral("O campo calculado %1 não pode ser buscado.").arg(def.name));
        // A prefix search makes sense only for text, so under the partial option fields of other
        // types must still match in full.
        if (options.partial && def.isText())
            wanted.startsWith(def.name, list.at(i).toString(), cs);
        else
            wanted.equal(def.name, list.at(i), cs);
    }
    const SqlCondition condition = wanted.compile(*m_table, QStringLiteral("k"));
    if (!checkBrowse())
        return false;
    const std::optional<int> position = firstMatch(condition);
    if (!position)
        return false;
    moveTo(*position, false, false);
    return true;
}

// ---- fields ----------------------------------------------------------------------------------

Cursor::FieldRef Cursor::fieldRef(const QString& name) const {
    requireOpen();
    // Exact spelling wins, first among table fields, then among calculated ones. Only after that
    // is case ignored, and then the name must fit exactly one field: with "Nome" and "NOME" in the
    // table, "nome" is refused as unknown.
    if (const auto it = m_fieldIndex.constFind(name); it != m_fieldIndex.cend())
        return FieldRef{false, it.value()};
    for (qsizetype i = 0; i < m_calculatedDefs.size(); ++i)
        if (m_calculatedDefs.at(i).name == name)
            return FieldRef{true, int(i)};
    std::optional<FieldRef> found;
    int matches = 0;
    for (qsizetype i = 0; i < m_table->fields.size(); ++i)
        if (m_table->fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0) {
            found = FieldRef{false, int(i)};
            ++matches;
        }
    for (qsizetype i = 0; i < m_calculatedDefs.size(); ++i)
        if (m_calculatedDefs.at(i).name.compare(name, Qt::CaseInsensitive) == 0) {
            found = FieldRef{true, int(i)};
            ++matches;
        }
    if (matches != 1)
        throw DatabaseError(QStringLiteral("Campo desconhecido: %1.%2").arg(m_table->name, name));
    return *found;
}

const FieldDef& Cursor::defOf(FieldRef ref) const {
    return ref.calculated ? m_calculatedDefs.at(ref.index) : m_table->fields.at(ref.index);
}

QStringList Cursor::fieldNames() const {
    requireOpen();
    QStringList names;
    for (const FieldDef& def : m_table->fields)
        names << def.name;
    for (const FieldDef& def : m_calculatedDefs)
        names << def.name;
    return names;
}

bool Cursor::hasField(const QString& name) const {
    if (!isOpen())
        return false;
    try {
        // Relies on the exception, so a name that is ambiguous when case is ignored counts as
        // absent too.
        fieldRef(name);
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

const FieldDef& Cursor::fieldDef(const QString& name) const {
    return defOf(fieldRef(name));
}

QVariant Cursor::emptyValue(const FieldDef& def) const {
    // Null goes through the same conversion as stored data, so an empty field looks alike in a new
    // record and in one read from the table.
    return Database::fromStorage(def, QVariant());
}

QVariantList Cursor::emptyBuffer() const {
    QVariantList buffer;
    buffer.reserve(m_table->fields.size());
    for (const FieldDef& def : m_table->fields)
        buffer << emptyValue(def);
    return buffer;
}

const QVariantList& Cursor::storedRow(int position) const {
    const qint64 row = m_rows.at(size_t(position));
    if (const auto it = m_cache.constFind(row); it != m_cache.cend())
        return it.value();
    loadBlock(position);
    // loadBlock() leaves an entry for each row of the block, even a vanished one, so the lookup
    // cannot miss. The reference points into m_cache and must not be kept past the next change to
    // it.
    return m_cache.constFind(row).value();
}

void Cursor::loadBlock(int position) const {
    if (m_cache.size() + RowBlock > CacheLimit)
        m_cache.clear();
    // Blocks start at multiples of 32: position 70 loads 64 to 95, or 64 to 79 if the view has 80
    // rows.
    const int start = position - position % RowBlock;
    const int end = std::min(start + RowBlock, int(m_rows.size()));
    // Slots past the end are bound to null, which matches no rowid and clears what an earlier
    // block left there.
    for (int i = 0; i < RowBlock; ++i)
        m_rowStatement->bind(i + 1,
                             start + i < end ? QVariant(m_rows.at(size_t(start + i))) : QVariant());
    const qsizetype count = m_table->fields.size();
    while (m_rowStatement->step()) {
        QVariantList values;
        values.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            values << Database::fromStorage(m_table->fields.at(i),
                                            m_rowStatement->value(int(i) + 1));
        // The statement has no ORDER BY, so rows arrive in any sequence; filing them by rowid
        // makes that harmless.
        m_cache.insert(m_rowStatement->int64(0), values);
    }
    m_rowStatement->reset();
    // A row deleted through another cursor since the view was read shows as empty.
    for (int i = start; i < end; ++i)
        if (!m_cache.contains(m_rows.at(size_t(i))))
            m_cache.insert(m_rows.at(size_t(i)), emptyBuffer());
}

QVariant Cursor::value(const QString& field) const {
    const FieldRef ref = fieldRef(field);
    // The calculator reads other fields through this same cursor, so it sees the peeked row or the
    // edit buffer just as a direct call would.
    if (ref.calculated)
        return m_calculators.at(ref.index)(*this);
    // The buffer belongs to the record being edited; a row peeked at by valueAt() must come from
    // storage.
    if (m_peek < 0 && (m_state == State::Insert || m_state == State::Edit))
        return m_buffer.at(ref.index);
    const int position = m_peek >= 0 ? m_peek : m_pos;
    if (position < 0)
        return emptyValue(m_table->fields.at(ref.index));
    return storedRow(position).at(ref.index);
}

bool Cursor::isNull(const QString& field) const {
    return isEmptyValue(value(field));
}

QString Cursor::displayText(const QString& field) const {
    const FieldRef ref = fieldRef(field);
    return FieldText::display(defOf(ref), value(field));
}

QVariant Cursor::valueAt(int recNo, const QString& field) const {
    requireOpen();
    const int position = recNo - 1;
    if (position < 0 || position >= int(m_rows.size()))
        throw DatabaseError(QStringLiteral("Registro %1 fora da tabela %2 (%3 registros).")
                                .arg(recNo)
                                .arg(m_table->name)
                                .arg(m_rows.size()));
    // The current row is read without a peek, so that during an edit its unsaved values are shown.
    if (position == m_pos && m_peek < 0)
        return value(field);
    const PeekGuard guard(m_peek, position);
    return value(field);
}

QString Cursor::displayTextAt(int recNo, const QString& field) const {
    const FieldRef ref = fieldRef(field);
    return FieldText::display(defOf(ref), valueAt(recNo, field));
}

qint64 Cursor::rowId() const {
    return isOpen() && m_pos >= 0 ? m_rows.at(size_t(m_pos)) : 0;
}

void Cursor::addCalculatedField(const QString& name, Calculator calculate) {
    FieldDef def;
    def.name = name;
    def.type = FieldType::Text;
    addCalculatedField(def, std::move(calculate));
}

void Cursor::addCalculatedField(const FieldDef& field, Calculator calculate) {
    // Only an identical spelling counts as taken. On a closed cursor the table's fields are
    // unknown, and open() makes that check later.
    const bool taken =
        (isOpen() && m_table->field(field.name)) ||
        std::any_of(m_calculatedDefs.cbegin(), m_calculatedDefs.cend(),
                    [&field](const FieldDef& def) { return def.name == field.name; });
    if (taken)
        throw DatabaseError(QStringLiteral("O campo %1 já existe.").arg(field.name));
    // The two lists run in parallel: a FieldRef's index picks the definition from one and the
    // calculator from the other.
    m_calculatedDefs << field;
    m_calculators << std::move(calculate);
}

// ---- editing ---------------------------------------------------------------------------------

void Cursor::setBeforeHandler(Operation operation, BeforeHandler handler) {
    m_before.at(size_t(operation)) = std::move(handler);
}

bool Cursor::allowed(Operation operation) {
    const BeforeHandler& handler = m_before.at(size_t(operation));
    // An operation without a handler is allowed; a handler stops it by returning false.
    return !handler || handler(*this);
}

void Cursor::setState(State state) {
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(m_state);
}

bool Cursor::insert() {
    requireOpen();
    if (!checkBrowse() || !allowed(Operation::Insert))
        return false;
    m_buffer = emptyBuffer();
    m_modified = QList<bool>(m_buffer.size(), false);
    // A new detail record belongs to the current master row: if the link value is 5, its link
    // field starts as 5. It is marked as modified so that postInsert() writes it even if nobody
    // touches it.
    if (m_view.linked && !m_view.masterEmpty) {
        for (qsizetype i = 0; i < m_detailFields.size(); ++i) {
            const FieldDef* link = Filter::field(*m_table, m_detailFields.at(i));
            if (!link)
                continue;
            const int index = m_fieldIndex.value(link->name);
            const FieldDef& def = *link;
            // The trip through storage form gives the master's value the type of the detail's
            // field.
            m_buffer[index] =
                Database::fromStorage(def, Database::toStorage(def, m_view.masterValues.at(i)));
            m_modified[index] = true;
        }
    }
    setState(State::Insert);
    Q_EMIT afterInsert();
    // value() now reads the new buffer, so the displayed record has changed although m_pos has
    // not; cancel() returns to the row it still points at.
    Q_EMIT afterScroll();
    return true;
}

bool Cursor::append() {
    return insert();
}

bool Cursor::edit() {
    requireOpen();
    if (m_state == State::Insert || m_state == State::Edit)
        return true;
    // There is no row to edit in an empty view, so editing begins a new record.
    if (m_rows.empty())
        return insert();
    if (!allowed(Operation::Edit))
        return false;
    m_cache.remove(m_rows.at(size_t(m_pos))); // edit what is stored now
    m_buffer = storedRow(m_pos);
    m_modified = QList<bool>(m_buffer.size(), false);
    setState(State::Edit);
    Q_EMIT afterEdit();
    return true;
}

void Cursor::setValue(const QString& field, const QVariant& value) {
    requireOpen();
    if (m_state != State::Insert && m_state != State::Edit)
        throw DatabaseError(
            QStringLiteral("A tabela %1 não está em inclusão ou edição.").arg(m_table->name));
    const FieldRef ref = fieldRef(field);
    const FieldDef& def = defOf(ref);
    if (ref.calculated)
        throw DatabaseError(
            QStringLiteral("O campo %1 é calculado e não pode ser alterado.").arg(def.name));
    if (def.type == FieldType::AutoInc)
        throw DatabaseError(
            QStringLiteral("O campo %1 é numerado automaticamente e não pode ser alterado.")
                .arg(def.name));
    // Empty input is stored as null. The round trip puts into the buffer the value the table would
    // give back, so the display does not change after posting.
    const QVariant stored = Database::toStorage(def, isEmptyValue(value) ? QVariant() : value);
    m_buffer[ref.index] = Database::fromStorage(def, stored);
    m_modified[ref.index] = true;
    Q_EMIT fieldChanged(def.name);
}

bool Cursor::isModified() const {
    // An insert into a linked detail is modified from the start, because its link fields are
    // filled in and marked.
    return std::find(m_modified.cbegin(), m_modified.cend(), true) != m_modified.cend();
}

bool Cursor::post() {
    requireOpen();
    if (m_state != State::Insert && m_state != State::Edit)
        throw DatabaseError(
            QStringLiteral("A tabela %1 não está em inclusão ou edição.").arg(m_table->name));
    // The handler runs before the buffer is read, so it can still set values that this post will
    // write.
    if (!allowed(Operation::Post))
        return false;
    // A failed write throws before the state or the buffer changes, so the input is kept for
    // another try.
    if (m_state == State::Insert)
        postInsert();
    else
        postEdit();
    // Sent only now, when the rows have been reread and match the new state.
    Q_EMIT stateChanged(m_state);
    Q_EMIT afterPost();
    return true;
}

void Cursor::postInsert() {
    QVariantMap values;
    // Untouched and empty fields are left out of the insert altogether.
    for (qsizetype i = 0; i < m_buffer.size(); ++i)
        if (m_modified.at(i) && !isEmptyValue(m_buffer.at(i)))
            values.insert(m_table->fields.at(i).name, m_buffer.at(i));
    const qint64 row = m_db.insertRow(m_table->name, values);
    // State and buffer are settled before the rescan, because listeners to viewChanged read values
    // and must get the stored rows.
    m_state = State::Browse;
    m_buffer.clear();
    m_modified.clear();
    rescanKeeping(row);
}

void Cursor::postEdit() {
    const qint64 row = m_rows.at(size_t(m_pos));
    QStringList changed;
    QStringList assignments;
    QVariantList values;
    for (qsizetype i = 0; i < m_buffer.size(); ++i) {
        if (!m_modified.at(i))
            continue;
        const FieldDef& def = m_table->fields.at(i);
        changed << def.name;
        // Parameters carry the field's index: with fields 1 and 4 changed they are :p1 and :p4,
        // and values holds just two entries, which is why the binding loop counts them apart with
        // next.
        assignments << quoteIdentifier(def.name) + QStringLiteral(" = :p") + QString::number(i);
        values << Database::toStorage(def, m_buffer.at(i));
    }
    // An edit that changed nothing writes nothing and simply returns to browsing.
    if (!changed.isEmpty()) {
        Query update(
            m_db, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = :row")
                      .arg(quoteIdentifier(m_table->name), assignments.join(QStringLiteral(", "))));
        qsizetype next = 0;
        for (qsizetype i = 0; i < m_buffer.size(); ++i)
            if (m_modified.at(i))
                update.bind(QStringLiteral("p") + QString::number(i), values.at(next++));
        update.bind(QStringLiteral("row"), row);
        update.exec();
        // No row was hit, so the record is gone; the throw comes while the cursor is still in edit
        // state.
        if (update.numRowsAffected() == 0)
            throw DatabaseError(
                QStringLiteral("O registro de %1 não existe mais: foi excluído por outra janela.")
                    .arg(m_table->name));
    }
    m_state = State::Browse;
    m_buffer.clear();
    m_modified.clear();
    m_cache.remove(row);
    // Other changes leave each row in its place, so dropping the cached copy is enough and the
    // scan is saved.
    if (touchesView(changed))
        rescanKeeping(row);
}

bool Cursor::cancel() {
    requireOpen();
    if (m_state != State::Insert && m_state != State::Edit)
        return true;
    if (!allowed(Operation::Cancel))
        return false;
    const bool inserting = m_state == State::Insert;
    m_buffer.clear();
    m_modified.clear();
    setState(State::Browse);
    Q_EMIT afterCancel();
    // After a cancelled insert the current record is another one, the row at m_pos; after a
    // cancelled edit it is the same row.
    if (inserting)
        Q_EMIT afterScroll();
    return true;
}

bool Cursor::remove() {
    requireOpen();
    // The new record is not in the table yet, so removing it means cancelling the insert, with the
    // handler for cancelling asked instead of the one for deleting.
    if (m_state == State::Insert)
        return cancel();
    if (m_rows.empty())
        throw DatabaseError(
            QStringLiteral("A tabela %1 não tem registro para excluir.").arg(m_table->name));
    if (!allowed(Operation::Delete))
        return false;
    const qint64 row = m_rows.at(size_t(m_pos));
    Query remove(
        m_db,
        QStringLiteral("DELETE FROM %1 WHERE rowid = :row").arg(quoteIdentifier(m_table->name)));
    remove.bind(QStringLiteral("row"), row);
    remove.exec();

    const bool wasEditing = m_state == State::Edit;
    // Edits pending on the deleted row are dropped, and this happens before the signals so that
    // listeners do not read the old buffer.
    m_state = State::Browse;
    m_buffer.clear();
    m_modified.clear();
    Q_EMIT viewAboutToChange();
    // The other rows keep their order, so taking out one entry does instead of a new scan.
    m_rows.erase(m_rows.begin() + m_pos);
    m_cache.remove(row);
    // The next row slides into the freed place. Deleting the last of 5 moves the position from 4
    // to 3, and deleting the only row gives -1.
    m_pos = std::min(m_pos, int(m_rows.size()) - 1);
    m_bof = m_eof = m_rows.empty();
    Q_EMIT viewChanged();
    if (wasEditing)
        Q_EMIT stateChanged(m_state);
    Q_EMIT afterDelete();
    Q_EMIT afterScroll();
    return true;
}
