#pragma once

#include <QWidget>

#include "products/core/stockentries.h"

#include <functional>

struct AppContext;
class ElidedLabel;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class RecordForm;
class TableModel;

// The product window's page "Entrada / Reposição Estoque": one stock entry at a time with the
// product picker beside it. The window tells it which product its own page shows and brings
// that page to the front when asked.
class StockEntryPage : public QWidget {
    Q_OBJECT

public:
    StockEntryPage(AppContext& context, QWidget* parent);
    ~StockEntryPage() override;

    StockEntries& entries() { return m_entries; }
    void setShownProduct(StockEntries::ShownProduct shown);
    // On activating the window and on switching to this page: reads the products and suppliers
    // again and re-evaluates the lock.
    void refresh();
    // The window is left: an entry typed goes through "Salvar", its question and checks (false
    // keeps the window open); an untouched new entry is dropped.
    bool leave();

Q_SIGNALS:
    // A saved entry changed the stored balance of this product (and of the product shown).
    void balanceChanged(double productCode);
    void productPageRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void buildPicker();
    void buildButtons();
    void readSuppliers();
    void readProductCodes();
    // Shows the current entry and the state of every control.
    void load();
    void updateState();
    template <typename Command> void run(Command&& command);
    // What the operator typed or chose, written to the entry.
    void edit(const std::function<void()>& change);
    void follow(StockEntries::Result result);
    void setNumber(const QString& field, const QString& typed);

    void addNew();
    void chooseCode();
    void include();
    void save();
    void cancel();
    void remove();
    void find();

    AppContext& m_context;
    StockEntries m_entries;
    RecordForm* m_form = nullptr;
    bool m_loading = false;

    QGroupBox* m_entryGroup = nullptr;
    QDateEdit* m_date = nullptr;
    QLabel* m_codeLabel = nullptr;
    QComboBox* m_code = nullptr;
    QLineEdit* m_description = nullptr;
    QComboBox* m_supplier = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLineEdit* m_price = nullptr;
    QLineEdit* m_invoice = nullptr;

    QGroupBox* m_pickerGroup = nullptr;
    QLineEdit* m_search = nullptr;
    QTableView* m_grid = nullptr;
    TableModel* m_model = nullptr;
    ElidedLabel* m_selection = nullptr;
    QPushButton* m_include = nullptr;

    QPushButton* m_new = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_exit = nullptr;
};
