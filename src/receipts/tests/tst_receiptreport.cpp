/*
 * Lays out receipts and promissory notes from fixed fields, renders them in memory and checks the
 * resulting texts, positions and images. The sentences are tested alone first, through
 * ReceiptTexts and NoteTexts; the layout tests then use the same functions to say what a page must
 * contain. A report is made from fields, its definition goes through render() with a fixed clock,
 * and the helpers read the texts off the page. Positions and sizes are in millimetres. Pages are
 * read through pointers and references, so the rendered report has to stay alive while they are in
 * use.
 */
#include <QDir>
#include <QImage>
#include <QTest>

#include "common/amountinwords.h"
#include "data/schema.h"
#include "receipts/core/notereport.h"
#include "receipts/core/notetexts.h"
#include "receipts/core/receiptreport.h"
#include "receipts/core/receipttexts.h"
#include "reporting/renderedreport.h"
#include "reporting/reporterror.h"
#include "reporting/reportrenderer.h"
#include "support/fixedclock.h"

#include <memory>

using Layout = ReceiptReport::Layout;
// Lets the data tables hold a layout in a column and QFETCH read it back. The macro has to stand
// at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(ReceiptReport::Layout)

namespace {

// Used both as the field of the receipt and inside the expected sentences, so the two cannot drift
// apart.
const QString Words1555 =
    QStringLiteral("Um Mil, e Quinhentos e Cinqüenta e Cinco Reais, e Vinte e Três Centavos.");

// A receipt with all its parts filled. Fields that could be mixed up hold different values:
// "Codigo" and "Codigo2", the payer's "End" and the issuer's "End2", "Cpfpagador" and "Cpf". Tests
// that need a gap or a long text change their own copy.
DocumentFields receipt() {
    return {
        {QStringLiteral("Codigo"), QStringLiteral("000001")},
        {QStringLiteral("Codigo2"), QStringLiteral("7")},
        {QStringLiteral("Reci"), QStringLiteral("JOSÉ DA SILVA")},
        {QStringLiteral("Cpfpagador"), QStringLiteral("123.456.789-00")},
        {QStringLiteral("End"), QStringLiteral("RUA B, 20")},
        {QStringLiteral("Valor2"), QStringLiteral("1.555,23")},
        {QStringLiteral("Importancia"), Words1555},
        {QStringLiteral("Referente"), QStringLiteral("CONSERTO DE NOTEBOOK")},
        {QStringLiteral("Cidade"), QStringLiteral("CAMPINAS")},
        {QStringLiteral("UF"), QStringLiteral("SP")},
        {QStringLiteral("Dia mes"), QStringLiteral("05 de março de 2010")},
        {QStringLiteral("Emitente"), QStringLiteral("LOJA SÃO JOÃO")},
        {QStringLiteral("Cpf"), QStringLiteral("12.345.678/0001-90")},
        {QStringLiteral("Rgemitente"), QStringLiteral("123.456.789.110")},
        {QStringLiteral("End2"), QStringLiteral("RUA DAS FLORES, 100")},
        {QStringLiteral("Obs_recibo"), QStringLiteral("VOLTE SEMPRE")},
    };
}

// The due date, 4 March 2012, differs from the issue date, 1 March 2010, so a line that takes the
// wrong one is noticed.
DocumentFields note() {
    return {
        {QStringLiteral("Codigo"), QStringLiteral("000001")},
        {QStringLiteral("Valor"), QStringLiteral("3.423,89")},
        {QStringLiteral("Ou"), QStringLiteral("Três Mil, e Quatrocentos e Vinte e Três Reais, e "
                                              "Oitenta e Nove Centavos.")},
        {QStringLiteral("Aos"),
         QStringLiteral("Ao(s) quatro dia(s) do mes de março do ano de dois mil e doze")},
        {QStringLiteral("Dia"), QStringLiteral("04")},
        {QStringLiteral("Mes"), QStringLiteral("03")},
        {QStringLiteral("Ano"), QStringLiteral("2012")},
        {QStringLiteral("Pagarei"), QStringLiteral("LOJA SÃO JOÃO")},
        {QStringLiteral("Cpf"), QStringLiteral("12.345.678/0001-90")},
        {QStringLiteral("Emitente"), QStringLiteral("JOSÉ DA SILVA")},
        {QStringLiteral("Cpf_emitente"), QStringLiteral("123.456.789-00")},
        {QStringLiteral("Rg_emitente"), QStringLiteral("12.345.678-9")},
        {QStringLiteral("End_emitente"), QStringLiteral("RUA B, 20")},
        {QStringLiteral("Cidade"), QStringLiteral("VALINHOS")},
        {QStringLiteral("Uf"), QStringLiteral("MG")},
        {QStringLiteral("Data extenso"), QStringLiteral("01 de março de 2010")},
        {QStringLiteral("Msg"), QStringLiteral("PAGAMENTO EM DINHEIRO")},
    };
}

// Keeps the drawing order and repeated texts, on which the comparison of two copies depends.
QStringList texts(const RenderedPage& page) {
    QStringList list;
    for (const RenderedPage::Text* text : page.texts())
        list << text->text;
    return list;
}

// The texts of a page in drawing order, a wrapped text's lines joined again.
QString joined(const RenderedPage& page) {
    return texts(page).join(QLatin1Char(' '));
}

// Matches whole texts only, so "Nº" does not find "Nº 000001". The pointers lead into the page and
// are valid as long as it is.
std::vector<const RenderedPage::Text*> textsReading(const RenderedPage& page, const QString& text) {
    std::vector<const RenderedPage::Text*> found;
    for (const RenderedPage::Text* t : page.texts())
        if (t->text == text)
            found.push_back(t);
    return found;
}

// A text of the record at its full width: words up to the field's width.
QString longText(const QString& word, int width) {
    QString text;
    // The extra one is for the space between words, and is counted before the first word too. With
    // "COMÉRCIO" and 255 the result is 28 words, 28 * 8 + 27 = 251 characters. A width that is not
    // larger than the word gives an empty text. The word must not be empty, or the text would not
    // grow and the loop would not end.
    while (text.size() + word.size() + 1 <= width)
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    return text;
}

} // namespace

