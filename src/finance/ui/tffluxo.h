#pragma once

#include <QDialog>

#include "finance/core/cashflow.h"
#include "reporting/ui/reportpreview.h"

#include <functional>

class MaskedTableModel;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableView;
class ReportDefinition;
class ReverseTableModel;
struct AppContext;

// "FLUXO DE CAIXA": the entries and exits of a period, their totals and balance, the
// service-order and sales sub-totals with their drill-downs to the items, four reports and the
// coupon on the receipt printer. Each time the window becomes active it shows today's figures.
// It only reads.
class TFFluxo : public QDialog {
    Q_OBJECT

public:
    using Preview = std::function<void(const ReportDefinition&)>;

    explicit TFFluxo(AppContext& context, QWidget* parent = nullptr);
    ~TFFluxo() override;

    CashFlow& flow() { return m_flow; }
    void setPreview(Preview preview) { m_preview = std::move(preview); }
    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildPeriod();
    QWidget* buildLists();
    QWidget* buildDrillDown();
    QWidget* buildTotals();
    QWidget* buildDetails();
    QWidget* buildButtons();
    QTableView* grid(const char* name);

    // Reads the two dates and shows the period's figures; nothing changes when a date is blank
    // or typed wrong.
    void recompute();
    void showFigures();
    void setDates(const QDate& from, const QDate& to);
    void uncheckPeriodChoices();
    void openDrillDown(CashFlow::Mode mode);
    void openItems(const QModelIndex& index);
    void print(int kind);
    void printCoupon();
    bool run(const std::function<void()>& command);

    AppContext& m_context;
    CashFlow m_flow;
    Preview m_preview;
    bool m_closing = false;

    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QGroupBox* m_periodChoices = nullptr;
    QButtonGroup* m_periodGroup = nullptr;
    QRadioButton* m_currentMonth = nullptr;
    QRadioButton* m_today = nullptr;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_listsPage = nullptr;
    QWidget* m_drillDownPage = nullptr;
    QTableView* m_entries = nullptr;
    QTableView* m_exits = nullptr;
    MaskedTableModel* m_entriesModel = nullptr;
    MaskedTableModel* m_exitsModel = nullptr;
    QLabel* m_entriesTotal = nullptr;
    QLabel* m_exitsTotal = nullptr;
    QLabel* m_balance = nullptr;
    QLabel* m_ordersTotal = nullptr;
    QLabel* m_salesTotal = nullptr;
    QLabel* m_generalTotal = nullptr;
    QLabel* m_drillDownCaption = nullptr;
    QTableView* m_drillDown = nullptr;
    ReverseTableModel* m_salesModel = nullptr;
    ReverseTableModel* m_ordersModel = nullptr;
    QGroupBox* m_itemsPanel = nullptr;
    QTableView* m_items = nullptr;
    MaskedTableModel* m_saleItemsModel = nullptr;
    MaskedTableModel* m_orderItemsModel = nullptr;
    QPushButton* m_thermal = nullptr;
};
