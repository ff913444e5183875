/*
 * Numbers PDF objects, appends them to the output and remembers the byte offset where each began,
 * which finish() turns into the cross-reference table. A caller takes a number from reserve(), may
 * refer to it from other objects at once, and fills it later with write() or writeStream(), in any
 * order. All output passes through put(), which keeps m_position equal to the bytes written. The
 * static helpers only format values.
 */
#include "reporting/pdffile.h"

#include <QDir>

#include <charconv>
#include <cmath>

#include "reporting/reporterror.h"

PdfFile::PdfFile(const QString& path)
    : m_path(path)
    , m_file(path) {
    if (!m_file.open(QIODevice::WriteOnly))
        fail();
    put(QByteArrayLiteral("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"));
}

void PdfFile::fail() const {
    throw ReportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\".")
                          .arg(QDir::toNativeSeparators(m_path)));
}

// A short write counts as a failure. Bytes that bypassed this method would shift the offsets
// recorded after them.
void PdfFile::put(const QByteArray& bytes) {
    if (m_file.write(bytes) != bytes.size())
        fail();
    m_position += bytes.size();
}

int PdfFile::reserve() {
    // -1 marks a number that has no content yet, which finish() refuses. Object numbers start at
    // 1, so object 3 keeps its offset at index 2.
    m_offsets.push_back(-1);
    return static_cast<int>(m_offsets.size());
}

void PdfFile::write(int object, const QByteArray& body) {
    m_offsets[object - 1] = m_position;
    put(QByteArray::number(object) + " 0 obj\n" + body + "\nendobj\n");
}

void PdfFile::writeStream(int object, const QByteArray& dictionary, const QByteArray& data) {
    // qCompress writes the length in four bytes before a zlib stream, which is /FlateDecode.
    // The fastest level: long reports are written at several times the speed for a file about
    // a sixth larger.
    const QByteArray packed = qCompress(data, 1).mid(4);
    // Taken before the header goes out, because the table must point at the object's first byte.
    m_offsets[object - 1] = m_position;
    put(QByteArray::number(object) + " 0 obj\n<< " + dictionary + " /Length " +
        QByteArray::number(packed.size()) + " /Filter /FlateDecode >>\nstream\n");
    put(packed);
    put(QByteArrayLiteral("\nendstream\nendobj\n"));
}

void PdfFile::finish(int catalog, int info) {
    const qint64 start = m_position;
    // Entry 0 is the head of the free list, so the count is one more than the objects reserved.
    // Each entry must be exactly 20 bytes long, hence the padded digits and the space before the
    // newline.
    QByteArray table = "xref\n0 " + QByteArray::number(qsizetype(m_offsets.size() + 1)) +
                       "\n0000000000 65535 f \n";
    for (const qint64 offset : m_offsets) {
        if (offset < 0)
            throw ReportError(QStringLiteral("PDF incompleto: objeto sem conteúdo."));
        table += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    table += "trailer\n<< /Size " + QByteArray::number(qsizetype(m_offsets.size() + 1)) +
             " /Root " + QByteArray::number(catalog) + " 0 R /Info " + QByteArray::number(info) +
             " 0 R >>\nstartxref\n" + QByteArray::number(start) + "\n%%EOF\n";
    put(table);
    if (!m_file.commit())
        fail();
}

QByteArray PdfFile::number(double value) {
    QByteArray text;
    appendNumber(text, value);
    return text;
}

void PdfFile::appendNumber(QByteArray& out, double value) {
    char buffer[32];
    char* end = buffer;
    if (std::isfinite(value)) {
        end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3).ptr;
        // 12.350 becomes 12.35; 100.000 becomes 100, since trimming stops at the point.
        while (end > buffer && end[-1] == '0')
            --end;
        if (end > buffer && end[-1] == '.')
            --end;
    }
    const qsizetype length = end - buffer;
    // -0.0004 is formatted as -0.000 and trimmed to -0, which is written as 0. A value that is not
    // finite leaves the length at 0 and ends here too.
    if (length == 0 || (length == 1 && buffer[0] == '-') ||
        (length == 2 && buffer[0] == '-' && buffer[1] == '0'))
        out.append('0');
    else
        out.append(buffer, length);
}

void PdfFile::appendHex4(QByteArray& out, quint32 value) {
    static constexpr char Digits[] = "0123456789abcdef";
    const char hex[4] = {Digits[(value >> 12) & 0xF], Digits[(value >> 8) & 0xF],
                         Digits[(value >> 4) & 0xF], Digits[value & 0xF]};
    out.append(hex, 4);
}

QByteArray PdfFile::text(const QString& value) {
    // The letter A gives <feff0041>.
    QByteArray utf16("\xFE\xFF", 2);
    for (const QChar c : value) {
        utf16.append(char(c.unicode() >> 8));
        utf16.append(char(c.unicode() & 0xFF));
    }
    return '<' + utf16.toHex() + '>';
}
