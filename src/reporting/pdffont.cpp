/*
 * Collects the glyphs a document draws with one face and writes that face as a set of linked PDF
 * objects. Callers first pass each drawn line to use(), which fills m_used, and then call write();
 * glyphs noted later would be absent from the file. write() has fontProgram() cut the TrueType
 * tables down to the used outlines, then derives widths, descriptor and character map from the
 * same m_used. Glyph numbers stay as they are in the face, so the page content, the width list and
 * the embedded program agree without a translation table.
 */
#include "reporting/pdffont.h"

#include <QtEndian>

#include <algorithm>
#include <set>

#include "reporting/pdffile.h"
#include "reporting/reporterror.h"
#include "reporting/textline.h"

namespace {

// Font tables are big-endian. A read past the end gives 0 instead of leaving the buffer, so an
// absent table reads as zeros.
quint16 read16(const QByteArray& data, qsizetype offset) {
    return offset + 2 <= data.size() ? qFromBigEndian<quint16>(data.constData() + offset) : 0;
}

quint32 read32(const QByteArray& data, qsizetype offset) {
    return offset + 4 <= data.size() ? qFromBigEndian<quint32>(data.constData() + offset) : 0;
}

void append16(QByteArray& data, quint16 value) {
    data.append(char(value >> 8)).append(char(value & 0xFF));
}

void append32(QByteArray& data, quint32 value) {
    append16(data, quint16(value >> 16));
    append16(data, quint16(value & 0xFFFF));
}

quint32 checksum(const QByteArray& table) {
    quint32 sum = 0;
    QByteArray padded = table;
    // The sum is taken over four-byte words, so a table of 10 bytes gets two zeros and one of 12
    // gets none.
    padded.append(QByteArray((4 - padded.size() % 4) % 4, '\0'));
    for (qsizetype i = 0; i < padded.size(); i += 4)
        sum += read32(padded, i);
    return sum;
}

// A TrueType container around the given tables (tags of four characters, sorted).
QByteArray sfnt(const std::map<QByteArray, QByteArray>& tables) {
    const auto count = quint16(tables.size());
    quint16 power = 1;
    quint16 selector = 0;
    // Finds the largest power of two not above the count, for the directory's binary search
    // fields. With 9 tables, power is 8 and selector 3, and the fields become 128, 3 and 16.
    while (power * 2 <= count) {
        power *= 2;
        ++selector;
    }
    QByteArray out;
    append32(out, 0x00010000); // TrueType outlines
    append16(out, count);
    append16(out, quint16(power * 16));
    append16(out, selector);
    append16(out, quint16(count * 16 - power * 16));
    // The first table starts after the 12-byte header and one 16-byte record per table, at 156 for
    // 9 tables.
    quint32 offset = 12 + 16 * count;
    QByteArray body;
    for (const auto& [tag, table] : tables) {
        out.append(tag);
        append32(out, checksum(table));
        append32(out, offset + quint32(body.size()));
        // The recorded length leaves out the padding, which only keeps the next table on a
        // four-byte boundary.
        append32(out, quint32(table.size()));
        body.append(table);
        body.append(QByteArray((4 - table.size() % 4) % 4, '\0'));
    }
    return out + body;
}

// The glyphs a composite glyph is built from.
QList<quint32> components(const QByteArray& glyph) {
    QList<quint32> parts;
    // A composite glyph has a negative contour count in its first two bytes; simple and empty
    // glyphs have no parts. The part records follow the 10-byte glyph header.
    if (glyph.size() < 10 || qint16(read16(glyph, 0)) >= 0)
        return parts;
    constexpr quint16 ArgsAreWords = 0x0001, HaveScale = 0x0008, MoreComponents = 0x0020,
                      HaveXYScale = 0x0040, HaveTwoByTwo = 0x0080;
    qsizetype offset = 10;
    quint16 flags = MoreComponents;
    while ((flags & MoreComponents) && offset + 4 <= glyph.size()) {
        flags = read16(glyph, offset);
        parts.append(read16(glyph, offset + 2));
        // A record is flags and glyph number, then two arguments of one or two bytes each, then a
        // scale of one, two or four 16-bit values. With word arguments and a single scale it takes
        // 4 + 4 + 2 = 10 bytes.
        offset += 4 + ((flags & ArgsAreWords) ? 4 : 2);
        if (flags & HaveScale)
            offset += 2;
        else if (flags & HaveXYScale)
            offset += 4;
        else if (flags & HaveTwoByTwo)
            offset += 8;
    }
    return parts;
}

// A subset font's name needs a prefix of six capital letters. The last two count in base 26, so 1
// gives BALCAB and 27 gives BALCBB; they repeat after 676 fonts.
QByteArray subsetTag(int number) {
    QByteArray tag = "BALC";
    tag.append(char('A' + (number / 26) % 26)).append(char('A' + number % 26));
    return tag;
}

} // namespace

