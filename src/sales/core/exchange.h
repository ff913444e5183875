#pragma once

#include <QDate>
#include <QString>

#include "data/cursor.h"
#include "sales/core/exchangevoucher.h"

class Database;
class Messages;

// The rules of the exchanges and returns window over the till's sale headers (`tbVendas`, in key
// order) and their items (`tbItems` bound by `Link`). Unlike the till it changes closed sales as
// well as open ones, and asks for no password: a returned line is deleted whole (its monitored
// quantity goes back into stock, since the balance is derived from the items), a cancelled sale
// loses its header. No money moves here.
class Exchange {
public:
    static const QString NotFoundMessage;
    static const QString RemoveItemQuestion;
    static const QString CancelSaleQuestion;
    static const QString DeleteTitle;
    static const QString SavedMessage;
    // The calculated `Qtd` × `ValorUni` of an item.
    static const QString SubTotal;

    Exchange(Database& db, Messages& messages);

    // Opens the headers on the last sale and its items.
    void open();
    // Closes both tables; a pending header change is dropped.
    void close();
    Cursor& sales() { return m_sales; }
    const Cursor& sales() const { return m_sales; }
    Cursor& items() { return m_items; }
    const Cursor& items() const { return m_items; }
    bool hasSale() const;

    // "Digite Codigo da Venda: ": moves to the sale with that number; otherwise says so and
    // stays on the sale shown.
    bool find(const QString& typed);
    // "Cancelar Item Selecionado": shows the line, asks, deletes it on Yes; the sale is
    // totalised either way.
    void removeItem();
    // "&Cancelar Cupom": asks, deletes the header on Yes; the sale then shown is totalised
    // either way.
    void cancelSale();
    // "Sal&var": totalises the sale with the header as corrected, stores it and says so. A
    // changed discount is checked as the till checks it (not negative, within the limit of the
    // net total before it); a refusal is said, nothing is written and the header stays as typed.
    bool save();

    // The header fields the window lets the operator correct. An empty text empties the field;
    // false (and nothing changed) for a text that is not a number.
    bool setSeller(const QString& typed);
    bool setDiscount(const QString& typed);

    // Saves the current item (a sale without items gets its one empty item row), writes
    // `VrVenda` = sum of the lines' `Qtd` × `ValorUni`, each rounded to cents, − `VLDesconto`
    // (an empty discount becoming 0) and saves the header. A changed discount the till would
    // refuse is said and replaced by the stored one. Nothing happens without a sale.
    void totalise();
    // "Remover Item: ... Total de R$ ... ?" for the item shown.
    QString removeItemText() const;

    // "&Gerar Vale Compra": the panel with the kind "Compras", the sale's customer and the
    // company's place with the given day; the value and remarks typed before stay.
    ExchangeVoucher::Fields voucherFields(const ExchangeVoucher::Fields& panel,
                                          const QDate& today) const;

private:
    void startHeaderEdit();
    double grossTotal() const;
    double storedDiscount() const;
    // Why the discount in the header may not be written; empty when it may or is unchanged.
    QString discountRefusal() const;
    bool setNumber(const QString& field, const QString& typed);
    void reread();

    Database& m_db;
    Messages& m_messages;
    Cursor m_sales;
    Cursor m_items;
};
