/*
 * Checks ProductLookup without a window: narrowing products by the start of their description,
 * handing the chosen code to a receiver, and the texts and picture shown for the current product.
 * init() fills a fresh database with seven products, and each test builds its own lookup on it
 * with a mode, the shared receiver and a temporary folder in the role of the program folder.
 * Results are read from the lookup and its cursor, or from what the receiver recorded. Codes
 * travel as doubles, and several are too large for an int so that a narrowing conversion would
 * show.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "data/cursor.h"
#include "products/core/productlookup.h"
#include "products/core/productlookupreceiver.h"
#include "support/builders.h"
#include "support/testdatabase.h"

#include <memory>

using Mode = ProductLookup::Mode;

// Lets a Mode be stored in a QVariant, which the test data columns of that type rely on. It has to
// stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(ProductLookup::Mode)

namespace {

// The host screen's side: records what the look-up handed over, and in which order.
class RecordingReceiver final : public ProductLookupReceiver {
public:
    // Logs twice: the value goes to codes, and a marker goes to calls so its place relative to the
    // focus request can be checked.
    void takeProductCode(double code) override {
        codes << code;
        calls << QStringLiteral("code");
    }
    void focusProductCode() override { calls << QStringLiteral("focus"); }

    QList<double> codes;
    QStringList calls;
};

// Codes above the int range, in code order.
constexpr double Parafuso = 7891234567895;
// Thirteen nines are still exact in a double, which holds every whole number up to 2^53, about
// 9.0e15.
constexpr double Parafusadeira = 9999999999999;
constexpr double PardeMeias = 12;
// This is 2^31, one more than the largest 32-bit int.
constexpr double Cacarola = 2147483648;
// This is 2^32 + 1. Cut to 32 bits it would become 1, which is the code of another product in
// init(), so a lost upper half would point at the wrong record.
constexpr double Agua = 4294967297;
constexpr double Agulha = 500;

} // namespace

class TestProductLookup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void typingKeepsDescriptionsStartingWithText_data();
    void typingKeepsDescriptionsStartingWithText();
    void showingAllAgainKeepsCurrentProduct();
    void currentProductAsShown();
    void modesSetTextsAndKey_data();
    void modesSetTextsAndKey();
    void returningKeyHandsExactCode_data();
    void returningKeyHandsExactCode();
    void emptyTableHandsNothing();
    void pictureToShow_data();
    void pictureToShow();
    void plainCodeWithoutLeadingZeros_data();
    void plainCodeWithoutLeadingZeros();

private:
    QList<double> shownCodes(ProductLookup& lookup);

    std::unique_ptr<TestDatabase> m_database;
    RecordingReceiver m_receiver;
    // Created once and kept for the whole run, unlike the database, so files made by one test row
    // are still there for the next.
    QTemporaryDir m_programFolder;
};

// Runs before every data row too, so no row sees another's database. The products are inserted out
// of code order on purpose of the ordering checks: the largest code comes first.
void TestProductLookup::init() {
    m_database = std::make_unique<TestDatabase>();
    // Clears the codes and calls recorded by the previous test.
    m_receiver = RecordingReceiver();
    Builders build(m_database->db());
    const QList<QPair<double, QString>> products = {
        {Parafusadeira, QStringLiteral("PARAFUSADEIRA 12V")},
        {Parafuso, QStringLiteral("PARAFUSO 3MM")},
        {PardeMeias, QStringLiteral("PAR DE MEIAS")},
        {Cacarola, QStringLiteral("CAÇAROLA INOX")},
        {Agua, QStringLiteral("ÁGUA MINERAL")},
        {Agulha, QStringLiteral("AGULHA DE MÃO")},
        {1, QStringLiteral("CAPA PARA CELULAR")},
    };
    // Brand and price are the same for all products, so the tests tell them apart by code and
    // description alone.
    for (const auto& [code, description] : products)
        build.product(code, {{QStringLiteral("Descricao"), description},
                             {QStringLiteral("Marca"), QStringLiteral("TRAMONTINA")},
                             {QStringLiteral("Valor"), 1234.5}});
}

void TestProductLookup::cleanup() {
    m_database.reset();
}

// Reads by record number with valueAt() instead of stepping through the records, because the
// caller checks the current product right afterwards and expects it to be the first one.
QList<double> TestProductLookup::shownCodes(ProductLookup& lookup) {
    QList<double> codes;
    Cursor& products = lookup.products();
    // Record numbers start at 1 and run up to recordCount() inclusive. With no records the loop
    // does not run and the list is empty.
    for (int recNo = 1; recNo <= products.recordCount(); ++recNo)
        codes << products.valueAt(recNo, QStringLiteral("Codigo")).toDouble();
    return codes;
}

void TestProductLookup::typingKeepsDescriptionsStartingWithText_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<double>>("codes");

    // Expected as 12, 7891234567895, 9999999999999, although the rows were inserted in the
    // opposite order.
    QTest::newRow("prefix, in code order")
        << QStringLiteral("PAR") << QList<double>{PardeMeias, Parafuso, Parafusadeira};
    // PARAFUSADEIRA drops out here, since it differs from the typed text at the eighth letter.
    QTest::newRow("longer prefix") << QStringLiteral("PARAFUSO") << QList<double>{Parafuso};
    // CAPA PARA CELULAR also begins with CA, so the cedilla decides.
    QTest::newRow("accented prefix") << QStringLiteral("CAÇ") << QList<double>{Cacarola};
    QTest::newRow("accent is part of the text: Á is not A")
        << QStringLiteral("Á") << QList<double>{Agua};
    QTest::newRow("A leaves out Á") << QStringLiteral("AG") << QList<double>{Agulha};
    QTest::newRow("exact case: lower case matches nothing")
        << QStringLiteral("par") << QList<double>{};
    // The word does occur in CAPA PARA CELULAR, but at its end, so the product must stay out.
    QTest::newRow("only the start counts") << QStringLiteral("CELULAR") << QList<double>{};
    QTest::newRow("longer than the description")
        << QStringLiteral("PAR DE MEIAS PRETAS") << QList<double>{};
    // All seven products, in ascending order of code.
    QTest::newRow("empty box: every product")
        << QString()
        << QList<double>{1, PardeMeias, Agulha, Cacarola, Agua, Parafuso, Parafusadeira};
}

void TestProductLookup::typingKeepsDescriptionsStartingWithText() {
    QFETCH(QString, typed);
    QFETCH(QList<double>, codes);
    ProductLookup lookup(m_database->db(), Mode::Till, m_receiver, m_programFolder.path());
    // A first filter that leaves CAÇAROLA and CAPA. The second call must replace it: if it only
    // narrowed further, "PAR" would find nothing.
    lookup.filter(QStringLiteral("C"));

    lookup.filter(typed);

    QCOMPARE(shownCodes(lookup), codes);
    QCOMPARE(lookup.hasCurrent(), !codes.isEmpty());
    // value(0) gives 0.0 for an empty list, so the current code must be 0 when no product is left.
    QCOMPARE(lookup.currentCode(), codes.value(0));
    // Filtering moves the current product but must hand nothing to the host screen.
    QVERIFY(m_receiver.calls.isEmpty());
}

void TestProductLookup::showingAllAgainKeepsCurrentProduct() {
    ProductLookup lookup(m_database->db(), Mode::Till, m_receiver, m_programFolder.path());
    lookup.filter(QStringLiteral("PARAF"));
    // "PARAF" leaves two products in code order, so one step leads from PARAFUSO to PARAFUSADEIRA.
    // Starting from the second matters for the check after the filter is cleared.
    lookup.products().next();
    QCOMPARE(lookup.currentCode(), Parafusadeira);

    // With all seven back, the same product must stay current. A return to the first record would
    // give code 1.
    lookup.clearFilter();

    QCOMPARE(lookup.products().recordCount(), 7);
    QCOMPARE(lookup.currentCode(), Parafusadeira);
}

void TestProductLookup::currentProductAsShown() {
    ProductLookup lookup(m_database->db(), Mode::ServiceOrder, m_receiver, m_programFolder.path());
    // The trailing space counts as part of the text: it keeps PAR DE MEIAS and leaves out both
    // products that begin with PARAF.
    lookup.filter(QStringLiteral("PAR "));

    // The shown code is padded to 13 digits: 12 gets eleven zeros in front.
    QCOMPARE(lookup.currentCodeText(), QStringLiteral("0000000000012"));
    QCOMPARE(lookup.currentDescription(), QStringLiteral("PAR DE MEIAS"));
    // The stored 1234.5 is shown with a point for thousands, a comma for decimals and two decimal
    // places.
    QCOMPARE(lookup.currentPriceText(), QStringLiteral("R$ 1.234,50"));

    lookup.filter(QStringLiteral("PARAFUSAD"));
    // Already 13 digits long, so no zeros are added.
    QCOMPARE(lookup.currentCodeText(), QStringLiteral("9999999999999"));
}

void TestProductLookup::modesSetTextsAndKey_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("status");
    // Rows cast their keys to int because a value must have exactly the type of its column.
    QTest::addColumn<int>("key");

    // The text begins with a space, which is part of the comparison. The two modes differ in the
    // key that returns, and the status text has to name that same key.
    QTest::newRow("till") << Mode::Till << QStringLiteral("F3")
                          << QStringLiteral(
                                 " Digitar Descrição (F2) | Selecionar Codigo e Sair Tecle (F3)")
                          << int(Qt::Key_F3);
    QTest::newRow("service order")
        << Mode::ServiceOrder << QStringLiteral("F1")
        << QStringLiteral(" Digitar Descrição (F2) | Selecionar Codigo e Sair Tecle (F1)")
        << int(Qt::Key_F1);
}

void TestProductLookup::modesSetTextsAndKey() {
    QFETCH(Mode, mode);
    ProductLookup lookup(m_database->db(), mode, m_receiver, m_programFolder.path());

    QCOMPARE(lookup.mode(), mode);
    // QTEST compares the value with the named column of the current row.
    QTEST(lookup.modeName(), "name");
    QTEST(lookup.statusText(), "status");
    QTEST(lookup.returnKey(), "key");
    QCOMPARE(ProductLookup::caption(), QStringLiteral("Consulta Produtos"));
}

void TestProductLookup::returningKeyHandsExactCode_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    // False means the key press must be reported as not handled and the receiver must stay
    // untouched. The code column is not looked at in that case.
    QTest::addColumn<bool>("handed");
    QTest::addColumn<double>("code");

    QTest::newRow("till, F3, largest code")
        << Mode::Till << int(Qt::Key_F3) << QStringLiteral("PARAFUSAD") << true << Parafusadeira;
    QTest::newRow("till, F3, EAN-13")
        << Mode::Till << int(Qt::Key_F3) << QStringLiteral("PARAFUSO") << true << Parafuso;
    // The right product is current, but F1 belongs to the other mode.
    QTest::newRow("till, F1 does nothing")
        << Mode::Till << int(Qt::Key_F1) << QStringLiteral("PARAFUSO") << false << 0.0;
    QTest::newRow("service order, F1, just above int")
        << Mode::ServiceOrder << int(Qt::Key_F1) << QStringLiteral("CAÇ") << true << Cacarola;
    QTest::newRow("service order, F1, EAN-13")
        << Mode::ServiceOrder << int(Qt::Key_F1) << QStringLiteral("PARAFUSO") << true << Parafuso;
    QTest::newRow("service order, F3 does nothing")
        << Mode::ServiceOrder << int(Qt::Key_F3) << QStringLiteral("PARAFUSO") << false << 0.0;
    QTest::newRow("other keys do nothing")
        << Mode::Till << int(Qt::Key_Return) << QStringLiteral("PARAFUSO") << false << 0.0;
    // The right key for the mode, but no product is left to hand over.
    QTest::newRow("nothing left after typing")
        << Mode::Till << int(Qt::Key_F3) << QStringLiteral("XYZ") << false << 0.0;
}

void TestProductLookup::returningKeyHandsExactCode() {
    QFETCH(Mode, mode);
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(bool, handed);
    QFETCH(double, code);
    ProductLookup lookup(m_database->db(), mode, m_receiver, m_programFolder.path());
    // The first product that matches becomes the current one, and that is the one the key hands
    // over.
    lookup.filter(typed);

    QCOMPARE(lookup.keyPressed(key), handed);

    if (handed) {
        // Comparing the whole list also proves that the code was handed over exactly once.
        QCOMPARE(m_receiver.codes, QList<double>{code});
        // Bit for bit: a code that went through int or float would differ.
        QCOMPARE(qint64(m_receiver.codes.constFirst()), qint64(code));
        // The code must arrive before the focus request, so the host screen already holds it when
        // its code box gets the focus.
        QCOMPARE(m_receiver.calls, (QStringList{QStringLiteral("code"), QStringLiteral("focus")}));
    } else {
        QVERIFY(m_receiver.calls.isEmpty());
    }
}

void TestProductLookup::emptyTableHandsNothing() {
    // Replaces the filled database from init() with an empty one. This has to happen before the
    // lookup is built on it.
    m_database = std::make_unique<TestDatabase>();
    ProductLookup lookup(m_database->db(), Mode::Till, m_receiver, m_programFolder.path());
    // Filtering and clearing are both run on no records, since either could leave a stale current
    // product behind.
    lookup.filter(QStringLiteral("PAR"));
    lookup.clearFilter();

    QVERIFY(!lookup.hasCurrent());
    QVERIFY(!lookup.keyPressed(Qt::Key_F3));
    QVERIFY(m_receiver.calls.isEmpty());
    // Without a product the texts are empty, not thirteen zeros or a price of zero.
    QCOMPARE(lookup.currentCodeText(), QString());
    QCOMPARE(lookup.currentPriceText(), QString());
    // No test creates sem_img.jpg, so the lookup names this path without requiring the file to be
    // there.
    QCOMPARE(lookup.pictureFile(),
             QDir(m_programFolder.path()).filePath(QStringLiteral("sem_img.jpg")));
}

void TestProductLookup::pictureToShow_data() {
    QTest::addColumn<QString>("picture");
    // True means pictureFile() must return no value, which tells the caller to leave the shown
    // picture alone. The shown column is then unused.
    QTest::addColumn<bool>("keepsPrevious");
    QTest::addColumn<QString>("shown");

    QTest::newRow("none: sem_img.jpg of the program folder")
        << QString() << false << QStringLiteral("sem_img.jpg");
    QTest::newRow("blank: sem_img.jpg")
        << QStringLiteral("  ") << false << QStringLiteral("sem_img.jpg");
    // The temporary folder's path is known only at run time, so {folder} marks where
    // pictureToShow() puts it in.
    QTest::newRow("existing file, absolute")
        << QStringLiteral("{folder}/fotos/capa.jpg") << false << QStringLiteral("fotos/capa.jpg");
    QTest::newRow("existing file, relative to the program folder")
        << QStringLiteral("fotos/capa.jpg") << false << QStringLiteral("fotos/capa.jpg");
    // antiga.jpg is never created, so the stored path leads to nothing.
    QTest::newRow("moved file: keep the previous picture")
        << QStringLiteral("{folder}/fotos/antiga.jpg") << true << QString();
    // The path exists, so a plain existence check would accept it; it must also be a file.
    QTest::newRow("a folder is no picture")
        << QStringLiteral("{folder}/fotos") << true << QString();
}

void TestProductLookup::pictureToShow() {
    QFETCH(QString, picture);
    QFETCH(bool, keepsPrevious);
    QFETCH(QString, shown);
    const QDir folder(m_programFolder.path());
    // mkpath() also succeeds when the folder is already there, as it is from the second row on.
    QVERIFY(folder.mkpath(QStringLiteral("fotos")));
    // An empty file is enough, because the lookup is asked only for a path and the picture is not
    // loaded here.
    QFile file(folder.filePath(QStringLiteral("fotos/capa.jpg")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    Builders(m_database->db())
        .product(77, {{QStringLiteral("Descricao"), QStringLiteral("COM FOTO")},
                      {QStringLiteral("FotoProduto"),
                       picture.replace(QStringLiteral("{folder}"), folder.path())}});
    ProductLookup lookup(m_database->db(), Mode::Till, m_receiver, folder.path());

    lookup.filter(QStringLiteral("COM FOTO"));

    QCOMPARE(lookup.currentCode(), 77.0);
    const std::optional<QString> shownFile = lookup.pictureFile();
    QCOMPARE(!shownFile.has_value(), keepsPrevious);
    // Both paths are brought to the same form before comparing, as the lookup may join folder and
    // file name differently.
    if (!keepsPrevious)
        QCOMPARE(QDir::cleanPath(*shownFile), folder.filePath(shown));
}

void TestProductLookup::plainCodeWithoutLeadingZeros_data() {
    QTest::addColumn<double>("code");
    QTest::addColumn<QString>("text");

    // Qt's default number format keeps six significant digits and would write this as 1e+13, so
    // the code must be written out in full.
    QTest::newRow("largest 13-digit code") << 9999999999999.0 << QStringLiteral("9999999999999");
    QTest::newRow("EAN-13") << Parafuso << QStringLiteral("7891234567895");
    QTest::newRow("just above int") << Cacarola << QStringLiteral("2147483648");
    QTest::newRow("short code") << 12.0 << QStringLiteral("12");
}

void TestProductLookup::plainCodeWithoutLeadingZeros() {
    QFETCH(double, code);
    // Called on the class itself, so no lookup or database record is involved. Unlike
    // currentCodeText(), the result has no padding: 12 stays "12".
    QTEST(ProductLookup::plainCode(code), "text");
}

// Runs with a QCoreApplication only, so the lookup has to work without widgets.
QTEST_GUILESS_MAIN(TestProductLookup)
#include "tst_productlookup.moc"
