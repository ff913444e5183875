/*
 * Describes the button bar and the menus as constant tables whose items name a command and, where
 * access matters, a control. The tables hold no access state: shownState() combines an item with
 * the caller's ControlStates to tell how it appears. When a command is about to run,
 * commandRefusal() gives the message that stops it, and keyRefusal() puts the visibility tests of
 * the function keys in front of it. An empty message means there is no objection.
 */
#include "shell/core/maincommands.h"

#include "data/query.h"

namespace {

using C = MainCommand;
using M = MainControl;

// Builds a leaf: it has a command and no children, so isMenu() is false. Captions are read as
// UTF-8 because they hold accents, while object names are plain ASCII.
MainMenuEntry entry(const char* objectName, const char* caption, MainCommand command,
                    std::optional<MainControl> control = std::nullopt) {
    return {QString::fromLatin1(objectName), QString::fromUtf8(caption), command, control, {}};
}

// Builds a node without a command, which is what makes isMenu() true. The entries may themselves
// be menus, so the tree can have more than one level.
MainMenuEntry menu(const char* objectName, const char* caption, std::optional<MainControl> control,
                   std::vector<MainMenuEntry> entries) {
    return {QString::fromLatin1(objectName), QString::fromUtf8(caption), std::nullopt, control,
            std::move(entries)};
}

// The nesting and order here are those of the menu bar. A command may appear twice under different
// controls: Funcionarios has no control of its own inside "Empresa1", where only the menu carries
// one, but has EntryFuncionarios inside "Cadastros1". Object names stay distinct even then, as in
// "CadastrodeFuncionarios1" and "CadastrodeFuncionarios2".
std::vector<MainMenuEntry> buildMenus() {
    return {
        menu("Arquivo1", "&Arquivo", std::nullopt,
             {
                 entry("Logoffde1", "Logoff de:", C::Logoff),
                 entry("Sair1", "&Sair", C::Sair),
             }),
        menu("SenhadeAcesso1", "Sen&ha de Acesso", M::MenuSenha,
             {
                 entry("AlterarSenha1", "Alterar Senha", C::AlterarSenha),
             }),
        menu("ControledeAcesso1", "Controle de Ac&esso", M::MenuControleAcesso,
             {
                 entry("CadastroUsuarios1", "Cadastro Usuarios", C::CadastroUsuarios),
                 entry("PermissaodeAcesso1", "Permissão de Acesso", C::PermissaoAcesso),
             }),
        menu("AuxiliarAdministrativo1", "Auxiliar A&dministrativo", M::MenuAdministrativo,
             {
                 entry("RelatoriosGerais1", "Relatórios &Gerais", C::RelatoriosGerais),
                 entry("ComissaoVendedores1", "Comis&são Vendedores", C::ComissaoVendedores),
                 entry("RelatoriosdeProdutos1", "Relatórios de &Produtos", C::RelatoriosProdutos),
                 entry("RelatoriosVendas1", "Relatórios &Vendas", C::RelatoriosVendas),
                 entry("RelatoriosEntradasReposicoes1", "Relatórios Entradas/Reposições",
                       C::RelatoriosEntradas),
                 entry("TrocaeDevolucoes1", "Troca e Devoluções", C::TrocaDevolucoes),
             }),
        menu("Configuracoes1", "Con&figurações", M::MenuConfiguracoes,
             {
                 menu("MensagemRodapeOS1", "Mensagem Rodapé O.S", std::nullopt,
                      {
                          entry("OrdemdeServico1", "Ordem de Serviço", C::MensagemOrdemServico),
                          entry("ReciboEntrega1", "Recibo de Entrega", C::MensagemReciboEntrega),
                      }),
                 entry("ImpressoraNaoFiscal1", "Impressora Não Fiscal", C::ImpressoraNaoFiscal),
                 entry("DescontoPermtido1", "Desconto Permtido", C::DescontoPermitido),
                 entry("LogoMarca1", "Logo Marca", C::LogoMarca),
             }),
        menu("Ferramentas1", "Ferramen&tas", M::MenuFerramentas,
             {
                 entry("BackuUp1", "Backu-Up", C::Backup, M::EntryBackup),
                 entry("ChecarAtualizacoes1", "Checar Atualizações", C::ChecarAtualizacoes),
                 entry("CorreiosLocalizador1", "Correios Localizador", C::CorreiosLocalizador),
                 entry("MapsGoogle1", "Maps Google", C::MapsGoogle),
                 entry("GeraCodigodeBarra1", "Gera Codigo de Barra", C::GeraCodigoBarra),
                 entry("EmitirEtiquetas1", "Emitir Etiquetas", C::EmitirEtiquetas),
             }),
        menu("Empresa1", "&Empresa", M::MenuEmpresa,
             {
                 entry("CadastroEmpresa1", "Cadastro Empresa", C::CadastroEmpresa),
                 entry("CadastrodeFuncionarios1", "Cadastro de Funcionários", C::Funcionarios),
             }),
        menu("RecibosNP1", "Recibos e &NP", M::MenuRecibos,
             {
                 entry("Recibo1", "Recibo", C::Recibo),
                 entry("NotaPromissoria1", "Nota Promissoria", C::NotaPromissoria),
             }),
        menu("Contas1", "Contas", M::MenuContas,
             {
                 entry("ContasaPagar1", "Contas a Pagar", C::ContasPagar),
                 entry("ContasaReceber1", "Contas a Receber", C::ContasReceber),
                 entry("Fluxo1", "Fluxo", C::Fluxo),
             }),
        menu("Cadastros1", "&Cadastros", std::nullopt,
             {
                 entry("CadastroClientes1", "Cadastro Clientes", C::Clientes),
                 entry("CadastroFornecedores1", "Cadastro Fornecedores", C::Fornecedores,
                       M::EntryFornecedores),
                 entry("CadastrodeFuncionarios2", "Cadastro de Funcionários", C::Funcionarios,
                       M::EntryFuncionarios),
                 menu("CadastroCategorias1", "Cadastro Cate&gorias", M::EntryCategorias,
                      {
                          entry("Marcas1", "&Marcas", C::Marcas),
                          entry("Medidas1", "M&edidas", C::Medidas),
                          entry("Categoria1", "&Categoria", C::Categorias),
                      }),
                 entry("CadastrodeFuncao1", "Cadastro de Função", C::Funcao, M::EntryFuncao),
             }),
        menu("Produtos1", "&Produtos", M::MenuProdutos,
             {
                 entry("CadastrodeProdutos1", "Cadastro de Produtos", C::Produtos),
                 entry("EntradaReposicao1", "Entrada / Reposição", C::EntradaReposicao),
                 entry("GerarCodigodeBarra1", "Gerar Codigo de Barra", C::GeraCodigoBarra),
             }),
    };
}

MainButton button(const char* objectName, const char* caption, int key, MainCommand command,
                  std::optional<MainControl> control = std::nullopt) {
    return {QString::fromLatin1(objectName), QString::fromUtf8(caption), key, command, control};
}

// The enum value is the index into the states, so MainControl and ControlStates must keep the same
// order and size.
bool visible(const ControlStates& states, MainControl control) {
    return states[static_cast<std::size_t>(control)].visible;
}

} // namespace

