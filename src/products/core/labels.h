#pragma once

#include <QList>
#include <QString>

#include "data/tablemodel.h"
#include "products/core/labelreport.h"

#include <memory>

class Cursor;
class Database;

// The label window's rules: the products in code order, narrowed by the start of the
// description typed in "Listar Nome: ", and the labels of the products listed.
class Labels {
public:
    explicit Labels(Database& db);
    ~Labels();

    static QString caption();
    static QString printHint();
    static QString exitHint();
    static QList<TableModel::Column> gridColumns();

    Cursor& products() const { return *m_products; }
    // Keeps only the products whose description begins with the text in upper case, on the
    // first of them; an empty text lists every product again.
    void filter(const QString& text);
    // The labels of the products listed, one per product in code order. The report reads the
    // products' cursor, which must outlive it.
    std::unique_ptr<LabelReport> report(LabelReport::Layout layout) const;

private:
    std::unique_ptr<Cursor> m_products;
};
