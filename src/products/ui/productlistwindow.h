#pragma once

#include <QDialog>
#include <QString>

#include "products/core/productlist.h"

#include <optional>

class Database;
class Messages;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class QToolButton;
class TableModel;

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

    void done(int result) override;

Q_SIGNALS:
    void nameAdded(const QString& name);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void add();
    void startRename();
    void post();
    void remove();
    void updateState();

    Messages& m_messages;
    ProductList m_list;
    QStringList m_added;
    QLineEdit* m_name;
    QLineEdit* m_rename;
    QStackedWidget* m_nameStack;
    QPushButton* m_add;
    QPushButton* m_edit;
    QPushButton* m_remove;
    QToolButton* m_post;
    QTableView* m_grid;
    TableModel* m_model = nullptr;
};
