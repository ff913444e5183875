#pragma once

#include <QDialog>
#include <QString>

#include <functional>

#include "products/core/productlookupreceiver.h"
#include "registries/core/customerpickreceiver.h"
#include "sales/core/till.h"
#include "sales/ui/saleprintouts.h"
#include "shell/core/loggeduser.h"
#include "shell/core/useraccounts.h"

class QButtonGroup;
class QFocusEvent;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
struct AppContext;

// "Caixa": the till. The window reads its fields, hands each command to the Till and shows what
// comes back. It sees every key before its controls: the function keys and the Ctrl shortcuts
// work wherever the focus is, and Enter in the code field (a scanner ends its code with Enter)
// adds the item.
class TFormFrenteCaixa : public QDialog, public ProductLookupReceiver, public CustomerPickReceiver {
    Q_OBJECT

public:
    static const QString WelcomeText;

    TFormFrenteCaixa(AppContext& context, const LoggedUser& user, QWidget* parent = nullptr);
    ~TFormFrenteCaixa() override;

    Till& till() { return m_till; }
    // The welcome label grows by one character per tick and starts again once complete.
    static QString nextWelcome(const QString& shown);

    void takeProductCode(double code) override;
    void focusProductCode() override;
    void takeCustomer(const CustomerPick::Customer& customer) override;
    void focusAfterPick(CustomerPick::Focus focus) override;

public Q_SLOTS:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QWidget* buildTitleArea();
    QWidget* buildCustomerPanel();
    QWidget* buildDiscountPanel();
    QWidget* buildPaymentPanel();
    QWidget* buildPixPanel();
    QWidget* buildPasswordPanel();
    QWidget* buildEntryRow();
    QWidget* buildSideBar();
    QPushButton* addButton(const QString& name, const QString& caption, const QString& hint,
                           void (TFormFrenteCaixa::*slot)());
    void watchKeys();

    bool handleKey(QObject* watched, QKeyEvent* event);
    bool handleEnter(QObject* watched);
    // Every command first takes what was typed in the customer panel.
    void run(const std::function<void()>& command);
    // Takes what was typed in the customer panel, showing a database error.
    void keepTyped();
    void storeTyped();
    bool takeCustomerCode();
    static bool leftForGood(const QFocusEvent* event);
    void inform(const QString& text);

    void showSale();
    void showCustomer();
    void showStatus(const Till::Status& status);
    void showChange();
    void showPix();
    void copyPix();
    void resetEntry();
    void openTill();

    void newSale();
    void addItem();
    void removeItem();
    void productLookup();
    void customerByCode();
    void customerSearch();
    void confirmCustomerPanel();
    void hideCustomerPanel();
    void identifyCustomer();
    void identifySeller();
    void remarks();
    void discountKey();
    void confirmDiscount();
    void closeDiscount();
    void paymentKey();
    void selectCurrentForm();
    void finalise();
    void paymentChosen(int index);
    void receivedEntered();
    void closeSale();
    void cancelSale();
    void togglePasswordPanel();
    void confirmPassword();
    void cancelPassword();
    void findSale();
    void leaveTill();
    void printCoupon();
    void printA4();
    void printGraphicCoupon();
    void welcomeTick();

    AppContext& m_context;
    LoggedUser m_user;
    UserAccounts m_accounts;
    Till m_till;
    SalePrintouts m_printouts;
    bool m_confirming = false;

    QLabel* m_title = nullptr;
    QLabel* m_unitPrice = nullptr;
    QLabel* m_itemTotal = nullptr;
    QLabel* m_saleNumber = nullptr;
    QLabel* m_date = nullptr;
    QLabel* m_seller = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_change = nullptr;
    QLabel* m_customer = nullptr;
    QLabel* m_operator = nullptr;
    QLabel* m_welcome = nullptr;
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLineEdit* m_code = nullptr;

    QGroupBox* m_customerPanel = nullptr;
    QLineEdit* m_customerCode = nullptr;
    QLineEdit* m_customerName = nullptr;
    QLineEdit* m_sellerCode = nullptr;
    QLineEdit* m_remarks = nullptr;
    QLabel* m_panelOperator = nullptr;

    QGroupBox* m_discountPanel = nullptr;
    QLineEdit* m_discount = nullptr;

    QGroupBox* m_paymentPanel = nullptr;
    QButtonGroup* m_forms = nullptr;
    QLineEdit* m_received = nullptr;
    QPushButton* m_paymentButton = nullptr;

    QFrame* m_pixPanel = nullptr;
    QLabel* m_pixCode = nullptr;
    QLabel* m_pixCaption = nullptr;
    QLineEdit* m_pixText = nullptr;
    QPushButton* m_pixCopy = nullptr;

    QGroupBox* m_passwordPanel = nullptr;
    QLineEdit* m_password = nullptr;

    QTimer* m_welcomeTimer = nullptr;
};
