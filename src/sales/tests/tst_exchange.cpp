/*
 * Runs Exchange, which takes back lines of a sale, cancels it or corrects its header, against a
 * database made anew for each test row. A test first seeds sales through Builders, then opens the
 * Exchange, queues the messages it expects and gives the command. The order matters: the Exchange
 * opens on the last sale present, and a message has to be expected before the call that shows it.
 * Results are checked twice, in the stored rows through the helpers and in the cursors the
 * Exchange keeps open. A message still pending at the end fails the test in cleanup.
 */
#include <QTest>

#include "common/messages.h"
#include "common/moneyparse.h"
#include "data/cursor.h"
#include "data/databaseerror.h"
#include "data/query.h"
#include "products/core/stockbalance.h"
#include "sales/core/exchange.h"
#include "sales/core/saleamounts.h"
#include "shell/core/discountsettings.h"
#include "support/builders.h"
#include "support/recordingmessages.h"
#include "support/testdatabase.h"

#include <memory>

using Item = Builders::Item;
using Button = Messages::Button;

// Lets a list of items be a column of removingAnItem_data, so that each row brings the lines of
// its own sale.
Q_DECLARE_METATYPE(QList<Builders::Item>)

namespace {

// The title expected on both questions, the one for removing a line and the one for cancelling the
// whole sale.
const QString RemoveTitle = QStringLiteral("Exclusão");

// The sale's stored header field.
QVariant header(Database& db, qint64 key, const QString& field) {
    // A column name cannot be bound as a parameter, so the field is put into the SQL text and has
    // to be a literal column name; the key is bound. A sale that is gone gives a null value, which
    // the cancelling tests use to see that the header was deleted.
    return Query::scalar(
        db, QStringLiteral("SELECT \"%1\" FROM \"tbVendas\" WHERE \"Chave\" = :k").arg(field),
        {{QStringLiteral("k"), key}});
}

// The descriptions of the sale's item rows in key order; an empty row shows as "".
QStringList lines(Database& db, qint64 key) {
    // Key order is the order in which the lines were added, so the result can be compared with a
    // plain list.
    Query query(db, QStringLiteral("SELECT \"Descricao\", \"CodBarra\", \"Qtd\" FROM \"tbItems\" "
                                   "WHERE \"Link\" = :k ORDER BY \"Chave\""));
    query.bind(QStringLiteral("k"), key);
    query.exec();
    QStringList out;
    // A null description turns into an empty string but still adds an entry. A sale whose only
    // line was removed therefore reads as a list of one empty string, not as an empty list.
    while (query.next())
        out << query.value(0).toString();
    return out;
}

// Counts the item rows of all sales together, so rows whose sale header has been deleted are
// counted too.
int itemRowCount(Database& db) {
    return Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM \"tbItems\"")).toInt();
}

} // namespace

// Qt Test calls init and cleanup around every test function and every data row, so no row sees the
// sales of another. A slot ending in _data fills the table for the slot of the same name.
class TestExchange : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void opensOnTheLastSale();
    void findingASale_data();
    void findingASale();
    void removingAnItem_data();
    void removingAnItem();
    void returnedItemsGoBackIntoStock_data();
    void returnedItemsGoBackIntoStock();
    void cancellingTheSale_data();
    void cancellingTheSale();
    void cancellingTheOnlySaleLeavesNothingToTotalise();
    void savingTheCorrectedHeader_data();
    void savingTheCorrectedHeader();
    void savingChecksTheDiscountAsTheTillDoes_data();
    void savingChecksTheDiscountAsTheTillDoes();
    void totalsToTheCent();
    void aFailedRemovalWritesNothing();
    void voucherPanelTakesTheSaleAndTheCompany();

private:
    Exchange& openExchange();
    // Stores the largest discount, in percent, through the same typed and save calls as the
    // settings object offers. A test that never calls this runs with no limit stored.
    void setDiscountLimit(double percent) {
        DiscountSettings settings(m_test->db());
        settings.typed(QString::number(percent));
        settings.save();
    }
    qint64 threeLineSale(const QVariantMap& header = {});

    // Members are destroyed in reverse order, so the Exchange goes before the messages and the
    // database it was built on. Keep the database first and the Exchange last.
    std::unique_ptr<TestDatabase> m_test;
    std::unique_ptr<Builders> m_builders;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<Exchange> m_exchange;
};

