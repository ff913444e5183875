/*
 * Checks how the issuer is read from `empresa` and `logo`, and how CompanyEditor changes it, with
 * a new database for each test. A test inserts its rows first, then opens the editor on them,
 * acts, and reads the result back through Company or a plain count, so the checks see what is
 * stored and not what the editor still holds. Message boxes and file choices are announced to
 * RecordingMessages before the call that raises them, and the check after each test fails while
 * announced ones are still pending.
 */
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "data/cursor.h"
#include "data/query.h"
#include "registries/core/company.h"
#include "registries/core/companyeditor.h"
#include "support/recordingmessages.h"
#include "support/testdatabase.h"

#include <memory>

class TestCompany : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void issuerIsTheFirstRow();
    void emptyTableGivesAnEmptyIssuer();
    void firstEditOfAnEmptyTableCreatesTheRow_data();
    void firstEditOfAnEmptyTableCreatesTheRow();
    void editChangesTheFirstRowOnly();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void logoPicture_data();
    void logoPicture();
    void overLongTextsAreCutToWidth();

private:
    // Each text is its column name followed by the suffix, so a value read from the wrong column
    // shows at once. "SP1" gives "EmpresaSP1", Uf "SP", Cep "13000-SP1" and the logo bytes
    // "picture SP1".
    static QVariantMap fullRow(const QString& suffix);
    int rowCount() const;
    CompanyEditor& openEditor();

    // The editor is built on the database and the messages, so it stands last here: members are
    // destroyed in reverse order, which matches the order in cleanup().
    std::unique_ptr<TestDatabase> m_test;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<CompanyEditor> m_editor;
};

void TestCompany::init() {
    m_test = std::make_unique<TestDatabase>();
    m_messages = std::make_unique<RecordingMessages>();
}

void TestCompany::cleanup() {
    // Must run before the resets, since it asks m_messages what is still pending.
    QVERIFY2(m_messages->done(), qPrintable(m_messages->pending()));
    m_editor.reset();
    m_messages.reset();
    m_test.reset();
}

QVariantMap TestCompany::fullRow(const QString& suffix) {
    QVariantMap row;
    // The outer QString turns the sum into a real string even where + yields a string builder
    // expression, which insert() could not take as a QVariant.
    for (const char* field : {"Empresa", "End", "Bairro", "Cidade", "Cnpj", "IE", "Telefone",
                              "Telefone2", "Telefone3", "Site", "Email"})
        row.insert(QString::fromUtf8(field), QString(QString::fromUtf8(field) + suffix));
    // The first two characters of the suffix serve as the state, so two rows need suffixes that
    // differ there to be told apart by it.
    row.insert(QStringLiteral("Uf"), suffix.left(2));
    row.insert(QStringLiteral("Cep"), QString(QStringLiteral("13000-") + suffix.left(3)));
    row.insert(QStringLiteral("Logo"), QByteArray(QByteArray("picture ") + suffix.toUtf8()));
    return row;
}

int TestCompany::rowCount() const {
    // Counts in SQL, past both Company and the editor, so an edit that is still pending does not
    // show up here.
    return Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"empresa\"")).toInt();
}

CompanyEditor& TestCompany::openEditor() {
    // The returned reference is good until the next call or cleanup(), as m_editor owns the
    // object. Rows the editor should find must be inserted before this call.
    m_editor = std::make_unique<CompanyEditor>(m_test->db(), *m_messages);
    m_editor->open();
    return *m_editor;
}

