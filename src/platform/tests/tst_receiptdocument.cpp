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
    void textIsEncodedToTheCodePage_data();
    void textIsEncodedToTheCodePage();
    void controlBytesPassUnchanged();
    void printSendsOneJobChunkByChunk();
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

    const QByteArray fiveLines = repeated("\r\n", 5);
    const QString sent = QStringLiteral("Impressão Enviada com Sucesso!");
    const QString generic = QStringLiteral("Impressão Padrão Enviada com Sucesso!");
    QTest::newRow("Daruma cuts with ESC m")
        << QStringLiteral("D") << fiveLines + QByteArray("\x1b\x6d") << sent;
    QTest::newRow("Bematech cuts with ESC m")
        << QStringLiteral("B") << fiveLines + QByteArray("\x1b\x6d") << sent;
    QTest::newRow("Epson cuts with GS k V k 1")
        << QStringLiteral("E") << fiveLines + QByteArray("\x1d\x6b\x56\x6b\x01", 5) << sent;
    QTest::newRow("Outras feeds eight lines")
        << QStringLiteral("N") << repeated("\r\n", 8) << generic;
    QTest::newRow("model never chosen") << QString() << repeated("\r\n", 8) << generic;
    QTest::newRow("unknown model") << QStringLiteral("X") << repeated("\r\n", 8) << generic;
    QTest::newRow("lower case is another model")
        << QStringLiteral("e") << repeated("\r\n", 8) << generic;
}

void TestReceiptDocument::modelEndings() {
    QFETCH(QString, model);
    QFETCH(QByteArray, ending);
    QFETCH(QString, message);

    ReceiptDocument document;
    document.line(QStringLiteral("TOTAL")).ending(model);
    QCOMPARE(document.bytes(), QByteArray("TOTAL\r\n") + ending);
    QCOMPARE(document.endingModel(), model);
    QCOMPARE(ReceiptPrinterModel::sentMessage(model), message);

    // Every empty line is a write of its own, and so is the cut.
    QByteArray joined;
    for (qsizetype i = 1; i < document.chunks().size(); ++i) {
        const QByteArray& chunk = document.chunks().at(i);
        QVERIFY2(chunk == "\r\n" || !chunk.contains('\n'), chunk.toHex().constData());
        joined += chunk;
    }
    QCOMPARE(joined, ending);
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
    QTest::newRow("accents in windows-1252")
        << windows << accents << QByteArray("A\xc7\xc3O \xe9 n\xba");
    QTest::newRow("euro and quotes in windows-1252")
        << windows << QStringLiteral("“R€”") << QByteArray("\x93R\x80\x94");
    QTest::newRow("Latin-1 lacks the euro")
        << latin1 << QStringLiteral("R€ 5") << QByteArray("R? 5");
    QTest::newRow("IBM850 lacks the euro") << dos << QStringLiteral("R€ 5") << QByteArray("R? 5");
    QTest::newRow("box drawing only in IBM850")
        << dos << QStringLiteral("═╗") << QByteArray("\xcd\xbb");
    QTest::newRow("Latin-1 lacks box drawing")
        << latin1 << QStringLiteral("═╗") << QByteArray("??");
    QTest::newRow("a character beyond 16 bits is one ?")
        << windows << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
    QTest::newRow("control byte 0F inside text")
        << dos << QStringLiteral("\x0f") + QStringLiteral("ABC")
        << QByteArray("\x0f"
                      "ABC");
    QTest::newRow("unknown page encodes as Latin-1")
        << QStringLiteral("no-such-page") << QStringLiteral("ção") << QByteArray("\xe7\xe3o");
}

void TestReceiptDocument::textIsEncodedToTheCodePage() {
    QFETCH(QString, codePage);
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);

    QCOMPARE(PrinterCodePage::encode(text, codePage), expected);
    ReceiptDocument document(codePage);
    document.line(text).text(text);
    QCOMPARE(document.chunks(), QList<QByteArray>({expected + "\r\n", expected}));
}

void TestReceiptDocument::controlBytesPassUnchanged() {
    QByteArray everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += char(b);
    ReceiptDocument document(QStringLiteral("IBM850"));
    document.raw("\x0f").line(QStringLiteral("CONDENSADO")).raw("\x12").raw(everyByte);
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
    printer.selectPrinter(QStringLiteral("Balcao"));
    document.print(printer, QStringLiteral("CUPOM DE VENDA"));

    QCOMPARE(printer.jobs().size(), 1);
    const CapturePrinter::Job& job = printer.jobs().first();
    QCOMPARE(job.title, QStringLiteral("CUPOM DE VENDA"));
    QCOMPARE(job.printer, QStringLiteral("Balcao"));
    QCOMPARE(job.writes, document.chunks());
    QVERIFY(!printer.isOpen());
}

QTEST_GUILESS_MAIN(TestReceiptDocument)
#include "tst_receiptdocument.moc"
