/*
 * Checks applyAccessLevel() and permissionFlag() with data-driven tests. The helpers build uniform
 * flag maps and control states; the level tests apply one or more levels to such states and
 * compare visibility and enabling with the expected result. The central idea is that a level
 * writes only some of the attributes and leaves others as they were, so the outcome can depend on
 * the state before the call. Hence start states are varied, and one states object is passed
 * through a series of levels.
 */
#include <QTest>

#include "shell/core/accesscontrol.h"

// Lets MainControl travel through the test tables: addColumn and QFETCH need it known as a
// metatype.
Q_DECLARE_METATYPE(MainControl)

namespace {

// Every flag of the row set, or every flag false.
QVariantMap allFlags(bool value) {
    QVariantMap flags;
    // Keys are padded to two digits, so 1 becomes "01"; with 13 skipped, 17 flags result.
    for (int flag = 1; flag <= 18; ++flag)
        if (flag != 13)
            flags.insert(QStringLiteral("%1").arg(flag, 2, 10, QLatin1Char('0')), value);
    return flags;
}

ControlStates allStates(bool value) {
    ControlStates states;
    states.fill(ControlState{value, value});
    return states;
}

// One level per letter: "SPS".
QStringList steps(const char* levels) {
    QStringList list;
    for (const char* c = levels; *c; ++c)
        list << QString(QLatin1Char(*c));
    return list;
}

ControlState& stateOf(ControlStates& states, MainControl control) {
    // Assumes the enumerators run from 0 without gaps, in the order of the states array.
    return states[static_cast<std::size_t>(control)];
}

// '1' assigned true, '0' assigned false, 'f' assigned the flag, '-' left as it was.
bool expected(char rule, bool before, bool flag) {
    switch (rule) {
    case '1':
        return true;
    case '0':
        return false;
    case 'f':
        return flag;
    // A mistyped rule letter also ends here and would be tested as '-'.
    default:
        return before;
    }
}

} // namespace

class TestAccessControl : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void levelTable_data();
    void levelTable();
    void eachFlagGovernsItsControl_data();
    void eachFlagGovernsItsControl();
    void unknownLevelsActAsPersonalised_data();
    void unknownLevelsActAsPersonalised();
    void carryOverBetweenUsers_data();
    void carryOverBetweenUsers();
    void permissionFlag_data();
    void permissionFlag();
};

void TestAccessControl::levelTable_data() {
    QTest::addColumn<QString>("level");
    QTest::addColumn<MainControl>("control");
    QTest::addColumn<QString>("visibleRule");
    QTest::addColumn<QString>("enabledRule");

    struct Line {
        MainControl control;
        const char* name;
        const char* s; // visible rule, enabled rule
        const char* o;
        const char* v;
        const char* p;
    };
    // Reading a line: Vendas has "-1" for S, so its visibility is untouched and it is enabled;
    // under P, "-f" lets the flag decide the enabling alone. MenuRecibos has "--" under P, so no
    // flag reaches it.
    const Line table[] = {
        {MainControl::Relatorios, "Relatórios (F5)", "1-", "0-", "0-", "f-"},
        {MainControl::Fornecedores, "Fornecedores (F6)", "1-", "0-", "0-", "f-"},
        {MainControl::MenuAdministrativo, "Auxiliar Administrativo", "1-", "0-", "0-", "f-"},
        {MainControl::MenuControleAcesso, "Controle de Acesso", "1-", "0-", "0-", "f-"},
        {MainControl::MenuConfiguracoes, "Configurações", "1-", "0-", "0-", "f-"},
        {MainControl::MenuEmpresa, "Empresa", "1-", "0-", "0-", "f-"},
        {MainControl::MenuProdutos, "Produtos", "1-", "0-", "0-", "f-"},
        {MainControl::EntryFuncionarios, "Cadastro de Funcionários", "-1", "-0", "-0", "f-"},
        {MainControl::EntryFornecedores, "Cadastro Fornecedores", "-1", "-0", "-0", "f-"},
        {MainControl::EntryCategorias, "Cadastro Categorias", "-1", "-0", "-0", "f-"},
        {MainControl::EntryFuncao, "Cadastro de Função", "-1", "-0", "-0", "f-"},
        {MainControl::MenuSenha, "Senha de Acesso", "1-", "1-", "1-", "f-"},
        {MainControl::Vendas, "Vendas (F3)", "-1", "-0", "-1", "-f"},
        {MainControl::MenuFerramentas, "Ferramentas", "1-", "0-", "0-", "f-"},
        {MainControl::EntryBackup, "Backu-Up", "1-", "0-", "0-", "f-"},
        {MainControl::OrdemServico, "Ordem de Serviço (F4)", "1-", "1-", "0-", "f-"},
        {MainControl::MenuContas, "Contas", "1-", "0-", "0-", "f-"},
        {MainControl::MenuRecibos, "Recibos e NP", "1-", "0-", "0-", "--"},
    };
    // Fails when MainControlCount grows without a line being added here. The 18 lines times four
    // levels give 72 test rows.
    QVERIFY(std::size(table) == MainControlCount);
    for (const Line& line : table) {
        const std::pair<const char*, const char*> columns[] = {
            {"S", line.s}, {"O", line.o}, {"V", line.v}, {"P", line.p}};
        for (const auto& [level, rules] : columns)
            QTest::addRow("%s: %s", level, line.name)
                << QString::fromLatin1(level) << line.control << QString(QLatin1Char(rules[0]))
                << QString(QLatin1Char(rules[1]));
    }
}

