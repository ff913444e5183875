/*
 * Checks exported PDF and xlsx files by reading them back with outside tools. A test builds a
 * ReportDefinition, renders it with ReportRenderer, writes the result with PdfExporter or
 * SpreadsheetExporter, and then looks at the file through pdfinfo, pdftotext or Python's zipfile.
 * Where such a tool is missing the test skips after the write, so the export itself has still run.
 * The xlsx checks join several XML parts: a cell's style number leads to a format code, and its
 * value may lead to a shared string. Two further tests cover writes that must fail.
 */
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <map>

#include <unistd.h>

#include "reporting/pdfexporter.h"
#include "reporting/recordlist.h"
#include "reporting/renderedreport.h"
#include "reporting/reportdefinition.h"
#include "reporting/reporterror.h"
#include "reporting/reportrenderer.h"
#include "reporting/spreadsheetexporter.h"
#include "support/fixedclock.h"

namespace {

// Runs a tool and returns its standard output; a null string when it is not installed.
QString run(const QString& program, const QStringList& arguments) {
    // Callers test isNull() to skip, so a missing tool has to stay distinct from one that failed
    // or ran over 30 seconds, which gives a text starting with "failed: ".
    if (QStandardPaths::findExecutable(program).isEmpty())
        return {};
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A member of a zip archive, read by Python's zipfile (which also checks the archive's CRCs).
QString zipMember(const QString& archive, const QString& member) {
    // testzip() returns the name of the first damaged member, or None. A damaged archive trips the
    // assert and an absent member raises KeyError; either way Python exits non-zero and run()
    // returns its "failed: " text instead of XML.
    return run(QStringLiteral("python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import sys, zipfile\n"
                               "z = zipfile.ZipFile(sys.argv[1])\n"
                               "assert z.testzip() is None\n"
                               "sys.stdout.write(z.read(sys.argv[2]).decode('utf-8'))\n"),
                archive, member});
}

// One c element of a worksheet, kept as raw text. An empty type means a number, "s" an index into
// the shared strings and "inlineStr" text held in the cell itself. The style is a position in the
// list that styleFormats() returns.
struct Cell {
    QString type;
    int style = 0;
    QString value;
};

// Maps a reference such as "A2" to its cell. The entry is made as soon as the c element starts,
// even if no value follows, so a reference missing from the map means that the sheet has no such
// element. Malformed XML ends the loop, and the cells read so far are returned.
std::map<QString, Cell> cellsOf(const QString& sheetXml) {
    std::map<QString, Cell> cells;
    QXmlStreamReader xml(sheetXml);
    QString current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
            current = xml.attributes().value(QLatin1String("r")).toString();
            cells[current].type = xml.attributes().value(QLatin1String("t")).toString();
            // An absent s attribute gives 0, which is also the default style of the format.
            cells[current].style = xml.attributes().value(QLatin1String("s")).toInt();
        } else if (xml.isStartElement() &&
                   (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t"))) {
            cells[current].value = xml.readElementText();
        }
    }
    return cells;
}

QStringList elementTexts(const QString& xmlText, const QString& element) {
    QStringList texts;
    QXmlStreamReader xml(xmlText);
    while (!xml.atEnd()) {
        xml.readNext();
        // A shared string keeps its text in nested t elements, possibly split over several runs,
        // so the child texts have to be joined. By default readElementText() would raise an error
        // at the first child.
        if (xml.isStartElement() && xml.name() == element)
            texts << xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    return texts;
}

// The number format code of each cell style of a styles part.
QStringList styleFormats(const QString& stylesXml) {
    // Built-in formats are referred to by id alone, without a numFmt element, so these are seeded
    // by hand. An id found in neither place yields an empty code but still takes up its position
    // in the list.
    std::map<int, QString> codes{{0, QStringLiteral("General")},
                                 {4, QStringLiteral("#,##0.00")},
                                 {14, QStringLiteral("m/d/yyyy")}};
    QStringList formats;
    QXmlStreamReader xml(stylesXml);
    bool inCellStyles = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // Custom codes stand before cellXfs in a styles part, so a single pass has them ready when
        // the styles refer to them.
        if (xml.isStartElement() && xml.name() == QLatin1String("numFmt"))
            codes[xml.attributes().value(QLatin1String("numFmtId")).toInt()] =
                xml.attributes().value(QLatin1String("formatCode")).toString();
        // The start tag switches the flag on and the end tag switches it off. Without it the xf
        // elements of cellStyleXfs would be listed too, and each style index would point to the
        // wrong format.
        if (xml.name() == QLatin1String("cellXfs"))
            inCellStyles = xml.isStartElement();
        if (inCellStyles && xml.isStartElement() && xml.name() == QLatin1String("xf"))
            formats << codes[xml.attributes().value(QLatin1String("numFmtId")).toInt()];
    }
    return formats;
}

} // namespace

