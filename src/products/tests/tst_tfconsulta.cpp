/*
 * Opens the product look-up window over a test database and works it through the keyboard,
 * checking its texts, the narrowing of the list, the keys that return a product, Escape and the
 * picture. openWindow builds the window and waits until it is active, since focus and key handling
 * depend on that. A chosen product leaves the window through the ProductLookupReceiver interface,
 * which RecordingReceiver implements to note what it was given. The messages, the receiver and the
 * program folder are members, so they outlive the windows, which are locals of the tests.
 */
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "products/core/productlookupreceiver.h"
#include "products/ui/tfconsulta.h"
#include "support/builders.h"
#include "support/childwidget.h"
#include "support/recordingmessages.h"
#include "support/testdatabase.h"
#include "support/typing.h"

#include <memory>

using Mode = ProductLookup::Mode;

// Lets the mode be a column of the test tables.
Q_DECLARE_METATYPE(ProductLookup::Mode)

namespace {

// Stands in for the form that opened the look-up. It can be copied, which init uses to reset it by
// assignment.
class RecordingReceiver final : public ProductLookupReceiver {
public:
    void takeProductCode(double code) override { codes << code; }
    void focusProductCode() override { ++focused; }

    // A list and a counter rather than a last value and a flag, so that a product returned twice
    // would show.
    QList<double> codes;
    int focused = 0;
};

// Thirteen digits do not fit in a 32-bit int, but a double holds whole numbers exactly up to 2^53,
// about 9 * 10^15, so comparing this code for equality is exact.
constexpr double Parafuso = 7891234567895;

} // namespace

class TestTFConsulta : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void textsPerMode_data();
    void textsPerMode();
    void typingNarrowsAndF2ShowsAll();
    void returningKeys_data();
    void returningKeys();
    void escapeClosesWithoutChoice();
    void movedPictureKeepsPreviousOne();

private:
    std::unique_ptr<TFConsulta> openWindow(Mode mode);

    std::unique_ptr<TestDatabase> m_database;
    RecordingMessages m_messages;
    RecordingReceiver m_receiver;
    // One folder for the whole run, removed when the test object is destroyed; files written by
    // one test are still there for the next.
    QTemporaryDir m_programFolder;
};

void TestTFConsulta::init() {
    m_database = std::make_unique<TestDatabase>();
    // The receiver outlives a single test, so codes and focus counts of the previous one are
    // dropped here.
    m_receiver = RecordingReceiver();
    Builders build(m_database->db());
    // The descriptions are picked for the typed prefixes: "par" finds this product and PAR DE
    // MEIAS, "para" only this one, "caç" only CAÇAROLA INOX and "co" only COLHER.
    build.product(Parafuso, {{QStringLiteral("Descricao"), QStringLiteral("PARAFUSO 3MM")},
                             {QStringLiteral("Marca"), QStringLiteral("TRAMONTINA")},
                             {QStringLiteral("Valor"), 1234.5}});
    build.product(12, {{QStringLiteral("Descricao"), QStringLiteral("PAR DE MEIAS")}});
    build.product(30, {{QStringLiteral("Descricao"), QStringLiteral("CAÇAROLA INOX")}});
    build.product(40, {{QStringLiteral("Descricao"), QStringLiteral("COLHER")}});
}

void TestTFConsulta::cleanup() {
    QVERIFY2(m_messages.done(), qPrintable(m_messages.pending()));
    m_database.reset();
}

std::unique_ptr<TFConsulta> TestTFConsulta::openWindow(Mode mode) {
    auto window = std::make_unique<TFConsulta>(m_database->db(), m_messages, mode, m_receiver,
                                               m_programFolder.path());
    window->show();
    window->activateWindow();
    // QVERIFY cannot be used in a function that returns a value, so a window that never becomes
    // active ends the whole run.
    if (!QTest::qWaitForWindowActive(window.get()))
        qFatal("the look-up did not become active");
    return window;
}

void TestTFConsulta::textsPerMode_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("status");

    // The modes differ in the key that the status line offers: F3 at the till, F1 in a service
    // order.
    QTest::newRow("till") << Mode::Till
                          << QStringLiteral(
                                 " Digitar Descrição (F2) | Selecionar Codigo e Sair Tecle (F3)");
    QTest::newRow("service order")
        << Mode::ServiceOrder
        << QStringLiteral(" Digitar Descrição (F2) | Selecionar Codigo e Sair Tecle (F1)");
}

