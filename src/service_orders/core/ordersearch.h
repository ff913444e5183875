#pragma once

#include <QList>
#include <QString>

#include "data/tablemodel.h"

#include <functional>
#include <memory>

class Cursor;
class Database;

// The search panel of the service order screen: its own view of `TOrdemServico` (key order), so
// that its filter never narrows the screen's orders. Each keystroke moves the view; every time
// the view's current order changes, the follower is told its number and the screen moves there.
class OrderSearch {
public:
    enum class Mode { Number, Name, Serial };
    using Follower = std::function<void(double number)>;

    explicit OrderSearch(Database& db);
    ~OrderSearch();

    Cursor& orders() const { return *m_orders; }
    static QList<TableModel::Column> gridColumns();
    // "Digite Nº da O.S", "Digite Nome Cliente", "Digite Nº Serie".
    static QString boxCaption(Mode mode);
    // Number mode accepts digits only.
    static bool acceptsText(Mode mode, const QString& text);

    void setFollower(Follower follower);
    Mode mode() const { return m_mode; }
    // Choosing a mode: the number and serial modes drop the filter; every mode reads the view
    // again and goes to its last order.
    void choose(Mode mode);
    // The box changed.
    void typed(const QString& text);

private:
    void follow();
    void locateSerial(const QString& prefix);

    std::unique_ptr<Cursor> m_orders;
    Follower m_follower;
    Mode m_mode = Mode::Number;
};
