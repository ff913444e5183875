/*
 * Exercises a ServiceOrder against a fresh test database and a clock set by hand, checking both
 * the answers its methods give and the rows they leave behind. Each test brings an order in
 * through newOrder() or the builders, acts on it through m_order, then reads the table with
 * stored(), which sees posted values and not an edit still open. Many tests turn on that
 * difference: setField() opens an edit, save() closes it, and finalising is refused in between.
 * Orders inserted by the builders bypass m_order, so last() has to move it onto the new row before
 * anything else is called.
 */
#include <QTest>

#include "common/password.h"
#include "common/settings.h"
#include "data/cursor.h"
#include "data/query.h"
#include "service_orders/core/fieldlabels.h"
#include "service_orders/core/orderitems.h"
#include "service_orders/core/orderstatus.h"
#include "service_orders/core/serviceorder.h"
#include "shell/core/useraccounts.h"
#include "support/builders.h"
#include "support/fixedclock.h"
#include "support/testdatabase.h"

#include <memory>

namespace {

using Next = ServiceOrder::Finalising::Next;

} // namespace

// Qt Test runs the private slots in declaration order on one instance, takes a slot ending in
// _data as the table for the slot of the same name, and calls init() and cleanup() around every
// row. Members therefore outlive a test and have to be set up again in init().
class TestServiceOrder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void numbering_data();
    void numbering();
    void newOrderStartsOpen();
    void editStampsChangeTime();
    void finalise_data();
    void finalise();
    void receipt_data();
    void receipt();
    void confirmStopsWhenDiscountNeverSet();
    void changeAndReceived_data();
    void changeAndReceived();
    void unlock_data();
    void unlock();
    void customerByCode();
    void pickBeforeAnyOrderIsRefused();
    void upperCaseFields_data();
    void upperCaseFields();
    void fieldLabels_data();
    void fieldLabels();
    void printDataIsTheOrderAsShown();
    void savingWhatWasTyped_data();
    void savingWhatWasTyped();
    void datesAndTimesAsTyped_data();
    void datesAndTimesAsTyped();
    void currentCustomerNeedsNoFetch_data();
    void currentCustomerNeedsNoFetch();

private:
    Database& db() { return m_test->db(); }
    // Reads one column of one order with its own SQL, so it shows what the table holds whatever
    // m_order has pending. The column name is pasted into the text because SQL cannot bind
    // identifiers, so pass plain column names; the key is bound. A NULL column comes back as a
    // null QVariant, which the isNull() checks rely on.
    QVariant stored(qint64 key, const QString& field) {
        return Query::scalar(db(),
                             QStringLiteral("SELECT \"%1\" FROM \"TOrdemServico\" WHERE "
                                            "\"Chave\" = :k")
                                 .arg(field),
                             {{QStringLiteral("k"), key}});
    }
    // Key of the row the cursor stands on, so the answer changes after newOrder(), last() or
    // setRecNo(). Tests that move on need to keep the key first.
    qint64 currentKey() { return m_order->orders().value(QStringLiteral("Chave")).toLongLong(); }
    // An order of the given type, saved and ready to finalise.
    void savedOrder(const QString& type) {
        m_order->newOrder();
        // finalise() refuses an order without a type and one still being edited, so the type has
        // to be set and the edit closed by save() before a test can go on.
        m_order->setField(QStringLiteral("OsOc"), type);
        m_order->save();
    }

    // Declared before m_order so that it is destroyed after it: the order works on this object's
    // database.
    std::unique_ptr<TestDatabase> m_test;
    // The order keeps looking at this clock after construction, so advancing it in a test changes
    // the time the order stamps.
    FixedClock m_clock;
    std::unique_ptr<ServiceOrder> m_order;
};

void TestServiceOrder::init() {
    m_test = std::make_unique<TestDatabase>();
    // The clock belongs to the shared test object, so an advance() in an earlier test would carry
    // over without this. The expected dates and times below, 2026-12-18 and 10:30:00, come from
    // here.
    m_clock.set(QDateTime(QDate(2026, 12, 18), QTime(10, 30, 0)));
    m_order = std::make_unique<ServiceOrder>(db(), m_clock, 10.0);
    m_order->open();
}

void TestServiceOrder::cleanup() {
    // The order goes first because it was built on the database that m_test owns.
    m_order.reset();
    m_test.reset();
}

