#pragma once

#include <QDialog>

#include "products/core/labelreport.h"
#include "products/core/labels.h"

#include <functional>

class Clock;
class Database;
class Messages;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class ReportDefinition;
class TableModel;

// "Emissão de Etiquetas": the products in a grid, narrowed by the start of the description typed
// in "Listar Nome: ", and one label per product listed in the layout chosen ("Padrão" or
// "Gôndola"), each layout with its own print button.
class TForEtiquetas : public QDialog {
    Q_OBJECT

public:
    // Shows a report's preview; the print preview at 100 % by default.
    using Preview = std::function<void(const ReportDefinition&)>;

    TForEtiquetas(Database& db, const Clock& clock, Messages& messages, QWidget* parent = nullptr);
    ~TForEtiquetas() override;

    Labels& labels() { return m_labels; }
    void setPreview(Preview preview) { m_preview = std::move(preview); }

public Q_SLOTS:
    void imprimir(LabelReport::Layout layout);

private:
    QWidget* filterRow();
    QWidget* layoutRow();
    void buildGrid();
    void nameChanged(const QString& text);
    void showLayout(LabelReport::Layout layout);

    Labels m_labels;
    Preview m_preview;
    TableModel* m_model = nullptr;
    QLineEdit* m_name = nullptr;
    QTableView* m_grid = nullptr;
    QRadioButton* m_padrao = nullptr;
    QRadioButton* m_gondola = nullptr;
    QPushButton* m_printPadrao = nullptr;
    QPushButton* m_printGondola = nullptr;
};
