#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// Keeps the main program to one running copy per program home and user session. A lock file in
// the user's runtime folder decides who runs (the lock of a process that died is taken over at
// once); a local socket beside it lets the updater ask the running copy to close. Whatever the
// account, the database itself is kept to one program by DatabaseLock.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    static QString programName() { return QStringLiteral("Balcora"); }
    // The name of the main program's instance for a program home: two homes never meet.
    static QString nameFor(const QString& home);

    explicit SingleInstance(const QString& name = programName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only running copy; it then keeps the lock until destroyed and
    // listens for close requests. False when another copy holds the lock: the caller ends.
    bool tryAcquire();

    // Asks the running copy called name to close. True when a running copy acknowledged the
    // request within timeoutMs; false when none runs or it did not answer.
    static bool requestClose(const QString& name, int timeoutMs);
    // The local socket on which the copy called name listens.
    static QString socketName(const QString& name);

Q_SIGNALS:
    // A peer asked this copy to close; emitted from the event loop, once per request.
    void closeRequested();

private:
    void acceptConnections();
    void readRequest(QLocalSocket* socket, QByteArray& received);

    QString m_name;
    QLockFile m_lock;
    QLocalServer* m_server = nullptr;
};
