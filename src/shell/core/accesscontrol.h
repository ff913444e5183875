#pragma once

#include <QString>
#include <QVariantMap>

#include <array>
#include <cstddef>

// The main window's commands whose state the access levels decide.
enum class MainControl {
    Relatorios,         // button "&Relatórios (F5)"
    Fornecedores,       // button "&Fornecedores (F6)"
    MenuAdministrativo, // menu "Auxiliar A&dministrativo"
    MenuControleAcesso, // menu "Controle de Ac&esso"
    MenuConfiguracoes,  // menu "Con&figurações"
    MenuEmpresa,        // menu "&Empresa"
    MenuProdutos,       // menu "&Produtos"
    EntryFuncionarios,  // entry "Cadastro de Funcionários" of "&Cadastros"
    EntryFornecedores,  // entry "Cadastro Fornecedores"
    EntryCategorias,    // sub-menu "Cadastro Cate&gorias"
    EntryFuncao,        // entry "Cadastro de Função"
    MenuSenha,          // menu "Sen&ha de Acesso"
    Vendas,             // button "&Vendas (F3)"
    MenuFerramentas,    // menu "Ferramen&tas"
    EntryBackup,        // entry "Backu-Up"
    OrdemServico,       // button "Or&dem de Serviço(F4)"
    MenuContas,         // menu "Contas"
    MenuRecibos,        // menu "Recibos e &NP"
};
constexpr std::size_t MainControlCount = static_cast<std::size_t>(MainControl::MenuRecibos) + 1;

struct ControlState {
    bool visible = true;
    bool enabled = true;
};
using ControlStates = std::array<ControlState, MainControlCount>;

// Applies the access level of the logged-in user to the main window's control states. "S", "O"
// and "V" assign their column of the level table; any other level takes the permission flags
// (the row of `Checkbox`, field name -> value; a missing or empty flag counts as set). What a
// level does not assign keeps the state it had, also the state the previous user left.
void applyAccessLevel(const QString& level, const QVariantMap& flags, ControlStates& states);

// True when the flag counts as set: any value but false; empty (never saved) counts as set.
bool permissionFlag(const QVariantMap& flags, const QString& field);

// Whether a user of this level may change anyone's level or the permission flags: only the
// administrator ("S"). Whoever else reaches the user registry or the permission panel (level
// "P" with flag 04, or flags never saved) sees them read-only, or could make themself
// administrator.
bool mayChangeRights(const QString& level);
