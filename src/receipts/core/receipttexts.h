#pragma once

#include <QString>

#include "receipts/core/documentfields.h"

// The texts a receipt's layouts and coupon compose from its fields.
namespace ReceiptTexts {

// "Recebi(emos) de: " Reci " - CPF/CNPJ n° " Cpfpagador ", A importância supra de: ***"
// Importancia "*** - Referente a: " Referente "."
QString payerSentence(const DocumentFields& receipt);
// "***" Valor2 "***"
QString amountBox(const DocumentFields& receipt);
// Cidade " - " UF ", " Dia mes, a separator only between two filled parts.
QString placeAndDate(const DocumentFields& receipt);
// "Nº " Codigo: the number of the A4 layouts and their title.
QString number(const DocumentFields& receipt);
// "RECIBO Nº " Codigo: the number of the narrow layout and the coupon.
QString narrowNumber(const DocumentFields& receipt);
// "A importância supra de: ***" Importancia "*** "
QString importanceLine(const DocumentFields& receipt);
// "***" Importancia "*** - Referente a: " Referente ".": the narrow layout's amount sentence.
QString narrowAmountSentence(const DocumentFields& receipt);
// The fixed closing clause of the personalised and the narrow layouts.
QString closingClause();
// "VALOR: ***" Valor2 "***"
QString narrowValue(const DocumentFields& receipt);

} // namespace ReceiptTexts
