/*
 * Checks the customer registry's behaviour without any window: numbering, navigation, searching,
 * editing, deleting, address lookup and mail. A test usually adds rows through the context's
 * builder, gets an opened Customers object from open(), acts on it, and compares three views of
 * the result: the cursor's record, the name list and the rows stored in the database. Dialogs are
 * scripted, so the expected question or input must be queued in the context's messages before the
 * call that shows it. Codes follow the order of adding, starting at 1, and open() stands on the
 * highest one; many expected values rest on that.
 */
#include <QTest>

#include "data/cursor.h"
#include "data/databaseerror.h"
#include "data/query.h"
#include "registries/core/customers.h"
#include "support/testcontext.h"

#include <memory>

namespace {

// The enabled buttons, in the bar's order, as one text that a failure prints readably.
QString enabled(const Customers::Buttons& b) {
    // Joining the words gives one string to compare, so a failure shows the whole bar at once
    // instead of a single flag.
    QStringList on;
    // The order of this table fixes the order of the words, and the expected strings in
    // buttonsFollowTheState_data() must keep to it. The words "new" and "delete" stand for newRow
    // and remove.
    const std::pair<bool, const char*> all[] = {
        {b.first, "first"},   {b.prior, "prior"},   {b.next, "next"},
        {b.last, "last"},     {b.newRow, "new"},    {b.save, "save"},
        {b.cancel, "cancel"}, {b.remove, "delete"}, {b.print, "print"},
    };
    for (const auto& [state, name] : all)
        if (state)
            on << QString::fromLatin1(name);
    return on.join(QLatin1Char(' '));
}

QStringList listedNames(const Customers& customers) {
    return customers.names().names();
}

} // namespace

// The context is the only member; each test holds its Customers object in a local variable, which
// is gone before cleanup() destroys the context.
class TestCustomers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void newCustomerTakesTheNextCode_data();
    void newCustomerTakesTheNextCode();
    void savedNewRowKeepsItsDefaults();
    void buttonsFollowTheState_data();
    void buttonsFollowTheState();
    void localizarMatchesTheTextAsAValue_data();
    void localizarMatchesTheTextAsAValue();
    void navigationFollowsTheNameList();
    void findByCode_data();
    void findByCode();
    void deleteNeedsAdministratorAndYes_data();
    void deleteNeedsAdministratorAndYes();
    void typedTextsAreCutOrRefused_data();
    void typedTextsAreCutOrRefused();
    void refusedSaveWritesNothing();
    void postalCodeReplyFillsTheAddress_data();
    void postalCodeReplyFillsTheAddress();
    void mailLinkCarriesNameAndSubject();

private:
    // The default level "S" is the administrator's, the one that may delete.
    std::unique_ptr<Customers> open(const QString& level = QStringLiteral("S"));
    // The name is inserted last, so it replaces a Nome that the given fields may already contain.
    qint64 add(const QString& name, const QVariantMap& fields = {}) {
        QVariantMap all = fields;
        all.insert(QStringLiteral("Nome"), name);
        return m_test->build().customer(all);
    }
    // Counts in the database and not through the cursor, so it shows what was really written.
    int storedCount() {
        return Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"tbCliente\""))
            .toInt();
    }
    // The field name is put into the statement text because a column name cannot be bound as a
    // value; the code is bound. A customer that no longer exists gives a null value, which the
    // delete test relies on.
    QVariant stored(const QString& field, qlonglong code) {
        return Query::scalar(
            m_test->db(),
            QStringLiteral("SELECT \"%1\" FROM \"tbCliente\" WHERE \"Codigo\" = :c").arg(field),
            {{QStringLiteral("c"), code}});
    }

    std::unique_ptr<TestContext> m_test;
};

void TestCustomers::init() {
    m_test = std::make_unique<TestContext>(QDateTime(QDate(2026, 4, 15), QTime(9, 0)));
}

void TestCustomers::cleanup() {
    // Fails a test whose queued question or input was never shown, for example when remove()
    // returns without asking.
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_test.reset();
}

// Tests add their rows before calling this, so that the cursor and the name list start out with
// them.
std::unique_ptr<Customers> TestCustomers::open(const QString& level) {
    auto customers = std::make_unique<Customers>(m_test->db(), m_test->clock(), m_test->messages(),
                                                 m_test->urls(), level);
    customers->open();
    return customers;
}

