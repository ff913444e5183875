#pragma once

#include <functional>

class Database;

// The stock balance of a product, never kept as a running counter: its stock entries minus the
// monitored items of till sales minus the monitored items of service orders. Only items whose
// `Monitorar` is "S" and whose header still exists count; sales count when `VenOs` is "PV",
// orders when `OsOc` is "PV" (a quote, "OC", never counts). Codes are compared as numbers.
//
// Each term adds its quantities in the order of the rows' `Chave`, whichever way it is read, so
// that the balance of one product and the balances stored for all products agree to the last
// bit; nothing is rounded.
class StockBalance {
public:
    struct Terms {
        double entries = 0; // E
        double sales = 0;   // S
        double orders = 0;  // O

        // E − S − O, as the product window and the service order form use it.
        double balance() const { return entries - sales - orders; }
        // E − S: the till's availability check leaves service-order items out.
        double tillBalance() const { return entries - sales; }
    };

    // Called with the products stored so far and the number of products; returning false
    // cancels the whole refresh.
    using Progress = std::function<bool(int done, int total)>;

    explicit StockBalance(const Database& db);

    Terms terms(double code) const;
    double balance(double code) const { return terms(code).balance(); }
    // Reads no service-order items.
    double tillBalance(double code) const;

    // Stores the balance of one product in its `Estoque` and returns it.
    double atualizaEstoque(double code) const;
    // Stores the balance of every product in one transaction, reading each table once. A product
    // without a code gets 0. Returns false, with nothing written, when the progress cancels.
    bool whileAtualiza(const Progress& progress = {}) const;

private:
    const Database& m_db;
};