class TestReceiptReport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void composedTexts_data();
    void composedTexts();
    void receiptLayoutsPrintTheirTexts_data();
    void receiptLayoutsPrintTheirTexts();
    void copiesShareOnePage_data();
    void copiesShareOnePage();
    void aLongPayerTextWrapsInsideItsBox();
    void theLongestTextsStayInsideTheirCopy_data();
    void theLongestTextsStayInsideTheirCopy();
    void theStandardLayoutShowsTheLogo_data();
    void theStandardLayoutShowsTheLogo();
    void narrowLayoutIsOnItsOwnPaper();
    void noteLayoutPrintsItsTexts();

private:
    // The definition belongs to its report, so callers keep the report in a local until the
    // rendering is done.
    RenderedReport render(const ReportDefinition& definition) const {
        return ReportRenderer::render(definition, m_clock);
    }

    // The standard layout prints this moment as "05/03/2010 09:15:00".
    FixedClock m_clock{QDateTime(QDate(2010, 3, 5), QTime(9, 15, 0))};
};

// The texts are composed while the rows are built, so the test itself has nothing left to do but
// compare. The expected sides are written out in full, since the later tests trust these functions
// for their own expectations.
void TestReceiptReport::composedTexts_data() {
    QTest::addColumn<QString>("composed");
    QTest::addColumn<QString>("expected");
    const DocumentFields r = receipt();
    const DocumentFields n = note();
    QTest::newRow("payer sentence")
        << ReceiptTexts::payerSentence(r)
        << QStringLiteral("Recebi(emos) de: JOSÉ DA SILVA - CPF/CNPJ n° 123.456.789-00, A "
                          "importância supra de: ***") +
               Words1555 + QStringLiteral("*** - Referente a: CONSERTO DE NOTEBOOK.");
    QTest::newRow("amount box") << ReceiptTexts::amountBox(r) << QStringLiteral("***1.555,23***");
    QTest::newRow("place and date")
        << ReceiptTexts::placeAndDate(r) << QStringLiteral("CAMPINAS - SP, 05 de março de 2010");
    // Removing a field must take its separator along: without the state the " - " goes, and
    // without the city as well only the date is left, with no comma in front.
    DocumentFields noState = r;
    noState.remove(QStringLiteral("UF"));
    QTest::newRow("place and date without the state")
        << ReceiptTexts::placeAndDate(noState) << QStringLiteral("CAMPINAS, 05 de março de 2010");
    DocumentFields noPlace = noState;
    noPlace.remove(QStringLiteral("Cidade"));
    QTest::newRow("date alone") << ReceiptTexts::placeAndDate(noPlace)
                                << QStringLiteral("05 de março de 2010");
    QTest::newRow("number") << ReceiptTexts::number(r) << QStringLiteral("Nº 000001");
    QTest::newRow("narrow number")
        << ReceiptTexts::narrowNumber(r) << QStringLiteral("RECIBO Nº 000001");
    // The composed line ends in a space. The layout test trims it before looking for it on the
    // page.
    QTest::newRow("importance line")
        << ReceiptTexts::importanceLine(r)
        << QStringLiteral("A importância supra de: ***") + Words1555 + QStringLiteral("*** ");
    QTest::newRow("closing clause")
        << ReceiptTexts::closingClause()
        << QStringLiteral("E, para maior clareza firmo o presente recibo para que produza o seu "
                          "efeito, dando plena, rasa e irrevogável quitação, pelo valor recebido.");
    QTest::newRow("narrow value") << ReceiptTexts::narrowValue(r)
                                  << QStringLiteral("VALOR: ***1.555,23***");
    QTest::newRow("note due line")
        << NoteTexts::dueLine(n) << QStringLiteral("Vencimento, 04 de 03 de 2012");
    QTest::newRow("note payee") << NoteTexts::payee(n)
                                << QStringLiteral("LOJA SÃO JOÃO - CNPJ/CPF: 12.345.678/0001-90");
    // The two spaces after the asterisks and the one at the end belong to the text.
    QTest::newRow("note quantity")
        << NoteTexts::quantity(n)
        << QStringLiteral("Ou a sua Ordem a quantia de ***** Três Mil, e Quatrocentos e Vinte e "
                          "Três Reais, e Oitenta e Nove Centavos. *****  Em moeda corrente deste "
                          "País ");
    QTest::newRow("note place and date")
        << NoteTexts::placeAndDate(n) << QStringLiteral("VALINHOS - MG, 01 de março de 2010");
    // The state alone, with no dash before it.
    DocumentFields noCity = n;
    noCity.remove(QStringLiteral("Cidade"));
    QTest::newRow("note payable without the city")
        << NoteTexts::payablePlace(noCity) << QStringLiteral("MG");
}

