#pragma once

#include <QString>

class Database;

// Fills a database with the data of a large shop, deterministically (the same variant gives the
// same rows): products, customers, sales with items, service orders with items, receivables
// and payables.
class ShopGenerator {
public:
    struct Size {
        int products = 50'000;
        int customers = 50'000;
        int sales = 200'000;
        int saleItems = 1'000'000;
        int serviceOrders = 20'000;
        int serviceOrderItems = 100'000;
        int receivables = 100'000;
        int payables = 100'000;
    };

    static void fill(Database& db, const Size& size, unsigned variant = 2026);
    static QString describe(const Size& size);
};