// Qt Test runs the private slots in order of declaration, and a slot ending in _data first
// supplies the rows for the slot it is named after. The tests share m_folder, so a file name that
// is used twice is written over.
class TestReportOutput : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pdfHasTheExactPaperSize_data();
    void pdfHasTheExactPaperSize();
    void pdfTextReadsBack();
    void unwritableFileIsAnError_data();
    void unwritableFileIsAnError();
    void fullDiskKeepsTheEarlierFile();
    void spreadsheetHoldsTypedCells();
    void excelFormat_data();
    void excelFormat();

private:
    FixedClock m_clock;
    QTemporaryDir m_folder;
};

// Sizes are in millimetres, width first. The custom rows have fractions that do not fall on whole
// points: 77.5 mm is 77.5 * 72 / 25.4 = 219.69 points.
void TestReportOutput::pdfHasTheExactPaperSize_data() {
    QTest::addColumn<PageSetup>("page");
    QTest::addColumn<QSizeF>("size");

    QTest::newRow("A4 portrait") << PageSetup::a4() << QSizeF(210, 297);
    QTest::newRow("A4 landscape") << PageSetup::a4(QPageLayout::Landscape) << QSizeF(297, 210);
    QTest::newRow("Letter portrait") << PageSetup::letter() << QSizeF(215.9, 279.4);
    QTest::newRow("Letter landscape")
        << PageSetup::letter(QPageLayout::Landscape) << QSizeF(279.4, 215.9);
    QTest::newRow("roll 69.6 x 231") << PageSetup::custom(69.6, 231) << QSizeF(69.6, 231);
    QTest::newRow("coupon 77.5 x 118.8") << PageSetup::custom(77.5, 118.8) << QSizeF(77.5, 118.8);
    QTest::newRow("receipt 79.6 x 127.3") << PageSetup::custom(79.6, 127.3) << QSizeF(79.6, 127.3);
}

