/*
 * Checks the addresses built for parcel tracking and map look-ups, comparing their encoded form as
 * text so that a wrong escape shows up. The table-driven tests take their rows from the _data
 * function of the same name, and no request is sent. Most cases use made-up service addresses,
 * while defaultServices() goes through Settings. Each test builds its own AddressMap, because a
 * map remembers its last address and would carry it from one case to the next.
 */
#include <QTest>

#include "common/settings.h"
#include "web/core/addressmap.h"
#include "web/core/parceltracking.h"

namespace {

const QString TrackingService = QStringLiteral("http://rastreio.exemplo.com.br");
const QString MapService = QStringLiteral("https://mapas.exemplo.com.br");
// Both queries are written out again instead of taken from the classes' Query constants, so that a
// change there makes the tests fail.
const QString TrackingQuery =
    QStringLiteral("/sro_bin/txect01$.QueryList?P_LINGUA=001&P_TIPO=001&P_COD_UNI=");
const QString MapQuery = QStringLiteral("/maps?f=q&source=s_q&hl=pt-BR&geocode=&q=");

// The fully encoded form is plain ASCII, so fromLatin1 loses nothing and the escapes stay visible
// in the comparison.
QString sent(const QUrl& url) {
    return QString::fromLatin1(url.toEncoded());
}

} // namespace

class TestWebLookups : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void trackingAddress_data();
    void trackingAddress();
    void mapAddress_data();
    void mapAddress();
    void searchNeedsCityStateAndStreet_data();
    void searchNeedsCityStateAndStreet();
    void refusedSearchShowsTheLastMapAgain();
    void postalCodeAsShown_data();
    void postalCodeAsShown();
    void defaultServices();
    void stateList();
};

void TestWebLookups::trackingAddress_data() {
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("address");

    QTest::newRow("code as typed")
        << TrackingService << QStringLiteral("RA123456789BR")
        << TrackingService + TrackingQuery + QStringLiteral("RA123456789BR");
    // Nothing is refused here: the address simply ends at "P_COD_UNI=".
    QTest::newRow("empty code goes to the service as it is")
        << TrackingService << QString() << TrackingService + TrackingQuery;
    // The closing slash must go, or the path would begin with "//sro_bin".
    QTest::newRow("service address with a closing slash")
        << TrackingService + QStringLiteral("/") << QStringLiteral("SS987654321BR")
        << TrackingService + TrackingQuery + QStringLiteral("SS987654321BR");
    QTest::newRow("service address without scheme")
        << QStringLiteral("rastreio.exemplo.com.br") << QStringLiteral("AB1")
        << TrackingService + TrackingQuery + QStringLiteral("AB1");
    // Sent raw, "&" would begin a second P_TIPO parameter and "#" would cut the rest off as a
    // fragment; encoded as %26 and %23 they remain part of the code.
    QTest::newRow("separators stay inside the code")
        << TrackingService << QStringLiteral("AB 12&P_TIPO=9#X")
        << TrackingService + TrackingQuery + QStringLiteral("AB%2012%26P_TIPO%3D9%23X");
}

void TestWebLookups::trackingAddress() {
    QFETCH(QString, service);
    QFETCH(QString, code);
    QFETCH(QString, address);
    QCOMPARE(sent(ParcelTracking(service).address(code)), address);
}

void TestWebLookups::mapAddress_data() {
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("street");
    QTest::addColumn<QString>("searchText");
    QTest::addColumn<QString>("address");

    // The plain case: each space becomes %20, while the hyphen needs no escape.
    QTest::newRow("GOIANIA - GO RUA 10")
        << QStringLiteral("GOIANIA") << QStringLiteral("GO") << QStringLiteral("RUA 10")
        << QStringLiteral("GOIANIA - GO RUA 10")
        << MapService + MapQuery + QStringLiteral("GOIANIA%20-%20GO%20RUA%2010");
    // Each accented capital takes two bytes in UTF-8, hence two escapes: "Ã" is sent as %C3%83.
    QTest::newRow("accents as UTF-8")
        << QStringLiteral("SÃO PAULO") << QStringLiteral("SP") << QStringLiteral("AV. SÃO JOÃO")
        << QStringLiteral("SÃO PAULO - SP AV. SÃO JOÃO")
        << MapService + MapQuery +
               QStringLiteral("S%C3%83O%20PAULO%20-%20SP%20AV.%20S%C3%83O%20JO%C3%83O");
    // The plus sign matters too: many servers read a bare "+" in a query as a space, so it has to
    // travel as %2B.
    QTest::newRow("characters that would end the value")
        << QStringLiteral("BELÉM") << QStringLiteral("PA") << QStringLiteral("TV. 14 & 15 #2 +A=B")
        << QStringLiteral("BELÉM - PA TV. 14 & 15 #2 +A=B")
        << MapService + MapQuery +
               QStringLiteral("BEL%C3%89M%20-%20PA%20TV.%2014%20%26%2015%20%232%20%2BA%3DB");
}

// Checks the readable text and the encoded address separately, so a failure tells whether the
// joining or the encoding broke, then that the accepted search was remembered.
void TestWebLookups::mapAddress() {
    QFETCH(QString, city);
    QFETCH(QString, state);
    QFETCH(QString, street);
    QFETCH(QString, searchText);
    QFETCH(QString, address);

    QCOMPARE(AddressMap::searchText(city, state, street), searchText);
    AddressMap map(MapService);
    const AddressMap::Search search = map.search(city, state, street);
    QVERIFY(search.refusal.isEmpty());
    QCOMPARE(sent(search.address), address);
    QCOMPARE(map.lastAddress(), search.address);
}

