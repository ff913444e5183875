/*
 * Pins down the exact bytes a receipt sends to a thermal printer. A ReceiptDocument collects
 * chunks through line(), text(), raw() and ending(); bytes() is compared as one stream and
 * chunks() as the separate writes that print() hands to the printer. Text is encoded to the
 * document's code page and stripped of control characters, while raw bytes pass through as they
 * are. The printer model given to ending() decides the feed, the cut and whether the code page is
 * announced at the very start. The QR code and centring commands are checked directly on
 * ReceiptPrinterModel.
 */
#include <QTest>

#include "platform/printercodepage.h"
#include "platform/receiptdocument.h"
#include "platform/receiptprintermodel.h"
#include "support/captureprinter.h"

class TestReceiptDocument : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void modelEndings_data();
    void modelEndings();
    void epsonIsToldTheCodePageFirst_data();
    void epsonIsToldTheCodePageFirst();
    void textIsEncodedToTheCodePage_data();
    void textIsEncodedToTheCodePage();
    void theDefaultPagePrintsEuroQuotesAndDashes();
    void recordTextsLoseTheirControlCharacters_data();
    void recordTextsLoseTheirControlCharacters();
    void aDrawerKickInANameReachesThePaperAsText();
    void controlBytesPassUnchanged();
    void printSendsOneJobChunkByChunk();
    void qrCodeModels_data();
    void qrCodeModels();
    void qrCodeCommands_data();
    void qrCodeCommands();
};

namespace {

QByteArray repeated(const QByteArray& bytes, int count) {
    QByteArray all;
    for (int i = 0; i < count; ++i)
        all += bytes;
    return all;
}

} // namespace

void TestReceiptDocument::modelEndings_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("ending");
    QTest::addColumn<QString>("message");

    // The models with a cutter get five empty lines before the cut; the others get eight and no
    // cut.
    const QByteArray fiveLines = repeated("\r\n", 5);
    const QString sent = QStringLiteral("Impressão Enviada com Sucesso!");
    const QString generic = QStringLiteral("Impressão Padrão Enviada com Sucesso!");
    QTest::newRow("Daruma cuts with ESC m")
        << QStringLiteral("D") << fiveLines + QByteArray("\x1b\x6d") << sent;
    QTest::newRow("Bematech cuts with ESC m")
        << QStringLiteral("B") << fiveLines + QByteArray("\x1b\x6d") << sent;
    // The length is given because the command ends in a zero byte, at which the constructor
    // without a length would stop and lose it.
    QTest::newRow("Epson cuts with GS V 66 0")
        << QStringLiteral("E") << fiveLines + QByteArray("\x1d\x56\x42\x00", 4) << sent;
    QTest::newRow("Outras feeds eight lines")
        << QStringLiteral("N") << repeated("\r\n", 8) << generic;
    // A null model, as when no setting was stored, must behave like an unknown one and get the
    // generic feed and message.
    QTest::newRow("model never chosen") << QString() << repeated("\r\n", 8) << generic;
    QTest::newRow("unknown model") << QStringLiteral("X") << repeated("\r\n", 8) << generic;
    QTest::newRow("lower case is another model")
        << QStringLiteral("e") << repeated("\r\n", 8) << generic;
}

void TestReceiptDocument::modelEndings() {
    QFETCH(QString, model);
    QFETCH(QByteArray, ending);
    QFETCH(QString, message);

    // A page no model announces, so only the ending follows the line.
    ReceiptDocument document(QStringLiteral("ISO-8859-1"));
    document.line(QStringLiteral("TOTAL")).ending(model);
    QCOMPARE(document.bytes(), QByteArray("TOTAL\r\n") + ending);
    QCOMPARE(document.endingModel(), model);
    QCOMPARE(ReceiptPrinterModel::sentMessage(model), message);

    // Every empty line is a write of its own, and so is the cut.
    QByteArray joined;
    const QList<QByteArray> chunks = document.chunks();
    // Starts at 1 because chunk 0 is the TOTAL line. For model D the rest is five chunks of CR LF
    // and one of ESC m, so a chunk holding a line feed together with anything else means that
    // writes were merged.
    for (qsizetype i = 1; i < chunks.size(); ++i) {
        const QByteArray& chunk = chunks.at(i);
        QVERIFY2(chunk == "\r\n" || !chunk.contains('\n'), chunk.toHex().constData());
        joined += chunk;
    }
    QCOMPARE(joined, ending);
}