// The Exchange is not made here: it shows the last sale as it opens, so the test has to store its
// sales first and then call openExchange.
void TestExchange::init() {
    m_test = std::make_unique<TestDatabase>();
    m_builders = std::make_unique<Builders>(m_test->db());
    m_messages = std::make_unique<RecordingMessages>();
}

void TestExchange::cleanup() {
    // A message that was expected but not shown fails the test here, and the failure lists what is
    // pending.
    QVERIFY2(m_messages->done(), qPrintable(m_messages->pending()));
    // Released in the reverse order of their making, since the Exchange and the builders were
    // given references to the objects released after them.
    m_exchange.reset();
    m_messages.reset();
    m_builders.reset();
    m_test.reset();
}

// The reference stays valid until the next call or until cleanup, as the Exchange is owned by the
// fixture. Rows written to the database after this call are not in its cursors until they are
// refreshed.
Exchange& TestExchange::openExchange() {
    m_exchange = std::make_unique<Exchange>(m_test->db(), *m_messages);
    m_exchange->open();
    return *m_exchange;
}

// Lines of 10,00, 20,00 and 5,00 (products 1, 2 and 3).
qint64 TestExchange::threeLineSale(const QVariantMap& fields) {
    // A product is added only if its code is not in the table yet, so the helper also works after
    // a test has stored one of the three itself.
    for (double code : {1.0, 2.0, 3.0})
        if (Query::scalar(
                m_test->db(),
                QStringLiteral("SELECT COUNT(*) FROM \"tbProdutos\" WHERE \"Codigo\" = :c"),
                {{QStringLiteral("c"), code}})
                .toInt() == 0)
            m_builders->product(code);
    // An item is given as product code, quantity and unit price. The lines add up to 35,00, the
    // sum on which the totals expected by the callers are based.
    return m_builders->sale(fields, {{1, 1, 10.0}, {2, 1, 20.0}, {3, 1, 5.0}});
}

// The two sales differ in their number of lines, so a count of 2 shows that the items belong to
// the last one. Its first line is current: 2 × 3,00 gives the 6,00 shown.
void TestExchange::opensOnTheLastSale() {
    m_builders->sale({}, {{1, 1, 4.0}});
    const qint64 last = m_builders->sale({}, {{7, 2, 3.0}, {8, 1, 1.5}});
    Exchange& exchange = openExchange();
    QVERIFY(exchange.hasSale());
    QCOMPARE(exchange.sales().value(QStringLiteral("Chave")).toLongLong(), last);
    QCOMPARE(exchange.sales().displayText(QStringLiteral("CodVenda")), QStringLiteral("0002"));
    QCOMPARE(exchange.items().recordCount(), 2);
    QCOMPARE(exchange.items().displayText(Exchange::SubTotal), QStringLiteral("6,00"));
}

// The test stores sales 1, 2 and 3 with three, one and two lines, so the line count alone tells
// which sale is shown. A search that fails has to leave sale 3, the one opened, with its two
// lines.
void TestExchange::findingASale_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("shownNumber");
    QTest::addColumn<int>("shownItems");
    QTest::newRow("an existing number")
        << QStringLiteral("1") << true << QStringLiteral("0001") << 3;
    QTest::newRow("with leading zeros")
        << QStringLiteral("0002") << true << QStringLiteral("0002") << 1;
    QTest::newRow("an unknown number")
        << QStringLiteral("9") << false << QStringLiteral("0003") << 2;
    QTest::newRow("not a number") << QStringLiteral("abc") << false << QStringLiteral("0003") << 2;
    QTest::newRow("nothing typed") << QString() << false << QStringLiteral("0003") << 2;
}

void TestExchange::findingASale() {
    QFETCH(QString, typed);
    QFETCH(bool, found);
    QFETCH(QString, shownNumber);
    QFETCH(int, shownItems);
    threeLineSale({{QStringLiteral("VLDesconto"), 2.0}});
    m_builders->sale({}, {{4, 1, 8.0}});
    m_builders->sale({}, {{5, 1, 1.0}, {6, 1, 2.0}});
    Exchange& exchange = openExchange();
    // Expected only for a failed search; for a found number a queued message would stay pending
    // and fail cleanup.
    if (!found)
        m_messages->expect(Exchange::NotFoundMessage);
    QCOMPARE(exchange.find(typed), found);
    QCOMPARE(exchange.sales().displayText(QStringLiteral("CodVenda")), shownNumber);
    QCOMPARE(exchange.items().recordCount(), shownItems);
}

