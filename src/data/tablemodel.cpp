/*
 * Presents a cursor's view as a table that Qt views can show, without letting them edit it. The
 * constructor turns the cursor's signals into the model's: a view change is bracketed by a model
 * reset, a scroll becomes currentRowChanged, and field changes, posts and cancels become
 * dataChanged for the current row. Cursor records count from 1 and model rows from 0, so each
 * crossing adds or subtracts one. Attached views are answered from the cached m_rows, which
 * changes only inside a reset.
 */
#include "data/tablemodel.h"

#include "data/cursor.h"
#include "data/databaseerror.h"

#include <utility>

TableModel::TableModel(Cursor& cursor, QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_cursor(cursor)
    , m_columns(std::move(columns)) {
    // fieldDef() throws DatabaseError for an unknown name, so a wrong column fails here, before
    // any signal is connected. A closed cursor skips the check, which is why later readers ask
    // hasField() first.
    if (m_cursor.isOpen())
        for (const Column& column : std::as_const(m_columns))
            m_cursor.fieldDef(column.field);
    m_rows = m_cursor.isOpen() ? m_cursor.recordCount() : 0;

    connect(&m_cursor, &Cursor::viewAboutToChange, this, [this] { beginResetModel(); });
    connect(&m_cursor, &Cursor::viewChanged, this, [this] {
        // The row count is kept apart so that between the two signals the model still answers
        // with the rows it announced.
        m_rows = m_cursor.isOpen() ? m_cursor.recordCount() : 0;
        endResetModel();
        Q_EMIT currentRowChanged(currentRow());
    });
    connect(&m_cursor, &Cursor::afterScroll, this,
            [this] { Q_EMIT currentRowChanged(currentRow()); });
    connect(&m_cursor, &Cursor::fieldChanged, this, [this] { currentRowDataChanged(); });
    connect(&m_cursor, &Cursor::afterPost, this, [this] { currentRowDataChanged(); });
    connect(&m_cursor, &Cursor::afterCancel, this, [this] { currentRowDataChanged(); });
}

int TableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int TableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

// The hasField() test comes first because fieldDef() throws for a field the cursor lacks; such a
// column counts as not numeric.
bool TableModel::isNumeric(int column) const {
    const QString& field = m_columns.at(column).field;
    return m_cursor.hasField(field) && m_cursor.fieldDef(field).isNumeric();
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
    // The live recordCount() is checked as well as the index, because between the two view signals
    // the cursor may already hold fewer rows than m_rows.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        !m_cursor.isOpen() || index.row() >= m_cursor.recordCount())
        return {};
    const QString& field = m_columns.at(index.column()).field;
    if (!m_cursor.hasField(field))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_cursor.displayTextAt(index.row() + 1, field);
    case Qt::EditRole:
    case RawValueRole:
        return m_cursor.valueAt(index.row() + 1, field);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(
            (isNumeric(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const Column& column = m_columns.at(section);
    switch (role) {
    // The caption is replaced by the field name only when empty, and no cursor access is needed,
    // so headers show while it is closed.
    case Qt::DisplayRole:
        return column.caption.isEmpty() ? column.field : column.caption;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(
            (isNumeric(section) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    default:
        return {};
    }
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

QString TableModel::fieldAt(int column) const {
    return m_columns.at(column).field;
}

int TableModel::currentRow() const {
    if (!m_cursor.isOpen() || m_cursor.recordCount() == 0)
        return -1;
    return m_cursor.recNo() - 1;
}

bool TableModel::setCurrentRow(int row) {
    // Tests against the announced rows; row 0 then becomes record 1. The cursor can still refuse,
    // for instance when a pending edit cannot be posted.
    if (row < 0 || row >= m_rows)
        return false;
    return m_cursor.setRecNo(row + 1);
}

void TableModel::currentRowDataChanged() {
    const int row = currentRow();
    // With no columns the last index would be column -1, and a row past m_rows is unknown to the
    // views.
    if (row < 0 || row >= m_rows || m_columns.isEmpty())
        return;
    Q_EMIT dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}