// Each level is applied over both extreme start states and with every flag set and every flag
// cleared, so that what a level leaves alone shows as the start state.
void TestAccessControl::levelTable() {
    QFETCH(QString, level);
    QFETCH(MainControl, control);
    QFETCH(QString, visibleRule);
    QFETCH(QString, enabledRule);
    // Both start states are needed: from "on", a level that sets true looks the same as one that
    // leaves the value alone, and only the start "off" tells them apart. The two flag settings
    // likewise separate 'f' from a fixed value. Each row thus runs four cases.
    for (bool before : {true, false}) {
        for (bool flag : {true, false}) {
            ControlStates states = allStates(before);
            applyAccessLevel(level, allFlags(flag), states);
            const ControlState& state = stateOf(states, control);
            // Names the failing one of the four cases, since the row name gives just level and
            // control.
            const QByteArray where = QByteArray("start ") + (before ? "on" : "off") + ", flags " +
                                     (flag ? "set" : "clear");
            QVERIFY2(state.visible == expected(visibleRule.at(0).toLatin1(), before, flag),
                     where.constData());
            QVERIFY2(state.enabled == expected(enabledRule.at(0).toLatin1(), before, flag),
                     where.constData());
        }
    }
}

void TestAccessControl::eachFlagGovernsItsControl_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<MainControl>("control");
    QTest::addColumn<bool>("governsVisibility");
    // Flag 12 is the one entry that governs enabling instead of visibility. MenuRecibos does not
    // appear because no flag governs it.
    const std::tuple<const char*, MainControl, bool> flags[] = {
        {"01", MainControl::Relatorios, true},
        {"02", MainControl::Fornecedores, true},
        {"03", MainControl::MenuAdministrativo, true},
        {"04", MainControl::MenuControleAcesso, true},
        {"05", MainControl::MenuConfiguracoes, true},
        {"06", MainControl::MenuEmpresa, true},
        {"07", MainControl::MenuProdutos, true},
        {"08", MainControl::EntryFuncionarios, true},
        {"09", MainControl::EntryFornecedores, true},
        {"10", MainControl::EntryCategorias, true},
        {"11", MainControl::MenuSenha, true},
        {"12", MainControl::Vendas, false},
        {"14", MainControl::EntryFuncao, true},
        {"15", MainControl::MenuFerramentas, true},
        {"16", MainControl::EntryBackup, true},
        {"17", MainControl::OrdemServico, true},
        {"18", MainControl::MenuContas, true},
    };
    for (const auto& [field, control, visibility] : flags)
        QTest::addRow("flag %s", field) << QString::fromLatin1(field) << control << visibility;
}

// With one flag cleared and everything shown before, that flag's control is the only change.
void TestAccessControl::eachFlagGovernsItsControl() {
    QFETCH(QString, field);
    QFETCH(MainControl, control);
    QFETCH(bool, governsVisibility);
    QVariantMap flags = allFlags(true);
    flags.insert(field, false);
    ControlStates states = allStates(true);
    applyAccessLevel(QStringLiteral("P"), flags, states);
    // All controls are checked, so a flag that also touched a neighbour would fail. For flag 12,
    // Vendas is expected visible, !(true && false), and disabled, !(true && true); for the rest
    // governed is false and both stay true.
    for (std::size_t i = 0; i < MainControlCount; ++i) {
        const bool governed = i == static_cast<std::size_t>(control);
        QCOMPARE(states[i].visible, !(governed && governsVisibility));
        QCOMPARE(states[i].enabled, !(governed && !governsVisibility));
    }
}

void TestAccessControl::unknownLevelsActAsPersonalised_data() {
    QTest::addColumn<QString>("level");
    QTest::newRow("new user without a level") << "N";
    QTest::newRow("empty") << "";
    QTest::newRow("lower-case administrator") << "s";
    QTest::newRow("administrator with a space") << "S ";
}

