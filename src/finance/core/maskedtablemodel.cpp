/*
 * Puts a display mask between the grid and TableModel: setMask() keeps one mask per field name,
 * and data() formats the raw number with it, leaving other fields and roles to the base class.
 */
#include "finance/core/maskedtablemodel.h"

#include "common/numberformat.h"

MaskedTableModel::MaskedTableModel(Cursor& cursor, QList<Column> columns, QObject* parent)
    : TableModel(cursor, std::move(columns), parent) {}

void MaskedTableModel::setMask(const QString& field, const QString& mask) {
    if (mask.isEmpty())
        m_masks.remove(field);
    else
        m_masks.insert(field, mask);
    // With no rows, rowCount() - 1 would be -1 and give an invalid index.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QVariant MaskedTableModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::DisplayRole && index.isValid()) {
        const auto mask = m_masks.constFind(fieldAt(index.column()));
        if (mask != m_masks.cend()) {
            // The raw value is formatted, not the base's display text; a null shows blank, not
            // zero.
            const QVariant value = TableModel::data(index, RawValueRole);
            return value.isNull() ? QString() : NumberFormat::format(value.toDouble(), *mask);
        }
    }
    return TableModel::data(index, role);
}
