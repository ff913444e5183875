/*
 * Edits and checks the discount limit through one cursor that stays open as long as the object.
 * Typing changes the cursor's row, and save() posts it.
 */
#include "shell/core/discountsettings.h"

#include <QVariant>

#include "common/moneyparse.h"
#include "data/cursor.h"

namespace {

const QString LimitField = QStringLiteral("Desconto");

// Amounts that are equal to the cent may differ in their last binary digits.
constexpr double Tolerance = 1e-9;

} // namespace

DiscountSettings::DiscountSettings(Database& db)
    : m_config(std::make_unique<Cursor>(db)) {
    m_config->open(QStringLiteral("configExt"));
}

// Defined here because unique_ptr needs the complete Cursor type to delete it.
DiscountSettings::~DiscountSettings() = default;

double DiscountSettings::limit() const {
    return m_config->value(LimitField).toDouble();
}

QString DiscountSettings::limitText() const {
    return m_config->displayText(LimitField);
}

void DiscountSettings::typed(const QString& text) {
    m_config->edit();
    const std::optional<double> value = MoneyParse::parse(text);
    // An invalid QVariant clears the field when the text is no number.
    m_config->setValue(LimitField, value ? QVariant(*value) : QVariant());
}

bool DiscountSettings::canSave() const {
    const Cursor::State state = m_config->state();
    return state == Cursor::State::Edit || state == Cursor::State::Insert;
}

void DiscountSettings::save() {
    if (canSave())
        m_config->post();
}

// With a base of 200 and a limit of 10, a discount of 20 passes and 20.01 is refused.
bool DiscountSettings::allows(double discount, double baseTotal, double limitPercent) {
    return discount - baseTotal * limitPercent / 100.0 <= Tolerance;
}