void TestReceiptDocument::epsonIsToldTheCodePageFirst_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("codePage"); // null: the document's default
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("prologue");

    const QByteArray latin = "A\xc7\xc3O";
    QTest::newRow("Epson, windows-1252: ESC t 16")
        << QStringLiteral("E") << QStringLiteral("windows-1252") << latin
        << QByteArray("\x1b\x74\x10");
    // The same word has other bytes here: Ç is 80 and Ã is C7 in IBM850, against C7 and C3 in
    // windows-1252. The number announced and the encoding must therefore change together.
    QTest::newRow("Epson, IBM850: ESC t 2")
        << QStringLiteral("E") << QStringLiteral("IBM850") << QByteArray("A\x80\xc7O")
        << QByteArray("\x1b\x74\x02");
    QTest::newRow("Epson, the default page")
        << QStringLiteral("E") << QString() << latin << QByteArray("\x1b\x74\x10");
    QTest::newRow("Epson, an unknown page goes out as the default")
        << QStringLiteral("E") << QStringLiteral("no-such-page") << latin
        << QByteArray("\x1b\x74\x10");
    // Without a page number to announce, the text is still encoded as ISO-8859-1 and simply goes
    // out with no prologue.
    QTest::newRow("Epson has no page for ISO-8859-1")
        << QStringLiteral("E") << QStringLiteral("ISO-8859-1") << latin << QByteArray();
    QTest::newRow("Daruma is told nothing")
        << QStringLiteral("D") << QStringLiteral("windows-1252") << latin << QByteArray();
    QTest::newRow("Bematech is told nothing") << QStringLiteral("B") << QStringLiteral("IBM850")
                                              << QByteArray("A\x80\xc7O") << QByteArray();
    QTest::newRow("Outras is told nothing")
        << QStringLiteral("N") << QStringLiteral("windows-1252") << latin << QByteArray();
}

void TestReceiptDocument::epsonIsToldTheCodePageFirst() {
    QFETCH(QString, model);
    QFETCH(QString, codePage);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, prologue);

    // Tests for null, not for empty, so that the default row goes through the constructor without
    // arguments, the way a caller who names no page would.
    ReceiptDocument document = codePage.isNull() ? ReceiptDocument() : ReceiptDocument(codePage);
    // The model becomes known after the line has been added, yet the announcement has to come out
    // ahead of that line.
    document.line(QStringLiteral("AÇÃO")).ending(model);
    QCOMPARE(document.bytes(), prologue + text + "\r\n" + ReceiptPrinterModel::ending(model));
    // The page is announced in a write of its own, before any text.
    QCOMPARE(document.chunks().first(), prologue.isEmpty() ? text + "\r\n" : prologue);
}

