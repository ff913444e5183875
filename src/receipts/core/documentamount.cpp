#include "receipts/core/documentamount.h"

#include "common/amountinwords.h"
#include "common/moneyparse.h"
#include "common/numberformat.h"

#include <optional>

DocumentAmount DocumentAmount::read(const QString& typed) {
    DocumentAmount amount;
    amount.m_typed = typed.trimmed();
    if (amount.m_typed.isEmpty())
        return amount;
    const std::optional<double> parsed = MoneyParse::parse(amount.m_typed);
    if (!parsed) {
        amount.m_outcome = Outcome::NotANumber;
        return amount;
    }
    // The document states the value it shows: the figure and the words are both of the value
    // rounded to centavos, so 999.999,994 is written as 999.999,99 and 0,004 is no amount.
    amount.m_value = NumberFormat::round(*parsed, 2);
    if (amount.m_value == 0.0) {
        amount.m_value = 0.0;
        return amount;
    }
    amount.m_figure = NumberFormat::money(amount.m_value);
    if (!AmountInWords::inRange(amount.m_value)) {
        amount.m_outcome = Outcome::OutOfRange;
        return amount;
    }
    amount.m_outcome = Outcome::Accepted;
    amount.m_words = AmountInWords::write(amount.m_value);
    return amount;
}

QString DocumentAmount::message() const {
    switch (m_outcome) {
    case Outcome::Accepted:
        return {};
    case Outcome::Empty:
        return QString::fromUtf8(EmptyMessage);
    case Outcome::NotANumber:
        return QStringLiteral("'%1' não é um número válido").arg(m_typed);
    case Outcome::OutOfRange:
        return AmountInWords::rangeMessage();
    }
    return {};
}
