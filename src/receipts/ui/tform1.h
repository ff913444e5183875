#pragma once

#include <QDialog>
#include <QMultiHash>
#include <QList>
#include <QString>

#include "receipts/core/documentfields.h"
#include "registries/core/companydata.h"
#include "shell/core/loggeduser.h"

#include <functional>
#include <memory>

class CustomerChoices;
class DropDownBox;
class IssuedDocuments;
class PromissoryNotes;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QToolButton;
class Receipts;
class RecordForm;
class TableModel;
struct AppContext;

// "RECIBO": receipts on the page "Emitir Recibo" and promissory notes on the page "Emitir Nota
// Promissória ", each page with its own document, buttons, search and list. The rules are the
// Receipts and PromissoryNotes controllers'; the window shows the documents, passes what is
// typed and chosen, and hands what may print to its printing. Enter moves to the next field,
// Esc to the previous one.
class TForm1 : public QDialog {
    Q_OBJECT

public:
    enum class Page { Receipt = 0, Note = 1 };
    enum class Printout {
        Personalised,      // "&Imprimir A4..." with "Pesonalizada"
        StandardOneCopy,   // "Imprimir / 1 via"
        StandardTwoCopies, // "Imprimir / 2 vias"
        NarrowPage,        // "Impr. Termica", the page for roll paper
        Coupon,            // "Impr. Termica", the receipt printer
        Note,              // "&Imprimir..." of the note page
    };
    using Printing = std::function<void(Printout, const DocumentFields&)>;
    // Opens the customer screen (Enter in "Codigo Cliente" with a code no customer has).
    using CustomerScreen = std::function<void(QWidget* parent)>;

    TForm1(AppContext& context, const LoggedUser& user, Page page, Printing printing,
           QWidget* parent = nullptr);
    ~TForm1() override;

    Receipts& receipts() { return *m_receipts; }
    PromissoryNotes& notes() { return *m_notes; }
    void setPrinting(Printing printing) { m_printing = std::move(printing); }
    void setCustomerScreen(CustomerScreen screen) { m_customerScreen = std::move(screen); }

    void reject() override;
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct PageWidgets {
        IssuedDocuments* documents = nullptr;
        // Leaving the window with the page's document being edited.
        RecordForm* form = nullptr;
        QMultiHash<QString, QWidget*> boxes; // by field; a field may show in two
        QLineEdit* amount = nullptr;
        QPushButton* newButton = nullptr;
        QPushButton* save = nullptr;
        QPushButton* cancel = nullptr;
        QPushButton* remove = nullptr;
        QList<QPushButton*> printButtons;
        QToolButton* first = nullptr;
        QToolButton* prior = nullptr;
        QToolButton* next = nullptr;
        QToolButton* last = nullptr;
        QLineEdit* search = nullptr;
        QTableView* grid = nullptr;
        TableModel* model = nullptr;
    };

    // Building.
    QWidget* buildReceiptPage();
    QWidget* buildNotePage();
    QWidget* receiptPrintGroup();
    QWidget* commandBar(PageWidgets& page, const QString& suffix, QPushButton* print);
    QWidget* listSide(PageWidgets& page, const QString& searchCaption, const QString& searchName,
                      const QString& gridName, const QString& nameField,
                      const QString& nameCaption);
    QLineEdit* textBox(PageWidgets& page, const QString& field, const QString& name);
    QPlainTextEdit* wordsBox(PageWidgets& page, const QString& field, const QString& name);
    DropDownBox* dropDown(PageWidgets& page, const QString& field, const QString& name);
    QComboBox* dueDateBox(const QString& field, const QString& name, const QStringList& choices);
    QLineEdit* amountBox(PageWidgets& page, const QString& field, const QString& name);
    void connectPage(PageWidgets& page);
    void watch(QWidget* widget);

    // Showing.
    void showDocument(PageWidgets& page);
    void showField(PageWidgets& page, const QString& field);
    void updateButtons(PageWidgets& page);
    void showIssuerMode();

    // Commands.
    bool run(const std::function<void()>& command);
    // Runs what the operator typed or chose on the page's document, which is then no longer
    // an untouched new one.
    bool edit(PageWidgets& page, const std::function<void()>& command);
    void customerCodeEntered();
    // Reads the typed amount; false when the focus must stay in the box.
    bool leaveAmount(PageWidgets& page);
    void fillCustomers(DropDownBox* box);
    void fillCompanies(DropDownBox* box);
    void addNew(PageWidgets& page);
    void removeDocument(PageWidgets& page);
    void print(PageWidgets& page, Printout printout);
    // Saves each page's document being edited (an untouched new one is dropped); false, on
    // the page whose save refused, when the window stays.
    bool mayLeave();

    AppContext& m_context;
    LoggedUser m_user;
    Printing m_printing;
    CustomerScreen m_customerScreen;
    std::unique_ptr<Receipts> m_receipts;
    std::unique_ptr<PromissoryNotes> m_notes;
    std::unique_ptr<CustomerChoices> m_customers;
    QList<CompanyData> m_companies;
    PageWidgets m_receiptPage;
    PageWidgets m_notePage;
    // The field being typed in, whose box is not written back while it is typed.
    QString m_typing;
    bool m_showing = false;
    bool m_closing = false;

    QTabWidget* m_pages = nullptr;
    QLineEdit* m_customerCode = nullptr;
    QRadioButton* m_typeIssuer = nullptr;
    QRadioButton* m_findIssuer = nullptr;
    QStackedWidget* m_issuer = nullptr;
    QRadioButton* m_personalised = nullptr;
    QRadioButton* m_standard = nullptr;
    QPushButton* m_printPersonalised = nullptr;
    QPushButton* m_printStandard = nullptr;
    QGroupBox* m_copiesPanel = nullptr;
    QRadioButton* m_oneCopy = nullptr;
    QRadioButton* m_twoCopies = nullptr;
    QPushButton* m_printOneCopy = nullptr;
    QPushButton* m_printTwoCopies = nullptr;
    QPushButton* m_thermal = nullptr;
    QComboBox* m_dueDay = nullptr;
    QComboBox* m_dueMonth = nullptr;
    QComboBox* m_dueYear = nullptr;
    QPushButton* m_dueDateWords = nullptr;
    QPushButton* m_exit = nullptr;
};