void TestReceiptDocument::textIsEncodedToTheCodePage_data() {
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    const QString latin1 = QStringLiteral("ISO-8859-1");
    const QString dos = QStringLiteral("IBM850");
    const QString windows = QStringLiteral("windows-1252");
    const QString accents = QStringLiteral("AÇÃO é nº");
    QTest::newRow("accents in Latin-1") << latin1 << accents << QByteArray("A\xc7\xc3O \xe9 n\xba");
    QTest::newRow("accents in IBM850") << dos << accents << QByteArray("A\x80\xc7O \x82 n\xa7");
    // Same bytes as Latin-1, because the two pages differ only from 80 to 9F. The next row uses
    // that range: the quotes are 93 and 94 and the euro is 80.
    QTest::newRow("accents in windows-1252")
        << windows << accents << QByteArray("A\xc7\xc3O \xe9 n\xba");
    QTest::newRow("euro and quotes in windows-1252")
        << windows << QStringLiteral("“R€”") << QByteArray("\x93R\x80\x94");
    // A character the page lacks becomes a question mark instead of vanishing, so the columns of
    // the receipt keep their width.
    QTest::newRow("Latin-1 lacks the euro")
        << latin1 << QStringLiteral("R€ 5") << QByteArray("R? 5");
    QTest::newRow("IBM850 lacks the euro") << dos << QStringLiteral("R€ 5") << QByteArray("R? 5");
    QTest::newRow("box drawing only in IBM850")
        << dos << QStringLiteral("═╗") << QByteArray("\xcd\xbb");
    QTest::newRow("Latin-1 lacks box drawing")
        << latin1 << QStringLiteral("═╗") << QByteArray("??");
    // QString holds this character as two 16-bit units; replacing unit by unit would print two
    // question marks.
    QTest::newRow("a character beyond 16 bits is one ?")
        << windows << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
    // The euro tells the fallback apart: 80 is its windows-1252 byte, whereas Latin-1 would have
    // given a question mark.
    QTest::newRow("unknown page encodes as the default page")
        << QStringLiteral("no-such-page") << QStringLiteral("ção €")
        << QByteArray("\xe7\xe3o \x80");
}

void TestReceiptDocument::textIsEncodedToTheCodePage() {
    QFETCH(QString, codePage);
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);

    QCOMPARE(PrinterCodePage::encode(text, codePage), expected);
    ReceiptDocument document(codePage);
    // Both calls add one chunk, and line() differs from text() by the CR LF alone. No ending() is
    // called, so no code page announcement gets in front.
    document.line(text).text(text);
    QCOMPARE(document.chunks(), QList<QByteArray>({expected + "\r\n", expected}));
}

void TestReceiptDocument::theDefaultPagePrintsEuroQuotesAndDashes() {
    ReceiptDocument document;
    document.line(QStringLiteral("“PROMOÇÃO” – R€ 5"));
    QCOMPARE(document.codePage(), QStringLiteral("windows-1252"));
    QCOMPARE(document.bytes(), QByteArray("\x93PROMO\xc7\xc3O\x94 \x96 R\x80 5\r\n"));
}

void TestReceiptDocument::recordTextsLoseTheirControlCharacters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QByteArray>>("asLine");
    QTest::addColumn<QList<QByteArray>>("asText");

    // Five characters follow ANA: ESC, p, NUL, 19 and FA. The three controls become one space
    // each, while p and FA (ú) are printable and stay, which gives "ANA", a space, "p", two spaces
    // and FA.
    const QString drawerKick = QStringLiteral("ANA") + QChar(0x1b) + QLatin1Char('p') + QChar(0) +
                               QChar(0x19) + QChar(0xfa);
    QTest::newRow("ESC p in a name")
        << drawerKick << QList<QByteArray>{"ANA p  \xfa\r\n"} << QList<QByteArray>{"ANA p  \xfa"};
    QTest::newRow("byte 0F") << QChar(0x0f) + QStringLiteral("ABC") << QList<QByteArray>{" ABC\r\n"}
                             << QList<QByteArray>{" ABC"};
    QTest::newRow("a tab is a space")
        << QStringLiteral("A\tB") << QList<QByteArray>{"A B\r\n"} << QList<QByteArray>{"A B"};
    // 0x85 is a next-line control in Unicode, but here it becomes a space like the other C1
    // controls and does not break the line.
    QTest::newRow("DEL and C1 controls")
        << QStringLiteral("A") + QChar(0x7f) + QLatin1Char('B') + QChar(0x85) + QLatin1Char('C')
        << QList<QByteArray>{"A B C\r\n"} << QList<QByteArray>{"A B C"};
    // CR LF counts as one break, and a lone LF or CR as one too, so the text falls into four
    // pieces. Each break is sent as CR LF; text() leaves the last piece open because no break
    // follows it.
    QTest::newRow("each line break ends a line")
        << QStringLiteral("TELA\r\nNÃO LIGA\nPISCA\rFIM")
        << QList<QByteArray>{"TELA\r\n", "N\xc3O LIGA\r\n", "PISCA\r\n", "FIM\r\n"}
        << QList<QByteArray>{"TELA\r\n", "N\xc3O LIGA\r\n", "PISCA\r\n", "FIM"};
    // After the break an empty piece remains. line() still ends it, giving a second CR LF, while
    // text() has nothing to write and adds no chunk.
    QTest::newRow("a final line break leaves an empty line")
        << QStringLiteral("OBS\n") << QList<QByteArray>{"OBS\r\n", "\r\n"}
        << QList<QByteArray>{"OBS\r\n"};
}

