/*
 * Checks LogoSettings and the LogoPanel on top of it against a new database for every test.
 * RecordingMessages takes the place of the file dialog and message boxes, so an answer has to be
 * queued before the call or click that asks for it. Results are read back with plain SQL instead
 * of through LogoSettings, which keeps a path that is merely pending apart from one that is saved.
 * The early tests call LogoSettings directly and compare its outcome, while the last one goes
 * through the panel's buttons.
 */
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "data/query.h"
#include "shell/core/logosettings.h"
#include "shell/ui/logopanel.h"
#include "support/recordingmessages.h"
#include "support/testdatabase.h"

namespace {

// Compared as whole strings, so they must match the program's text exactly, down to the two spaces
// after "sair!".
const QString NotEditing = QStringLiteral("Não esta em modo de edição!");
const QString Restart = QStringLiteral("Reinicie o programa para validar o comando!");
const QString SaveFirst = QStringLiteral("Salve para sair!  clique em salvar e fechar");

} // namespace

class TestLogoPanel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this before every data row as well as every test, so no saved path leaks from
    // one row to the next.
    void init() { m_test = std::make_unique<TestDatabase>(); }
    void cleanup() { m_test.reset(); }

    void changePictureStoresThePathUnsavedAndAnEmptyTableGetsItsRow();
    void saveAndCloseWithoutAPictureIsRefused();
    void saveAndCloseSavesTheChosenPicture();
    void restoreDefaultClearsSavesAndAsksForARestart();
    void closeBox_data();
    void closeBox();
    void cancelledPictureDialogLeavesPathAndPicture();

private:
    // Has no WHERE clause and relies on the table holding a single row; tests that save also check
    // rows().
    QString savedPath() {
        return Query::scalar(m_test->db(), QStringLiteral("SELECT \"LogoCaminho\" FROM \"logo\""))
            .toString();
    }
    int rows() {
        return Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"logo\"")).toInt();
    }
    // Writes the row behind the back of LogoSettings, so callers run it before they construct one.
    void storeSaved(const QString& path) {
        m_test->db().insertRow(QStringLiteral("logo"), {{QStringLiteral("LogoCaminho"), path}});
    }
    // Only builds a path; no picture file is created. Native separators matter on Windows, where
    // tempPath() returns forward slashes.
    static QString picture(const char* name) {
        return QDir::toNativeSeparators(QDir(QDir::tempPath()).filePath(QString::fromLatin1(name)));
    }

    std::unique_ptr<TestDatabase> m_test;
};

void TestLogoPanel::changePictureStoresThePathUnsavedAndAnEmptyTableGetsItsRow() {
    QCOMPARE(rows(), 0);
    RecordingMessages messages;
    messages.expectFile(picture("loja.png"));
    LogoSettings logo(m_test->db());

    // QCOMPARE needs the same type on both sides, hence the expected path wrapped in an optional.
    QCOMPARE(logo.changePicture(messages, QDir::tempPath()), std::optional(picture("loja.png")));
    QVERIFY(logo.isEditing());
    QCOMPARE(logo.path(), picture("loja.png"));
    QCOMPARE(rows(), 0); // not saved yet
}

void TestLogoPanel::saveAndCloseWithoutAPictureIsRefused() {
    storeSaved(picture("antigo.png"));
    LogoSettings logo(m_test->db());
    // A saved path is not enough: without a change since loading there is no edit mode, and the
    // call is refused.
    const LogoSettings::Outcome outcome = logo.saveAndClose();
    QCOMPARE(outcome.message, NotEditing);
    QVERIFY(!outcome.hidePanel);
    QCOMPARE(savedPath(), picture("antigo.png"));
}

