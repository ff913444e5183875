#pragma once

#include "data/tablemodel.h"

// The item grid of the service order screen: the lines' description, quantity and unit price
// are typed in place; the subtotal is calculated. A typed cell puts the line in edit; the
// screen's totalling posts it. A cell is edited as the text it shows ("10,00"), so that every
// cell is typed in a line edit; a cell typed wrong is refused with the message to show.
class OrderLinesModel : public TableModel {
    Q_OBJECT

public:
    OrderLinesModel(Cursor& lines, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    void setEditable(bool editable);

Q_SIGNALS:
    void refused(const QString& message);

private:
    bool m_editable = true;
};
