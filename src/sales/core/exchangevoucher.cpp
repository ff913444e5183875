/*
 * Turns what the operator typed in the voucher panel into the texts to print. The amount stays
 * text throughout: shownValue() and editableValue() switch it between its two forms, and
 * generate() parses it once more, so either form will do. Nothing is kept between calls.
 */
#include "sales/core/exchangevoucher.h"

#include "common/amountinwords.h"
#include "common/dates.h"
#include "common/messages.h"
#include "common/moneyparse.h"
#include "common/numberformat.h"
#include "registries/core/companydata.h"
#include "sales/core/printedparts.h"

const QString ExchangeVoucher::PanelHeading = QStringLiteral("BÔNUS E TROCA E DEVOLUÇÕES");
const QString ExchangeVoucher::Purchases = QStringLiteral("Compras");
const QString ExchangeVoucher::Cash = QStringLiteral("Dinheiro");
const QString ExchangeVoucher::EmptyValueMessage = QStringLiteral("Valor não Preenchido!");

namespace {

QString starred(const QString& text) {
    return QStringLiteral("*** ") + text + QStringLiteral(" ***");
}

} // namespace

const QStringList& ExchangeVoucher::kinds() {
    // Built on the first call, from the same constants that callers compare with or assign as the
    // kind.
    static const QStringList list{Purchases, Cash};
    return list;
}

QString ExchangeVoucher::placeAndDate(const CompanyData& company, const QDate& date) {
    // Day and year are padded with zeros, so day 5 becomes "05".
    const QString day = QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0')) +
                        QStringLiteral(" de ") + Dates::monthName(date.month()) +
                        QStringLiteral(" de ") +
                        QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    return PrintedParts::joined(
        {PrintedParts::joined({company.city, company.state}, QStringLiteral("-")), day},
        QStringLiteral(", "));
}

bool ExchangeVoucher::acceptsValueKey(QChar key) {
    // Backspace arrives as a character too and must pass, or typing could not be corrected.
    return (key >= u'0' && key <= u'9') || key == u',' || key == u'\b';
}

// "25,5" becomes "R$ 25,50" here, and editableValue() turns that into "25,50". Text that does not
// parse passes through both unchanged, so the operator can still correct it.
QString ExchangeVoucher::shownValue(const QString& typed) {
    const std::optional<double> value = MoneyParse::parse(typed);
    return value ? NumberFormat::currency(*value) : typed;
}

QString ExchangeVoucher::editableValue(const QString& shown) {
    const std::optional<double> value = MoneyParse::parse(shown);
    return value ? NumberFormat::format(*value, QStringLiteral("0.00")) : shown;
}

std::optional<ExchangeVoucher::Printed> ExchangeVoucher::generate(const Fields& fields,
                                                                  Messages& messages) {
    // Only a text that does not parse stops the voucher; the other fields may be empty.
    const std::optional<double> value = MoneyParse::parse(fields.value);
    if (!value) {
        messages.inform(EmptyValueMessage);
        return std::nullopt;
    }
    Printed printed;
    printed.value = starred(NumberFormat::currency(*value));
    printed.words = starred(AmountInWords::write(*value, messages));
    printed.customer = fields.customer;
    printed.placeAndDate = fields.placeAndDate;
    printed.kind = fields.kind;
    printed.remarks = QStringLiteral("Obs: ") + fields.remarks;
    return printed;
}
