/*
 * Checks the stored PIX settings and the editor that changes them, against a new test database for
 * each run. PixSettings keeps the values in one row of configPix and makes charges from them, with
 * the company's name and city standing in for empty ones. PixSettingsEditor holds what was typed
 * until save, which checks it and then either writes the row or refuses with a message and the
 * field concerned. The tests count rows and read through a separate PixSettings or a second
 * editor, so that values merely held in memory do not pass for stored ones.
 */
#include <QTest>

#include "data/query.h"
#include "pix/core/pixpayload.h"
#include "pix/core/pixsettings.h"
#include "pix/core/pixsettingseditor.h"
#include "support/testdatabase.h"

#include <memory>

class TestPixSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void freshDatabaseHasNoKey();
    void valuesAreKeptInOneRowCutToWidth();
    void nameAndCityDefaultToTheCompanys_data();
    void nameAndCityDefaultToTheCompanys();
    void noChargeWithoutKeyOrAmount();
    void printoutsFollowTheirSetting();
    void editorSavesTheKeyAsTheBankLooksItUp();
    void editorRefusesAndWritesNothing_data();
    void editorRefusesAndWritesNothing();
    void editorNamesTheKindTyped_data();
    void editorNamesTheKindTyped();

private:
    void setCompany(const QString& name, const QString& city);
    int rows() const;

    // Made in init and dropped in cleanup, which Qt Test calls around every test function and,
    // where there is a data table, around every row. Nothing written by one row is seen by the
    // next, which is why the row counts can start from zero.
    std::unique_ptr<TestDatabase> m_test;
};

void TestPixSettings::init() {
    m_test = std::make_unique<TestDatabase>();
}

void TestPixSettings::cleanup() {
    m_test.reset();
}

// Inserts a row and does not replace one, so a test calls it once at most. Tests that don't call
// it leave the company table as TestDatabase made it.
void TestPixSettings::setCompany(const QString& name, const QString& city) {
    m_test->db().insertRow(QStringLiteral("empresa"),
                           {{QStringLiteral("Empresa"), name}, {QStringLiteral("Cidade"), city}});
}

// Looks past PixSettings at the table itself, to tell "no row yet" from a row of empty values.
int TestPixSettings::rows() const {
    return Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"configPix\""))
        .toInt();
}

void TestPixSettings::freshDatabaseHasNoKey() {
    const PixSettings::Values values = PixSettings(m_test->db()).read();
    QCOMPARE(values.key, QString());
    QCOMPARE(values.receiverName, QString());
    QCOMPARE(values.receiverCity, QString());
    // With nothing stored the printouts are on: a shop that only enters a key gets the code
    // printed.
    QVERIFY(values.onPrintouts);
    // Reading must not create the row as a side effect.
    QCOMPARE(rows(), 0);
}

void TestPixSettings::valuesAreKeptInOneRowCutToWidth() {
    // Built before the writes and read after them, so it shows that read() goes to the database
    // each time and keeps no old values.
    PixSettings settings(m_test->db());
    // The second write must replace this one completely: the row count stays 1 and none of the
    // longer name is left behind.
    PixSettings::write(m_test->db(), {QStringLiteral("52998224725"), QString(30, QLatin1Char('N')),
                                      QString(20, QLatin1Char('C')), false});
    PixSettings::write(m_test->db(), {QStringLiteral("loja@example.com.br"), QStringLiteral("LOJA"),
                                      QStringLiteral("NATAL"), false});
    QCOMPARE(rows(), 1);
    PixSettings::Values values = settings.read();
    QCOMPARE(values.key, QStringLiteral("loja@example.com.br"));
    QCOMPARE(values.receiverName, QStringLiteral("LOJA"));
    QVERIFY(!values.onPrintouts);

    PixSettings::write(m_test->db(), {QStringLiteral("52998224725"), QString(30, QLatin1Char('N')),
                                      QString(20, QLatin1Char('C')), true});
    values = settings.read();
    // 30 letters are stored as 25 and 20 as 15, the widths a payload allows for name and city.
    QCOMPARE(values.receiverName, QString(25, QLatin1Char('N')));
    QCOMPARE(values.receiverCity, QString(15, QLatin1Char('C')));
    QVERIFY(values.onPrintouts);
    // The flag is stored as the letter S, read here from the column itself because read() would
    // hide the stored form.
    QCOMPARE(Query::scalar(m_test->db(), QStringLiteral("SELECT \"ImprimirQr\" FROM \"configPix\""))
                 .toString(),
             QStringLiteral("S"));
}

