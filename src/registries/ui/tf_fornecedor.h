/*
 * Declares a dialog that shows and edits one supplier row through a RecordForm, backed by a
 * Suppliers controller and a grid model that it owns. The controller and the model sit in
 * unique_ptr members, so their lifetime follows the member order below. Both ways of ending the
 * dialog, reject and done, are overridden.
 */
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

struct AppContext;
class Cursor;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class RecordForm;
class Suppliers;
class TableModel;

// "Fornecedores": the supplier registry with its record, navigator, search by name and grid.
// The rules are the controller's; the record form shows the row and the button states.
class TF_Fornecedor : public QDialog {
    Q_OBJECT

public:
    explicit TF_Fornecedor(AppContext& context, QWidget* parent = nullptr);
    // Has to be defined where Suppliers and TableModel are complete types, since unique_ptr
    // deletes them there; this header just forward-declares both.
    ~TF_Fornecedor() override;

    void reject() override;
    void done(int result) override;

private:
    QLineEdit* box(const QString& name);
    QLineEdit* numberBox(const QString& name);
    QComboBox* comboBox(const QString& name, const QStringList& items);
    void bindFields();
    QWidget* buildPage();
    void connectCommands();
    void addNew();
    bool save();
    void print();
    void run(const std::function<void()>& command);

    AppContext& m_context;
    std::unique_ptr<Suppliers> m_suppliers;
    // Stands after m_suppliers and so is destroyed before it: members go in reverse order of
    // declaration.
    std::unique_ptr<TableModel> m_model;
    RecordForm* m_form = nullptr;
    QPushButton* m_new;
    QPushButton* m_save;
    QPushButton* m_delete;
    QPushButton* m_cancel;
    QPushButton* m_print;
    QToolButton* m_first;
    QToolButton* m_prior;
    QToolButton* m_next;
    QToolButton* m_last;
    QLineEdit* m_code;
    QLineEdit* m_name;
    QLineEdit* m_taxNumber;
    QLineEdit* m_service;
    QComboBox* m_terms;
    QLineEdit* m_discount;
    QLineEdit* m_delivery;
    QLineEdit* m_carrier;
    QLineEdit* m_contact;
    QLineEdit* m_phone;
    QComboBox* m_situation;
    QLineEdit* m_find;
    QTableView* m_grid;
};