void TestReceiptDocument::recordTextsLoseTheirControlCharacters() {
    QFETCH(QString, text);
    QFETCH(QList<QByteArray>, asLine);
    QFETCH(QList<QByteArray>, asText);

    // Chunks accumulate in a document, so line() and text() each get a fresh one.
    ReceiptDocument line(QStringLiteral("windows-1252"));
    line.line(text);
    QCOMPARE(line.chunks(), asLine);
    ReceiptDocument plain(QStringLiteral("windows-1252"));
    plain.text(text);
    QCOMPARE(plain.chunks(), asText);
}

void TestReceiptDocument::aDrawerKickInANameReachesThePaperAsText() {
    // ESC p 0 25 250 opens the cash drawer of an ESC/POS printer.
    const QString name = QStringLiteral("JOSÉ") + QChar(0x1b) + QStringLiteral("p") + QChar(0) +
                         QChar(25) + QChar(250);
    ReceiptDocument coupon;
    coupon.line(QStringLiteral("Cliente.....: ") + name)
        .line(QStringLiteral("TOTAL A PAGAR....:         R$ 5,00"))
        .ending(QStringLiteral("E"));
    // The literal is split after \x10 because the C of Cliente is a hexadecimal digit and would be
    // read as part of the escape. The final zero byte of the cut is appended separately, since a
    // plain literal would end there.
    QCOMPARE(coupon.bytes(), QByteArray("\x1b\x74\x10"
                                        "Cliente.....: JOS\xc9 p  \xfa\r\n"
                                        "TOTAL A PAGAR....:         R$ 5,00\r\n"
                                        "\r\n\r\n\r\n\r\n\r\n\x1d\x56\x42") +
                                 QByteArray(1, '\0'));
}

void TestReceiptDocument::controlBytesPassUnchanged() {
    QByteArray everyByte;
    // Includes NUL, CR, LF and ESC, which line() and text() would replace or split, and the bytes
    // above 7F, which an encoding step could change.
    for (int b = 0; b < 256; ++b)
        everyByte += char(b);
    ReceiptDocument document(QStringLiteral("IBM850"));
    document.raw("\x0f").line(QStringLiteral("CONDENSADO")).raw("\x12").raw(everyByte);
    // Split after \x0f for the same reason as above: the C that follows would extend the escape.
    QCOMPARE(document.bytes(), QByteArray("\x0f"
                                          "CONDENSADO\r\n\x12") +
                                   everyByte);
}

