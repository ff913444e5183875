#pragma once

class QComboBox;

// A drop-down whose items are rows of a table (supplier names, roles, categories): as wide as
// `letters` letters, whatever the longest row, so that a long name does not widen its window;
// the open list shows each name whole where it can.
void setUpRowList(QComboBox* list, int letters);
