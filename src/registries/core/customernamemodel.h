#pragma once

#include <QAbstractListModel>

class Customers;

// The name list of "Localizar" for a list view: one row per entry, its name read when the view
// asks for it. Follows the controller's searches and reloads.
class CustomerNameModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit CustomerNameModel(const Customers& customers, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const Customers& m_customers;
};
