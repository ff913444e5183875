/*
 * Exercises a table model that presents an open cursor's records as rows, checking displayed text,
 * the current row, pending edits and change signals. Each test gets a fresh database, fills it
 * through the builders if it needs rows, opens a cursor on the products table and puts a model
 * over it. The tests then mostly act on the cursor and read the result back through the model.
 * Cursor and model are locals, so they are gone before cleanup destroys the database they use.
 */
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "data/cursor.h"
#include "data/database.h"
#include "data/databaseerror.h"
#include "data/filter.h"
#include "data/tablemodel.h"
#include "support/builders.h"
#include "support/testdatabase.h"

#include <memory>

namespace {

const QString Produtos = QStringLiteral("tbProdutos");
const QString Descricao = QStringLiteral("Descricao");

// Column positions here are the column numbers used in the tests: 0 is the code, 1 the
// description, 2 the price. The price has an empty title so that the header's fallback to the
// field name can be checked.
QList<TableModel::Column> productColumns() {
    return {{QStringLiteral("Codigo"), QStringLiteral("Código")},
            {Descricao, QStringLiteral("Descrição")},
            {QStringLiteral("Valor"), QString()}};
}

} // namespace

class TestTableModel : public QObject {
    Q_OBJECT

private:
    // Valid only between init and cleanup, while m_db holds a database.
    Database& db() { return m_db->db(); }
    // Inserted as 3, 1, 2 so that rows read back as 1, 2, 3 prove an ordering other than insertion
    // order. Code order and description order coincide for these three.
    void threeProducts() {
        Builders make(db());
        make.product(3, {{Descricao, QStringLiteral("CABO")}, {QStringLiteral("Valor"), 1234.5}});
        make.product(1, {{Descricao, QStringLiteral("ADAPTADOR")}, {QStringLiteral("Valor"), 10}});
        make.product(2, {{Descricao, QStringLiteral("BATERIA")}, {QStringLiteral("Valor"), 0.5}});
    }
    // Collects the display text of one column from top to bottom, so a single comparison checks
    // both the row order and the contents.
    QStringList column(const TableModel& model, int column) {
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts << model.index(row, column).data().toString();
        return texts;
    }

    std::unique_ptr<TestDatabase> m_db;

private Q_SLOTS:
    void init() { m_db = std::make_unique<TestDatabase>(); }
    void cleanup() { m_db.reset(); }

    void passesModelTesterThroughChanges();
    void displayAndRawValues();
    void currentRowFollowsCursor();
    void editedRowShowsPendingValues();
    void unknownColumnIsError();
};

void TestTableModel::passesModelTesterThroughChanges() {
    threeProducts();
    Cursor cursor(db());
    cursor.open(Produtos);
    TableModel model(cursor, productColumns());
    // Fatal mode aborts the run as soon as the model breaks the item model contract, so every
    // cursor change below is also a check on the signals sent.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(column(model, 1), (QStringList{QStringLiteral("ADAPTADOR"), QStringLiteral("BATERIA"),
                                            QStringLiteral("CABO")}));

    // This insert bypasses the cursor, so the model stays at 3 rows until refresh, which must
    // cause exactly one reset.
    Builders(db()).product(4, {{Descricao, QStringLiteral("ANTENA")}});
    QCOMPARE(model.rowCount(), 3);
    cursor.refresh();
    QCOMPARE(resets.count(), 1);
    QCOMPARE(model.rowCount(), 4);

    // ANTENA has code 4 and would come last in code order; its move to second place shows that the
    // index took effect.
    cursor.setIndexName(QStringLiteral("ByDescricao"));
    QCOMPARE(column(model, 1), (QStringList{QStringLiteral("ADAPTADOR"), QStringLiteral("ANTENA"),
                                            QStringLiteral("BATERIA"), QStringLiteral("CABO")}));
    cursor.setFilter(Filter().startsWith(Descricao, QStringLiteral("A")));
    QCOMPARE(model.rowCount(), 2);
    // Removes ADAPTADOR, leaving ANTENA as the only row that matches the filter.
    QVERIFY(cursor.remove());
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(cursor.insert());
    // Code 9 is the highest, yet the new row comes first because the description index is still
    // active.
    cursor.setValue(QStringLiteral("Codigo"), 9);
    cursor.setValue(Descricao, QStringLiteral("AAA"));
    QVERIFY(cursor.post());
    QCOMPARE(column(model, 1), (QStringList{QStringLiteral("AAA"), QStringLiteral("ANTENA")}));
    cursor.close();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.currentRow(), -1);
    cursor.open(Produtos); // the order and the filter survive closing
    QCOMPARE(column(model, 1), (QStringList{QStringLiteral("AAA"), QStringLiteral("ANTENA")}));
    cursor.clearFilter();
    // Four products at the start, less one removed, plus one inserted.
    QCOMPARE(model.rowCount(), 4);
}

