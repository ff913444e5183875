/*
 * Shows the names held by Customers in a Qt list view without a copy of its own: rowCount() and
 * data() read through to names(), and namesReloaded resets the whole model.
 */
#include "registries/core/customernamemodel.h"

#include "registries/core/customers.h"

CustomerNameModel::CustomerNameModel(const Customers& customers, QObject* parent)
    : QAbstractListModel(parent)
    , m_customers(customers) {
    // The list has already changed when this arrives; nothing reads the model in between.
    connect(&customers, &Customers::namesReloaded, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int CustomerNameModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is itself an entry, and entries of a flat list have no children.
    return parent.isValid() ? 0 : m_customers.names().count();
}

QVariant CustomerNameModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole)
        return {};
    return m_customers.names().name(index.row());
}
