#pragma once

#include <QDate>
#include <QString>

// The due date of a promissory note in words, and its short form in digits.
namespace DateInWords {

// "Ao(s) cinco dia(s) do mes de março do ano de dois mil e dez"; empty for an invalid date or
// one before the year 1.
QString write(const QDate& date);
// "5 de março de 2010"; empty when write() is.
QString shortForm(const QDate& date);

} // namespace DateInWords