// The expected total is the sum of the lines left minus the discount, whatever total was stored
// before. The selected column is a record number counted from 1, and the question's text shows the
// description and subtotal of that line.
void TestExchange::removingAnItem_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QList<Item>>("items");
    QTest::addColumn<QVariant>("discount");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<double>("total");
    QTest::addColumn<QStringList>("linesLeft");
    QTest::addColumn<double>("discountLeft");

    const QList<Item> three{{1, 1, 10.0}, {2, 1, 20.0}, {3, 1, 5.0}};
    const QStringList all{QStringLiteral("PRODUTO 1"), QStringLiteral("PRODUTO 2"),
                          QStringLiteral("PRODUTO 3")};
    // Without the 20,00 line, 10,00 + 5,00 − 2,00 leaves 13,00. The sale stays closed.
    QTest::newRow("middle line of a closed sale with a discount")
        << QStringLiteral("S") << three << QVariant(2.0) << 2
        << QStringLiteral("Remover Item: PRODUTO 2 Total de R$ 20,00 ?") << true << 13.0
        << QStringList{all.at(0), all.at(2)} << 2.0;
    // 20,00 + 5,00 − 2,00 gives 23,00; an open sale is treated like a closed one and stays open.
    QTest::newRow("line of an open sale")
        << QStringLiteral("N") << three << QVariant(2.0) << 1
        << QStringLiteral("Remover Item: PRODUTO 1 Total de R$ 10,00 ?") << true << 23.0
        << QStringList{all.at(1), all.at(2)} << 2.0;
    // Answering no keeps all three lines, yet the stale 999 is still replaced by 35,00 − 2,00 =
    // 33,00.
    QTest::newRow("declined, the sale is totalised all the same")
        << QStringLiteral("S") << three << QVariant(2.0) << 3
        << QStringLiteral("Remover Item: PRODUTO 3 Total de R$ 5,00 ?") << false << 33.0 << all
        << 2.0;
    // The line is worth 2 × 1.234,50 = 2.469,00. Taking the last line away leaves one blank item
    // row, a total of 0 and a discount stored as 0 where there was null.
    QTest::newRow("the only line, no discount stored")
        << QStringLiteral("S") << QList<Item>{{4, 2, 1234.5}} << QVariant() << 1
        << QStringLiteral("Remover Item: PRODUTO 4 Total de R$ 2.469,00 ?") << true << 0.0
        << QStringList{QString()} << 0.0;
    // The discount is not dropped with the last line, so the total goes below zero: 0,00 − 2,00 =
    // −2,00.
    QTest::newRow("the only line, the discount stays")
        << QStringLiteral("S") << QList<Item>{{4, 1, 50.0}} << QVariant(2.0) << 1
        << QStringLiteral("Remover Item: PRODUTO 4 Total de R$ 50,00 ?") << true << -2.0
        << QStringList{QString()} << 2.0;
    // 2 × 0,25 = 0,50 is taken out and 1,5 × 3,00 = 4,50 remains.
    QTest::newRow("fractional quantity")
        << QStringLiteral("S") << QList<Item>{{5, 1.5, 3.0}, {6, 2, 0.25}} << QVariant(0.0) << 2
        << QStringLiteral("Remover Item: PRODUTO 6 Total de R$ 0,50 ?") << true << 4.5
        << QStringList{QStringLiteral("PRODUTO 5")} << 0.0;
}

