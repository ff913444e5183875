/*
 * Shows an order's item lines in a grid and takes typed cells back into the line cursor. setData()
 * asks flags() whether the cell may change, has OrderItems check the text, moves the cursor to
 * that row and leaves it in edit, unposted.
 */
#include "service_orders/ui/orderlinesmodel.h"

#include "data/cursor.h"
#include "service_orders/core/orderitems.h"

OrderLinesModel::OrderLinesModel(Cursor& lines, QObject* parent)
    : TableModel(lines,
                 {{QStringLiteral("Descricao"), QStringLiteral("Produto / Serviços")},
                  {QStringLiteral("Qtd"), QStringLiteral("Qtd")},
                  {QStringLiteral("ValorUni"), QStringLiteral("Preço Unitario")},
                  {OrderItems::SubTotal, QStringLiteral("SubTotal")}},
                 parent) {}

QVariant OrderLinesModel::data(const QModelIndex& index, int role) const {
    return TableModel::data(index, role == Qt::EditRole ? int(Qt::DisplayRole) : role);
}

Qt::ItemFlags OrderLinesModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = TableModel::flags(index);
    if (m_editable && index.isValid() && fieldAt(index.column()) != OrderItems::SubTotal)
        flags |= Qt::ItemIsEditable;
    return flags;
}

void OrderLinesModel::setEditable(bool editable) {
    m_editable = editable;
}

bool OrderLinesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString field = fieldAt(index.column());
    const OrderItems::Cell cell = OrderItems::cell(field, value.toString());
    // An empty refusal means accepted; the check comes before edit(), so a refused cell leaves the
    // line untouched.
    if (!cell.refusal.isEmpty()) {
        Q_EMIT refused(cell.refusal);
        return false;
    }
    // The cursor writes to its current row, so it must stand on the edited one before edit().
    if (index.row() != currentRow() && !setCurrentRow(index.row()))
        return false;
    cursor().edit();
    cursor().setValue(field, cell.value);
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}
