#pragma once

#include <QString>
#include <QTemporaryFile>

#include "platform/durablefile.h"

// The new program while it downloads: a file beside the target, the owner's alone, which becomes
// the target only through install() and is removed in every other case (on Linux it has no name
// until then, so even a killed updater leaves nothing behind). The target is never opened for
// writing, so whatever goes wrong it keeps its old bytes.
class StagedProgram {
public:
    explicit StagedProgram(const QString& targetPath);
    StagedProgram(const StagedProgram&) = delete;
    StagedProgram& operator=(const StagedProgram&) = delete;

    // Creates the file beside the target; false when the folder does not take it.
    bool open();
    // Appends bytes; false when not all of them could be written (a full disk, for one).
    bool write(const QByteArray& bytes);
    qint64 size() const { return m_size; }
    // The bytes written so far, on the disk, for checking them before they are installed.
    QFile* written();
    // Makes the file the target in one step: synced, given the target's permissions (a first
    // install gets rwxr-xr-x), renamed over the target and the folder synced.
    bool install();

    const QString& targetPath() const { return m_target; }
    QString temporaryPath() const { return m_file.fileName(); }
    // What the system said about the last failure.
    const QString& errorString() const { return m_error; }

private:
    // True when done; otherwise keeps why for errorString().
    bool outcome(DurableFile::Outcome outcome);
    bool fail(const QString& error);

    QString m_target;
    QTemporaryFile m_file;
    qint64 m_size = 0;
    QString m_error;
};
