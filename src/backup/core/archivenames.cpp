/*
 * Translates between file paths, the names stored in an archive and the names of its volumes. On
 * the way back restoreTarget() lets steps() cut a stored name into drive, root and single steps,
 * refuses what may not be used and joins the rest below the destination. No state is kept, so the
 * functions can be called in any order.
 */
#include "backup/core/archivenames.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

namespace {

constexpr const char* ansiCodePage = "windows-1252";

// Both slashes count on every system, because an archive may be restored on another system than
// the one that wrote it.
bool isSeparator(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// Limited to ASCII because isLetter() alone would also accept an accented letter: "c:\dados" has a
// drive, "é:x" has none.
bool hasDrive(const QString& name) {
    return name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter() &&
           name.at(0).unicode() < 128;
}

// A ".." would climb out of the folder, and a zero character would end the name early in system
// calls.
bool acceptableStep(const QString& step) {
    if (step == QLatin1String("..") || step.contains(QChar(0)))
        return false;
#ifdef Q_OS_WIN
    // A colon would name a drive or an alternate data stream.
    if (step.contains(QLatin1Char(':')))
        return false;
#endif
    return true;
}

// The steps of a stored path after its drive and root; false when one may not be used.
bool steps(const QString& stored, QString& drive, bool& rooted, QStringList& out) {
    QString rest = stored;
    if (hasDrive(rest)) {
        drive = rest.left(2);
        rest = rest.mid(2);
    }
    rooted = !rest.isEmpty() && isSeparator(rest.at(0));
    // A name must end in a file: "dados\" or "dados\." name a folder.
    if (rest.isEmpty() || isSeparator(rest.back()) || rest.endsWith(QLatin1String("\\.")) ||
        rest.endsWith(QLatin1String("/.")) || rest == QLatin1String("."))
        return false;
    QString step;
    // Runs one position past the end so that the last step is completed by the same code as one
    // followed by a separator. For "C:\dados\\.\x.db" the drive is "C:", rooted is true and the
    // steps are "dados" and "x.db"; the empty step and the "." are dropped.
    for (int i = 0; i <= rest.size(); ++i) {
        if (i < rest.size() && !isSeparator(rest.at(i))) {
            step += rest.at(i);
            continue;
        }
        if (!step.isEmpty() && step != QLatin1String(".")) {
            if (!acceptableStep(step))
                return false;
            out << step;
        }
        step.clear();
    }
    return true;
}

} // namespace

QString ArchiveNames::storedName(const QString& absolutePath) {
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(absolutePath).toLower();
#else
    return absolutePath;
#endif
}

QByteArray ArchiveNames::encode(const QString& text) {
    QStringEncoder encoder(ansiCodePage);
    QStringDecoder decoder(ansiCodePage);
    if (encoder.isValid() && decoder.isValid()) {
        const QByteArray ansi = encoder.encode(text);
        // The text is decoded again and compared, so a character the code page lacks or replaces
        // sends the whole text to UTF-8.
        if (!encoder.hasError() && QString(decoder.decode(ansi)) == text)
            return ansi;
    }
    return text.toUtf8();
}

QString ArchiveNames::decode(const QByteArray& bytes) {
    // UTF-8 has to be tried first: the code page accepts nearly any bytes and would hide it. A
    // code page "médio" has 0xE9 followed by a plain letter, which is invalid UTF-8 and so falls
    // through.
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString asUtf8 = utf8.decode(bytes);
    if (!utf8.hasError())
        return asUtf8;
    QStringDecoder ansi(ansiCodePage);
    if (ansi.isValid())
        return ansi.decode(bytes);
    return QString::fromLatin1(bytes);
}

QString ArchiveNames::volumeName(const QString& archive, int volume) {
    const QFileInfo info(archive);
    const QString suffix = QStringLiteral(".%1").arg(volume, 3, 10, QLatin1Char('0'));
    const QString name = info.fileName();
    // A dot in first place starts a hidden name and is no extension: volume 2 of "copia.bck" is
    // "copia.002", that of ".bck" is ".bck.002".
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString folder = archive.left(archive.size() - name.size());
    return folder + base + suffix;
}

bool ArchiveNames::isVolumeOf(const QString& fileName, const QString& archiveFileName) {
    if (fileName.isEmpty())
        return false;
    if (fileName == archiveFileName)
        return true;
    const QString further = volumeName(archiveFileName, 2);
    // Compares all but the three digits: for "copia.bck" the prefix is "copia.", so "copia.017"
    // belongs and "copia.1000" fails on its length.
    const qsizetype base = further.size() - 3;
    if (fileName.size() != further.size() || !fileName.startsWith(further.left(base)))
        return false;
    return std::all_of(fileName.cbegin() + base, fileName.cend(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

QByteArray ArchiveNames::volumeChangeRecord(int volume) {
    return QByteArray(NextDisk) + QByteArray::number(volume).rightJustified(3, '0');
}

bool ArchiveNames::isVolumeChange(const QByteArray& name, int& volume) {
    const QByteArray mark(NextDisk);
    if (name.size() != mark.size() + 3 || !name.startsWith(mark))
        return false;
    volume = 0;
    for (char c : name.mid(mark.size())) {
        if (c < '0' || c > '9') {
            // Still reported as a volume change, so that the reader refuses it instead of taking
            // it for a file's name.
            volume = 0;
            return true;
        }
        volume = volume * 10 + (c - '0');
    }
    return true;
}

QString ArchiveNames::restoreTarget(const QString& stored, const QString& destination,
                                    bool fullPath) {
    QString drive;
    bool rooted = false;
    QStringList parts;
    if (!steps(stored, drive, rooted, parts) || parts.isEmpty())
        return {};
    const QString joined = parts.join(QLatin1Char('/'));
    if (destination.isEmpty()) {
        // A relative name would land wherever the program happens to run.
        if (drive.isEmpty() && !rooted)
            return {};
#ifdef Q_OS_WIN
        if (!drive.isEmpty())
            return drive + QLatin1Char('/') + joined;
#endif
        // With no destination "c:\dados\x.db" becomes "/dados/x.db" on a POSIX system.
        return QDir::rootPath() + joined;
    }
    // Joined as text: QDir::filePath() would take a name such as ":x" for a resource path.
    const QString folder = QDir::cleanPath(QDir(destination).absolutePath());
    // For the destination "/r" the name "c:\dados\x.db" gives "/r/dados/x.db" with fullPath and
    // "/r/x.db" without.
    const QString target = folder + QLatin1Char('/') + (fullPath ? joined : parts.last());
    // The slash is part of the comparison, or a folder "/r2" would count as lying inside "/r".
    if (!QDir::cleanPath(target).startsWith(folder + QLatin1Char('/')))
        return {};
    return target;
}

QString ArchiveNames::existingCase(const QString& target) {
#ifdef Q_OS_WIN
    return target;
#else
    const QFileInfo info(target);
    if (info.exists())
        return target;
    const QDir folder(info.absolutePath());
    QString found;
    const QStringList names =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (name.compare(info.fileName(), Qt::CaseInsensitive) != 0)
            continue;
        // A second match makes the choice ambiguous, so the name is kept as it was stored.
        if (!found.isEmpty())
            return target;
        found = name;
    }
    return found.isEmpty() ? target : info.absolutePath() + QLatin1Char('/') + found;
#endif
}
