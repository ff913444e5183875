/*
 * Declares a dialog that owns its controller and table model through unique_ptr and refers to its
 * widgets through plain pointers, which own nothing. The classes it works with are only forward
 * declared, so code that uses them through this header has to include their definitions itself.
 * Outside code reaches the product rules through products(), while building the pages, refreshing
 * them and reacting to input stay private.
 */
#pragma once

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QString>

#include <functional>
#include <memory>

struct AppContext;
struct ProductListKind;
class Cursor;
class Products;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QToolButton;
class RecordForm;
class StockEntryPage;
class TableModel;

// "Cadastro": the product window. Page 0 "Cadastro de Produto" holds the product record with its
// price formation, stock figures, picture, search panel and reports panel; page 1 holds the stock
// entries. The rules are the controller's; the window shows the row and the button states.
class TFormProdutos : public QDialog {
    Q_OBJECT

public:
    enum Page { ProductPage = 0, EntryPage = 1 };

    TFormProdutos(AppContext& context, Page page, QWidget* parent = nullptr);
    // Declared here and defined elsewhere because unique_ptr needs the complete Products and
    // TableModel to delete them, and both are incomplete types in this header.
    ~TFormProdutos() override;

    // Dereferences without a check, so m_products has to be set first; the reference must not be
    // kept longer than the window.
    Products& products() { return *m_products; }
    // QDialog sends Escape and the window's close button here, and its own reject() goes on to
    // done().
    void reject() override;
    void done(int result) override;

protected:
    // Sees only the events of objects this filter was installed on; returning true keeps the event
    // from reaching them.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Both pointers are borrowed, so the combo and the kind must outlive their entry in m_lists.
    struct LookupList {
        QComboBox* combo;
        const ProductListKind* kind;
        QString field;
    };

    QWidget* buildProductPage();
    QWidget* buildRecord();
    QWidget* buildSearchPanel();
    QWidget* buildReportsPanel();
    QComboBox* lookupCombo(const QString& name, const ProductListKind& kind, const QString& field);
    QLineEdit* numberBox(const QString& name);
    void bindFields();
    void connectEdits();
    void reloadLists();
    void rowShown();
    void showPicture();
    void updateButtons();
    void followCursorInGrid();
    void addNew();
    void copyCode();
    void choosePicture();
    void stockFieldEntered();
    void printKind();
    void printFiltered();
    void refreshAll();
    void generateBarcode();
    void closeReports();
    bool save();
    void run(const std::function<void()>& command);

    AppContext& m_context;
    // Members are destroyed in reverse order, so m_model goes before m_products. Child widgets go
    // later still, in the QWidget destructor, and must not reach for either by then.
    std::unique_ptr<Products> m_products;
    std::unique_ptr<TableModel> m_model;
    RecordForm* m_form = nullptr;
    QList<LookupList> m_lists;
    // The pointers without an initialiser are indeterminate until assigned, unlike those set to
    // nullptr, which can be tested for a widget not yet built.
    QTabWidget* m_pages;
    StockEntryPage* m_entryPage = nullptr;
    QPushButton* m_new;
    QPushButton* m_save;
    QPushButton* m_alterar;
    QPushButton* m_cancel;
    QPushButton* m_delete;
    QPushButton* m_search;
    QPushButton* m_report;
    QPushButton* m_barcode;
    QPushButton* m_copyCode;
    QPushButton* m_calculate;
    QToolButton* m_first;
    QToolButton* m_prior;
    QToolButton* m_next;
    QToolButton* m_last;
    QLabel* m_codeLabel;
    QLineEdit* m_code;
    QLineEdit* m_description;
    QLineEdit* m_cost;
    QLineEdit* m_margin;
    QLineEdit* m_price;
    QLineEdit* m_stock;
    QLineEdit* m_minimumStock;
    QToolButton* m_refreshStock;
    QGroupBox* m_stockGroup;
    QGroupBox* m_saleGroup;
    QRadioButton* m_saleYes;
    QRadioButton* m_saleNo;
    QCheckBox* m_service;
    QLabel* m_picture;
    QWidget* m_searchPanel = nullptr;
    QLineEdit* m_searchText = nullptr;
    QRadioButton* m_byName = nullptr;
    QRadioButton* m_byCode = nullptr;
    QTableView* m_grid = nullptr;
    QWidget* m_reportsPanel = nullptr;
    QRadioButton* m_services = nullptr;
    QRadioButton* m_goods = nullptr;
    QRadioButton* m_everything = nullptr;
    QRadioButton* m_orderByCode = nullptr;
    QRadioButton* m_byCategory = nullptr;
    QRadioButton* m_byBrand = nullptr;
    QComboBox* m_categoryFilter = nullptr;
    QComboBox* m_brandFilter = nullptr;
    QPushButton* m_refreshAll = nullptr;
    bool m_followingCursor = false;
};