// Each row gives the numbers of the next two orders. Numbering follows the newest order, not the
// highest number in the table.
void TestServiceOrder::numbering_data() {
    QTest::addColumn<int>("existing");
    QTest::addColumn<int>("renumbered"); // 1-based position of the order renumbered to 500
    QTest::addColumn<bool>("saved");     // the new number was posted before F5
    QTest::addColumn<QList<double>>("expected");
    QTest::newRow("empty table starts at 1") << 0 << 0 << true << QList<double>{1, 2};
    QTest::newRow("continues after the newest") << 3 << 0 << true << QList<double>{4, 5};
    QTest::newRow("newest set to 500") << 3 << 3 << true << QList<double>{501, 502};
    // The 500 is still an open edit when the next order is asked for, and must count all the same:
    // the new order gets 501, not 4.
    QTest::newRow("newest typed 500, F5 before saving")
        << 3 << 3 << false << QList<double>{501, 502};
    // Order 1 becomes 500 but order 3 is still the newest, so the next numbers are 4 and 5. Taking
    // the maximum of Codigo would give 501 and fail here.
    QTest::newRow("older set to 500 changes nothing") << 3 << 1 << true << QList<double>{4, 5};
}

void TestServiceOrder::numbering() {
    QFETCH(int, existing);
    QFETCH(int, renumbered);
    QFETCH(bool, saved);
    QFETCH(QList<double>, expected);
    // On the empty table these orders get the numbers 1 to existing, so the row position and the
    // number agree until one is renumbered.
    for (int i = 0; i < existing; ++i)
        m_order->newOrder();
    if (renumbered > 0) {
        // newOrder() leaves the cursor on the order it created, so an older one has to be selected
        // by position. With three orders, position 3 is the newest.
        m_order->orders().setRecNo(renumbered);
        m_order->setField(QStringLiteral("Codigo"), 500.0);
        // When saved is false the edit stays open, and the newOrder() below has to deal with it.
        if (saved)
            m_order->postIfEditing();
    }
    QList<double> numbers;
    // Two orders are created so that the second shows the sequence going on from the first, as in
    // 501 then 502.
    for (int i = 0; i < expected.size(); ++i) {
        m_order->newOrder();
        numbers << m_order->orders().value(QStringLiteral("Codigo")).toDouble();
    }
    QCOMPARE(numbers, expected);
}

// newOrder() posts the row itself: no edit is open afterwards and the defaults can be read from
// the table without save(). Type and DtOs stay NULL, since the type is chosen later and the
// receipt step fills the date.
void TestServiceOrder::newOrderStartsOpen() {
    m_order->newOrder();
    const qint64 key = currentKey();
    QVERIFY(!m_order->isEditing());
    QCOMPARE(stored(key, QStringLiteral("Andamento")).toString(), OrderStatus::Open);
    QCOMPARE(stored(key, QStringLiteral("Data")).toString(), QStringLiteral("2026-12-18"));
    QCOMPARE(stored(key, QStringLiteral("DataEntrega")).toString(), QStringLiteral("2026-12-18"));
    QCOMPARE(stored(key, QStringLiteral("HrOs")).toString(), QStringLiteral("10:30:00"));
    QCOMPARE(stored(key, QStringLiteral("ForPagamento")).toString(), QStringLiteral("DINHEIRO"));
    QCOMPARE(stored(key, QStringLiteral("Desconto")).toDouble(), 0.0);
    QCOMPARE(stored(key, QStringLiteral("VrTotal")).toDouble(), 0.0);
    QVERIFY(stored(key, QStringLiteral("OsOc")).isNull());
    QVERIFY(stored(key, QStringLiteral("DtOs")).isNull());
    // Totalling leaves one empty line on an order without lines.
    QCOMPARE(m_order->items().lines().recordCount(), 1);
}

void TestServiceOrder::editStampsChangeTime() {
    m_order->newOrder();
    // One hour in seconds. The order was created at 10:30, so a change time of 11:30 proves that
    // it comes from the edit and not from the creation.
    m_clock.advance(3600);
    m_order->setField(QStringLiteral("Obs"), QStringLiteral("x"));
    QVERIFY(m_order->isEditing());
    m_order->save();
    QCOMPARE(stored(currentKey(), QStringLiteral("HrAlteracao")).toString(),
             QStringLiteral("11:30:00"));
}