void TestPixSettings::nameAndCityDefaultToTheCompanys_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("carriedName");
    QTest::addColumn<QString>("carriedCity");
    // The company's values are treated like typed ones, without accents, in capitals and cut: the
    // name ends inside BARRA at 25 characters, and the city loses VISTA at 15.
    QTest::newRow("left empty: the company's")
        << QString() << QString() << QStringLiteral("CONFECCOES SAO JOAO DA BA")
        << QStringLiteral("SAO JOAO DA BOA");
    QTest::newRow("set: their own") << QStringLiteral("Maria Souza") << QStringLiteral("Campinas")
                                    << QStringLiteral("MARIA SOUZA") << QStringLiteral("CAMPINAS");
}

void TestPixSettings::nameAndCityDefaultToTheCompanys() {
    QFETCH(QString, name);
    QFETCH(QString, city);
    QFETCH(QString, carriedName);
    QFETCH(QString, carriedCity);
    setCompany(QStringLiteral("Confecções São João da Barra Ltda"),
               QStringLiteral("São João da Boa Vista"));
    PixSettings settings(m_test->db());
    // Name and city are written here as typed, accents and case included; the conversion shows up
    // in the charge made from them.
    PixSettings::write(m_test->db(), {QStringLiteral("52998224725"), name, city, true});
    const std::optional<PixCharge> charge = settings.charge(25.0, QStringLiteral("VENDA000007"));
    QVERIFY(charge);
    const PixPayload::Reading reading = PixPayload::parse(charge->payload());
    QVERIFY2(reading.valid(), qPrintable(reading.error));
    QCOMPARE(reading.charge.receiverName, carriedName);
    QCOMPARE(reading.charge.receiverCity, carriedCity);
    QCOMPARE(reading.charge.key, QStringLiteral("52998224725"));
    QCOMPARE(reading.charge.transactionId, QStringLiteral("VENDA000007"));
    QCOMPARE(*reading.charge.amount, 25.0);
}

void TestPixSettings::noChargeWithoutKeyOrAmount() {
    setCompany(QStringLiteral("Loja"), QStringLiteral("Natal"));
    PixSettings settings(m_test->db());
    // No row exists yet; the next step has a row whose key is empty. Both must give no charge.
    QVERIFY(!settings.charge(10.0, QString()));
    // Name and city are filled in, and the company has both as well, so the key is the only thing
    // missing.
    PixSettings::write(m_test->db(),
                       {QString(), QStringLiteral("Loja"), QStringLiteral("Natal"), true});
    QVERIFY(!settings.charge(10.0, QString()));
    PixSettings::write(m_test->db(), {QStringLiteral("52998224725"), QString(), QString(), true});
    // Shows that the settings are complete, so that the two refusals after it can only come from
    // the amount.
    QVERIFY(settings.charge(10.0, QString()));
    QVERIFY(!settings.charge(0.0, QString()));
    QVERIFY(!settings.charge(-1.0, QString()));
}

void TestPixSettings::printoutsFollowTheirSetting() {
    setCompany(QStringLiteral("Loja"), QStringLiteral("Natal"));
    PixSettings settings(m_test->db());
    PixSettings::write(m_test->db(), {QStringLiteral("52998224725"), QString(), QString(), false});
    // charge() pays no attention to the printout setting; printedCharge() alone obeys it. Code
    // that shows a charge elsewhere than on paper goes through the first.
    QVERIFY(settings.charge(10.0, QString()));
    QVERIFY(!settings.printedCharge(10.0, QString()));
    PixSettings::write(m_test->db(), {QStringLiteral("52998224725"), QString(), QString(), true});
    QVERIFY(settings.printedCharge(10.0, QString()));
}

void TestPixSettings::editorSavesTheKeyAsTheBankLooksItUp() {
    PixSettingsEditor editor(m_test->db());
    editor.load();
    QVERIFY(!editor.isModified());
    editor.setKey(QStringLiteral("+55 (11) 98765-4321"));
    editor.setReceiverName(QStringLiteral("José Peças"));
    editor.setOnPrintouts(false);
    QVERIFY(editor.isModified());
    // The setters change only the editor's copy; the table stays empty until save.
    QCOMPARE(rows(), 0);
    // The company's name and city stand in for the city left empty.
    const PixSettingsEditor::Refusal refusal =
        editor.save(QStringLiteral("Auto Peças"), QStringLiteral("Ribeirão Preto"));
    QVERIFY2(!refusal.refused(), qPrintable(refusal.message));
    QVERIFY(!editor.isModified());
    // After a save the editor holds the stored forms and no longer what was typed: punctuation is
    // gone from the phone and accents from the name.
    QCOMPARE(editor.values().key, QStringLiteral("+5511987654321"));
    QCOMPARE(editor.values().receiverName, QStringLiteral("JOSE PECAS"));
    // The company's city served for the check but is not copied into the settings. Left empty, it
    // goes on following the company's city if that changes later.
    QCOMPARE(editor.values().receiverCity, QString());

    const PixSettings::Values stored = PixSettings(m_test->db()).read();
    QCOMPARE(stored.key, QStringLiteral("+5511987654321"));
    QCOMPARE(stored.receiverName, QStringLiteral("JOSE PECAS"));
    QCOMPARE(stored.receiverCity, QString());
    QVERIFY(!stored.onPrintouts);
    // The default is shown in the form the code carries, without accents and in capitals. This one
    // has 14 characters, so nothing is cut.
    QCOMPARE(PixSettingsEditor::defaultCity(QStringLiteral("Ribeirão Preto")),
             QStringLiteral("RIBEIRAO PRETO"));

    // A second editor has only the database to read from, so it proves what a reopened screen
    // would show.
    PixSettingsEditor again(m_test->db());
    again.load();
    QCOMPARE(again.values().key, QStringLiteral("+5511987654321"));
    QVERIFY(!again.values().onPrintouts);
}

