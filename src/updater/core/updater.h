#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "updater/core/updatedownload.h"

class InternetConnection;
class MainProgramCloser;
class Messages;
class ProgramLauncher;
class Settings;
class UrlOpener;

// The rules of the "Atualizar" window: the connection check when it opens, "Atualizar Agora"
// (close the main program, download, install only a signed program), "Abrir Agora" and the
// contact button. The window shows screen() whenever changed() is emitted.
class Updater : public QObject {
    Q_OBJECT

public:
    static constexpr const char* ProgramName = "Balcora";
    static constexpr const char* Title = "Atualizar";
    static constexpr const char* InitialStatus = "0 bytes";
    static constexpr const char* NoConnectionMessage = "Não há conexão com a Internet Verifique!";
    static constexpr const char* NoConnectionLabel =
        "Sem Conexão com a internet corrija e tente novamente!";
    static constexpr const char* ContactCaption = "Verificar Conexão";

    // What the window shows.
    struct Screen {
        QString status = QString::fromUtf8(InitialStatus); // lblProgresso
        QString message;                                   // lbl_Message
        bool updateVisible = false;                        // "Atualizar Agora"
        bool updateEnabled = true;
        bool openVisible = false; // "Abrir Agora"
        bool contactVisible = false;
        QString contactCaption;
    };

    // The target is the main program in the launcher's folder, the updater's own.
    Updater(const Settings& settings, Messages& messages, const InternetConnection& connection,
            MainProgramCloser& closer, const ProgramLauncher& launcher, UrlOpener& urls,
            QObject* parent = nullptr);
    ~Updater() override;

    const Screen& screen() const { return m_screen; }
    QString targetPath() const;
    bool isDownloading() const { return m_download != nullptr; }
    // For tests: how long a transfer may stay silent.
    void setStallTimeout(int ms) { m_stallTimeoutMs = ms; }

    // The window is being created: with no connection the window says so and offers the
    // contact page; otherwise it offers "Atualizar Agora".
    void start();
    // "Atualizar Agora".
    void update();
    // "Abrir Agora": starts the new main program; the window then closes.
    void openNow();
    // The contact button: the maker's web page.
    void openContact();
    // The window closes: a download still running stops and installs nothing.
    void cancel();

    // "Baixando: 2.048 de 1.048.576 total de bytes"; without a known total only the bytes
    // received ("Baixando: 2.048 bytes").
    static QString progressText(qint64 received, qint64 total);
    // The refusals that come before anything is closed or downloaded.
    static QString badKeyMessage();
    static QString badAddressMessage();
    static QString notStartedMessage(const QString& path);

Q_SIGNALS:
    void changed();
    // A download ended, installed or not (after its message was shown).
    void downloadEnded(bool installed);
    // The window should close.
    void endRequested();

private:
    void downloadFinished(const UpdateDownload::Outcome& outcome);
    void refuse(const QString& message);

    const Settings& m_settings;
    Messages& m_messages;
    const InternetConnection& m_connection;
    MainProgramCloser& m_closer;
    const ProgramLauncher& m_launcher;
    UrlOpener& m_urls;
    Screen m_screen;
    std::unique_ptr<UpdateDownload> m_download;
    int m_stallTimeoutMs = UpdateDownload::DefaultStallTimeoutMs;
};