void TestCompany::issuerIsTheFirstRow() {
    m_test->db().insertRow(QStringLiteral("empresa"), fullRow(QStringLiteral("SP1")));
    m_test->db().insertRow(QStringLiteral("empresa"), fullRow(QStringLiteral("RJ2")));
    // The path of the logo lives in a table of its own, while the picture itself is a column of
    // `empresa`; read() brings both together.
    m_test->db().insertRow(QStringLiteral("logo"),
                           {{QStringLiteral("LogoCaminho"), QStringLiteral("/fotos/loja.png")}});

    const CompanyData issuer = Company::read(m_test->db());
    QCOMPARE(issuer.name, QStringLiteral("EmpresaSP1"));
    QCOMPARE(issuer.address, QStringLiteral("EndSP1"));
    QCOMPARE(issuer.district, QStringLiteral("BairroSP1"));
    QCOMPARE(issuer.city, QStringLiteral("CidadeSP1"));
    QCOMPARE(issuer.state, QStringLiteral("SP"));
    QCOMPARE(issuer.postalCode, QStringLiteral("13000-SP1"));
    QCOMPARE(issuer.taxNumber, QStringLiteral("CnpjSP1"));
    QCOMPARE(issuer.stateRegistration, QStringLiteral("IESP1"));
    QCOMPARE(issuer.phone, QStringLiteral("TelefoneSP1"));
    QCOMPARE(issuer.phone2, QStringLiteral("Telefone2SP1"));
    QCOMPARE(issuer.phone3, QStringLiteral("Telefone3SP1"));
    QCOMPARE(issuer.site, QStringLiteral("SiteSP1"));
    QCOMPARE(issuer.email, QStringLiteral("EmailSP1"));
    QCOMPARE(issuer.logo, QByteArray("picture SP1"));
    QCOMPARE(issuer.logoPath, QStringLiteral("/fotos/loja.png"));
    QVERIFY(!issuer.isEmpty());

    // all() keeps the order of insertion, and its first element is the row that read() takes as
    // the issuer.
    const QList<CompanyData> all = Company(m_test->db()).all();
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.at(0).name, QStringLiteral("EmpresaSP1"));
    QCOMPARE(all.at(1).name, QStringLiteral("EmpresaRJ2"));
    QCOMPARE(all.at(1).state, QStringLiteral("RJ"));
}

void TestCompany::emptyTableGivesAnEmptyIssuer() {
    // With a path but no company row, the issuer still counts as empty: the path is read
    // independently and has no say in isEmpty().
    m_test->db().insertRow(QStringLiteral("logo"),
                           {{QStringLiteral("LogoCaminho"), QStringLiteral("/fotos/loja.png")}});
    const CompanyData issuer = Company::read(m_test->db());
    QVERIFY(issuer.isEmpty());
    QCOMPARE(issuer.name, QString());
    QCOMPARE(issuer.logoPath, QStringLiteral("/fotos/loja.png"));
    QVERIFY(Company(m_test->db()).all().isEmpty());
}

void TestCompany::firstEditOfAnEmptyTableCreatesTheRow_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("a typed name") << QStringLiteral("LOJA DO JOÃO");
    // An empty name makes the test skip setField() altogether, so this row saves an editor that
    // was never touched.
    QTest::newRow("nothing typed") << QString();
}

void TestCompany::firstEditOfAnEmptyTableCreatesTheRow() {
    QFETCH(QString, name);
    CompanyEditor& editor = openEditor();
    QVERIFY(!editor.canSave());
    QVERIFY(!editor.canDelete());
    if (!name.isEmpty()) {
        editor.setField(QStringLiteral("Empresa"), name);
        QVERIFY(editor.canSave());
        // The edit lives only in the editor until save(); the table is still empty although
        // canSave() is already true.
        QCOMPARE(rowCount(), 0);
    }
    // In the "nothing typed" case canSave() is false here, and save() creates the row all the
    // same.
    editor.save();
    QVERIFY(!editor.canSave());
    QVERIFY(editor.canDelete());
    QCOMPARE(rowCount(), 1);
    const CompanyData issuer = Company::read(m_test->db());
    QCOMPARE(issuer.name, name);
    // A stored row without a name still reads as an empty issuer, so isEmpty() cannot tell a blank
    // row from a missing one. That is why the row count is checked as well.
    QVERIFY(issuer.isEmpty() == name.isEmpty());
}

void TestCompany::editChangesTheFirstRowOnly() {
    m_test->db().insertRow(QStringLiteral("empresa"), fullRow(QStringLiteral("SP1")));
    m_test->db().insertRow(QStringLiteral("empresa"), fullRow(QStringLiteral("RJ2")));
    CompanyEditor& editor = openEditor();
    // The edits below land on the row the cursor stands on, so its position is checked first.
    QCOMPARE(editor.cursor().value(QStringLiteral("Empresa")).toString(),
             QStringLiteral("EmpresaSP1"));
    editor.setField(QStringLiteral("Cidade"), QStringLiteral("Campinas"));
    editor.setField(QStringLiteral("Uf"), QStringLiteral("SP"));
    editor.save();
    const QList<CompanyData> all = Company(m_test->db()).all();
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.at(0).city, QStringLiteral("Campinas"));
    QCOMPARE(all.at(0).name, QStringLiteral("EmpresaSP1"));
    // The second row keeps its own city, which shows that the update was limited to the edited
    // row.
    QCOMPARE(all.at(1).city, QStringLiteral("CidadeRJ2"));
}

