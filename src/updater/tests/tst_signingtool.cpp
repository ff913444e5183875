/*
 * Runs the signing tool as a separate process and checks its exit codes, its printed text and the
 * files it leaves in a temporary folder. What the tool writes is read back with ReleaseSignature
 * from the updater's core, so the two sides are shown to agree on key and signature formats. Tests
 * that check a signature need the commands in order: chaves makes the pair, assinar signs with the
 * secret key, verificar checks with the public one.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "common/settings.h"
#include "updater/core/releasesignature.h"

namespace {

constexpr int waitMs = 30000;

// An exitCode still at -1 means the tool did not start, did not end in time or crashed. The tests
// expect 0, 1 or 2, so such a run fails their comparison without a check of its own.
struct Run {
    int exitCode = -1;
    QString output;
    QString errors;
};

// Waiting for the end also covers a tool that cannot be started, since waitForFinished then
// returns false. The output is decoded with the local encoding because the tests look for accented
// words in it.
Run runTool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral(SIGNING_TOOL_PATH), arguments);
    Run run;
    if (!tool.waitForFinished(waitMs) || tool.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = tool.exitCode();
    run.output = QString::fromLocal8Bit(tool.readAllStandardOutput());
    run.errors = QString::fromLocal8Bit(tool.readAllStandardError());
    return run;
}

// The marker keeps a file that cannot be read from passing for an empty one.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<ilegível>");
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// The maker's tool, run as the maker runs it.
class TestSigningTool : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();

    void makesAKeyPairTheUpdaterTakes();
    void neverOverwritesAKey();
    void signsAReleaseTheUpdaterAccepts();
    void verifyFindsAChangedRelease();
    void refusesWhatIsNotAKey_data();
    void refusesWhatIsNotAKey();
    void defaultKeyIsAPublicKey();
    void usage_data();
    void usage();

private:
    QString file(const char* name) const { return m_folder->filePath(QString::fromLatin1(name)); }

    std::unique_ptr<QTemporaryDir> m_folder;
};

// Runs before each test and each data row. Replacing the pointer deletes the previous folder, so
// names such as x.key can be used again without meeting old files.
void TestSigningTool::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void TestSigningTool::makesAKeyPairTheUpdaterTakes() {
    const Run run =
        runTool({QStringLiteral("chaves"), file("fabricante.key"), file("fabricante.pub")});
    QCOMPARE(run.exitCode, 0);
    // The secret key may be open to its owner alone. The mask leaves out the owner and user bits,
    // so just the six group and other bits have to be clear.
    QCOMPARE(QFile::permissions(file("fabricante.key")) &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                  QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());
    // Trimmed because this text is searched for in the printed output below, where a line end from
    // the file need not follow it.
    const QByteArray publicText = readAll(file("fabricante.pub")).trimmed();
    const QByteArray publicKey =
        ReleaseSignature::keyFromText(publicText, ReleaseSignature::PublicKeyBytes);
    QCOMPARE(publicKey.size(), ReleaseSignature::PublicKeyBytes);
    const QByteArray secretKey = ReleaseSignature::keyFromText(readAll(file("fabricante.key")),
                                                               ReleaseSignature::SecretKeyBytes);
    QCOMPARE(ReleaseSignature::publicKeyOf(secretKey), publicKey);
    // The text to put in the setting is printed too.
    QVERIFY(run.output.contains(QString::fromLatin1(publicText)));
}

// Both paths have to be checked before either file is written: a clash on one side must leave no
// new file on the other, or half a pair would remain. The second run clashes on a.key and must not
// create b.pub; the third clashes on a.pub and must not create b.key.
void TestSigningTool::neverOverwritesAKey() {
    QCOMPARE(runTool({QStringLiteral("chaves"), file("a.key"), file("a.pub")}).exitCode, 0);
    const QByteArray secret = readAll(file("a.key"));
    const QByteArray publicText = readAll(file("a.pub"));
    QCOMPARE(runTool({QStringLiteral("chaves"), file("a.key"), file("b.pub")}).exitCode, 1);
    QCOMPARE(runTool({QStringLiteral("chaves"), file("b.key"), file("a.pub")}).exitCode, 1);
    QCOMPARE(readAll(file("a.key")), secret);
    QCOMPARE(readAll(file("a.pub")), publicText);
    QVERIFY(!QFile::exists(file("b.key")));
    QVERIFY(!QFile::exists(file("b.pub")));
}

void TestSigningTool::signsAReleaseTheUpdaterAccepts() {
    QCOMPARE(runTool({QStringLiteral("chaves"), file("f.key"), file("f.pub")}).exitCode, 0);
    QVERIFY(writeFile(file("Balcora"), QByteArray(100000, 'B') + "fim"));
    QCOMPARE(runTool({QStringLiteral("assinar"), file("f.key"), file("Balcora")}).exitCode, 0);
    // The signature lies beside the program under its name plus .sig, as raw bytes and not as text
    // like the keys, so its size can be compared directly.
    const QByteArray signature = readAll(file("Balcora.sig"));
    QCOMPARE(signature.size(), ReleaseSignature::SignatureBytes);
    const QByteArray publicKey =
        ReleaseSignature::keyFromText(readAll(file("f.pub")), ReleaseSignature::PublicKeyBytes);
    QCOMPARE(ReleaseSignature::verifyFile(file("Balcora"), signature, publicKey),
             ReleaseSignature::Check::Valid);
    const Run check = runTool({QStringLiteral("verificar"), file("f.pub"), file("Balcora")});
    QCOMPARE(check.exitCode, 0);
    QVERIFY(check.output.contains(QStringLiteral("Assinatura válida")));
}

void TestSigningTool::verifyFindsAChangedRelease() {
    QCOMPARE(runTool({QStringLiteral("chaves"), file("f.key"), file("f.pub")}).exitCode, 0);
    QVERIFY(writeFile(file("Balcora"), QByteArray(4096, 'B')));
    QCOMPARE(runTool({QStringLiteral("assinar"), file("f.key"), file("Balcora")}).exitCode, 0);
    // Same length as before, 4095 + 1 = 4096 bytes, with the last byte alone changed and the old
    // Balcora.sig still in place. A comparison of sizes would miss it.
    QVERIFY(writeFile(file("Balcora"), QByteArray(4095, 'B') + 'C'));
    const Run check = runTool({QStringLiteral("verificar"), file("f.pub"), file("Balcora")});
    QCOMPARE(check.exitCode, 1);
    QVERIFY(check.errors.contains(QStringLiteral("Assinatura INVÁLIDA")));
    // Another maker's key does not verify the right file either.
    QCOMPARE(runTool({QStringLiteral("chaves"), file("g.key"), file("g.pub")}).exitCode, 0);
    QVERIFY(writeFile(file("Balcora"), QByteArray(4096, 'B')));
    // Checking with the right key first proves that the restored file fits its signature again, so
    // the refusal on the next line comes from the key.
    QCOMPARE(runTool({QStringLiteral("verificar"), file("f.pub"), file("Balcora")}).exitCode, 0);
    QCOMPARE(runTool({QStringLiteral("verificar"), file("g.pub"), file("Balcora")}).exitCode, 1);
}

// The last two rows are sound Base64 of the wrong length: a public key, and a secret key cut to 63
// bytes. They pass a check that merely decodes the text, so the tool has to compare the size as
// well.
void TestSigningTool::refusesWhatIsNotAKey_data() {
    QTest::addColumn<QByteArray>("keyFile");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not Base64") << QByteArray("isto não é uma chave");
    QTest::newRow("public key in place of the secret one")
        << ReleaseSignature::keyText(ReleaseSignature::generateKeyPair().publicKey);
    QTest::newRow("secret key cut short")
        << ReleaseSignature::keyText(ReleaseSignature::generateKeyPair().secretKey.left(63));
}

void TestSigningTool::refusesWhatIsNotAKey() {
    QFETCH(QByteArray, keyFile);
    QVERIFY(writeFile(file("x.key"), keyFile));
    QVERIFY(writeFile(file("Balcora"), "programa"));
    QCOMPARE(runTool({QStringLiteral("assinar"), file("x.key"), file("Balcora")}).exitCode, 1);
    QVERIFY(!QFile::exists(file("Balcora.sig")));
}

// A default setting that does not decode to a key of the right size gives a different length here,
// so a damaged built-in key is caught before a release goes out with it.
void TestSigningTool::defaultKeyIsAPublicKey() {
    const QByteArray text =
        Settings::defaultValue(Settings::UpdateSigningKey).toString().toLatin1();
    QCOMPARE(ReleaseSignature::keyFromText(text, ReleaseSignature::PublicKeyBytes).size(),
             ReleaseSignature::PublicKeyBytes);
}

void TestSigningTool::usage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("nothing") << QStringList();
    QTest::newRow("unknown command")
        << QStringList{QStringLiteral("publicar"), QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("missing argument")
        << QStringList{QStringLiteral("assinar"), QStringLiteral("a")};
}

// A wrong command line ends with 2, which callers can tell from the 1 of a refused key or a failed
// check.
void TestSigningTool::usage() {
    QFETCH(QStringList, arguments);
    const Run run = runTool(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.errors.startsWith(QStringLiteral("uso:")));
}

QTEST_GUILESS_MAIN(TestSigningTool)
#include "tst_signingtool.moc"