// This table is also the key map that commandForKey() searches, so changing a key here changes the
// shortcut as well. The caption repeats the key as text and has to be changed along with it.
const std::vector<MainButton>& MainCommands::buttons() {
    static const std::vector<MainButton> table = {
        button("SpeedButton1", "&Cadastro Cliente (F2)", Qt::Key_F2, C::Clientes),
        button("BtVendas", "&Vendas (F3)", Qt::Key_F3, C::Vendas, M::Vendas),
        button("BtOrdemServico", "Or&dem de Serviço(F4)", Qt::Key_F4, C::OrdemServico,
               M::OrdemServico),
        button("BtRelatorios", "&Relatórios (F5)", Qt::Key_F5, C::RelatoriosGerais, M::Relatorios),
        button("BtFornecedores", "&Fornecedores (F6)", Qt::Key_F6, C::Fornecedores,
               M::Fornecedores),
        button("SpeedButton2", "&Sobre", 0, C::Sobre),
        button("SpeedButton6", "&Sair (F7)", Qt::Key_F7, C::Sair),
    };
    return table;
}

const std::vector<MainMenuEntry>& MainCommands::menus() {
    static const std::vector<MainMenuEntry> table = buildMenus();
    return table;
}

const std::vector<MainMenuEntry>& MainCommands::logoMenu() {
    static const std::vector<MainMenuEntry> table = {
        entry("VerAvisos1", "Ver Avisos", C::VerAvisos),
    };
    return table;
}