void TestLogoPanel::saveAndCloseSavesTheChosenPicture() {
    storeSaved(picture("antigo.png"));
    RecordingMessages messages;
    messages.expectFile(picture("novo.jpg"));
    LogoSettings logo(m_test->db());
    QVERIFY(logo.changePicture(messages, QString()));

    const LogoSettings::Outcome outcome = logo.saveAndClose();
    QVERIFY(outcome.hidePanel);
    QCOMPARE(outcome.message, QString());
    QVERIFY(!logo.isEditing());
    QCOMPARE(savedPath(), picture("novo.jpg"));
    // savedPath() reads one value and would not notice a second row, so the count proves the old
    // row was replaced.
    QCOMPARE(rows(), 1);
}

void TestLogoPanel::restoreDefaultClearsSavesAndAsksForARestart() {
    storeSaved(picture("antigo.png"));
    LogoSettings logo(m_test->db());
    const LogoSettings::Outcome outcome = logo.restoreDefault();
    QVERIFY(outcome.hidePanel);
    QCOMPARE(outcome.message, Restart);
    QVERIFY(!logo.isEditing());
    // The row stays and only its path is emptied, without a separate call to saveAndClose().
    QCOMPARE(savedPath(), QString());
    QCOMPARE(rows(), 1);
}

void TestLogoPanel::closeBox_data() {
    QTest::addColumn<bool>("typedFirst");
    QTest::addColumn<bool>("hides");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing changed: the panel hides") << false << true << "";
    QTest::newRow("a change pending: save first") << true << false << SaveFirst;
}

void TestLogoPanel::closeBox() {
    QFETCH(bool, typedFirst);
    QFETCH(bool, hides);
    QFETCH(QString, message);

    storeSaved(picture("antigo.png"));
    LogoSettings logo(m_test->db());
    // Setting the path is enough to make a change pending; no dialog is involved.
    if (typedFirst)
        logo.setPath(picture("digitado.png"));
    const LogoSettings::Outcome outcome = logo.closePanel();
    QCOMPARE(outcome.hidePanel, hides);
    QCOMPARE(outcome.message, message);
    QCOMPARE(savedPath(), picture("antigo.png"));
}

void TestLogoPanel::cancelledPictureDialogLeavesPathAndPicture() {
    storeSaved(picture("antigo.png"));
    RecordingMessages messages;
    LogoSettings logo(m_test->db());
    LogoPanel panel(logo, messages);
    QSignalSpy chosen(&panel, &LogoPanel::pictureChosen);
    panel.open();
    // Widgets are found by object name, so renaming one in the panel breaks this test.
    auto* path = panel.findChild<QLineEdit*>(QStringLiteral("EdLogoCaminho"));
    QVERIFY(path);
    QCOMPARE(path->text(), picture("antigo.png"));

    // An empty file name plays the part of a cancelled dialog.
    messages.expectFile(QString());
    QTest::mouseClick(panel.findChild<QPushButton*>(QStringLiteral("BtAlterarLogo")),
                      Qt::LeftButton);
    // Proves the click really asked for a file; a dead button would pass the checks below.
    QVERIFY(messages.done());
    QCOMPARE(chosen.count(), 0);
    QCOMPARE(path->text(), picture("antigo.png"));
    QVERIFY(!logo.isEditing());

    // Nothing is pending, so "Salvar e Fechar" is refused and the panel stays.
    messages.expect(NotEditing);
    QTest::mouseClick(panel.findChild<QPushButton*>(QStringLiteral("BtSalvarFechar")),
                      Qt::LeftButton);
    QVERIFY(messages.done());
    QVERIFY(panel.isVisible());

    messages.expectFile(picture("novo.png"));
    QTest::mouseClick(panel.findChild<QPushButton*>(QStringLiteral("BtAlterarLogo")),
                      Qt::LeftButton);
    // One signal in total, since the cancelled attempt above emitted none.
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toString(), picture("novo.png"));
    QCOMPARE(path->text(), picture("novo.png"));
    QTest::mouseClick(panel.findChild<QPushButton*>(QStringLiteral("BtSalvarFechar")),
                      Qt::LeftButton);
    QVERIFY(!panel.isVisible());
    QCOMPARE(savedPath(), picture("novo.png"));
}

QTEST_MAIN(TestLogoPanel)
#include "tst_logopanel.moc"
