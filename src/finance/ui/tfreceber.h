/*
 * Declares the receivables window, which extends the shared ledger window with service orders, a
 * loan calculator and an instalment panel. Each of the three is created by its own build function
 * during construction and then reached through the widget pointers below. The working state sits
 * in the two value members, while the widgets belong to Qt's parent tree.
 */
#pragma once

#include "finance/core/instalmentplan.h"
#include "finance/core/orderstoreceive.h"
#include "finance/ui/ledgerwindow.h"

class PopupComboBox;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;
class MaskedTableModel;

// "Entradas do Caixa": the receivables, with the service orders to receive on a tab of their
// own.
class Tfreceber : public LedgerWindow {
    Q_OBJECT

public:
    explicit Tfreceber(AppContext& context, QWidget* parent = nullptr);
    ~Tfreceber() override;

    OrdersToReceive& orders() { return m_orders; }
    void done(int result) override;

private:
    QWidget* buildOrdersTab();
    QWidget* buildCalculator();
    void calculate();
    QWidget* buildInstalments();
    void openInstalments();
    void closeInstalments();
    void generateInstalments();
    void printBooklet();
    void chooseEntry(InstalmentPlan::Entry entry);
    void focusMoved(QWidget* from, QWidget* to);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showOrder();
    void settleOrder();
    void tabChanged(int index) override;

    OrdersToReceive m_orders;
    // Remembers the down-payment choice and the count between events; the other values arrive when
    // the instalments are generated.
    InstalmentPlan m_plan;
    QWidget* m_ordersTab = nullptr;
    QTableView* m_ordersGrid = nullptr;
    // A child of the window, yet deleted by hand in the destructor because it reads the cursor of
    // m_orders.
    MaskedTableModel* m_ordersModel = nullptr;
    QLabel* m_orderNumber = nullptr;
    QLabel* m_orderCustomer = nullptr;
    QLabel* m_orderTotal = nullptr;
    QToolButton* m_calculatorButton = nullptr;
    // In fact a QFrame, which is why buildCalculator() casts it to set the frame shape.
    QWidget* m_calculator = nullptr;
    QLineEdit* m_months = nullptr;
    QLineEdit* m_rate = nullptr;
    QLineEdit* m_loan = nullptr;
    QLineEdit* m_instalmentValue = nullptr;
    QGroupBox* m_instalments = nullptr;
    QGroupBox* m_entryGroup = nullptr;
    QButtonGroup* m_entryChoices = nullptr;
    QLabel* m_entrySummary = nullptr;
    QLineEdit* m_count = nullptr;
    QLineEdit* m_instalmentAmount = nullptr;
    QLineEdit* m_startDate = nullptr;
    QLineEdit* m_document = nullptr;
    PopupComboBox* m_customer = nullptr;
    QLineEdit* m_instalmentReference = nullptr;
    QLineEdit* m_instalmentNotes = nullptr;
};
