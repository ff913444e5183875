/*
 * Writes a rendered report as a PDF, turning the millimetre positions of its shapes into page
 * content streams. Object numbers are reserved before the objects are written, so pages can refer
 * to a parent and to resources that are completed later. One PageWriter serves the whole document:
 * while drawing pages it gathers the fonts and pictures they need, and the single resource
 * dictionary shared by the pages is built from them afterwards.
 */
#include "reporting/pdfexporter.h"

#include <QDateTime>
#include <QHash>
#include <QImage>

#include <memory>
#include <type_traits>
#include <vector>

#include "reporting/pdffile.h"
#include "reporting/pdffont.h"
#include "reporting/renderedreport.h"
#include "reporting/textline.h"
#include "reporting/textmetrics.h"

namespace {

// An inch is 25.4 mm or 72 points, so 10 mm is about 28.35 points.
constexpr double PointsPerMm = 72.0 / 25.4;

// Writes a picture as an image object (with a soft mask for its transparency).
int writeImage(PdfFile& file, const QImage& image) {
    const bool alpha = image.hasAlphaChannel();
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray pixels;
    pixels.reserve(qsizetype(rgb.width()) * rgb.height() * 3);
    // Rows are copied one by one because QImage pads scan lines to four bytes: a row 5 pixels wide
    // has 15 bytes of colour in a 16-byte line, and the padding would skew the picture.
    for (int y = 0; y < rgb.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    const QByteArray size = " /Width " + QByteArray::number(image.width()) + " /Height " +
                            QByteArray::number(image.height()) + " /BitsPerComponent 8";
    const int object = file.reserve();
    QByteArray dictionary = "/Type /XObject /Subtype /Image /ColorSpace /DeviceRGB" + size;
    if (alpha) {
        const QImage mask = image.convertToFormat(QImage::Format_Alpha8);
        QByteArray levels;
        for (int y = 0; y < mask.height(); ++y)
            levels.append(reinterpret_cast<const char*>(mask.constScanLine(y)), mask.width());
        // The mask is a separate grey image with the same dimensions, and the picture's dictionary
        // refers to it by number.
        const int soft = file.reserve();
        file.writeStream(soft, "/Type /XObject /Subtype /Image /ColorSpace /DeviceGray" + size,
                         levels);
        dictionary += " /SMask " + QByteArray::number(soft) + " 0 R";
    }
    file.writeStream(object, dictionary, pixels);
    return object;
}

// Builds the content stream of one page at a time while keeping the fonts and images shared
// between pages. Call resources() after the last content(), otherwise pictures first drawn later
// would be missing from the dictionary. The report and the file are held by reference and must
// outlive the writer.
class PageWriter {
public:
    PageWriter(const RenderedReport& report, PdfFile& file)
        : m_report(report)
        , m_file(file)
        , m_height(report.page.size().height() * PointsPerMm) {
        // Report fonts with equal keys share one embedded font but keep their own sizes: if two
        // fonts have the same key, m_faces gets one entry, m_sizes two, and m_faceOf holds the
        // same index twice.
        for (const ReportFont& font : report.fonts) {
            const QRawFont face = TextMetrics::face(font, font.size);
            const QString key = PdfFont::key(face);
            int index = m_faceIndexes.value(key, -1);
            if (index < 0) {
                index = static_cast<int>(m_faces.size());
                m_faceIndexes.insert(key, index);
                m_faces.push_back(std::make_unique<PdfFont>(face, index + 1));
            }
            m_sizes.push_back(face);
            m_faceOf.push_back(index);
        }
        // -1 marks a picture not yet written to the file.
        m_images.assign(report.images.size(), -1);
    }

    QByteArray content(const RenderedPage& page) {
        m_out.clear();
        m_out.reserve(64 * 1024);
        // Each content stream starts with the default graphics state, so the width set on the
        // previous page no longer holds; -1 forces the first line or box to set it again.
        m_lineWidth = -1;
        // Shapes are painted in list order, so later ones cover earlier ones.
        for (const RenderedPage::Primitive& primitive : page.primitives)
            std::visit([this](const auto& shape) { draw(shape); }, primitive);
        return m_out;
    }

    QByteArray resources() {
        QByteArray fonts;
        for (const auto& face : m_faces)
            fonts += '/' + face->name() + ' ' + QByteArray::number(face->write(m_file)) + " 0 R ";
        QByteArray images;
        for (size_t i = 0; i < m_images.size(); ++i) {
            // Pictures that no page drew have no object and are left out. The number in the name
            // is the report's image index, as used when drawing.
            if (m_images[i] > 0)
                images += "/Im" + QByteArray::number(qsizetype(i)) + ' ' +
                          QByteArray::number(m_images[i]) + " 0 R ";
        }
        return "<< /ProcSet [/PDF /Text /ImageC] /Font << " + fonts + ">> /XObject << " + images +
               ">> >>";
    }

private:
    // Coordinates in points from the paper's bottom-left corner.
    QByteArray x(double mm) const { return PdfFile::number(mm * PointsPerMm); }
    // PDF's y axis points up while the report's points down. On A4, 841.89 points high, 10 mm from
    // the top becomes about 813.54.
    QByteArray y(double mm) const { return PdfFile::number(m_height - mm * PointsPerMm); }
    QByteArray length(double mm) const { return PdfFile::number(mm * PointsPerMm); }

    // Emits a width only when it differs from the last one in this stream.
    void setLineWidth(double mm) {
        if (mm != m_lineWidth) {
            m_lineWidth = mm;
            m_out += length(mm) + " w\n";
        }
    }

    void text(int font, const QRectF& rectMm, Qt::Alignment alignment, bool clip,
              const QString& value) {
        // The faces are sized in points, so the rectangle is converted before layout; y still runs
        // downwards here and is flipped when the origin is written.
        const QRectF rect(rectMm.topLeft() * PointsPerMm, rectMm.size() * PointsPerMm);
        const QRawFont& face = m_sizes[font];
        const TextLine line = TextLine::layout(face, value, rect, alignment, clip);
        if (line.glyphs.isEmpty())
            return;
        PdfFont& embedded = *m_faces[m_faceOf[font]];
        // The shared face is told of its text here, before resources() writes it.
        embedded.use(value, line);
        m_out += "BT /";
        m_out += embedded.name();
        m_out += ' ';
        PdfFile::appendNumber(m_out, face.pixelSize());
        m_out += " Tf ";
        PdfFile::appendNumber(m_out, line.origin.x());
        m_out += ' ';
        PdfFile::appendNumber(m_out, m_height - line.origin.y());
        m_out += " Td <";
        // The string holds glyph numbers in hex, not characters, so it matches the glyphs chosen
        // by the layout.
        for (const quint32 glyph : line.glyphs)
            PdfFile::appendHex4(m_out, glyph);
        m_out += "> Tj ET\n";
    }

    void draw(const RenderedPage::Text& shape) {
        text(shape.font, shape.rect(), Qt::Alignment(shape.alignment), shape.clip, shape.text);
    }

    void draw(const RenderedPage::Line& shape) {
        setLineWidth(shape.width);
        m_out +=
            x(shape.x1) + ' ' + y(shape.y1) + " m " + x(shape.x2) + ' ' + y(shape.y2) + " l S\n";
    }

    void draw(const RenderedPage::Box& shape) {
        setLineWidth(shape.penWidth);
        // The rectangle operator takes the lower-left corner, hence the y of the box's bottom
        // edge.
        m_out += x(shape.x) + ' ' + y(shape.y + shape.height) + ' ' + length(shape.width) + ' ' +
                 length(shape.height) + " re S\n";
    }

    void draw(const RenderedPage::Image& shape) {
        // A reference, so the object number is remembered and a picture repeated on many pages is
        // stored once.
        int& object = m_images[shape.image];
        if (object < 0)
            object = writeImage(m_file, m_report.images[shape.image]);
        // An image fills a unit square, which the matrix scales to the shape's size and moves to
        // its lower-left corner. The q and Q pair keeps that matrix from affecting the shapes that
        // follow.
        m_out += "q " + length(shape.width) + " 0 0 " + length(shape.height) + ' ' + x(shape.x) +
                 ' ' + y(shape.y + shape.height) + " cm /Im" + QByteArray::number(shape.image) +
                 " Do Q\n";
    }

    void draw(const RenderedPage::Barcode& shape) {
        const BarcodeSymbol& symbol = m_report.barcodes[shape.symbol];
        // The bars form one path, filled by a single operator after the loop; with no bars there
        // is no path to fill.
        for (const QRectF& bar : symbol.bars)
            m_out += x(shape.x + bar.x()) + ' ' + y(shape.y + bar.bottom()) + ' ' +
                     length(bar.width()) + ' ' + length(bar.height()) + " re\n";
        if (!symbol.bars.empty())
            m_out += "f\n";
        for (const BarcodeSymbol::Digits& digits : symbol.digits) {
            const QRawFont& face = m_sizes[digits.font];
            // The symbol gives a baseline but text() aligns to the rectangle's top, so the top is
            // set one ascent higher: baseline 20 mm with ascent 3 mm starts at 17. Zero width
            // makes left, right or centre alignment act about the anchor point.
            const double ascent = face.ascent() / PointsPerMm;
            const QRectF anchor(shape.x + digits.baseline.x(),
                                shape.y + digits.baseline.y() - ascent, 0, ascent);
            text(digits.font, anchor, digits.alignment | Qt::AlignTop, false, digits.text);
        }
    }

    const RenderedReport& m_report;
    PdfFile& m_file;
    double m_height;
    QHash<QString, int> m_faceIndexes;
    std::vector<std::unique_ptr<PdfFont>> m_faces;
    std::vector<QRawFont> m_sizes; // per report font: its face at its size in points
    // Per report font: the index of its shared face in m_faces.
    std::vector<int> m_faceOf;
    // Per report image: its object number in the file, or -1.
    std::vector<int> m_images;
    QByteArray m_out;
    double m_lineWidth = -1;
};

} // namespace

void PdfExporter::write(const RenderedReport& report, const QString& path) {
    PdfFile file(path);
    // These numbers are needed in advance: every page names its parent and the resources, both
    // written after the loop.
    const int catalog = file.reserve();
    const int pages = file.reserve();
    const int info = file.reserve();
    const int resources = file.reserve();

    const QSizeF size = report.page.size() * PointsPerMm;
    const QByteArray mediaBox =
        "[0 0 " + PdfFile::number(size.width()) + ' ' + PdfFile::number(size.height()) + ']';
    PageWriter writer(report, file);
    QByteArray kids;
    for (const RenderedPage& page : report.pages) {
        const int content = file.reserve();
        file.writeStream(content, QByteArray(), writer.content(page));
        const int object = file.reserve();
        file.write(object, "<< /Type /Page /Parent " + QByteArray::number(pages) +
                               " 0 R /MediaBox " + mediaBox + " /Resources " +
                               QByteArray::number(resources) + " 0 R /Contents " +
                               QByteArray::number(content) + " 0 R >>");
        kids += QByteArray::number(object) + " 0 R ";
    }
    // Has to follow the loop, since drawing the pages is what determines the fonts' text and the
    // pictures used.
    file.write(resources, writer.resources());
    file.write(pages, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                          QByteArray::number(report.pageCount()) + " >>");
    file.write(catalog, "<< /Type /Catalog /Pages " + QByteArray::number(pages) + " 0 R >>");
    // Taken in UTC to match the Z suffix of the date below.
    const QByteArray now =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    file.write(info, "<< /Title " + PdfFile::text(report.title) +
                         " /Creator (Balcora) /Producer (Balcora) /CreationDate (D:" + now +
                         "Z) >>");
    file.finish(catalog, info);
}
