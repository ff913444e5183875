/*
 * Composes the note's printed texts from its fields, as stateless functions that NoteReport calls
 * while laying out the page. Fixed wording is joined by plain concatenation, so it stays even when
 * a field is empty; the place texts go through PrintedParts::joined instead.
 */
#include "receipts/core/notetexts.h"

#include "sales/core/printedparts.h"

namespace {

QString field(const DocumentFields& note, const char* name) {
    return note.value(QString::fromUtf8(name));
}

} // namespace

namespace NoteTexts {

QString number(const DocumentFields& note) {
    return QStringLiteral("Nº ") + field(note, "Codigo");
}

QString amountBox(const DocumentFields& note) {
    // An empty Valor still prints its stars: "******".
    return QStringLiteral("***") + field(note, "Valor") + QStringLiteral("***");
}

QString dueLine(const DocumentFields& note) {
    return QStringLiteral("Vencimento, ") + field(note, "Dia") + QStringLiteral(" de ") +
           field(note, "Mes") + QStringLiteral(" de ") + field(note, "Ano");
}

QString payee(const DocumentFields& note) {
    return field(note, "Pagarei") + QStringLiteral(" - CNPJ/CPF: ") + field(note, "Cpf");
}

QString quantity(const DocumentFields& note) {
    return QStringLiteral("Ou a sua Ordem a quantia de ***** ") + field(note, "Ou") +
           QStringLiteral(" ***** ") + QStringLiteral(" Em moeda corrente deste País ");
}

QString payablePlace(const DocumentFields& note) {
    return PrintedParts::joined({field(note, "Cidade"), field(note, "Uf")}, QStringLiteral(" - "));
}

QString placeAndDate(const DocumentFields& note) {
    // The place is joined first and then counts as one part, so with Cidade and Uf both empty the
    // date stands without a leading comma.
    return PrintedParts::joined({payablePlace(note), field(note, "Data extenso")},
                                QStringLiteral(", "));
}

} // namespace NoteTexts
