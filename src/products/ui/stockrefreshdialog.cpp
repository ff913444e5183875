/*
 * Turns the steps of the stock refresh into a progress bar and passes the cancel button back as
 * the answer to each step. run() adds the messages before and after, and the handling of database
 * errors.
 */
#include "products/ui/stockrefreshdialog.h"

#include <QCoreApplication>

#include "common/messages.h"
#include "common/ui/windowtitle.h"
#include "products/core/stockbalance.h"
#include "products/core/stockreport.h"
#include "shell/ui/databaseerrorbox.h"

StockRefreshDialog::StockRefreshDialog(Database& db, QWidget* parent)
    : QProgressDialog(parent)
    , m_db(db) {
    setObjectName(QStringLiteral("AtualizaEstoque"));
    setWindowTitle(QStringLiteral("Atualizar Estoque"));
    keepTitleWhole(this);
    setLabelText(QStringLiteral("Atualizando o estoque dos produtos..."));
    setCancelButtonText(QStringLiteral("&Cancelar"));
    setWindowModality(Qt::ApplicationModal);
    setMinimumDuration(0);
    // With these two on, reaching the maximum would reset and hide the dialog; here refresh()
    // hides it once the work has ended.
    setAutoClose(false);
    setAutoReset(false);
    setMinimumWidth(360);
}

bool StockRefreshDialog::refresh() {
    // A range of 0 to 0 shows a busy bar until the first step brings the total.
    setRange(0, 0);
    setValue(0);
    show();
    const bool finished = StockBalance(m_db).whileAtualiza([this](int done, int total) {
        if (maximum() != total)
            setRange(0, total);
        setValue(done);
        // Keeps the window painted and the cancel button heard between steps.
        QCoreApplication::processEvents();
        return !wasCanceled();
    });
    hide();
    return finished;
}

bool StockRefreshDialog::run(Database& db, Messages& messages, QWidget* parent) {
    messages.inform(StockReport::RefreshNotice);
    // Stays false when the refresh is cancelled or an error cuts it short, which skips the closing
    // message.
    bool finished = false;
    runShowingDatabaseErrors(messages, [&] {
        StockRefreshDialog dialog(db, parent);
        finished = dialog.refresh();
    });
    if (finished)
        messages.inform(StockReport::RefreshDone);
    return finished;
}
