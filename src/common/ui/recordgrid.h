#pragma once

class QTableView;

// How every grid of records in the program behaves: read-only, one whole row selected at a
// time, alternating row colours, no row numbers. Column sizing stays with each window.
void setUpRecordGrid(QTableView* grid);
