/*
 * Two signal paths meet here. Row changes and resets of the model run one lambda that selects the
 * row in the grid, and a row picked in the grid goes back through setCurrentRow().
 */
#include "shell/ui/cursorgrid.h"

#include <QItemSelectionModel>
#include <QTableView>

#include "data/tablemodel.h"
#include "shell/ui/databaseerrorbox.h"

#include <memory>

void bindGridToCursor(QTableView* grid, TableModel* model, Messages& messages) {
    // Moving the grid to follow the cursor must not move the cursor back.
    auto following = std::make_shared<bool>(false);
    // Both lambdas outlive this call, so they share the flag through a shared pointer instead of a
    // reference to a local.
    const auto follow = [grid, model, following] {
        *following = true;
        const int row = model->currentRow();
        if (row < 0)
            grid->clearSelection();
        else if (grid->currentIndex().row() != row)
            grid->setCurrentIndex(model->index(row, 0));
        *following = false;
    };
    QObject::connect(model, &TableModel::currentRowChanged, grid, follow);
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, follow);
    QObject::connect(
        grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
        [model, following, &messages](const QModelIndex& current) {
            if (*following || !current.isValid() || current.row() == model->currentRow())
                return;
            runShowingDatabaseErrors(messages, [&] { model->setCurrentRow(current.row()); });
        });
    // Neither signal has fired yet, so the starting row is selected by hand.
    follow();
}