// Lists the commands that act without a window of their own. A new command falls into the default
// and counts as opening one, so shownState() disables its controls until that window exists; a
// command that needs no window must be added to the list.
bool MainCommands::opensWindow(MainCommand command) {
    switch (command) {
    case C::Sair:
    case C::Logoff:
    case C::PermissaoAcesso:
    case C::LogoMarca:
    case C::Backup:
    case C::ChecarAtualizacoes:
    case C::VerAvisos:
        return false;
    default:
        return true;
    }
}

std::optional<MainCommand> MainCommands::commandForKey(int key) {
    for (const MainButton& b : buttons())
        if (b.key != 0 && b.key == key)
            return b.command;
    return std::nullopt;
}

// The checks run from the cheap one to the one that queries the database, and the first that fails
// supplies the message. A blocked user is therefore told about the block even when there is no
// product either.
QString MainCommands::commandRefusal(MainCommand command, const ControlStates& states,
                                     const Database& db) {
    if (command != C::Vendas)
        return {};
    // Tests enabled, not visible: the sales button can be on show and still be blocked for this
    // user.
    if (!states[static_cast<std::size_t>(M::Vendas)].enabled)
        return QString::fromUtf8(BlockedSalesMessage);
    if (!hasProductForSale(db))
        return QString::fromUtf8(NoProductMessage);
    return {};
}

// For F6 with the suppliers button hidden the result is NoPermissionMessage; with it visible,
// commandRefusal() has no test for Fornecedores and the result is empty. For F3 no visibility is
// asked, and commandRefusal() checks the enabled state and the products.
QString MainCommands::keyRefusal(int key, const ControlStates& states, const Database& db) {
    const std::optional<MainCommand> command = commandForKey(key);
    // A key without a command also gives an empty message, so a caller must use commandForKey() to
    // tell "nothing to run" from "may run".
    if (!command)
        return {};
    // Stays empty for keys that need no visible button. A new key with such a rule needs its own
    // case below, because the control in the button table is not consulted here.
    std::optional<MainControl> needsVisible;
    switch (key) {
    case Qt::Key_F4:
        needsVisible = M::OrdemServico;
        break;
    case Qt::Key_F5:
        needsVisible = M::Relatorios;
        break;
    case Qt::Key_F6:
        needsVisible = M::Fornecedores;
        break;
    default:
        break;
    }
    if (needsVisible && !visible(states, *needsVisible))
        return QString::fromUtf8(NoPermissionMessage);
    return commandRefusal(*command, states, db);
}

// One row is enough to answer, hence LIMIT 1. The WHERE clause leaves out rows with a null code,
// so a null scalar can only mean that no product qualifies.
bool MainCommands::hasProductForSale(const Database& db) {
    return !Query::scalar(db, QStringLiteral("SELECT \"Codigo\" FROM \"tbProdutos\" "
                                             "WHERE \"Codigo\" IS NOT NULL LIMIT 1"))
                .isNull();
}

// Starts from the access level's state and can only take away from it: a missing window clears
// enabled, but an existing one never enables what the level disabled. Visibility is left as it
// was. For Backup the windowExists argument has no effect, since opensWindow() is false for it.
ControlState MainCommands::shownState(const std::optional<MainControl>& control,
                                      const std::optional<MainCommand>& command,
                                      const ControlStates& states, bool windowExists) {
    // An item without a control is not governed by the access level and takes the default
    // ControlState.
    ControlState shown = control ? states[static_cast<std::size_t>(*control)] : ControlState{};
    if (command && opensWindow(*command) && !windowExists)
        shown.enabled = false;
    return shown;
}

// For the login "maria" this gives "Logoff de: maria". The menu table holds only the fixed text,
// so the caption has to be set again for each login.
QString MainCommands::logoffCaption(const QString& login) {
    return QString::fromUtf8(LogoffCaption) + login;
}
