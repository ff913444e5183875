#pragma once

#include <QByteArray>
#include <QRawFont>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

#include "reporting/reportfont.h"

// The typefaces every report is drawn with: Liberation Sans, Serif and Mono (metric-compatible
// with Arial, Times New Roman and Courier New, the faces layouts are drawn for), read from their
// TrueType files by the program itself. Whatever fontconfig would resolve on a machine, a layout
// measures, breaks its lines and embeds its glyphs the same everywhere.
class ReportFaces {
public:
    enum class Family { Sans, Serif, Mono };

    // Reads each face from the first folder holding its file with TrueType outlines.
    explicit ReportFaces(const QStringList& folders);

    // The faces of this installation, read once: from the "fonts" folder beside the program (a
    // portable install ships them there), Debian's Liberation folders, and else the first copy
    // found under the system's font folders.
    static const ReportFaces& installed();
    // The folders installed() reads from, in order, before its wider search.
    static QStringList knownFolders();

    // The family a layout's font name stands for: Times New Roman and other serif faces are
    // drawn in the serif family, Courier New and other fixed-pitch faces in the mono family, and
    // Arial, MS Sans Serif and every name not known in the sans family.
    static Family familyOf(const QString& name);
    static QString familyName(Family family);
    static QString fileName(Family family, bool bold, bool italic);

    // The font's face at a size in pixels of some device. Throws ReportError naming the missing
    // file when this installation lacks it. The face comes through Qt's font database when that
    // gives this very file (Qt's printer output then embeds it rather than drawing outlines),
    // else straight from the file's bytes.
    QRawFont face(const ReportFont& font, double pixelSize) const;
    // The file a face was read from; empty when none was found.
    QString path(Family family, bool bold, bool italic) const;

private:
    struct Face {
        QString path;
        QByteArray data;
        // The family the file was registered under with Qt's font database, once asked for.
        mutable std::optional<QString> registered;
    };
    static QRawFont registeredFace(const Face& face, const ReportFont& font);
    static int slot(Family family, bool bold, bool italic);
    bool readFirst(Face& face, const QString& file, const QStringList& folders);

    std::array<Face, 12> m_faces;
};
