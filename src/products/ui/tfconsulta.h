#pragma once

#include <QDialog>
#include <QString>

#include "products/core/productlookup.h"

class Database;
class Messages;
class ProductLookupReceiver;
class QLabel;
class QLineEdit;
class QTableView;
class TableModel;

// "Consulta Produtos": the product look-up of the till (mode "F3") and the service order form
// (mode "F1"). Typing in the description box keeps only the products whose description begins
// with the text; F2 shows all again and goes back to the box; the mode's key hands the current
// code to the receiver, which takes the focus, and closes; Esc closes without a choice. The
// window sees its keys before its controls. Open it modally with exec(): it returns Accepted
// after a choice. A host screen is the receiver:
//
//     void TFormFrenteCaixa::takeProductCode(double code) {
//         m_code->setText(ProductLookup::plainCode(code));
//     }
//     void TFormFrenteCaixa::focusProductCode() { m_code->setFocus(); }
//     TFConsulta(m_context.db, m_context.messages, ProductLookup::Mode::Till, *this,
//                m_context.folders.home(), this).exec(); // F3 - Busca Produto
class TFConsulta : public QDialog {
    Q_OBJECT

public:
    // programFolder holds "sem_img.jpg", shown for a product without a picture.
    TFConsulta(Database& db, Messages& messages, ProductLookup::Mode mode,
               ProductLookupReceiver& receiver, const QString& programFolder,
               QWidget* parent = nullptr);
    ~TFConsulta() override;

    ProductLookup& lookup() { return m_lookup; }
    // The picture file on show (empty before any).
    const QString& pictureShown() const { return m_pictureShown; }

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* searchRow();
    QWidget* currentGroup();
    void buildGrid();
    void descriptionChanged(const QString& text);
    void showAll();
    void showCurrent();
    void returnCode(int key);

    Messages& m_messages;
    ProductLookup m_lookup;
    TableModel* m_model = nullptr;
    QLineEdit* m_description = nullptr;
    QTableView* m_grid = nullptr;
    QLabel* m_code = nullptr;
    QLabel* m_currentDescription = nullptr;
    QLabel* m_price = nullptr;
    QLabel* m_picture = nullptr;
    QString m_pictureShown;
};
