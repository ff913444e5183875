#pragma once

#include <QDialog>

#include "registries/core/customerpick.h"

class CustomerPickReceiver;
class Database;
class ElidedLabel;
class Messages;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TableModel;

// The customer picker window of the till (TF_Pesquisa) and the service order screen
// (TFPesquisaOS). Typing in the name box moves to the nearest name; a click on a row, Enter in
// the grid or the name box, and "Inserir (F3)" or F3 choose the current customer, hand it to the
// receiver and close; Esc closes without a choice. Open it modally with exec(): it returns
// Accepted after a choice. A host screen is the receiver:
//
//     void TFormFrenteCaixa::takeCustomer(const CustomerPick::Customer& customer) {
//         CustomerPick::copyInto(m_sales, customer, CustomerPick::Mode::Till);
//     }
//     void TFormFrenteCaixa::focusAfterPick(CustomerPick::Focus focus) {
//         const bool seller = focus == CustomerPick::Focus::SellerCode;
//         (seller ? m_sellerCode : m_customerCode)->setFocus();
//         (seller ? m_sellerCode : m_customerName)->selectAll();
//     }
//     TF_Pesquisa(m_context.db, m_context.messages, *this, this).exec(); // "Buscar (F8)"
class CustomerPicker : public QDialog {
    Q_OBJECT

public:
    CustomerPicker(Database& db, Messages& messages, CustomerPick::Mode mode,
                   CustomerPickReceiver& receiver, QWidget* parent = nullptr);
    ~CustomerPicker() override;

    CustomerPick& pick() { return m_pick; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* searchGroup();
    QWidget* selectedGroup();
    void buildGrid();
    void searchTyped(const QString& text);
    void showCurrent(int row);
    void choose(CustomerPick::Trigger trigger);

    Messages& m_messages;
    CustomerPick m_pick;
    TableModel* m_model = nullptr;
    QLineEdit* m_nameBox = nullptr;
    QPushButton* m_insert = nullptr;
    QLabel* m_selectedCode = nullptr;
    ElidedLabel* m_selectedName = nullptr;
    QTableView* m_grid = nullptr;
};