// Removes the selected line and checks that only the lines, the total and a missing discount
// change, while status, amount received and payment method stay as stored.
void TestExchange::removingAnItem() {
    QFETCH(QString, status);
    QFETCH(QList<Item>, items);
    QFETCH(QVariant, discount);
    QFETCH(int, selected);
    QFETCH(QString, shown);
    QFETCH(bool, confirmed);
    QFETCH(double, total);
    QFETCH(QStringList, linesLeft);
    QFETCH(double, discountLeft);

    // A stale stored total shows that the sale is totalised from its items.
    const qint64 sale = m_builders->sale({{QStringLiteral("Finalizada"), status},
                                          {QStringLiteral("VLDesconto"), discount},
                                          {QStringLiteral("VrVenda"), 999.0},
                                          {QStringLiteral("VrRecebido"), 100.0},
                                          {QStringLiteral("ForPagamento"), QStringLiteral("PIX")}},
                                         items);
    Exchange& exchange = openExchange();
    // The command works on the current record of the items cursor, so the line has to be selected
    // before removeItem is called.
    QVERIFY(exchange.items().setRecNo(selected));
    // Two messages come in this order: first the text naming the line and its value, then the
    // question that decides.
    m_messages->expect(shown);
    m_messages->expect(Exchange::RemoveItemQuestion, RemoveTitle, Messages::Icon::Question,
                       confirmed ? Button::Yes : Button::No);
    exchange.removeItem();

    Database& db = m_test->db();
    QCOMPARE(lines(db, sale), linesLeft);
    QCOMPARE(header(db, sale, QStringLiteral("VrVenda")).toDouble(), total);
    QCOMPARE(header(db, sale, QStringLiteral("VLDesconto")).toDouble(), discountLeft);
    QVERIFY(!header(db, sale, QStringLiteral("VLDesconto")).isNull());
    QCOMPARE(header(db, sale, QStringLiteral("Finalizada")).toString(), status);
    QCOMPARE(header(db, sale, QStringLiteral("VrRecebido")).toDouble(), 100.0);
    QCOMPARE(header(db, sale, QStringLiteral("ForPagamento")).toString(), QStringLiteral("PIX"));
    QCOMPARE(exchange.sales().value(QStringLiteral("VrVenda")).toDouble(), total);
    // When the only line was removed this is 1, not 0, because of the blank row that takes its
    // place.
    QCOMPARE(exchange.items().recordCount(), linesLeft.size());
    // The header was written to and has to be posted again, with no edit left open.
    QCOMPARE(exchange.sales().state(), Cursor::State::Browse);
}

// Each product starts with 10 in stock. A monitored sale of 3 leaves 7 and its return brings back
// 10; a line marked "N" never lowers the balance, so its return must not raise it above 10.
void TestExchange::returnedItemsGoBackIntoStock_data() {
    QTest::addColumn<bool>("wholeSale");
    QTest::addColumn<QString>("monitored");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("balanceBefore");
    QTest::addColumn<double>("balanceAfter");
    QTest::newRow("a monitored line") << false << QStringLiteral("S") << 3.0 << 7.0 << 10.0;
    QTest::newRow("a monitored fractional line")
        << false << QStringLiteral("S") << 1.5 << 8.5 << 10.0;
    QTest::newRow("a line sold as a service")
        << false << QStringLiteral("N") << 3.0 << 10.0 << 10.0;
    QTest::newRow("the whole sale") << true << QStringLiteral("S") << 3.0 << 7.0 << 10.0;
}

// Returns either the middle line or the whole sale and reads the stock of two products, so that a
// return which also touched other lines or other sales would show.
void TestExchange::returnedItemsGoBackIntoStock() {
    QFETCH(bool, wholeSale);
    QFETCH(QString, monitored);
    QFETCH(double, quantity);
    QFETCH(double, balanceBefore);
    QFETCH(double, balanceAfter);
    m_builders->product(11);
    m_builders->product(12);
    m_builders->stockEntry(11, 10);
    m_builders->stockEntry(12, 10);
    // Another sale of the product keeps its own quantity out of stock.
    m_builders->sale({}, {{12, 4, 1.0}});
    // Product 12 stands on both sides of the line under test, so a wrong line being returned
    // changes its balance. After both sales it has 10 − 4 − 2 − 1 = 3 left.
    const qint64 sale =
        m_builders->sale({}, {{12, 2, 1.0}, {11, quantity, 2.0, monitored}, {12, 1, 1.0}});
    const StockBalance stock(m_test->db());
    QCOMPARE(stock.balance(11), balanceBefore);
    QCOMPARE(stock.balance(12), 3.0);

    Exchange& exchange = openExchange();
    // Cancelling gives back both lines of product 12, 3 + 2 + 1 = 6; the 4 of the other sale stay
    // out. The balance rises even though the item rows of a cancelled sale are kept.
    if (wholeSale) {
        m_messages->expect(Exchange::CancelSaleQuestion, RemoveTitle, Messages::Icon::Question,
                           Button::Yes);
        exchange.cancelSale();
        QCOMPARE(stock.balance(12), 6.0);
        QVERIFY(header(m_test->db(), sale, QStringLiteral("Chave")).isNull());
    } else {
        // Record 2 is the line of product 11, between the two lines of product 12.
        QVERIFY(exchange.items().setRecNo(2));
        // The text is taken from the Exchange itself, as its wording is already checked in
        // removingAnItem.
        m_messages->expect(exchange.removeItemText());
        m_messages->expect(Exchange::RemoveItemQuestion, RemoveTitle, Messages::Icon::Question,
                           Button::Yes);
        exchange.removeItem();
        // Unchanged, since only the line of product 11 went back.
        QCOMPARE(stock.balance(12), 3.0);
    }
    QCOMPARE(stock.balance(11), balanceAfter);
}