void TestReportOutput::pdfHasTheExactPaperSize() {
    QFETCH(PageSetup, page);
    QFETCH(QSizeF, size);

    RecordList rows({QStringLiteral("Nome")});
    // Forty bands of 8 mm need 320 mm, more than the tallest paper in the rows (297 mm), so each
    // row gives the two or more pages that the last check demands.
    for (int i = 0; i < 40; ++i)
        rows.append({QStringLiteral("Linha %1").arg(i)});
    ReportDefinition report;
    report.setPage(page);
    report.setSource(&rows);
    report.detail(8).field(QStringLiteral("Nome"), {0, 0, 40, 5});
    const RenderedReport out = ReportRenderer::render(report, m_clock);
    const QString path = m_folder.filePath(QStringLiteral("size.pdf"));
    // The data rows share this path, so the exporter also has to replace an existing file.
    PdfExporter::write(out, path);

    const QString info = run(QStringLiteral("pdfinfo"), {path});
    if (info.isNull())
        QSKIP("pdfinfo is not installed");
    // pdfinfo reports points, 72 to the inch: the 210 mm of A4 appear as about 595.28, and
    // multiplying by 25.4 / 72 leads back to millimetres.
    const QRegularExpression pageSize(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const QRegularExpressionMatch match = pageSize.match(info);
    QVERIFY2(match.hasMatch(), qPrintable(info));
    // PDF sizes are whole points at worst: within half a point (0.18 mm) of the paper.
    const double width = match.captured(1).toDouble() * 25.4 / 72;
    const double height = match.captured(2).toDouble() * 25.4 / 72;
    QVERIFY2(qAbs(width - size.width()) < 0.18 && qAbs(height - size.height()) < 0.18,
             qPrintable(QStringLiteral("%1 x %2 mm").arg(width).arg(height)));
    QVERIFY(info.contains(QStringLiteral("Pages:           %1").arg(out.pageCount())));
    QVERIFY(out.pageCount() >= 2);
}

void TestReportOutput::pdfTextReadsBack() {
    RecordList customers({QStringLiteral("Nome"), QStringLiteral("Valor")});
    customers.setFormat(QStringLiteral("Valor"), QStringLiteral("R$ #,##0.00"));
    // The last row is worth 70 * 100.25 = 7017.50, which the mask has to show as "R$ 7.017,50",
    // with point and comma in their Brazilian roles. Seventy bands of 5 mm take 350 mm, hence the
    // second page.
    for (int i = 1; i <= 70; ++i)
        customers.append({QStringLiteral("José da Conceição %1").arg(i), i * 100.25});
    ReportDefinition report;
    report.setTitle(QStringLiteral("Lista Clientes"));
    report.setSource(&customers);
    report.titleBand(12)
        .text(QStringLiteral("Relatório de Clientes"), {0, 0, 0, 8})
        .setFontSize(14);
    auto& detail = report.detail(5);
    detail.field(QStringLiteral("Nome"), {0, 0, 100, 5});
    detail.field(QStringLiteral("Valor"), {110, 0, 40, 5}).setAlignment(Qt::AlignRight);
    report.pageFooter(6)
        .system(SystemData::PageNumber, {0, 0, 0, 5})
        .setMask(QStringLiteral("Página 0"));
    const RenderedReport out = ReportRenderer::render(report, m_clock);
    QCOMPARE(out.pageCount(), 2);
    const QString path = m_folder.filePath(QStringLiteral("clientes.pdf"));
    PdfExporter::write(out, path);

    const QString text = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (text.isNull())
        QSKIP("pdftotext is not installed");
    for (const QString& expected :
         {QStringLiteral("Relatório de Clientes"), QStringLiteral("José da Conceição 1"),
          QStringLiteral("R$ 7.017,50"), QStringLiteral("Página 1"), QStringLiteral("Página 2")})
        QVERIFY2(text.contains(expected), qPrintable(expected));
    // pdftotext ends each page with a form feed, so index 1 is the second page. It must hold the
    // last customer but no repeated title band.
    const QStringList pages = text.split(QLatin1Char('\f'));
    QVERIFY(pages.at(1).contains(QStringLiteral("José da Conceição 70")));
    QVERIFY(!pages.at(1).contains(QStringLiteral("Relatório de Clientes")));
    QVERIFY(run(QStringLiteral("pdfinfo"), {path}).contains(QStringLiteral("Lista Clientes")));
}

void TestReportOutput::unwritableFileIsAnError_data() {
    QTest::addColumn<bool>("spreadsheet");
    QTest::newRow("pdf") << false;
    QTest::newRow("spreadsheet") << true;
}

void TestReportOutput::unwritableFileIsAnError() {
    QFETCH(bool, spreadsheet);

    ReportDefinition report;
    report.detail(5).text(QStringLiteral("Linha"), {0, 0, 0, 5});
    const RenderedReport out = ReportRenderer::render(report, m_clock);
    // Nothing creates the folder "sem-pasta", so neither exporter can open a file in it.
    const QString path = m_folder.filePath(QStringLiteral("sem-pasta/arquivo"));
    try {
        if (spreadsheet)
            SpreadsheetExporter::write(out, path);
        else
            PdfExporter::write(out, path);
        QFAIL("no error");
    } catch (const ReportError& error) {
        QVERIFY2(error.message().contains(QStringLiteral("sem-pasta")),
                 qPrintable(error.message()));
    }
}

void TestReportOutput::fullDiskKeepsTheEarlierFile() {
    if (geteuid() != 0)
        QSKIP("a full disk is a small tmpfs, which only root can mount");
    // Declared before the guard, so that on the way out the disk is unmounted first and the folder
    // is removed when it is no longer a mount point.
    QTemporaryDir disk;
    if (QProcess::execute(QStringLiteral("mount"),
                          {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                           QStringLiteral("size=256k"), QStringLiteral("tmpfs"), disk.path()}) != 0)
        QSKIP("tmpfs cannot be mounted here");
    // Set up only once the mount has worked, and run on early returns too, such as a failed
    // QVERIFY. The QFile below is destroyed before this guard, so its handle cannot keep the disk
    // busy.
    const auto unmount =
        qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {disk.path()}); });
    const QString path = QDir(disk.path()).filePath(QStringLiteral("relatorio.pdf"));

    const auto write = [&](int rows) {
        RecordList list({QStringLiteral("Nome")});
        for (int i = 0; i < rows; ++i)
            list.append({QStringLiteral("Cliente número %1 da lista").arg(i)});
        ReportDefinition report;
        report.setSource(&list);
        report.detail(5).field(QStringLiteral("Nome"), {0, 0, 100, 5});
        PdfExporter::write(ReportRenderer::render(report, m_clock), path);
    };
    write(10);
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    const QByteArray before = earlier.readAll();
    // Closing makes the later open() look the path up again and read from the start, so it sees
    // whatever file stands there after the failed write.
    earlier.close();

    // Some 360 pages do not fit in 256 KiB.
    try {
        write(20000);
        QFAIL("no error");
    } catch (const ReportError& error) {
        QVERIFY2(error.message().contains(QStringLiteral("relatorio.pdf")),
                 qPrintable(error.message()));
    }
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QVERIFY(earlier.readAll() == before);
    // Hidden and system files are listed as well, so that a leftover temporary file would break
    // the comparison.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("relatorio.pdf")});
}