// The next code is the highest one still present plus one. Gaps are not filled: with 1 to 7 and 5
// deleted the next is 8. The top code is used again once freed: with 7 deleted the next is 7.
void TestCustomers::newCustomerTakesTheNextCode_data() {
    QTest::addColumn<int>("existing");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty table") << 0 << 0 << 1;
    QTest::newRow("after the highest") << 3 << 0 << 4;
    QTest::newRow("a deleted customer in between") << 7 << 5 << 8;
    QTest::newRow("the highest deleted") << 7 << 7 << 7;
}

void TestCustomers::newCustomerTakesTheNextCode() {
    QFETCH(int, existing);
    QFETCH(int, deleted);
    QFETCH(int, expected);
    // Counting from 1 makes the number in each name equal to the customer's code.
    for (int i = 1; i <= existing; ++i)
        add(QStringLiteral("CLIENTE %1").arg(i));
    auto customers = open();
    // A value of 0 means that no customer is deleted in this row.
    if (deleted) {
        // remove() acts on the current record, so the cursor is moved to the wanted code first.
        QVERIFY(customers->cursor().locate(QStringLiteral("Codigo"), deleted));
        m_test->messages().expect(Customers::DeleteQuestion, Customers::DeleteTitle,
                                  Messages::Icon::Question, Messages::Button::Yes);
        QVERIFY(customers->remove());
    }
    // Numbering does not depend on where the record stands or on the order in use.
    customers->first();
    // Nothing is typed between addNew() and save(), so a row with just its defaults must be
    // accepted.
    customers->addNew();
    customers->save();
    QCOMPARE(customers->cursor().value(QStringLiteral("Codigo")).toLongLong(), expected);
    QCOMPARE(stored(QStringLiteral("Codigo"), expected).toInt(), expected);
    // With 7 customers, one deleted and one added, 7 - 1 + 1 = 7 rows remain.
    QCOMPARE(storedCount(), existing - (deleted ? 1 : 0) + 1);
}

void TestCustomers::savedNewRowKeepsItsDefaults() {
    add(QStringLiteral("BRUNO"));
    auto customers = open();
    // An empty search text lists everybody, so the name list is in use before the new row is
    // begun.
    customers->search(QString());
    customers->addNew();
    QVERIFY(customers->isEditing());
    QVERIFY(customers->setBoxText(QStringLiteral("Nome"), QStringLiteral("ZÉLIA")));
    customers->save();
    QVERIFY(!customers->isEditing());
    QCOMPARE(stored(QStringLiteral("Nome"), 2).toString(), QStringLiteral("ZÉLIA"));
    // The date was not typed: it is the day of the context's clock, stored as year-month-day.
    QCOMPARE(stored(QStringLiteral("Data"), 2).toString(), QStringLiteral("2026-04-15"));
    // The name list is read again and stands on the saved customer.
    QCOMPARE(listedNames(*customers),
             (QStringList{QStringLiteral("BRUNO"), QStringLiteral("ZÉLIA")}));
    // Positions count from 0, so 1 is ZÉLIA, after BRUNO.
    QCOMPARE(customers->names().current(), 1);
}

// Each action is one or more steps separated by spaces, carried out in turn by the test. While a
// row is being edited, navigation, new and delete are off and only save, cancel and print remain.
void TestCustomers::buttonsFollowTheState_data() {
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("expected");
    const QString S = QStringLiteral("S");
    // ANA 1, BRUNO 2, CARLA 3: opening stands on CARLA, the highest code and the last name.
    QTest::newRow("opening on the highest code") << S << "open"
                                                 << "first prior new delete print";
    QTest::newRow("first name") << S << "first"
                                << "next last new delete print";
    QTest::newRow("a middle name") << S << "prior"
                                   << "first prior next last new delete print";
    QTest::newRow("typing in a field") << S << "edit"
                                       << "save cancel print";
    QTest::newRow("new row") << S << "new"
                             << "save cancel print";
    QTest::newRow("after saving") << S << "save"
                                  << "first prior new delete print";
    QTest::newRow("after cancelling") << S << "cancel"
                                      << "first prior new delete print";
    // Save stays enabled after a delete although no row is being edited; the row below shows that
    // the next save turns it off.
    QTest::newRow("after deleting Gravar stays") << S << "delete"
                                                 << "first prior new save delete print";
    QTest::newRow("saving after a delete") << S << "delete save"
                                           << "first prior new delete print";
    // Without the administrator's level the delete button is missing, and the other buttons are as
    // usual.
    QTest::newRow("not an administrator") << "N"
                                          << "open"
                                          << "first prior new print";
    QTest::newRow("empty level") << ""
                                 << "first"
                                 << "next last new print";
}

