#pragma once

#include <QDialog>
#include <QString>

#include "products/core/barcodegenerator.h"

#include <functional>

class Clock;
class Database;
class Messages;
class QGroupBox;
class QLabel;
class QLineEdit;
class ReportDefinition;

// "Geração de Codigo Barra EAN13": completes a base of up to 12 digits with its check digit,
// shows the barcode and prints a sheet of copies. The hidden label `verifica` holds the mode:
// "NAO" from the main window's menus, "SIM" from the product window, which connects
// codeGenerated to write each new code into the product being inserted:
//
//     TFGeraCodigoBarra generator(m_context.db, m_context.clock, m_context.messages, this);
//     generator.setVerifica(QStringLiteral("SIM"));
//     connect(&generator, &TFGeraCodigoBarra::codeGenerated, this,
//             [this](const QString& code) { m_code->setText(code); });
//     generator.exec();
class TFGeraCodigoBarra : public QDialog {
    Q_OBJECT

public:
    // Shows a report's preview; the print preview by default.
    using Preview = std::function<void(const ReportDefinition&)>;

    TFGeraCodigoBarra(const Database& db, const Clock& clock, Messages& messages,
                      QWidget* parent = nullptr);

    void setVerifica(const QString& marker);
    QString verifica() const;
    const BarcodeGenerator& generator() const { return m_generator; }
    void setPreview(Preview preview) { m_preview = std::move(preview); }

public Q_SLOTS:
    void gerar();
    void limpar();
    void imprimir();
    void done(int result) override;

Q_SIGNALS:
    // Product mode: a new 13-digit code that no product has yet.
    void codeGenerated(const QString& code);

private:
    QWidget* codeGroup();
    QGroupBox* previewGroup();
    QWidget* buttonRow();
    void showCode();

    BarcodeGenerator m_generator;
    const Clock& m_clock;
    Messages& m_messages;
    Preview m_preview;
    QLineEdit* m_base = nullptr;
    QLineEdit* m_digit = nullptr;
    QLabel* m_verifica = nullptr;
    QGroupBox* m_previewGroup = nullptr;
    QLabel* m_correct = nullptr;
    QLabel* m_code = nullptr;
    QLabel* m_barcode = nullptr;
};
