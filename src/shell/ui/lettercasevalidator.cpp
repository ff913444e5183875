/*
 * Converts the text in place at each validation and accepts the result, so letters in the wrong
 * case are changed, not refused.
 */
#include "shell/ui/lettercasevalidator.h"

#include <algorithm>

LetterCaseValidator::LetterCaseValidator(Case letterCase, QObject* parent)
    : QValidator(parent)
    , m_case(letterCase) {}

QValidator::State LetterCaseValidator::validate(QString& input, int& pos) const {
    input = m_case == Case::Upper ? input.toUpper() : input.toLower();
    pos = std::min(pos, int(input.size()));
    return Acceptable;
}
