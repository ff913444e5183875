#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "data/cursor.h"

#include <functional>

class Clock;
class Database;
class Messages;

// The rules of the stock entry page over `tbReposicao` (one entry at a time, in product-code
// order) and its product picker over `tbProdutos` (by description). A saved entry is final: it
// carries `Finalizada` "S", its fields are locked, and it can only be deleted.
class StockEntries {
public:
    static const QString ProductRequiredMessage;
    static const QString FieldsRequiredMessage;
    static const QString SaveQuestion;
    static const QString SaveTitle;
    static const QString DeleteQuestion;
    static const QString DeleteTitle;
    static const QString FindTitle;
    static const QString FindPrompt;
    static const QString NotFoundMessage;
    static const QString NothingPickedMessage;
    static const QString PickWithoutCodeMessage;
    // The picker's product code with 12 digits, for its grid.
    static const QString PickerCodeField;

    // The product shown on the product page, which a new entry requires.
    struct Product {
        QVariant code;
        QString description;
        QVariant price;

        bool isComplete() const;
        // The current row of a product cursor, as being typed when in edit.
        static Product fromCursor(const Cursor& products);
    };
    using ShownProduct = std::function<Product()>;

    // What a command asks of the window besides refreshing its controls.
    enum class Result {
        Done,
        Refused,
        ShowProductPage, // the refusal also brings the product page to the front
    };

    struct Buttons {
        bool addNew = false;
        bool save = false;
        bool cancel = false;
        bool remove = false;
    };

    StockEntries(Database& db, Messages& messages, const Clock& clock);

    // Without one, no product is shown and "Nova" is refused.
    void setShownProduct(ShownProduct shown) { m_shown = std::move(shown); }

    // Opens the entries on the last one and the picker on its first product.
    void open();
    void close();
    Cursor& entries() { return m_entries; }
    const Cursor& entries() const { return m_entries; }
    Cursor& picker() { return m_picker; }
    const Cursor& picker() const { return m_picker; }

    bool isEditing() const;
    // `StatusReposicao`: the fields, the picker and "Incluir" are locked on a saved entry.
    bool isLocked() const;
    Buttons buttons() const;

    // "Nova".
    Result addNew();
    // A field as typed, starting the edit of an open entry; nothing on a locked one.
    void setField(const QString& field, const QVariant& value);
    // Enter in the code drop-down: stores the code and copies the description of the product
    // with that code, when there is one. False when the code is not a number.
    bool chooseCode(const QString& typed);
    // Every product code, ascending, for the code drop-down.
    QStringList productCodes() const;

    // "Buscar Produto: ": only the descriptions beginning with the text, on the first of them.
    void search(const QString& text);
    // A click in the picker grid: its current product becomes the selection.
    void pick();
    const QVariant& pickedCode() const { return m_pickedCode; }
    const QString& pickedDescription() const { return m_pickedDescription; }
    // "Codigo:     /       Produto  -  Selecionado " with the selection filled in.
    QString selectionText() const;
    // "Incluir": copies the selection into the entry.
    Result include();

    // "Salvar": checks, asks, then finalises, posts and refreshes the stored balances of the
    // entry's product and of the product shown, all in one transaction. When that fails the
    // error is thrown with nothing written, and the entry is back in editing as it was typed.
    Result save();
    // "&Cancelar".
    void cancel();
    // "&Excluir": asks first; deletes the entry, saved or not.
    Result remove();
    // A click on "Codigo do Produto": asks for a code and moves to its first entry.
    Result find();

private:
    // The entry being saved, as typed, to put back into editing when the save fails.
    struct TypedEntry {
        bool inserting = false;
        QList<QPair<QString, QVariant>> values;
    };

    bool startEdit();
    void refreshBalance(const QVariant& code);
    TypedEntry typedEntry() const;
    void restore(const TypedEntry& typed);

    Database& m_db;
    Messages& m_messages;
    const Clock& m_clock;
    ShownProduct m_shown;
    Cursor m_entries;
    Cursor m_picker;
    QVariant m_pickedCode;
    QString m_pickedDescription;
};
