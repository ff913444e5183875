#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkReply;
class StagedProgram;

// Fetches a new main program and installs it only when the maker signed it. The program goes to
// a file beside the target; its signature comes from the same address followed by ".sig"; only
// when that signature verifies against the maker's public key does the file replace the target,
// in one step. Every other ending (an HTTP error, a connection cut, a short file, no signature,
// a wrong one, a full disk) removes the download and leaves the target as it was.
class UpdateDownload : public QObject {
    Q_OBJECT

public:
    static constexpr const char* DoneText = "Atualização concluída";

    struct Outcome {
        bool installed = false;
        // DoneText, or why nothing was installed.
        QString message;
    };

    // A transfer that receives nothing for this long is given up.
    static constexpr int DefaultStallTimeoutMs = 30000;
    // A signature is 64 bytes; a reply much longer than that is not one.
    static constexpr qint64 MaxSignatureReplyBytes = 4096;

    UpdateDownload(const QUrl& address, const QByteArray& publicKey, const QString& targetPath,
                   QObject* parent = nullptr);
    ~UpdateDownload() override;

    void setStallTimeout(int ms) { m_stallTimeoutMs = ms; }
    // Starts the download; finished() follows once, unless abort() comes first.
    void start();
    // Stops without installing anything and without finished().
    void abort();
    bool isRunning() const { return m_reply != nullptr; }

    // The address of the signature of the program at address.
    static QUrl signatureAddress(const QUrl& address);

    // The messages of the endings that install nothing.
    static QString downloadFailed(const QString& reason);
    static QString interrupted(qint64 received, qint64 total);
    static QString notSigned();
    static QString signatureDownloadFailed(const QString& reason);
    static QString badSignature();
    static QString writeFailed(const QString& folder, const QString& reason);

Q_SIGNALS:
    void progress(qint64 received, qint64 total);
    void finished(const UpdateDownload::Outcome& outcome);

private:
    QNetworkReply* get(const QUrl& address);
    void programArrived();
    void programFinished();
    void signatureArrived();
    void signatureFinished();
    void finish(bool installed, const QString& message);
    static QString replyFailure(QNetworkReply& reply);

    QUrl m_address;
    QByteArray m_publicKey;
    QString m_targetPath;
    int m_stallTimeoutMs = DefaultStallTimeoutMs;
    QNetworkAccessManager m_manager;
    QNetworkReply* m_reply = nullptr;
    std::unique_ptr<StagedProgram> m_staged;
    QByteArray m_signature;
    bool m_writeFailed = false;
    bool m_signatureTooLong = false;
};
