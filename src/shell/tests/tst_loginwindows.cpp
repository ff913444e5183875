/*
 * Drives the login dialog, the user registry, the password dialog and the permission panel through
 * their real controls, on a test database with three users: SUP, the blocked BETO and ANA. The
 * tests type and click, then compare what the widgets show with what the database, the accounts or
 * the flags hold. Message boxes are replaced by RecordingMessages, which must be told of a
 * message, and of the answer where one matters, before the click that raises it. init() builds the
 * database, accounts and messages anew for each test, and cleanup() fails a test whose expected
 * message did not come.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "common/password.h"
#include "common/settings.h"
#include "common/ui/windowtitle.h"
#include "data/query.h"
#include "shell/core/permissionflags.h"
#include "shell/core/useraccounts.h"
#include "shell/core/userregistry.h"
#include "shell/ui/permissionpanel.h"
#include "shell/ui/tfalterasenha.h"
#include "shell/ui/tflogin.h"
#include "shell/ui/tfusuarios.h"
#include "support/childwidget.h"
#include "support/fixedclock.h"
#include "support/recordingmessages.h"
#include "support/testdatabase.h"
#include "support/typing.h"

#include <memory>

namespace {

// Title of the message box in all three refusals that loginRefusal() covers.
const QString LoginRefused = QStringLiteral("Login não autorizado");

// A check box reacts to clicks on its indicator and caption only, not on the rest of its row.
void tick(QWidget* box) {
    // A plain mouseClick() aims at the centre, which in a stretched row can lie beyond the
    // caption. Four pixels from the left at half height hits the indicator. On a disabled box the
    // click has no effect, which the read-only tests use.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
}

// Focus checks need an active window. A failed QVERIFY in here would only return to the test,
// which would then go on without one, so qFatal() ends the program instead.
void showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        qFatal("window did not become active");
}

} // namespace

class TestLoginWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void loginBoxesForceTheirCase_data();
    void loginBoxesForceTheirCase();
    void loginEnterMovesToTheNextControl();
    void loginShowsItsWholeTitle();
    void loginOkWithAnEmptyBoxDoesNothing_data();
    void loginOkWithAnEmptyBoxDoesNothing();
    void loginRefusal_data();
    void loginRefusal();
    void loginRunReturnsTheUser();
    void loginCancelEndsTheRunAndNothingElseCloses();
    void loginListIsFilledOnFirstOpeningOnly();

    void registryGravarOnlyWhileEditing();
    void registryDefaultAdministratorRule();
    void registryDeleteAsksFirst();
    void registryCaptionsAndChoices();
    void registryNeverStoresAUserWithoutALogin();
    void registryShowsWhatTheSessionMayNotChange_data();
    void registryShowsWhatTheSessionMayNotChange();

    void passwordChange_data();
    void passwordChange();

    void permissionPanelCaptions();
    void permissionPanelSaveAppliesTheFlags();
    void permissionPanelSairLeavesTicksPending();
    void permissionPanelIsReadOnlyToOthers();

private:
    // Stores a user directly, without the registry window, and returns the new row's ID. The name
    // repeats the login and the level is "V"; a status of "S" lets the user in and "N" blocks.
    // Callers run unlockUsers() first.
    qint64 addUser(const QString& login, const QString& password, const QString& status) {
        return m_test->db().insertRow(
            QStringLiteral("USUARIOS"),
            {{QStringLiteral("LOGIN"), login},
             {QStringLiteral("NOME"), login},
             {QStringLiteral("STATUS"), status},
             {QStringLiteral("ADMIN"), QStringLiteral("V")},
             {QStringLiteral("SENHA"), Password::protect(password, Password::Cost::Minimal)}});
    }

    std::unique_ptr<TestDatabase> m_test;
    Settings m_settings;
    // A fixed time lets the tests compare the inclusion and change dates with literal text.
    FixedClock m_clock{QDateTime(QDate(2026, 3, 9), QTime(9, 0))};
    std::unique_ptr<UserAccounts> m_accounts;
    std::unique_ptr<RecordingMessages> m_messages;
    // ID of ANA's row, used to check the logged-in user and to read back what the registry window
    // stored.
    qint64 m_ana = 0;
};

// Leaves three users in the order SUP, ANA, BETO, which the registry tests rely on when they step
// with the navigator. SUP is already in the test database as ID 1 and only gets a known password
// here.
void TestLoginWindows::init() {
    m_test = std::make_unique<TestDatabase>();
    m_test->unlockUsers();
    Query::run(m_test->db(),
               QStringLiteral("UPDATE \"USUARIOS\" SET \"SENHA\" = :senha WHERE \"ID\" = 1"),
               {{QStringLiteral("senha"),
                 Password::protect(QStringLiteral("chefe"), Password::Cost::Minimal)}});
    m_ana = addUser(QStringLiteral("ANA"), QStringLiteral("abc"), QStringLiteral("S"));
    addUser(QStringLiteral("BETO"), QStringLiteral("xyz"), QStringLiteral("N"));
    // Comes after the last direct write. Tests that later read or write USUARIOS by SQL call
    // unlockUsers() again first.
    m_test->db().removePasswords();
    // Uses the same minimal cost as the passwords stored above.
    m_accounts = std::make_unique<UserAccounts>(m_test->db(), m_settings, Password::Cost::Minimal);
    m_messages = std::make_unique<RecordingMessages>();
}

// The check comes first because pending() supplies the failure text and needs the messages object.
// The rest goes in reverse order of creation, since the accounts were built on the database that
// m_test owns.
void TestLoginWindows::cleanup() {
    QVERIFY2(m_messages->done(), qPrintable(m_messages->pending()));
    m_messages.reset();
    m_accounts.reset();
    m_test.reset();
}

// ---- TFLogin --------------------------------------------------------------------------------

void TestLoginWindows::loginBoxesForceTheirCase_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("name to upper case") << "Usuario"
                                        << "ana"
                                        << "ANA";
    // The accented rows need a conversion that knows more than the ASCII letters: "ã" has to
    // become "Ã".
    QTest::newRow("accented name to upper case") << "Usuario"
                                                 << "joão"
                                                 << "JOÃO";
    QTest::newRow("password to lower case") << "Senha"
                                            << "SeNhA"
                                            << "senha";
    QTest::newRow("accented password to lower case") << "Senha"
                                                     << "AÇÃO"
                                                     << "ação";
    // Twenty characters are typed and the first fifteen stay; the rest is dropped without a
    // message.
    QTest::newRow("password cut at 15")
        << "Senha" << QString(20, QLatin1Char('x')) << QString(15, QLatin1Char('x'));
}

void TestLoginWindows::loginBoxesForceTheirCase() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    TFLogin dialog(*m_accounts, *m_messages);
    dialog.prepare();
    // Looked up as a plain QWidget because the rows name boxes of two kinds: "Usuario" is a combo
    // box and "Senha" a line edit. The cast further down picks the matching way to read the text.
    QWidget* target = dialog.findChild<QWidget*>(box);
    QVERIFY(target);
    typeText(target, typed);
    if (auto* combo = qobject_cast<QComboBox*>(target))
        QCOMPARE(combo->currentText(), shown);
    else
        QCOMPARE(qobject_cast<QLineEdit*>(target)->text(), shown);
    // The echo mode only changes what is drawn; text() still gives the plain characters, which is
    // why the case could be compared above.
    QCOMPARE(childWidget<QLineEdit>(dialog, "Senha")->echoMode(), QLineEdit::Password);
}

// Enter leads from the name to the password and from there to the OK button, but does not press
// it. Logging in takes one more action, so the dialog is still open and has no user at the end.
void TestLoginWindows::loginEnterMovesToTheNextControl() {
    TFLogin dialog(*m_accounts, *m_messages);
    dialog.prepare();
    showActive(dialog);
    auto* name = childWidget<QComboBox>(dialog, "Usuario");
    auto* password = childWidget<QLineEdit>(dialog, "Senha");
    QCOMPARE(QApplication::focusWidget(), name);
    typeText(name, QStringLiteral("ANA"));
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), password);
    typeText(password, QStringLiteral("abc"));
    // Key_Enter is the key of the numeric keypad. The name box was left with Key_Return, so both
    // keys are covered.
    QTest::keyClick(password, Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), childWidget<QPushButton>(dialog, "BtOk"));
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.user());
}

// The desktop showed "Login do... Balcora": the dialog was narrower than its title bar needs.
void TestLoginWindows::loginShowsItsWholeTitle() {
    // On some platforms Qt adds the application's display name to a window's title, which makes
    // the title longer and the needed width larger. The name must be set before the dialog is
    // prepared and shown.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Balcora"));
    TFLogin dialog(*m_accounts, *m_messages);
    dialog.prepare();
    showActive(dialog);
    QVERIFY2(dialog.width() >= titleBarWidth(&dialog),
             qPrintable(QStringLiteral("%1 < %2").arg(dialog.width()).arg(titleBarWidth(&dialog))));
    // The display name belongs to the whole application, so it is cleared again for the tests that
    // follow.
    QGuiApplication::setApplicationDisplayName(QString());
}

void TestLoginWindows::loginOkWithAnEmptyBoxDoesNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::newRow("empty name") << ""
                                << "abc";
    QTest::newRow("empty password") << "ANA"
                                    << "";
    QTest::newRow("both empty") << ""
                                << "";
}

// Doing nothing means four things here: the dialog stays open, no user is set, and both boxes keep
// what was typed. No message is expected either. For an empty column typeText() has nothing to
// type, so that box stays as prepare() left it.
void TestLoginWindows::loginOkWithAnEmptyBoxDoesNothing() {
    QFETCH(QString, name);
    QFETCH(QString, password);
    TFLogin dialog(*m_accounts, *m_messages);
    dialog.prepare();
    showActive(dialog);
    typeText(childWidget<QComboBox>(dialog, "Usuario"), name);
    typeText(childWidget<QLineEdit>(dialog, "Senha"), password);
    QTest::mouseClick(childWidget<QPushButton>(dialog, "BtOk"), Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.user());
    QCOMPARE(childWidget<QComboBox>(dialog, "Usuario")->currentText(), name);
    QCOMPARE(childWidget<QLineEdit>(dialog, "Senha")->text(), password);
}

// A wrong password and an unknown name get the same text, so the message does not tell which of
// the two was wrong. BETO's row gives his right password, and only then is he told that he is
// blocked.
void TestLoginWindows::loginRefusal_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("text");
    // True where the refusal clears the password box and sends the focus back to the name. The
    // refusal of a blocked user leaves the password as typed.
    QTest::addColumn<bool>("passwordEmptied");
    const QString wrong = QStringLiteral("Nome ou senha do usuário inválidos.\r\rSe você esqueceu "
                                         "sua senha, consulte\ro administrador do sistema.");
    QTest::newRow("wrong password") << "ANA"
                                    << "errada" << wrong << true;
    QTest::newRow("unknown user") << "ZECA"
                                  << "abc" << wrong << true;
    QTest::newRow("blocked user") << "BETO"
                                  << "xyz"
                                  << "Você foi Bloqueado!\rConsulte o administrador do sistema."
                                  << false;
}

void TestLoginWindows::loginRefusal() {
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, text);
    QFETCH(bool, passwordEmptied);
    // Announced before the click, because the dialog shows the message while the click is still
    // being handled.
    m_messages->expect(text, LoginRefused, Messages::Icon::Error);
    TFLogin dialog(*m_accounts, *m_messages);
    dialog.prepare();
    showActive(dialog);
    auto* nameBox = childWidget<QComboBox>(dialog, "Usuario");
    auto* passwordBox = childWidget<QLineEdit>(dialog, "Senha");
    typeText(nameBox, name);
    typeText(passwordBox, password);
    QTest::mouseClick(childWidget<QPushButton>(dialog, "BtOk"), Qt::LeftButton);
    QVERIFY(m_messages->done());
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.user());
    // In BETO's row this is still "xyz"; in the other two rows the box must be empty.
    QCOMPARE(passwordBox->text(), passwordEmptied ? QString() : password);
    if (passwordEmptied)
        QCOMPARE(QApplication::focusWidget(), nameBox);

    // The next showing starts over with empty boxes.
    dialog.prepare();
    QCOMPARE(nameBox->currentText(), QString());
    QCOMPARE(passwordBox->text(), QString());
}

// The name is typed in small letters and the password in capitals. The boxes turn them into "ANA"
// and "abc", which is how they were stored, so the login succeeds.
void TestLoginWindows::loginRunReturnsTheUser() {
    TFLogin dialog(*m_accounts, *m_messages);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Login do Sistema"));
    QVERIFY(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Without the close button the title bar offers no way round the dialog's own two buttons.
    QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // run() does not return until the dialog ends, so the typing is queued beforehand. The zero
    // timer fires inside the event loop that run() starts.
    QTimer::singleShot(0, &dialog, [&] {
        typeText(childWidget<QComboBox>(dialog, "Usuario"), QStringLiteral("ana"));
        typeText(childWidget<QLineEdit>(dialog, "Senha"), QStringLiteral("ABC"));
        QTest::mouseClick(childWidget<QPushButton>(dialog, "BtOk"), Qt::LeftButton);
    });
    const std::optional<LoggedUser> user = dialog.run();
    QVERIFY(user);
    QCOMPARE(user->id, m_ana);
    QCOMPARE(user->login, QStringLiteral("ANA"));
    // The level comes from the ADMIN column, which addUser() fills with "V".
    QCOMPARE(user->level, QStringLiteral("V"));
    QVERIFY(!dialog.isVisible());
}

// Escape, close() and reject() must each leave the dialog open; only BtCancelar ends run(), and
// then without a user.
void TestLoginWindows::loginCancelEndsTheRunAndNothingElseCloses() {
    TFLogin dialog(*m_accounts, *m_messages);
    bool stayedOpen = false;
    QTimer::singleShot(0, &dialog, [&] {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        dialog.close();
        dialog.reject();
        // Kept in a variable and checked after run(), since a failed check inside the lambda would
        // return before the cancel click and leave run() waiting.
        stayedOpen = dialog.isVisible();
        // Has to be the last step: it is what lets run() return.
        QTest::mouseClick(childWidget<QPushButton>(dialog, "BtCancelar"), Qt::LeftButton);
    });
    QVERIFY(!dialog.run());
    QVERIFY(stayedOpen);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestLoginWindows::loginListIsFilledOnFirstOpeningOnly() {
    TFLogin dialog(*m_accounts, *m_messages);
    dialog.prepare();
    showActive(dialog);
    auto* name = childWidget<QComboBox>(dialog, "Usuario");
    // prepare() does not fill the list; the first opening of the drop-down does.
    QCOMPARE(name->count(), 0);
    typeText(name, QStringLiteral("AN"));
    name->showPopup();
    name->hidePopup();
    // Filling a combo box can replace the text in its edit part. What was typed before the opening
    // must survive it.
    QCOMPARE(name->currentText(), QStringLiteral("AN"));
    QStringList items;
    for (int i = 0; i < name->count(); ++i)
        items << name->itemText(i);
    // The users come in the order they were stored, not by alphabet, and the blocked BETO is
    // listed too.
    QCOMPARE(items,
             QStringList({QStringLiteral("SUP"), QStringLiteral("ANA"), QStringLiteral("BETO")}));

    m_test->unlockUsers();
    addUser(QStringLiteral("CAIO"), QStringLiteral("c"), QStringLiteral("S"));
    dialog.prepare();
    name->showPopup();
    name->hidePopup();
    // Four users are stored by now, but the list was filled at the first opening and a second
    // prepare() does not refill it, so CAIO is absent.
    QCOMPARE(name->count(), 3);
}

// ---- TFUsuarios -----------------------------------------------------------------------------

void TestLoginWindows::registryGravarOnlyWhileEditing() {
    // Follows the Gravar button through browsing, editing, saving and adding a row. It is enabled
    // only while a row has unsaved changes or is new. The last argument is the level of the
    // session, here an administrator's.
    UserRegistry registry(m_test->db(), *m_accounts, m_clock, QStringLiteral("S"));
    TFUsuarios window(registry, *m_messages);
    showActive(window);
    QCOMPARE(window.windowTitle(), QStringLiteral("Cadastro de Usuários..."));
    auto* gravar = childWidget<QPushButton>(window, "BtGravar");
    auto* name = childWidget<QLineEdit>(window, "EdNome");
    auto* password = childWidget<QLineEdit>(window, "EdSenha");
    QVERIFY(!gravar->isEnabled());
    // The window opens on the first row, which is SUP.
    QCOMPARE(name->text(), QStringLiteral("SUPERVISOR"));
    QVERIFY(childWidget<QLineEdit>(window, "EdCodigo")->isReadOnly());

    QTest::mouseClick(childWidget<QToolButton>(window, "NavProximo"), Qt::LeftButton);
    QCOMPARE(name->text(), QStringLiteral("ANA"));
    QCOMPARE(password->text(), QString()); // never the stored one
    // Typing adds to the text already there and is turned into capitals: "ANA" plus " maria" gives
    // "ANA MARIA".
    typeText(name, QStringLiteral(" maria"));
    QCOMPARE(name->text(), QStringLiteral("ANA MARIA"));
    QVERIFY(gravar->isEnabled());
    // The change date is set by the first edit, before anything is saved, and comes from the fixed
    // clock.
    QCOMPARE(childWidget<QLineEdit>(window, "EdDtAlteracao")->text(), QStringLiteral("09/03/2026"));
    typeText(password, QStringLiteral("NOVA"));
    QCOMPARE(password->text(), QStringLiteral("nova"));
    QTest::mouseClick(gravar, Qt::LeftButton);
    QVERIFY(!gravar->isEnabled());
    // Saving empties the password box again, so the new password does not stay in the window.
    QCOMPARE(password->text(), QString());
    m_test->unlockUsers();
    const QString stored = Query::scalar(m_test->db(),
                                         QStringLiteral("SELECT \"SENHA\" FROM \"USUARIOS\" WHERE "
                                                        "\"ID\" = :id"),
                                         {{QStringLiteral("id"), m_ana}})
                               .toString();
    // The column holds the protected form, not the text, so it has to go through
    // Password::check(). The small letters show that the converted text was stored, not "NOVA" as
    // typed.
    QVERIFY(Password::check(QStringLiteral("nova"), stored).ok);

    QTest::mouseClick(childWidget<QPushButton>(window, "BtNovo"), Qt::LeftButton);
    QVERIFY(gravar->isEnabled());
    QCOMPARE(QApplication::focusWidget(), name);
    QCOMPARE(name->text(), QString());
    // A new row gets its inclusion date at once, before any field is filled.
    QCOMPARE(childWidget<QLineEdit>(window, "EdDtInclusao")->text(), QStringLiteral("09/03/2026"));
    for (QRadioButton* level :
         childWidget<QGroupBox>(window, "GrupoNivel")->findChildren<QRadioButton*>())
        QVERIFY(!level->isChecked()); // "N" is none of the choices
    QVERIFY(!childWidget<QCheckBox>(window, "CkBloqueado")->isChecked());
    typeText(name, QStringLiteral("caio"));
    typeText(childWidget<QLineEdit>(window, "EdLogin"), QStringLiteral("caio"));
    QTest::mouseClick(gravar, Qt::LeftButton);
    QVERIFY(!gravar->isEnabled());
    // The three users from init() plus "caio".
    QCOMPARE(registry.cursor().recordCount(), 4);
}

// Steps onto and off the SUP row and checks each time that the window guards it. The guard belongs
// to the row shown: it is on for SUP, off for ANA, on again after going back, and off for a new
// row.
void TestLoginWindows::registryDefaultAdministratorRule() {
    UserRegistry registry(m_test->db(), *m_accounts, m_clock, QStringLiteral("S"));
    TFUsuarios window(registry, *m_messages);
    showActive(window);
    auto* login = childWidget<QLineEdit>(window, "EdLogin");
    auto* excluir = childWidget<QPushButton>(window, "BtExcluir");
    auto* blocked = childWidget<QCheckBox>(window, "CkBloqueado");
    auto* level = childWidget<QGroupBox>(window, "GrupoNivel");
    auto* notice = childWidget<QLabel>(window, "LbAdministradorPadrao");
    QCOMPARE(notice->text(),
             QStringLiteral("Esse Usuario não pode ser deletado Administrador Padrão!"));
    // Five controls change together. On the guarded row the login and the delete button are
    // disabled, while the blocked box and the level group are hidden and the notice takes their
    // place.
    const auto expectGuarded = [&](bool guarded) {
        QCOMPARE(login->isEnabled(), !guarded);
        QCOMPARE(excluir->isEnabled(), !guarded);
        QCOMPARE(blocked->isVisible(), !guarded);
        QCOMPARE(level->isVisible(), !guarded);
        QCOMPARE(notice->isVisible(), guarded);
    };
    expectGuarded(true);
    QTest::mouseClick(childWidget<QToolButton>(window, "NavProximo"), Qt::LeftButton);
    expectGuarded(false);
    QVERIFY(childWidget<QRadioButton>(window, "NivelV")->isChecked());
    QTest::mouseClick(childWidget<QToolButton>(window, "NavAnterior"), Qt::LeftButton);
    expectGuarded(true);
    // Editing the name of SUP keeps it guarded.
    typeText(childWidget<QLineEdit>(window, "EdNome"), QStringLiteral("X"));
    // Saving shows the row again, and the guard must still be there after that.
    QTest::mouseClick(childWidget<QPushButton>(window, "BtGravar"), Qt::LeftButton);
    expectGuarded(true);
    QTest::mouseClick(childWidget<QPushButton>(window, "BtNovo"), Qt::LeftButton);
    expectGuarded(false);
}

// The same question is answered twice: No leaves all three rows, Yes removes ANA's.
void TestLoginWindows::registryDeleteAsksFirst() {
    UserRegistry registry(m_test->db(), *m_accounts, m_clock, QStringLiteral("S"));
    TFUsuarios window(registry, *m_messages);
    showActive(window);
    QTest::mouseClick(childWidget<QToolButton>(window, "NavProximo"), Qt::LeftButton);
    auto* excluir = childWidget<QPushButton>(window, "BtExcluir");
    // The last argument is the answer the recorded message gives back to the window.
    m_messages->expect(QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?"), QStringLiteral("Exclusão"),
                       Messages::Icon::Question, Messages::Button::No);
    QTest::mouseClick(excluir, Qt::LeftButton);
    QCOMPARE(registry.cursor().recordCount(), 3);
    m_messages->expect(QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?"), QStringLiteral("Exclusão"),
                       Messages::Icon::Question, Messages::Button::Yes);
    QTest::mouseClick(excluir, Qt::LeftButton);
    QCOMPARE(registry.cursor().recordCount(), 2);
    // After the deletion the window shows the row that followed the deleted one.
    QCOMPARE(childWidget<QLineEdit>(window, "EdLogin")->text(), QStringLiteral("BETO"));
    QVERIFY(m_messages->done());
    QTest::mouseClick(childWidget<QPushButton>(window, "BtSair"), Qt::LeftButton);
    // Leaving with BtSair also closes the registry's cursor, which the registry object outlives.
    QVERIFY(!registry.cursor().isOpen());
}

void TestLoginWindows::registryCaptionsAndChoices() {
    UserRegistry registry(m_test->db(), *m_accounts, m_clock, QStringLiteral("S"));
    TFUsuarios window(registry, *m_messages);
    showActive(window);
    QStringList buttons;
    for (const char* name : {"BtNovo", "BtGravar", "BtExcluir", "BtSair"})
        buttons << childWidget<QPushButton>(window, name)->text();
    QCOMPARE(buttons, QStringList({QStringLiteral("Novo"), QStringLiteral("Gravar"),
                                   QStringLiteral("Excluir"), QStringLiteral("&SAIR")}));
    auto* levelGroup = childWidget<QGroupBox>(window, "GrupoNivel");
    QCOMPARE(levelGroup->title(), QStringLiteral("Nivel de Acesso: "));
    QStringList levels;
    // findChildren() lists the buttons in the order they were added to the group, so this
    // comparison checks their order as well as their captions.
    for (QRadioButton* level : levelGroup->findChildren<QRadioButton*>())
        levels << level->text();
    QCOMPARE(levels, QStringList({QStringLiteral("ADMINISTRADOR"), QStringLiteral("PERSONALIZADO*"),
                                  QStringLiteral("ORDEM DE SERVIÇO"), QStringLiteral("VENDAS")}));
    QCOMPARE(childWidget<QGroupBox>(window, "GrupoStatus")->title(), QStringLiteral("Status: "));
    auto* blocked = childWidget<QCheckBox>(window, "CkBloqueado");
    QCOMPARE(blocked->text(), QStringLiteral("Bloqueado"));

    // Moves to ANA, because on SUP's row the blocked box and the levels are hidden and could not
    // be clicked.
    QTest::mouseClick(childWidget<QToolButton>(window, "NavProximo"), Qt::LeftButton);
    tick(blocked);
    tick(childWidget<QRadioButton>(window, "NivelO"));
    QVERIFY(childWidget<QPushButton>(window, "BtGravar")->isEnabled());
    QTest::mouseClick(childWidget<QPushButton>(window, "BtGravar"), Qt::LeftButton);
    m_test->unlockUsers();
    // A column name cannot be a bound value in SQL, so it is put into the text; the ID is bound as
    // usual. Only the fixed names below are passed in.
    const auto stored = [&](const char* field) {
        return Query::scalar(m_test->db(),
                             QStringLiteral("SELECT \"%1\" FROM \"USUARIOS\" WHERE \"ID\" = :id")
                                 .arg(QLatin1String(field)),
                             {{QStringLiteral("id"), m_ana}})
            .toString();
    };
    // The box and the column run in opposite senses: ticking "Bloqueado" stores "N" in STATUS.
    QCOMPARE(stored("STATUS"), QStringLiteral("N"));
    QCOMPARE(stored("ADMIN"), QStringLiteral("O"));
    // The saved row is still shown, and reading "N" back keeps the box ticked.
    QVERIFY(blocked->isChecked());
}

// A new row without a login must not reach the table, whichever button would save it. The
// untouched new row is dropped or reused silently; once a name is typed, the window asks for the
// login instead.
void TestLoginWindows::registryNeverStoresAUserWithoutALogin() {
    UserRegistry registry(m_test->db(), *m_accounts, m_clock, QStringLiteral("S"));
    TFUsuarios window(registry, *m_messages);
    showActive(window);
    auto* novo = childWidget<QPushButton>(window, "BtNovo");
    auto* name = childWidget<QLineEdit>(window, "EdNome");
    auto* login = childWidget<QLineEdit>(window, "EdLogin");
    // Counts the rows of the table itself and not those of the registry's cursor, so an unsaved
    // new row does not show up. Unlocking on every call lets it be used at any point of the test.
    const auto storedUsers = [&] {
        m_test->unlockUsers();
        return Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"USUARIOS\""))
            .toInt();
    };

    // "Novo" twice: still one new row, nothing stored, nothing asked.
    QTest::mouseClick(novo, Qt::LeftButton);
    QTest::mouseClick(novo, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), name);
    QCOMPARE(storedUsers(), 3);

    // A name without a login: "Novo", "Gravar" and the navigator ask for the login.
    typeText(name, QStringLiteral("caio"));
    // These are three ways to leave the new row: start another, save it, or step to a neighbour.
    // After each one the warning has come, the focus is on the login, the typed name is kept and
    // the table still has three users, so the next one starts from the same state.
    for (QWidget* button :
         std::initializer_list<QWidget*>{novo, childWidget<QPushButton>(window, "BtGravar"),
                                         childWidget<QToolButton>(window, "NavAnterior")}) {
        m_messages->expect(QStringLiteral("Informe o Login do Usuário!"),
                           QStringLiteral("Cadastro de Usuários..."), Messages::Icon::Warning);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(m_messages->done());
        QCOMPARE(QApplication::focusWidget(), login);
        QCOMPARE(name->text(), QStringLiteral("CAIO"));
        QCOMPARE(storedUsers(), 3);
    }

    typeText(login, QStringLiteral("caio"));
    QTest::mouseClick(childWidget<QPushButton>(window, "BtGravar"), Qt::LeftButton);
    // With the login filled in, the same button that was refused above stores the row as the
    // fourth user.
    QCOMPARE(storedUsers(), 4);
}

// Only "S" counts as an administrator. "P" and "N" stand for other sessions and must give the same
// result as each other.
void TestLoginWindows::registryShowsWhatTheSessionMayNotChange_data() {
    QTest::addColumn<QString>("session");
    QTest::newRow("administrator") << QStringLiteral("S");
    QTest::newRow("personalised") << QStringLiteral("P");
    QTest::newRow("flags never saved, level N") << QStringLiteral("N");
}

// Walks through SUP, ANA and BETO and compares what is enabled with the level of the session. An
// administrator may change all three, though SUP still cannot be deleted. Other sessions may edit
// ANA's row but not her level, and nothing on the rows of administrators.
void TestLoginWindows::registryShowsWhatTheSessionMayNotChange() {
    QFETCH(QString, session);
    const bool administrator = session == QLatin1String("S");
    m_test->unlockUsers();
    // Makes BETO an administrator, so there is one who is not the default administrator. It runs
    // before the registry is created, so the window sees the new level from the start.
    Query::run(m_test->db(), QStringLiteral("UPDATE \"USUARIOS\" SET \"ADMIN\" = 'S' "
                                            "WHERE \"LOGIN\" = 'BETO'"));
    m_test->db().removePasswords();
    UserRegistry registry(m_test->db(), *m_accounts, m_clock, session);
    TFUsuarios window(registry, *m_messages);
    showActive(window);
    auto* name = childWidget<QLineEdit>(window, "EdNome");
    auto* password = childWidget<QLineEdit>(window, "EdSenha");
    auto* excluir = childWidget<QPushButton>(window, "BtExcluir");
    auto* blocked = childWidget<QCheckBox>(window, "CkBloqueado");
    auto* makeAdministrator = childWidget<QRadioButton>(window, "NivelS");
    // One entry per level button, in the order they were added, so a whole group can be compared
    // at once.
    const auto levelsEnabled = [&] {
        QList<bool> enabled;
        for (QRadioButton* level :
             childWidget<QGroupBox>(window, "GrupoNivel")->findChildren<QRadioButton*>())
            enabled << level->isEnabled();
        return enabled;
    };
    // Four copies of the same value, one for each level: all enabled for an administrator, none
    // for others.
    const QList<bool> levelsAsSession(4, administrator);

    // SUP, an administrator: only an administrator edits its row.
    QCOMPARE(name->isEnabled(), administrator);
    QCOMPARE(password->isEnabled(), administrator);
    // Disabled for an administrator too, as SUP is the default administrator.
    QVERIFY(!excluir->isEnabled());

    // ANA, of level "V": her row is open to edit, her level only to an administrator.
    QTest::mouseClick(childWidget<QToolButton>(window, "NavProximo"), Qt::LeftButton);
    QCOMPARE(name->text(), QStringLiteral("ANA"));
    QVERIFY(name->isEnabled());
    QVERIFY(password->isEnabled());
    QVERIFY(blocked->isEnabled());
    QVERIFY(excluir->isEnabled());
    QCOMPARE(levelsEnabled(), levelsAsSession);
    // For other sessions the button is disabled, so the click changes nothing: the level stays
    // unchecked, and with no edit Gravar stays disabled too.
    tick(makeAdministrator);
    QCOMPARE(makeAdministrator->isChecked(), administrator);
    auto* gravar = childWidget<QPushButton>(window, "BtGravar");
    QCOMPARE(gravar->isEnabled(), administrator);
    // Clicked in every session. Where the button is disabled this does nothing, and the query
    // below still finds "V".
    QTest::mouseClick(gravar, Qt::LeftButton);
    m_test->unlockUsers();
    QCOMPARE(Query::scalar(m_test->db(),
                           QStringLiteral("SELECT \"ADMIN\" FROM \"USUARIOS\" WHERE \"ID\" = :id"),
                           {{QStringLiteral("id"), m_ana}})
                 .toString(),
             administrator ? QStringLiteral("S") : QStringLiteral("V"));

    // BETO, an administrator: read-only to anyone else.
    QTest::mouseClick(childWidget<QToolButton>(window, "NavProximo"), Qt::LeftButton);
    QCOMPARE(name->text(), QStringLiteral("BETO"));
    // The delete button is in the list this time: BETO is not the default administrator, so an
    // administrator may delete him.
    for (QWidget* control : std::initializer_list<QWidget*>{
             name, childWidget<QLineEdit>(window, "EdLogin"), password, blocked, excluir})
        QCOMPARE(control->isEnabled(), administrator);
    QCOMPARE(levelsEnabled(), levelsAsSession);
}

// ---- TFAlteraSenha --------------------------------------------------------------------------

void TestLoginWindows::passwordChange_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("repeated");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focus"); // empty: the window closed
    QTest::newRow("wrong current password") << "abd"
                                            << "nova"
                                            << "nova"
                                            << "Senha Atual Incorreta"
                                            << "Erro"
                                            << "SenhaAtual";
    // The current password is right here; the two new ones differ in the last letter, and the
    // focus goes to the first of them.
    QTest::newRow("new passwords differ") << "abc"
                                          << "nova"
                                          << "novo"
                                          << "A Nova Senha não confere com Repetir Nova Senha!"
                                          << "Erro"
                                          << "NovaSenha";
    // The boxes turn what is typed into small letters. "ABC" therefore matches the stored "abc",
    // and "NOVA" and "nova" count as equal.
    QTest::newRow("typed in upper case, changed") << "ABC"
                                                  << "NOVA"
                                                  << "nova"
                                                  << "Senha Alterada com Sucesso!"
                                                  << "Confiração"
                                                  << "";
}

// The focus column decides which outcome is checked. After either one a real login shows which
// password is now in force.
void TestLoginWindows::passwordChange() {
    QFETCH(QString, current);
    QFETCH(QString, fresh);
    QFETCH(QString, repeated);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QString, focus);
    // A row without a focus name is the successful one, so it expects the information icon and the
    // others the error icon.
    m_messages->expect(text, title,
                       focus.isEmpty() ? Messages::Icon::Information : Messages::Icon::Error);
    TFAlteraSenha window(*m_accounts, *m_messages, QStringLiteral("ANA"));
    showActive(window);
    QCOMPARE(window.windowTitle(), QStringLiteral("Alteração de Senha"));
    auto* currentBox = childWidget<QLineEdit>(window, "SenhaAtual");
    typeText(currentBox, current);
    typeText(childWidget<QLineEdit>(window, "NovaSenha"), fresh);
    typeText(childWidget<QLineEdit>(window, "RepetirNovaSenha"), repeated);
    QTest::mouseClick(childWidget<QPushButton>(window, "BtOk"), Qt::LeftButton);
    QVERIFY(m_messages->done());
    if (focus.isEmpty()) {
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Accepted));
        // The typed password is cleared when the window closes on success.
        QCOMPARE(currentBox->text(), QString());
        QVERIFY(m_accounts->login(QStringLiteral("ANA"), QStringLiteral("nova")).user);
    } else {
        QVERIFY(window.isVisible());
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        // After a refusal the old password must still let ANA in, so nothing was stored.
        QVERIFY(m_accounts->login(QStringLiteral("ANA"), QStringLiteral("abc")).user);
    }
}

// ---- PermissionPanel ------------------------------------------------------------------------

void TestLoginWindows::permissionPanelCaptions() {
    PermissionFlags flags(m_test->db());
    PermissionPanel panel(flags, *m_messages);
    QCOMPARE(panel.objectName(), QStringLiteral("Pan_premissao"));
    QVERIFY(panel.findChild<QLabel*>(QStringLiteral("LbTitulo"))->text() ==
            QStringLiteral("Permissões dos Usuários Secundários"));
    // Builds one list per group: first the title, then "name=caption" for each box in the order it
    // was added. A single comparison thus covers the object names, the captions and the order, for
    // example "Flag12=Vender".
    const auto captions = [&](const char* groupName) {
        auto* group = childWidget<QGroupBox>(panel, groupName);
        QStringList list{group->title()};
        for (QCheckBox* box : group->findChildren<QCheckBox*>())
            list << box->objectName() + QLatin1Char('=') + box->text();
        return list;
    };
    // The numbers do not run through: 18 is in this group and there is no Flag13 in either one.
    // Eight boxes here and nine in the next group make seventeen.
    QCOMPARE(
        captions("GrupoVizualizar"),
        QStringList({QStringLiteral("Vizualizar : "), QStringLiteral("Flag01=Botão Relatórios"),
                     QStringLiteral("Flag02=Botão Fornecedores"),
                     QStringLiteral("Flag03=Menu Administrativo"),
                     QStringLiteral("Flag04=Menu Controle de Acesso"),
                     QStringLiteral("Flag05=Menu Configurações"),
                     QStringLiteral("Flag06=Menu Empresa"), QStringLiteral("Flag07=Menu Produtos"),
                     QStringLiteral("Flag18=Menu Contas")}));
    QCOMPARE(captions("GrupoCadastroPermitir"),
             QStringList({QStringLiteral("Cadastro Permitir:"),
                          QStringLiteral("Flag08=Cadastrar / Alterar Funcionários"),
                          QStringLiteral("Flag09=Cadastrar / Alterar Fornecedores"),
                          QStringLiteral("Flag10=Cadastro de Categorias"),
                          QStringLiteral("Flag11=Alterar Senha de Acesso"),
                          QStringLiteral("Flag12=Vender"),
                          QStringLiteral("Flag14=Cadastro de Cargo / Função"),
                          QStringLiteral("Flag15=Menu Ferramentas Sistema"),
                          QStringLiteral("Flag16=Menu Backup"),
                          QStringLiteral("Flag17=Ordem de Serviço")}));
    QCOMPARE(childWidget<QPushButton>(panel, "BtSalvarTestar")->text(),
             QStringLiteral("Salvar / Testar"));
    QCOMPARE(childWidget<QPushButton>(panel, "BtSair")->text(), QStringLiteral("Sair"));
}

// Saving must do two things: write the flags to the table and send the same flags out through
// applyRequested. One box is changed, so a mix-up between flags would show.
void TestLoginWindows::permissionPanelSaveAppliesTheFlags() {
    PermissionFlags flags(m_test->db());
    // Set before the panel is shown, since only an administrator may change the boxes.
    flags.setSessionLevel(QStringLiteral("S"));
    PermissionPanel panel(flags, *m_messages);
    QSignalSpy applied(&panel, &PermissionPanel::applyRequested);
    showActive(panel);
    // Never saved: every flag counts as set and shows ticked.
    for (QCheckBox* box : panel.findChildren<QCheckBox*>())
        QVERIFY(box->isChecked());
    tick(childWidget<QCheckBox>(panel, "Flag12"));
    QTest::mouseClick(childWidget<QPushButton>(panel, "BtSalvarTestar"), Qt::LeftButton);
    QCOMPARE(applied.count(), 1);
    // The first argument of the first signal: a map from the flag's number, such as "12" for the
    // box Flag12, to its state.
    const QVariantMap sent = applied.at(0).at(0).toMap();
    // One entry for each of the seventeen boxes, not just for the one that changed.
    QCOMPARE(sent.size(), 17);
    // Each value must be true except that of "12", whose tick was taken off.
    for (auto it = sent.cbegin(); it != sent.cend(); ++it)
        QCOMPARE(it.value().toBool(), it.key() != QLatin1String("12"));
    // All flags share one row, with a column per flag named by its number. The first save has to
    // create that row, as the table starts empty.
    QCOMPARE(
        Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"Checkbox\"")).toInt(),
        1);
    QCOMPARE(Query::scalar(m_test->db(), QStringLiteral("SELECT \"12\" FROM \"Checkbox\"")).toInt(),
             0);
    QCOMPARE(Query::scalar(m_test->db(), QStringLiteral("SELECT \"01\" FROM \"Checkbox\"")).toInt(),
             1);
    QVERIFY(panel.isVisible());
}

// Closing with BtSair does not save, but the change is not lost either: it stays in the
// PermissionFlags object, which already answers with the new value.
void TestLoginWindows::permissionPanelSairLeavesTicksPending() {
    PermissionFlags flags(m_test->db());
    flags.setSessionLevel(QStringLiteral("S"));
    PermissionPanel panel(flags, *m_messages);
    QSignalSpy closed(&panel, &PermissionPanel::closeRequested);
    QSignalSpy applied(&panel, &PermissionPanel::applyRequested);
    showActive(panel);
    tick(childWidget<QCheckBox>(panel, "Flag01"));
    QTest::mouseClick(childWidget<QPushButton>(panel, "BtSair"), Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(applied.count(), 0);
    QVERIFY(!panel.isVisible());
    QVERIFY(flags.isPending());
    QVERIFY(!flags.isSet(QStringLiteral("01")));
    // Null and not 0: nothing was ever saved, so the query finds no stored value at all.
    QVERIFY(
        Query::scalar(m_test->db(), QStringLiteral("SELECT \"01\" FROM \"Checkbox\"")).isNull());
    showActive(panel);
    // The panel takes its ticks from the flags object when it is shown again, so the unsaved
    // change reappears.
    QVERIFY(!childWidget<QCheckBox>(panel, "Flag01")->isChecked());
}

// A session that is not an administrator's can look at the flags and leave the panel, nothing
// more. The test clicks on the disabled controls to see that no change gets through to the flags,
// the signal or the table.
void TestLoginWindows::permissionPanelIsReadOnlyToOthers() {
    PermissionFlags flags(m_test->db());
    flags.setSessionLevel(QStringLiteral("P"));
    PermissionPanel panel(flags, *m_messages);
    QSignalSpy applied(&panel, &PermissionPanel::applyRequested);
    showActive(panel);
    auto* save = childWidget<QPushButton>(panel, "BtSalvarTestar");
    QVERIFY(!save->isEnabled());
    for (QCheckBox* box : panel.findChildren<QCheckBox*>()) {
        QVERIFY(box->isChecked()); // never saved: every flag counts as set
        QVERIFY(!box->isEnabled());
    }
    tick(childWidget<QCheckBox>(panel, "Flag04"));
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(applied.count(), 0);
    QVERIFY(!flags.isPending());
    // Still set, as a flag that was never saved counts as set and the click could not take it off.
    QVERIFY(flags.isSet(QStringLiteral("04")));
    QCOMPARE(
        Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"Checkbox\"")).toInt(),
        0);
    QVERIFY(childWidget<QPushButton>(panel, "BtSair")->isEnabled());

    // Shown again to an administrator, the panel is editable.
    panel.hide();
    // The level changes while the panel is hidden. Showing it again is what must bring the
    // controls up to date, without building a new panel.
    flags.setSessionLevel(QStringLiteral("S"));
    showActive(panel);
    QVERIFY(save->isEnabled());
    QVERIFY(childWidget<QCheckBox>(panel, "Flag04")->isEnabled());
}

// The tests use widgets, so this main creates a full QApplication. The moc file is included below
// because the class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestLoginWindows)
#include "tst_loginwindows.moc"