void TestCustomers::buttonsFollowTheState() {
    QFETCH(QString, level);
    QFETCH(QString, action);
    QFETCH(QString, expected);
    add(QStringLiteral("ANA"));
    add(QStringLiteral("BRUNO"));
    add(QStringLiteral("CARLA"));
    auto customers = open(level);
    // An action such as "delete save" runs as two steps on the same object. The word "open"
    // matches no branch, which leaves the customers just as they were opened.
    for (const QString& step : action.split(QLatin1Char(' '))) {
        if (step == QLatin1String("first")) {
            customers->first();
        } else if (step == QLatin1String("prior")) {
            customers->prior();
        } else if (step == QLatin1String("edit")) {
            QVERIFY(customers->setBoxText(QStringLiteral("Nome"), QStringLiteral("CARLA M")));
        } else if (step == QLatin1String("new")) {
            customers->addNew();
        } else if (step == QLatin1String("save")) {
            // Saving needs a change to save, so a field is typed first unless an earlier step has
            // already begun an edit.
            if (!customers->isEditing())
                customers->setBoxText(QStringLiteral("Cidade"), QStringLiteral("RIO"));
            customers->save();
        } else if (step == QLatin1String("cancel")) {
            // This step begins its own new row, so that there is something to cancel.
            customers->addNew();
            customers->cancel();
        } else if (step == QLatin1String("delete")) {
            // Deleting BRUNO leaves ANA and CARLA, and the record on CARLA.
            customers->prior();
            // Queued before remove(), which asks the question at once.
            m_test->messages().expect(Customers::DeleteQuestion, Messages::Button::Yes);
            QVERIFY(customers->remove());
            QCOMPARE(customers->cursor().value(QStringLiteral("Nome")).toString(),
                     QStringLiteral("CARLA"));
        }
    }
    QCOMPARE(enabled(customers->buttons()), expected);
}

void TestCustomers::localizarMatchesTheTextAsAValue_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    const QStringList sil{QStringLiteral("JOÃO DA SILVA"), QStringLiteral("JOSÉ SILVEIRA"),
                          QStringLiteral("SILVA")};
    // The match is on any part of the name: JOÃO DA SILVA has the text at its end, SILVA at its
    // start.
    QTest::newRow("SIL anywhere") << "SIL" << sil;
    QTest::newRow("case set aside") << "sil" << sil;
    QTest::newRow("accented letters fold")
        << QStringLiteral("joão") << QStringList{QStringLiteral("JOÃO DA SILVA")};
    // As a wildcard this would list all eight names; taken literally it finds the one that
    // contains it.
    QTest::newRow("percent is a percent") << "%" << QStringList{QStringLiteral("100% ALGODÃO")};
    // AXB LTDA is among the names for this row: an underscore read as "any one character" would
    // list it as well.
    QTest::newRow("underscore is an underscore")
        << "A_B" << QStringList{QStringLiteral("A_B LTDA")};
    QTest::newRow("backslash is a backslash") << "\\" << QStringList{QStringLiteral("BAR\\ZEN")};
    QTest::newRow("quote") << "O'B" << QStringList{QStringLiteral("O'BRIEN")};
    // The quotes in the text must not end the SQL value. If they did, the condition would hold for
    // every row and all names would be listed.
    QTest::newRow("query text is a value") << "' OR '1'='1" << QStringList{};
    // A NUL ends nothing: "SILVA<NUL>" is no "...SILVA" at the end of a name.
    QTest::newRow("NUL is a character")
        << QString(QStringLiteral("SILVA") + QChar(0)) << QStringList{};
    QTest::newRow("NUL after an accented letter")
        << QString(QStringLiteral("ÃO DA SILVA") + QChar(0)) << QStringList{};
    // 1 << 20 is 1,048,576, so the text has 1,048,579 characters, far longer than any stored name.
    // It must give an empty list and not an error.
    QTest::newRow("1 MB text matches nothing")
        << QString(QStringLiteral("SIL") + QString(1 << 20, QLatin1Char('A'))) << QStringList{};
    QTest::newRow("a name's whole width still matches")
        << QStringLiteral("100% ALGODÃO") << QStringList{QStringLiteral("100% ALGODÃO")};
    // The order is not that of character codes, which would put AXB before A_B and JOSÉ before
    // JOÃO.
    QTest::newRow("empty box lists all")
        << "" << QStringList{QStringLiteral("100% ALGODÃO"),  QStringLiteral("A_B LTDA"),
                             QStringLiteral("AXB LTDA"),      QStringLiteral("BAR\\ZEN"),
                             QStringLiteral("JOÃO DA SILVA"), QStringLiteral("JOSÉ SILVEIRA"),
                             QStringLiteral("O'BRIEN"),       QStringLiteral("SILVA")};
}

