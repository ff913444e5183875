#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include "data/cursor.h"
#include "receipts/core/documentfields.h"

#include <optional>

class Clock;
class Database;
class Messages;

// The rules both pages of the receipt screen share, over one cursor on their table: numbering,
// which buttons follow which state, saving, cancelling, deleting after a question, moving, and
// the amount box, whose typed text reaches the row as a figure and its words when the box is
// left or the row is written, and never as anything else. Receipts and promissory notes add
// their parties and, for notes, the due date.
class IssuedDocuments : public QObject {
    Q_OBJECT

public:
    struct Buttons {
        bool newRow = false;
        bool save = false;
        bool cancel = false;
        bool remove = false;
        bool print = false;
        bool first = false;
        bool prior = false;
        bool next = false;
        bool last = false;
    };

    // The stored names one kind of document keeps its amount in.
    struct Layout {
        QString table;
        QString value;     // the amount as text, with thousands separators
        QString words;     // the amount in words
        QString issueDate; // the date of issue as text, "05 de março de 2010"
        QString deleteQuestion;
    };

    // What leaving the amount box, or writing the row, did with the typed text.
    enum class AmountStep {
        Unchanged,  // nothing typed since the box showed the row
        Accepted,   // the figure and the words are in the row
        OutOfRange, // the figure is in the row, the words are empty: the document cannot print
        Refused,    // nothing written: empty or not a number; the text is kept for correction
    };

    static const QString DeleteTitle;
    static const QString NumberField;

    IssuedDocuments(Database& db, const Clock& clock, Messages& messages, Layout layout,
                    QObject* parent = nullptr);
    ~IssuedDocuments() override;

    // Opens the table on the document with the highest number.
    void open();
    // Closes the table; a change never saved is dropped.
    void close();
    Cursor& cursor() { return m_cursor; }
    const Cursor& cursor() const { return m_cursor; }
    const Layout& layout() const { return m_layout; }

    bool isEditing() const;
    // A row being edited or an amount typed and not yet read.
    bool hasPendingChanges() const;
    Buttons buttons() const;

    // The highest number in the table + 1, 1 for an empty table.
    qlonglong nextNumber() const;
    // "&Novo": a new document with the next number.
    void addNew();
    // "&Gravar": posts the row being edited; false when the typed amount was refused (and said).
    bool save();
    // "&Cancelar": drops the pending changes of this page's document.
    void cancel();
    // "&Apagar": asks; true when the document was deleted.
    bool remove();

    // A field as typed (texts cut to their width, an empty box is an empty field); starts the edit.
    void setText(const QString& field, const QString& text);
    // The box text of a field: numbers through their display format.
    virtual QString text(const QString& field) const;

    // The amount box was typed in: the row goes into edit, the text waits to be read.
    void typeAmount(const QString& text);
    bool hasTypedAmount() const { return m_typedAmount.has_value(); }
    // The amount box is left: the typed text is read; an empty box while editing is refused.
    AmountStep leaveAmount();

    // The document as it prints, after its amount (and, for notes, its due date) was checked
    // and its words brought in line with what it states; nullopt after the message that says
    // why it cannot print.
    std::optional<DocumentFields> printable();

    void first();
    void prior();
    void next();
    void last();
    // "Localizar": moves to the nearest document at or after the text in the page's name order.
    virtual void search(const QString& text) = 0;

    // "05 de março de 2010".
    static QString issueDateText(const QDate& date);

Q_SIGNALS:
    // Something the buttons depend on changed.
    void buttonsChanged();

protected:
    // Puts the row in edit; a row started on an empty table gets its number as "&Novo" gives.
    void beginEdit();
    void setValue(const QString& field, const QVariant& value);
    // Steps of the subclasses around the amount and the print.
    virtual void beforeAmount() {}
    virtual bool preparePrint() { return true; }

    Database& m_db;
    const Clock& m_clock;
    Messages& m_messages;

private:
    AmountStep applyTypedAmount();
    void step(void (Cursor::*move)());

    Layout m_layout;
    Cursor m_cursor;
    std::optional<QString> m_typedAmount;
};
