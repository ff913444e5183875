/*
 * Runs two GET requests in turn through one m_reply: the program, streamed into m_staged, then its
 * signature, collected in m_signature. start() sends the first, programFinished() checks the
 * length and sends the second, and signatureFinished() verifies and installs. When an arrived
 * handler gives up it sets a flag and aborts its own reply; the finished handler reads that flag
 * before the reply's error. Endings other than abort() pass through finish(), which drops the
 * staged file and emits the outcome.
 */
#include "updater/core/updatedownload.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "common/numberformat.h"
#include "updater/core/releasesignature.h"
#include "updater/core/stagedprogram.h"

namespace {

const QString kept = QStringLiteral("O programa atual foi mantido.");
const QString notInstalled =
    QStringLiteral("A atualização não foi instalada; o programa atual foi mantido.");

QString bytes(qint64 count) {
    return NumberFormat::format(static_cast<double>(count), QStringLiteral("#.#,"));
}

// The length the server announced; -1 when it did not.
qint64 announcedLength(QNetworkReply& reply) {
    // A missing or non-numeric header gives -1, so an announced 0 stays a real length that the
    // received count is checked against.
    const QVariant header = reply.header(QNetworkRequest::ContentLengthHeader);
    bool ok = false;
    const qint64 length = header.toLongLong(&ok);
    return header.isValid() && ok ? length : -1;
}

} // namespace

UpdateDownload::UpdateDownload(const QUrl& address, const QByteArray& publicKey,
                               const QString& targetPath, QObject* parent)
    : QObject(parent)
    , m_address(address)
    , m_publicKey(publicKey)
    , m_targetPath(targetPath) {}

UpdateDownload::~UpdateDownload() {
    abort();
}

QUrl UpdateDownload::signatureAddress(const QUrl& address) {
    // The suffix goes on the path alone, so a query survives: /app?v=2 becomes /app.sig?v=2.
    QUrl signature = address;
    signature.setPath(address.path() + QStringLiteral(".sig"));
    return signature;
}

QString UpdateDownload::downloadFailed(const QString& reason) {
    return QStringLiteral("Não foi possível baixar a atualização (%1). ").arg(reason) + kept;
}

QString UpdateDownload::interrupted(qint64 received, qint64 total) {
    return QStringLiteral("O download da atualização foi interrompido: recebidos %1 de %2 bytes. ")
               .arg(bytes(received), bytes(total)) +
           kept;
}

QString UpdateDownload::notSigned() {
    return QStringLiteral("A atualização não tem assinatura. ") + notInstalled;
}

QString UpdateDownload::signatureDownloadFailed(const QString& reason) {
    return QStringLiteral("Não foi possível baixar a assinatura da atualização (%1). ")
               .arg(reason) +
           notInstalled;
}

QString UpdateDownload::badSignature() {
    return QStringLiteral("A assinatura da atualização não confere: o arquivo baixado está "
                          "corrompido ou foi alterado. ") +
           notInstalled;
}

QString UpdateDownload::writeFailed(const QString& folder, const QString& reason) {
    // One arg() call fills both places at once, so a folder name containing %2 is not taken for a
    // placeholder.
    return QStringLiteral("Não foi possível gravar a atualização na pasta %1 (%2). ")
               .arg(QDir::toNativeSeparators(folder), reason) +
           kept;
}

QNetworkReply* UpdateDownload::get(const QUrl& address) {
    QNetworkRequest request(address);
    // Limits silence, not total time: a slow transfer goes on while bytes keep coming.
    request.setTransferTimeout(m_stallTimeoutMs);
    // A cache on the way must not hand out an older program or an older signature.
    request.setRawHeader("Cache-Control", "no-cache");
    return m_manager.get(request);
}

void UpdateDownload::start() {
    if (m_reply)
        return;
    m_staged = std::make_unique<StagedProgram>(m_targetPath);
    m_writeFailed = false;
    if (!m_staged->open()) {
        // Told from the event loop, as every other ending.
        const QString message =
            writeFailed(QFileInfo(m_targetPath).absolutePath(), m_staged->errorString());
        QMetaObject::invokeMethod(
            this, [this, message] { finish(false, message); }, Qt::QueuedConnection);
        return;
    }
    m_reply = get(m_address);
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateDownload::programArrived);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateDownload::programFinished);
}

void UpdateDownload::abort() {
    // m_reply is cleared and the handlers disconnected before reply->abort(), which emits
    // finished() at once; programFinished() would otherwise run and dereference a null m_reply.
    if (QNetworkReply* reply = std::exchange(m_reply, nullptr)) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    m_staged.reset();
}

void UpdateDownload::programArrived() {
    if (m_writeFailed)
        return;
    if (!m_staged->write(m_reply->readAll())) {
        // The flag must be set before abort(): that call can emit finished() synchronously, and
        // programFinished() then reports the write error, clears m_reply and drops m_staged.
        // Neither may be touched afterwards, hence the return.
        m_writeFailed = true;
        m_reply->abort();
        return;
    }
    // Told for every block written rather than through Qt's progress signal, which is held back
    // to one in 100 ms and so may never come while a stalled server keeps the last block.
    Q_EMIT progress(m_staged->size(), announcedLength(*m_reply));
}

