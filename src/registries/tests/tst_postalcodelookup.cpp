/*
 * Runs PostalCodeLookup against a local HTTP server and checks both sides of the exchange: the
 * request target it sends and the result it builds from the reply. A test loads the server with
 * one canned reply, runs the lookup, then reads ok, error and fields from the returned result. The
 * _data functions fill tables, and the test of the same name runs once for each row. Most lookups
 * get an address and a timeout directly; the timeout test goes through Settings instead.
 */
#include <QNetworkProxy>
#include <QTest>

#include "common/settings.h"
#include "registries/core/postalcodelookup.h"
#include "support/localhttpserver.h"

namespace {

const QString Cep = QStringLiteral("13010-000");

struct Address {
    QString street;
    QString district;
    QString city;
    QString state;
};

// A missing key and an empty value both come out as an empty string, so this cannot tell them
// apart. The caller compares the list of keys first for that reason.
Address addressOf(const PostalCodeLookup::Result& result) {
    const auto field = [&result](const char* name) {
        return result.fields.value(QString::fromLatin1(name)).toString();
    };
    // The braces fill Address by position, so the order must follow its members. The district is
    // read from the key CARRO, where the lookup puts the reply's bairro.
    return {field("Endereco"), field("CARRO"), field("Cidade"), field("UF")};
}

} // namespace

class TestPostalCodeLookup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fillsAddressFromReply_data();
    void fillsAddressFromReply();
    void sendsCepAsTyped_data();
    void sendsCepAsTyped();
    void reportsFailures_data();
    void reportsFailures();
    void timesOutOnSilentService();
};

void TestPostalCodeLookup::initTestCase() {
    // The local server must be reached directly, whatever proxy the machine has.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

void TestPostalCodeLookup::fillsAddressFromReply_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("street");
    QTest::addColumn<QString>("district");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("state");

    // The street is tipo_logradouro and logradouro joined by one blank: Rua and das+Flores give
    // Rua das Flores, each plus sign being read as a blank.
    QTest::newRow("service example")
        << QByteArray("resultado=1&resultado_txt=sucesso+-+cep+completo&uf=SP&cidade=Campinas&"
                      "bairro=Centro&tipo_logradouro=Rua&logradouro=das+Flores")
        << QStringLiteral("Rua das Flores") << QStringLiteral("Centro")
        << QStringLiteral("Campinas") << QStringLiteral("SP");
    QTest::newRow("names in any case")
        << QByteArray("UF=RJ&Cidade=Niter%F3i&BAIRRO=Icara%ED&Tipo_Logradouro=Avenida&"
                      "LOGRADOURO=Sete+de+Setembro")
        << QStringLiteral("Avenida Sete de Setembro") << QStringLiteral("Icaraí")
        << QStringLiteral("Niterói") << QStringLiteral("RJ");
    // The codes 80, 93, 94 and 96 are printable in Windows-1252 but control characters in Latin-1,
    // so this row fails if the reply is decoded as Latin-1. Hex digits count in either case: %E3
    // and %e3 both give ã.
    QTest::newRow("windows-1252 codes")
        << QByteArray("tipo_logradouro=Pra%E7a&logradouro=S%E3o+Jo%E3o+%96+%93Velha%94&"
                      "bairro=%C1gua+Fria+%80&cidade=S%e3o+Paulo&uf=SP")
        << QStringLiteral("Praça São João – “Velha”") << QStringLiteral("Água Fria €")
        << QStringLiteral("São Paulo") << QStringLiteral("SP");
    // A percent sign with no hex digit after it is dropped alone, one with a single hex digit
    // takes that digit along, and %00 leaves nothing. So A%ZZB%00C%4GD becomes A, ZZ, B, C, GD.
    QTest::newRow("bad escapes dropped")
        << QByteArray("tipo_logradouro=Rua&logradouro=A%ZZB%00C%4GD&bairro=Centro%&cidade=Vila%4&"
                      "uf=MG%")
        << QStringLiteral("Rua AZZBCGD") << QStringLiteral("Centro") << QStringLiteral("Vila")
        << QStringLiteral("MG");
    // The reply is decoded before it is split: %26 and %3D turn into a real & and =, so the city
    // comes out of what was sent as part of bairro.
    QTest::newRow("escaped separators split after decoding")
        << QByteArray("bairro=Centro%26cidade%3DSantos&uf=SP") << QString()
        << QStringLiteral("Centro") << QStringLiteral("Santos") << QStringLiteral("SP");
    // Without a type the street must not start with a blank, and the line end after SP must not
    // stay in the state.
    QTest::newRow("street name without type")
        << QByteArray("logradouro=das+Flores&uf=SP\r\n") << QStringLiteral("das Flores")
        << QString() << QString() << QStringLiteral("SP");
    // A code the service does not know is not a failure: ok stays true and the four fields come
    // back empty.
    QTest::newRow("unknown postal code")
        << QByteArray("resultado=0&resultado_txt=erro+-+cep+nao+encontrado") << QString()
        << QString() << QString() << QString();
    QTest::newRow("empty reply") << QByteArray() << QString() << QString() << QString()
                                 << QString();
}

