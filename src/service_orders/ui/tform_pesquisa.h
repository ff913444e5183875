#pragma once

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class StatusSearch;
class TableModel;
struct AppContext;

// "Pesquisa Andamento das O.S": the service orders by status, technician, customer name and
// entry period, with their total and count, and "Relatório de Serviços" of what is in view.
// Enter moves to the next control and Esc to the previous one.
class TForm_Pesquisa : public QDialog {
    Q_OBJECT

public:
    explicit TForm_Pesquisa(AppContext& context, QWidget* parent = nullptr);
    ~TForm_Pesquisa() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* filterRow();
    QWidget* searchRow();
    QWidget* totalsPanel();
    void buildGrid();
    void fillTechnicians();
    template <typename Command> void run(Command&& command);
    void applyPeriod();
    void print();
    void leave();
    void showTotals();

    AppContext& m_context;
    std::unique_ptr<StatusSearch> m_search;
    QComboBox* m_status = nullptr;
    QComboBox* m_technician = nullptr;
    QLabel* m_fromLabel = nullptr;
    QLabel* m_toLabel = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QPushButton* m_ok = nullptr;
    QLineEdit* m_customer = nullptr;
    QPushButton* m_showAll = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_exit = nullptr;
    TableModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QLabel* m_amount = nullptr;
    QLabel* m_count = nullptr;
};
