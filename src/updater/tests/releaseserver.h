#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// The maker's update server as the tests need it, on 127.0.0.1: a reply per path (404 for any
// other), and replies that go wrong on the way (a connection cut after part of the body, or a
// server that goes silent after part of it). Records the paths asked for.
class ReleaseServer {
public:
    struct Reply {
        int status = 200;
        QByteArray reason = "OK";
        QByteArray body;
        // Only this many bytes of the body are sent (-1: all of it), although the announced
        // length is the whole body's.
        qsizetype sendOnly = -1;
        // After the part sent: true to cut the connection, false to keep it open and silent.
        bool cut = true;
    };

    ReleaseServer() {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
        m_server.listen(QHostAddress::LocalHost);
    }
    ReleaseServer(const ReleaseServer&) = delete;
    ReleaseServer& operator=(const ReleaseServer&) = delete;

    bool isListening() const { return m_server.isListening(); }
    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    void serve(const QByteArray& path, const Reply& reply) { m_replies.insert(path, reply); }
    void remove(const QByteArray& path) { m_replies.remove(path); }
    const QList<QByteArray>& requested() const { return m_requested; }

private:
    void accept() {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [this, socket] { read(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void read(QTcpSocket* socket) {
        QByteArray& buffer = m_pending[socket];
        buffer += socket->readAll();
        if (buffer.indexOf("\r\n\r\n") < 0)
            return;
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        const QByteArray path = requestLine.size() > 1 ? requestLine.at(1) : QByteArray();
        m_pending.remove(socket);
        m_requested << path;

        const Reply reply = m_replies.value(path, Reply{404, "Not Found", "não há", -1, true});
        const QByteArray body = reply.sendOnly < 0 ? reply.body : reply.body.left(reply.sendOnly);
        socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reply.reason +
                      "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                      QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n");
        socket->write(body);
        if (reply.sendOnly < 0 || reply.cut)
            socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QByteArray, Reply> m_replies;
    QList<QByteArray> m_requested;
    QHash<QTcpSocket*, QByteArray> m_pending;
};
