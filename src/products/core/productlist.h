#pragma once

#include <QString>
#include <QStringList>

#include "data/cursor.h"
#include "products/core/productlistkind.h"

class Database;
class Messages;

// The rules of a name list of the product window (categories, brands or units): a typed name is
// added in upper case, the same name may be added twice, a rename is saved by the post, and a
// delete asks first. Products keep their own copy of a name, so neither a rename nor a delete
// touches them.
class ProductList {
public:
    static const QString EmptyName;
    static const QString DeleteQuestion;
    static const QString DeleteTitle;

    // The names of a list in their order, for the product window's drop-downs.
    static QStringList names(Database& db, const ProductListKind& kind);

    ProductList(Database& db, Messages& messages, const ProductListKind& kind);

    const ProductListKind& kind() const { return m_kind; }
    // Opens the table on its first name.
    void open();
    // Closes the table; a pending rename is dropped.
    void close();
    Cursor& cursor() { return m_cursor; }
    const Cursor& cursor() const { return m_cursor; }

    bool isRenaming() const;
    // "Adicionar" and "Editar" wait while a name is being renamed.
    bool canAdd() const;
    bool canEdit() const;
    bool canRemove() const;
    bool canPost() const { return isRenaming(); }

    // Adds the typed name; an empty box shows the refusal and adds nothing.
    bool add(const QString& typed);
    // Puts the current name in edit.
    bool startRename();
    void rename(const QString& name);
    // Saves the rename.
    bool post();
    // Asks first; deletes the current name on Yes.
    bool remove();

private:
    Messages& m_messages;
    ProductListKind m_kind;
    Cursor m_cursor;
};
