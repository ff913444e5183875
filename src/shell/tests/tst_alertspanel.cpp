/*
 * Drives the alerts panel as a user would and checks what its widgets show: captions, headings,
 * totals, the countdown and the error box. The panel lives in a host window over a fresh database,
 * with a clock fixed on one day, so due dates can be given as offsets from that day. Widgets are
 * found by object name, which makes those names part of what the tests rely on. Timer ticks are
 * fired by hand instead of being waited for. After each test, cleanup() also checks that the
 * scripted messages were used up.
 */
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "data/databaseerror.h"
#include "shell/ui/alertspanel.h"
#include "support/builders.h"
#include "support/childwidget.h"
#include "support/fixedclock.h"
#include "support/recordingmessages.h"
#include "support/testdatabase.h"

#include <memory>

namespace {

const QDate Today(2026, 12, 18);

} // namespace

class TestAlertsPanel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The database and the messages come first because the panel is constructed with both of them.
    void init() {
        m_test = std::make_unique<TestDatabase>();
        m_messages = std::make_unique<RecordingMessages>();
        m_host = std::make_unique<QWidget>();
        m_host->resize(1024, 768);
        // The host is the parent and owns the panel, so m_panel must not be deleted here and is
        // valid only as long as the host.
        m_panel = new AlertsPanel(m_test->db(), m_clock, *m_messages, m_host.get());
        m_panel->setGeometry(m_host->rect());
        m_host->show();
    }
    // The host goes first: deleting it deletes the panel, which was built on the messages and the
    // database released after it.
    void cleanup() {
        QVERIFY2(m_messages->done(), qPrintable(m_messages->pending()));
        m_host.reset();
        m_messages.reset();
        m_test.reset();
    }

    void captionsHeadingsAndTotals_data();
    void captionsHeadingsAndTotals();
    void countdownCancelarAndFechar();
    void databaseFaultShowsTheErrorBox();

private:
    QString tabText(const char* tabs, int index) const {
        return childWidget<QTabWidget>(*m_panel, tabs)->tabText(index);
    }
    // Whether the bars, their labels and the "Cancelar" buttons are shown; widgets on the tab
    // not in front count as shown unless hidden themselves.
    QList<bool> countdownControlsShown() const {
        // Six entries, one for each name below, so callers compare with QList<bool>(6, true) or
        // QList<bool>(6, false) to require that the controls appear and vanish together.
        QList<bool> shown;
        for (const char* name : {"LabFechandoPagar", "LabFechandoReceber", "BarPagar", "BarReceber",
                                 "BtCancelarPagar", "BtCancelarReceber"})
            shown << !childWidget<QWidget>(*m_panel, name)->isHidden();
        return shown;
    }
    // Invokes the timer's signal by name, so the ticks come at once and need no waiting for the
    // real interval. A failing QVERIFY in here returns from this helper only; the calling test
    // runs on, though it is marked as failed.
    void timeout(int times) {
        auto* timer = m_panel->findChild<QTimer*>(QStringLiteral("TimerAvisos"));
        QVERIFY(timer);
        for (int i = 0; i < times; ++i)
            QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    }

    std::unique_ptr<TestDatabase> m_test;
    // Nine o'clock on Today; the due dates in the tests are counted from the same constant.
    FixedClock m_clock{QDateTime(Today, QTime(9, 0))};
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<QWidget> m_host;
    AlertsPanel* m_panel = nullptr;
};