void TestCompany::deleteAsksFirst_data() {
    // The answer travels as an int and is cast back to Messages::Button in the test, so the enum
    // needs no metatype of its own.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("issuerAfter");
    QTest::newRow("yes deletes") << int(Messages::Button::Yes) << QString();
    QTest::newRow("no keeps the row") << int(Messages::Button::No) << QStringLiteral("EmpresaSP1");
}

void TestCompany::deleteAsksFirst() {
    QFETCH(int, answer);
    QFETCH(QString, issuerAfter);
    m_test->db().insertRow(QStringLiteral("empresa"), fullRow(QStringLiteral("SP1")));
    CompanyEditor& editor = openEditor();
    // The answer has to be queued before remove(), which asks the question within the call.
    m_messages->expect(QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?"), QStringLiteral("Exclusão"),
                       Messages::Icon::Question, Messages::Button(answer));
    // An empty issuerAfter doubles as the sign that the row should be gone, so remove() must
    // return true in just that case.
    QCOMPARE(editor.remove(), issuerAfter.isEmpty());
    const CompanyData issuer = Company::read(m_test->db());
    QCOMPARE(issuer.name, issuerAfter);
    QCOMPARE(issuer.isEmpty(), issuerAfter.isEmpty());
}

void TestCompany::logoPicture_data() {
    QTest::addColumn<QString>("chosen"); // "picture", "text" or "" (cancelled)
    QTest::addColumn<bool>("changed");
    QTest::newRow("a picture is stored") << QStringLiteral("picture") << true;
    QTest::newRow("a cancelled dialog changes nothing") << QString() << false;
    QTest::newRow("a file that is no picture is refused") << QStringLiteral("text") << false;
}

void TestCompany::logoPicture() {
    QFETCH(QString, chosen);
    QFETCH(bool, changed);
    QTemporaryDir folder;
    // The picture is encoded once in memory; the same bytes are written to the file and later
    // compared with the stored logo.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(&buffer, "PNG"));
    QString path;
    if (!chosen.isEmpty()) {
        // Both files end in .png, so a refusal has to come from the content and not from the file
        // name.
        path = folder.filePath(chosen == QLatin1String("picture") ? QStringLiteral("logo.png")
                                                                  : QStringLiteral("notes.png"));
        // The file is closed when this block ends, so its bytes are on disk before changeLogo()
        // reads them.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(chosen == QLatin1String("picture") ? png : QByteArray("not a picture"));
    }
    m_test->db().insertRow(QStringLiteral("empresa"),
                           {{QStringLiteral("Empresa"), QStringLiteral("LOJA")}});
    CompanyEditor& editor = openEditor();
    // An empty path stands for a cancelled dialog.
    m_messages->expectFile(path);
    if (chosen == QLatin1String("text"))
        m_messages->expect(CompanyEditor::UnreadablePicture.arg(path));

    QCOMPARE(editor.changeLogo(folder.path()), changed);
    QCOMPARE(editor.canSave(), changed);
    editor.save();
    // The logo is stored byte for byte as it was in the file. Where nothing was changed, save()
    // runs too and must leave the logo empty.
    QCOMPARE(Company::read(m_test->db()).logo, changed ? png : QByteArray());
    // The file dialog comes first, also in the refused case, where the message about the
    // unreadable picture follows it.
    QCOMPARE(m_messages->shown().constFirst().prompt.title, CompanyEditor::PictureDialogTitle);
}

void TestCompany::overLongTextsAreCutToWidth() {
    CompanyEditor& editor = openEditor();
    // Too long texts are shortened without a message: 60 letters become 50, "SPX" becomes "SP" and
    // 30 digits become 20.
    editor.setField(QStringLiteral("Empresa"), QString(60, QLatin1Char('A')));
    editor.setField(QStringLiteral("Uf"), QStringLiteral("SPX"));
    editor.setField(QStringLiteral("Cnpj"), QString(30, QLatin1Char('9')));
    editor.save();
    const CompanyData issuer = Company::read(m_test->db());
    QCOMPARE(issuer.name, QString(50, QLatin1Char('A')));
    QCOMPARE(issuer.state, QStringLiteral("SP"));
    QCOMPARE(issuer.taxNumber, QString(20, QLatin1Char('9')));
}

// Supplies main() and runs the slots; the .moc include after it is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(TestCompany)
#include "tst_company.moc"
