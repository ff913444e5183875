#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class Cursor;
class Database;

// The item lines of the order on which the orders cursor stands (`tbitemsordem`, linked by
// `CodVenda` to the order's `Chave`): adding products with the availability check, free lines,
// removing lines, totalling and the discount with its limit. Lines count against stock by
// themselves (the balance is derived), so nothing here writes a balance.
class OrderItems {
public:
    static const QString SubTotal;        // the calculated ValorUni × Qtd of a line
    static const QString DefaultQuantity; // "01"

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

    // Posts the line being typed (leaving one empty line on an order without lines), sets
    // `VrTotal` to the gross total minus `Desconto` and posts the order. False when `Desconto` was
    // empty: it became 0,00 and the calling command stops there.
    bool total();
    // gross − discount of the last complete totalling.
    double runningTotal() const { return m_running; }
    // The sum of ValorUni × Qtd over the order's lines as stored.
    double grossTotal() const;

    // "Desconto" while the panel is hidden: the refusal on a finalised order, or empty after the
    // gross total was stored in `VrTotal` for the panel to check against.
    QString openDiscount();
    // "Comfirmar (F1)": the refusal (and `Desconto` reset to 0,00, the row left in edit) when the
    // discount exceeds the limit; otherwise the discount is stored and the order totalled.
    QString confirmDiscount(const QString& typed);
    double discountBase() const { return m_discountBase; }

    // The price display after a product was found ("#######0.00").
    static QString priceText(double price);
    // The refusal of a quantity that is not a number.
    static QString invalidNumber(const QString& typed);

private:
    struct Product {
        double code = 0;
        QString description;
        double price = 0;
        QString monitorStock;
        QString allowsSale;
    };

    bool finalised() const;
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
