/*
 * Finds the report font files, keeps their bytes in memory and turns them into sized raw fonts.
 * Construction fills one slot per family, weight and slant from an ordered folder list; a file
 * that is not found just leaves its slot empty, and the error comes later, when face() is asked
 * for it. installed() builds the shared set and widens the folder list if a slot stayed empty.
 * face() maps a layout's font name to a family, then chooses between the file's own bytes and the
 * copy registered with Qt.
 */
#include "reporting/reportfaces.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>

#include "reporting/reporterror.h"

namespace {

constexpr std::array<ReportFaces::Family, 3> Families{
    ReportFaces::Family::Sans, ReportFaces::Family::Serif, ReportFaces::Family::Mono};

// An sfnt file with TrueType outlines (a "glyf" table), the only kind the PDF writer embeds;
// a face with PostScript outlines under the same name is passed over.
bool hasTrueTypeOutlines(const QByteArray& data) {
    // The fixed header takes 12 bytes, with the version at offset 0 and the table count at offset
    // 4, both big-endian.
    if (data.size() < 12)
        return false;
    const char* bytes = data.constData();
    const quint32 version = qFromBigEndian<quint32>(bytes);
    if (version != 0x00010000 && version != 0x74727565) // 1.0 or 'true'
        return false;
    const quint16 tables = qFromBigEndian<quint16>(bytes + 4);
    // Each directory entry takes 16 bytes and begins with its four-byte tag, so 10 tables need at
    // least 172 bytes. This check keeps the loop below within the data.
    if (data.size() < 12 + 16 * qsizetype(tables))
        return false;
    for (quint16 i = 0; i < tables; ++i) {
        if (QByteArrayView(bytes + 12 + 16 * i, 4) == "glyf")
            return true;
    }
    return false;
}

// Trims, collapses runs of spaces and lowers the case, so "Courier  NEW" finds "courier new". The
// keys in familyOf() must be written in that form to match.
QString simplified(const QString& name) {
    return name.simplified().toLower();
}

} // namespace

ReportFaces::ReportFaces(const QStringList& folders) {
    for (const Family family : Families) {
        for (const bool bold : {false, true}) {
            for (const bool italic : {false, true})
                readFirst(m_faces[slot(family, bold, italic)], fileName(family, bold, italic),
                          folders);
        }
    }
}

const ReportFaces& ReportFaces::installed() {
    // The lambda runs once, on the first call; later calls return the same object.
    static const ReportFaces faces = [] {
        QStringList folders = knownFolders();
        ReportFaces found(folders);
        // A single empty slot is enough to start the wider search.
        const bool complete = std::all_of(found.m_faces.begin(), found.m_faces.end(),
                                          [](const Face& face) { return !face.data.isEmpty(); });
        if (complete)
            return found;
        // Other systems keep the same files elsewhere (one folder per family, say): the folders
        // under the system's font folders that hold any of them.
        QStringList roots = QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
        roots << QStringLiteral("/usr/share/fonts") << QStringLiteral("/usr/local/share/fonts");
        for (const QString& root : roots) {
            QDirIterator files(root, {QStringLiteral("Liberation*.ttf")}, QDir::Files,
                               QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
            while (files.hasNext()) {
                const QString folder = QFileInfo(files.next()).absolutePath();
                if (!folders.contains(folder))
                    folders.append(folder);
            }
        }
        // Every face is read again over the longer list. The known folders still come first, so a
        // face found there keeps its precedence.
        return ReportFaces(folders);
    }();
    return faces;
}

QStringList ReportFaces::knownFolders() {
    QStringList folders;
    // applicationDirPath() needs an application object. As installed() keeps its first result, its
    // first call must come after that object exists for this folder to count.
    if (QCoreApplication::instance())
        folders << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("fonts"));
    folders << QStringLiteral("/usr/share/fonts/truetype/liberation2")
            << QStringLiteral("/usr/share/fonts/truetype/liberation");
    return folders;
}

ReportFaces::Family ReportFaces::familyOf(const QString& name) {
    static const QHash<QString, Family> known{
        {QStringLiteral("times new roman"), Family::Serif},
        {QStringLiteral("times"), Family::Serif},
        {QStringLiteral("ms serif"), Family::Serif},
        {QStringLiteral("serif"), Family::Serif},
        {QStringLiteral("liberation serif"), Family::Serif},
        {QStringLiteral("courier new"), Family::Mono},
        {QStringLiteral("courier"), Family::Mono},
        {QStringLiteral("lucida console"), Family::Mono},
        {QStringLiteral("consolas"), Family::Mono},
        {QStringLiteral("monospace"), Family::Mono},
        {QStringLiteral("liberation mono"), Family::Mono},
    };
    return known.value(simplified(name), Family::Sans);
}