PdfFont::PdfFont(const QRawFont& face, int number)
    : m_face(face)
    , m_number(number)
    , m_name("F" + QByteArray::number(number)) {
    // At 1000 pixels per em, the advances and metrics read from the face are already in
    // thousandths of an em.
    m_face.setPixelSize(1000);
}

QString PdfFont::key(const QRawFont& face) {
    return face.familyName() + QLatin1Char('|') + face.styleName();
}

void PdfFont::use(const QString& text, const TextLine& line) {
    for (qsizetype i = 0; i < line.glyphs.size(); ++i) {
        // A new entry starts as a zero character, which marks a glyph without a known character.
        // The first character found for a glyph stays. A line with firstCharacter at 0 or above
        // must have one glyph per character from there on, as the index runs along both.
        char16_t& character = m_used[line.glyphs[i]];
        if (character == u'\0' && line.firstCharacter >= 0)
            character = text.at(line.firstCharacter + i).unicode();
    }
}

QByteArray PdfFont::fontProgram() const {
    const QByteArray glyf = m_face.fontTable("glyf");
    // The report faces are TrueType; a face with PostScript outlines would need a subsetter of
    // its own, and a file no reader can load is worse than none.
    if (glyf.isEmpty())
        throw ReportError(
            QStringLiteral("A fonte \"%1\" não pode ser gravada no PDF.").arg(m_face.familyName()));

    QByteArray head = m_face.fontTable("head");
    const QByteArray loca = m_face.fontTable("loca");
    const quint16 glyphCount = read16(m_face.fontTable("maxp"), 4);
    const bool longOffsets = read16(head, 50) == 1;
    const auto offsetOf = [&](quint32 glyph) -> quint32 {
        // Short offsets are stored halved, so a stored 50 means byte 100.
        return longOffsets ? read32(loca, glyph * 4) : read16(loca, glyph * 2) * 2u;
    };

    // The used glyphs with the parts of composite glyphs; the others are left empty.
    std::set<quint32> kept;
    // Glyph 0 is the one shown for missing characters and is kept even when the document never
    // draws it.
    QList<quint32> pending{0};
    for (const auto& [glyph, character] : m_used)
        pending.append(glyph);
    while (!pending.isEmpty()) {
        const quint32 glyph = pending.takeLast();
        // insert() reports a glyph already kept, so parts shared by several composites are
        // expanded once and a circular reference cannot loop for ever. Numbers beyond the face's
        // glyph count are dropped.
        if (glyph >= glyphCount || !kept.insert(glyph).second)
            continue;
        const quint32 start = offsetOf(glyph);
        pending.append(components(glyf.mid(start, offsetOf(glyph + 1) - start)));
    }
    QByteArray newGlyf;
    QByteArray newLoca;
    for (quint32 glyph = 0; glyph < glyphCount; ++glyph) {
        // Every glyph gets an offset, kept or not. A dropped one has the same offset as its
        // successor, which means an empty outline, and the numbering does not move.
        append32(newLoca, quint32(newGlyf.size()));
        if (kept.count(glyph)) {
            const quint32 start = offsetOf(glyph);
            newGlyf.append(glyf.mid(start, offsetOf(glyph + 1) - start));
            newGlyf.append(QByteArray((4 - newGlyf.size() % 4) % 4, '\0'));
        }
    }
    // The closing entry gives the last glyph its end, as a glyph's length is the next offset minus
    // its own.
    append32(newLoca, quint32(newGlyf.size()));
    // Long offsets in the new location table; the whole-file checksum is not needed by readers.
    if (head.size() >= 54) {
        // Bytes 50 and 51 hold the location format, where 1 means long offsets. They must match
        // newLoca, which append32() fills, whatever the face used before.
        head[50] = 0;
        head[51] = 1;
        head[8] = head[9] = head[10] = head[11] = 0;
    }
    std::map<QByteArray, QByteArray> tables{{"glyf", newGlyf}, {"head", head}, {"loca", newLoca}};
    // Metrics and hinting programs are copied whole, since they are indexed by the unchanged glyph
    // numbers or shared by all outlines. Tables the face lacks are left out.
    for (const char* tag : {"cvt ", "fpgm", "hhea", "hmtx", "maxp", "prep"}) {
        const QByteArray table = m_face.fontTable(tag);
        if (!table.isEmpty())
            tables.emplace(QByteArray(tag), table);
    }
    return sfnt(tables);
}