// Covers the outcomes of finalise(): two refusals, a quote finalised at once, and an order that
// needs the receipt question first. In that last case the status stays Open, because finalise()
// only asks and confirmFinalisation() does the writing.
void TestServiceOrder::finalise_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<Next>("next");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("status");
    // The type is valid here, so the open edit is the one reason left for the refusal.
    QTest::newRow("while editing")
        << "PV" << true << Next::Refused << ServiceOrder::SaveFirst << OrderStatus::Open;
    QTest::newRow("type never chosen")
        << "" << false << Next::Refused << ServiceOrder::ChooseType << OrderStatus::Open;
    QTest::newRow("quote, no receipt") << "OC" << false << Next::QuoteDone
                                       << ServiceOrder::QuoteFinalised << OrderStatus::Finalised;
    QTest::newRow("order asks first")
        << "PV" << false << Next::AskReceipt << ServiceOrder::FinaliseQuestion << OrderStatus::Open;
}

void TestServiceOrder::finalise() {
    QFETCH(QString, type);
    QFETCH(bool, editing);
    QFETCH(Next, next);
    QFETCH(QString, message);
    QFETCH(QString, status);
    m_order->newOrder();
    // An empty type skips the assignment, which leaves OsOc NULL as newOrder() wrote it instead of
    // storing an empty text.
    if (!type.isEmpty()) {
        m_order->setField(QStringLiteral("OsOc"), type);
        m_order->save();
    }
    if (editing)
        m_order->setField(QStringLiteral("Obs"), QStringLiteral("EM EDIÇÃO"));
    const ServiceOrder::Finalising result = m_order->finalise();
    QCOMPARE(result.next, next);
    QCOMPARE(result.message, message);
    QCOMPARE(stored(currentKey(), QStringLiteral("Andamento")).toString(), status);
    // Holds for every row: refusals change nothing, a quote has no receipt, and an order gets its
    // date from startReceipt(), which is not called here.
    QVERIFY(stored(currentKey(), QStringLiteral("DtOs")).isNull());
    // The lock follows the status, so the quote is the one row that ends up locked.
    QCOMPARE(m_order->isLocked(), status == OrderStatus::Finalised);
}

// An invalid QDate means that no date is typed. An empty expected text stands for a NULL DtOs,
// which toString() turns into an empty string.
void TestServiceOrder::receipt_data() {
    QTest::addColumn<bool>("paid");
    QTest::addColumn<QDate>("typedDate");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Pago: today") << true << QDate() << "2026-12-18";
    QTest::newRow("Pago with a date typed") << true << QDate(2026, 12, 20) << "2026-12-20";
    QTest::newRow("Não Pago: no date") << false << QDate() << "";
}

// Walks the whole receipt path in the order the calls need: finalise() asks, startReceipt()
// proposes today's date, setPaid() keeps or clears it, a typed date may replace it, and
// confirmFinalisation() saves and locks.
void TestServiceOrder::receipt() {
    QFETCH(bool, paid);
    QFETCH(QDate, typedDate);
    QFETCH(QString, expected);
    savedOrder(OrderStatus::ServiceOrder);
    QCOMPARE(m_order->finalise().next, Next::AskReceipt);
    m_order->startReceipt();
    QCOMPARE(m_order->orders().value(QStringLiteral("DtOs")).toDate(), QDate(2026, 12, 18));
    m_order->setPaid(paid);
    // Typed after setPaid() so that it replaces the proposed date: 2026-12-18 becomes 2026-12-20
    // and must survive the confirmation.
    if (typedDate.isValid())
        m_order->setField(QStringLiteral("DtOs"), typedDate);
    QCOMPARE(m_order->confirmFinalisation(), ServiceOrder::OrderFinalised);
    QCOMPARE(stored(currentKey(), QStringLiteral("Andamento")).toString(), OrderStatus::Finalised);
    QCOMPARE(stored(currentKey(), QStringLiteral("DtOs")).toString(), expected);
    QVERIFY(m_order->isLocked());
    QVERIFY(!m_order->isEditing());
}