void TestTableModel::displayAndRawValues() {
    threeProducts();
    Cursor cursor(db());
    cursor.open(Produtos);
    TableModel model(cursor, productColumns());
    // Row 2 is product 3, whose price is 1234.5: formatted as currency for display, but still a
    // number in the edit and raw roles.
    const QModelIndex price = model.index(2, 2);
    QCOMPARE(price.data(Qt::DisplayRole).toString(), QStringLiteral("R$ 1.234,50"));
    QCOMPARE(price.data(Qt::EditRole), QVariant(1234.5));
    QCOMPARE(price.data(TableModel::RawValueRole), QVariant(1234.5));
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("0000000000001"));
    const auto alignment = [&model](int column) {
        // The mask drops any vertical flags, so only the horizontal alignment is compared.
        return model.index(0, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
               Qt::AlignHorizontal_Mask;
    };
    QCOMPARE(alignment(0), Qt::Alignment(Qt::AlignRight));
    QCOMPARE(alignment(1), Qt::Alignment(Qt::AlignLeft));
    QCOMPARE(alignment(2), Qt::Alignment(Qt::AlignRight));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Valor"));
    QCOMPARE(model.fieldAt(1), Descricao);
    // Reading other rows leaves the cursor where it is.
    QCOMPARE(cursor.recNo(), 1);
}

void TestTableModel::currentRowFollowsCursor() {
    threeProducts();
    Cursor cursor(db());
    cursor.open(Produtos);
    TableModel model(cursor, productColumns());
    QSignalSpy current(&model, &TableModel::currentRowChanged);
    QCOMPARE(model.currentRow(), 0);
    cursor.next();
    QCOMPARE(current.count(), 1);
    QCOMPARE(current.last().at(0).toInt(), 1);
    QVERIFY(model.setCurrentRow(2));
    // Record numbers start at 1 and model rows at 0, so row 2 is record 3.
    QCOMPARE(cursor.recNo(), 3);
    QCOMPARE(cursor.value(Descricao).toString(), QStringLiteral("CABO"));
    QCOMPARE(current.last().at(0).toInt(), 2);
    // With three rows, 3 is one past the end; a refused row must leave the cursor where it was.
    QVERIFY(!model.setCurrentRow(3));
    QVERIFY(!model.setCurrentRow(-1));
    QCOMPARE(cursor.recNo(), 3);

    // A row that moves on post takes the current row with it.
    cursor.setIndexName(QStringLiteral("ByDescricao"));
    // CABO is last by description as well as by code, so changing the index keeps it at row 2.
    // Renamed to AAA, it sorts first and the current row becomes 0.
    QCOMPARE(model.currentRow(), 2);
    QVERIFY(cursor.edit());
    cursor.setValue(Descricao, QStringLiteral("AAA"));
    QVERIFY(cursor.post());
    QCOMPARE(model.currentRow(), 0);
    QCOMPARE(current.last().at(0).toInt(), 0);
}

void TestTableModel::editedRowShowsPendingValues() {
    threeProducts();
    Cursor cursor(db());
    cursor.open(Produtos);
    TableModel model(cursor, productColumns());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    cursor.next();
    QVERIFY(cursor.edit());
    cursor.setValue(Descricao, QStringLiteral("BATERIA 9V"));
    // The spy was already listening during next and edit, so a count of 1 means that only setValue
    // reported changed data.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(0).toModelIndex().row(), 1);
    QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("BATERIA 9V"));
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("ADAPTADOR"));
    QVERIFY(cursor.cancel());
    // Cancelling must signal as well, or views would keep showing the discarded text.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("BATERIA"));
}

void TestTableModel::unknownColumnIsError() {
    Cursor cursor(db());
    cursor.open(Produtos);
    // The table is open but has no such field, so the constructor itself must throw.
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             TableModel(cursor, {{QStringLiteral("Nada"), QString()}}));
}

// Runs without a GUI application. The moc include after it is needed because the Q_OBJECT class is
// defined in a source file.
QTEST_GUILESS_MAIN(TestTableModel)
#include "tst_tablemodel.moc"