// After the cancelling, sale 3 is shown with its single line of 7,00. When declined, sale 2 stays
// on show and its total becomes 35,00 − 4,00 = 31,00.
void TestExchange::cancellingTheSale_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<int>("shownNumber");
    QTest::addColumn<double>("shownTotal");
    QTest::addColumn<int>("salesLeft");
    // The middle sale is cancelled; the one after it is shown then.
    QTest::newRow("a closed sale, without a password")
        << QStringLiteral("S") << true << 3 << 7.0 << 2;
    QTest::newRow("an open sale") << QStringLiteral("N") << true << 3 << 7.0 << 2;
    QTest::newRow("declined") << QStringLiteral("S") << false << 2 << 31.0 << 3;
}

// Cancels the middle one of three sales, so that there is a sale on either side and the test can
// tell which one is shown next.
void TestExchange::cancellingTheSale() {
    QFETCH(QString, status);
    QFETCH(bool, confirmed);
    QFETCH(int, shownNumber);
    QFETCH(double, shownTotal);
    QFETCH(int, salesLeft);
    m_builders->sale({}, {{1, 1, 4.0}});
    const qint64 middle = threeLineSale(
        {{QStringLiteral("Finalizada"), status}, {QStringLiteral("VLDesconto"), 4.0}});
    m_builders->sale({{QStringLiteral("VrVenda"), 999.0}}, {{9, 1, 7.0}});
    // Taken before the cancelling, for the comparison that shows no item row was deleted.
    const int itemRows = itemRowCount(m_test->db());

    Exchange& exchange = openExchange();
    QVERIFY(exchange.find(QStringLiteral("2")));
    // A stale total shows which sale is totalised afterwards.
    Query::run(m_test->db(), QStringLiteral("UPDATE \"tbVendas\" SET \"VrVenda\" = 999"));
    // The update went past the cursor, which would otherwise still hold the old totals.
    exchange.sales().refresh();
    m_messages->expect(Exchange::CancelSaleQuestion, RemoveTitle, Messages::Icon::Question,
                       confirmed ? Button::Yes : Button::No);
    exchange.cancelSale();

    Database& db = m_test->db();
    QCOMPARE(Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM \"tbVendas\"")).toInt(),
             salesLeft);
    // The header of the middle sale is gone exactly when the question was answered with yes.
    QCOMPARE(header(db, middle, QStringLiteral("Chave")).isNull(), confirmed);
    // The items of a cancelled sale stay, without their header.
    QCOMPARE(itemRowCount(db), itemRows);
    QCOMPARE(exchange.sales().value(QStringLiteral("CodVenda")).toInt(), shownNumber);
    QCOMPARE(exchange.sales().value(QStringLiteral("VrVenda")).toDouble(), shownTotal);
    const qint64 shownKey = exchange.sales().value(QStringLiteral("Chave")).toLongLong();
    // The new total has to be in the database too, not just in the cursor.
    QCOMPARE(header(db, shownKey, QStringLiteral("VrVenda")).toDouble(), shownTotal);
}

// Covers the state with no current sale, in which every command has to return without touching a
// row.
void TestExchange::cancellingTheOnlySaleLeavesNothingToTotalise() {
    m_builders->sale({}, {{1, 1, 4.0}});
    Exchange& exchange = openExchange();
    m_messages->expect(Exchange::CancelSaleQuestion, RemoveTitle, Messages::Icon::Question,
                       Button::Yes);
    exchange.cancelSale();
    QVERIFY(!exchange.hasSale());
    QCOMPARE(
        Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"tbVendas\"")).toInt(),
        0);
    // The single item row outlives its header, as when other sales remain.
    QCOMPARE(itemRowCount(m_test->db()), 1);
    // With no sale left the commands do nothing and ask nothing.
    exchange.removeItem();
    exchange.cancelSale();
    // Both report failure by their return value; no message is expected from them.
    QVERIFY(!exchange.save());
    QVERIFY(!exchange.setDiscount(QStringLiteral("1")));
    QCOMPARE(itemRowCount(m_test->db()), 1);
}

