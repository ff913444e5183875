#pragma once

#include <QValidator>

// Keeps a box's text in one letter case as it is typed or pasted: names and logins are upper
// case, passwords lower case.
class LetterCaseValidator : public QValidator {
    Q_OBJECT

public:
    enum class Case { Upper, Lower };

    explicit LetterCaseValidator(Case letterCase, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;

private:
    Case m_case;
};
