/*
 * Applies the shared settings to a view its caller owns; hiding the vertical header takes away the
 * row numbers.
 */
#include "common/ui/recordgrid.h"

#include <QHeaderView>
#include <QTableView>

void setUpRecordGrid(QTableView* grid) {
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->hide();
}
