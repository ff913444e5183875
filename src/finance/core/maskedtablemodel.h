#pragma once

#include <QHash>

#include "data/tablemodel.h"

// A grid over a cursor whose window shows some numeric columns through its own display masks
// ("000000" for document numbers, "###,##0.00" for amounts) instead of the stored design's.
class MaskedTableModel : public TableModel {
    Q_OBJECT

public:
    MaskedTableModel(Cursor& cursor, QList<Column> columns, QObject* parent = nullptr);

    // An empty mask shows the field's own display text again.
    void setMask(const QString& field, const QString& mask);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QHash<QString, QString> m_masks;
};
