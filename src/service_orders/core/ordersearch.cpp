/*
 * Keeps a second cursor on the orders table and turns keystrokes into moves of it. choose() sets
 * the mode that typed() then reads, and typed() looks for a row or narrows the view. Neither calls
 * the follower itself: the cursor's signals run follow(), which passes on the number of the
 * current order.
 */
#include "service_orders/core/ordersearch.h"

#include <QObject>

#include "data/cursor.h"
#include "data/filter.h"
#include "data/query.h"

OrderSearch::OrderSearch(Database& db)
    : m_orders(std::make_unique<Cursor>(db)) {
    m_orders->setIndexName(QStringLiteral("ByChave"));
    m_orders->open(QStringLiteral("TOrdemServico"));
    // Connected after the open, so the first read of the table reaches no follower. The cursor is
    // also the context object, which ends both connections with it.
    QObject::connect(m_orders.get(), &Cursor::afterScroll, m_orders.get(), [this] { follow(); });
    QObject::connect(m_orders.get(), &Cursor::viewChanged, m_orders.get(), [this] { follow(); });
}

OrderSearch::~OrderSearch() = default;

QList<TableModel::Column> OrderSearch::gridColumns() {
    return {{QStringLiteral("Data"), QStringLiteral("Data O.S")},
            {QStringLiteral("Codigo"), QStringLiteral("Nº O.S")},
            {QStringLiteral("NumSerie"), QStringLiteral("Nº Serie")},
            {QStringLiteral("Equopamento"), QStringLiteral("Equipamento")},
            // The customer's captions on the order screen.
            {QStringLiteral("NomeCliente"), QStringLiteral("Nome")},
            {QStringLiteral("Fone"), QStringLiteral("Fone")}};
}

QString OrderSearch::boxCaption(Mode mode) {
    switch (mode) {
    case Mode::Number:
        return QStringLiteral("Digite Nº da O.S");
    case Mode::Name:
        return QStringLiteral("Digite Nome Cliente");
    case Mode::Serial:
        return QStringLiteral("Digite Nº Serie");
    }
    return {};
}

bool OrderSearch::acceptsText(Mode mode, const QString& text) {
    if (mode != Mode::Number)
        return true;
    // An empty text passes, so the box can be cleared; "12,5" is refused at the comma.
    for (const QChar ch : text) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    }
    return true;
}

void OrderSearch::setFollower(Follower follower) {
    m_follower = std::move(follower);
}

void OrderSearch::follow() {
    // An empty view has no order to report, for instance when no name starts with the typed text,
    // and the follower is then not called.
    if (m_follower && !m_orders->isEmpty())
        m_follower(m_orders->value(QStringLiteral("Codigo")).toDouble());
}

void OrderSearch::choose(Mode mode) {
    m_mode = mode;
    // Serial mode relies on this: locateSerial() finds its key in the whole table, and a leftover
    // name filter could hide that row.
    if (mode != Mode::Name)
        m_orders->clearFilter();
    m_orders->refresh();
    m_orders->last();
}

// The prefix length is counted in code points, as substr does, because QString's own size counts a
// character outside the basic plane as two.
void OrderSearch::locateSerial(const QString& prefix) {
    // The serial view is never filtered, so the first match in key order is the view's first.
    // A plain prefix test is much cheaper than the dictionary order a cursor search compares by.
    const QVariant key = Query::scalar(
        m_orders->database(),
        QStringLiteral("SELECT \"Chave\" FROM \"TOrdemServico\" WHERE "
                       "substr(\"NumSerie\", 1, :length) = :prefix ORDER BY \"Chave\" LIMIT 1"),
        {{QStringLiteral("length"), qsizetype(prefix.toUcs4().size())},
         {QStringLiteral("prefix"), prefix}});
    if (!key.isNull())
        m_orders->gotoBookmark({key.toLongLong(), true});
}

void OrderSearch::typed(const QString& text) {
    switch (m_mode) {
    case Mode::Number: {
        bool isNumber = false;
        const double number = text.toDouble(&isNumber);
        // Empty text does not convert, so clearing the box moves nothing.
        if (isNumber)
            m_orders->locate(QStringLiteral("Codigo"), number);
        break;
    }
    case Mode::Name:
        m_orders->locate(QStringLiteral("NomeCliente"), text, {true, true});
        m_orders->setFilter(Filter().startsWith(QStringLiteral("NomeCliente"), text));
        break;
    case Mode::Serial:
        if (!text.isEmpty())
            locateSerial(text);
        break;
    }
}