// Each row spoils a single field and leaves the other two good, so the refusal can come from that
// field alone.
void TestWebLookups::searchNeedsCityStateAndStreet_data() {
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("street");

    QTest::newRow("state left at UF")
        << QStringLiteral("GOIANIA") << QStringLiteral("UF") << QStringLiteral("RUA 10");
    QTest::newRow("no city") << QStringLiteral("") << QStringLiteral("GO")
                             << QStringLiteral("RUA 10");
    QTest::newRow("no street") << QStringLiteral("GOIANIA") << QStringLiteral("GO")
                               << QStringLiteral("");
    QTest::newRow("state erased") << QStringLiteral("GOIANIA") << QStringLiteral("")
                                  << QStringLiteral("RUA 10");
    // Three spaces are not an empty string; this row and the next pass only because the check
    // trims first.
    QTest::newRow("only blanks in the city")
        << QStringLiteral("   ") << QStringLiteral("GO") << QStringLiteral("RUA 10");
    QTest::newRow("only blanks in the street")
        << QStringLiteral("GOIANIA") << QStringLiteral("GO") << QStringLiteral("  ");
}

// The message is spelled out here, so a change to the wording in AddressMap has to be made in both
// places.
void TestWebLookups::searchNeedsCityStateAndStreet() {
    QFETCH(QString, city);
    QFETCH(QString, state);
    QFETCH(QString, street);

    AddressMap map(MapService);
    const AddressMap::Search search = map.search(city, state, street);
    QCOMPARE(search.refusal,
             QStringLiteral("Preencha os campos acima para pesquisar! Cidade, UF e Rua"));
    // Nothing was shown before: there is no map to show again.
    QVERIFY(search.address.isEmpty());
    QVERIFY(map.lastAddress().isEmpty());
}

void TestWebLookups::refusedSearchShowsTheLastMapAgain() {
    AddressMap map(MapService);
    // Kept as a copy: a reference from lastAddress() would follow later searches and prove
    // nothing.
    const QUrl goiania =
        map.search(QStringLiteral("GOIANIA"), QStringLiteral("GO"), QStringLiteral("RUA 10"))
            .address;
    // A different city with the state still at "UF": the answer must carry the GOIANIA map, not
    // one for ANAPOLIS.
    const AddressMap::Search refused =
        map.search(QStringLiteral("ANAPOLIS"), QStringLiteral("UF"), QStringLiteral("RUA 2"));
    QVERIFY(!refused.refusal.isEmpty());
    QCOMPARE(refused.address, goiania);

    // A postal-code map is a map built in the window too.
    const QUrl byPostalCode = map.searchPostalCode(QStringLiteral("74000-000")).address;
    // The empty city forces a refusal, which now returns the postal-code map in place of the
    // GOIANIA one; the refusal itself does not alter lastAddress().
    QCOMPARE(map.search({}, QStringLiteral("GO"), QStringLiteral("RUA 10")).address, byPostalCode);
    QCOMPARE(map.lastAddress(), byPostalCode);
}

// The expected column holds only the encoded value; the test puts the service and query in front
// of it.
void TestWebLookups::postalCodeAsShown_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("query");

    QTest::newRow("whole code") << QStringLiteral("74000-000") << QStringLiteral("74000-000");
    QTest::newRow("suffix not typed")
        << QStringLiteral("74000-___") << QStringLiteral("74000-%20%20%20");
    // Even an untouched box is searched: five blanks, the hyphen and three blanks, with no
    // refusal.
    QTest::newRow("nothing typed")
        << QStringLiteral("_____-___") << QStringLiteral("%20%20%20%20%20-%20%20%20");
}

// Leaves out the second argument, so the default "_" is what marks an unfilled place.
void TestWebLookups::postalCodeAsShown() {
    QFETCH(QString, shown);
    QFETCH(QString, query);
    AddressMap map(MapService);
    const AddressMap::Search search = map.searchPostalCode(shown);
    QVERIFY(search.refusal.isEmpty());
    QCOMPARE(sent(search.address), MapService + MapQuery + query);
}

// Covers the constructors taking Settings, and with them that each class reads its own key:
// swapped keys would swap the two hosts.
void TestWebLookups::defaultServices() {
    const Settings settings;
    QCOMPARE(sent(ParcelTracking(settings).address(QStringLiteral("RA1BR"))),
             QStringLiteral("http://websro.correios.com.br") + TrackingQuery +
                 QStringLiteral("RA1BR"));
    QCOMPARE(sent(AddressMap(settings).address(QStringLiteral("GO"))),
             QStringLiteral("https://maps.google.com.br") + MapQuery + QStringLiteral("GO"));
}

// Splitting at the spaces gives 27 entries, and QCOMPARE checks their order as well as their
// content.
void TestWebLookups::stateList() {
    const QStringList expected =
        QStringLiteral("AC AL AM AP BA CE DF ES GO MA MG MS MT PA PB PE PI "
                       "PR RJ RN RO RR RS SC SE SP TO")
            .split(QLatin1Char(' '));
    QCOMPARE(AddressMap::states(), expected);
}

// QString and QUrl need no window system, so the test runs without a display.
QTEST_GUILESS_MAIN(TestWebLookups)
#include "tst_weblookups.moc"
