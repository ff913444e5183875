#pragma once

class Messages;
class QTableView;
class TableModel;

// Keeps a grid on its cursor's current row, and moves the cursor to the row the operator picks
// in the grid; a database fault on that move is shown in the error box. Set the model on the
// grid before binding.
void bindGridToCursor(QTableView* grid, TableModel* model, Messages& messages);
