#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <vector>

// The object layer of a PDF file: numbered objects and streams written as they come, then the
// cross-reference table and trailer. The file is written under a temporary name and takes its
// place only when finished, so a run that fails leaves no half file and an earlier file whole.
class PdfFile {
public:
    // Throws ReportError when the file cannot be created.
    explicit PdfFile(const QString& path);

    // A new object number, to be written later.
    int reserve();
    void write(int object, const QByteArray& body);
    // A stream; dictionary holds the entries besides /Length and /Filter.
    void writeStream(int object, const QByteArray& dictionary, const QByteArray& data);
    // Writes the cross-reference table; throws ReportError when the file could not be written.
    void finish(int catalog, int info);

    // A number in the short form PDF readers expect: "12.35", "-3", "0".
    static QByteArray number(double value);
    static void appendNumber(QByteArray& out, double value);
    // Four hexadecimal digits, as glyph numbers are written in a string.
    static void appendHex4(QByteArray& out, quint32 value);
    // A text string (UTF-16 with a byte order mark) in hexadecimal.
    static QByteArray text(const QString& value);

private:
    void put(const QByteArray& bytes);
    [[noreturn]] void fail() const;

    QString m_path;
    QSaveFile m_file;
    std::vector<qint64> m_offsets;
    qint64 m_position = 0;
};
