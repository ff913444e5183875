#pragma once

#include <QString>

#include "receipts/core/documentfields.h"

// The texts a promissory note's layout composes from its fields.
namespace NoteTexts {

// "Nº " Codigo
QString number(const DocumentFields& note);
// "***" Valor "***"
QString amountBox(const DocumentFields& note);
// "Vencimento, " Dia " de " Mes " de " Ano, the numbers as chosen ("Vencimento, 04 de 03 de
// 2012").
QString dueLine(const DocumentFields& note);
// Pagarei " - CNPJ/CPF: " Cpf
QString payee(const DocumentFields& note);
// "Ou a sua Ordem a quantia de ***** " Ou " ***** " " Em moeda corrente deste País "
QString quantity(const DocumentFields& note);
// Cidade " - " Uf, a separator only between two filled parts.
QString payablePlace(const DocumentFields& note);
// Cidade " - " Uf ", " Data extenso, the same way.
QString placeAndDate(const DocumentFields& note);

} // namespace NoteTexts
