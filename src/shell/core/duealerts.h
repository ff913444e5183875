#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <memory>

class Clock;
class Cursor;
class Database;
class TableModel;

// The due-account alerts of the main window: four lists of unpaid documents (payables and
// receivables due on the reference day or before it) with their totals, which tab of the alert
// panel to show after a login, and the countdown that closes the panel by itself.
//
// The reference day is today's date when the object is made (with the main window) and stays so
// for the whole run, past midnight too. The countdown is a state machine driven by tick(); the
// window's timer calls it while isCounting(). The bar positions live as long as this object, so a
// later login continues from where the previous countdown stopped.
//
// Database faults throw DatabaseError. A fault while a total is being summed leaves that total
// at the sum reached so far; the lists and totals not yet computed keep their previous state.
class DueAlerts {
public:
    enum class List { PayablesDueToday, OverduePayables, ReceivablesDueToday, OverdueReceivables };
    static constexpr int ListCount = 4;
    enum class Tab { Payables, Receivables };

    static constexpr int BarMaximum = 5;
    static constexpr int TickMilliseconds = 2500;

    DueAlerts(Database& db, const Clock& clock);
    ~DueAlerts();
    DueAlerts(const DueAlerts&) = delete;
    DueAlerts& operator=(const DueAlerts&) = delete;

    QDate referenceDay() const { return m_referenceDay; }

    // The rows of a list, for its grid; the model carries the list's column headings.
    Cursor& cursor(List list) const;
    TableModel& model(List list) const;
    double total(List list) const;
    // "R$ 1.234,50".
    QString totalText(List list) const;

    // After a login: the four lists and totals, then the decision. When something is due the
    // panel shows on the payables tab (the receivables tab when only receivables are due) and the
    // countdown runs; returns whether it shows. With nothing due nothing else changes.
    bool checkAfterLogin();
    // "Ver Avisos": the four lists and totals, the panel on the tab last shown, no countdown.
    void checkOnRequest();

    // The operator chose a tab: the lists are read again; the totals stay as computed.
    void selectTab(Tab tab);
    void refresh();

    void tick();
    // "Cancelar": the countdown stops and its controls hide; the panel stays.
    void cancelCountdown();
    // "Fechar". A running countdown keeps running, hidden.
    void close();

    bool isShown() const { return m_shown; }
    Tab tab() const { return m_tab; }
    bool isCounting() const { return m_counting; }
    // The bars, their "Fechando Aviso ..." labels and "Cancelar" buttons.
    bool countdownControlsVisible() const { return m_countdownControlsVisible; }
    int firstBar() const { return m_firstBar; }
    int secondBar() const { return m_secondBar; }

private:
    struct Sheet;

    Sheet& sheet(List list) const;
    void computeAll();
    void applyFilter(List list);
    void computeTotal(List list);
    bool isZero(List list) const;

    QDate m_referenceDay;
    std::array<std::unique_ptr<Sheet>, ListCount> m_sheets;

    bool m_shown = false;
    Tab m_tab = Tab::Payables;
    bool m_counting = false;
    bool m_countdownControlsVisible = true;
    int m_firstBar = 0;
    int m_secondBar = 0;
};