// With a NULL discount the first confirmation stops short of finalising. It returns an empty text,
// writes a discount of 0 and a total of 2 x 5.00 = 10.00, and leaves the order Open.
void TestServiceOrder::confirmStopsWhenDiscountNeverSet() {
    const qint64 key =
        Builders(db()).serviceOrder({{QStringLiteral("Desconto"), QVariant()}}, {{7, 2, 5.0}});
    // init() opened the orders before the builder added this row, so the cursor has to be moved
    // onto it.
    m_order->last();
    QCOMPARE(m_order->confirmFinalisation(), QString());
    QCOMPARE(stored(key, QStringLiteral("Andamento")).toString(), OrderStatus::Open);
    QCOMPARE(stored(key, QStringLiteral("Desconto")).toDouble(), 0.0);
    QCOMPARE(stored(key, QStringLiteral("VrTotal")).toDouble(), 10.0);
    // The next confirmation finds the discount set and finalises.
    QCOMPARE(m_order->confirmFinalisation(), ServiceOrder::OrderFinalised);
}

// Change is the amount received less the total: 50 - 42.50 gives 7,50 and 40.25 - 42.50 gives
// -2,25, so a short payment shows as negative and is not refused. The amounts are typed and shown
// with a decimal comma.
void TestServiceOrder::changeAndReceived_data() {
    QTest::addColumn<QVariant>("total");
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("change due") << QVariant(42.5) << "50"
                                << "7,50"
                                << "50,00"
                                << "";
    QTest::newRow("short of the total") << QVariant(42.5) << "40,25"
                                        << "-2,25"
                                        << "40,25"
                                        << "";
    QTest::newRow("empty box") << QVariant(42.5) << ""
                               << ""
                               << ""
                               << "";
    // A NULL total counts as zero for the change, 10 - 0 = 10,00, yet leaving the box is refused
    // with NoTotal.
    QTest::newRow("no total") << QVariant() << "10"
                              << "10,00"
                              << "10,00" << ServiceOrder::NoTotal;
    // Text that is no number yields no change and is kept as typed, so the user can see what the
    // refusal quotes.
    QTest::newRow("not a number") << QVariant(42.5) << "dez"
                                  << ""
                                  << "dez" << QStringLiteral("'dez' não é um número válido");
}

void TestServiceOrder::changeAndReceived() {
    QFETCH(QVariant, total);
    QFETCH(QString, received);
    QFETCH(QString, change);
    QFETCH(QString, shown);
    QFETCH(QString, refusal);
    Builders(db()).serviceOrder({{QStringLiteral("VrTotal"), total}});
    m_order->last();
    QCOMPARE(m_order->changeText(received), change);
    // Static, since formatting the amount needs no order; the other two calls depend on the
    // current order's total.
    QCOMPARE(ServiceOrder::receivedText(received), shown);
    QCOMPARE(m_order->receivedLeftRefusal(received), refusal);
}

void TestServiceOrder::unlock_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<bool>("locked");
    QTest::newRow("wrong password keeps the lock")
        << "ERRADA" << ServiceOrder::WrongSupervisor << true;
    QTest::newRow("supervisor reopens") << "CHEFE"
                                        << "" << false;
}

void TestServiceOrder::unlock() {
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QFETCH(bool, locked);
    m_test->unlockUsers();
    // The stored password takes the form Password::protect() returns, while the test row types
    // plain text, so a match has to go through the check in accounts. Both use the same cost
    // setting.
    Query::run(db(), QStringLiteral("UPDATE \"USUARIOS\" SET \"SENHA\" = :s WHERE \"ID\" = 1"),
               {{QStringLiteral("s"),
                 Password::protect(QStringLiteral("CHEFE"), Password::Cost::Minimal)}});
    Settings settings;
    UserAccounts accounts(db(), settings, Password::Cost::Minimal);
    // Starts finalised and with a receipt date, so that unlocking has both a status to reopen and
    // a date to clear.
    const qint64 key =
        Builders(db()).serviceOrder({{QStringLiteral("Andamento"), OrderStatus::Finalised},
                                     {QStringLiteral("DtOs"), QDate(2026, 12, 1)}});
    m_order->last();
    QVERIFY(m_order->isLocked());
    // unlock() receives the password check as a function, which keeps ServiceOrder independent of
    // how the accounts are stored.
    const QString result = m_order->unlock(
        [&](const QString& password) { return accounts.checkSupervisorPassword(password); }, typed);
    QCOMPARE(result, refusal);
    QCOMPARE(m_order->isLocked(), locked);
    // The right password reopens the order as an open edit, and the table changes at the save()
    // below. After a wrong one no edit is open, so the same save() must leave status and date as
    // they were.
    QCOMPARE(m_order->isEditing(), !locked);
    m_order->save();
    QCOMPARE(stored(key, QStringLiteral("Andamento")).toString(),
             locked ? OrderStatus::Finalised : OrderStatus::Open);
    // Reopening clears the receipt date; a refused unlock keeps 2026-12-01.
    QCOMPARE(stored(key, QStringLiteral("DtOs")).isNull(), !locked);
}

