#pragma once

#include <QList>
#include <QString>

#include "platform/receiptdocument.h"

#include <memory>
#include <optional>

class Cursor;
class Database;
class QDateTime;
class Settings;

// "Porta da Impressora": the receipt printer's settings row (`tbPortaImpressora`) and the code
// page its text is encoded to. Each choice is a group of options; choosing one starts editing
// the row (an empty table gets its row) and makes "Salvar" available until the row is saved.
// The code page is an installation setting, not a field of the row, and is saved with it.
class ReceiptPrinterSetup {
public:
    enum class Choice { Porta, Imprimir, Daruma, CodePage };
    struct Option {
        QString value;
        QString caption;
    };

    ReceiptPrinterSetup(Database& db, Settings& settings);
    ~ReceiptPrinterSetup();
    ReceiptPrinterSetup(const ReceiptPrinterSetup&) = delete;
    ReceiptPrinterSetup& operator=(const ReceiptPrinterSetup&) = delete;

    // The group's caption and its options, in the order the window shows them.
    static QString caption(Choice choice);
    static QList<Option> options(Choice choice);

    // The value shown, an unsaved choice included; empty when never chosen.
    QString value(Choice choice) const;
    void choose(Choice choice, const QString& value);

    bool canSave() const;
    // "Salvar": stores the row and the code page; "Salvar" is unavailable again.
    void save();

    // What the window says when the model shown selects code pages but has none for the page
    // shown (its accents then depend on the page the printer was left in); empty otherwise.
    QString codePageNotice() const;

    // "Testar Agora!": the test coupon for the model and code page shown.
    ReceiptDocument testPrint(const QDateTime& now) const;

private:
    Settings& m_settings;
    std::unique_ptr<Cursor> m_row;
    std::optional<QString> m_pendingCodePage;
};