void TestCustomers::localizarMatchesTheTextAsAValue() {
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    for (const char16_t* name : {u"SILVA", u"JOSÉ SILVEIRA", u"JOÃO DA SILVA", u"100% ALGODÃO",
                                 u"A_B LTDA", u"AXB LTDA", u"O'BRIEN", u"BAR\\ZEN"})
        add(QString::fromUtf16(name));
    auto customers = open();
    // Only AXB LTDA contains an x, so this puts the record on a known customer that is not the
    // first name of any expected list. Both moving and staying can then be seen.
    customers->search(QStringLiteral("x"));
    const QString before = customers->cursor().value(QStringLiteral("Nome")).toString();
    customers->search(typed);
    QCOMPARE(listedNames(*customers), expected);
    // The record moves to the first name listed, and stays when none is.
    const QString now = customers->cursor().value(QStringLiteral("Nome")).toString();
    if (expected.isEmpty()) {
        QCOMPARE(now, before);
        // A current position of -1 means that the list stands on no name.
        QCOMPARE(customers->names().current(), -1);
    } else {
        QCOMPARE(now, expected.first());
        QCOMPARE(customers->names().current(), 0);
    }
    // Searching only narrows the list; all eight customers are still stored.
    QCOMPARE(storedCount(), 8);
}

// By name the codes run 3, 1, 4, 2: ANA, the two MARIA in code order, then ZECA. The equal names
// show that navigation goes by customer and not by name text, which would get stuck on or skip one
// MARIA.
void TestCustomers::navigationFollowsTheNameList() {
    add(QStringLiteral("MARIA")); // 1
    add(QStringLiteral("ZECA"));  // 2
    add(QStringLiteral("ANA"));   // 3
    add(QStringLiteral("MARIA")); // 4: the same name, another customer
    auto customers = open();
    QCOMPARE(customers->cursor().value(QStringLiteral("Codigo")).toInt(), 4);
    // Takes one of the four move methods as a member pointer, calls it and returns the code the
    // record then stands on.
    const auto codeAfter = [&](void (Customers::*move)()) {
        (customers.get()->*move)();
        return customers->cursor().value(QStringLiteral("Codigo")).toInt();
    };
    QCOMPARE(codeAfter(&Customers::first), 3);
    QCOMPARE(codeAfter(&Customers::next), 1);
    QCOMPARE(codeAfter(&Customers::next), 4);
    QCOMPARE(codeAfter(&Customers::next), 2);
    // The record is on ZECA, the last name, so there is nowhere further to go.
    QVERIFY(!customers->buttons().next);
    QCOMPARE(codeAfter(&Customers::prior), 4);
    // Opening leaves the cursor in code order; moving through the names switches it to name order.
    QCOMPARE(customers->cursor().indexName(), QStringLiteral("byNome"));

    // A narrowed list is browsed within itself.
    customers->search(QStringLiteral("mar"));
    QCOMPARE(customers->cursor().value(QStringLiteral("Codigo")).toInt(), 1);
    QCOMPARE(codeAfter(&Customers::last), 4);
    QVERIFY(!customers->buttons().next);
    QCOMPARE(codeAfter(&Customers::prior), 1);
    QVERIFY(!customers->buttons().prior);
}

