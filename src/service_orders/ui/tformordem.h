#pragma once

#include <QDate>
#include <QDialog>
#include <QMap>
#include <QString>

#include "products/core/productlookupreceiver.h"
#include "registries/core/customerpickreceiver.h"
#include "service_orders/core/orderitems.h"
#include "service_orders/core/serviceorderreportdata.h"
#include "shell/core/loggeduser.h"

#include <functional>
#include <memory>

class OrderLinesModel;
class OrderSearch;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QStandardItemModel;
class QTableView;
class ServiceOrder;
class TableModel;
struct AppContext;

// "Ordem de Serviços / Orçamento": opens, fills, finalises and reopens service orders and
// quotes. The rules live in ServiceOrder and OrderItems; the window shows the current order,
// passes what is typed and shows what comes back. The window sees its keys before its
// controls, so the function keys act wherever the focus is. A value typed reaches the order by
// every way of leaving its field (Enter, Tab, a click elsewhere, a command key, closing).
class TFormOrdem : public QDialog, public CustomerPickReceiver, public ProductLookupReceiver {
    Q_OBJECT

public:
    enum class Printout {
        OrderA4,
        QuoteWithValues,
        QuoteWithoutValues,
        DeliveryReceipt,
        Narrow,
        OrderCoupon,
        DeliveryCoupon,
    };
    // Prints the order as the screen shows it, with the field labels the screen shows.
    using Printing = std::function<void(Printout, const ServiceOrderReportData& order,
                                        const QMap<QString, QString>& labels)>;

    TFormOrdem(AppContext& context, const LoggedUser& user, Printing printing,
               QWidget* parent = nullptr);
    ~TFormOrdem() override;

    ServiceOrder& order() { return *m_order; }
    void setPrinting(Printing printing) { m_printing = std::move(printing); }

    void takeCustomer(const CustomerPick::Customer& customer) override;
    void focusAfterPick(CustomerPick::Focus focus) override;
    void takeProductCode(double code) override;
    void focusProductCode() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    // Building.
    QWidget* headerRow();
    QWidget* customerGroup();
    QWidget* equipmentGroup();
    QWidget* deliveryRow();
    QWidget* itemsGroup();
    QWidget* totalsRow();
    QWidget* commandRow();
    QWidget* printRow();
    QWidget* receiptPanel();
    QWidget* unlockPanel();
    QWidget* numberPanel();
    QWidget* labelsPanel();
    QWidget* discountPanel();
    QWidget* searchPanel();
    QWidget* previousPanel();
    QWidget* helpPanel();
    QWidget* quotePrintPanel();
    QWidget* thermalPrintPanel();
    QLineEdit* boundText(const char* name, const QString& field, bool upper = false);
    QLineEdit* boundDate(const char* name, const QString& field);
    QLineEdit* boundTime(const char* name, const QString& field);
    void watchKeys();
    // Shows a large panel in place of the item grid; nullptr shows the grid again.
    void showPage(QWidget* page);

    // Showing.
    void showRecord();
    void applyLock();
    void applyLabels();
    void setEditingEnabled(bool enabled);

    // What was typed into a field that is left.
    void leaveDate(const QString& field, QLineEdit* box);
    void leaveTime(const QString& field, QLineEdit* box);
    void leaveCustomerCode();
    // The field with the focus is left as if by Tab, before a command runs.
    void commitFocusedField();
    void storeTypedLabels();

    // Commands.
    bool run(const std::function<void()>& command);
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    std::function<void()> commandFor(int key, Qt::KeyboardModifiers modifiers);
    // Enter and Esc move between the grid's columns; on the subtotal Enter, Up and Down total.
    bool gridKey(int key);
    void newOrder();
    void save();
    void cancelChanges();
    void deleteOrder();
    void move(void (ServiceOrder::*step)());
    void customerCodeEntered();
    bool fetchCustomer();
    void pickCustomer(bool checked);
    void lookUpProduct();
    void finalise();
    void confirmReceipt();
    void toggleUnlock();
    void unlockConfirmed();
    void addProduct(int variant);
    void showStep(const OrderItems::Step& step);
    void removeLine();
    void toggleDiscount();
    void confirmDiscount();
    void openSearch();
    void showPrevious(bool bySerial);
    void loadPreviousLines(int row);
    void print(Printout printout);
    void leave();

    AppContext& m_context;
    LoggedUser m_user;
    Printing m_printing;
    std::unique_ptr<ServiceOrder> m_order;
    std::unique_ptr<OrderSearch> m_search;
    QMap<QString, QString> m_labels;
    QMap<QString, QLineEdit*> m_texts;
    QMap<QString, QLineEdit*> m_dates;
    QMap<QString, QLineEdit*> m_times;
    QList<QWidget*> m_lockable;
    QMap<QString, QLabel*> m_captions;
    bool m_showing = false;

    QLineEdit* m_number = nullptr;
    QLineEdit* m_customerCode = nullptr;
    QButtonGroup* m_type = nullptr;
    QComboBox* m_status = nullptr;
    QComboBox* m_technician = nullptr;
    QComboBox* m_attendant = nullptr;
    QLineEdit* m_productCode = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLineEdit* m_price = nullptr;
    QLineEdit* m_total = nullptr;
    QLineEdit* m_discountShown = nullptr;
    QTableView* m_grid = nullptr;
    OrderLinesModel* m_lines = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_unlockButton = nullptr;
    QPushButton* m_thermal = nullptr;

    QStackedWidget* m_pages = nullptr;
    QWidget* m_items = nullptr;
    QWidget* m_receipt = nullptr;
    QButtonGroup* m_payment = nullptr;
    QLineEdit* m_toPay = nullptr;
    QLineEdit* m_received = nullptr;
    QLineEdit* m_change = nullptr;
    QRadioButton* m_paid = nullptr;
    QRadioButton* m_notPaid = nullptr;
    QLineEdit* m_receiptDate = nullptr;

    QWidget* m_unlock = nullptr;
    QLineEdit* m_password = nullptr;
    QWidget* m_numberPanel = nullptr;
    QLineEdit* m_initialNumber = nullptr;
    QWidget* m_labelsPanel = nullptr;
    QMap<QString, QLineEdit*> m_labelBoxes;
    QPushButton* m_labelsChange = nullptr;
    QWidget* m_discount = nullptr;
    QLineEdit* m_discountValue = nullptr;

    QWidget* m_searchPanel = nullptr;
    QLabel* m_searchCaption = nullptr;
    QLineEdit* m_searchBox = nullptr;
    TableModel* m_searchModel = nullptr;

    QWidget* m_previous = nullptr;
    QStandardItemModel* m_previousOrders = nullptr;
    QStandardItemModel* m_previousLines = nullptr;
    QTableView* m_previousGrid = nullptr;
    QLabel* m_previousDetails = nullptr;
    QDate m_openedOn;

    QWidget* m_help = nullptr;
    QWidget* m_quotePrint = nullptr;
    QRadioButton* m_withValues = nullptr;
    QWidget* m_thermalPrint = nullptr;
    QRadioButton* m_thermalOrder = nullptr;
};