QString ReportFaces::familyName(Family family) {
    switch (family) {
    case Family::Serif:
        return QStringLiteral("Liberation Serif");
    case Family::Mono:
        return QStringLiteral("Liberation Mono");
    case Family::Sans:
        break;
    }
    return QStringLiteral("Liberation Sans");
}

// Sans with bold and italic gives "LiberationSans-BoldItalic.ttf"; with neither,
// "LiberationSans-Regular.ttf".
QString ReportFaces::fileName(Family family, bool bold, bool italic) {
    QString style = bold && italic ? QStringLiteral("BoldItalic")
                    : bold         ? QStringLiteral("Bold")
                    : italic       ? QStringLiteral("Italic")
                                   : QStringLiteral("Regular");
    return familyName(family).remove(QLatin1Char(' ')) + QLatin1Char('-') + style +
           QStringLiteral(".ttf");
}

int ReportFaces::slot(Family family, bool bold, bool italic) {
    // Families count from 0 in enum order, so the index runs from 0 (regular Sans) to 2 * 4 + 2 +
    // 1 = 11 (bold italic Mono), which fits the 12 entries of m_faces.
    return static_cast<int>(family) * 4 + (bold ? 2 : 0) + (italic ? 1 : 0);
}

bool ReportFaces::readFirst(Face& face, const QString& file, const QStringList& folders) {
    for (const QString& folder : folders) {
        QFile candidate(QDir(folder).filePath(file));
        if (!candidate.open(QIODevice::ReadOnly))
            continue;
        QByteArray data = candidate.readAll();
        // An unsuitable file does not end the search; the next folder gets its turn.
        if (!hasTrueTypeOutlines(data))
            continue;
        face.path = candidate.fileName();
        face.data = std::move(data);
        return true;
    }
    return false;
}

QString ReportFaces::path(Family family, bool bold, bool italic) const {
    return m_faces[slot(family, bold, italic)].path;
}

QRawFont ReportFaces::registeredFace(const Face& face, const ReportFont& font) {
    // Unset means not tried yet, an empty string means tried without success. Both outcomes are
    // kept, so a failed registration is not repeated at each call.
    if (!face.registered) {
        const int id = QFontDatabase::addApplicationFont(face.path);
        const QStringList families =
            id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        face.registered = families.value(0);
    }
    if (face.registered->isEmpty())
        return {};
    QFont qt(*face.registered);
    qt.setBold(font.bold);
    qt.setItalic(font.italic);
    qt.setHintingPreference(QFont::PreferNoHinting);
    // The size here is provisional, since face() sets the requested one on the font it returns.
    qt.setPixelSize(100);
    return QRawFont::fromFont(qt);
}

QRawFont ReportFaces::face(const ReportFont& font, double pixelSize) const {
    const Family family = familyOf(font.family);
    const Face& face = m_faces[slot(family, font.bold, font.italic)];
    QRawFont own;
    // The font made from the bytes is both the reference for the comparison below and the
    // fallback. It is checked first, so a missing file throws even if the system has a similar
    // font.
    if (!face.data.isEmpty())
        own = QRawFont(face.data, 100, QFont::PreferNoHinting);
    if (!own.isValid())
        throw ReportError(
            QStringLiteral(
                "A fonte dos relatórios \"%1\" não foi encontrada. Reinstale o programa.")
                .arg(fileName(family, font.bold, font.italic)));
    // Another copy of the family installed on the system may answer instead: only the same
    // file (the same header, dates and checksum included) will do.
    QRawFont raw = registeredFace(face, font);
    // The "head" table is compared byte for byte, the "glyf" table by its size only.
    if (!raw.isValid() || raw.fontTable("head") != own.fontTable("head") ||
        raw.fontTable("glyf").size() != own.fontTable("glyf").size())
        raw = own;
    // A requested size of 0 or less becomes 0.01, so the font's size stays positive.
    raw.setPixelSize(std::max(0.01, pixelSize));
    return raw;
}
