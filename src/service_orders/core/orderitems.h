#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "service_orders/core/serviceorderreportdata.h"

#include <memory>
#include <optional>

class Cursor;
class Database;

// The item lines of the order on which the orders cursor stands (`tbitemsordem`, linked by
// `CodVenda` to the order's `Chave`): adding products with the availability check, free lines,
// removing lines, totalling and the discount with its limit. Lines count against stock by
// themselves (the balance is derived), so nothing here writes a balance. Amounts are kept in
// cents (OrderMoney); quantities must be above zero, prices and discounts not below it.
class OrderItems {
public:
    static const QString SubTotal;        // the calculated ValorUni × Qtd of a line, in cents
    static const QString DefaultQuantity; // "01"
    static const QString QuantityRefused; // a quantity of zero or less
    static const QString PriceRefused;    // a negative unit price
    static const QString DiscountRefused; // a negative discount

    // Where the screen puts the focus after a step, and what it shows.
    enum class Focus { Unchanged, Code, Quantity };
    struct Step {
        bool done = false;
        QString message; // the refusal to show; empty when none
        Focus focus = Focus::Unchanged;
        bool selectCode = false;    // select the code text
        bool resetQuantity = false; // quantity back to "01"
        bool clearCode = false;
        std::optional<QString> priceText; // the price display's new text
    };

    // A line removal as the screen asks for it: a refusal, or the notice and question to show
    // before removing (both empty: remove without asking).
    struct Removal {
        QString refusal;
        QString notice;
        QString question;
    };

    // A cell of the item grid as typed: the value to store, or the refusal to show.
    struct Cell {
        QVariant value;
        QString refusal;
    };

    // orders must outlive this; discountLimit is the largest discount in percent of the gross.
    OrderItems(Database& db, Cursor& orders, double discountLimit);
    ~OrderItems();

    Cursor& lines() const { return *m_lines; }

    // Enter in the product code: the whole chain of checks, then the line.
    Step add(const QString& codeText, const QString& quantityText);
    // The availability check and the line for the product found last, with the balance of the
    // code typed (the shortcut that skips the look-up).
    Step addChecked(const QString& codeText, const QString& quantityText);
    // The line for the product found last, without any check.
    Step addUnchecked(const QString& quantityText);

    Removal removal() const;
    // Removes the current line (after the screen's question) and totals.
    void removeCurrent();
    // "Inserir Linha": an empty line for typing a free line in the grid.
    void insertLine();
    // "Deletar Item Selecionado!": the current line goes at once.
    void deleteCurrent();
    // A line is being typed in the grid and is not stored yet.
    bool isTyping() const;
    // The lines as the grid shows them: the stored ones, with the line being typed in its place.
    QList<ServiceOrderReportData::Item> shownLines() const;
    // The text typed into a cell of field `Descricao`, `Qtd` or `ValorUni`, checked and read.
    static Cell cell(const QString& field, const QString& typed);

    // Posts the line being typed (leaving one empty line on an order without lines), sets
    // `VrTotal` to the gross total minus `Desconto` and posts the order. False when `Desconto` was
    // empty: it became 0,00 and the calling command stops there.
    bool total();
    // gross − discount of the last complete totalling.
    double runningTotal() const { return m_running; }
    // The sum of the line totals over the lines as the grid shows them.
    double grossTotal() const;

    // "Desconto" while the panel is hidden: the refusal on a finalised order, or empty once the
    // gross total the discount is checked against was taken. Writes nothing.
    QString openDiscount();
    // "Comfirmar (F1)": the refusal of a discount that is not a number, negative or above the
    // limit of the lines as they are now, with nothing changed; otherwise the discount is stored
    // and the order totalled.
    QString confirmDiscount(const QString& typed);
    double discountBase() const { return m_discountBase; }

    // The price display after a product was found ("#######0.00").
    static QString priceText(double price);

private:
    struct Product {
        double code = 0;
        QString description;
        double price = 0;
        QString monitorStock;
        QString allowsSale;
    };

    bool finalised() const;
    // A quantity as typed, or the refusal of it.
    struct Quantity {
        double value = 0;
        QString refusal;
    };
    static Quantity readQuantity(const QString& typed);
    std::optional<Product> findProduct(double code) const;
    Step checkAndWrite(double balance, const QString& quantityText);
    Step write(double quantity);
    void postLine();
    void editOrder();

    Database& m_db;
    Cursor& m_orders;
    double m_discountLimit;
    std::unique_ptr<Cursor> m_lines;
    std::optional<Product> m_lastProduct;
    double m_running = 0;
    double m_discountBase = 0;
};