// An optional without a value stands for a cancelled prompt, which differs from confirming an
// empty text: the empty text gives the not-found message, cancelling gives none.
void TestCustomers::findByCode_data() {
    QTest::addColumn<std::optional<QString>>("typed");
    QTest::addColumn<int>("expected"); // the code the record stands on afterwards
    QTest::addColumn<bool>("notFound");
    // Blanks around the number are ignored, while "2a" in the next row is refused as a whole and
    // not read as 2.
    QTest::newRow("existing code") << std::optional<QString>(QStringLiteral(" 2 ")) << 2 << false;
    QTest::newRow("not a number") << std::optional<QString>(QStringLiteral("2a")) << 3 << true;
    QTest::newRow("unknown code") << std::optional<QString>(QStringLiteral("99")) << 3 << true;
    QTest::newRow("nothing typed") << std::optional<QString>(QString()) << 3 << true;
    QTest::newRow("cancelled") << std::optional<QString>() << 3 << false;
}

void TestCustomers::findByCode() {
    QFETCH(std::optional<QString>, typed);
    QFETCH(int, expected);
    QFETCH(bool, notFound);
    add(QStringLiteral("ANA"));
    add(QStringLiteral("BRUNO"));
    add(QStringLiteral("CARLA"));
    auto customers = open();
    // The prompt is queued first and the not-found message after it, in the order they come up.
    m_test->messages().expectInput(Customers::FindPrompt, typed);
    if (notFound)
        m_test->messages().expect(Customers::CodeNotFound);
    // True is expected only when a code was typed and found; a cancelled prompt returns false like
    // a failed one.
    QCOMPARE(customers->findByCode(), !notFound && typed.has_value());
    QCOMPARE(m_test->messages().shown().first().prompt.title, Customers::FindTitle);
    // Opening stands on CARLA, code 3, so a 3 here means that the record did not move.
    QCOMPARE(customers->cursor().value(QStringLiteral("Codigo")).toInt(), expected);
    QCOMPARE(customers->cursor().indexName(), QStringLiteral("byCodigo"));
    // The name list stands on the customer found, so browsing goes on from there.
    QCOMPARE(customers->names().key(customers->names().current()), customers->cursor().rowId());
}

// Here "asked" tells whether the level may delete at all, and "yes" which answer is given. Without
// the right no question comes up and "yes" stays false.
void TestCustomers::deleteNeedsAdministratorAndYes_data() {
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("yes");
    QTest::newRow("administrator says Yes") << "S" << true << true;
    QTest::newRow("administrator says No") << "S" << true << false;
    QTest::newRow("level P") << "P" << false << false;
    QTest::newRow("level V") << "V" << false << false;
    // The level is compared with its case, so "s" is not the administrator's "S".
    QTest::newRow("lower-case s") << "s" << false << false;
}

void TestCustomers::deleteNeedsAdministratorAndYes() {
    QFETCH(QString, level);
    QFETCH(bool, asked);
    QFETCH(bool, yes);
    add(QStringLiteral("ANA"));
    add(QStringLiteral("BRUNO"));
    auto customers = open(level);
    QCOMPARE(customers->canDelete(), asked);
    // Deleted elsewhere meanwhile: the list is read again whatever the answer.
    Query::run(m_test->db(), QStringLiteral("DELETE FROM \"tbCliente\" WHERE \"Codigo\" = 1"));
    if (asked)
        m_test->messages().expect(Customers::DeleteQuestion, Customers::DeleteTitle,
                                  Messages::Icon::Question,
                                  yes ? Messages::Button::Yes : Messages::Button::No);
    QCOMPARE(customers->remove(), yes);
    // With code 2 gone the lookup finds no row and is null; otherwise the name is still there.
    QCOMPARE(stored(QStringLiteral("Nome"), 2).isNull(), yes);
    // After Yes both customers are gone, giving 0. After No the list has been read again without
    // ANA, giving 1. Without the right to delete nothing is read again, so the old list still
    // counts 2.
    QCOMPARE(customers->names().count(), asked && !yes ? 1 : (yes ? 0 : 2));
}

