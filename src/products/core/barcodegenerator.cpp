/*
 * Turns a typed base into an EAN-13 code, remembers it and decides whether it is handed on to a
 * product. generate() stores the base and check digit, which code() joins and printRefusal()
 * tests. The last code is remembered separately to tell a new code from a repeated one, and
 * clear() forgets all three, so the same code then counts as new.
 */
#include "products/core/barcodegenerator.h"

#include "data/query.h"
#include "products/core/ean13.h"

BarcodeGenerator::BarcodeGenerator(const Database& db, Mode mode)
    : m_db(db)
    , m_mode(mode) {}

QString BarcodeGenerator::caption() {
    return QStringLiteral("Geração de Codigo Barra EAN13");
}

QString BarcodeGenerator::existingProductMessage() {
    return QStringLiteral("Esse Codigo de Produto Já foi Cadastrado!");
}

QString BarcodeGenerator::nothingToPrintMessage() {
    return QStringLiteral("Não exiSte codigo de barra a ser impresso gere antes!!");
}

QString BarcodeGenerator::marker(Mode mode) {
    return mode == Mode::Product ? QStringLiteral("SIM") : QStringLiteral("NAO");
}

BarcodeGenerator::Mode BarcodeGenerator::modeOf(const QString& text) {
    return text == QLatin1String("SIM") ? Mode::Product : Mode::Free;
}

BarcodeGenerator::Outcome BarcodeGenerator::generate(const QString& typed) {
    const Ean13::Completion completion = Ean13::complete(typed);
    // A refused base returns before any member changes, so the code generated earlier can still be
    // printed.
    if (!completion.ok())
        return {false, completion.message, {}};
    m_base = completion.base;
    m_checkDigit = completion.checkDigit;
    // Only a change of the code is checked and handed on, as the product window listens for it.
    if (completion.code == m_lastCode || m_mode == Mode::Free) {
        // Recorded in free mode too: after a switch to product mode the same code counts as
        // unchanged and is not handed on.
        m_lastCode = completion.code;
        return {true, {}, {}};
    }
    m_lastCode = completion.code;
    // The code still counts as generated and can be printed; only the hand-over is withheld.
    if (productExists(completion.code))
        return {true, existingProductMessage(), {}};
    return {true, {}, completion.code};
}

void BarcodeGenerator::clear() {
    m_base.clear();
    m_checkDigit.clear();
    m_lastCode.clear();
}

QString BarcodeGenerator::code() const {
    if (m_base.isEmpty() || m_checkDigit.isEmpty())
        return {};
    return m_base + m_checkDigit;
}

QString BarcodeGenerator::printRefusal() const {
    return code().isEmpty() ? nothingToPrintMessage() : QString();
}

bool BarcodeGenerator::productExists(const QString& code) const {
    // The code is compared as a number; 13 digits stay below 2^53, so the double is exact.
    return Query::scalar(
               m_db,
               QStringLiteral(R"(SELECT COUNT(*) FROM "tbProdutos" WHERE "Codigo" = :codigo)"),
               {{QStringLiteral("codigo"), code.toDouble()}})
               .toInt() > 0;
}
