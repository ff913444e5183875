#pragma once

#include <QFrame>
#include <QTimer>

#include "shell/core/duealerts.h"

#include <functional>

class Clock;
class Database;
class Messages;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;

// The due-account alert panel that the main window lays over its client area. It is hidden
// until a check finds something (or "Ver Avisos" asks for it) and hides itself again. Create it
// with the main window: the reference day of the alerts is fixed then.
class AlertsPanel : public QFrame {
    Q_OBJECT

public:
    AlertsPanel(Database& db, const Clock& clock, Messages& messages, QWidget* parent = nullptr);

    // After each successful login: shows the panel with its countdown when something is due.
    void showAfterLogin();
    // "Ver Avisos": shows the panel without countdown until "Fechar".
    void showOnRequest();

    DueAlerts& alerts() { return m_alerts; }

Q_SIGNALS:
    void visibilityChanged(bool shown);

private:
    // The controls of one tab that follow the state.
    struct Side {
        QLineEdit* dueTodayTotal = nullptr;
        QLineEdit* overdueTotal = nullptr;
        QLabel* closingLabel = nullptr;
        QProgressBar* bar = nullptr;
        QPushButton* cancel = nullptr;
    };
    struct SideNames;

    Side buildSide(const SideNames& names, DueAlerts::List dueToday, DueAlerts::List overdue);
    QTableView* grid(const QString& name, DueAlerts::List list);
    QLineEdit* totalBox(const QString& name);
    // Runs an alerts step at the window boundary: a database fault shows the error box.
    void guarded(const std::function<void()>& step);
    void showState();

    DueAlerts m_alerts;
    Messages& m_messages;
    QTimer m_timer;
    QTabWidget* m_tabs = nullptr;
    Side m_payables;
    Side m_receivables;
};