// The total is 35,00 minus the discount, and the last column is the total once the 20,00 line is
// returned as well: 35,00 − 3,50 = 31,50, then 11,50. An empty discount counts as 0. Text that is
// no number is refused and the stored 2,00 stays, giving 33,00 and then 13,00.
void TestExchange::savingTheCorrectedHeader_data() {
    QTest::addColumn<QString>("seller");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("storedSeller");
    QTest::addColumn<double>("storedDiscount");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("totalAfterReturn");
    QTest::newRow("seller and discount")
        << QStringLiteral("7") << QStringLiteral("3,5") << true << 7.0 << 3.5 << 31.5 << 11.5;
    QTest::newRow("discount emptied")
        << QStringLiteral("1") << QString() << true << 1.0 << 0.0 << 35.0 << 15.0;
    QTest::newRow("discount not a number")
        << QStringLiteral("1") << QStringLiteral("3,5,1") << false << 1.0 << 2.0 << 33.0 << 13.0;
}

// Saves a corrected seller and discount, then returns a line, to show that the return works from
// the discount just saved.
void TestExchange::savingTheCorrectedHeader() {
    QFETCH(QString, seller);
    QFETCH(QString, discount);
    QFETCH(bool, accepted);
    QFETCH(double, storedSeller);
    QFETCH(double, storedDiscount);
    QFETCH(double, total);
    QFETCH(double, totalAfterReturn);
    // Discounts are refused while no limit is stored. 20% of the net 33,00 allows up to 6,60, so
    // the 3,50 typed passes.
    setDiscountLimit(20);
    // The stored total is stale: saving totalises the sale as the till does.
    const qint64 sale =
        threeLineSale({{QStringLiteral("VLDesconto"), 2.0}, {QStringLiteral("VrVenda"), 999.0}});
    Exchange& exchange = openExchange();
    QVERIFY(exchange.setSeller(seller));
    // A text that cannot be read is turned down here and leaves the field as it was, so the save
    // that follows still succeeds.
    QCOMPARE(exchange.setDiscount(discount), accepted);
    m_messages->expect(Exchange::SavedMessage);
    QVERIFY(exchange.save());

    Database& db = m_test->db();
    QCOMPARE(exchange.sales().state(), Cursor::State::Browse);
    QCOMPARE(header(db, sale, QStringLiteral("CodVendedor")).toDouble(), storedSeller);
    QVERIFY(!header(db, sale, QStringLiteral("VLDesconto")).isNull());
    QCOMPARE(header(db, sale, QStringLiteral("VLDesconto")).toDouble(), storedDiscount);
    QCOMPARE(header(db, sale, QStringLiteral("VrVenda")).toDouble(), total);
    QCOMPARE(exchange.sales().value(QStringLiteral("VrVenda")).toDouble(), total);
    // Record 2 is the 20,00 line, which makes up the difference between the last two columns.
    QVERIFY(exchange.items().setRecNo(2));
    m_messages->expect(exchange.removeItemText());
    m_messages->expect(Exchange::RemoveItemQuestion, RemoveTitle, Messages::Icon::Question,
                       Button::Yes);
    exchange.removeItem();
    QCOMPARE(header(db, sale, QStringLiteral("VrVenda")).toDouble(), totalAfterReturn);
}

