#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include "finance/core/ledgerbook.h"
#include "finance/core/ledgerlists.h"
#include "reporting/ui/reportpreview.h"

#include <functional>
#include <memory>

class ClickableLabel;
class MaskedTableModel;
class PopupComboBox;
class QAbstractButton;
class QBoxLayout;
class QFormLayout;
class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;
class QVBoxLayout;
class RecordForm;
class ReportDefinition;
struct AppContext;

// The account window both "Entradas do Caixa" (Tfreceber) and "Saídas do Caixa" (Tfpagar) are
// made of: the record tab with its list, filter and due-today reminder, and the search tab with
// its choices, list and printing. What tells them apart is the profile of their LedgerBook;
// each subclass adds only the panels the other lacks.
//
// While the record tab is shown the window sees its keys first: Enter moves to the next
// control, Esc to the previous one, Insert starts a record, Page Up and Page Down move, F2 goes
// to "Localizar" and F1 in the code box asks for a code.
class LedgerWindow : public QDialog {
    Q_OBJECT

public:
    // Shows a report; by default the modal preview.
    using Preview = std::function<void(const ReportDefinition&, ReportPreview::Zoom)>;

    ~LedgerWindow() override;

    LedgerBook& book() { return *m_book; }
    void setPreview(Preview preview) { m_preview = std::move(preview); }
    bool keyPreview() const { return m_keyPreview; }
    QTabWidget* tabs() const { return m_tabs; }

    void done(int result) override;

protected:
    LedgerWindow(const LedgerProfile& profile, AppContext& context, QWidget* parent);

    // Called by the subclass once its own controls are in place.
    void finishSetup();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;

    // Hooks for the subclasses.
    virtual void tabChanged(int index);
    // Keys the subclass handles while the window sees them first; true when used.
    virtual bool handleKey(QObject* watched, int key, Qt::KeyboardModifiers modifiers);

    bool run(const std::function<void()>& command);
    void showReport(const ReportDefinition& definition, ReportPreview::Zoom zoom);
    void setKeyPreview(bool on) { m_keyPreview = on; }
    int searchTabIndex() const;
    QPushButton* button(const char* name, const QString& caption, const QString& hint = {});
    QToolButton* toolButton(const char* name, const QString& hint, const QString& themeIcon,
                            int fallback);
    QLineEdit* dateBox(const char* name);
    void showReminder(bool shown);
    void newRecord();
    void openSearchTab();

    AppContext& m_context;
    std::unique_ptr<LedgerBook> m_book;
    LedgerLists m_lists;
    RecordForm* m_form = nullptr;
    Preview m_preview;

    QTabWidget* m_tabs = nullptr;
    QWidget* m_recordTab = nullptr;
    QWidget* m_searchTab = nullptr;
    QHBoxLayout* m_toolbar = nullptr;
    QHBoxLayout* m_amountRow = nullptr;
    QFormLayout* m_recordForm = nullptr;
    QVBoxLayout* m_recordColumn = nullptr;
    // The list's column: panels opened over the record go on top of it, the list giving way.
    QVBoxLayout* m_listColumn = nullptr;
    QBoxLayout* m_searchButtons = nullptr;
    QHBoxLayout* m_searchFooter = nullptr;
    QGridLayout* m_filterButtons = nullptr;

    QPushButton* m_new = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_delete = nullptr;
    QToolButton* m_searchButton = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_instalment = nullptr;
    QLineEdit* m_issue = nullptr;
    QLineEdit* m_due = nullptr;
    QLineEdit* m_amount = nullptr;
    PopupComboBox* m_name = nullptr;
    PopupComboBox* m_reference = nullptr;
    QPushButton* m_saveName = nullptr;
    QPushButton* m_saveReference = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QLabel* m_statusCaption = nullptr;
    QLabel* m_statusDate = nullptr;
    QPushButton* m_statusButton = nullptr;
    QLineEdit* m_find = nullptr;

    QTableView* m_list = nullptr;
    MaskedTableModel* m_listModel = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_total = nullptr;
    QLineEdit* m_recordFrom = nullptr;
    QLineEdit* m_recordTo = nullptr;
    QLabel* m_filterLabel = nullptr;
    QButtonGroup* m_recordChoices = nullptr;
    QButtonGroup* m_searchChoices = nullptr;

    QWidget* m_reminder = nullptr;
    QTableView* m_reminderGrid = nullptr;
    MaskedTableModel* m_reminderModel = nullptr;
    QLabel* m_reminderTotal = nullptr;
    ClickableLabel* m_showReminder = nullptr;

    QLineEdit* m_searchFrom = nullptr;
    QLineEdit* m_searchTo = nullptr;
    QTableView* m_searchGrid = nullptr;
    MaskedTableModel* m_searchModel = nullptr;
    QLabel* m_searchTotal = nullptr;
    QPushButton* m_print = nullptr;

private:
    QWidget* buildRecordTab();
    QWidget* buildRecordBox();
    QWidget* buildListColumn();
    QWidget* buildFilterGroup();
    QWidget* buildReminder();
    QWidget* buildSearchTab();
    void bindGrid(QTableView* grid, MaskedTableModel* model);
    MaskedTableModel* listModel(const QList<std::pair<QString, QString>>& columns);

    void showTotals();
    void showFilter();
    void showStatus();
    void showReminderTotal();
    void loadLists();
    void save();
    void saveList(LedgerLists::Box box);
    void chooseRecord(RecordChoice choice);
    void chooseSearch(SearchChoice choice);
    void toggleStatus();
    void printList();
    void focusAfterRefusal(LedgerBook::Focus focus);
    bool keyPressed(QObject* watched, QKeyEvent* event);

    bool m_keyPreview = true;
    bool m_closing = false;
};
