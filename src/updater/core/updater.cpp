/*
 * Keeps the window's state in m_screen and emits changed() after altering it. start() offers the
 * update button only with a connection; update() checks the settings, asks the main program to
 * close and runs an UpdateDownload; downloadFinished() then offers the open button or enables
 * another try. m_download is set from update() until downloadFinished() or cancel(), which is what
 * isDownloading() reports and what blocks a second download meanwhile.
 */
#include "updater/core/updater.h"

#include <QDir>

#include "common/messages.h"
#include "common/numberformat.h"
#include "common/settings.h"
#include "platform/internetconnection.h"
#include "platform/programlauncher.h"
#include "platform/urlopener.h"
#include "updater/core/mainprogramcloser.h"
#include "updater/core/releasesignature.h"

namespace {

QString grouped(qint64 count) {
    return NumberFormat::format(static_cast<double>(count), QStringLiteral("#.#,"));
}

} // namespace

Updater::Updater(const Settings& settings, Messages& messages, const InternetConnection& connection,
                 MainProgramCloser& closer, const ProgramLauncher& launcher, UrlOpener& urls,
                 QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_messages(messages)
    , m_connection(connection)
    , m_closer(closer)
    , m_launcher(launcher)
    , m_urls(urls) {}

Updater::~Updater() = default;

QString Updater::targetPath() const {
    return m_launcher.programPath(QString::fromLatin1(ProgramName));
}

QString Updater::progressText(qint64 received, qint64 total) {
    // Covers both -1, when no length was announced, and an announced 0.
    if (total <= 0)
        return QStringLiteral("Baixando: ") + grouped(received) + QStringLiteral(" bytes");
    return QStringLiteral("Baixando: ") + grouped(received) + QStringLiteral(" de ") +
           grouped(total) + QStringLiteral(" total de bytes");
}

QString Updater::badKeyMessage() {
    return QStringLiteral("A chave pública das atualizações, nas configurações, não é válida. "
                          "Nada foi baixado; o programa atual foi mantido.");
}

QString Updater::badAddressMessage() {
    return QStringLiteral("O endereço de atualização, nas configurações, não é válido. "
                          "Nada foi baixado; o programa atual foi mantido.");
}

QString Updater::notStartedMessage(const QString& path) {
    return QStringLiteral("Não foi possível iniciar %1.").arg(QDir::toNativeSeparators(path));
}

void Updater::start() {
    // updateVisible stays false on this path, so update() does nothing until a later start() finds
    // a connection.
    if (!m_connection.available()) {
        m_messages.inform(QString::fromUtf8(NoConnectionMessage));
        m_screen.message = QString::fromUtf8(NoConnectionLabel);
        m_screen.contactCaption = QString::fromUtf8(ContactCaption);
        m_screen.contactVisible = true;
        Q_EMIT changed();
        return;
    }
    m_screen.updateVisible = true;
    m_screen.status.clear();
    Q_EMIT changed();
}

void Updater::refuse(const QString& message) {
    m_screen.status = message;
    Q_EMIT changed();
    m_messages.warn(message, QString::fromUtf8(Title));
}

void Updater::update() {
    if (m_download || !m_screen.updateVisible || !m_screen.updateEnabled)
        return;
    // Both are checked before the main program is asked to close: a refusal leaves it running.
    const QByteArray key = ReleaseSignature::keyFromText(
        m_settings.text(Settings::UpdateSigningKey).toLatin1(), ReleaseSignature::PublicKeyBytes);
    if (key.isEmpty()) {
        refuse(badKeyMessage());
        return;
    }
    const QUrl address(m_settings.text(Settings::UpdateUrl), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        refuse(badAddressMessage());
        return;
    }

    m_closer.requestClose();
    m_screen.updateEnabled = false;
    Q_EMIT changed();

    m_download = std::make_unique<UpdateDownload>(address, key, targetPath());
    // Set before start(), because the timeout is read when a request is made.
    m_download->setStallTimeout(m_stallTimeoutMs);
    connect(m_download.get(), &UpdateDownload::progress, this,
            [this](qint64 received, qint64 total) {
                m_screen.status = progressText(received, total);
                Q_EMIT changed();
            });
    // Queued: the message box of a failure must not run inside the network's own handler.
    connect(
        m_download.get(), &UpdateDownload::finished, this,
        [this, download = m_download.get()](const UpdateDownload::Outcome& outcome) {
            // A queued outcome can arrive after cancel() has given the download up. The captured
            // pointer is only compared, never dereferenced, so it may be stale.
            if (m_download.get() == download)
                downloadFinished(outcome);
        },
        Qt::QueuedConnection);
    m_download->start();
}

void Updater::downloadFinished(const UpdateDownload::Outcome& outcome) {
    // m_download is emptied first, so listeners of the changed() below find isDownloading() false.
    // The object itself lives on until the event loop deletes it.
    m_download.release()->deleteLater();
    m_screen.status = outcome.message;
    if (outcome.installed) {
        m_screen.updateVisible = false;
        m_screen.openVisible = true;
        Q_EMIT changed();
    } else {
        // Another try builds a new UpdateDownload and starts again from the first byte.
        m_screen.updateEnabled = true;
        Q_EMIT changed();
        m_messages.warn(outcome.message, QString::fromUtf8(Title));
    }
    Q_EMIT downloadEnded(outcome.installed);
}

void Updater::openNow() {
    if (!m_screen.openVisible)
        return;
    // On failure openVisible stays true and endRequested() is not emitted, so the user can try
    // again.
    if (!m_launcher.start(QString::fromLatin1(ProgramName))) {
        m_messages.warn(notStartedMessage(targetPath()), QString::fromUtf8(Title));
        return;
    }
    Q_EMIT endRequested();
}

void Updater::openContact() {
    m_urls.openWebPage(m_settings.text(Settings::MakerSite));
}

void Updater::cancel() {
    if (m_download) {
        // deleteLater() alone would let the transfer run until the event loop deletes the object;
        // abort() stops it now and removes the staged file. Emptying m_download makes the queued
        // handler in update() ignore an outcome already on its way.
        m_download->abort();
        m_download.release()->deleteLater();
    }
}
