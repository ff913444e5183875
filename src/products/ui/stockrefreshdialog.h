#pragma once

#include <QProgressDialog>

class Database;
class Messages;

// "Atualizar Estoque": stores the balance of every product while showing how far it got. The
// refresh runs in one transaction, so cancelling it writes nothing.
class StockRefreshDialog : public QProgressDialog {
    Q_OBJECT

public:
    StockRefreshDialog(Database& db, QWidget* parent = nullptr);

    // Shows the progress until every balance is stored (true) or the operator cancels (false).
    bool refresh();

    // The whole command: the notice, the refresh and, when it finished, the message saying so.
    static bool run(Database& db, Messages& messages, QWidget* parent);

private:
    Database& m_db;
};