// Text that is too long is cut and accepted; text that cannot become the field's value is refused
// and the stored value stays.
void TestCustomers::typedTextsAreCutOrRefused_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QVariant>("expected"); // as stored
    const QString long60 = QString(60, QLatin1Char('X'));
    QTest::newRow("name cut to 50")
        << "Nome" << long60 << true << QVariant(QString(50, QLatin1Char('X')));
    QTest::newRow("state cut to 2") << "UF"
                                    << "SPX" << true << QVariant(QStringLiteral("SP"));
    QTest::newRow("phone keeps its literals")
        << "Fone"
        << "(11)3333-4444" << true << QVariant(QStringLiteral("(11)3333-4444"));
    // A mask with no digits filled in is stored as null and not as its underscores and hyphen.
    QTest::newRow("empty CEP is empty") << "CEP"
                                        << "_____-___" << true << QVariant();
    QTest::newRow("typed code") << "Codigo"
                                << "42" << true << QVariant(42);
    QTest::newRow("code that is not a number") << "Codigo"
                                               << "4x2" << false << QVariant(1);
}

void TestCustomers::typedTextsAreCutOrRefused() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QVariant, expected);
    // The customer starts with a postal code so that clearing it with the empty mask makes a
    // difference.
    add(QStringLiteral("ANA"), {{QStringLiteral("CEP"), QStringLiteral("13010-000")}});
    auto customers = open();
    QCOMPARE(customers->setBoxText(field, typed), accepted);
    // A refused text must not begin an edit, so the editing state matches the acceptance.
    QCOMPARE(customers->isEditing(), accepted);
    // This also runs after a refused text, where it must leave the row as it was.
    customers->save();
    // No WHERE is needed with a single customer, and none by code would do, since one data row
    // changes the code from 1 to 42.
    const QVariant value =
        Query::scalar(m_test->db(), QStringLiteral("SELECT \"%1\" FROM \"tbCliente\"").arg(field));
    // Null is compared on its own first, because toString() would make a null and an empty text
    // look alike.
    QCOMPARE(value.isNull(), expected.isNull());
    if (!expected.isNull())
        QCOMPARE(value.toString(), expected.toString());
}

