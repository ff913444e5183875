/*
 * Covers the customer search twice: first CustomerPick by itself, then the two windows over it,
 * TF_Pesquisa for the till and TFPesquisaOS for service orders. A choice ends in a
 * RecordingReceiver, which takes the place of the host screen and keeps the customer and the focus
 * it was given. The customers inserted before each test fix the name order that the expected rows
 * and neighbours rely on, so a new name there can shift several tests.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "data/cursor.h"
#include "registries/core/customerpick.h"
#include "registries/core/customerpickreceiver.h"
#include "registries/ui/tf_pesquisa.h"
#include "registries/ui/tfpesquisaos.h"
#include "support/builders.h"
#include "support/childwidget.h"
#include "support/layouts.h"
#include "support/recordingmessages.h"
#include "support/testdatabase.h"
#include "support/typing.h"

#include <functional>
#include <memory>

using Mode = CustomerPick::Mode;
using Trigger = CustomerPick::Trigger;
using Focus = CustomerPick::Focus;

// These let the data tables carry the enums as column types. The macro has to stand outside any
// namespace, hence before the unnamed one.
Q_DECLARE_METATYPE(CustomerPick::Mode)
Q_DECLARE_METATYPE(CustomerPick::Trigger)
Q_DECLARE_METATYPE(CustomerPick::Focus)

namespace {

// The host screen's side: records what the picker handed over.
class RecordingReceiver final : public CustomerPickReceiver {
public:
    // Keeps a copy, so the tests can still look at the customer after the picker is gone.
    void takeCustomer(const CustomerPick::Customer& customer) override { customers << customer; }
    void focusAfterPick(Focus focus) override {
        // Recorded before the hook runs, so the list is complete whatever the hook does.
        foci << focus;
        if (onFocus)
            onFocus(focus);
    }

    QList<CustomerPick::Customer> customers;
    QList<Focus> foci;
    // Left empty by most tests; set where a real widget should react to the requested focus.
    std::function<void(Focus)> onFocus;
};

} // namespace

class TestCustomerPicker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void typingMovesToNearestName_data();
    void typingMovesToNearestName();
    void choosingHandsSnapshotAndFocus_data();
    void choosingHandsSnapshotAndFocus();
    void nothingToChooseInEmptyTable();
    void copyIntoWritesModeFields_data();
    void copyIntoWritesModeFields();

    void windowCaptionsPerMode_data();
    void windowCaptionsPerMode();
    void typedAccentedNameMovesGrid();
    void aLongNameDoesNotWidenThePicker();
    void keysChoose_data();
    void keysChoose();
    void escapeClosesWithoutChoice();
    void focusGoesToHostAfterClosing();

private:
    qint64 codeOf(const QString& name);

    std::unique_ptr<TestDatabase> m_database;
    // Unlike the database, this object lives through all tests, so each one has to use up the
    // messages it expects.
    RecordingMessages m_messages;
    RecordingReceiver m_receiver;
};

void TestCustomerPicker::init() {
    m_database = std::make_unique<TestDatabase>();
    // Drops the choices of the previous test and also its focus hook, which may point to a widget
    // that no longer exists.
    m_receiver = RecordingReceiver();
    Builders build(m_database->db());
    // Deliberately not in name order, so order by code and order by name differ. By name the rows
    // are ÁLVARO REIS, ANA PAULA, BEATRIZ, ÉRICA LIMA, SILAS, SILVA JOÃO, SILVEIRA & FILHOS,
    // SIMONE, ZÉLIA, numbered 0 to 8 in the grid.
    const QStringList names = {QStringLiteral("SILVA JOÃO"),  QStringLiteral("BEATRIZ"),
                               QStringLiteral("ÁLVARO REIS"), QStringLiteral("SIMONE"),
                               QStringLiteral("ZÉLIA"),       QStringLiteral("SILAS"),
                               QStringLiteral("ANA PAULA"),   QStringLiteral("ÉRICA LIMA")};
    for (const QString& name : names)
        build.customer({{QStringLiteral("Nome"), name}});
    // The one customer with tax number and phones, used where the whole snapshot is compared.
    build.customer({{QStringLiteral("Nome"), QStringLiteral("SILVEIRA & FILHOS")},
                    {QStringLiteral("CIC"), QStringLiteral("12.345.678/0001-90")},
                    {QStringLiteral("Fone"), QStringLiteral("(19)3232-4545")},
                    {QStringLiteral("Celular"), QStringLiteral("(19)99876-5432")}});
}

void TestCustomerPicker::cleanup() {
    QVERIFY2(m_messages.done(), qPrintable(m_messages.pending()));
    m_database.reset();
}

// Looks the code up with a cursor of its own, so the expected value does not come from the picker
// under test.
qint64 TestCustomerPicker::codeOf(const QString& name) {
    Cursor customers(m_database->db());
    customers.open(QStringLiteral("tbCliente"));
    // A missing name is a mistake in the test itself, and QVERIFY cannot be used in a function
    // that returns a value, so the run is aborted.
    if (!customers.locate(QStringLiteral("Nome"), name))
        qFatal("no customer %s", qPrintable(name));
    return customers.value(QStringLiteral("Codigo")).toLongLong();
}

void TestCustomerPicker::typingMovesToNearestName_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");

    // Three names start with SIL; the first of them in name order wins.
    QTest::newRow("prefix") << QStringLiteral("SIL") << QStringLiteral("SILAS");
    QTest::newRow("lower case") << QStringLiteral("silv") << QStringLiteral("SILVA JOÃO");
    QTest::newRow("longer prefix")
        << QStringLiteral("SILVE") << QStringLiteral("SILVEIRA & FILHOS");
    // SILX sorts after SILVEIRA & FILHOS and before SIMONE, so the search goes forward to the next
    // name instead of staying at the last match.
    QTest::newRow("no name starts so: the next one")
        << QStringLiteral("SILX") << QStringLiteral("SIMONE");
    // ÁLVARO REIS sorts and matches as if written with a plain A.
    QTest::newRow("accent set aside in the names")
        << QStringLiteral("ALV") << QStringLiteral("ÁLVARO REIS");
    QTest::newRow("accent set aside in the text")
        << QStringLiteral("Éri") << QStringLiteral("ÉRICA LIMA");
    // Both ÁLVARO REIS and ANA PAULA start with A once accents are set aside; L comes before N.
    QTest::newRow("before every name") << QStringLiteral("A") << QStringLiteral("ÁLVARO REIS");
    QTest::newRow("empty box: the first name") << QString() << QStringLiteral("ÁLVARO REIS");
    // There is no name at or after ZZ, so the search settles on the last row instead of on none.
    QTest::newRow("after every name: the last") << QStringLiteral("ZZ") << QStringLiteral("ZÉLIA");
}

void TestCustomerPicker::typingMovesToNearestName() {
    QFETCH(QString, typed);
    QFETCH(QString, name);
    CustomerPick pick(m_database->db(), Mode::Till, m_receiver);
    // Moves away from the first row to ZÉLIA, so the cases that expect the first name cannot pass
    // by a search that did nothing.
    pick.search(QStringLiteral("Z"));

    pick.search(typed);

    QCOMPARE(pick.currentName(), name);
    // The code is padded with zeros to six places: 9 would show as "000009".
    QCOMPARE(pick.currentCodeText(),
             QStringLiteral("%1").arg(codeOf(name), 6, 10, QLatin1Char('0')));
    // Searching only moves the position; nothing is handed over until choose().
    QVERIFY(m_receiver.customers.isEmpty());
}

void TestCustomerPicker::choosingHandsSnapshotAndFocus_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<Focus>("focus");

    // For a service order both triggers lead to the equipment. At the till they differ: a chosen
    // row goes to the customer's code, an insert goes straight on to the seller's.
    QTest::newRow("service order, row") << Mode::ServiceOrder << Trigger::Row << Focus::Equipment;
    QTest::newRow("service order, insert")
        << Mode::ServiceOrder << Trigger::Insert << Focus::Equipment;
    QTest::newRow("till, row") << Mode::Till << Trigger::Row << Focus::CustomerCode;
    QTest::newRow("till, insert") << Mode::Till << Trigger::Insert << Focus::SellerCode;
}

void TestCustomerPicker::choosingHandsSnapshotAndFocus() {
    QFETCH(Mode, mode);
    QFETCH(Trigger, trigger);
    CustomerPick pick(m_database->db(), mode, m_receiver);
    pick.search(QStringLiteral("silve"));

    QVERIFY(pick.choose(trigger));

    // Exactly one customer must arrive for one choice.
    QCOMPARE(m_receiver.customers.size(), 1);
    const CustomerPick::Customer& customer = m_receiver.customers.constFirst();
    QCOMPARE(customer.codigo.toLongLong(), codeOf(QStringLiteral("SILVEIRA & FILHOS")));
    QCOMPARE(customer.nome, QStringLiteral("SILVEIRA & FILHOS"));
    QCOMPARE(customer.cic, QStringLiteral("12.345.678/0001-90"));
    QCOMPARE(customer.fone, QStringLiteral("(19)3232-4545"));
    QCOMPARE(customer.celular, QStringLiteral("(19)99876-5432"));
    QFETCH(Focus, focus);
    // Comparing the whole list also proves that the focus was requested only once.
    QCOMPARE(m_receiver.foci, QList<Focus>{focus});
}

void TestCustomerPicker::nothingToChooseInEmptyTable() {
    // Replaces the filled database with a new one that has no customers. This must come before the
    // pick is built, as it works on the database it is given.
    m_database = std::make_unique<TestDatabase>();
    CustomerPick pick(m_database->db(), Mode::ServiceOrder, m_receiver);
    pick.search(QStringLiteral("SIL"));

    QVERIFY(!pick.hasCurrent());
    // With no current row choose() returns false and calls neither method of the receiver, so the
    // host's focus stays where it is.
    QVERIFY(!pick.choose(Trigger::Insert));
    QVERIFY(m_receiver.customers.isEmpty());
    QVERIFY(m_receiver.foci.isEmpty());
    // Empty text, not a row of zeros.
    QCOMPARE(pick.currentCodeText(), QString());
}

void TestCustomerPicker::copyIntoWritesModeFields_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("copied");

    // A service order keeps the customer's tax number and phones in its own row, while a sale
    // takes just the code and the name.
    QTest::newRow("service order")
        << Mode::ServiceOrder << QStringLiteral("TOrdemServico")
        << QStringList{QStringLiteral("CodCliente"), QStringLiteral("NomeCliente"),
                       QStringLiteral("CPFCNPJ"), QStringLiteral("Fone"),
                       QStringLiteral("Celular")};
    QTest::newRow("till") << Mode::Till << QStringLiteral("tbVendas")
                          << QStringList{QStringLiteral("CodCliente"),
                                         QStringLiteral("NomeCliente")};
}

void TestCustomerPicker::copyIntoWritesModeFields() {
    QFETCH(Mode, mode);
    QFETCH(QString, table);
    QFETCH(QStringList, copied);
    Builders build(m_database->db());
    // The target table needs one row for the cursor to stand on. For the sale it already names a
    // customer, so the copy has to overwrite a value.
    if (mode == Mode::Till)
        build.sale({{QStringLiteral("NomeCliente"), QStringLiteral("CONSUMIDOR")}});
    else
        build.serviceOrder({{QStringLiteral("Equopamento"), QStringLiteral("TV 29")}});
    Cursor record(m_database->db());
    record.open(table);
    // Put together by hand: copyInto() is static and works from the snapshot alone, without a
    // search.
    const CustomerPick::Customer customer{
        42, QStringLiteral("SILVEIRA & FILHOS"), QStringLiteral("12.345.678/0001-90"),
        QStringLiteral("(19)3232-4545"), QStringLiteral("(19)99876-5432")};

    QVERIFY(CustomerPick::copyInto(record, customer, mode));

    // copyInto() starts the edit but does not post it; the caller decides whether the record is
    // saved.
    QCOMPARE(record.state(), Cursor::State::Edit);
    QVERIFY(record.post());
    // Reads the row again, so the comparison sees what was stored and not the cursor's edit
    // buffer.
    record.refresh();
    // Holds a value for each field of either mode; only those listed for the mode at hand are
    // compared, as text, because the code may come back as another number type.
    const QVariantMap expected = {
        {QStringLiteral("CodCliente"), 42},
        {QStringLiteral("NomeCliente"), customer.nome},
        {QStringLiteral("CPFCNPJ"), customer.cic},
        {QStringLiteral("Fone"), customer.fone},
        {QStringLiteral("Celular"), customer.celular},
    };
    for (const QString& field : copied)
        QCOMPARE(record.value(field).toString(), expected.value(field).toString());
    // Still one row, so the customer was written into the existing record and not into a new one.
    QCOMPARE(record.recordCount(), 1);
}

void TestCustomerPicker::windowCaptionsPerMode_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");

    QTest::newRow("service order") << Mode::ServiceOrder << QStringLiteral("TFPesquisaOS")
                                   << QStringLiteral("Pesquisar Cliente");
    QTest::newRow("till") << Mode::Till << QStringLiteral("TF_Pesquisa")
                          << QStringLiteral("Pesquisar Cliente - Caixa");
}

void TestCustomerPicker::windowCaptionsPerMode() {
    QFETCH(Mode, mode);
    std::unique_ptr<CustomerPicker> picker;
    if (mode == Mode::Till)
        picker = std::make_unique<TF_Pesquisa>(m_database->db(), m_messages, m_receiver);
    else
        picker = std::make_unique<TFPesquisaOS>(m_database->db(), m_messages, m_receiver);

    // QTEST compares with the named column of the current data row, without a separate fetch.
    QTEST(picker->objectName(), "name");
    QTEST(picker->windowTitle(), "caption");
    QCOMPARE(picker->pick().mode(), mode);
    QCOMPARE(childWidget<QLineEdit>(*picker, "EditNome")->toolTip(),
             QStringLiteral("digite o nome do cliente!"));
    QCOMPARE(childWidget<QPushButton>(*picker, "BtInserir")->text(),
             QStringLiteral("Inserir (F3)"));
    auto* grid = childWidget<QTableView>(*picker, "GridClientes");
    QCOMPARE(grid->toolTip(), QStringLiteral("Clique no nome do cliente para importar !"));
    // Comparing the full list fixes the number and the order of the columns. Other tests read the
    // name from column 1 and depend on it.
    QStringList headers;
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        headers << grid->model()->headerData(column, Qt::Horizontal).toString();
    // The code is headed as the window's own caption has it.
    QCOMPARE(headers, (QStringList{QStringLiteral("Código"), QStringLiteral("Nome"),
                                   QStringLiteral("CIC"), QStringLiteral("RG"),
                                   QStringLiteral("Fone"), QStringLiteral("Celular")}));
}

void TestCustomerPicker::typedAccentedNameMovesGrid() {
    TFPesquisaOS picker(m_database->db(), m_messages, m_receiver);
    picker.show();
    picker.activateWindow();
    // The focus check below needs the window to be active, not just visible.
    QVERIFY(QTest::qWaitForWindowActive(&picker));
    auto* nameBox = childWidget<QLineEdit>(picker, "EditNome");
    auto* grid = childWidget<QTableView>(picker, "GridClientes");
    QCOMPARE(QApplication::focusWidget(), nameBox);

    typeText(nameBox, QStringLiteral("ÉR"));

    const int row = grid->currentIndex().row();
    QCOMPARE(grid->model()->index(row, 1).data().toString(), QStringLiteral("ÉRICA LIMA"));
    // The empty index stands for the top level of the model. The whole row has to be selected, not
    // only the current cell.
    QVERIFY(grid->selectionModel()->isRowSelected(row, {}));
    QCOMPARE(childWidget<QLabel>(picker, "LabelNome")->text(), QStringLiteral("ÉRICA LIMA"));
    QCOMPARE(
        childWidget<QLabel>(picker, "LabelCodigo")->text(),
        QStringLiteral("%1").arg(codeOf(QStringLiteral("ÉRICA LIMA")), 6, 10, QLatin1Char('0')));

    // Down in the name box browses the grid, and the display follows.
    QTest::keyClick(nameBox, Qt::Key_Down);
    // One row on from ÉRICA LIMA, row 3, is SILAS, row 4. The key was sent to the name box, which
    // has to pass the movement on to the grid.
    QCOMPARE(grid->currentIndex().row(), row + 1);
    QCOMPARE(childWidget<QLabel>(picker, "LabelNome")->text(), QStringLiteral("SILAS"));
}

void TestCustomerPicker::aLongNameDoesNotWidenThePicker() {
    // As long as the field holds, in the widest letter.
    const QString longName = QStringLiteral("M").repeated(50);
    // Added before the picker is built, so that it is among the rows the picker shows.
    Builders(m_database->db()).customer({{QStringLiteral("Nome"), longName}});
    TFPesquisaOS picker(m_database->db(), m_messages, m_receiver);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    auto* nameBox = childWidget<QLineEdit>(picker, "EditNome");
    // BEATRIZ, a short name, gives the width to compare with.
    typeText(nameBox, QStringLiteral("BEA"));
    // The layout is recalculated only after pending events, so without this the size hint could
    // still be the one from before the name changed.
    settleLayouts();
    const int least = picker.minimumSizeHint().width();
    // Emptied first, or the next text would be added to the old one and give BEAMAD.
    nameBox->clear();
    // No name starts with MAD, and the next one in order is the long row of M.
    typeText(nameBox, QStringLiteral("MAD"));
    // The label keeps the full name as its text; only its demand for width is held back.
    QCOMPARE(childWidget<QLabel>(picker, "LabelNome")->text(), longName);
    settleLayouts();
    QCOMPARE(picker.minimumSizeHint().width(), least);
}

void TestCustomerPicker::keysChoose_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<Focus>("focus");

    // In the till's window Enter and a click count as choosing the row, while F3 and the button
    // count as an insert. The focus that arrives shows which of the two was triggered.
    QTest::newRow("enter in the name box") << QStringLiteral("enter in box") << Focus::CustomerCode;
    QTest::newRow("F3 in the name box") << QStringLiteral("F3 in box") << Focus::SellerCode;
    QTest::newRow("enter in the grid") << QStringLiteral("enter in grid") << Focus::CustomerCode;
    QTest::newRow("F3 in the grid") << QStringLiteral("F3 in grid") << Focus::SellerCode;
    QTest::newRow("click on a row") << QStringLiteral("click") << Focus::CustomerCode;
    QTest::newRow("button") << QStringLiteral("button") << Focus::SellerCode;
}

void TestCustomerPicker::keysChoose() {
    QFETCH(QString, action);
    TF_Pesquisa picker(m_database->db(), m_messages, m_receiver);
    picker.show();
    picker.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&picker));
    auto* nameBox = childWidget<QLineEdit>(picker, "EditNome");
    auto* grid = childWidget<QTableView>(picker, "GridClientes");
    QString expected = QStringLiteral("SILVA JOÃO");
    // Lands on SILVA JOÃO, row 5, the customer expected in every case but the click.
    typeText(nameBox, QStringLiteral("SILV"));

    if (action == QLatin1String("enter in box")) {
        QTest::keyClick(nameBox, Qt::Key_Return);
    } else if (action == QLatin1String("F3 in box")) {
        QTest::keyClick(nameBox, Qt::Key_F3);
    } else if (action == QLatin1String("enter in grid")) {
        grid->setFocus();
        // The keypad's Enter, where the name box gets Return, so both keys are covered.
        QTest::keyClick(grid, Qt::Key_Enter);
    } else if (action == QLatin1String("F3 in grid")) {
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F3);
    } else if (action == QLatin1String("click")) {
        // A click on another row chooses that row's customer.
        const QModelIndex simone = grid->model()->index(grid->currentIndex().row() + 2, 1);
        // Two rows below SILVA JOÃO, at row 7, is SIMONE. The name is read before the click,
        // because the click closes the picker.
        expected = simone.data().toString();
        // An item view takes mouse events on its viewport, and visualRect() is in viewport
        // coordinates, so the click has to be sent there.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(simone).center());
    } else {
        QTest::mouseClick(childWidget<QPushButton>(picker, "BtInserir"), Qt::LeftButton);
    }

    QCOMPARE(m_receiver.customers.size(), 1);
    QCOMPARE(m_receiver.customers.constFirst().nome, expected);
    // value(0) gives a default when the list is empty, so a missing focus fails the comparison
    // instead of stopping the program.
    QTEST(m_receiver.foci.value(0), "focus");
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    QVERIFY(!picker.isVisible());
}

void TestCustomerPicker::escapeClosesWithoutChoice() {
    TFPesquisaOS picker(m_database->db(), m_messages, m_receiver);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    auto* nameBox = childWidget<QLineEdit>(picker, "EditNome");
    // Puts the picker on BEATRIZ, so there is a customer that could be handed over and Escape is
    // what prevents it.
    typeText(nameBox, QStringLiteral("BE"));

    QTest::keyClick(nameBox, Qt::Key_Escape);

    QVERIFY(!picker.isVisible());
    QCOMPARE(picker.result(), int(QDialog::Rejected));
    QVERIFY(m_receiver.customers.isEmpty());
}

void TestCustomerPicker::focusGoesToHostAfterClosing() {
    QWidget host;
    // Both boxes belong to the host, which deletes them.
    auto* customerCode = new QLineEdit(&host);
    auto* equipment = new QLineEdit(QStringLiteral("TV 29"), &host);
    equipment->move(0, 40);
    // The focus starts on the other box, so its later move to the equipment can only come from the
    // pick.
    customerCode->setFocus();
    host.show();
    host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    // Plays the part of the host screen. The pointer is good while the host exists, and the hook
    // is cleared before the next test.
    m_receiver.onFocus = [equipment](Focus focus) {
        if (focus == Focus::Equipment) {
            equipment->setFocus();
            equipment->selectAll();
        }
    };
    // Declared after the host, so it is destroyed first; otherwise the host would try to delete a
    // child that lives on the stack.
    TFPesquisaOS picker(m_database->db(), m_messages, m_receiver, &host);
    // Returns at once, unlike exec(), so the test can go on to press the key.
    picker.open();
    // The dialog counts as active with its host (a transient parent) already: wait for it.
    QTRY_COMPARE(QApplication::activeWindow(), &picker);

    QTest::keyClick(childWidget<QLineEdit>(picker, "EditNome"), Qt::Key_F3);

    QVERIFY(!picker.isVisible());
    // The host remembers its focus widget even while it is not the active window, so this can be
    // checked before it is activated again.
    QCOMPARE(host.focusWidget(), equipment);
    // The window manager gives the host back its activation; offscreen the test does.
    host.activateWindow();
    QTRY_COMPARE(QApplication::focusWidget(), equipment);
    // The selection made in the hook must still be there once the focus has really arrived.
    QCOMPARE(equipment->selectedText(), QStringLiteral("TV 29"));
}

QTEST_MAIN(TestCustomerPicker)
#include "tst_customerpicker.moc"