void TestReceiptDocument::printSendsOneJobChunkByChunk() {
    ReceiptDocument document;
    document.line(QStringLiteral("CUPOM"))
        .raw("\x0f")
        .line(QStringLiteral("Ação"))
        .ending(QStringLiteral("E"));
    CapturePrinter printer;
    // Chosen before printing, so that the job can be checked for the printer it went to.
    printer.selectPrinter(QStringLiteral("Balcao"));
    document.print(printer, QStringLiteral("CUPOM DE VENDA"));

    QCOMPARE(printer.jobs().size(), 1);
    const CapturePrinter::Job& job = printer.jobs().first();
    QCOMPARE(job.title, QStringLiteral("CUPOM DE VENDA"));
    QCOMPARE(job.printer, QStringLiteral("Balcao"));
    // Compared as a list, not as joined bytes: merging two chunks into one write would already
    // fail here.
    QCOMPARE(job.writes, document.chunks());
    QCOMPARE(job.writes.first(), QByteArray("\x1b\x74\x10"));
    // print() must close the job it opened, or the printer would stay taken for the next receipt.
    QVERIFY(!printer.isOpen());
}

void TestReceiptDocument::qrCodeModels_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("printsQrCode");
    QTest::newRow("Daruma") << QStringLiteral("D") << false;
    QTest::newRow("Bematech") << QStringLiteral("B") << false;
    QTest::newRow("Epson") << QStringLiteral("E") << true;
    // The generic models count as able to print QR codes although they get no cut command, so this
    // answer cannot be derived from the ending.
    QTest::newRow("Outras") << QStringLiteral("N") << true;
    QTest::newRow("model never chosen") << QString() << true;
}

void TestReceiptDocument::qrCodeModels() {
    QFETCH(QString, model);
    QFETCH(bool, printsQrCode);
    QCOMPARE(ReceiptPrinterModel::printsQrCode(model), printsQrCode);
}

void TestReceiptDocument::qrCodeCommands_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("storeLength"); // pL pH of the store command

    // The length is stored low byte first and counts three bytes besides the data: 3 + 3 = 6,
    // hence 06 00. The explicit size keeps the zero high byte.
    QTest::newRow("short") << QByteArray("PIX") << QByteArray("\x06\x00", 2);
    // 297 data bytes and the three of cn fn m: 300 = 44 + 256.
    QTest::newRow("longer than 255 bytes") << QByteArray(297, 'A') << QByteArray("\x2c\x01", 2);
    // 7089 + 3 = 7092 = 27 * 256 + 180, hence B4 1B. The limit is the digit capacity of the
    // largest QR symbol, and one byte more is refused below.
    QTest::newRow("the most a symbol holds") << QByteArray(7089, '9') << QByteArray("\xb4\x1b", 2);
}

void TestReceiptDocument::qrCodeCommands() {
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, storeLength);
    const QList<QByteArray> commands = ReceiptPrinterModel::qrCode(data);
    // After the prefix 1D 28 6B comes the count of the bytes that follow it, as in 04 00 before 31
    // 41 32 00. The order matters: the settings come first, then the data is stored, and the last
    // command prints what was stored.
    const QList<QByteArray> expected{
        QByteArray("\x1d\x28\x6b\x04\x00\x31\x41\x32\x00", 9),
        QByteArray("\x1d\x28\x6b\x03\x00\x31\x43\x06", 8),
        QByteArray("\x1d\x28\x6b\x03\x00\x31\x45\x31", 8),
        QByteArray("\x1d\x28\x6b", 3) + storeLength + QByteArray("\x31\x50\x30") + data,
        QByteArray("\x1d\x28\x6b\x03\x00\x31\x51\x30", 8),
    };
    QCOMPARE(commands, expected);

    // Data that is empty or too long yields no commands at all, rather than a sequence that would
    // print a broken symbol.
    QVERIFY(ReceiptPrinterModel::qrCode(QByteArray()).isEmpty());
    QVERIFY(ReceiptPrinterModel::qrCode(QByteArray(7090, '9')).isEmpty());
    QCOMPARE(ReceiptPrinterModel::centred(true), QByteArray("\x1b\x61\x01"));
    QCOMPARE(ReceiptPrinterModel::centred(false), QByteArray("\x1b\x61\x00", 3));
}

QTEST_GUILESS_MAIN(TestReceiptDocument)
#include "tst_receiptdocument.moc"
