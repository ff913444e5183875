/*
 * Drives a real TF_Empresa window by typing and clicking, then compares its widgets with what
 * reached `configPix` and `empresa`. Each test gets a new TestContext and builds its own window on
 * it; a setting the window should show must be written before the window is built. A warning
 * expected from "Salvar" is announced before the click, because it is raised while the click is
 * handled.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "data/query.h"
#include "pix/core/pixkey.h"
#include "pix/core/pixsettings.h"
#include "pix/core/pixsettingseditor.h"
#include "registries/ui/tf_empresa.h"
#include "support/childwidget.h"
#include "support/testcontext.h"
#include "support/typing.h"

#include <memory>

// The PIX part of the company window: its boxes reach the settings through the window's
// "Salvar", which refuses a key that fails its rule and saves nothing then.
class TestCompanyPix : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void refusedKeySavesNothingAndTakesTheFocus_data();
    void refusedKeySavesNothingAndTakesTheFocus();
    void acceptedKeyIsSavedWithTheCompany();
    void emptyNameAndCityShowTheCompanys();
    void storedSettingsAreShown();
    void missingReceiverCityIsAskedFor();

private:
    // The name is pasted into the SQL as a quoted identifier, so it has to be a column name
    // exactly as the table spells it. Without a row the result is an empty string.
    QString stored(const char* field) const;
    std::unique_ptr<TestContext> m_test;
};

void TestCompanyPix::init() {
    m_test = std::make_unique<TestContext>();
}

void TestCompanyPix::cleanup() {
    // Has to come before the reset, as the messages belong to the context.
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_test.reset();
}

QString TestCompanyPix::stored(const char* field) const {
    return Query::scalar(
               m_test->db(),
               QStringLiteral("SELECT \"%1\" FROM \"configPix\"").arg(QString::fromLatin1(field)))
        .toString();
}

void TestCompanyPix::refusedKeySavesNothingAndTakesTheFocus_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("message");
    // The last check digit should be 5: the weighted sum of the ten digits before it is 347, and
    // 3470 mod 11 is 5. The key ends in 4, so only the check digit can give it away.
    QTest::newRow("CPF with a wrong digit")
        << QStringLiteral("529.982.247-24") << PixKey::CpfMessage;
    // One more than the valid 11.222.333/0001-81 used further down, so the shape is right and just
    // the check digit fails.
    QTest::newRow("CNPJ with a wrong digit")
        << QStringLiteral("11.222.333/0001-82") << PixKey::CnpjMessage;
    QTest::newRow("e-mail without a domain") << QStringLiteral("loja@") << PixKey::EmailMessage;
    // A well-formed number, but with country code +1 instead of +55.
    QTest::newRow("phone of another country")
        << QStringLiteral("+1 212 555-1234") << PixKey::PhoneMessage;
    // The last group has 10 characters where a UUID has 12.
    QTest::newRow("random key cut short")
        << QStringLiteral("123e4567-e12b-12d1-a456-4266554400") << PixKey::RandomMessage;
    // Resembles none of the key kinds, so the general message is given instead of one for a
    // certain kind.
    QTest::newRow("a word") << QStringLiteral("pix da loja") << PixKey::UnknownMessage;
}

void TestCompanyPix::refusedKeySavesNothingAndTakesTheFocus() {
    QFETCH(QString, key);
    QFETCH(QString, message);
    TF_Empresa window(m_test->context());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* save = childWidget<QPushButton>(window, "BtSalvar");
    auto* name = childWidget<QLineEdit>(window, "EdEmpresa");
    auto* keyBox = childWidget<QLineEdit>(window, "EdChavePix");
    // A name and a city are typed so that the company has changes waiting too; the refusal must
    // hold these back along with the key.
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("LOJA"));
    QTest::keyClicks(childWidget<QLineEdit>(window, "EdCidade"), QStringLiteral("Natal"));
    keyBox->setFocus();
    QTest::keyClicks(keyBox, key);
    // The key is judged on saving, not while typing: the button is enabled although the key is
    // wrong. The label just stays empty, as no kind was recognised.
    QVERIFY(save->isEnabled());
    QCOMPARE(childWidget<QLabel>(window, "LabTipoChave")->text(), QString());

    m_test->messages().expect(message, QStringLiteral("Atenção"), Messages::Icon::Warning);
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), keyBox);
    // Still enabled, because the refused changes remain in the boxes and can be corrected.
    QVERIFY(save->isEnabled());
    QCOMPARE(
        Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"configPix\"")).toInt(),
        0);
    // The company's row must not be written either, so the key has to be checked before anything
    // is posted.
    QCOMPARE(
        Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"empresa\"")).toInt(), 0);
}

void TestCompanyPix::acceptedKeyIsSavedWithTheCompany() {
    TF_Empresa window(m_test->context());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* save = childWidget<QPushButton>(window, "BtSalvar");
    auto* keyBox = childWidget<QLineEdit>(window, "EdChavePix");
    auto* name = childWidget<QLineEdit>(window, "EdEmpresa");
    name->setFocus();
    typeText(name, QStringLiteral("Ótica São Luís"));
    typeText(childWidget<QLineEdit>(window, "EdCidade"), QStringLiteral("São Luís"));
    keyBox->setFocus();
    QTest::keyClicks(keyBox, QStringLiteral("529.982.247-25"));
    // The kind is recognised with the punctuation still in the box; this happens before any save.
    QCOMPARE(childWidget<QLabel>(window, "LabTipoChave")->text(), QStringLiteral("CPF"));
    // Enter goes on to the receiver's name.
    QTest::keyClick(keyBox, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), childWidget<QLineEdit>(window, "EdNomeRecebedor"));
    auto* printed = childWidget<QCheckBox>(window, "CbImprimirQr");
    QVERIFY(printed->isChecked());
    // The box starts out checked, so one press of Space clears it and "N" is stored below.
    printed->setFocus();
    QTest::keyClick(printed, Qt::Key_Space);

    QTest::mouseClick(save, Qt::LeftButton);
    // Disabled again after a save that went through, unlike after a refusal.
    QVERIFY(!save->isEnabled());
    // The key is stored as bare digits, and the box then shows that stored form instead of the
    // typed one.
    QCOMPARE(stored("ChavePix"), QStringLiteral("52998224725"));
    QCOMPARE(stored("ImprimirQr"), QStringLiteral("N"));
    QCOMPARE(keyBox->text(), QStringLiteral("52998224725"));
    QCOMPARE(Query::scalar(m_test->db(), QStringLiteral("SELECT \"Empresa\" FROM \"empresa\""))
                 .toString(),
             QStringLiteral("Ótica São Luís"));
    // The code carries the company's name and city, as plain capitals.
    const std::optional<PixCharge> charge =
        PixSettings(m_test->db()).charge(10.0, QStringLiteral("VENDA1"));
    // The receiver's boxes were left empty, so the charge falls back on the company's name and
    // city, with accents removed and in capitals.
    QVERIFY(charge);
    QCOMPARE(charge->receiverName, QStringLiteral("OTICA SAO LUIS"));
    QCOMPARE(charge->receiverCity, QStringLiteral("SAO LUIS"));

    // A change of the PIX data alone enables "Salvar" again.
    keyBox->setFocus();
    // Selects the old key so that typing replaces it instead of adding to it.
    keyBox->selectAll();
    QTest::keyClicks(keyBox, QStringLiteral("Loja@Example.com"));
    QCOMPARE(childWidget<QLabel>(window, "LabTipoChave")->text(), QStringLiteral("E-mail"));
    QVERIFY(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    // E-mail keys are stored in lower case.
    QCOMPARE(stored("ChavePix"), QStringLiteral("loja@example.com"));
}

void TestCompanyPix::emptyNameAndCityShowTheCompanys() {
    TF_Empresa window(m_test->context());
    auto* name = childWidget<QLineEdit>(window, "EdEmpresa");
    typeText(name, QStringLiteral("Açougue Bom Preço Irmãos Lima"));
    typeText(childWidget<QLineEdit>(window, "EdCidade"), QStringLiteral("Ribeirão das Neves"));
    // The name is cut to 25 characters, the most a PIX code holds. The 25th is the space after
    // IRMAOS, which is dropped as well, leaving 24.
    QCOMPARE(childWidget<QLineEdit>(window, "EdNomeRecebedor")->placeholderText(),
             QStringLiteral("ACOUGUE BOM PRECO IRMAOS"));
    // The city may have 15 characters, so "RIBEIRAO DAS NEVES" ends in the middle of its last
    // word.
    QCOMPARE(childWidget<QLineEdit>(window, "EdCidadeRecebedor")->placeholderText(),
             QStringLiteral("RIBEIRAO DAS NE"));
}

void TestCompanyPix::storedSettingsAreShown() {
    // Written before the window is built, since the boxes are expected to be filled from the
    // start.
    PixSettings::write(m_test->db(), {QStringLiteral("+5511987654321"), QStringLiteral("MARIA"),
                                      QStringLiteral("CAMPINAS"), false});
    TF_Empresa window(m_test->context());
    QCOMPARE(childWidget<QLineEdit>(window, "EdChavePix")->text(),
             QStringLiteral("+5511987654321"));
    QCOMPARE(childWidget<QLabel>(window, "LabTipoChave")->text(), QStringLiteral("Telefone"));
    // A stored receiver name appears as text, not as the placeholder that stands in for an empty
    // one.
    QCOMPARE(childWidget<QLineEdit>(window, "EdNomeRecebedor")->text(), QStringLiteral("MARIA"));
    QCOMPARE(childWidget<QLineEdit>(window, "EdCidadeRecebedor")->text(),
             QStringLiteral("CAMPINAS"));
    QVERIFY(!childWidget<QCheckBox>(window, "CbImprimirQr")->isChecked());
    // Filling the boxes from the settings must not count as an edit, or "Salvar" would be enabled
    // at once.
    QVERIFY(!childWidget<QPushButton>(window, "BtSalvar")->isEnabled());
}

void TestCompanyPix::missingReceiverCityIsAskedFor() {
    TF_Empresa window(m_test->context());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Only the name is filled in, so there is neither a receiver city nor a company city to fall
    // back on.
    typeText(childWidget<QLineEdit>(window, "EdEmpresa"), QStringLiteral("Loja"));
    auto* keyBox = childWidget<QLineEdit>(window, "EdChavePix");
    keyBox->setFocus();
    // A valid key, so the save gets past the key rule and reaches the one for the city.
    QTest::keyClicks(keyBox, QStringLiteral("11.222.333/0001-81"));
    m_test->messages().expect(PixSettingsEditor::NoCityMessage, QStringLiteral("Atenção"),
                              Messages::Icon::Warning);
    QTest::mouseClick(childWidget<QPushButton>(window, "BtSalvar"), Qt::LeftButton);
    // The focus goes to the receiver's city, not to the company's, though either would supply one.
    QCOMPARE(QApplication::focusWidget(), childWidget<QLineEdit>(window, "EdCidadeRecebedor"));
    QCOMPARE(
        Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"configPix\"")).toInt(),
        0);
}

QTEST_MAIN(TestCompanyPix)
#include "tst_companypix.moc"