void TestPixSettings::editorRefusesAndWritesNothing_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("companyName");
    QTest::addColumn<QString>("companyCity");
    QTest::addColumn<QString>("message");
    // The field travels as an int, which QFETCH can handle without the enum being declared to Qt's
    // metatype system.
    QTest::addColumn<int>("field");
    const int key = int(PixSettingsEditor::Field::Key);
    // In the key rows the company's name and city are good, so nothing but the key can cause the
    // refusal.
    QTest::newRow("a CPF with a wrong digit")
        << QStringLiteral("529.982.247-24") << QString() << QString() << QStringLiteral("Loja")
        << QStringLiteral("Natal") << PixKey::CpfMessage << key;
    QTest::newRow("a phone without +55")
        << QStringLiteral("(11) 3333-4444") << QString() << QString() << QStringLiteral("Loja")
        << QStringLiteral("Natal") << PixKey::PhoneMessage << key;
    // The company's name is a single blank, which counts as empty, so the fallback fails too.
    QTest::newRow("no name anywhere")
        << QStringLiteral("52998224725") << QString() << QString() << QStringLiteral(" ")
        << QStringLiteral("Natal") << PixSettingsEditor::NoNameMessage
        << int(PixSettingsEditor::Field::Name);
    // The name is given here, so the check gets past it and stops at the city.
    QTest::newRow("no city anywhere")
        << QStringLiteral("52998224725") << QStringLiteral("Loja") << QString() << QString()
        << QString() << PixSettingsEditor::NoCityMessage << int(PixSettingsEditor::Field::City);
}

void TestPixSettings::editorRefusesAndWritesNothing() {
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(QString, city);
    QFETCH(QString, companyName);
    QFETCH(QString, companyCity);
    QFETCH(QString, message);
    QFETCH(int, field);
    PixSettingsEditor editor(m_test->db());
    editor.load();
    editor.setKey(key);
    editor.setReceiverName(name);
    editor.setReceiverCity(city);
    const PixSettingsEditor::Refusal refusal = editor.save(companyName, companyCity);
    QVERIFY(refusal.refused());
    QCOMPARE(refusal.message, message);
    QCOMPARE(int(refusal.field), field);
    // A refused save leaves the editor modified and the key exactly as typed, dots and dash
    // included, so the user can correct it where it stands.
    QVERIFY(editor.isModified());
    QCOMPARE(editor.values().key, key);
    QCOMPARE(rows(), 0);
}

void TestPixSettings::editorNamesTheKindTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kind");
    QTest::newRow("nothing") << QString() << QString();
    QTest::newRow("CPF") << QStringLiteral("529.982.247-25") << QStringLiteral("CPF");
    QTest::newRow("CNPJ") << QStringLiteral("11.222.333/0001-81") << QStringLiteral("CNPJ");
    QTest::newRow("e-mail") << QStringLiteral("a@b.com") << QStringLiteral("E-mail");
    QTest::newRow("phone") << QStringLiteral("+5511987654321") << QStringLiteral("Telefone");
    QTest::newRow("random") << QStringLiteral("123e4567-e12b-12d1-a456-426655440000")
                            << QStringLiteral("Chave aleatória");
    // Six digits are no key yet. An unfinished key has an empty kind, the same as no key, so the
    // kind can be asked for while the user is still typing.
    QTest::newRow("half a CPF") << QStringLiteral("529.982") << QString();
}

void TestPixSettings::editorNamesTheKindTyped() {
    QFETCH(QString, typed);
    QFETCH(QString, kind);
    // No load() is needed: the kind depends only on the key just set.
    PixSettingsEditor editor(m_test->db());
    editor.setKey(typed);
    QCOMPARE(editor.keyKind(), kind);
}

QTEST_GUILESS_MAIN(TestPixSettings)
#include "tst_pixsettings.moc"
