#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

class Cursor;

// A read-only grid over a cursor's view shown from its last row to its first, for the lists
// ordered newest first (the cash flow's sales by number, its service orders by date). Numeric
// columns show through their mask and align right. The cursor must outlive the model.
class ReverseTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    struct Column {
        QString field;
        QString caption;
        QString mask; // numbers only; empty: the field's display text
    };

    ReverseTableModel(Cursor& cursor, QList<Column> columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The cursor's record number (1-based) of a row of the grid.
    int recNoOf(int row) const;
    // A field of a row, as stored.
    QVariant value(int row, const QString& field) const;

private:
    bool isNumeric(int column) const;

    Cursor& m_cursor;
    QList<Column> m_columns;
    int m_rows = 0;
};
