#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A small HTTP server on 127.0.0.1 for tests of web clients: answers every request with one
// canned reply (or never, to make the client time out) and records the request targets.
// Header-only on purpose: the support library does not link Qt Network, the tests that include
// this header do.
class LocalHttpServer {
public:
    struct Reply {
        int status = 200;
        QByteArray reason = "OK";
        QByteArray body;
        bool silent = false; // read the request and never answer
    };

    LocalHttpServer() {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
        m_server.listen(QHostAddress::LocalHost);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    // "http://127.0.0.1:<port>/"
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port())); }
    void setReply(const Reply& reply) { m_reply = reply; }
    // The targets of the requests received so far, as sent ("/web_cep.php?cep=...").
    const QList<QByteArray>& targets() const { return m_targets; }

    // A local port nobody listens on, so that a connection to it is refused.
    static quint16 closedPort() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        const quint16 port = probe.serverPort();
        probe.close();
        return port;
    }

private:
    void accept() {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [this, socket] { read(socket); });
        }
    }

    void read(QTcpSocket* socket) {
        QByteArray& buffer = m_pending[socket];
        buffer += socket->readAll();
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        m_targets << (requestLine.size() > 1 ? requestLine.at(1) : QByteArray());
        m_pending.remove(socket);
        if (m_reply.silent)
            return;
        socket->write("HTTP/1.1 " + QByteArray::number(m_reply.status) + ' ' + m_reply.reason +
                      "\r\nContent-Type: text/plain\r\nContent-Length: " +
                      QByteArray::number(m_reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
                      m_reply.body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    Reply m_reply;
    QList<QByteArray> m_targets;
    QHash<QTcpSocket*, QByteArray> m_pending;
};
