/*
 * Presents a cursor's rows in reverse without sorting: recNoOf() turns a grid row into a record
 * number, and the readers go through it. The row count is kept in m_rows and renewed only when the
 * cursor announces a changed view, so that attached views see the old count until the new one is
 * in place.
 */
#include "finance/core/reversetablemodel.h"

#include "common/numberformat.h"
#include "data/cursor.h"

ReverseTableModel::ReverseTableModel(Cursor& cursor, QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_cursor(cursor)
    , m_columns(std::move(columns)) {
    m_rows = m_cursor.isOpen() ? m_cursor.recordCount() : 0;
    // The two signals have to come as a pair: the first opens the reset that the second closes,
    // with the new count stored in between.
    connect(&m_cursor, &Cursor::viewAboutToChange, this, [this] { beginResetModel(); });
    connect(&m_cursor, &Cursor::viewChanged, this, [this] {
        m_rows = m_cursor.isOpen() ? m_cursor.recordCount() : 0;
        endResetModel();
    });
}

int ReverseTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int ReverseTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

int ReverseTableModel::recNoOf(int row) const {
    // Grid rows start at 0 and records at 1: with 3 rows, row 0 gives record 3 and row 2 gives
    // record 1.
    return m_rows - row;
}

QVariant ReverseTableModel::value(int row, const QString& field) const {
    if (row < 0 || row >= m_rows || !m_cursor.isOpen())
        return {};
    return m_cursor.valueAt(recNoOf(row), field);
}

bool ReverseTableModel::isNumeric(int column) const {
    const QString& field = m_columns.at(column).field;
    // fieldDef() is asked only for a field that the open cursor has; otherwise the column counts
    // as not numeric and aligns left.
    return m_cursor.isOpen() && m_cursor.hasField(field) && m_cursor.fieldDef(field).isNumeric();
}

QVariant ReverseTableModel::data(const QModelIndex& index, int role) const {
    // m_rows may still be the count from before a change, so the row is also held against the
    // cursor's present count.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        !m_cursor.isOpen() || index.row() >= m_cursor.recordCount())
        return {};
    const Column& column = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole: {
        if (column.mask.isEmpty())
            return m_cursor.displayTextAt(recNoOf(index.row()), column.field);
        const QVariant raw = m_cursor.valueAt(recNoOf(index.row()), column.field);
        return raw.isNull() ? QString() : NumberFormat::format(raw.toDouble(), column.mask);
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(
            (isNumeric(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant ReverseTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size() ||
        role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_columns.at(section).caption;
}
