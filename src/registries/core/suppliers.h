#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "data/cursor.h"

class Database;
class Messages;

// The rules of the supplier screen over a cursor on `tbfornecedor`: numbering, which buttons
// follow which state, the save with its tax-number form and messages, the search by name and
// the delete question. Every post of a row stores the tax number in its normal form.
class Suppliers {
public:
    static const QString NoChangeMessage;
    static const QString SavedMessage;
    static const QString DeleteQuestion;
    static const QString DeleteTitle;

    // The payment terms offered (others may be typed).
    static const QStringList& paymentTerms();
    static const QStringList& situations();

    // The tax number as stored: without ".", "-" and "/", then in the individual form
    // 000.000.000-00 when 11 characters remain, in the company form 00.000.000/0000-00 when 14
    // remain, and bare otherwise.
    static QString normaliseTaxNumber(const QString& typed);

    struct Buttons {
        bool addNew = false;
        bool save = false;
        bool remove = false;
        bool cancel = false;
        bool print = false;
        bool back = false;    // first and prior
        bool forward = false; // next and last
    };

    Suppliers(Database& db, Messages& messages);

    // Opens the table in code order on its first row.
    void open();
    // Closes the table; a pending change is dropped.
    void close();
    Cursor& cursor() { return m_cursor; }
    const Cursor& cursor() const { return m_cursor; }

    bool isEditing() const;
    Buttons buttons() const;

    // "Incluir Novo": a new row with the highest code + 1 (1 when the current row has no code).
    bool addNew();
    // A field as typed, starting the edit; texts are cut to their width.
    void setField(const QString& field, const QVariant& value);
    // A typed number ("12,5"; blank for none) for a numeric field; false and nothing changed
    // when the text is not a number.
    bool setNumber(const QString& field, const QString& typed);
    // "Salvar": posts and says so; a row neither new nor edited is refused with a message.
    bool save();
    // "Cancelar".
    void cancel();
    // "Deletar": asks first; true when the row was deleted.
    bool remove();
    // "Localizar:": name order, on the nearest name at or after text.
    void find(const QString& text);

private:
    bool normaliseBeforePost();

    Messages& m_messages;
    Cursor m_cursor;
    // "Salvar" stays available, as the screen opens, until the first save, cancel or delete.
    bool m_saveSettled = false;
};
