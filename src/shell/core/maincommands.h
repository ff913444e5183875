#pragma once

#include <QString>

#include "shell/core/accesscontrol.h"

#include <optional>
#include <vector>

class Database;

// What the main window can do. Several controls may run the same command (the button
// "&Fornecedores (F6)" and the entry "Cadastro Fornecedores" open the same window).
enum class MainCommand {
    Clientes,              // customers, on the last customer
    Vendas,                // the till
    OrdemServico,          // service orders
    RelatoriosGerais,      // reports window, page 0
    Fornecedores,          // suppliers
    Sobre,                 // about box
    Sair,                  // close the main window
    Logoff,                // log off and show the login again
    AlterarSenha,          // password change
    CadastroUsuarios,      // user registry
    PermissaoAcesso,       // the permission panel in place of the logo
    ComissaoVendedores,    // reports window, page 3
    RelatoriosProdutos,    // reports window, page 2
    RelatoriosVendas,      // reports window, page 1
    RelatoriosEntradas,    // reports window, page 4
    TrocaDevolucoes,       // exchanges and returns
    MensagemOrdemServico,  // footer messages, page 0
    MensagemReciboEntrega, // footer messages, page 1
    ImpressoraNaoFiscal,   // receipt printer port
    DescontoPermitido,     // discount limit settings
    LogoMarca,             // the logo panel
    Backup,                // backup hand-over
    ChecarAtualizacoes,    // start the updater
    CorreiosLocalizador,   // parcel tracking
    MapsGoogle,            // address map
    GeraCodigoBarra,       // barcode generator, its "verifica" label set to "NAO"
    EmitirEtiquetas,       // labels
    CadastroEmpresa,       // company data
    Funcionarios,          // employees
    Recibo,                // receipts, receipt page
    NotaPromissoria,       // receipts, promissory-note page
    ContasPagar,           // accounts payable
    ContasReceber,         // accounts receivable
    Fluxo,                 // cash flow
    Marcas,                // brands
    Medidas,               // units of measure
    Categorias,            // categories
    Funcao,                // employee roles
    Produtos,              // products, page 0
    EntradaReposicao,      // products, stock-entry page
    VerAvisos,             // the due-account alerts on request
    PesquisaAndamentoOS,   // service order status search (from the reports window)
};

// A button of the main window's button bar.
struct MainButton {
    QString objectName;
    QString caption;
    int key = 0; // Qt::Key, 0 for none
    MainCommand command;
    std::optional<MainControl> control; // what the access level decides about it
};

// A menu of the main menu, one of its sub-menus, or an entry (which has a command).
struct MainMenuEntry {
    QString objectName;
    QString caption;
    std::optional<MainCommand> command;
    std::optional<MainControl> control;
    std::vector<MainMenuEntry> entries;

    bool isMenu() const { return !command.has_value(); }
};

// The main window's command table and the rules of its function keys. The windows of the
// commands are added by the subsystems that own them; until a command's window exists its
// controls stay disabled.
class MainCommands {
public:
    static constexpr const char* NoPermissionMessage =
        "Você não tem permissão de acesso a esse comando!";
    static constexpr const char* BlockedSalesMessage = "Você foi bloqueado consulte seu gerente!";
    static constexpr const char* NoProductMessage = "Cadastre pelo menos um Produto para venda!";
    static constexpr const char* LogoffCaption = "Logoff de: ";

    // The button bar, left to right.
    static const std::vector<MainButton>& buttons();
    // The main menu, in order, with its entries and sub-menus.
    static const std::vector<MainMenuEntry>& menus();
    // The entries of the logo picture's pop-up menu.
    static const std::vector<MainMenuEntry>& logoMenu();

    // True when the command opens a window of its own (through the window registry); the
    // other commands act on the main window.
    static bool opensWindow(MainCommand command);

    // The command a function key runs, whatever control has the focus (F2 to F7).
    static std::optional<MainCommand> commandForKey(int key);
    // The message that stops a command, empty when it may run: the till opens only when the
    // sales button is enabled and a product with a code exists; the other commands have no test.
    static QString commandRefusal(MainCommand command, const ControlStates& states,
                                  const Database& db);
    // The same for a function key, whatever control has the focus: F4, F5 and F6 first need
    // their button visible; F3 tests as the sales button does; F2 and F7 have no test.
    static QString keyRefusal(int key, const ControlStates& states, const Database& db);
    // Whether the product table holds at least one product with a code.
    static bool hasProductForSale(const Database& db);

    // How a control shows: the access level's state, disabled while the window of its command
    // does not exist yet.
    static ControlState shownState(const std::optional<MainControl>& control,
                                   const std::optional<MainCommand>& command,
                                   const ControlStates& states, bool windowExists);

    // "Logoff de: " followed by the login.
    static QString logoffCaption(const QString& login);
};
