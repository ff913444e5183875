#pragma once

#include <QList>
#include <QString>

#include "data/tablemodel.h"

#include <memory>
#include <optional>

class Cursor;
class Database;
class ProductLookupReceiver;

// Finding a product by the start of its description for the till and the service order form.
// The look-up keeps its own cursor on `tbProdutos` in code order; the description typed narrows
// it to the products whose description begins with the text, and the mode's returning key hands
// the current product's code to the receiver (the screen that asked), which then takes the focus.
class ProductLookup {
public:
    enum class Mode {
        Till,         // mode "F3": F3 returns the code
        ServiceOrder, // mode "F1": F1 returns the code
    };

    // programFolder holds "sem_img.jpg", shown for a product without a picture.
    ProductLookup(Database& db, Mode mode, ProductLookupReceiver& receiver,
                  const QString& programFolder);
    ~ProductLookup();

    Mode mode() const { return m_mode; }
    // "F3" or "F1".
    QString modeName() const;
    static QString caption();
    QString statusText() const;
    // The key that returns the code in this mode (a Qt::Key).
    int returnKey() const;

    // The products in code order, narrowed by the description, for the grid.
    Cursor& products() const { return *m_products; }
    static QList<TableModel::Column> gridColumns();

    // Keeps only the products whose description begins with text, exactly as typed (descriptions
    // are stored in upper case), on the first of them. An empty text shows every product.
    void filter(const QString& text);
    // F2: every product again.
    void clearFilter();

    bool hasCurrent() const;
    // The current product's code as stored: a whole number of up to 13 digits, exact in a double.
    double currentCode() const;
    // "Codigo: " as shown, zero-padded to 13 digits; empty without a product.
    QString currentCodeText() const;
    QString currentDescription() const;
    // "Preço Unitário: " as shown ("R$ 1.234,50"); empty without a product.
    QString currentPriceText() const;
    // The picture file to show for the current product: "sem_img.jpg" of the program folder when
    // it has none, its own file when that exists, and nothing (keep the picture shown before) when
    // its file is gone.
    std::optional<QString> pictureFile() const;

    // A key pressed in the window. The mode's returning key hands the current code to the
    // receiver and tells it to take the focus; true when it did (the window then closes). Any
    // other key, and the returning key with no product, do nothing.
    bool keyPressed(int key);

    // The code as the receiver writes it into its code field: the plain number, no leading zeros.
    static QString plainCode(double code);

private:
    Mode m_mode;
    ProductLookupReceiver& m_receiver;
    QString m_programFolder;
    std::unique_ptr<Cursor> m_products;
};
