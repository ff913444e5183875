#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "data/cursor.h"

class Database;
class Messages;

// The rules of the company screen over a cursor on `empresa`, standing on the first row (the
// one documents print): any edit puts the row in edit, an empty table getting its row; saving
// posts; deleting asks first. The stored logo picture is chosen through the picture dialog.
class CompanyEditor {
public:
    static const QString DeleteQuestion;
    static const QString DeleteTitle;
    static const QString PictureDialogTitle;
    static const QString PictureFilter;
    static const QString UnreadablePicture; // %1: the file

    // The state list of the screen.
    static const QStringList& states();

    CompanyEditor(Database& db, Messages& messages);

    // Opens the table on its first row.
    void open();
    // Closes the table; a pending change is dropped.
    void close();
    Cursor& cursor() { return m_cursor; }
    const Cursor& cursor() const { return m_cursor; }

    bool isEditing() const;
    bool canSave() const { return isEditing(); }
    bool canDelete() const;

    // A field as typed (texts cut to their width); starts the edit.
    void setField(const QString& field, const QVariant& value);
    // "Salvar": edit and post, so that an empty table gets its row even untouched.
    void save();
    // "Deletar": asks; true when the row was deleted.
    bool remove();
    // The picture dialog, starting in folder; the chosen picture goes into the row being edited.
    // False when cancelled or the file is not a picture (which is said).
    bool changeLogo(const QString& folder);

private:
    Messages& m_messages;
    Cursor m_cursor;
};
