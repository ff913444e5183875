/*
 * Builds the two sets of data that make one window serve as receivables or payables, and finds the
 * option that belongs to a choice. Each set is filled once, on first request, and handed out as a
 * constant reference, so its users all read the same object. A choice missing from an option list
 * is one that window does not offer, and the lookups answer it with a null pointer. Fields a
 * builder leaves unset keep the defaults of the struct, and some of those defaults carry meaning.
 */
#include "finance/core/ledgerprofile.h"

namespace {

// Decodes the literals as UTF-8, which keeps the accented captions right whatever the system's own
// encoding is.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Two fields stay empty on purpose of the data: openingIndex, which means the table's key order,
// and nameListedMessage, which is not reached because this name list cannot be saved to.
LedgerProfile makeReceivables() {
    LedgerProfile p;
    p.kind = LedgerProfile::Kind::Receivables;
    p.table = QStringLiteral("tbreceber");
    p.windowCaption = text("Entradas do Caixa");
    p.dueIndex = QStringLiteral("BydataVenc");
    p.notesField = QStringLiteral("Observacoes");
    p.numbersInstalment = true;
    p.blankAmountMessage = text("Valor da Entrada em branco. Preencha!");
    p.blankReferenceMessage = text("Preencha o Nome do Credor!");
    p.savedMessage = text("Despesa Salva com sucesso!");
    p.reverseQuestion = text("Deseja desfazer esse pagamento? ");
    p.paidCaption = text("Paga");
    p.codeCaption = text("Código");
    p.codeLocateTitle = text("Localizar Código");
    p.codeNotFoundMessage = text("Código não localizado !!!");
    p.referenceLocateTitle = text("Localizar Entrada");
    // Overdue and CurrentMonth are absent, so recordOption() returns null for them. Range is
    // offered with an empty label, which hides the label beside the list.
    p.recordOptions = {
        {RecordChoice::NotPaid, text("Não Paga"), text("Não Pagas")},
        {RecordChoice::Paid, text("Paga"), text("Pagas")},
        {RecordChoice::All, text("Todas"), text("Todas Cadastradas")},
        {RecordChoice::Range, QString(), QString()},
    };
    // One question serves the three reference choices and the creditor choice; the payables word
    // theirs separately.
    const QString prompt = text("Entre com o nome da referência");
    p.searchOptions = {
        {SearchChoice::Range, QString(), QString()},
        {SearchChoice::Paid, text("Pagas"), QString()},
        {SearchChoice::NotPaid, text("Não Pago"), QString()},
        {SearchChoice::ReferenceAll, text("Entrada (Geral)"), prompt},
        {SearchChoice::ReferencePaid, text("Entrada (Pago)"), prompt},
        {SearchChoice::ReferenceNotPaid, text("Entrada (Não Pago)"), prompt},
        {SearchChoice::Creditor, text("Credor"), prompt},
        {SearchChoice::All, text("Todas"), QString()},
    };
    // Must be a choice found in recordOptions above, since a choice the profile does not offer is
    // refused. The same holds for searchTabChoice and searchOptions.
    p.afterCopy = RecordChoice::NotPaid;
    p.searchTabChoice = SearchChoice::All;
    p.creditorOpenOnly = true;
    p.reminderFollowsTotal = false;
    p.reminderTitle = text("Contas à Receber Hoje");
    // The marker is a file apart from both lists, so the lists can exist and still be switched off
    // by its absence.
    p.listsMarker = QStringLiteral("receber_credor.txt");
    p.nameListFile = QStringLiteral("lista_receber.txt");
    p.referenceListFile = QStringLiteral("ref_entrada.txt");
    // With this false, LedgerLists::save() returns at once for the name box, and a missing marker
    // brings a message instead of hiding the buttons.
    p.nameListSaved = false;
    p.namesFromCustomers = true;
    p.referenceListedMessage = text("Esse credor já está incluso na lista!");
    p.reportTitle = QStringLiteral("Entradas");
    p.newCaption = text("&Novo");
    p.newHint = text("Clique para inserir nova entrada!");
    p.deleteCaption = text("Apagar");
    p.searchTabCaption = text("Pesquisa Contas à Receber");
    p.chequeGroupTitle = text("Pagamento com Cheque");
    p.showReminderHint = text("Mostrar contas a receber hoje!");
    // Pairs of field and heading. The headings here are not shown, because listTitled is false
    // below.
    p.listColumns = {{QStringLiteral("Nome"), text("Credor")},
                     {QStringLiteral("Fantasia"), text("Nome")},
                     {QStringLiteral("Valordocumento"), text("Valor")}};
    p.listTitled = false;
    p.searchColumns = {{QStringLiteral("DataEmissao"), text("Data Emissão")},
                       {QStringLiteral("DataVencimento"), text("Data Vencimento")},
                       {QStringLiteral("Nome"), text("Nome (Credor)")},
                       {QStringLiteral("Fantasia"), text("Referência")},
                       {QStringLiteral("DataPagamento"), text("Data Recebimento")},
                       {QStringLiteral("Valordocumento"), text("Valor")}};
    return p;
}

// Sets the same fields as the receivables, plus openingIndex and nameListedMessage. The index and
// notes field names are spelled differently for this table, so they cannot be shared between the
// two builders.
LedgerProfile makePayables() {
    LedgerProfile p;
    p.kind = LedgerProfile::Kind::Payables;
    p.table = QStringLiteral("tbpagar");
    p.windowCaption = text("Saídas do Caixa");
    // The same index as dueIndex, so this window opens in due date order, unlike the receivables.
    p.openingIndex = QStringLiteral("Bydataven");
    p.dueIndex = QStringLiteral("Bydataven");
    p.notesField = QStringLiteral("Intrucao");
    p.numbersInstalment = false;
    p.blankAmountMessage = text("Valor da saída em branco. Preencha!");
    p.blankReferenceMessage = text("Preencha o Nome da Saída!");
    p.savedMessage = text("Despesa Salva com sucesso!");
    p.reverseQuestion = text("Deseja Colocar essa conta como Não Paga? ");
    p.paidCaption = text("Paga em");
    p.codeCaption = text("Documento");
    p.codeLocateTitle = text("Localizar Documento");
    p.codeNotFoundMessage = text("Documento não localizado !!!");
    p.referenceLocateTitle = text("Localizar Saída");
    // All six record choices are offered. CurrentMonth carries the label of NotPaid because it
    // ends as that choice, with the month's first and last day as dates.
    p.recordOptions = {
        {RecordChoice::NotPaid, text("Não Paga"), text("Todas Não Pagas")},
        {RecordChoice::Paid, text("Paga"), text("Todas Pagas")},
        {RecordChoice::All, text("Todas"), text("Todas cadastrada")},
        {RecordChoice::Overdue, text("Vencidas"), text("Vencidas")},
        {RecordChoice::CurrentMonth, text("Mês Atual"), text("Todas Não Pagas")},
        {RecordChoice::Range, text("O&k"), text("Todas")},
    };
    p.searchOptions = {
        {SearchChoice::Range, QString(), QString()},
        {SearchChoice::Paid, text("Pago"), QString()},
        {SearchChoice::NotPaid, text("Não Pago"), QString()},
        {SearchChoice::ReferenceAll, text("Contas (Geral)"), text("Entre com o nome da conta")},
        {SearchChoice::ReferencePaid, text("Contas (Paga)"), text("Entre com o nome do cliente")},
        {SearchChoice::ReferenceNotPaid, text("Contas (Não Paga)"),
         text("Entre com o nome do cliente")},
        {SearchChoice::Creditor, text("Credor (Geral)"), text("Entre com o nome do credor")},
        {SearchChoice::Overdue, text("Vencidas"), QString()},
        {SearchChoice::All, text("Todos"), QString()},
    };
    // After a copy the list is narrowed to the open records of the current month, where the
    // receivables show the open ones without setting dates.
    p.afterCopy = RecordChoice::CurrentMonth;
    p.searchTabChoice = SearchChoice::NotPaid;
    p.creditorOpenOnly = false;
    p.reminderFollowsTotal = true;
    p.reminderTitle = text("Contas à vencer Hoje");
    // The marker is the name list itself, so both lists count as enabled as soon as that file
    // exists. Renaming one of the two settings alone would break this link.
    p.listsMarker = QStringLiteral("lista_saida.txt");
    p.nameListFile = QStringLiteral("lista_saida.txt");
    p.referenceListFile = QStringLiteral("lista_credor.txt");
    p.nameListSaved = true;
    p.namesFromCustomers = false;
    p.nameListedMessage = text("Saída já está incluso na lista!");
    p.referenceListedMessage = text("Credor já está incluso na lista!");
    p.reportTitle = text("SAÍDAS");
    p.newCaption = text("&Nova Saída");
    p.newHint = text("Clique para adcionar ");
    p.deleteCaption = text("&Deletar");
    p.searchTabCaption = text("Pesquisa");
    p.chequeGroupTitle = text("Dados do Cheque / Observações / Dados Comprovante Pagamento: ");
    p.showReminderHint = text("Mostrar Lembrete de Contas!");
    p.listColumns = {{QStringLiteral("Nome"), text("Nome(Credor)")},
                     {QStringLiteral("Fantasia"), text("Referente")}};
    p.listTitled = true;
    // The same six fields as in the receivables, but Fantasia comes before Nome here, so code must
    // find a column by its field and not by its position.
    p.searchColumns = {{QStringLiteral("DataEmissao"), text("Data Emissão")},
                       {QStringLiteral("DataVencimento"), text("Data Vencimento")},
                       {QStringLiteral("Fantasia"), text("Saída Nome")},
                       {QStringLiteral("Nome"), text("Credor")},
                       {QStringLiteral("DataPagamento"), text("Data Pagamento")},
                       {QStringLiteral("Valordocumento"), text("Valor")}};
    return p;
}

} // namespace

// The local static is built on the first call, once even with several threads, and lives until the
// program ends. That lets LedgerBook and LedgerLists keep plain references to it.
const LedgerProfile& LedgerProfile::receivables() {
    static const LedgerProfile profile = makeReceivables();
    return profile;
}

const LedgerProfile& LedgerProfile::payables() {
    static const LedgerProfile profile = makePayables();
    return profile;
}

// Returns the first match, or null when the window does not offer the choice, so callers must test
// the result. The pointer leads into this profile's own list and is good only as long as the
// profile lives and the list is unchanged.
const LedgerProfile::RecordOption* LedgerProfile::recordOption(RecordChoice choice) const {
    for (const RecordOption& option : recordOptions)
        if (option.choice == choice)
            return &option;
    return nullptr;
}

// Works as recordOption() does, with the same null result; for example, Overdue is found in the
// payables and not in the receivables.
const LedgerProfile::SearchOption* LedgerProfile::searchOption(SearchChoice choice) const {
    for (const SearchOption& option : searchOptions)
        if (option.choice == choice)
            return &option;
    return nullptr;
}
