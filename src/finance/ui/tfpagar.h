#pragma once

#include "finance/ui/ledgerwindow.h"

class QCalendarWidget;
class QPushButton;
class QToolButton;

// "Saídas do Caixa": the payables, with the list order choice, the calendar and the list on the
// receipt printer (also Shift+F1).
class Tfpagar : public LedgerWindow {
    Q_OBJECT

public:
    explicit Tfpagar(AppContext& context, QWidget* parent = nullptr);

private:
    void tabChanged(int index) override;
    bool handleKey(QObject* watched, int key, Qt::KeyboardModifiers modifiers) override;
    void toggleCalendar();
    void hideCalendar();
    void printThermal();
    void openAllInSearch();

    QWidget* m_calendarPanel = nullptr;
    QCalendarWidget* m_calendar = nullptr;
    QToolButton* m_calendarButton = nullptr;
    QPushButton* m_thermal = nullptr;
};