// Two fields are changed so that a save that wrote just one of them would be noticed.
void TestCustomers::refusedSaveWritesNothing() {
    add(QStringLiteral("ANA"));
    add(QStringLiteral("BRUNO"));
    auto customers = open();
    QVERIFY(customers->setBoxText(QStringLiteral("Nome"), QStringLiteral("BRUNO COSTA")));
    QVERIFY(customers->setBoxText(QStringLiteral("Cidade"), QStringLiteral("RECIFE")));
    // Another window deleted the row being edited: the save is refused as a whole.
    Query::run(m_test->db(), QStringLiteral("DELETE FROM \"tbCliente\" WHERE \"Codigo\" = 2"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, customers->save());
    // The count shows that the deleted row was not inserted again.
    QCOMPARE(storedCount(), 1);
    // ANA is the only row left, so this makes sure that the typed values did not end up in her
    // record.
    QCOMPARE(Query::scalar(m_test->db(),
                           QStringLiteral("SELECT COUNT(*) FROM \"tbCliente\" WHERE \"Nome\" LIKE "
                                          "'BRUNO%' OR \"Cidade\" = 'RECIFE'"))
                 .toInt(),
             0);
    // The typed row is still there to be cancelled.
    QVERIFY(customers->isEditing());
    // Cancelling must still work after the failed save, without touching the database.
    customers->cancel();
    QCOMPARE(storedCount(), 1);
}

// The column "complete" is what fillAddress() returns. It is false when the neighbourhood is
// missing from an otherwise filled reply, yet true for a reply that is empty throughout.
void TestCustomers::postalCodeReplyFillsTheAddress_data() {
    QTest::addColumn<QVariantMap>("reply");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QStringList>("address"); // Endereco, CARRO, Cidade, UF afterwards
    QTest::newRow("full address")
        << QVariantMap{{QStringLiteral("Endereco"), QStringLiteral("Rua das Flores")},
                       {QStringLiteral("CARRO"), QStringLiteral("Centro")},
                       {QStringLiteral("Cidade"), QStringLiteral("Campinas")},
                       {QStringLiteral("UF"), QStringLiteral("SP")}}
        << true
        << QStringList{QStringLiteral("Rua das Flores"), QStringLiteral("Centro"),
                       QStringLiteral("Campinas"), QStringLiteral("SP")};
    // The empty neighbourhood replaces the stored JARDIM, so the old one does not stay beside a
    // new street.
    QTest::newRow("no neighbourhood")
        << QVariantMap{{QStringLiteral("Endereco"), QStringLiteral("Rua São João")},
                       {QStringLiteral("CARRO"), QString()},
                       {QStringLiteral("Cidade"), QStringLiteral("Limeira")},
                       {QStringLiteral("UF"), QStringLiteral("SP")}}
        << false
        << QStringList{QStringLiteral("Rua São João"), QString(), QStringLiteral("Limeira"),
                       QStringLiteral("SP")};
    // When all four values are empty nothing is overwritten. The city and state expected here are
    // the builder's defaults, since the test sets only the street and the neighbourhood.
    QTest::newRow("unknown postal code keeps the typed address")
        << QVariantMap{{QStringLiteral("Endereco"), QString()},
                       {QStringLiteral("CARRO"), QString()},
                       {QStringLiteral("Cidade"), QString()},
                       {QStringLiteral("UF"), QString()}}
        << true
        << QStringList{QStringLiteral("AV. BRASIL"), QStringLiteral("JARDIM"),
                       QStringLiteral("SÃO PAULO"), QStringLiteral("SP")};
}

void TestCustomers::postalCodeReplyFillsTheAddress() {
    QFETCH(QVariantMap, reply);
    QFETCH(bool, complete);
    QFETCH(QStringList, address);
    add(QStringLiteral("ANA"), {{QStringLiteral("Endereco"), QStringLiteral("AV. BRASIL")},
                                {QStringLiteral("CARRO"), QStringLiteral("JARDIM")}});
    auto customers = open();
    // Starting the lookup already puts the row into editing, before any reply has come.
    customers->beginAddressLookup();
    QVERIFY(customers->isEditing());
    QCOMPARE(customers->fillAddress(reply), complete);
    customers->save();
    // This list hides the helper stored() within the function, so the values are read with
    // Query::scalar() directly.
    QStringList stored;
    // The fields are read in the same order as the address column lists them. A null becomes an
    // empty text here, so the two are not told apart.
    for (const char* field : {"Endereco", "CARRO", "Cidade", "UF"})
        stored << Query::scalar(
                      m_test->db(),
                      QStringLiteral("SELECT \"%1\" FROM \"tbCliente\"").arg(QLatin1String(field)))
                      .toString();
    QCOMPARE(stored, address);
}

void TestCustomers::mailLinkCarriesNameAndSubject() {
    add(QStringLiteral("ANA LUZ"),
        {{QStringLiteral("Email"), QStringLiteral("ana@exemplo.com.br")}});
    auto customers = open();
    // The link is checked first as plain text, with its blanks and accents unencoded.
    QCOMPARE(customers->mailLink(), QStringLiteral("mailto:ana@exemplo.com.br?subject=Ordem de "
                                                   "Serviço&Body=Olâ Sr.(a) ANA LUZ"));
    QVERIFY(customers->sendMail());
    // The context records opened URLs instead of starting a mail program, so the test can inspect
    // what was sent.
    QCOMPARE(m_test->urls().opened().size(), 1);
    const QUrl url = m_test->urls().opened().first();
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    QCOMPARE(url.path(), QStringLiteral("ana@exemplo.com.br"));
    // Fully decoded, the query must equal the text after the question mark above, so no blank or
    // accent was lost on the way into the URL.
    QCOMPARE(url.query(QUrl::FullyDecoded),
             QStringLiteral("subject=Ordem de Serviço&Body=Olâ Sr.(a) ANA LUZ"));
}

// This variant creates only a core application object, so these tests run without a display.
QTEST_GUILESS_MAIN(TestCustomers)
#include "tst_customers.moc"
