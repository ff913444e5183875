#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

class Cursor;

// A grid over a cursor's view: one row per row of the view, the chosen fields as columns.
// DisplayRole is the field's display text, EditRole and RawValueRole its typed value; numeric
// fields align right. The model follows the cursor (a re-read view resets it, a move changes the
// current row) and setCurrentRow() moves the cursor. The cursor must outlive the model.
class TableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int RawValueRole = Qt::UserRole + 1;

    struct Column {
        QString field;
        QString caption; // the field name when empty
    };

    TableModel(Cursor& cursor, QList<Column> columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    Cursor& cursor() const { return m_cursor; }
    QString fieldAt(int column) const;
    // The cursor's row; -1 when the view is empty or closed.
    int currentRow() const;
    // Moves the cursor to a row of the model; false when out of range or refused.
    bool setCurrentRow(int row);

Q_SIGNALS:
    void currentRowChanged(int row);

private:
    void currentRowDataChanged();
    bool isNumeric(int column) const;

    Cursor& m_cursor;
    QList<Column> m_columns;
    int m_rows = 0;
};
