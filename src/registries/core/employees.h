#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "data/cursor.h"

class Database;
class Messages;

// The rules of the employee registry over a cursor on `tbFunciocario`: a new employee takes the
// highest code + 1 (1 in an empty table) and is not commissioned, no field is required, the
// search moves to the nearest name, and a delete asks first. Typed numbers (the code and the
// commission) are checked before anything is written.
class Employees {
public:
    static const QString Table;
    static const QString DeleteQuestion;
    static const QString DeleteTitle;

    // How the lists of the service order are ordered: the technicians in the table's key order,
    // the attendants and the search's technician filter by name.
    enum class NameOrder { Key, Name };
    // The names of the employees holding role (exact match), empty names left out.
    static QStringList namesWithRole(Database& db, const QString& role,
                                     NameOrder order = NameOrder::Name);
    // The 27 state abbreviations offered for `UF`.
    static const QStringList& states();
    // Whether a typed text is a number (or empty, for none).
    static bool isNumber(const QString& typed);
    // The refusal of a typed number that is not one.
    static QString invalidNumber(const QString& field, const QString& typed);

    Employees(Database& db, Messages& messages);

    // Opens the table in name order on its first row.
    void open();
    // Closes the table; a pending change is dropped.
    void close();
    Cursor& cursor() { return m_cursor; }
    const Cursor& cursor() const { return m_cursor; }
    // The role names of `tbFuncao`, for the role choice.
    QStringList roles() const;

    bool isEditing() const;
    // Which commands the state allows: saving and cancelling while a row is new or being
    // edited, a new row, deleting and moving otherwise.
    bool canSave() const { return isEditing(); }
    bool canCancel() const { return isEditing(); }
    bool canAddNew() const;
    bool canNavigate() const { return canAddNew(); }
    bool canDelete() const;

    void addNew();
    // Changes a text field of the current row, starting an edit when browsing.
    void setField(const QString& field, const QVariant& value);
    // Puts the current row in edit without changing a field (a number box being typed in).
    void beginEdit();
    // A typed number ("12", "7,5", empty for none) for `Codigo` or `Comissao`; an invalid text
    // shows its refusal, changes nothing and returns false.
    bool setNumber(const QString& field, const QString& typed);
    // Posts the row with the numbers still being typed; when one is invalid its refusal is shown
    // and nothing is written (the row stays in edit). False when nothing was saved.
    bool save(const QHash<QString, QString>& typedNumbers = {});
    void cancel();
    // Orders by name and moves to the nearest name at or after text.
    void locate(const QString& text);
    // Asks first; deletes the current row on Yes.
    bool remove();

private:
    bool checkNumbers(const QHash<QString, QString>& typedNumbers) const;

    Database& m_db;
    Messages& m_messages;
    Cursor m_cursor;
};