void TestReceiptReport::composedTexts() {
    QFETCH(QString, composed);
    QFETCH(QString, expected);
    QCOMPARE(composed, expected);
}

// The texts in "lines" must each be printed as one piece. Those in "wrapped" may be broken over
// several lines, and are looked for in the joined text of the page.
void TestReceiptReport::receiptLayoutsPrintTheirTexts_data() {
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("wrapped");
    const DocumentFields r = receipt();
    QTest::newRow("personalised")
        << Layout::Personalised
        << QStringList{QStringLiteral("RECIBO"),
                       QStringLiteral("Nº 000001"),
                       QStringLiteral("Valor R$"),
                       QStringLiteral("***1.555,23***"),
                       QStringLiteral("CAMPINAS - SP, 05 de março de 2010"),
                       QStringLiteral("LOJA SÃO JOÃO"),
                       QStringLiteral("RG/IE Nº 123.456.789.110"),
                       QStringLiteral("CPF/CNPJ Nº 12.345.678/0001-90")}
        << QStringList{ReceiptTexts::payerSentence(r), ReceiptTexts::closingClause()};
    // The number is expected twice, once as "Nº 000001" and once as a label and a value in
    // separate texts.
    QTest::newRow("standard") << Layout::Standard
                              << QStringList{QStringLiteral("Nº 000001"),
                                             QStringLiteral("Nº"),
                                             QStringLiteral("000001"),
                                             QStringLiteral("R$"),
                                             QStringLiteral("***1.555,23***"),
                                             QStringLiteral("Recebi(emos) de:"),
                                             QStringLiteral("JOSÉ DA SILVA"),
                                             QStringLiteral("Endereço:"),
                                             QStringLiteral("RUA B, 20"),
                                             QStringLiteral("Referente:"),
                                             QStringLiteral("CONSERTO DE NOTEBOOK"),
                                             QStringLiteral("CAMPINAS - SP, 05 de março de 2010"),
                                             QStringLiteral("Emitente:"),
                                             QStringLiteral("LOJA SÃO JOÃO"),
                                             QStringLiteral("RUA DAS FLORES, 100"),
                                             QStringLiteral("CPF/CNPJ Nº 12.345.678/0001-90"),
                                             QStringLiteral("Observações:"),
                                             QStringLiteral("VOLTE SEMPRE"),
                                             QStringLiteral("05/03/2010 09:15:00")}
                              << QStringList{ReceiptTexts::importanceLine(r).trimmed()};
    // The place and date are in the wrapped list here, unlike in the two wide layouts, because the
    // narrow paper may break them.
    QTest::newRow("narrow") << Layout::Narrow
                            << QStringList{QStringLiteral("RECIBO"),
                                           QStringLiteral("RECIBO Nº 000001"),
                                           QStringLiteral("VALOR: ***1.555,23***"),
                                           QStringLiteral("Recebi(emos) de:"),
                                           QStringLiteral("JOSÉ DA SILVA"),
                                           QStringLiteral("CPF/CNPJ:"),
                                           QStringLiteral("123.456.789-00"),
                                           QStringLiteral("A importância supra de:"),
                                           QStringLiteral("LOJA SÃO JOÃO"),
                                           QStringLiteral("CPF/CNPJ: 12.345.678/0001-90")}
                            << QStringList{ReceiptTexts::narrowAmountSentence(r),
                                           ReceiptTexts::closingClause(),
                                           ReceiptTexts::placeAndDate(r)};
}