void TestServiceOrder::customerByCode() {
    Builders builders(db());
    builders.customer({{QStringLiteral("Nome"), QStringLiteral("ANA LIMA")},
                       {QStringLiteral("CIC"), QStringLiteral("123.456.789-00")},
                       {QStringLiteral("Fone"), QStringLiteral("(11)1111-2222")},
                       {QStringLiteral("Celular"), QStringLiteral("(11)99999-0000")}});
    m_order->newOrder();
    // An unknown code returns false and must not open an edit, or merely trying a code would mark
    // the order as changed.
    QVERIFY(!m_order->customerByCode(QStringLiteral("99")));
    QVERIFY(!m_order->isEditing());
    QVERIFY(m_order->customerByCode(QStringLiteral("1")));
    m_order->save();
    // Renames the customer after the order was saved. The order has to go on showing ANA LIMA,
    // which proves that it holds its own copy of the customer's data instead of looking it up by
    // code.
    Query::run(db(), QStringLiteral("UPDATE \"tbCliente\" SET \"Nome\" = 'OUTRO NOME'"));
    const qint64 key = currentKey();
    QCOMPARE(stored(key, QStringLiteral("CodCliente")).toDouble(), 1.0);
    QCOMPARE(stored(key, QStringLiteral("NomeCliente")).toString(), QStringLiteral("ANA LIMA"));
    QCOMPARE(stored(key, QStringLiteral("CPFCNPJ")).toString(), QStringLiteral("123.456.789-00"));
    QCOMPARE(stored(key, QStringLiteral("Fone")).toString(), QStringLiteral("(11)1111-2222"));
    QCOMPARE(stored(key, QStringLiteral("Celular")).toString(), QStringLiteral("(11)99999-0000"));
}

void TestServiceOrder::pickBeforeAnyOrderIsRefused() {
    // The table is still empty at this point. An empty text, as after newOrder(), means that
    // picking is allowed.
    QCOMPARE(m_order->notStartedRefusal(), ServiceOrder::NotStarted);
    m_order->newOrder();
    QCOMPARE(m_order->notStartedRefusal(), QString());
}

// Free text is stored in capitals, accents included (ágil becomes ÁGIL), while the attendant keeps
// the case in which it was chosen.
void TestServiceOrder::upperCaseFields_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    // The column really has this spelling in the table, and both setField() and stored() need it
    // exactly so.
    QTest::newRow("equipment") << "Equopamento"
                               << "NOTEBOOK ÁGIL";
    QTest::newRow("serial") << "NumSerie"
                            << "NOTEBOOK ÁGIL";
    QTest::newRow("defect") << "DefeitoReclama"
                            << "NOTEBOOK ÁGIL";
    QTest::newRow("remarks") << "Obs"
                             << "NOTEBOOK ÁGIL";
    QTest::newRow("attendant kept as chosen") << "Atendente"
                                              << "notebook ágil";
}

void TestServiceOrder::upperCaseFields() {
    QFETCH(QString, field);
    QFETCH(QString, expected);
    m_order->newOrder();
    m_order->setField(field, QStringLiteral("notebook ágil"));
    m_order->save();
    QCOMPARE(stored(currentKey(), field).toString(), expected);
}

void TestServiceOrder::fieldLabels_data() {
    QTest::addColumn<QStringList>("typed"); // Equipamento, NSerie, Previsao, DadosOS, Obs
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("equipmentCaption");
    QTest::newRow("no row: default wording") << QStringList() << ""
                                             << "Equipamento";
    QTest::newRow("all filled are stored")
        << QStringList{QStringLiteral("Aparelho"), QStringLiteral("IMEI"), QStringLiteral("PEÇAS"),
                       QStringLiteral("Queixa"), QStringLiteral("Notas")}
        << ""
        << "Aparelho";
    // One empty label refuses the whole set: nothing is stored, so the caption falls back to the
    // default even though its own label was filled.
    QTest::newRow("one empty is refused")
        << QStringList{QStringLiteral("Aparelho"), QStringLiteral("IMEI"), QString(),
                       QStringLiteral("Queixa"), QStringLiteral("Notas")}
        << FieldLabels::EmptyRefusal << "Equipamento";
}

