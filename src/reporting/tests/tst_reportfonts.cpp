/*
 * Checks that reports are set in the report faces and come out the same whatever fonts the machine
 * offers. A sample report is written to a PDF here and again by a second run of this program under
 * an empty font configuration; the two files are compared, and external tools then inspect fonts
 * and drawn pages. Other tests ask for faces directly, including missing and unsuitable ones.
 * initTestCase must run first, since it writes the configuration that the empty environment points
 * to. main() serves both roles, test runner and PDF writer.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "reporting/pdfexporter.h"
#include "reporting/recordlist.h"
#include "reporting/renderedreport.h"
#include "reporting/reportpainter.h"
#include "reporting/reportdefinition.h"
#include "reporting/reporterror.h"
#include "reporting/reportfaces.h"
#include "reporting/reportrenderer.h"
#include "reporting/textmetrics.h"
#include "support/fixedclock.h"

namespace {

// The argument that makes this program write the sample report to a PDF and stop, so that a
// test can write it in a process that sees other fonts.
const QString WritePdf = QStringLiteral("--write-sample-pdf");
// Resolution of the page images, also used to turn millimetres of the layout into pixels.
constexpr int Dpi = 100;

// A report in every family and style layouts ask for, over two pages, with accents, a barcode
// and page numbers.
RenderedReport renderSample() {
    RecordList rows({QStringLiteral("Nome"), QStringLiteral("Valor")});
    rows.setFormat(QStringLiteral("Valor"), QStringLiteral("R$ #,##0.00"));
    // 45 lines of 6 mm and the 40 mm title need 310 mm; the PDF test relies on this coming to
    // exactly two pages.
    for (int i = 1; i <= 45; ++i)
        rows.append({QStringLiteral("Conceição Araújo Ünal %1").arg(i), i * 12.5});
    ReportDefinition report;
    report.setTitle(QStringLiteral("Fontes"));
    report.setSource(&rows);
    // Title, detail and footer together ask for six different faces, and the PDF test expects
    // exactly those. A new family or style here also changes the list there.
    auto& title = report.titleBand(40);
    title.text(QStringLiteral("Relatório de Serviços"), {0, 0, 0, 9}).setFontSize(16).setBold();
    title.text(QStringLiteral("Times New Roman itálico"), {0, 10, 0, 6})
        .setFontFamily(QStringLiteral("Times New Roman"))
        .setItalic();
    title.text(QStringLiteral("Courier New negrito 0123"), {70, 10, 0, 6})
        .setFontFamily(QStringLiteral("Courier New"))
        .setBold();
    title.text(QStringLiteral("MS Sans Serif çãõ"), {140, 10, 0, 6})
        .setFontFamily(QStringLiteral("MS Sans Serif"));
    title.barcode(QStringLiteral("789100031240"), {0, 18, 40, 18});
    auto& line = report.detail(6);
    line.field(QStringLiteral("Nome"), {0, 0, 100, 5});
    line.field(QStringLiteral("Valor"), {110, 0, 40, 5})
        .setAlignment(Qt::AlignRight)
        .setFontFamily(QStringLiteral("Courier New"));
    report.pageFooter(6)
        .system(SystemData::PageNumber, {0, 0, 0, 5})
        .setMask(QStringLiteral("Página 0"))
        .setBold()
        .setItalic();
    // The fixed clock gives both processes the same run time, so the clock cannot make their files
    // differ.
    return ReportRenderer::render(report, FixedClock());
}

// What a finished tool left behind. An exit code of -1 stands for a program that did not start,
// ran out of time or crashed, so a check for 0 covers these too.
struct Result {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Result runTool(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Result result;
    // False also when the program could not be started. After a minute the result goes back
    // without output, and the destructor of the process kills what is still running.
    if (!process.waitForFinished(60000))
        return result;
    // The exit code has no meaning after a crash, so it is replaced.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// A PDF without its creation time, which is all that differs between two runs.
QByteArray withoutCreationDate(const QString& path) {
    // A file that cannot be opened gives an empty array; callers must rule that out before
    // comparing two results.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    static const QRegularExpression date(QStringLiteral("/CreationDate \\(D:\\d+Z\\)"));
    // Latin-1 maps each byte to one character and back, so the binary parts of the PDF survive the
    // way through a string.
    return QString::fromLatin1(bytes).remove(date).toLatin1();
}

} // namespace

class TestReportFonts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void familiesMapOntoTheReportFaces_data();
    void familiesMapOntoTheReportFaces();
    void aFileWithoutTrueTypeOutlinesIsPassedOver();
    void aMissingFaceIsAnError();
    void pdfIsTheSameWhateverFontsTheMachineHas();
    void printedPagesEmbedTheReportFaces();

private:
    // An empty fontconfig: no font folder at all, as on a machine with no fonts installed.
    QProcessEnvironment withoutFonts() const;

    // Holds the font configuration, its cache, the PDFs and the page images; it is deleted along
    // with the test object.
    QTemporaryDir m_folder;
};

// Qt Test calls this before the other tests. The file is flushed and closed when config goes out
// of scope, so processes started later read it whole.
void TestReportFonts::initTestCase() {
    QVERIFY(m_folder.isValid());
    QFile config(m_folder.filePath(QStringLiteral("fonts.conf")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    // The configuration names no font folder, so fontconfig finds nothing to list. Its cache goes
    // to the test's folder and stays apart from the user's.
    config.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                 "<fontconfig><cachedir>" +
                 m_folder.filePath(QStringLiteral("fc-cache")).toUtf8() +
                 "</cachedir></fontconfig>\n");
}

// Only the font configuration is replaced. The rest of the environment is kept, so that PATH still
// leads to the tools.
QProcessEnvironment TestReportFonts::withoutFonts() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"),
                       m_folder.filePath(QStringLiteral("fonts.conf")));
    return environment;
}

void TestReportFonts::familiesMapOntoTheReportFaces_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("style");

    QTest::newRow("Arial") << QStringLiteral("Arial") << false << false
                           << QStringLiteral("Liberation Sans") << QStringLiteral("Regular");
    QTest::newRow("Arial bold") << QStringLiteral("Arial") << true << false
                                << QStringLiteral("Liberation Sans") << QStringLiteral("Bold");
    QTest::newRow("MS Sans Serif bold italic")
        << QStringLiteral("MS Sans Serif") << true << true << QStringLiteral("Liberation Sans")
        << QStringLiteral("Bold Italic");
    QTest::newRow("Times New Roman")
        << QStringLiteral("Times New Roman") << false << false << QStringLiteral("Liberation Serif")
        << QStringLiteral("Regular");
    // Letter case and extra spaces in a family name must make no difference.
    QTest::newRow("times new roman, spaced, italic")
        << QStringLiteral(" times  NEW roman ") << false << true
        << QStringLiteral("Liberation Serif") << QStringLiteral("Italic");
    QTest::newRow("Courier New bold")
        << QStringLiteral("Courier New") << true << false << QStringLiteral("Liberation Mono")
        << QStringLiteral("Bold");
    QTest::newRow("Courier") << QStringLiteral("Courier") << false << false
                             << QStringLiteral("Liberation Mono") << QStringLiteral("Regular");
    // A family that is not known falls back to the sans face instead of failing.
    QTest::newRow("unknown family: sans")
        << QStringLiteral("Comic Sans MS") << false << false << QStringLiteral("Liberation Sans")
        << QStringLiteral("Regular");
}

void TestReportFonts::familiesMapOntoTheReportFaces() {
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QString, face);
    QFETCH(QString, style);

    // Asks for the face by the layout's family name, while the checks below look at what the font
    // itself says it is.
    const QRawFont raw = TextMetrics::face({family, 10, bold, italic}, 10);
    QVERIFY(raw.isValid());
    QCOMPARE(raw.familyName(), face);
    QCOMPARE(raw.styleName(), style);
    // The glyf table holds TrueType outlines; a font with PostScript outlines has none.
    QVERIFY(!raw.fontTable("glyf").isEmpty());
}

void TestReportFonts::aFileWithoutTrueTypeOutlinesIsPassedOver() {
    const ReportFaces& installed = ReportFaces::installed();
    // The path of the real face is needed twice: its folder is searched second, and the search
    // must end at this very file.
    const QString real = installed.path(ReportFaces::Family::Sans, false, false);
    QVERIFY2(!real.isEmpty(), "the report faces are not installed");

    // A face with PostScript outlines under the expected name, in a folder searched first.
    QTemporaryDir folder;
    QFile impostor(folder.filePath(QStringLiteral("LiberationSans-Regular.ttf")));
    QVERIFY(impostor.open(QIODevice::WriteOnly));
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    QByteArray otf("OTTO\x00\x01\x00\x10\x00\x00\x00\x00", 12);
    otf += QByteArray("CFF ") + QByteArray(12, '\0');
    impostor.write(otf);
    // Closed before the search, so that the bytes are on disk when the file is looked at.
    impostor.close();

    // The folder with the impostor comes first. Going by the file name alone would pick it; the
    // search has to look inside and go on to the second folder.
    const ReportFaces faces({folder.path(), QFileInfo(real).absolutePath()});
    QCOMPARE(faces.path(ReportFaces::Family::Sans, false, false), real);
    QVERIFY(faces.face({QStringLiteral("Arial"), 10, false, false}, 10).isValid());
}

void TestReportFonts::aMissingFaceIsAnError() {
    QTemporaryDir empty;
    const ReportFaces faces({empty.path()});
    // path() reports a missing face by an empty string, whereas face() throws an error that names
    // the file.
    QVERIFY(faces.path(ReportFaces::Family::Serif, true, false).isEmpty());
    try {
        faces.face({QStringLiteral("Times New Roman"), 10, true, false}, 10);
        // Reached only when face() returned without throwing.
        QFAIL("no error");
    } catch (const ReportError& error) {
        QVERIFY2(error.message().contains(QStringLiteral("LiberationSerif-Bold.ttf")),
                 qPrintable(error.message()));
    }
}

void TestReportFonts::pdfIsTheSameWhateverFontsTheMachineHas() {
    for (const char* tool : {"qpdf", "pdffonts", "pdftoppm"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    }
    const QProcessEnvironment bare = withoutFonts();
    // Makes sure that the configuration really hides the fonts; otherwise the comparison below
    // would prove nothing.
    QVERIFY2(runTool(QStringLiteral("fc-list"), {}, bare).out.isEmpty(),
             "the empty font configuration still lists fonts");

    // Written here, and by a process that sees no font at all.
    const RenderedReport sample = renderSample();
    QCOMPARE(sample.pageCount(), 2);
    const QString here = m_folder.filePath(QStringLiteral("here.pdf"));
    PdfExporter::write(sample, here);
    const QString bareFile = m_folder.filePath(QStringLiteral("bare.pdf"));
    // Starts this same program with the argument that makes main() write the sample and leave
    // without running a test. It takes a process of its own because fontconfig reads its
    // configuration when it is initialised.
    const Result child =
        runTool(QCoreApplication::applicationFilePath(), {WritePdf, bareFile}, bare);
    QVERIFY2(child.exitCode == 0, child.err.constData());
    // Two unreadable files would both give empty arrays and count as equal, so one is checked for
    // content first.
    QVERIFY(!withoutCreationDate(here).isEmpty());
    QVERIFY2(withoutCreationDate(here) == withoutCreationDate(bareFile),
             "the PDF depends on the fonts of the machine that writes it");

    // Lets an independent tool check the structure of the file.
    const Result check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), here});
    QVERIFY2(check.exitCode == 0, QByteArray(check.out + check.err).constData());

    // Every face embedded as a TrueType subset of a report face.
    for (const QProcessEnvironment& environment :
         {QProcessEnvironment::systemEnvironment(), bare}) {
        const Result fonts = runTool(QStringLiteral("pdffonts"), {here}, environment);
        QVERIFY2(fonts.exitCode == 0 && fonts.err.isEmpty(), fonts.err.constData());
        const QStringList lines =
            QString::fromUtf8(fonts.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList names;
        // The first two lines of pdffonts are the column heads and a row of dashes.
        for (const QString& line : lines.mid(2)) {
            const QStringList columns = line.simplified().split(QLatin1Char(' '));
            // The three yes stand for embedded, subset and with a Unicode map. simplified()
            // reduces the padding between columns to single spaces, so the phrase can be searched
            // as one.
            QVERIFY2(
                line.simplified().contains(QStringLiteral("CID TrueType Identity-H yes yes yes")),
                qPrintable(line));
            // An embedded subset has a tag and a plus sign before its name:
            // ABCDEF+LiberationSans-Bold gives LiberationSans-Bold.
            names << columns.first().section(QLatin1Char('+'), 1);
        }
        // Sorted, so that the order in which the tool lists the fonts does not matter.
        names.sort();
        // The whole list is compared, so an extra face or one embedded twice fails just like a
        // missing one.
        QCOMPARE(names, (QStringList{
                            QStringLiteral("LiberationMono-Bold"),
                            QStringLiteral("LiberationMono-Regular"),
                            QStringLiteral("LiberationSans-Bold"),
                            QStringLiteral("LiberationSans-BoldItalic"),
                            QStringLiteral("LiberationSans-Regular"),
                            QStringLiteral("LiberationSerif-Italic"),
                        }));
    }

    // The same pages with and without fonts to fall back on, and each text is drawn.
    QList<QImage> rasters[2];
    // 0 is the run with the system's fonts, 1 the run without any; it also keeps the image files
    // of the two runs apart.
    int variant = 0;
    for (const QProcessEnvironment& environment :
         {QProcessEnvironment::systemEnvironment(), bare}) {
        const QString prefix = m_folder.filePath(QStringLiteral("page%1").arg(variant));
        const Result render = runTool(
            QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-gray"), here, prefix},
            environment);
        // pdftoppm writes font problems to its error output and may still exit with 0, so that
        // output has to be empty as well.
        QVERIFY2(render.exitCode == 0 && render.err.isEmpty(), render.err.constData());
        for (int page = 1; page <= sample.pageCount(); ++page) {
            // pdftoppm appends the page number to the prefix, as in page0-1.pgm. It pads the
            // numbers with zeros once there are ten pages, which this plain number would not
            // match.
            const QImage image(prefix + QStringLiteral("-%1.pgm").arg(page));
            QVERIFY(!image.isNull());
            // One byte a pixel, 0 for black and 255 for white, which the ink count below relies
            // on.
            rasters[variant].append(image.convertToFormat(QImage::Format_Grayscale8));
        }
        ++variant;
    }
    QCOMPARE(rasters[0].size(), rasters[1].size());
    for (int page = 0; page < rasters[0].size(); ++page) {
        QVERIFY2(rasters[0][page] == rasters[1][page],
                 qPrintable(QStringLiteral("page %1 differs").arg(page + 1)));
        for (const RenderedPage::Text* text : sample.pages[page].texts()) {
            if (text->text.trimmed().isEmpty())
                continue;
            const QRectF rect(text->rect().topLeft() * Dpi / 25.4,
                              text->rect().size() * Dpi / 25.4);
            // Counts the pixels darker than middle grey within the text's box; a single one is
            // enough to show that something was drawn there.
            int ink = 0;
            const QImage& image = rasters[1][page];
            // The box is limited to the image, as a text may reach over its edge. The added 1
            // takes in the last row, which may be only partly covered.
            for (int y = qMax(0, int(rect.top())); y < qMin(image.height(), int(rect.bottom()) + 1);
                 ++y) {
                const uchar* row = image.constScanLine(y);
                for (int x = qMax(0, int(rect.left()));
                     x < qMin(image.width(), int(rect.right()) + 1); ++x)
                    ink += row[x] < 128;
            }
            QVERIFY2(ink > 0, qPrintable(QStringLiteral("\"%1\" is not drawn on page %2")
                                             .arg(text->text)
                                             .arg(page + 1)));
        }
    }
}

// What goes to a printer is drawn by Qt's paint engine; Qt's PDF output (a printer's job, "print
// to file") embeds the faces rather than drawing each letter as an outline.
void TestReportFonts::printedPagesEmbedTheReportFaces() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty())
        QSKIP("pdffonts is not installed");
    const RenderedReport sample = renderSample();
    const QString path = m_folder.filePath(QStringLiteral("printed.pdf"));
    {
        // The block ends before the file is examined: the painter is destroyed first, then the
        // writer, and only then is the PDF complete.
        QPdfWriter writer(path);
        writer.setPageLayout(sample.page.pageLayout());
        writer.setResolution(600);
        QPainter painter(&writer);
        // The scale is in dots per millimetre, about 23.6, and must match the resolution set on
        // the writer. Only the first page is painted.
        ReportPainter(painter, sample, 600 / 25.4).paint(0, QPointF(0, 0));
    }
    const Result fonts = runTool(QStringLiteral("pdffonts"), {path});
    QVERIFY2(fonts.exitCode == 0 && fonts.err.isEmpty(), fonts.err.constData());
    const QString listed = QString::fromUtf8(fonts.out);
    // The names are searched in the whole listing, so subset tags do not matter and LiberationSans
    // is met by any of its styles.
    for (const QString& face :
         {QStringLiteral("LiberationSans"), QStringLiteral("LiberationSerif-Italic"),
          QStringLiteral("LiberationMono-Bold")})
        QVERIFY2(listed.contains(face), qPrintable(listed));
    // Letters drawn as outlines would leave no text to extract, so finding the heading shows that
    // real characters were written.
    const Result text = runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    QVERIFY2(QString::fromUtf8(text.out).contains(QStringLiteral("Relatório de Serviços")),
             text.out.constData());
}

int main(int argc, char* argv[]) {
    // Needed in both roles, because fonts are measured while the sample is rendered.
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // Program, switch and target path make three arguments. This is decided before Qt Test sees
    // them, since it would reject a switch it does not know.
    if (arguments.size() == 3 && arguments.at(1) == WritePdf) {
        try {
            PdfExporter::write(renderSample(), arguments.at(2));
        } catch (const ReportError& error) {
            // The message goes to the error output, which the parent process shows when the exit
            // code is not 0. It is passed as an argument, so a percent sign in it is not taken for
            // a format.
            qCritical("%s", qPrintable(error.message()));
            return 1;
        }
        return 0;
    }
    // Without the switch the program runs as an ordinary test, and the result of the tests becomes
    // its exit code.
    TestReportFonts test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reportfonts.moc"