void TestReceiptReport::receiptLayoutsPrintTheirTexts() {
    QFETCH(Layout, layout);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, wrapped);
    const auto report = ReceiptReport::make(layout, receipt(), 1);
    const RenderedReport rendered = render(report->definition());
    QCOMPARE(rendered.pageCount(), 1);
    // The title follows the number text of the layout, which on the narrow one starts with
    // "RECIBO".
    QCOMPARE(rendered.title, layout == Layout::Narrow ? QStringLiteral("RECIBO Nº 000001")
                                                      : QStringLiteral("Nº 000001"));
    const RenderedPage& page = rendered.pages.front();
    const QStringList printed = texts(page);
    // Looks for the whole text among the printed ones, so a line that was broken or has something
    // added fails.
    for (const QString& line : std::as_const(lines))
        QVERIFY2(printed.contains(line), qPrintable(line));
    // Joining with one space puts back the space that was lost where a line was broken.
    const QString all = joined(page);
    for (const QString& text : std::as_const(wrapped))
        QVERIFY2(all.contains(text), qPrintable(text));
}

// The heading is a text that one copy prints exactly once, so counting it counts the copies.
void TestReceiptReport::copiesShareOnePage_data() {
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QString>("heading");
    QTest::newRow("personalised, always two")
        << Layout::Personalised << 1 << QStringLiteral("RECIBO");
    QTest::newRow("standard, 1 (Uma) via") << Layout::Standard << 1 << QStringLiteral("Nº");
    QTest::newRow("standard, 2 (Duas) vias") << Layout::Standard << 2 << QStringLiteral("Nº");
}

void TestReceiptReport::copiesShareOnePage() {
    QFETCH(Layout, layout);
    QFETCH(int, copies);
    QFETCH(QString, heading);
    const auto report = ReceiptReport::make(layout, receipt(), copies);
    const RenderedReport rendered = render(report->definition());
    QCOMPARE(rendered.pageCount(), 1);
    const RenderedPage& page = rendered.pages.front();
    // The personalised layout prints two copies even when asked for one; the standard layout
    // follows the number given.
    const size_t expected = layout == Layout::Personalised ? 2 : size_t(copies);
    const auto headings = textsReading(page, heading);
    QCOMPARE(headings.size(), expected);
    if (expected == 2) {
        // The second copy is the first one, lower on the page.
        QCOMPARE(headings[1]->y - headings[0]->y, 138.0f);
        QCOMPARE(headings[1]->x, headings[0]->x);
        // A copy is drawn completely before the next one starts, so the two halves of the list
        // must be equal.
        const QStringList all = texts(page);
        const QStringList first = all.mid(0, all.size() / 2);
        QCOMPARE(all.mid(all.size() / 2), first);
    }
    // Counts the amount too, so a second copy with a heading but no contents would fail.
    QCOMPARE(textsReading(page, QStringLiteral("***1.555,23***")).size(), expected);
}

