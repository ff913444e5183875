#pragma once

#include <QString>

#include <optional>

// Reads an amount or quantity typed by the operator: "1555,23", "1.555,23", "1555", "-3,5",
// surrounding blanks and an "R$ " prefix allowed. nullopt for anything else.
namespace MoneyParse {

std::optional<double> parse(const QString& text);

} // namespace MoneyParse