void TestTFConsulta::textsPerMode() {
    QFETCH(Mode, mode);
    const auto window = openWindow(mode);

    QCOMPARE(window->windowTitle(), QStringLiteral("Consulta Produtos"));
    // QTEST compares with the column "status" of the current row, which is why that column is not
    // fetched above.
    QTEST(childWidget<QLabel>(*window, "LabelStatus")->text(), "status");
    // Typing has to work at once, without a click into the box.
    QCOMPARE(QApplication::focusWidget(), childWidget<QLineEdit>(*window, "EditDescricao"));
    const QAbstractItemModel* model = childWidget<QTableView>(*window, "GridProdutos")->model();
    QStringList headers;
    for (int column = 0; column < model->columnCount(); ++column)
        headers << model->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{QStringLiteral("Codigo de Barra"), QStringLiteral("Descrição"),
                                   QStringLiteral("Marca"), QStringLiteral("Preço Unitário")}));
    QStringList labels;
    // Searches the labels by text, at any depth in the window, so their place in the layout does
    // not matter.
    for (const QLabel* label : window->findChildren<QLabel*>())
        labels << label->text();
    for (const char* text :
         {"Digite a Descrição do Produto: ", "Codigo: ", "Descrição: ", "Preço Unitário: "})
        QVERIFY2(labels.contains(QString::fromUtf8(text)), text);
}

void TestTFConsulta::typingNarrowsAndF2ShowsAll() {
    const auto window = openWindow(Mode::Till);
    auto* box = childWidget<QLineEdit>(*window, "EditDescricao");
    auto* grid = childWidget<QTableView>(*window, "GridProdutos");

    // Typed in lower case, compared in upper case as the descriptions are stored.
    typeText(box, QStringLiteral("caç"));
    QCOMPARE(box->text(), QStringLiteral("CAÇ"));
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(childWidget<QLabel>(*window, "LabelDescricao")->text(),
             QStringLiteral("CAÇAROLA INOX"));

    // Without this, the next letters would be added to CAÇ and match nothing.
    box->clear();
    typeText(box, QStringLiteral("par"));
    QCOMPARE(grid->model()->rowCount(), 2);
    // A space sorts before a letter, so PAR DE MEIAS comes first and one step down reaches
    // PARAFUSO 3MM.
    QTest::keyClick(box, Qt::Key_Down);
    const int row = grid->currentIndex().row();
    QCOMPARE(grid->model()->index(row, 0).data().toString(), QStringLiteral("7891234567895"));
    QCOMPARE(grid->model()->index(row, 3).data().toString(), QStringLiteral("R$ 1.234,50"));
    // A bit test, because the alignment value may also carry a vertical flag.
    QVERIFY(grid->model()->index(row, 3).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
    QCOMPARE(childWidget<QLabel>(*window, "LabelCodigo")->text(), QStringLiteral("7891234567895"));
    QCOMPARE(childWidget<QLabel>(*window, "LabelPreco")->text(), QStringLiteral("R$ 1.234,50"));

    // Moves the focus off the box, so the check below proves that F2 brought it back.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F2);

    // F2 lists the four products again although the box keeps its text. That text is selected, so
    // the next key typed replaces it, and the product chosen before stays current.
    QCOMPARE(grid->model()->rowCount(), 4);
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(box->selectedText(), QStringLiteral("PAR"));
    QCOMPARE(childWidget<QLabel>(*window, "LabelCodigo")->text(), QStringLiteral("7891234567895"));
}

void TestTFConsulta::returningKeys_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("returned");

    QTest::newRow("till, F3") << Mode::Till << int(Qt::Key_F3) << true;
    // The key of the other mode must leave the window open and the receiver untouched.
    QTest::newRow("till, F1 does nothing") << Mode::Till << int(Qt::Key_F1) << false;
    QTest::newRow("service order, F1") << Mode::ServiceOrder << int(Qt::Key_F1) << true;
    QTest::newRow("service order, F3 does nothing")
        << Mode::ServiceOrder << int(Qt::Key_F3) << false;
}

