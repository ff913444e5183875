#pragma once

#include <QDialog>
#include <QHash>
#include <QString>

#include <functional>

#include "registries/core/postalcodelookup.h"
#include "shell/core/loggeduser.h"

struct AppContext;
class CustomerNameModel;
class Customers;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;
class RecordForm;
class TableModel;

// "CADASTRO DE CIENTES": the customer registry. Page "Cadastro" edits one customer with the
// name list of "Localizar" beside it; page "Listagem" lists the customers of a period. The table
// is opened when the window is made, on the customer with the highest code; the rules are the
// Customers controller's.
class TFormCadastro : public QDialog {
    Q_OBJECT

public:
    // Asks the postal-code service for a CEP as shown in its box.
    using PostalCodeService = std::function<PostalCodeLookup::Result(const QString& cep)>;

    TFormCadastro(AppContext& context, const LoggedUser& user, QWidget* parent = nullptr);
    ~TFormCadastro() override;

    Customers& customers() { return *m_customers; }
    // The service asked on leaving the CEP box; the settings' service by default.
    void setPostalCodeService(PostalCodeService service);

    void reject() override;
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildRecordPage();
    QWidget* buildListPage();
    void bindFields();
    void connectFields();

    void showNames();
    void showCurrentName(int index);

    void addNew();
    void save();
    void cancel();
    void remove();
    void printCard();
    void printList();
    void findByCode();
    void lookUpPostalCode();
    void applyPeriod();
    void sendMail();
    template <typename Command> void run(Command&& command);

    AppContext& m_context;
    LoggedUser m_user;
    Customers* m_customers;
    PostalCodeService m_postalCodes;
    RecordForm* m_form = nullptr;
    TableModel* m_gridModel = nullptr;
    CustomerNameModel* m_namesModel = nullptr;
    QHash<QString, QLineEdit*> m_boxes;
    // The name list and the grid follow the record without moving it again.
    bool m_showing = false;

    QTabWidget* m_pages = nullptr;
    QToolButton* m_first = nullptr;
    QToolButton* m_prior = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_last = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_exit = nullptr;
    QLabel* m_codeLabel = nullptr;
    QComboBox* m_state = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QPushButton* m_mail = nullptr;
    QLineEdit* m_search = nullptr;
    QListView* m_names = nullptr;
    QGroupBox* m_period = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QPushButton* m_ok = nullptr;
    QTableView* m_grid = nullptr;
    QPushButton* m_printList = nullptr;
};