// An empty message means the save is accepted. A refused save leaves the total at the stored
// 33,00, whatever discount was typed.
void TestExchange::savingChecksTheDiscountAsTheTillDoes_data() {
    QTest::addColumn<double>("limit");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("total");

    // At 10% the limit is 3,30: exactly that passes and gives 35,00 − 3,30 = 31,70, while 3,31 is
    // refused. With no limit stored even one cent is too much. At 5% only 1,65 would be allowed,
    // yet the 2,00 already stored passes because it was not changed.
    const QString aboveLimit = QString::fromUtf8(DiscountSettings::RefusedMessage);
    // Lines of 35,00 with 2,00 off: the limit is measured on the net total of 33,00.
    QTest::newRow("at the limit") << 10.0 << QStringLiteral("3,30") << QString() << 31.7;
    QTest::newRow("a cent above the limit") << 10.0 << QStringLiteral("3,31") << aboveLimit << 33.0;
    QTest::newRow("no limit set") << 0.0 << QStringLiteral("0,01") << aboveLimit << 33.0;
    QTest::newRow("negative") << 10.0 << QStringLiteral("-5")
                              << SaleAmounts::NegativeDiscountMessage << 33.0;
    QTest::newRow("lowered") << 10.0 << QStringLiteral("1") << QString() << 34.0;
    // Only a changed discount is measured, as the till measures only the one typed.
    QTest::newRow("unchanged, though above a limit lowered since")
        << 5.0 << QStringLiteral("2") << QString() << 33.0;
}

// Changes seller and discount together, so that a refused discount shows whether the seller was
// written without it.
void TestExchange::savingChecksTheDiscountAsTheTillDoes() {
    QFETCH(double, limit);
    QFETCH(QString, discount);
    QFETCH(QString, message);
    QFETCH(double, total);
    // A limit of 0 stands for the case in which none was ever stored, so nothing is written.
    if (limit > 0)
        setDiscountLimit(limit);
    const qint64 sale = threeLineSale({{QStringLiteral("VLDesconto"), 2.0},
                                       {QStringLiteral("VrVenda"), 33.0},
                                       {QStringLiteral("CodVendedor"), 1}});
    Exchange& exchange = openExchange();
    QVERIFY(exchange.setSeller(QStringLiteral("5")));
    // Setting the field succeeds even for a discount that is too high or negative; those are
    // measured on saving.
    QVERIFY(exchange.setDiscount(discount));
    const bool refused = !message.isEmpty();
    m_messages->expect(refused ? message : Exchange::SavedMessage);
    QCOMPARE(exchange.save(), !refused);

    Database& db = m_test->db();
    QCOMPARE(header(db, sale, QStringLiteral("VrVenda")).toDouble(), total);
    // Seller and discount are saved together or not at all: after a refusal the stored seller is
    // still 1.
    QCOMPARE(header(db, sale, QStringLiteral("CodVendedor")).toDouble(), refused ? 1.0 : 5.0);
    if (!refused)
        return;
    // Nothing was written and what was typed is still there to be corrected.
    QCOMPARE(header(db, sale, QStringLiteral("VLDesconto")).toDouble(), 2.0);
    // The record stays in edit after a refusal, holding the typed values.
    QCOMPARE(exchange.sales().state(), Cursor::State::Edit);
    // The parsed value may be used without a check because the refused rows, 3,31, 0,01 and −5,
    // are all readable numbers.
    QCOMPARE(exchange.sales().value(QStringLiteral("VLDesconto")).toDouble(),
             *MoneyParse::parse(discount));
    // A return does not slip the refused discount in either: it keeps the stored one.
    QVERIFY(exchange.items().setRecNo(3));
    // Three messages follow in this order: the line's text, the question, and the refusal of the
    // discount still standing in the open edit.
    m_messages->expect(exchange.removeItemText());
    m_messages->expect(Exchange::RemoveItemQuestion, RemoveTitle, Messages::Icon::Question,
                       Button::Yes);
    m_messages->expect(message);
    exchange.removeItem();
    QCOMPARE(header(db, sale, QStringLiteral("VLDesconto")).toDouble(), 2.0);
    // The 5,00 line is gone and the stored discount counts: 10,00 + 20,00 − 2,00 = 28,00.
    QCOMPARE(header(db, sale, QStringLiteral("VrVenda")).toDouble(), 28.0);
    // The typed seller, unlike the discount, is stored along with the return.
    QCOMPARE(header(db, sale, QStringLiteral("CodVendedor")).toDouble(), 5.0);
}