void TestAccessControl::unknownLevelsActAsPersonalised() {
    QFETCH(QString, level);
    QVariantMap flags = allFlags(true);
    // The cleared flags cover both kinds of effect: 01 and 08 hide a control, 12 disables one.
    flags.insert(QStringLiteral("01"), false);
    flags.insert(QStringLiteral("08"), false);
    flags.insert(QStringLiteral("12"), false);
    ControlStates asLevel = allStates(true);
    ControlStates asPersonalised = allStates(true);
    applyAccessLevel(level, flags, asLevel);
    applyAccessLevel(QStringLiteral("P"), flags, asPersonalised);
    for (std::size_t i = 0; i < MainControlCount; ++i) {
        QCOMPARE(asLevel[i].visible, asPersonalised[i].visible);
        QCOMPARE(asLevel[i].enabled, asPersonalised[i].enabled);
    }
    // Without this, two runs that both changed nothing would compare as equal. It also proves that
    // "s" and "S " are not taken for S, which would show this control.
    QVERIFY(!stateOf(asLevel, MainControl::Relatorios).visible);
}

void TestAccessControl::carryOverBetweenUsers_data() {
    QTest::addColumn<QStringList>("levels");
    QTest::addColumn<QString>("clearedFlag");
    QTest::addColumn<MainControl>("control");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("enabled");
    // Trace of "SPS" with 08 cleared: S enables the entry and leaves its visibility, P hides it,
    // the second S enables it again but does not show it, so it ends hidden and enabled.
    QTest::newRow("S, P without 08, S: employees entry stays hidden")
        << steps("SPS") << "08" << MainControl::EntryFuncionarios << false << true;
    QTest::newRow("P, O: receipts menu hidden")
        << steps("PO") << "" << MainControl::MenuRecibos << false << true;
    QTest::newRow("P, O, P: receipts menu still hidden")
        << steps("POP") << "" << MainControl::MenuRecibos << false << true;
    QTest::newRow("O, S, P: receipts menu shown by S stays shown")
        << steps("OSP") << "" << MainControl::MenuRecibos << true << true;
    QTest::newRow("O, P: registry entry shown but still disabled")
        << steps("OP") << "" << MainControl::EntryFornecedores << true << false;
    QTest::newRow("V, P without 12: sales disabled")
        << steps("VP") << "12" << MainControl::Vendas << true << false;
}

void TestAccessControl::carryOverBetweenUsers() {
    QFETCH(QStringList, levels);
    QFETCH(QString, clearedFlag);
    QFETCH(MainControl, control);
    QFETCH(bool, visible);
    QFETCH(bool, enabled);
    QVariantMap flags = allFlags(true);
    if (!clearedFlag.isEmpty())
        flags.insert(clearedFlag, false);
    ControlStates states; // as the main window starts: everything shown and enabled
    // The states are not reset between levels; that carry-over is what the test is about. The same
    // flags go to each level, though S, O and V take nothing from them.
    for (const QString& level : levels)
        applyAccessLevel(level, flags, states);
    QCOMPARE(stateOf(states, control).visible, visible);
    QCOMPARE(stateOf(states, control).enabled, enabled);
}

void TestAccessControl::permissionFlag_data() {
    QTest::addColumn<QVariantMap>("flags");
    QTest::addColumn<bool>("set");
    const QString field = QStringLiteral("08");
    // Only a stored false or 0 counts as cleared; a flag that is missing, null or without a value
    // counts as set.
    QTest::newRow("missing (no row yet)") << QVariantMap{} << true;
    // This variant has the type bool but no value; toBool() on it gives false, so nullness has to
    // be tested apart.
    QTest::newRow("null (never saved)")
        << QVariantMap{{field, QVariant(QMetaType::fromType<bool>())}} << true;
    QTest::newRow("invalid") << QVariantMap{{field, QVariant()}} << true;
    QTest::newRow("empty text") << QVariantMap{{field, QString()}} << true;
    QTest::newRow("true") << QVariantMap{{field, true}} << true;
    QTest::newRow("false") << QVariantMap{{field, false}} << false;
    QTest::newRow("stored 0") << QVariantMap{{field, 0}} << false;
    QTest::newRow("stored 1") << QVariantMap{{field, 1}} << true;
    QTest::newRow("another flag false") << QVariantMap{{QStringLiteral("09"), false}} << true;
}

void TestAccessControl::permissionFlag() {
    QFETCH(QVariantMap, flags);
    QFETCH(bool, set);
    // The leading :: is needed because the slot of the same name hides the free function inside
    // the class.
    QCOMPARE(::permissionFlag(flags, QStringLiteral("08")), set);
}

// No application object is created, as these tests are plain function calls. The .moc include
// below is needed because a Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestAccessControl)
#include "tst_accesscontrol.moc"