void UpdateDownload::programFinished() {
    // Bytes can still be buffered here; they are written before the length is judged. This may set
    // m_writeFailed, so the flag is tested afterwards.
    if (m_reply->bytesAvailable() > 0)
        programArrived();
    QNetworkReply& reply = *m_reply;
    reply.deleteLater();
    m_reply = nullptr;
    // Comes before replyFailure(): the abort after a failed write leaves a cancelled reply, which
    // would be told as a silent server.
    if (m_writeFailed) {
        finish(false, writeFailed(QFileInfo(m_targetPath).absolutePath(), m_staged->errorString()));
        return;
    }
    const qint64 length = announcedLength(reply);
    const qint64 received = m_staged->size();
    const QString failure = replyFailure(reply);
    if (!failure.isEmpty()) {
        // A cut connection with a known length is told as such; Qt's own text says little.
        const bool cut = length > received && reply.error() != QNetworkReply::NoError &&
                         reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() < 300;
        // With 1000 bytes announced and 400 received, a dropped connection gives interrupted(400,
        // 1000). An error page cut short is told by its status, and an unknown length (-1) never
        // counts as cut.
        finish(false, cut ? interrupted(received, length) : downloadFailed(failure));
        return;
    }
    // A reply without an error can still have the wrong length; with -1 there is nothing to
    // compare.
    if (length >= 0 && received != length) {
        finish(false, interrupted(received, length));
        return;
    }

    m_signature.clear();
    m_signatureTooLong = false;
    m_reply = get(signatureAddress(m_address));
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateDownload::signatureArrived);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateDownload::signatureFinished);
}

void UpdateDownload::signatureArrived() {
    if (m_signatureTooLong)
        return;
    m_signature += m_reply->readAll();
    // Exactly 4096 bytes still pass here; a reply of 65 to 4096 bytes is left for verify() to
    // reject by its size.
    if (m_signature.size() > MaxSignatureReplyBytes) {
        m_signatureTooLong = true;
        m_reply->abort();
    }
}

void UpdateDownload::signatureFinished() {
    if (m_reply->bytesAvailable() > 0)
        signatureArrived();
    QNetworkReply& reply = *m_reply;
    reply.deleteLater();
    m_reply = nullptr;
    // Tested first, because the abort in signatureArrived() would otherwise be told as a silent
    // server.
    if (m_signatureTooLong) {
        finish(false, badSignature());
        return;
    }
    // Singled out before replyFailure(), which would make it a failed download; a 404 here means
    // the release has no signature.
    if (reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 404) {
        finish(false, notSigned());
        return;
    }
    if (const QString failure = replyFailure(reply); !failure.isEmpty()) {
        finish(false, signatureDownloadFailed(failure));
        return;
    }

    // written() flushes first, so verify() sees every byte received. A null result is a disk
    // failure, told below with the staged file's own error.
    QFile* written = m_staged->written();
    const ReleaseSignature::Check check =
        written ? ReleaseSignature::verify(*written, m_signature, m_publicKey)
                : ReleaseSignature::Check::Unreadable;
    if (check == ReleaseSignature::Check::Unreadable) {
        finish(false, writeFailed(QFileInfo(m_targetPath).absolutePath(), m_staged->errorString()));
        return;
    }
    if (check != ReleaseSignature::Check::Valid) {
        finish(false, badSignature());
        return;
    }
    if (!m_staged->install()) {
        finish(false, writeFailed(QFileInfo(m_targetPath).absolutePath(), m_staged->errorString()));
        return;
    }
    finish(true, QString::fromUtf8(DoneText));
}

QString UpdateDownload::replyFailure(QNetworkReply& reply) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The status wins over Qt's error, so a 404 gives "HTTP 404 Not Found". Without a status, as
    // when no connection was made, the switch decides.
    if (status.isValid() && (status.toInt() < 200 || status.toInt() >= 300)) {
        const QString reason =
            reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        return QStringLiteral("HTTP ") + QString::number(status.toInt()) +
               (reason.isEmpty() ? QString() : QLatin1Char(' ') + reason);
    }
    switch (reply.error()) {
    case QNetworkReply::NoError:
        return {};
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("conexão recusada pelo servidor");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("o servidor encerrou a conexão");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("servidor não encontrado");
    // The transfer timeout cancels the reply, so a stall can show up as OperationCanceledError.
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("o servidor parou de responder");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("falha na conexão segura");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return QStringLiteral("falha no proxy: ") + reply.errorString();
    default:
        return reply.errorString();
    }
}

void UpdateDownload::finish(bool installed, const QString& message) {
    // After a successful install() the file no longer removes itself, so the reset leaves the
    // target alone; after a failure it deletes the download before listeners are told.
    m_staged.reset();
    Q_EMIT finished({installed, message});
}