void TestReceiptReport::aLongPayerTextWrapsInsideItsBox() {
    // Every text of the sentence at the full width its field holds.
    DocumentFields r = receipt();
    // The longest contents for the fields of the sentence; the box has to take them without losing
    // a word.
    r.insert(QStringLiteral("Reci"), longText(QStringLiteral("COMÉRCIO"), 255));
    r.insert(QStringLiteral("Cpfpagador"), QString(50, QLatin1Char('9')));
    // An amount with many words, as its digits are all sevens.
    r.insert(QStringLiteral("Importancia"), AmountInWords::write(777777.77));
    r.insert(QStringLiteral("Referente"), longText(QStringLiteral("MANUTENÇÃO"), 255));
    const auto report = ReceiptReport::make(Layout::Personalised, r, 2);
    const RenderedReport rendered = render(report->definition());
    QCOMPARE(rendered.pageCount(), 1);
    const RenderedPage& page = rendered.pages.front();

    const QString sentence = ReceiptTexts::payerSentence(r);
    const QString closing = ReceiptTexts::closingClause();
    const QString place = ReceiptTexts::placeAndDate(r);
    const auto headings = textsReading(page, QStringLiteral("RECIBO"));
    // The headings are indexed by copy below, so their number is settled first.
    QCOMPARE(headings.size(), size_t(2));
    const std::vector<const RenderedPage::Text*> all = page.texts();
    // Counts the sentences found and picks the heading of the copy being checked.
    int copy = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        // Only the first line of a sentence starts this way. The lines after it are passed over
        // here, as the inner loop has already read them.
        if (!all[i]->text.startsWith(QStringLiteral("Recebi(emos) de: ")))
            continue;
        // The copy's frame starts 5 mm above its heading; the text's box is 22 mm down, 178 x 68,
        // 6 mm in from the frame: the sentence, then the closing clause.
        const float top = headings[size_t(copy)]->y - 5 + 22;
        QStringList lines;
        size_t j = i;
        // Reads on from the sentence to the place and date, the first text after the box.
        // Everything between has to lie inside it.
        for (; j < all.size() && all[j]->text != place; ++j) {
            const RenderedPage::Text* line = all[j];
            // The left edge of 16 is the frame's 10 plus the 6 mm inset. The 0.01 allows for
            // rounding of the float positions.
            QVERIFY2(line->x >= 16 - 0.01f && line->x + line->width <= 16 + 178 + 0.01f &&
                         line->y >= top - 0.01f && line->y + line->height <= top + 68 + 0.01f,
                     qPrintable(line->text));
            // An empty text would put a second space into the joined line and spoil the
            // comparison.
            if (!line->text.isEmpty())
                lines << line->text;
        }
        // Proves that no word was cut, repeated or moved, whatever the places of the line breaks.
        QCOMPARE(lines.join(QLatin1Char(' ')), sentence + QLatin1Char(' ') + closing);
        // Makes sure that the contents really were long enough to wrap many times.
        QVERIFY(lines.size() > 10);
        // Nothing below the box moved: the place and date stand where the layout puts them.
        QVERIFY(j < all.size());
        QCOMPARE(all[j]->y, top - 22 + 93);
        ++copy;
    }
    // Without this the test would pass if no sentence had been found at all.
    QCOMPARE(copy, 2);
    QCOMPARE(headings[1]->y - headings[0]->y, 138.0f);
}