// Each line is rounded to the cent before adding: 3 × 0,50 + 0,10 = 1,60. Adding first would give
// 1,585 and a total that differs from the lines on the screen.
void TestExchange::totalsToTheCent() {
    // Each line is 0,5 × 0,99 = 0,495: 0,50 on the screen, so 1,50 for the sale.
    const qint64 sale =
        m_builders->sale({{QStringLiteral("VLDesconto"), 0.0}},
                         {{1, 0.5, 0.99}, {2, 0.5, 0.99}, {3, 0.5, 0.99}, {4, 0.1, 1.0}});
    Exchange& exchange = openExchange();
    QVERIFY(exchange.items().setRecNo(1));
    QCOMPARE(exchange.items().displayText(Exchange::SubTotal), QStringLiteral("0,50"));
    // Seventeen digits show the double exactly enough to tell any two apart, so this proves that
    // the value itself is rounded and not just its display.
    QCOMPARE(QString::number(exchange.items().value(Exchange::SubTotal).toDouble(), 'g', 17),
             QStringLiteral("0.5"));
    m_messages->expect(Exchange::SavedMessage);
    QVERIFY(exchange.save());
    // Reads the database afresh on every call, so it serves both before and after the removal.
    const auto stored = [&] {
        return QString::number(header(m_test->db(), sale, QStringLiteral("VrVenda")).toDouble(),
                               'g', 17);
    };
    QCOMPARE(stored(), QStringLiteral("1.6000000000000001")); // the double nearest to 1.6

    QVERIFY(exchange.items().setRecNo(4));
    m_messages->expect(exchange.removeItemText());
    m_messages->expect(Exchange::RemoveItemQuestion, RemoveTitle, Messages::Icon::Question,
                       Button::Yes);
    exchange.removeItem();
    // 1.5 has an exact double. A total with a leftover binary error would print more digits here.
    QCOMPARE(stored(), QStringLiteral("1.5"));
}

// Removing a line changes the items and then has to update the header. When the header cannot be
// written, the line has to stay as well.
void TestExchange::aFailedRemovalWritesNothing() {
    const qint64 sale = threeLineSale();
    // The trigger makes every update of a sale header fail. It is created after the sale is stored
    // and stands in for a write error such as a full disk.
    Query::run(m_test->db(),
               QStringLiteral("CREATE TRIGGER \"falha\" BEFORE UPDATE ON \"tbVendas\" BEGIN "
                              "SELECT RAISE(ABORT, 'disco cheio'); END"));
    Exchange& exchange = openExchange();
    QVERIFY(exchange.items().setRecNo(2));
    m_messages->expect(exchange.removeItemText());
    m_messages->expect(Exchange::RemoveItemQuestion, RemoveTitle, Messages::Icon::Question,
                       Button::Yes);
    // The error reaches the caller, even though the question was answered with yes.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, exchange.removeItem());

    QCOMPARE(lines(m_test->db(), sale).size(), 3);
    // The cursor has to agree with the table again, and neither cursor may be left in an open
    // edit.
    QCOMPARE(exchange.items().recordCount(), 3);
    QCOMPARE(exchange.sales().state(), Cursor::State::Browse);
    QCOMPARE(exchange.items().state(), Cursor::State::Browse);
}

// The panel's customer, place and kind are filled in anew: the name comes from the sale, the place
// from the company row and the date passed in, and the kind goes back to "Compras" though cash was
// chosen. Value and remarks are kept as typed.
void TestExchange::voucherPanelTakesTheSaleAndTheCompany() {
    m_test->db().insertRow(QStringLiteral("empresa"),
                           {{QStringLiteral("Empresa"), QStringLiteral("LOJA DO JOÃO")},
                            {QStringLiteral("Cidade"), QStringLiteral("Campinas")},
                            {QStringLiteral("Uf"), QStringLiteral("SP")}});
    threeLineSale({{QStringLiteral("NomeCliente"), QStringLiteral("MARIA DA SILVA")}});
    Exchange& exchange = openExchange();
    ExchangeVoucher::Fields typed;
    typed.value = QStringLiteral("R$ 12,00");
    typed.customer = QStringLiteral("OUTRO");
    typed.kind = ExchangeVoucher::Cash;
    typed.remarks = QStringLiteral("troca de tamanho");
    const ExchangeVoucher::Fields fields = exchange.voucherFields(typed, QDate(2024, 3, 5));
    QCOMPARE(fields.customer, QStringLiteral("MARIA DA SILVA"));
    QCOMPARE(fields.placeAndDate, QStringLiteral("Campinas-SP, 05 de março de 2024"));
    QCOMPARE(fields.kind, QStringLiteral("Compras"));
    QCOMPARE(fields.value, typed.value);
    QCOMPARE(fields.remarks, typed.remarks);
}

// No window is needed, so the tests run with a QCoreApplication. The moc file has to be included
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestExchange)
#include "tst_exchange.moc"
