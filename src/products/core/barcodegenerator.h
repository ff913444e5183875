#pragma once

#include <QString>

class Database;

// The barcode generator's rules. In product mode (marker "SIM", opened from the product window
// while a product is inserted) each new code is handed on to that product unless a product
// already has it; in free mode (marker "NAO") the code is only shown and printed.
class BarcodeGenerator {
public:
    enum class Mode { Free, Product };

    // What "Gerar" did: whether a code was made, the message to show (empty when none) and, in
    // product mode, the code to write into the product being inserted (empty when nothing is
    // passed on).
    struct Outcome {
        bool generated = false;
        QString message;
        QString passOn;
    };

    BarcodeGenerator(const Database& db, Mode mode);

    static QString caption();
    static QString existingProductMessage();
    static QString nothingToPrintMessage();
    // The hidden marker's text and the mode it names; anything but "SIM" is free mode.
    static QString marker(Mode mode);
    static Mode modeOf(const QString& marker);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode) { m_mode = mode; }

    Outcome generate(const QString& typed);
    // "Limpar", and closing the window: the base and the check digit, and with them the code.
    void clear();

    const QString& base() const { return m_base; }
    const QString& checkDigit() const { return m_checkDigit; }
    // The 13-digit code once both parts exist; empty before.
    QString code() const;
    // The refusal of "Vizualizar / Imprimir"; empty when there is a code to print.
    QString printRefusal() const;

private:
    bool productExists(const QString& code) const;

    const Database& m_db;
    Mode m_mode;
    QString m_base;
    QString m_checkDigit;
    QString m_lastCode;
};