// The layout is a text here, not the enum, because the promissory note has a report class of its
// own. For the narrow layout the frame is the whole paper.
void TestReceiptReport::theLongestTextsStayInsideTheirCopy_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QRectF>("frame"); // the first copy, on the paper
    QTest::newRow("personalised") << "R1" << 2 << QRectF(10, 11, 190, 134);
    // The frame ends at 11 + 134 = 145 and the second copy starts at 11 + 138 = 149, so a text
    // that runs over the end falls outside both.
    QTest::newRow("standard, 2 vias") << "R2" << 2 << QRectF(10, 11, 190, 134);
    QTest::newRow("narrow") << "R3" << 1 << QRectF(0, 0, 79.6, 127.3);
    QTest::newRow("promissory note") << "N1" << 1 << QRectF(10, 10, 190, 150);
}

void TestReceiptReport::theLongestTextsStayInsideTheirCopy() {
    QFETCH(QString, layout);
    QFETCH(int, copies);
    QFETCH(QRectF, frame);
    const bool isNote = layout == QLatin1String("N1");
    // Every field at the full width it holds.
    DocumentFields fields = isNote ? note() : receipt();
    // The widths come from the schema, so the test follows when a field is made wider.
    const TableDef* table =
        Schema::catalogue().table(isNote ? QStringLiteral("BD_NP") : QStringLiteral("cadastro"));
    for (const FieldDef& def : table->fields)
        if (def.isText() && def.width > 2 && fields.contains(def.name))
            fields.insert(def.name, longText(QStringLiteral("MANUTENÇÃO"), def.width));
    // Comes after the loop, which has just filled this field with repeated words. It gets the
    // words of a real amount instead.
    fields.insert(isNote ? QStringLiteral("Ou") : QStringLiteral("Importancia"),
                  AmountInWords::write(777777.77));
    // One of the two is set, depending on isNote, and the same flag picks the definition below.
    // The other stays null. Both live here so that the definition outlasts the rendering.
    std::unique_ptr<ReceiptReport> receiptReport;
    std::unique_ptr<NoteReport> noteReport;
    if (isNote)
        noteReport = NoteReport::make(fields);
    else
        receiptReport = ReceiptReport::make(layout == QLatin1String("R1")   ? Layout::Personalised
                                            : layout == QLatin1String("R2") ? Layout::Standard
                                                                            : Layout::Narrow,
                                            fields, copies);
    const RenderedReport rendered =
        render(isNote ? noteReport->definition() : receiptReport->definition());
    QCOMPARE(rendered.pageCount(), 1);
    int texts = 0;
    for (const RenderedPage::Text* text : rendered.pages.front().texts()) {
        // Finds the copy from the text's distance to the first frame: at y = 160, (160 - 11) / 138
        // is 1.08, so the second copy. The clamp keeps a text above the first frame or below the
        // last one with the nearest copy, where the check then fails.
        const int copy = std::clamp(int((text->y - frame.top()) / 138), 0, copies - 1);
        const QRectF box = frame.translated(0, copy * 138.0).adjusted(-0.01, -0.01, 0.01, 0.01);
        // Checks the whole rectangle of the text, not just its starting point.
        QVERIFY2(box.contains(text->rect()), qPrintable(text->text));
        ++texts;
    }
    // Guards against a page with hardly any text, for which the loop would prove nothing.
    QVERIFY(texts > 10);
    // The closing clause is never what is cut.
    if (layout == QLatin1String("R1") || layout == QLatin1String("R3"))
        QCOMPARE(joined(rendered.pages.front()).count(ReceiptTexts::closingClause()), copies);
}

// The expected number of images, where -1 means that rendering has to throw.
void TestReceiptReport::theStandardLayoutShowsTheLogo_data() {
    QTest::addColumn<QString>("logo");
    QTest::addColumn<int>("images");
    QTest::newRow("no logo") << QString() << 0;
    QTest::newRow("relative to the program folder") << QStringLiteral("logo.png") << 1;
    QTest::newRow("missing file stops the printing") << QStringLiteral("sumiu.png") << -1;
}