void TestReportOutput::spreadsheetHoldsTypedCells() {
    RecordList products({QStringLiteral("Codigo"), QStringLiteral("Descricao"),
                         QStringLiteral("Valor"), QStringLiteral("Data")});
    products.setFormat(QStringLiteral("Codigo"), QStringLiteral("0000000000000"))
        .setFormat(QStringLiteral("Valor"), QStringLiteral("#,##0.00"));
    // The second record has no date: a null value must leave no cell at all at D3, not an empty
    // one.
    products.append({7891234, QStringLiteral("Cabo USB"), 1234.5, QDate(2026, 12, 18)})
        .append({42, QStringLiteral("Pão de açúcar"), 3.0, QVariant()});
    ReportDefinition report;
    report.setTitle(QStringLiteral("Produtos"));
    report.setSource(&products);
    report.titleBand(10).text(QStringLiteral("Produtos"), {0, 0, 0, 5});
    auto& detail = report.detail(5);
    // Columns follow the x positions 0, 40, 110 and 150, not the order of these calls, so Codigo
    // becomes column A although it is added second.
    detail.field(QStringLiteral("Descricao"), {40, 0, 60, 5})
        .setCaption(QStringLiteral("Descrição"));
    detail.field(QStringLiteral("Codigo"), {0, 0, 35, 5}).setCaption(QStringLiteral("Código"));
    detail.field(QStringLiteral("Valor"), {110, 0, 30, 5}).setCaption(QStringLiteral("Valor"));
    detail.field(QStringLiteral("Data"), {150, 0, 30, 5}).setCaption(QStringLiteral("Data"));
    // Stands between Valor at 110 and Data at 150; if it took a column, Data would move from D to
    // E.
    detail.text(QStringLiteral("un"), {145, 0, 0, 5});
    const RenderedReport out = ReportRenderer::render(report, m_clock);
    const QString path = m_folder.filePath(QStringLiteral("produtos.xlsx"));
    SpreadsheetExporter::write(out, path);

    const QString sheet = zipMember(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    if (sheet.isNull())
        QSKIP("python3 is not installed");
    QVERIFY2(sheet.contains(QStringLiteral("<sheetData")), qPrintable(sheet));
    const QString sharedStrings = zipMember(path, QStringLiteral("xl/sharedStrings.xml"));
    // A workbook with only inline text may lack this part; zipMember() then returns a "failed"
    // text and the list stays empty.
    const QStringList strings = sharedStrings.startsWith(QStringLiteral("failed"))
                                    ? QStringList()
                                    : elementTexts(sharedStrings, QStringLiteral("si"));
    const QStringList formats = styleFormats(zipMember(path, QStringLiteral("xl/styles.xml")));
    const std::map<QString, Cell> cells = cellsOf(sheet);
    const auto text = [&](const QString& ref) {
        // Shared or inline, as the writer chose.
        const Cell& cell = cells.at(ref);
        if (cell.type == QStringLiteral("s"))
            return strings.value(cell.value.toInt());
        return cell.type == QStringLiteral("inlineStr") ? cell.value : QString();
    };

    // Captions, left to right as the items stand; the literal "un" is not a column.
    QCOMPARE(text(QStringLiteral("A1")), QStringLiteral("Código"));
    QCOMPARE(text(QStringLiteral("B1")), QStringLiteral("Descrição"));
    QCOMPARE(text(QStringLiteral("C1")), QStringLiteral("Valor"));
    QCOMPARE(text(QStringLiteral("D1")), QStringLiteral("Data"));
    QVERIFY(cells.find(QStringLiteral("E1")) == cells.end());

    // The title band is not exported, so captions fill row 1 and records start at row 2. The
    // number keeps its bare value and the format supplies the zeros: 7891234 shows as
    // 0000007891234.
    const Cell& code = cells.at(QStringLiteral("A2"));
    QVERIFY(code.type.isEmpty());
    QCOMPARE(code.value, QStringLiteral("7891234"));
    QCOMPARE(formats.value(code.style), QStringLiteral("0000000000000"));
    QCOMPARE(text(QStringLiteral("B3")), QStringLiteral("Pão de açúcar"));
    const Cell& price = cells.at(QStringLiteral("C2"));
    QVERIFY(price.type.isEmpty());
    QCOMPARE(price.value.toDouble(), 1234.5);
    QCOMPARE(formats.value(price.style), QStringLiteral("#,##0.00"));
    const Cell& date = cells.at(QStringLiteral("D2"));
    QVERIFY(date.type.isEmpty());
    // Spreadsheet dates count days from 30 December 1899, which makes 18 December 2026 day 46374.
    // The cell is a plain number, and its format alone marks it as a date.
    QCOMPARE(date.value.toInt(), QDate(1899, 12, 30).daysTo(QDate(2026, 12, 18)));
    QCOMPARE(formats.value(date.style), QStringLiteral("dd/mm/yyyy"));
    QVERIFY(cells.find(QStringLiteral("D3")) == cells.end());
    QCOMPARE(cells.at(QStringLiteral("C3")).value.toDouble(), 3.0);
    QVERIFY(cells.find(QStringLiteral("A4")) == cells.end());
}

// Literal text before the digits is quoted together with its trailing space, while the digit
// pattern passes through unchanged. An empty format stands for a mask that gives no number
// pattern.
void TestReportOutput::excelFormat_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("format");

    QTest::newRow("money") << QStringLiteral("#,##0.00") << QStringLiteral("#,##0.00");
    QTest::newRow("currency sign quoted")
        << QStringLiteral("R$ ###,##0.00") << QStringLiteral("\"R$ \"###,##0.00");
    QTest::newRow("padded code") << QStringLiteral("0000") << QStringLiteral("0000");
    QTest::newRow("no mask") << QString() << QString();
    QTest::newRow("not a number pattern") << QStringLiteral("%n") << QString();
}

void TestReportOutput::excelFormat() {
    QFETCH(QString, mask);
    QFETCH(QString, format);
    // A null and an empty QString compare equal, so either one satisfies the rows that expect no
    // format.
    QCOMPARE(SpreadsheetExporter::excelFormat(mask), format);
}

QTEST_MAIN(TestReportOutput)
#include "tst_reportoutput.moc"