void TestServiceOrder::fieldLabels() {
    QFETCH(QStringList, typed);
    QFETCH(QString, refusal);
    QFETCH(QString, equipmentCaption);
    if (!typed.isEmpty()) {
        QMap<QString, QString> labels;
        // Pairs labels and fields by position, so the lists in the table above must keep the order
        // of FieldLabels::fields().
        for (int i = 0; i < typed.size(); ++i)
            labels.insert(FieldLabels::fields().at(i), typed.at(i));
        QCOMPARE(FieldLabels::store(db(), labels), refusal);
    }
    QCOMPARE(FieldLabels::captions(db()).value(QStringLiteral("Equipamento")), equipmentCaption);
    // All labels share a single row. The count is 1 after a successful store, and 0 when nothing
    // was typed or the set was refused.
    QCOMPARE(Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM \"tbCamposRef\"")).toInt(),
             refusal.isEmpty() && !typed.isEmpty() ? 1 : 0);
}

// printData() has to report the screen, not the table. The order text and the line quantity are
// both changed without saving, and the printout shows 3 x 10.00 = 30.00 while the table still
// holds a quantity of 2.
void TestServiceOrder::printDataIsTheOrderAsShown() {
    Builders(db()).serviceOrder({{QStringLiteral("Codigo"), 12}}, {{5, 2, 10.0}});
    m_order->last();
    m_order->setField(QStringLiteral("DefeitoReclama"), QStringLiteral("não liga"));
    OrderItems& items = m_order->items();
    // The line is left in edit on purpose; posting it would hide whether printData() picks up
    // typed values.
    items.lines().edit();
    items.lines().setValue(QStringLiteral("Qtd"), 3.0);
    const ServiceOrderReportData shown = m_order->printData();
    QVERIFY(shown.found);
    QCOMPARE(shown.order.text(QStringLiteral("Codigo")), QStringLiteral("000012"));
    QCOMPARE(shown.order.text(QStringLiteral("DefeitoReclama")), QStringLiteral("NÃO LIGA"));
    QCOMPARE(shown.items.size(), 1);
    QCOMPARE(shown.items.first().quantity, 3.0);
    QCOMPARE(shown.grossTotal(), 30.0);
    // Printing reads; the typed values stay typed, unsaved.
    QVERIFY(m_order->isEditing());
    QVERIFY(items.isTyping());
    QVERIFY(stored(currentKey(), QStringLiteral("DefeitoReclama")).isNull());
    // Reading the same order from the database gives the values from before the typing, which
    // confirms that printing wrote nothing.
    const ServiceOrderReportData saved = ServiceOrderReportData::read(db(), currentKey());
    QCOMPARE(saved.order.text(QStringLiteral("DefeitoReclama")), QString());
    QCOMPARE(saved.items.first().quantity, 2.0);
}

void TestServiceOrder::savingWhatWasTyped_data() {
    QTest::addColumn<QString>("typed"); // "order", "line" or "" (nothing)
    QTest::newRow("a field of the order") << "order";
    QTest::newRow("a line in the grid") << "line";
    QTest::newRow("nothing typed writes nothing") << "";
}

// saveTyped() must post an edit on the order or on its lines, and do nothing without one. The
// stored total of 99 disagrees with the line (2 x 10.00 = 20.00), so a recalculation shows: 20
// after an order edit, 2 x 12.50 = 25 after a line edit, 99 when nothing was typed.
void TestServiceOrder::savingWhatWasTyped() {
    QFETCH(QString, typed);
    const qint64 key =
        Builders(db()).serviceOrder({{QStringLiteral("VrTotal"), 99.0}}, {{5, 2, 10.0}});
    m_order->last();
    if (typed == QLatin1String("order"))
        m_order->takeCustomer({7, QStringLiteral("ANA LIMA"), {}, {}, {}});
    else if (typed == QLatin1String("line")) {
        m_order->items().lines().edit();
        m_order->items().lines().setValue(QStringLiteral("ValorUni"), 12.5);
    }
    m_order->saveTyped();
    QVERIFY(!m_order->isEditing());
    QVERIFY(!m_order->items().isTyping());
    QCOMPARE(stored(key, QStringLiteral("NomeCliente")).toString(),
             typed == QLatin1String("order") ? QStringLiteral("ANA LIMA")
                                             : QStringLiteral("CLIENTE 1"));
    // Saving totals as "Gravar" does; nothing typed leaves even a stale total alone.
    QCOMPARE(stored(key, QStringLiteral("VrTotal")).toDouble(), typed == QLatin1String("line")
                                                                    ? 25.0
                                                                : typed.isEmpty() ? 99.0
                                                                                  : 20.0);
    // The change time is set exactly when something was typed, a line in the grid included.
    QVERIFY(stored(key, QStringLiteral("HrAlteracao")).isNull() == typed.isEmpty());
}

