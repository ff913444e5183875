#include "platform/singleinstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace {

const QByteArray closeRequest = QByteArrayLiteral("FECHAR\n");
const QByteArray closeAcknowledgement = QByteArrayLiteral("OK\n");
// A peer that connects and then stays silent is dropped after this long.
constexpr int requestTimeoutMs = 3000;

QString runtimeFolder() {
#ifdef Q_OS_WIN
    return QDir::tempPath();
#else
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QDir::tempPath() : folder;
#endif
}

QString lockFilePath(const QString& name) {
    return QDir(runtimeFolder()).filePath(name + QStringLiteral(".lock"));
}

void drop(QLocalSocket* socket) {
    socket->abort();
    socket->deleteLater();
}

} // namespace

QString SingleInstance::nameFor(const QString& home) {
    const QFileInfo info(home);
    const QString path = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    // A digest keeps the socket's path short and free of the home's own characters.
    const QByteArray digest =
        QCryptographicHash::hash(QFile::encodeName(path), QCryptographicHash::Sha256);
    return programName() + QLatin1Char('-') + QString::fromLatin1(digest.left(8).toHex());
}

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent)
    , m_name(name)
    , m_lock(lockFilePath(name)) {
    // On the same host a lock is stale only when its process is gone; never by age.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    if (m_server)
        m_server->close();
}

bool SingleInstance::tryAcquire() {
    if (m_lock.isLocked())
        return true;
    QDir().mkpath(runtimeFolder());
    if (!m_lock.tryLock(0)) {
        if (m_lock.error() == QLockFile::LockFailedError)
            return false;
        // A folder we cannot write must not keep the shop from working: run unguarded.
        qWarning("Sem trava de instância única: %ls", qUtf16Printable(lockFilePath(m_name)));
        return true;
    }

    // The socket file of a killed copy outlives it; the lock proves it is ours to replace.
    const QString server = socketName(m_name);
    QLocalServer::removeServer(server);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    if (!m_server->listen(server))
        qWarning("Pedido de fechamento indisponível (%ls): %ls", qUtf16Printable(server),
                 qUtf16Printable(m_server->errorString()));
    return true;
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // One byte more than the request is enough to tell that a peer sent something longer.
        socket->setReadBufferSize(closeRequest.size() + 1);
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this,
                [this, socket, received] { readRequest(socket, *received); });
        QTimer::singleShot(requestTimeoutMs, socket, [socket] { drop(socket); });
    }
}

void SingleInstance::readRequest(QLocalSocket* socket, QByteArray& received) {
    while (socket->bytesAvailable() > 0 && received.size() < closeRequest.size())
        received += socket->read(closeRequest.size() - received.size());
    if (!closeRequest.startsWith(received)) {
        drop(socket);
        return;
    }
    if (received.size() < closeRequest.size())
        return;
    if (socket->bytesAvailable() > 0) {
        drop(socket);
        return;
    }

    disconnect(socket, nullptr, this, nullptr);
    socket->write(closeAcknowledgement);
    socket->disconnectFromServer();
    // Queued, so that a receiver may destroy this object without pulling the socket from under
    // the running handler.
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT closeRequested(); }, Qt::QueuedConnection);
}

QString SingleInstance::socketName(const QString& name) {
#ifdef Q_OS_WIN
    // Pipe names are machine-wide: the user name keeps sessions apart.
    return name + QLatin1Char('-') + qEnvironmentVariable("USERNAME");
#else
    // A full path keeps the socket in the user's own runtime folder instead of the shared /tmp.
    return QDir(runtimeFolder()).filePath(name + QStringLiteral(".socket"));
#endif
}

bool SingleInstance::requestClose(const QString& name, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(socketName(name));
    if (!socket.waitForConnected(deadline.remainingTime()))
        return false;
    socket.write(closeRequest);
    QByteArray reply;
    while (reply.size() < closeAcknowledgement.size()) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(deadline.remainingTime()))
            return false;
        reply += socket.read(closeAcknowledgement.size() - reply.size());
    }
    return reply == closeAcknowledgement;
}
