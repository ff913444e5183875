/*
 * Finds unpaid documents due on or before the reference day and runs the panel that announces
 * them. Each of the four lists has a Sheet with its own cursor, grid model and total. A check
 * filters and sums list by list, then sets the panel state; tick() later advances the bars and
 * closes the panel. The window reads the outcome through the getters, as nothing here draws or
 * notifies.
 */
#include "shell/core/duealerts.h"

#include <QList>

#include "common/clock.h"
#include "common/numberformat.h"
#include "data/cursor.h"
#include "data/filter.h"
#include "data/tablemodel.h"

#include <algorithm>

namespace {

const QString DueDate = QStringLiteral("DataVencimento");
const QString PaymentDate = QStringLiteral("DataPagamento");
const QString Amount = QStringLiteral("Valordocumento");

// Filters write "unpaid" as a payment date before this day; an empty date is lower than any.
const QDate UnpaidBefore(1990, 1, 1);

struct ListDefinition {
    QString table;
    QString index; // empty: the key order
    bool overdue = false;
    QStringList captions;
};

// Maps a list to its table, order, date rule and headings. The index is named for the payables
// alone; both receivables lists use the key order.
ListDefinition definition(DueAlerts::List list) {
    const QString payables = QStringLiteral("tbpagar");
    const QString receivables = QStringLiteral("tbreceber");
    const QString byDueDate = QStringLiteral("Bydataven");
    switch (list) {
    case DueAlerts::List::PayablesDueToday:
        return {payables,
                byDueDate,
                false,
                {QStringLiteral("Vencimento"), QStringLiteral("Nome (Credor)"),
                 QStringLiteral("Referência"), QStringLiteral("Valor Documento")}};
    case DueAlerts::List::OverduePayables:
        return {payables,
                byDueDate,
                true,
                {QStringLiteral("Venceu Dia"), QStringLiteral("Nome (Credor)"),
                 QStringLiteral("Referência"), QStringLiteral("Valor Documento")}};
    case DueAlerts::List::ReceivablesDueToday:
        return {receivables,
                {},
                false,
                {QStringLiteral("Vencimento"), QStringLiteral("Nome"), QStringLiteral("Referência"),
                 QStringLiteral("Valor Documento")}};
    case DueAlerts::List::OverdueReceivables:
        return {receivables,
                {},
                true,
                {QStringLiteral("Vencimento"), QStringLiteral("Nome(Credor)"),
                 QStringLiteral("Referência"), QStringLiteral("Valordocumento")}};
    }
    // Reached only by a value outside the enumeration; the switch covers all four lists.
    return {};
}

// Captions pair with fields by position, so each definition must supply four in this order.
// "Fantasia" is the field shown under "Referência".
QList<TableModel::Column> columns(const QStringList& captions) {
    const QStringList fields{DueDate, QStringLiteral("Nome"), QStringLiteral("Fantasia"), Amount};
    QList<TableModel::Column> result;
    for (qsizetype i = 0; i < fields.size(); ++i)
        result.append({fields.at(i), captions.at(i)});
    return result;
}

} // namespace

// The model is declared after the cursor and so is destroyed first, while the cursor it was built
// on still exists.
struct DueAlerts::Sheet {
    Sheet(Database& db, const ListDefinition& list)
        : cursor(db)
        , overdue(list.overdue) {
        cursor.setIndexName(list.index);
    }

    Cursor cursor;
    std::unique_ptr<TableModel> model;
    bool overdue;
    double total = 0;
};

// The cursors open already filtered for the reference day, so the lists are right before the
// first check and the tables are scanned only once.
DueAlerts::DueAlerts(Database& db, const Clock& clock)
    : m_referenceDay(clock.today()) {
    for (int i = 0; i < ListCount; ++i) {
        const ListDefinition list = definition(List(i));
        // The Sheet must be in place before applyFilter(), which looks it up through sheet().
        m_sheets[size_t(i)] = std::make_unique<Sheet>(db, list);
        applyFilter(List(i));
        Sheet& s = sheet(List(i));
        s.cursor.open(list.table);
        s.model = std::make_unique<TableModel>(s.cursor, columns(list.captions));
    }
}

DueAlerts::~DueAlerts() = default;

