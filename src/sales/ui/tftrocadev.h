#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include "sales/core/exchangevoucher.h"

#include <functional>
#include <memory>

struct AppContext;
class Exchange;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class TableModel;

// "Troca & Devoluções": goods brought back after a sale. The operator finds the sale by its
// number, removes returned lines or cancels the whole sale, and may print a credit voucher from
// the voucher panel. The rules are Exchange's and ExchangeVoucher's; the window shows the sale
// and passes on what is typed.
class TFTrocaDev : public QDialog {
    Q_OBJECT

public:
    explicit TFTrocaDev(AppContext& context, QWidget* parent = nullptr);
    ~TFTrocaDev() override;

    void done(int result) override;

protected:
    // Enter moves to the next field (on the sale number it finds the sale).
    void keyPressEvent(QKeyEvent* event) override;
    // The voucher value takes only digits, comma and backspace, and shows as money once left.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Shown {
        QLineEdit* box;
        QString field;
    };

    QLineEdit* shownBox(const QString& field, bool editable = false);
    QWidget* buildFindBar();
    QWidget* buildSale();
    QFrame* buildVoucherPanel();
    QWidget* buildButtonBar();
    void connectCommands();
    void showSale();
    void updateButtons();
    void find();
    void openVoucher();
    void generateVoucher();
    ExchangeVoucher::Fields voucherFields() const;
    void edit(const std::function<void()>& change);
    void run(const std::function<void()>& command);

    AppContext& m_context;
    std::unique_ptr<Exchange> m_exchange;
    QList<Shown> m_shown;
    QLineEdit* m_saleNumber;
    QPushButton* m_find;
    QLineEdit* m_seller = nullptr;
    QLineEdit* m_discount = nullptr;
    QTableView* m_grid = nullptr;
    TableModel* m_model = nullptr;
    QPushButton* m_removeItem;
    QPushButton* m_cancelSale;
    QPushButton* m_save;
    QPushButton* m_voucher;
    QPushButton* m_exit;
    QFrame* m_voucherPanel = nullptr;
    QLineEdit* m_voucherValue = nullptr;
    QLineEdit* m_voucherCustomer = nullptr;
    QLineEdit* m_voucherPlace = nullptr;
    QLineEdit* m_voucherKind = nullptr;
    QLineEdit* m_voucherRemarks = nullptr;
    QRadioButton* m_purchases = nullptr;
    QRadioButton* m_cash = nullptr;
    QPushButton* m_generate = nullptr;
    QPushButton* m_closeVoucher = nullptr;
    bool m_editing = false;
};
