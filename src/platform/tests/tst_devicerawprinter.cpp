/*
 * Tests DeviceRawPrinter with ordinary files in place of a printer device, so that what was
 * written can be read back. init makes a new folder for each row, job runs the usual sequence of
 * open, send and close, and contents reads the result. The remaining tests break that sequence or
 * use a target that cannot be written, and check that the bytes are dropped without harm to later
 * jobs.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/devicerawprinter.h"

#include <memory>

class TestDeviceRawPrinter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void jobsAreAppendedUnchanged();
    void theDefaultDeviceServesUntilAPrinterIsSelected();
    void anUnreachableTargetDropsTheJobSilently_data();
    void anUnreachableTargetDropsTheJobSilently();
    void aDeviceThatRefusesBytesDropsTheRestOfTheJob();
    void onlyTheOpenDocumentTakesBytes();

private:
    QString path(const char* name) const { return m_dir->filePath(QString::fromLatin1(name)); }
    static QByteArray contents(const QString& path);
    static void job(RawPrinter& printer, const QList<QByteArray>& writes);

    std::unique_ptr<QTemporaryDir> m_dir;
};

// A file that cannot be opened reads as empty, so a missing target fails the comparison with the
// expected bytes.
QByteArray TestDeviceRawPrinter::contents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void TestDeviceRawPrinter::job(RawPrinter& printer, const QList<QByteArray>& writes) {
    printer.openDocument(QStringLiteral("CUPOM DE VENDA"));
    for (const QByteArray& bytes : writes)
        printer.send(bytes);
    printer.closeDocument();
}

void TestDeviceRawPrinter::jobsAreAppendedUnchanged() {
    const QString target = path("lp0");
    QFile earlier(target);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    // Bytes already at the target must survive, which shows that it is opened for appending and
    // not truncated.
    earlier.write("antes\r\n");
    earlier.close();

    DeviceRawPrinter printer;
    printer.selectPrinter(target);
    // The length 2 is needed because the first byte is zero, and the zero must reach the target as
    // well.
    job(printer, {QByteArray("\x0f"), QByteArray("A\xe7\xe3o\r\n"), QByteArray("\x00\xff", 2)});
    job(printer, {QByteArray("\x1d\x6b\x56\x6b\x01", 5)});

    // The two jobs follow each other with nothing added between them. The literal is split after
    // \x0f because the "A" would be read as another hex digit.
    QCOMPARE(contents(target), QByteArray("antes\r\n\x0f"
                                          "A\xe7\xe3o\r\n") +
                                   QByteArray("\x00\xff", 2) + QByteArray("\x1d\x6b\x56\x6b\x01"));
}

void TestDeviceRawPrinter::theDefaultDeviceServesUntilAPrinterIsSelected() {
    DeviceRawPrinter printer(path("default"));
    job(printer, {"um\r\n"});
    printer.selectPrinter(path("chosen"));
    job(printer, {"dois\r\n"});

    QCOMPARE(contents(path("default")), QByteArray("um\r\n"));
    QCOMPARE(contents(path("chosen")), QByteArray("dois\r\n"));
}

void TestDeviceRawPrinter::anUnreachableTargetDropsTheJobSilently_data() {
    // Paths inside the test's own folder, which exists only once the row runs.
    QTest::addColumn<QString>("target");
    QTest::newRow("folder that does not exist") << QStringLiteral("missing/lp0");
    QTest::newRow("a folder, not a device") << QStringLiteral(".");
    QTest::newRow("nothing selected and no default") << QString();
}

void TestDeviceRawPrinter::anUnreachableTargetDropsTheJobSilently() {
    QFETCH(QString, target);
    // A null target stays null to mean that nothing is selected; the others become paths in this
    // row's folder, so "." names the folder itself.
    if (!target.isNull())
        target = m_dir->filePath(target);

    DeviceRawPrinter printer;
    printer.selectPrinter(target);
    printer.openDocument(QStringLiteral("CUPOM DE VENDA"));
    // A failed open shows only here; the send and close below have to pass quietly.
    QVERIFY(!printer.holdsTarget());
    printer.send("perdido\r\n");
    printer.closeDocument();
    // The printer must not create the missing folder to reach its target.
    QVERIFY(!QFile::exists(path("missing")));

    // The next job on a good target is not affected.
    printer.selectPrinter(path("lp0"));
    job(printer, {"ok\r\n"});
    QCOMPARE(contents(path("lp0")), QByteArray("ok\r\n"));
}

void TestDeviceRawPrinter::aDeviceThatRefusesBytesDropsTheRestOfTheJob() {
    // /dev/full opens for writing and fails every write, as a printer gone off line.
    DeviceRawPrinter printer;
    printer.selectPrinter(QStringLiteral("/dev/full"));
    printer.openDocument(QStringLiteral("CUPOM DE VENDA"));
    QVERIFY(printer.holdsTarget());
    printer.send("linha\r\n");
    // The failed write itself gives up the target, so the second send has nowhere to go and is
    // dropped.
    QVERIFY(!printer.holdsTarget());
    printer.send("linha\r\n");
    printer.closeDocument();
}

void TestDeviceRawPrinter::onlyTheOpenDocumentTakesBytes() {
    DeviceRawPrinter printer;
    printer.selectPrinter(path("lp0"));
    // Sent before any document is open, so it must be lost and not saved for the next one.
    printer.send("antes\r\n");
    printer.openDocument(QStringLiteral("CUPOM DE VENDA"));
    printer.send("um\r\n");
    printer.closeDocument();
    // A second close must do nothing, and the send after it is dropped like the first.
    printer.closeDocument();
    printer.send("depois\r\n");

    QCOMPARE(contents(path("lp0")), QByteArray("um\r\n"));
}

QTEST_GUILESS_MAIN(TestDeviceRawPrinter)
#include "tst_devicerawprinter.moc"