void TestAlertsPanel::captionsHeadingsAndTotals_data() {
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QString>("totalBox");
    QTest::addColumn<QString>("total");

    QTest::newRow("payables due today")
        << "GridPagarHoje"
        << QStringList{QStringLiteral("Vencimento"), QStringLiteral("Nome (Credor)"),
                       QStringLiteral("Referência"), QStringLiteral("Valor Documento")}
        << "TotalPagarHoje" << QStringLiteral("R$ 1.234,50");
    QTest::newRow("overdue payables")
        << "GridPagarVencidas"
        << QStringList{QStringLiteral("Venceu Dia"), QStringLiteral("Nome (Credor)"),
                       QStringLiteral("Referência"), QStringLiteral("Valor Documento")}
        << "TotalPagarVencidas" << QStringLiteral("R$ 20,00");
    QTest::newRow("receivables due today")
        << "GridReceberHoje"
        << QStringList{QStringLiteral("Vencimento"), QStringLiteral("Nome"),
                       QStringLiteral("Referência"), QStringLiteral("Valor Documento")}
        << "TotalReceberHoje" << QStringLiteral("R$ 30,00");
    // The headings are compared letter by letter, so the spellings "Nome(Credor)" and
    // "Valordocumento", which differ from the other rows, are pinned as well.
    QTest::newRow("overdue receivables")
        << "GridReceberVencidas"
        << QStringList{QStringLiteral("Vencimento"), QStringLiteral("Nome(Credor)"),
                       QStringLiteral("Referência"), QStringLiteral("Valordocumento")}
        << "TotalReceberVencidas" << QStringLiteral("R$ 40,00");
}

void TestAlertsPanel::captionsHeadingsAndTotals() {
    QFETCH(QString, grid);
    QFETCH(QStringList, headings);
    QFETCH(QString, totalBox);
    QFETCH(QString, total);

    Builders builders(m_test->db());
    // The day offset chooses the list: 0 is due today, -1 is overdue since yesterday.
    const auto add = [&](bool payable, int dueInDays, double amount) {
        const QVariantMap fields{{QStringLiteral("DataVencimento"), Today.addDays(dueInDays)},
                                 {QStringLiteral("Valordocumento"), amount}};
        payable ? builders.payable(fields) : builders.receivable(fields);
    };
    // One document for each of the four lists, with four different amounts, so a total landing in
    // the wrong box is noticed. The first also covers the format: 1234.5 must appear as "R$
    // 1.234,50".
    add(true, 0, 1234.5);
    add(true, -1, 20);
    add(false, 0, 30);
    add(false, -1, 40);

    // The host is already shown and would have brought up an ordinary child with it, so the panel
    // must keep itself hidden until asked for.
    QVERIFY(m_panel->isHidden());
    m_panel->showOnRequest();
    QVERIFY(m_panel->isVisible());

    QCOMPARE(tabText("PageAvisos", 0), QStringLiteral("Contas á Pagar"));
    QCOMPARE(tabText("PageAvisos", 1), QStringLiteral("Contas a Receber"));
    QCOMPARE(tabText("PagePagarVencidas", 0), QStringLiteral("Contas a Pagar Vencidas"));
    QCOMPARE(tabText("PageReceberVencidas", 0), QStringLiteral("Contas a Receber Vencidas"));
    QCOMPARE(childWidget<QLabel>(*m_panel, "LabPagarHoje")->text(),
             QStringLiteral(" Contas a Pagar Vencendo Hoje"));
    QCOMPARE(childWidget<QLabel>(*m_panel, "LabReceberHoje")->text(),
             QStringLiteral("  Contas a Receber Vencendo Hoje"));
    for (const char* name : {"LabFechandoPagar", "LabFechandoReceber"})
        QCOMPARE(childWidget<QLabel>(*m_panel, name)->text(), QStringLiteral("Fechando Aviso ..."));
    for (const char* name : {"BtCancelarPagar", "BtCancelarReceber"})
        QCOMPARE(childWidget<QPushButton>(*m_panel, name)->text(), QStringLiteral("Cancelar"));
    for (const char* name : {"BtFecharPagar", "BtFecharReceber"})
        QCOMPARE(childWidget<QPushButton>(*m_panel, name)->text(), QStringLiteral("Fechar"));
    // The range matches the countdown, which takes five ticks from an empty bar to a full one.
    for (const char* name : {"BarPagar", "BarReceber"}) {
        QCOMPARE(childWidget<QProgressBar>(*m_panel, name)->minimum(), 0);
        QCOMPARE(childWidget<QProgressBar>(*m_panel, name)->maximum(), 5);
    }

    // The temporary byte array lives until the end of this statement, so the pointer is valid for
    // the whole lookup.
    auto* view = childWidget<QTableView>(*m_panel, grid.toLatin1().constData());
    QVERIFY(view);
    QStringList shown;
    for (int column = 0; column < view->model()->columnCount(); ++column)
        shown << view->model()->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(shown, headings);
    // One row out of the four documents entered: what is due today must not turn up among the
    // overdue, nor a payable among the receivables.
    QCOMPARE(view->model()->rowCount(), 1);
    QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    auto* box = childWidget<QLineEdit>(*m_panel, totalBox.toLatin1().constData());
    QVERIFY(box->isReadOnly());
    QCOMPARE(box->text(), total);
}

