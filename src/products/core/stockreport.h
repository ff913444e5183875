#pragma once

#include <QString>

#include "data/cursor.h"
#include "reporting/reportdefinition.h"

#include <memory>

class Database;

// "Relatório Estoque" of the product window's reports panel: the products with their stored
// balance, value and total, over its own cursor on `tbProdutos`. Each filter replaces the
// previous one; the order is kept.
class StockReport {
public:
    static const QString Title;
    // Before and after "Atualizar Estoque" of the same panel.
    static const QString RefreshNotice;
    static const QString RefreshDone;

    // "Cadastro: ": "Serviços", "Produtos", "Tudo".
    enum class Kind { Services, Products, All };
    // "1 - 9..." and "A - Z".
    enum class Order { ByCode, ByDescription };
    // "Filtro: ": "Por Categoria: " and "Por Marca:  ".
    enum class Field { Category, Brand };

    // The products of one kind (first "&Imprimir").
    static std::unique_ptr<StockReport> ofKind(Database& db, Kind kind, Order order);
    // The products whose category or brand begins with text (second "&Imprimir").
    static std::unique_ptr<StockReport> withPrefix(Database& db, Field field, const QString& text,
                                                   Order order);

    const ReportDefinition& definition() const { return m_definition; }
    const Cursor& products() const { return m_products; }

private:
    StockReport(Database& db, Order order, const Filter& filter);
    void layOut();

    Cursor m_products;
    ReportDefinition m_definition;
};