void TestPostalCodeLookup::fillsAddressFromReply() {
    QFETCH(QByteArray, reply);
    LocalHttpServer server;
    QVERIFY(server.isListening());
    server.setReply({200, "OK", reply});

    const PostalCodeLookup::Result result = PostalCodeLookup(server.url(), 5000).lookup(Cep);

    QVERIFY2(result.ok, qPrintable(result.error));
    // The keys are compared in sorted order, and the four must be there for every row, even when
    // the reply is empty.
    QCOMPARE(result.fields.keys(), (QStringList{QStringLiteral("CARRO"), QStringLiteral("Cidade"),
                                                QStringLiteral("Endereco"), QStringLiteral("UF")}));
    const Address address = addressOf(result);
    QTEST(address.street, "street");
    QTEST(address.district, "district");
    QTEST(address.city, "city");
    QTEST(address.state, "state");
}

void TestPostalCodeLookup::sendsCepAsTyped_data() {
    QTest::addColumn<QString>("basePath");
    QTest::addColumn<QString>("cep");
    QTest::addColumn<QByteArray>("target");

    // An empty path and a lone slash must both give exactly one slash before web_cep.php.
    QTest::newRow("root without slash")
        << QString() << Cep << QByteArray("/web_cep.php?cep=13010-000&formato=query_string");
    QTest::newRow("root with slash")
        << QStringLiteral("/") << Cep
        << QByteArray("/web_cep.php?cep=13010-000&formato=query_string");
    QTest::newRow("service in a folder")
        << QStringLiteral("/servicos/cep") << QStringLiteral("01310-100")
        << QByteArray("/servicos/cep/web_cep.php?cep=01310-100&formato=query_string");
    // The code is sent as it stands, mask blanks included; the lookup neither checks nor shortens
    // it.
    QTest::newRow("unfinished cep with mask blanks")
        << QString() << QStringLiteral("130__-___")
        << QByteArray("/web_cep.php?cep=130__-___&formato=query_string");
}

void TestPostalCodeLookup::sendsCepAsTyped() {
    QFETCH(QString, basePath);
    QFETCH(QString, cep);
    LocalHttpServer server;
    server.setReply({200, "OK", "uf=SP"});
    QUrl base = server.url();
    base.setPath(basePath);

    QVERIFY(PostalCodeLookup(base, 5000).lookup(cep).ok);

    QFETCH(QByteArray, target);
    // Comparing the whole list also proves that the lookup made a single request.
    QCOMPARE(server.targets(), QList<QByteArray>{target});
}

void TestPostalCodeLookup::reportsFailures_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reason");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("error");

    QTest::newRow("page not found")
        << 404 << QByteArray("Not Found") << false
        << QStringLiteral("Erro na consulta do CEP: HTTP 404 Not Found");
    QTest::newRow("server error") << 500 << QByteArray("Internal Server Error") << false
                                  << QStringLiteral(
                                         "Erro na consulta do CEP: HTTP 500 Internal Server Error");
    QTest::newRow("connection refused")
        << 0 << QByteArray() << true
        << QStringLiteral("Erro na consulta do CEP: Connection refused");
}

void TestPostalCodeLookup::reportsFailures() {
    QFETCH(int, status);
    QFETCH(QByteArray, reason);
    QFETCH(bool, refused);
    LocalHttpServer server;
    // An error page that looks like an answer must not fill anything.
    server.setReply({status, reason, "uf=SP&cidade=Campinas"});
    QUrl base = server.url();
    // Status and reason play no part in this case, because the request goes to a closed port and
    // never reaches the server.
    if (refused)
        base.setPort(LocalHttpServer::closedPort());

    const PostalCodeLookup::Result result = PostalCodeLookup(base, 5000).lookup(Cep);

    QVERIFY(!result.ok);
    QTEST(result.error, "error");
    QVERIFY(result.fields.isEmpty());
}

void TestPostalCodeLookup::timesOutOnSilentService() {
    LocalHttpServer server;
    // The last member keeps the server from answering, so the lookup can end only by its own
    // timeout of 200 ms, set below.
    server.setReply({200, "OK", "uf=SP", true});
    Settings settings;
    settings.setValue(Settings::PostalCodeServiceUrl, server.url().toString());
    settings.setValue(Settings::PostalCodeTimeoutMs, 200);

    const PostalCodeLookup::Result result = PostalCodeLookup(settings).lookup(Cep);

    QVERIFY(!result.ok);
    QCOMPARE(result.error,
             QStringLiteral("Erro na consulta do CEP: o serviço não respondeu a tempo."));
    QVERIFY(result.fields.isEmpty());
    // The request did arrive, so the error comes from waiting for the reply and not from a failed
    // connection, and the lookup did not try again.
    QCOMPARE(server.targets().size(), 1);
}

QTEST_GUILESS_MAIN(TestPostalCodeLookup)
#include "tst_postalcodelookup.moc"
