#pragma once

#include "finance/core/orderstoreceive.h"
#include "finance/ui/ledgerwindow.h"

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
    void showOrder();
    void settleOrder();
    void tabChanged(int index) override;

    OrdersToReceive m_orders;
    QWidget* m_ordersTab = nullptr;
    QTableView* m_ordersGrid = nullptr;
    MaskedTableModel* m_ordersModel = nullptr;
    QLabel* m_orderNumber = nullptr;
    QLabel* m_orderCustomer = nullptr;
    QLabel* m_orderTotal = nullptr;
    QToolButton* m_calculatorButton = nullptr;
    QWidget* m_calculator = nullptr;
    QLineEdit* m_months = nullptr;
    QLineEdit* m_rate = nullptr;
    QLineEdit* m_loan = nullptr;
    QLineEdit* m_instalmentValue = nullptr;
};
