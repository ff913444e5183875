#pragma once

#include <QDialog>

#include "shell/core/receiptprintersetup.h"

#include <map>
#include <memory>

class QButtonGroup;
class QLabel;
class QPushButton;
struct AppContext;

// "Porta da Impressora": whether the receipt printer is in use, whether a closed sale prints its
// coupon, the printer model and the code page; "Testar Agora!" prints the test coupon.
class TFPortaImpressora : public QDialog {
    Q_OBJECT

public:
    explicit TFPortaImpressora(AppContext& context, QWidget* parent = nullptr);
    ~TFPortaImpressora() override;

private:
    QWidget* makeGroup(ReceiptPrinterSetup::Choice choice, const QString& objectName);
    void showValues();
    void testPrint();

    AppContext& m_context;
    std::unique_ptr<ReceiptPrinterSetup> m_setup;
    std::map<ReceiptPrinterSetup::Choice, QButtonGroup*> m_groups;
    QLabel* m_codePageNotice = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_test = nullptr;
    QPushButton* m_exit = nullptr;
};
