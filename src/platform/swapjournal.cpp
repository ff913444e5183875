/*
 * Swaps a set of files by renaming: run() chooses the aside names, writes them to the journal,
 * moves old targets and removals aside, then moves the staged files in. If a rename fails,
 * rollBack() undoes the earlier ones, relying on the same order. After an interruption recover()
 * rebuilds both lists with parse() and compares them with what is on disk, going on with
 * finishForward() or back with putBack(). The journal is deleted last, because it alone records
 * which aside belongs to which file.
 */
#include "platform/swapjournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

#include "platform/durablefile.h"

namespace {

const QByteArray header("BALCORA-TROCA 1");
const QByteArray footer("FIM");
const QLatin1String stagedPrefix(".restauro-novo.");
const QLatin1String asidePrefix(".restauro-anterior.");

// exists() follows links, so a link whose target is gone needs the second test; its name is still
// taken.
bool present(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString sibling(const QString& path, const QString& prefix) {
    const QFileInfo info(path);
    return info.dir().filePath(prefix + info.fileName());
}

} // namespace

// For a target a.db this gives .restauro-novo.a.db.XXXXXX in the same folder; QTemporaryFile
// replaces the X's.
QString SwapJournal::stagedTemplate(const QString& target) {
    return sibling(target, stagedPrefix) + QStringLiteral(".XXXXXX");
}

bool SwapJournal::isOwnFile(const QString& fileName) {
    return fileName == QLatin1String(FileName) || fileName.startsWith(stagedPrefix) ||
           fileName.startsWith(asidePrefix) ||
           (DurableFile::isTemporaryName(fileName) &&
            fileName.startsWith(QLatin1Char('.') + QLatin1String(FileName)));
}

SwapJournal::SwapJournal(const QString& folder)
    : m_folder(QDir(folder).absolutePath()) {}

void SwapJournal::place(const QString& staged, const QString& target) {
    m_placements.append(
        {QFileInfo(staged).absoluteFilePath(), QFileInfo(target).absoluteFilePath(), QString()});
}

void SwapJournal::remove(const QString& path) {
    m_removals.append({QFileInfo(path).absoluteFilePath(), QString()});
}

QString SwapJournal::journalPath() const {
    return QDir(m_folder).filePath(QLatin1String(FileName));
}

void SwapJournal::step() {
    if (m_onStep)
        m_onStep(m_step);
    ++m_step;
}

QByteArray SwapJournal::serialise() const {
    const QDir folder(m_folder);
    // Percent-encoding escapes spaces and line breaks, on which parse() splits: sub/a b becomes
    // sub%2Fa%20b. A lone - stands for an empty path, the aside of a target that did not exist.
    const auto field = [&](const QString& path) {
        return path.isEmpty() ? QByteArray("-")
                              : QUrl::toPercentEncoding(folder.relativeFilePath(path));
    };
    QByteArray text = header + '\n';
    for (const Placement& p : m_placements)
        text += "P " + field(p.staged) + ' ' + field(p.target) + ' ' + field(p.aside) + '\n';
    for (const Removal& r : m_removals)
        text += "R " + field(r.path) + ' ' + field(r.aside) + '\n';
    return text + footer + '\n';
}

bool SwapJournal::parse(const QByteArray& text) {
    const QDir folder(m_folder);
    const auto path = [&](const QByteArray& field) {
        if (field == "-")
            return QString();
        return QDir::cleanPath(folder.absoluteFilePath(QUrl::fromPercentEncoding(field)));
    };
    // The final newline leaves an empty last piece, so the footer is second to last and even a
    // journal without entries has three pieces. Only a P entry may lack an aside, since run()
    // drops removals of absent paths.
    const QList<QByteArray> lines = text.split('\n');
    // Written whole through a synced rename, a journal is complete or absent; anything else is
    // not one of ours.
    if (lines.size() < 3 || lines.first() != header || lines.at(lines.size() - 2) != footer ||
        !lines.last().isEmpty())
        return false;
    for (qsizetype i = 1; i < lines.size() - 2; ++i) {
        const QList<QByteArray> fields = lines.at(i).split(' ');
        if (fields.size() == 4 && fields.at(0) == "P" && fields.at(1) != "-" && fields.at(2) != "-")
            m_placements.append({path(fields.at(1)), path(fields.at(2)), path(fields.at(3))});
        else if (fields.size() == 3 && fields.at(0) == "R" && fields.at(1) != "-" &&
                 fields.at(2) != "-")
            m_removals.append({path(fields.at(1)), path(fields.at(2))});
        else
            return false;
    }
    return true;
}

// Lists m_folder first and no folder twice. Asides need no entry of their own, being siblings of a
// target or a removed path.
QStringList SwapJournal::folders() const {
    QSet<QString> seen{m_folder};
    QStringList out{m_folder};
    const auto add = [&](const QString& path) {
        const QString folder = QFileInfo(path).absolutePath();
        if (!seen.contains(folder)) {
            seen.insert(folder);
            out << folder;
        }
    };
    for (const Placement& p : m_placements) {
        add(p.staged);
        add(p.target);
    }
    for (const Removal& r : m_removals)
        add(r.path);
    return out;
}

void SwapJournal::removeAsides() const {
    for (const Placement& p : m_placements)
        if (!p.aside.isEmpty())
            QFile::remove(p.aside);
    for (const Removal& r : m_removals)
        QFile::remove(r.aside);
}

SwapJournal::Outcome SwapJournal::run() {
    m_step = 0;
    // Names for the files set aside, free now and distinct from one another.
    QSet<QString> taken;
    // If .restauro-anterior.a.db is present, .restauro-anterior.a.db1 is tried next, so an
    // existing aside is not overwritten. The set covers names chosen in this run that are not on
    // disk yet.
    const auto asideFor = [&](const QString& path) {
        const QString base = sibling(path, asidePrefix);
        QString name = base;
        for (int n = 1; present(name) || taken.contains(name); ++n)
            name = base + QString::number(n);
        taken.insert(name);
        return name;
    };
    // Settled before the journal is written, because an empty aside is what later tells putBack()
    // that the target is new and has no old file to return.
    for (Placement& p : m_placements)
        p.aside = present(p.target) ? asideFor(p.target) : QString();
    QList<Removal> removals;
    for (const Removal& r : std::as_const(m_removals))
        if (present(r.path))
            removals.append({r.path, asideFor(r.path)});
    m_removals = removals;

    step();
    // The staged files' names must last before the journal that relies on them.
    for (const QString& folder : folders())
        if (!DurableFile::syncFolder(folder))
            return Outcome::Failed;
    switch (DurableFile::write(journalPath(), serialise())) {
    case DurableFile::Outcome::Done:
        break;
    case DurableFile::Outcome::DiskFull:
        return Outcome::DiskFull;
    case DurableFile::Outcome::Failed:
        return Outcome::Failed;
    }
    step();

    // Counts renames across the three loops below, and rollBack() uses it as a position in its own
    // list, so a change of order here must be made there too.
    int renamed = 0;
    bool ok = true;
    for (const Placement& p : std::as_const(m_placements)) {
        if (p.aside.isEmpty())
            continue;
        if (!(ok = DurableFile::replace(p.target, p.aside)))
            break;
        ++renamed;
        step();
    }
    for (qsizetype i = 0; ok && i < m_removals.size(); ++i) {
        if (!(ok = DurableFile::replace(m_removals.at(i).path, m_removals.at(i).aside)))
            break;
        ++renamed;
        step();
    }
    for (qsizetype i = 0; ok && i < m_placements.size(); ++i) {
        if (!(ok = DurableFile::replace(m_placements.at(i).staged, m_placements.at(i).target)))
            break;
        ++renamed;
        step();
    }
    if (!ok) {
        // Left in place, the journal lets the next start settle what could not be undone.
        if (rollBack(renamed))
            QFile::remove(journalPath());
        for (const QString& folder : folders())
            DurableFile::syncFolder(folder);
        return Outcome::Failed;
    }

    for (const QString& folder : folders())
        DurableFile::syncFolder(folder);
    // The asides go while the journal still exists: after a crash here, recover() finds no staged
    // files left and deletes the remaining asides. Without the journal they would stay, as its
    // final sweep passes over them.
    removeAsides();
    step();
    QFile::remove(journalPath());
    DurableFile::syncFolder(m_folder);
    return Outcome::Done;
}

bool SwapJournal::rollBack(int renamed) {
    // The renames in the order run() made them.
    QList<QPair<QString, QString>> done;
    for (const Placement& p : std::as_const(m_placements))
        if (!p.aside.isEmpty())
            done.append({p.target, p.aside});
    for (const Removal& r : std::as_const(m_removals))
        done.append({r.path, r.aside});
    for (const Placement& p : std::as_const(m_placements))
        done.append({p.staged, p.target});
    bool ok = true;
    // With one replaced target, one removal and one new target, the list is old target aside,
    // removal aside, first staged in, second staged in. If the last rename fails, renamed is 3 and
    // entries 2, 1 and 0 are undone, freeing the first target before its old file returns.
    for (int i = renamed - 1; i >= 0; --i)
        ok = DurableFile::replace(done.at(i).second, done.at(i).first) && ok;
    return ok;
}

// Judges by what is on disk how far each entry got, so it can be run again after another
// interruption. A missing staged file counts as already placed. If the staged file and the aside
// are both there but the target is not, only the second rename remains to be done.
bool SwapJournal::finishForward() {
    for (const Placement& p : std::as_const(m_placements)) {
        if (!present(p.staged))
            continue;
        if (!p.aside.isEmpty() && present(p.target) && !present(p.aside) &&
            !DurableFile::replace(p.target, p.aside))
            return false;
        if (!DurableFile::replace(p.staged, p.target))
            return false;
    }
    for (const Removal& r : std::as_const(m_removals)) {
        if (!present(r.path))
            continue;
        // An aside already there means the old file was kept, so whatever now bears the path is
        // deleted instead of being renamed over it.
        if (present(r.aside) ? !QFile::remove(r.path) : !DurableFile::replace(r.path, r.aside))
            return false;
    }
    for (const QString& folder : folders())
        DurableFile::syncFolder(folder);
    removeAsides();
    return true;
}

bool SwapJournal::putBack() {
    // Each call stands to the left of && ok, so one failure does not stop the remaining files from
    // being put back.
    bool ok = true;
    for (const Placement& p : std::as_const(m_placements)) {
        const bool placed = !present(p.staged);
        if (!placed)
            ok = QFile::remove(p.staged) && ok;
        // A present aside is renamed over the target, replacing any new file there. If the aside
        // was named but is absent, the target is left alone.
        if (!p.aside.isEmpty()) {
            if (present(p.aside))
                ok = DurableFile::replace(p.aside, p.target) && ok;
        } else if (placed && present(p.target)) {
            // A file that was not there before the swap goes again.
            ok = QFile::remove(p.target) && ok;
        }
    }
    for (const Removal& r : std::as_const(m_removals))
        if (present(r.aside))
            ok = DurableFile::replace(r.aside, r.path) && ok;
    return ok;
}

SwapJournal::Recovery SwapJournal::recover(const QString& folder) {
    SwapJournal journal(folder);
    Recovery recovery = Recovery::Clean;
    QFile file(journal.journalPath());
    if (present(file.fileName())) {
        if (!file.open(QIODevice::ReadOnly) || !journal.parse(file.readAll()))
            return Recovery::Failed;
        file.close();
        // Every staged file was complete and synced before the journal was written, so the
        // swap can be finished unless one of them is gone without having taken its place.
        bool complete = true;
        for (const Placement& p : std::as_const(journal.m_placements))
            complete = complete && (present(p.staged) || present(p.target));
        if (complete ? !journal.finishForward() : !journal.putBack())
            return Recovery::Failed;
        recovery = complete ? Recovery::Finished : Recovery::RolledBack;
        // The repaired names are synced before the journal goes, since without it an unfinished
        // repair could no longer be recognised.
        for (const QString& each : journal.folders())
            DurableFile::syncFolder(each);
        if (!QFile::remove(journal.journalPath()))
            return Recovery::Failed;
    }

    // Staged files without a journal belong to a restore that ended before its swap.
    const QStringList leftovers =
        QDir(journal.m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    // Reached only when no journal was found or its swap was settled, so staged files named by an
    // unusable journal are kept. Asides are passed over because they hold former data, not copies
    // waiting to be placed.
    for (const QString& name : leftovers)
        if (isOwnFile(name) && !name.startsWith(asidePrefix))
            QFile::remove(QDir(journal.m_folder).filePath(name));
    DurableFile::syncFolder(journal.m_folder);
    return recovery;
}