void TestTFConsulta::returningKeys() {
    QFETCH(Mode, mode);
    QFETCH(int, key);
    QFETCH(bool, returned);
    const auto window = openWindow(mode);
    auto* box = childWidget<QLineEdit>(*window, "EditDescricao");
    // One letter more than "PAR" rules out PAR DE MEIAS, so Parafuso is the only product that can
    // be returned.
    typeText(box, QStringLiteral("PARA"));
    // The window sees the key whichever control has the focus.
    auto* grid = childWidget<QTableView>(*window, "GridProdutos");
    grid->setFocus();

    QTest::keyClick(grid, Qt::Key(key));

    QCOMPARE(window->isVisible(), !returned);
    if (returned) {
        QCOMPARE(window->result(), int(QDialog::Accepted));
        // Exactly one code, followed up by exactly one request to focus the code field.
        QCOMPARE(m_receiver.codes, QList<double>{Parafuso});
        QCOMPARE(m_receiver.focused, 1);
    } else {
        QVERIFY(m_receiver.codes.isEmpty());
        QCOMPARE(m_receiver.focused, 0);
    }
}

void TestTFConsulta::escapeClosesWithoutChoice() {
    const auto window = openWindow(Mode::ServiceOrder);
    auto* box = childWidget<QLineEdit>(*window, "EditDescricao");
    // Leaves COLHER in the list, so an empty receiver means that Escape returned nothing, not that
    // there was nothing to return.
    typeText(box, QStringLiteral("CO"));

    QTest::keyClick(box, Qt::Key_Escape);

    QVERIFY(!window->isVisible());
    // Rejected is also the result a dialog starts with, so it is the hidden window above that
    // shows Escape closed it.
    QCOMPARE(window->result(), int(QDialog::Rejected));
    QVERIFY(m_receiver.codes.isEmpty());
}

void TestTFConsulta::movedPictureKeepsPreviousOne() {
    const QDir folder(m_programFolder.path());
    const QString picture = folder.filePath(QStringLiteral("colher.png"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(picture));
    Builders build(m_database->db());
    build.product(50, {{QStringLiteral("Descricao"), QStringLiteral("COLHER DE PAU")},
                       {QStringLiteral("FotoProduto"), picture}});
    // This path is in the same folder, but x.png is never written, as if the picture had been
    // moved away.
    build.product(51, {{QStringLiteral("Descricao"), QStringLiteral("COLHER GRANDE")},
                       {QStringLiteral("FotoProduto"), folder.filePath(QStringLiteral("x.png"))}});
    const auto window = openWindow(Mode::Till);
    // Before a product with a picture is reached, the window names the substitute picture in the
    // program folder.
    QCOMPARE(window->pictureShown(), folder.filePath(QStringLiteral("sem_img.jpg")));
    auto* box = childWidget<QLineEdit>(*window, "EditDescricao");

    // The space at the end leaves out plain COLHER. COLHER DE PAU sorts before COLHER GRANDE, so
    // the product with the existing picture comes first.
    typeText(box, QStringLiteral("COLHER "));
    QCOMPARE(window->pictureShown(), picture);
    // The cache key identifies the pixmap's content; finding the same key later means that the
    // label still shows this very picture.
    const qint64 shown = childWidget<QLabel>(*window, "ImageProduto")->pixmap().cacheKey();
    QVERIFY(!childWidget<QLabel>(*window, "ImageProduto")->pixmap().isNull());

    QTest::keyClick(box, Qt::Key_Down);
    // Shows that the selection did move, so the unchanged picture below is a decision of the
    // window and not a key that had no effect.
    QCOMPARE(childWidget<QLabel>(*window, "LabelDescricao")->text(),
             QStringLiteral("COLHER GRANDE"));
    QCOMPARE(window->pictureShown(), picture);
    QCOMPARE(childWidget<QLabel>(*window, "ImageProduto")->pixmap().cacheKey(), shown);
}

// Needs QTEST_MAIN rather than the guiless variant, since the tests show real windows and query
// the focus widget.
QTEST_MAIN(TestTFConsulta)
#include "tst_tfconsulta.moc"
