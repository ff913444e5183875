#pragma once

#include "data/tablemodel.h"

// The item grid of the service order screen: the lines' description, quantity and unit price
// are typed in place; the subtotal is calculated. A typed cell puts the line in edit; the
// screen's totalling posts it.
class OrderLinesModel : public TableModel {
    Q_OBJECT

public:
    OrderLinesModel(Cursor& lines, QObject* parent = nullptr);

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    void setEditable(bool editable);

private:
    bool m_editable = true;
};