int PdfFont::write(PdfFile& file) const {
    // Built first, so a face that cannot be embedded throws before any object number is reserved.
    const QByteArray program = fontProgram();
    QByteArray baseName = m_face.familyName().toLatin1() + '-' + m_face.styleName().toLatin1();
    baseName.replace(' ', QByteArray());
    baseName = subsetTag(m_number) + '+' + baseName;

    const QByteArray head = m_face.fontTable("head");
    const double unitsPerEm = std::max<quint16>(1, read16(head, 18));
    const auto scaled = [unitsPerEm](quint16 value) {
        // The header stores signed values in font units: with 2048 units per em, -512 becomes
        // -250. The lower bound of 1 on unitsPerEm prevents a division by zero.
        return PdfFile::number(qint16(value) * 1000.0 / unitsPerEm);
    };
    const bool italic = m_face.style() != QFont::StyleNormal;
    const QByteArray bbox = '[' + scaled(read16(head, 36)) + ' ' + scaled(read16(head, 38)) + ' ' +
                            scaled(read16(head, 40)) + ' ' + scaled(read16(head, 42)) + ']';

    QList<quint32> glyphs;
    for (const auto& [glyph, character] : m_used)
        glyphs.append(glyph);
    const QList<QPointF> advances =
        m_face.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    QByteArray widths = "[";
    // Each glyph gets its own group, such as 36 [667], because used glyph numbers are rarely
    // consecutive.
    for (qsizetype i = 0; i < glyphs.size(); ++i)
        widths += QByteArray::number(glyphs[i]) + " [" + PdfFile::number(advances[i].x()) + "] ";
    widths += ']';

    QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<quint32, char16_t>> mapped;
    for (const auto& [glyph, character] : m_used) {
        // Glyphs without a known character are still drawn but have no entry in the map for
        // searching and copying.
        if (character != u'\0')
            mapped.emplace_back(glyph, character);
    }
    // A bfchar block may hold at most 100 entries, so 250 characters are written as blocks of 100,
    // 100 and 50.
    for (size_t start = 0; start < mapped.size(); start += 100) {
        const size_t end = std::min(mapped.size(), start + 100);
        cmap += QByteArray::number(qsizetype(end - start)) + " beginbfchar\n";
        for (size_t i = start; i < end; ++i)
            cmap += '<' + QByteArray::number(mapped[i].first, 16).rightJustified(4, '0') + "> <" +
                    QByteArray::number(mapped[i].second, 16).rightJustified(4, '0') + ">\n";
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";

    // All five numbers are taken before anything is written, because the objects refer to one
    // another. Each must be written below, or PdfFile::finish() throws.
    const int font = file.reserve();
    const int descendant = file.reserve();
    const int descriptor = file.reserve();
    const int fontFile = file.reserve();
    const int toUnicode = file.reserve();
    // /Length1 is the size of the program before compression; writeStream() adds the compressed
    // length itself.
    file.writeStream(fontFile, "/Length1 " + QByteArray::number(program.size()), program);
    file.writeStream(toUnicode, QByteArray(), cmap);
    file.write(descriptor, "<< /Type /FontDescriptor /FontName /" + baseName + " /Flags " +
                               QByteArray(italic ? "96" : "32") + " /FontBBox " + bbox +
                               " /ItalicAngle " + QByteArray(italic ? "-12" : "0") + " /Ascent " +
                               PdfFile::number(m_face.ascent()) + " /Descent " +
                               PdfFile::number(-m_face.descent()) + " /CapHeight " +
                               PdfFile::number(m_face.capHeight()) + " /StemV " +
                               QByteArray(m_face.weight() >= QFont::Bold ? "140" : "80") +
                               " /FontFile2 " + QByteArray::number(fontFile) + " 0 R >>");
    file.write(descendant,
               "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + baseName +
                   " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>" +
                   " /FontDescriptor " + QByteArray::number(descriptor) + " 0 R /W " + widths +
                   " /CIDToGIDMap /Identity >>");
    file.write(font, "<< /Type /Font /Subtype /Type0 /BaseFont /" + baseName +
                         " /Encoding /Identity-H /DescendantFonts [" +
                         QByteArray::number(descendant) + " 0 R] /ToUnicode " +
                         QByteArray::number(toUnicode) + " 0 R >>");
    return font;
}