void TestAlertsPanel::countdownCancelarAndFechar() {
    // A single receivable, two days overdue, and no payable, so the receivables tab must come to
    // the front and both payable totals must read zero.
    Builders(m_test->db()).receivable({{QStringLiteral("DataVencimento"), Today.addDays(-2)}});
    QSignalSpy visibility(m_panel, &AlertsPanel::visibilityChanged);
    auto* timer = m_panel->findChild<QTimer*>(QStringLiteral("TimerAvisos"));

    m_panel->showAfterLogin();
    QVERIFY(m_panel->isVisible());
    QCOMPARE(childWidget<QTabWidget>(*m_panel, "PageAvisos")->currentWidget()->objectName(),
             QStringLiteral("TabReceber"));
    QCOMPARE(childWidget<QLineEdit>(*m_panel, "TotalPagarHoje")->text(), QStringLiteral("R$ 0,00"));
    QCOMPARE(childWidget<QLineEdit>(*m_panel, "TotalPagarVencidas")->text(),
             QStringLiteral("R$ 0,00"));
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 2500);
    QCOMPARE(countdownControlsShown(), QList<bool>(6, true));

    // The second bar runs one step ahead of the first, so two ticks leave them at 2 and 3.
    timeout(2);
    QCOMPARE(childWidget<QProgressBar>(*m_panel, "BarPagar")->value(), 2);
    QCOMPARE(childWidget<QProgressBar>(*m_panel, "BarReceber")->value(), 3);
    // "Cancelar" stops the timer and hides the bars but leaves the panel open; closing it takes
    // "Fechar".
    QTest::mouseClick(childWidget<QPushButton>(*m_panel, "BtCancelarReceber"), Qt::LeftButton);
    QVERIFY(!timer->isActive());
    QCOMPARE(countdownControlsShown(), QList<bool>(6, false));
    QVERIFY(m_panel->isVisible());
    QTest::mouseClick(childWidget<QPushButton>(*m_panel, "BtFecharReceber"), Qt::LeftButton);
    QVERIFY(m_panel->isHidden());

    // The next login continues from the position reached, without the bars.
    m_panel->showAfterLogin();
    QVERIFY(m_panel->isVisible());
    QVERIFY(timer->isActive());
    QCOMPARE(countdownControlsShown(), QList<bool>(6, false));
    // The position was 2 when the countdown was cancelled. Two more ticks bring it to 4 with the
    // panel still open, and the third reaches 5 and closes it.
    timeout(2);
    QVERIFY(m_panel->isVisible());
    timeout(1);
    QVERIFY(m_panel->isHidden());
    QVERIFY(!timer->isActive());
    // Shown by the first login, hidden by "Fechar", shown by the second login and hidden by the
    // last tick: four changes, the last one carrying false.
    QCOMPARE(visibility.size(), 4);
    QCOMPARE(visibility.last().at(0).toBool(), false);
}

void TestAlertsPanel::databaseFaultShowsTheErrorBox() {
    // Without the payables table the check cannot read its lists, which gives a real database
    // error to report.
    QVERIFY(QSqlQuery(m_test->db().connection()).exec(QStringLiteral("DROP TABLE \"tbpagar\"")));
    QString text;
    // The wording of the error comes from the database, so it is taken from a first failing check
    // and not written into the test.
    try {
        m_panel->alerts().checkOnRequest();
    } catch (const DatabaseError& e) {
        text = e.message();
    }
    QVERIFY(!text.isEmpty());

    m_messages->expect(text, QStringLiteral("Erro"), Messages::Icon::Error);
    // Unlike the direct check above, this call must not let the exception out: the panel turns it
    // into the error box and stays hidden.
    m_panel->showOnRequest();
    QVERIFY(m_messages->done());
    QVERIFY(m_panel->isHidden());
}

// Widgets need a full QApplication, which this main creates.
QTEST_MAIN(TestAlertsPanel)
#include "tst_alertspanel.moc"
