/*
 * Checks that one name can be held by one SingleInstance at a time and that the holder can be
 * asked to close over a local socket. Tests about separate programs start probe processes, which
 * report on standard output that they hold the instance and tell their outcome by exit code. The
 * other tests keep the instance in this process and talk to its socket directly, which needs the
 * event loop to keep running. A fresh name for each test keeps their locks and sockets apart.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "instanceprobe.h"
#include "platform/singleinstance.h"

#include <memory>

namespace {

// Generous: the probes are real processes on a possibly busy machine.
constexpr int waitMs = 30000;

// The process id separates test runs going on at the same time, and the counter separates the
// calls within one run: tst-4711-1, then tst-4711-2.
QString uniqueName() {
    static int counter = 0;
    return QStringLiteral("tst-%1-%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

void startProbe(QProcess& probe, const QString& name) {
    // Errors of the probe show up in the test's own output, while standard output stays readable
    // for startHolder().
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QStringLiteral(INSTANCE_PROBE_PATH), {name});
}

// True once the probe reports that it holds the instance; false when it ended instead.
bool startHolder(QProcess& probe, const QString& name) {
    startProbe(probe, name);
    // Output may arrive in pieces, so it is collected until a whole line is there. The wait fails
    // when the probe ends or stays silent for waitMs.
    while (!probe.canReadLine())
        if (!probe.waitForReadyRead(waitMs))
            return false;
    return probe.readLine().trimmed() == InstanceProbe::ready;
}

// Exit code of a probe that ran to its end; -1 when it crashed or did not end.
int exitCodeOf(QProcess& probe) {
    if (!probe.waitForFinished(waitMs) || probe.exitStatus() != QProcess::NormalExit)
        return -1;
    return probe.exitCode();
}

// Sends bytes over the instance's socket without blocking the event loop the instance runs in,
// and returns what came back by the time the instance closed the connection.
QByteArray sendRaw(const QString& name, const QByteArray& bytes) {
    QLocalSocket peer;
    QByteArray reply;
    QObject::connect(&peer, &QLocalSocket::readyRead, &peer, [&] { reply += peer.readAll(); });
    peer.connectToServer(SingleInstance::socketName(name));
    // Blocking is fine here: the system completes the connection from the listening socket's queue
    // before the instance accepts it. The texts returned on failure match no expected reply, so
    // the comparison in the caller shows them.
    if (!peer.waitForConnected(waitMs))
        return QByteArrayLiteral("<sem conexão>");
    if (!bytes.isEmpty())
        peer.write(bytes);
    // This side never hangs up by itself. The instance has to end the connection, even for a peer
    // that sent nothing.
    if (!QTest::qWaitFor([&] { return peer.state() == QLocalSocket::UnconnectedState; }, waitMs))
        return QByteArrayLiteral("<conexão não encerrada>");
    return reply + peer.readAll();
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void secondStartIsRefused();
    void killedHolderLeavesNoObstacle();
    void requestCloseWithoutInstance();
    void lockHeldUntilDestroyed();
    void socketIsPrivate();
    void requestHandling_data();
    void requestHandling();
    void programHomesNeverMeet();
};

void TestSingleInstance::secondStartIsRefused() {
    const QString name = uniqueName();
    QProcess first;
    QVERIFY(startHolder(first, name));

    QProcess second;
    startProbe(second, name);
    QCOMPARE(exitCodeOf(second), InstanceProbe::refused);

    // The refused start must not have taken the first one's socket away.
    QCOMPARE(first.state(), QProcess::Running);
    QVERIFY(SingleInstance::requestClose(name, waitMs));
    // The exit code proves that the first probe ended because of the request and not for another
    // reason.
    QCOMPARE(exitCodeOf(first), InstanceProbe::closedOnRequest);
}

void TestSingleInstance::killedHolderLeavesNoObstacle() {
    const QString name = uniqueName();
    QProcess first;
    QVERIFY(startHolder(first, name));
    first.kill();
    QVERIFY(first.waitForFinished(waitMs));
    // Makes sure the case is real: a killed process cannot clean up, so its socket file is still
    // there. With nobody listening behind it, requestClose() must report false, and the next
    // holder must get past the file.
    QVERIFY(QFile::exists(SingleInstance::socketName(name)));
    QVERIFY(!SingleInstance::requestClose(name, waitMs));

    QProcess second;
    QVERIFY(startHolder(second, name));
    QVERIFY(SingleInstance::requestClose(name, waitMs));
    QCOMPARE(exitCodeOf(second), InstanceProbe::closedOnRequest);
}

void TestSingleInstance::requestCloseWithoutInstance() {
    QVERIFY(!SingleInstance::requestClose(uniqueName(), waitMs));
}

void TestSingleInstance::lockHeldUntilDestroyed() {
    const QString name = uniqueName();
    auto first = std::make_unique<SingleInstance>(name);
    QVERIFY(first->tryAcquire());
    SingleInstance second(name);
    // The lock has to exclude a second object in the same process too, and a refused object may
    // try again once the holder is destroyed.
    QVERIFY(!second.tryAcquire());
    first.reset();
    QVERIFY(second.tryAcquire());
}

void TestSingleInstance::socketIsPrivate() {
    const QString name = uniqueName();
    SingleInstance instance(name);
    QVERIFY(instance.tryAcquire());
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const QFile::Permissions permissions = QFile::permissions(SingleInstance::socketName(name));
    // A missing file would have no permissions and pass the next check, so the owner's write
    // permission shows that the socket file was really found.
    QVERIFY(permissions & QFile::WriteOwner);
    QCOMPARE(permissions & others, QFile::Permissions());
}

void TestSingleInstance::requestHandling_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<bool>("closes");

    QTest::newRow("exact request") << QByteArrayLiteral("FECHAR\n") << true;
    QTest::newRow("other word") << QByteArrayLiteral("ABRIR\n") << false;
    QTest::newRow("lower case") << QByteArrayLiteral("fechar\n") << false;
    QTest::newRow("carriage return before line end") << QByteArrayLiteral("FECHAR\r\n") << false;
    QTest::newRow("bytes after the request") << QByteArrayLiteral("FECHAR\nFECHAR\n") << false;
    // The connection stays open after these bytes, so the instance must give up waiting on its
    // own, within waitMs. The next row does the same without sending a byte.
    QTest::newRow("request without line end, then silence") << QByteArrayLiteral("FECHAR") << false;
    QTest::newRow("nothing sent") << QByteArray() << false;
    // 1048576 bytes without a line end: the instance must cut the peer off rather than wait for a
    // complete line.
    QTest::newRow("a megabyte of garbage") << QByteArray(1 << 20, '\xff') << false;
}

void TestSingleInstance::requestHandling() {
    QFETCH(QByteArray, request);
    QFETCH(bool, closes);
    const QByteArray acknowledgement = QByteArrayLiteral("OK\n");

    const QString name = uniqueName();
    SingleInstance instance(name);
    QVERIFY(instance.tryAcquire());
    QSignalSpy closeRequests(&instance, &SingleInstance::closeRequested);

    // The instance posts its signal before it closes the connection, so once the peer is cut off
    // delivering the posted events shows everything the request caused.
    QCOMPARE(sendRaw(name, request), closes ? acknowledgement : QByteArray());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(closeRequests.count(), closes ? 1 : 0);

    // Whatever came before, the instance still listens.
    QCOMPARE(sendRaw(name, QByteArrayLiteral("FECHAR\n")), acknowledgement);
    QCoreApplication::sendPostedEvents();
    // The spy counts from the start of the row: an accepted first request plus this one makes 2, a
    // rejected one leaves 1.
    QCOMPARE(closeRequests.count(), closes ? 2 : 1);
}

void TestSingleInstance::programHomesNeverMeet() {
    QTemporaryDir dir;
    const QString shop = dir.filePath(QStringLiteral("loja"));
    const QString other = dir.filePath(QStringLiteral("outra"));
    QVERIFY(QDir().mkpath(shop) && QDir().mkpath(other));
    // A symbolic link to the shop's folder, so that one home can be reached by two paths.
    QVERIFY(QFile::link(shop, dir.filePath(QStringLiteral("atalho"))));
    // One home by any of its names is one instance.
    QCOMPARE(SingleInstance::nameFor(dir.filePath(QStringLiteral("atalho"))),
             SingleInstance::nameFor(shop));
    QCOMPARE(SingleInstance::nameFor(shop + QStringLiteral("/")), SingleInstance::nameFor(shop));
    QVERIFY(SingleInstance::nameFor(other) != SingleInstance::nameFor(shop));

    QProcess first;
    QVERIFY(startHolder(first, SingleInstance::nameFor(shop)));
    QProcess second;
    // Succeeds while the first probe still runs, which shows that different homes do not block
    // each other.
    QVERIFY(startHolder(second, SingleInstance::nameFor(other)));
    QProcess third;
    startProbe(third, SingleInstance::nameFor(dir.filePath(QStringLiteral("atalho"))));
    QCOMPARE(exitCodeOf(third), InstanceProbe::refused);
    for (const QString& home : {shop, other})
        QVERIFY(SingleInstance::requestClose(SingleInstance::nameFor(home), waitMs));
    QCOMPARE(exitCodeOf(first), InstanceProbe::closedOnRequest);
    QCOMPARE(exitCodeOf(second), InstanceProbe::closedOnRequest);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