// Underscores are the blank positions of the input mask. A fully blank mask clears the field, a
// partly filled one is refused with the typed text quoted, and a refused value leaves the
// builder's 2026-01-05 or 08:00:00 in place.
void TestServiceOrder::datesAndTimesAsTyped_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("stored"); // ISO text, empty for NULL
    QTest::newRow("a date") << "DataEntrega"
                            << "24/12/2026"
                            << ""
                            << "2026-12-24";
    QTest::newRow("a date emptied") << "DataEntrega"
                                    << "__/__/____"
                                    << ""
                                    << "";
    QTest::newRow("a date that does not exist")
        << "DataEntrega"
        << "31/02/2026" << QStringLiteral("'31/02/2026' não é uma data válida") << "2026-01-05";
    QTest::newRow("a date half typed")
        << "DataEntrega"
        << "24/12/20__" << QStringLiteral("'24/12/20__' não é uma data válida") << "2026-01-05";
    QTest::newRow("a time") << "HoraEntrega"
                            << "17:45"
                            << ""
                            << "17:45:00";
    // A blank before the hour is accepted, unlike the blank minute in 17:4_, which is refused.
    QTest::newRow("a time with one digit for the hour") << "HoraEntrega"
                                                        << "_9:05"
                                                        << ""
                                                        << "09:05:00";
    QTest::newRow("a time emptied") << "HoraEntrega"
                                    << "__:__"
                                    << ""
                                    << "";
    QTest::newRow("a time that does not exist")
        << "HoraEntrega"
        << "25:10" << QStringLiteral("'25:10' não é uma hora válida") << "08:00:00";
    QTest::newRow("a time half typed")
        << "HoraEntrega"
        << "17:4_" << QStringLiteral("'17:4_' não é uma hora válida") << "08:00:00";
}

void TestServiceOrder::datesAndTimesAsTyped() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QFETCH(QString, stored);
    const qint64 key =
        Builders(db()).serviceOrder({{QStringLiteral("DataEntrega"), QDate(2026, 1, 5)},
                                     {QStringLiteral("HoraEntrega"), QTime(8, 0)}});
    m_order->last();
    const QString answer = field == QLatin1String("DataEntrega")
                               ? m_order->setDateText(field, typed)
                               : m_order->setTimeText(field, typed);
    QCOMPARE(answer, refusal);
    // A refused text must not open an edit, so the save() that follows has nothing to write.
    QCOMPARE(m_order->isEditing(), refusal.isEmpty());
    m_order->save();
    // The fetched variable stored hides the method of the same name, hence this->.
    QCOMPARE(this->stored(key, field).toString(), stored);
}

// Codes compare as numbers, so 0007 is still customer 7. An empty box matches an order without a
// customer, but differs from one that has a code, so erasing counts as a change.
void TestServiceOrder::currentCustomerNeedsNoFetch_data() {
    QTest::addColumn<QVariant>("code"); // the order's `CodCliente`
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("current");
    QTest::newRow("the code as shown") << QVariant(7) << "0007" << true;
    QTest::newRow("another code") << QVariant(7) << "8" << false;
    QTest::newRow("a code typed where there was none") << QVariant() << "7" << false;
    QTest::newRow("nothing typed and no customer") << QVariant() << "" << true;
    QTest::newRow("the code erased") << QVariant(7) << "" << false;
}

void TestServiceOrder::currentCustomerNeedsNoFetch() {
    QFETCH(QVariant, code);
    QFETCH(QString, typed);
    QFETCH(bool, current);
    Builders(db()).serviceOrder({{QStringLiteral("CodCliente"), code}});
    m_order->last();
    QCOMPARE(m_order->isCurrentCustomer(typed), current);
}

// These tests open no windows, so no GUI application is created. The .moc include is needed
// because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestServiceOrder)
#include "tst_serviceorder.moc"
