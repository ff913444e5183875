/*
 * Checks CupsRawPrinter end to end. initTestCase builds the folder tree, writes the configuration,
 * starts cupsd and defines two queues; init clears what the queues printed; each test then sends a
 * job and waits for the file that the backend leaves. The client's environment has to be set
 * before the first CUPS call, and the queues must exist before a test prints. The helpers use
 * QtTest macros, which on failure return from the helper alone, so a caller that must stop asks
 * currentTestFailed.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "platform/cupsrawprinter.h"
#include "platform/receiptdocument.h"

#include <memory>

// Prints through a private CUPS scheduler: its state lives in a temporary folder, it listens on
// a local socket only, and its one backend copies each job to a file, so the bytes a queue hands
// to the device can be compared with the bytes sent.
class TestCupsRawPrinter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void couponReachesTheDeviceByteForByte_data();
    void couponReachesTheDeviceByteForByte();
    void anUnknownQueueHoldsNoJob();

private:
    QString file(const QString& name) const { return m_dir->filePath(name); }
    // The same path goes into the queue's device URI and is read back by the tests, so the two
    // cannot drift apart.
    QString output(const QString& queue) const { return file(QStringLiteral("out/") + queue); }
    static QString tool(const QString& name);
    void writeFile(const QString& path, const QByteArray& contents);
    void run(const QString& program, const QStringList& arguments);
    void waitForJob(const QString& queue, QByteArray& bytes);

    // Declared before the process, so it is destroyed after it: the scheduler is gone before its
    // folder is removed.
    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_cupsd;
};

namespace {

const QString DefaultQueue = QStringLiteral("Cupom");
// Not the default queue, so a job that arrives here proves that the selected name was obeyed.
const QString OtherQueue = QStringLiteral("Balcao");

// Copies the job (the file argument, or standard input when there is none) to the path of the
// device URI; the title goes beside it, and the job appears only when complete.
const QByteArray Backend = R"(#!/bin/sh
if [ $# -eq 0 ]; then
    echo 'direct capture "Unknown" "Balcora test capture"'
    exit 0
fi
out="${DEVICE_URI#capture:}"
printf '%s' "$3" > "$out.title"
if [ $# -ge 6 ]; then cat "$6" > "$out.part"; else cat > "$out.part"; fi
mv "$out.part" "$out"
)";

} // namespace

// Searches PATH first, then the sbin folders, which an ordinary account's PATH often leaves out.
// The result is empty when neither has the program.
QString TestCupsRawPrinter::tool(const QString& name) {
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty() ? QStandardPaths::findExecutable(
                                 name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                           : found;
}

void TestCupsRawPrinter::writeFile(const QString& path, const QByteArray& contents) {
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(f.write(contents), contents.size());
}

// Both output channels are merged so that a failing command shows its own messages beside its
// command line. A command still running after 30 seconds fails too.
void TestCupsRawPrinter::run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    QVERIFY2(process.waitForFinished(30000), qPrintable(program));
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             qPrintable(program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) +
                        QStringLiteral(": ") + QString::fromLocal8Bit(process.readAll())));
}

// The bytes come back through a reference because the QtTest macros need a function that returns
// void. The backend renames the finished file into place, so once the path exists its contents are
// complete.
void TestCupsRawPrinter::waitForJob(const QString& queue, QByteArray& bytes) {
    const QString path = output(queue);
    // The scheduler hands the job to the backend on its own time; a deadline, not a pause.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 30000);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    bytes = f.readAll();
}

void TestCupsRawPrinter::initTestCase() {
    const QString cupsd = tool(QStringLiteral("cupsd"));
    const QString lpadmin = tool(QStringLiteral("lpadmin"));
    QVERIFY2(!cupsd.isEmpty() && !lpadmin.isEmpty(),
             "cupsd or lpadmin not found: install cups-daemon and cups-client "
             "(scripts/install-deps.sh --test)");

    // A socket path must stay under the system's limit of about 100 bytes.
    const QString base = QDir::tempPath().size() < 60 ? QDir::tempPath() : QStringLiteral("/tmp");
    // The template adds 20 characters and "/cups.sock" another 10, so a base of at most 59 gives a
    // socket path of at most 89.
    m_dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/balcora-cups-XXXXXX"));
    QVERIFY(m_dir->isValid());
    const QDir root(m_dir->path());
    for (const char* folder : {"bin/backend", "cache", "state", "spool", "tmp", "log", "out"})
        QVERIFY(root.mkpath(QString::fromLatin1(folder)));

    // The system's helper programs, and a backend folder with the test's own backend.
    const QDir system(QStringLiteral("/usr/lib/cups"));
    // ServerBin points at the private bin folder, so the scheduler looks for its helpers there and
    // needs these links. The backend entry is skipped because a real folder of that name already
    // exists and the link would fail.
    for (const QString& entry : system.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry != QLatin1String("backend"))
            QVERIFY(QFile::link(system.filePath(entry), file(QStringLiteral("bin/") + entry)));
    }
    const QString backend = file(QStringLiteral("bin/backend/capture"));
    writeFile(backend, Backend);
    // A failure inside writeFile returns only from writeFile; without this check the setup would
    // go on with no backend.
    QVERIFY(!QTest::currentTestFailed());
    // Owner only: the scheduler then runs it as the owner, who may write into this folder.
    QVERIFY(QFile::setPermissions(backend, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    const QString socket = file(QStringLiteral("cups.sock"));
    writeFile(file(QStringLiteral("cupsd.conf")),
              QStringLiteral("Listen %1\n"
                             "LogLevel warn\n"
                             "Browsing No\n"
                             "WebInterface No\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                             "    Allow all\n  </Limit>\n</Policy>\n")
                  .arg(socket)
                  .toUtf8());
    // arg replaces each %1, so every folder and log lands in the temporary folder; only DataDir
    // stays the system's.
    writeFile(file(QStringLiteral("cups-files.conf")),
              QStringLiteral("ServerRoot %1\n"
                             "ServerBin %1/bin\n"
                             "DataDir /usr/share/cups\n"
                             "CacheDir %1/cache\n"
                             "StateDir %1/state\n"
                             "RequestRoot %1/spool\n"
                             "TempDir %1/tmp\n"
                             "Printcap %1/printcap\n"
                             "AccessLog %1/log/access_log\n"
                             "ErrorLog %1/log/error_log\n"
                             "PageLog %1/log/page_log\n")
                  .arg(m_dir->path())
                  .toUtf8());
    QVERIFY(!QTest::currentTestFailed());

    // The client library reads these once, at its first call; no user's settings take part.
    qputenv("CUPS_SERVER", socket.toLocal8Bit());
    qputenv("HOME", m_dir->path().toLocal8Bit());
    // Either variable would take precedence over the default queue set below, on which the row
    // with no selected queue depends.
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");

    m_cupsd.setProcessChannelMode(QProcess::ForwardedChannels);
    // With -f the scheduler stays in the foreground, so the process watched and later terminated
    // here is the scheduler itself and not a parent that has already left.
    m_cupsd.start(cupsd,
                  {QStringLiteral("-f"), QStringLiteral("-c"), file(QStringLiteral("cupsd.conf")),
                   QStringLiteral("-s"), file(QStringLiteral("cups-files.conf"))});
    QVERIFY2(m_cupsd.waitForStarted(), qPrintable(m_cupsd.errorString()));
    // The wait also ends when the scheduler stops early, so that case fails at once in the next
    // check instead of after 30 seconds.
    QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(socket) || m_cupsd.state() != QProcess::Running,
                              "cupsd did not open its socket", 30000);
    QVERIFY2(
        m_cupsd.state() == QProcess::Running,
        qPrintable(QStringLiteral("cupsd stopped; see ") + file(QStringLiteral("log/error_log"))));

    // The -E after -p enables the queue and lets it accept jobs. For Balcao the device URI is
    // "capture:" followed by the folder's out/Balcao, and the backend strips the prefix to get its
    // output path.
    for (const QString& queue : {DefaultQueue, OtherQueue})
        run(lpadmin, {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                      QStringLiteral("capture:") + output(queue)});
    run(lpadmin, {QStringLiteral("-d"), DefaultQueue});
}

// Asks the scheduler to end and kills it only after 10 seconds without an answer. Nothing is done
// when it never started or has already stopped.
void TestCupsRawPrinter::cleanupTestCase() {
    if (m_cupsd.state() == QProcess::Running) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000))
            m_cupsd.kill();
    }
}

// The default queue gets a job in more than one test. A file left from an earlier one would
// satisfy waitForJob at once and be compared in place of the new job.
void TestCupsRawPrinter::init() {
    for (const QString& queue : {DefaultQueue, OtherQueue}) {
        QFile::remove(output(queue));
        QFile::remove(output(queue) + QStringLiteral(".title"));
    }
}

void TestCupsRawPrinter::couponReachesTheDeviceByteForByte_data() {
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("cut");

    // The length is given for the cut because its last byte is zero, where a plain C string would
    // end.
    QTest::newRow("Epson: its page, then its cut, on the queue chosen")
        << OtherQueue << OtherQueue << QStringLiteral("E") << QByteArray("\x1b\x74\x10")
        << QByteArray("\x1d\x56\x42\x00", 4);
    // No queue is named, so the job must come out of the one made default with lpadmin -d. This
    // row also expects no page bytes, so its output starts directly with the first raw byte.
    QTest::newRow("Daruma cut on the default queue")
        << QString() << DefaultQueue << QStringLiteral("D") << QByteArray()
        << QByteArray("\x1b\x6d");
}

void TestCupsRawPrinter::couponReachesTheDeviceByteForByte() {
    QFETCH(QString, selected);
    QFETCH(QString, queue);
    QFETCH(QString, model);
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, cut);

    // ESC p 0 25 250 in a name would open the cash drawer.
    const QString drawerKick =
        QChar(0x1b) + QStringLiteral("p") + QChar(0) + QChar(25) + QChar(250);
    ReceiptDocument coupon;
    coupon.raw("\x0f")
        .line(QString(40, QLatin1Char('=')))
        .line(QStringLiteral("Cliente.....: JOÃO DA CONCEIÇÃO"))
        .raw("\x12")
        .line(QStringLiteral("Observação: “açúcar” – pão, maçã"))
        .line(QStringLiteral("Vendedor....: PAULO") + drawerKick)
        .raw(QByteArray("\x00\xff", 2))
        .ending(model);
    // Raw pieces pass unchanged, while line text becomes Windows-1252 and ends in CR LF: "ã" turns
    // into E3 and the opening quote into 93. Control characters in text become blanks: ESC, p, 0,
    // 25, 250 comes out as blank, p, blank, blank, FA, so the printer sees no command. The
    // literals are split after \x93 and \xfa because a following "a" or "c" would be read as a
    // further hex digit.
    const QByteArray expected = page + QByteArray("\x0f") + QByteArray(40, '=') +
                                "\r\nCliente.....: JO\xc3O DA CONCEI\xc7\xc3O\r\n\x12"
                                "Observa\xe7\xe3o: \x93"
                                "a\xe7\xfa"
                                "car\x94 \x96 p\xe3o, ma\xe7\xe3\r\n"
                                "Vendedor....: PAULO p  \xfa\r\n" +
                                QByteArray("\x00\xff", 2) + "\r\n\r\n\r\n\r\n\r\n" + cut;
    // Compared before printing, so a wrong conversion is told apart from bytes changed on the way
    // through the queue.
    QCOMPARE(coupon.bytes(), expected);

    CupsRawPrinter printer;
    printer.selectPrinter(selected);
    printer.openDocument(QStringLiteral("CUPOM DE VENDA"));
    QVERIFY(printer.jobId() > 0);
    // The job is sent in several pieces, yet the device must receive one unbroken stream.
    for (const QByteArray& chunk : coupon.chunks())
        printer.send(chunk);
    printer.closeDocument();

    QByteArray printed;
    waitForJob(queue, printed);
    QCOMPARE(printed, expected);
    // The backend writes the title before it renames the job into place, so the title is there
    // once waitForJob has returned.
    QFile title(output(queue) + QStringLiteral(".title"));
    QVERIFY(title.open(QIODevice::ReadOnly));
    QCOMPARE(title.readAll(), QByteArray("CUPOM DE VENDA"));
}

void TestCupsRawPrinter::anUnknownQueueHoldsNoJob() {
    CupsRawPrinter printer;
    printer.selectPrinter(QStringLiteral("NaoExiste"));
    printer.openDocument(QStringLiteral("CUPOM DE VENDA"));
    // Zero marks that no job was opened; the send and close that follow must then do nothing.
    QCOMPARE(printer.jobId(), 0);
    printer.send("perdido\r\n");
    printer.closeDocument();

    // The same object reaches a real queue once it is chosen.
    printer.selectPrinter(DefaultQueue);
    ReceiptDocument coupon;
    coupon.line(QStringLiteral("depois")).ending(QStringLiteral("N"));
    coupon.print(printer, QStringLiteral("CUPOM DE VENDA"));
    QByteArray printed;
    waitForJob(DefaultQueue, printed);
    // An exact match also shows that the bytes sent while no job was open were not kept and put in
    // front of this one.
    QCOMPARE(printed, coupon.bytes());
}

QTEST_GUILESS_MAIN(TestCupsRawPrinter)
#include "tst_cupsrawprinter.moc"