void TestReceiptReport::theStandardLayoutShowsTheLogo() {
    QFETCH(QString, logo);
    QFETCH(int, images);
    // The folder and its picture are deleted at the end of the test, so all rendering has to
    // happen before that. The picture is written for every row; the row decides whether it is
    // asked for.
    QTemporaryDir folder;
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(folder.filePath(QStringLiteral("logo.png"))));
    // The logo is given by name and the folder separately, so the file is found only if the two
    // are put together.
    const auto report = ReceiptReport::make(Layout::Standard, receipt(), 2, logo, folder.path());
    if (images < 0) {
        // The report is made outside the check: a missing file must not matter until the report is
        // rendered.
        QVERIFY_THROWS_EXCEPTION(ReportError, render(report->definition()));
        return;
    }
    const RenderedReport rendered = render(report->definition());
    // Two copies are asked for, yet one image is expected, so the copies share it.
    QCOMPARE(int(rendered.images.size()), images);
    // The personalised layout has no logo.
    const auto personalised =
        ReceiptReport::make(Layout::Personalised, receipt(), 2, logo, folder.path());
    QCOMPARE(int(render(personalised->definition()).images.size()), 0);
}

void TestReceiptReport::narrowLayoutIsOnItsOwnPaper() {
    // Two copies are asked for on purpose, as this layout prints one whatever the number.
    const auto report = ReceiptReport::make(Layout::Narrow, receipt(), 2);
    // Refers into the report's definition, so it must not outlive the report.
    const PageSetup& page = report->definition().page();
    QCOMPARE(page.paper, PageSetup::Paper::Custom);
    QCOMPARE(page.size(), QSizeF(79.6, 127.3));
    // With no margins the positions of the texts count from the edge of the paper, as the width
    // check at the end assumes.
    QCOMPARE(page.margins, QMarginsF(0, 0, 0, 0));
    const RenderedReport rendered = render(report->definition());
    QCOMPARE(rendered.pageCount(), 1);
    // One copy; everything inside the paper's width.
    QCOMPARE(textsReading(rendered.pages.front(), QStringLiteral("RECIBO Nº 000001")).size(),
             size_t(1));
    for (const RenderedPage::Text* text : rendered.pages.front().texts())
        QVERIFY2(text->x >= 0 && text->x + text->width <= 79.6f + 0.01f, qPrintable(text->text));
}

// Covers the fixed labels and the composed lines together. The note has one layout, so there are
// no data rows.
void TestReceiptReport::noteLayoutPrintsItsTexts() {
    const DocumentFields n = note();
    const auto report = NoteReport::make(n);
    QCOMPARE(report->definition().page().paper, PageSetup::Paper::A4);
    const RenderedReport rendered = render(report->definition());
    QCOMPARE(rendered.pageCount(), 1);
    QCOMPARE(rendered.title, QStringLiteral("NOTA PROMISSÓRIA Nº 000001"));
    const RenderedPage& page = rendered.pages.front();
    const QStringList printed = texts(page);
    // Each of these has to be printed in one piece. The place of payment and the place with the
    // date are separate texts, though both start with "VALINHOS - MG".
    for (const QString& line :
         {QStringLiteral("NOTA PROMISSÓRIA"),
          QStringLiteral("Nº 000001"),
          QStringLiteral("***3.423,89***"),
          QStringLiteral("Vencimento, 04 de 03 de 2012"),
          QStringLiteral("Ao(s) quatro dia(s) do mes de março do ano de dois mil e doze"),
          QStringLiteral("pagarei por esta única via de nota promissória"),
          QStringLiteral("à"),
          QStringLiteral("LOJA SÃO JOÃO - CNPJ/CPF: 12.345.678/0001-90"),
          QStringLiteral("Pagável em"),
          QStringLiteral("VALINHOS - MG"),
          QStringLiteral("EMITENTE"),
          QStringLiteral("JOSÉ DA SILVA"),
          QStringLiteral("CPF / CNPJ"),
          QStringLiteral("123.456.789-00"),
          QStringLiteral("Endereço"),
          QStringLiteral("RUA B, 20"),
          QStringLiteral("VALINHOS - MG, 01 de março de 2010"),
          QStringLiteral("assinatura"),
          QStringLiteral("Observações:"),
          QStringLiteral("PAGAMENTO EM DINHEIRO")})
        QVERIFY2(printed.contains(line), qPrintable(line));
    // The quantity is too long for this list and is looked for in the joined text, without the
    // space it ends in.
    QVERIFY(joined(page).contains(NoteTexts::quantity(n).trimmed()));
}

// Runs the tests with an application object in place. The moc output is included below because the
// class is declared in this .cpp file.
QTEST_MAIN(TestReceiptReport)
#include "tst_receiptreport.moc"