// Const, yet it hands out a modifiable Sheet, since constness does not pass through unique_ptr. An
// index outside the array makes at() throw.
DueAlerts::Sheet& DueAlerts::sheet(List list) const {
    return *m_sheets.at(size_t(list));
}

Cursor& DueAlerts::cursor(List list) const {
    return sheet(list).cursor;
}

TableModel& DueAlerts::model(List list) const {
    return *sheet(list).model;
}

double DueAlerts::total(List list) const {
    return sheet(list).total;
}

QString DueAlerts::totalText(List list) const {
    return NumberFormat::currency(total(list));
}

// The overdue rule is strict, so no document is in both lists of a table. With a reference day of
// 10 March, one due on the 9th is overdue, one due on the 10th is due today, and one due on the
// 11th is in neither.
void DueAlerts::applyFilter(List list) {
    Sheet& s = sheet(list);
    Filter filter;
    if (s.overdue)
        filter.less(DueDate, m_referenceDay);
    else
        filter.greaterOrEqual(DueDate, m_referenceDay).lessOrEqual(DueDate, m_referenceDay);
    filter.less(PaymentDate, UnpaidBefore);
    s.cursor.setFilter(filter);
}

// Reads the rows by number, so the cursor and its grid stay where they are; the total grows
// row by row and keeps the sum reached when a row cannot be read.
void DueAlerts::computeTotal(List list) {
    Sheet& s = sheet(list);
    // Cleared before the first read, so a failing read cannot leave the sum of an earlier check.
    s.total = 0;
    const int rows = s.cursor.recordCount();
    // Record numbers start at 1, so the last row is included; an empty list keeps a total of 0.
    for (int recNo = 1; recNo <= rows; ++recNo)
        s.total += s.cursor.valueAt(recNo, Amount).toDouble();
}

// Filter and sum go together per list, so each total is taken under that list's own conditions.
void DueAlerts::computeAll() {
    for (int i = 0; i < ListCount; ++i) {
        applyFilter(List(i));
        computeTotal(List(i));
    }
}

// As the total boxes show it: an amount that shows "R$ 0,00" counts as nothing, in any locale.
bool DueAlerts::isZero(List list) const {
    // The sum decides, not the number of rows: documents of 50 and -50 cancel out and raise no
    // alert. A total of 0.004 is zero here, 0.01 is not.
    return NumberFormat::round(total(list), 2) == 0;
}

bool DueAlerts::checkAfterLogin() {
    computeAll();
    const bool payables = !isZero(List::PayablesDueToday) || !isZero(List::OverduePayables);
    const bool receivables =
        !isZero(List::ReceivablesDueToday) || !isZero(List::OverdueReceivables);
    if (!payables && !receivables)
        return false;
    m_tab = payables ? Tab::Payables : Tab::Receivables;
    m_shown = true;
    m_counting = true;
    return true;
}

// Stops any countdown already running, otherwise tick() would close the panel the operator just
// asked for. m_tab is left alone.
void DueAlerts::checkOnRequest() {
    computeAll();
    m_shown = true;
    cancelCountdown();
}

void DueAlerts::selectTab(Tab tab) {
    m_tab = tab;
    refresh();
}

// Reads all four cursors again, not just the two of the chosen tab.
void DueAlerts::refresh() {
    for (const auto& s : m_sheets)
        s->cursor.refresh();
}

void DueAlerts::tick() {
    if (!m_counting)
        return;
    // The second bar is derived from the first and runs one step ahead until both meet the
    // maximum. From 0, the first tick gives 1 and 2, the fourth 4 and 5, and the fifth 5 and 5,
    // which closes the panel after about 12.5 seconds at the set interval.
    m_firstBar = std::min(m_firstBar + 1, BarMaximum);
    m_secondBar = std::min(m_firstBar + 1, BarMaximum);
    if (m_firstBar == BarMaximum) {
        m_shown = false;
        cancelCountdown();
    }
}

// Leaves the bar positions and m_shown alone; tick() hides the panel itself before calling this.
void DueAlerts::cancelCountdown() {
    m_counting = false;
    m_countdownControlsVisible = false;
}

void DueAlerts::close() {
    m_shown = false;
}
