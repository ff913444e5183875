/*
 * Turns a user's level into visible and enabled states for the main window's controls.
 * applyAccessLevel walks a constant table once, picks one of four assignments per row by the level
 * and writes the outcome into the caller's array; rows ruled by a flag get their value from
 * permissionFlag. Nothing is kept here between calls, so that array alone carries what earlier
 * users left behind.
 */
#include "shell/core/accesscontrol.h"

namespace {

enum class Property { Visible, Enabled };

// What one level does to one property of a control: nothing, a fixed value, or a flag's value.
struct Assignment {
    // Keep is the default, so the empty Assignment that keep() returns changes nothing.
    enum class Kind { Keep, Fixed, Flag } kind = Kind::Keep;
    bool value = false;
    // Set for Kind::Flag alone; null in the other two kinds, so test kind before using it.
    const char* flag = nullptr;
};

constexpr Assignment keep() {
    return {};
}
constexpr Assignment fixed(bool value) {
    return {Assignment::Kind::Fixed, value, nullptr};
}
constexpr Assignment flag(const char* field) {
    return {Assignment::Kind::Flag, false, field};
}

// Each pair of control and property has one row, so row order does not matter; a second row for
// the same pair would overwrite the first.
struct Row {
    MainControl control;
    Property property;
    Assignment s;
    Assignment o;
    Assignment v;
    Assignment p; // "P" and every unknown level
};

constexpr bool On = true;
constexpr bool Off = false;

// The level table. The four registry entries are only enabled or disabled by the fixed levels
// but shown or hidden by the flags, so a hidden entry stays hidden for a later "S" user.
constexpr Row Table[] = {
    {MainControl::Relatorios, Property::Visible, fixed(On), fixed(Off), fixed(Off), flag("01")},
    {MainControl::Fornecedores, Property::Visible, fixed(On), fixed(Off), fixed(Off), flag("02")},
    {MainControl::MenuAdministrativo, Property::Visible, fixed(On), fixed(Off), fixed(Off),
     flag("03")},
    {MainControl::MenuControleAcesso, Property::Visible, fixed(On), fixed(Off), fixed(Off),
     flag("04")},
    {MainControl::MenuConfiguracoes, Property::Visible, fixed(On), fixed(Off), fixed(Off),
     flag("05")},
    {MainControl::MenuEmpresa, Property::Visible, fixed(On), fixed(Off), fixed(Off), flag("06")},
    {MainControl::MenuProdutos, Property::Visible, fixed(On), fixed(Off), fixed(Off), flag("07")},
    {MainControl::EntryFuncionarios, Property::Enabled, fixed(On), fixed(Off), fixed(Off), keep()},
    {MainControl::EntryFuncionarios, Property::Visible, keep(), keep(), keep(), flag("08")},
    {MainControl::EntryFornecedores, Property::Enabled, fixed(On), fixed(Off), fixed(Off), keep()},
    {MainControl::EntryFornecedores, Property::Visible, keep(), keep(), keep(), flag("09")},
    {MainControl::EntryCategorias, Property::Enabled, fixed(On), fixed(Off), fixed(Off), keep()},
    {MainControl::EntryCategorias, Property::Visible, keep(), keep(), keep(), flag("10")},
    {MainControl::EntryFuncao, Property::Enabled, fixed(On), fixed(Off), fixed(Off), keep()},
    {MainControl::EntryFuncao, Property::Visible, keep(), keep(), keep(), flag("14")},
    {MainControl::MenuSenha, Property::Visible, fixed(On), fixed(On), fixed(On), flag("11")},
    {MainControl::Vendas, Property::Enabled, fixed(On), fixed(Off), fixed(On), flag("12")},
    {MainControl::MenuFerramentas, Property::Visible, fixed(On), fixed(Off), fixed(Off),
     flag("15")},
    {MainControl::EntryBackup, Property::Visible, fixed(On), fixed(Off), fixed(Off), flag("16")},
    {MainControl::OrdemServico, Property::Visible, fixed(On), fixed(On), fixed(Off), flag("17")},
    {MainControl::MenuContas, Property::Visible, fixed(On), fixed(Off), fixed(Off), flag("18")},
    {MainControl::MenuRecibos, Property::Visible, fixed(On), fixed(Off), fixed(Off), keep()},
};

// The comparison is exact: "s" or an empty level falls through to the flag column. The returned
// reference points into the row and lives as long as it does.
const Assignment& column(const Row& row, const QString& level) {
    if (level == QLatin1String("S"))
        return row.s;
    if (level == QLatin1String("O"))
        return row.o;
    if (level == QLatin1String("V"))
        return row.v;
    return row.p;
}

} // namespace

void applyAccessLevel(const QString& level, const QVariantMap& flags, ControlStates& states) {
    for (const Row& row : Table) {
        const Assignment& assignment = column(row, level);
        // Must skip the write: value is false in a Keep assignment and would hide or disable the
        // control. MenuRecibos, hidden by an "O" login, therefore stays hidden for a following "P"
        // user.
        if (assignment.kind == Assignment::Kind::Keep)
            continue;
        // Vendas as an example: "V" enables it, "O" disables it, and "P" takes whatever flag "12"
        // says.
        const bool value = assignment.kind == Assignment::Kind::Fixed
                               ? assignment.value
                               : permissionFlag(flags, QString::fromLatin1(assignment.flag));
        // The enumerator is the array index. The array's size comes from MenuRecibos being the
        // last enumerator, so one added after it would index past the end.
        ControlState& state = states[static_cast<std::size_t>(row.control)];
        (row.property == Property::Visible ? state.visible : state.enabled) = value;
    }
}

bool mayChangeRights(const QString& level) {
    return level == QLatin1String("S");
}

bool permissionFlag(const QVariantMap& flags, const QString& field) {
    // A missing key yields an invalid QVariant, so it ends the same way as a stored null.
    const QVariant value = flags.value(field);
    if (!value.isValid() || value.isNull())
        return true;
    // Has to come before toBool(), which turns an empty string into false and would clear a flag
    // that was never saved.
    if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
        return true;
    // For text, "0" and "false" in any case give false and other words give true; for numbers,
    // only zero gives false.
    return value.toBool();
}
