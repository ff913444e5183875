#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include "products/core/productlist.h"

#include <memory>
#include <optional>

class Database;
class Messages;
class NameListForm;

// The window of one name list of the product window: `TFormCategoria`, `TFormMarcas` or
// `TFormMedidas`, told apart only by their kind. The table is opened when the window is created
// and closed when it closes; the rules are the list's.
class ProductListWindow : public QDialog {
    Q_OBJECT

public:
    ProductListWindow(Database& db, Messages& messages, const ProductListKind& kind,
                      QWidget* parent = nullptr);
    ~ProductListWindow() override;

    // Shows the window modally (the product window's "Incluir Nova") and returns the name added
    // last while it was open; nullopt when none was.
    static std::optional<QString> addNew(Database& db, Messages& messages,
                                         const ProductListKind& kind, QWidget* parent);

    ProductList& list() { return m_list; }
    // The names added while the window was open, in order.
    const QStringList& addedNames() const { return m_added; }

    void reject() override;
    void done(int result) override;

Q_SIGNALS:
    void nameAdded(const QString& name);

private:
    bool add(const QString& typed);

    ProductList m_list;
    QStringList m_added;
    // Goes before the list's table does.
    std::unique_ptr<NameListForm> m_form;
};
