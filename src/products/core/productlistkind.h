#pragma once

#include <QString>

// One of the three name lists offered by the product window: the window that keeps it, its
// captions, and the table and field that hold the names.
struct ProductListKind {
    QString windowName;   // the window's object name
    QString caption;      // the window title
    QString groupCaption; // the caption of the group holding the "Nome:" box
    QString table;
    QString field;

    static const ProductListKind& categories();
    static const ProductListKind& brands();
    static const ProductListKind& units();
};
