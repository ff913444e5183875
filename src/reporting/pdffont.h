#pragma once

#include <QByteArray>
#include <QList>
#include <QRawFont>
#include <QString>

#include <map>

class PdfFile;
struct TextLine;

// One font face embedded in a PDF: a composite font over the face's glyph numbers, with the
// glyphs used by the document kept in the embedded TrueType program and a map back to the
// characters, so that the text can be searched and copied.
class PdfFont {
public:
    explicit PdfFont(const QRawFont& face, int number);

    // The face at the size of one em in thousandths, as PDF widths are given.
    const QRawFont& face() const { return m_face; }
    // The resource name, "F1".
    const QByteArray& name() const { return m_name; }
    // Notes the glyphs drawn for a text, and the characters they stand for.
    void use(const QString& text, const TextLine& line);
    // Writes the font's objects; returns the number of the font object.
    int write(PdfFile& file) const;

    // The same face, as a key: family and style.
    static QString key(const QRawFont& face);

private:
    // The face's TrueType program with only the used glyphs' outlines; throws ReportError for a
    // face without TrueType outlines.
    QByteArray fontProgram() const;

    QRawFont m_face;
    int m_number;
    QByteArray m_name;
    std::map<quint32, char16_t> m_used;
};
