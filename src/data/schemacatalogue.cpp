/*
 * Builds the in-memory description of the database's tables; nothing here runs SQL. Small
 * factories turn names, types, widths and formats into FieldDef and IndexDef values, makeTable()
 * joins them into a TableDef and derives its key, and one function per table supplies the data.
 * deliveredTables() gathers the results and Schema::catalogue() keeps them in one shared constant
 * object. Elements count as part of migration 1 unless their function sets since, so anything
 * added for an existing database needs its own migration number.
 */
#include "data/schema.h"

#include <utility>

// The delivered database. Table and field names are the stored names, misspellings included:
// windows, reports and queries select them by these exact names.

namespace {

// The doubled backslashes are C++ escapes, so each pair reaches the stored mask as a single
// backslash. The views refer to string literals, which live as long as the program, so they can be
// handed to the factories freely.
constexpr QStringView PhoneMask = u"!\\(99\\)0000-0000;1;_";
constexpr QStringView CepMask = u"00000\\-999;1;_";
constexpr QStringView CpfMask = u"000.000.000\\-99;1;_";
// Time fields do not get this mask by themselves; a field shows it only where it is passed to
// timeOfDay(), as HoraEntrega does.
constexpr QStringView HourMask = u"!90:00;1;_";
constexpr QStringView PriceFormat = u"######0.00";
constexpr QStringView LedgerAmountFormat = u"########0.00";
constexpr QStringView ProductCodeFormat = u"0000000000000";

// The other field factories all end here. The views are copied into QStrings, so the result does
// not depend on the caller's buffers; permissionFlags() relies on this when it passes a temporary
// name. An omitted format or mask becomes an empty string, an omitted width becomes 0, and since
// keeps its default of 1.
FieldDef makeField(QStringView name, FieldType type, int width = 0, QStringView displayFormat = {},
                   QStringView editMask = {}) {
    FieldDef f;
    f.name = name.toString();
    f.type = type;
    f.width = width;
    f.displayFormat = displayFormat.toString();
    f.editMask = editMask.toString();
    return f;
}

// The type matters beyond the field itself: when this is the first field of a table, makeTable()
// makes it the unique key. Placed further down the list it would have no such effect.
FieldDef autoInc(QStringView name) {
    return makeField(name, FieldType::AutoInc);
}

FieldDef integer(QStringView name, QStringView displayFormat = {}) {
    // The width has to be written out as 0 because the display format comes after it in the
    // parameter list.
    return makeField(name, FieldType::Integer, 0, displayFormat);
}

FieldDef number(QStringView name, QStringView displayFormat = {}) {
    return makeField(name, FieldType::Number, 0, displayFormat);
}

// Without a format of its own a money field is shown with the currency format.
FieldDef money(QStringView name, QStringView displayFormat = {}) {
    return makeField(name, FieldType::Money, 0, displayFormat);
}

FieldDef date(QStringView name) {
    return makeField(name, FieldType::Date);
}

// The optional argument is an edit mask, not a display format as in integer(), number() and
// money(). Both are string views, so the compiler would not notice a mix-up. The empty braces skip
// the display format.
FieldDef timeOfDay(QStringView name, QStringView editMask = {}) {
    return makeField(name, FieldType::Time, 0, {}, editMask);
}

// The width has no default here, so each text field must state one; 0 means no limit, as SENHA in
// USUARIOS uses it.
FieldDef text(QStringView name, int width, QStringView editMask = {}) {
    return makeField(name, FieldType::Text, width, {}, editMask);
}

FieldDef memo(QStringView name) {
    return makeField(name, FieldType::Memo);
}
FieldDef graphic(QStringView name) {
    return makeField(name, FieldType::Graphic);
}
FieldDef logical(QStringView name) {
    return makeField(name, FieldType::Logical);
}

// Makes a non-unique index on a single field. TableDef::index() ignores ASCII case and returns the
// first match, so two indexes of one table must differ by more than case. sqlIndexName() also
// lowers the index name: byNome on tbCliente becomes tbCliente__bynome. The field name is not
// checked against the table, so a typing error here goes unnoticed at this point.
IndexDef orderBy(QStringView name, QStringView field) {
    IndexDef index;
    index.name = name.toString();
    index.fields = QStringList{field.toString()};
    return index;
}

// The items by product code: the stock balance of one product sums them (migration 2).
IndexDef byProductCode() {
    // Both item tables, tbItems and tbitemsordem, use this index under the same name. That works
    // because sqlIndexName() puts the table name in front, giving tbItems__bycodbarra and
    // tbitemsordem__bycodbarra. The tables themselves date from migration 1, so the index needs
    // the later number to be told apart from them.
    IndexDef index = orderBy(u"ByCodBarra", u"CodBarra");
    index.since = 2;
    return index;
}

// A table whose first field is an auto-increment is keyed on it.
TableDef makeTable(QStringView name, QList<FieldDef> fields, QList<IndexDef> indexes = {}) {
    TableDef t;
    t.name = name.toString();
    t.fields = std::move(fields);
    t.indexes = std::move(indexes);
    // This tests t.fields because the parameter was already moved from. The emptiness check must
    // come first, since constFirst() may not be called on an empty list. When the first field has
    // another type, keyFields stays empty, which means insertion order, and uniqueKey stays false;
    // a caller that wants a different key sets it afterwards, as pickList() and products() do.
    if (!t.fields.isEmpty() && t.fields.constFirst().type == FieldType::AutoInc) {
        t.keyFields = QStringList{t.fields.constFirst().name};
        t.uniqueKey = true;
    }
    return t;
}

// The pick-lists of the registries: one text field, kept in its own order.
TableDef pickList(QStringView name, FieldDef field) {
    TableDef t = makeTable(name, {field});
    // makeTable() finds no auto-increment in such a table and leaves the key empty, so it is set
    // here. The list above received a copy of the field, so its name can still be read. uniqueKey
    // remains false: the key only gives the order, and the catalogue does not forbid two equal
    // entries.
    t.keyFields = QStringList{field.name};
    return t;
}

TableDef users() {
    TableDef t = makeTable(u"USUARIOS", {
                                            autoInc(u"ID"),
                                            text(u"STATUS", 1),
                                            date(u"DT_INC"),
                                            date(u"DT_ALT"),
                                            text(u"NOME", 30),
                                            text(u"LOGIN", 15),
                                            text(u"SENHA", 0),
                                            text(u"ADMIN", 1),
                                        });
    // This only marks the table; the password itself is not part of the catalogue. Code that reads
    // USUARIOS must first have added the table password to the session.
    t.passwordProtected = true;
    // No password is delivered: the program asks for the supervisor's before the first login.
    t.initialRows = {QVariantMap{
        {QStringLiteral("ID"), 1},
        {QStringLiteral("STATUS"), QStringLiteral("S")},
        {QStringLiteral("LOGIN"), QStringLiteral("SUP")},
        {QStringLiteral("NOME"), QStringLiteral("SUPERVISOR")},
        {QStringLiteral("ADMIN"), QStringLiteral("S")},
    }};
    return t;
}

// Produces 17 logical fields named 01 to 12 and 14 to 18. The gap means that a flag's number and
// its position drift apart: flag 12 is at fieldPosition 11, but flag 14 is at 12. Look the fields
// up by name rather than computing a position from the number.
TableDef permissionFlags() {
    QList<FieldDef> fields;
    for (int flag = 1; flag <= 18; ++flag) {
        if (flag == 13) // the stored row never had a flag 13
            continue;
        // The number is padded to two digits with zeros, so flag 7 gives the name 07.
        // TableDef::field() compares names exactly and would not find it as 7.
        fields << logical(QStringLiteral("%1").arg(flag, 2, 10, QLatin1Char('0')));
    }
    return makeTable(u"Checkbox", fields);
}

TableDef extraSettings() {
    // Several columns here have bare numbers as names. SQL reads an unquoted 1 as a value and not
    // as a column, so statements must pass these names through quoteIdentifier(). The table has no
    // auto-increment and so no key; its rows are in insertion order, which is what gives the
    // notion of a first row its meaning.
    TableDef t = makeTable(u"configExt", {
                                             number(u"Desconto"),
                                             text(u"1", 1),
                                             number(u"2"),
                                             text(u"3", 1),
                                             number(u"4"),
                                             text(u"5", 1),
                                             number(u"6"),
                                             text(u"7", 1),
                                             number(u"8"),
                                             text(u"9", 20),
                                             number(u"10"),
                                         });
    // The discount checks read the first row and expect one; no discount is allowed until the
    // shop sets its limit.
    t.initialRows = {QVariantMap{{QStringLiteral("Desconto"), 0.0}}};
    return t;
}

TableDef logo() {
    return makeTable(u"logo", {
                                  text(u"LogoCaminho", 255),
                                  text(u"Logo2", 255),
                                  graphic(u"Logo3"),
                              });
}

TableDef printerPort() {
    // Update is also an SQL keyword, so this column name has to be quoted in statements. With a
    // text field in first place the table gets no key.
    return makeTable(u"tbPortaImpressora", {
                                               text(u"Porta", 255),
                                               text(u"Imprimir", 1),
                                               text(u"Daruma", 1),
                                               number(u"Auto"),
                                               text(u"Update", 20),
                                           });
}

TableDef company() {
    return makeTable(u"empresa",
                     {
                         autoInc(u"Chave"),
                         text(u"Empresa", 50),
                         text(u"End", 100),
                         text(u"Bairro", 30),
                         text(u"Cidade", 50),
                         text(u"Uf", 2),
                         text(u"Cep", 10, CepMask),
                         text(u"Cnpj", 20),
                         text(u"IE", 25),
                         text(u"Telefone", 20),
                         text(u"Telefone2", 20),
                         text(u"Telefone3", 20),
                         text(u"Site", 200),
                         text(u"Email", 200),
                         graphic(u"Logo"),
                     },
                     {orderBy(u"ByEmpresa", u"Empresa")});
}

// The shop's PIX receiving data, one row (migration 3). It travels with the database and its
// backups as the company row does, and every till on the same database shows the same code.
TableDef pixSettings() {
    TableDef t = makeTable(u"configPix", {
                                             text(u"ChavePix", 77),
                                             text(u"NomeRecebedor", 25),
                                             text(u"CidadeRecebedor", 15),
                                             text(u"ImprimirQr", 1),
                                         });
    // Only the table carries the later number; its fields keep since at 1. Schema::latestVersion()
    // takes the maximum over tables, fields and indexes, so this line raises the catalogue's
    // version from the 2 of byProductCode() to 3. No initial row is given, so code that reads the
    // settings must be ready to find none.
    t.since = 3;
    return t;
}

TableDef serviceOrderLabels() {
    return makeTable(u"tbCamposRef", {
                                         text(u"Equipamento", 30),
                                         text(u"NSerie", 30),
                                         text(u"DadosOS", 30),
                                         text(u"Obs", 30),
                                         text(u"Previsao", 50),
                                         text(u"TituloOS", 100),
                                         text(u"TituloOC", 100),
                                         text(u"TituloEntrega", 100),
                                         text(u"1", 30),
                                         text(u"2", 30),
                                         text(u"3", 30),
                                         text(u"4", 30),
                                         text(u"5", 30),
                                     });
}

// Mensgaem3 must stay as it is spelled. Schema::table() and TableDef::index() forgive a difference
// in ASCII case, but TableDef::field() needs the exact name and returns null for anything else,
// including a corrected spelling.
TableDef serviceOrderFooters() {
    return makeTable(u"tb_mensagems", {
                                          autoInc(u"Chave"),
                                          memo(u"Mensagem1"),
                                          memo(u"Mensagem2"),
                                          memo(u"Mensgaem3"),
                                          memo(u"Mensagem4"),
                                      });
}

// The unique key is Chave, not Codigo. byCodigo is an ordinary index, so the catalogue does not
// stop two customers from having the same code. Codigo is an Integer field here, while
// tbfornecedor and tbFunciocario hold theirs as Number.
TableDef customers() {
    return makeTable(u"tbCliente",
                     {
                         autoInc(u"Chave"),
                         date(u"Data"),
                         integer(u"Codigo", u"000000"),
                         text(u"Nome", 50),
                         text(u"CIC", 20),
                         text(u"RG", 20),
                         text(u"Fone", 20, PhoneMask),
                         text(u"Celular", 20),
                         text(u"Endereco", 60),
                         text(u"Cidade", 40),
                         text(u"UF", 2),
                         text(u"CEP", 9, CepMask),
                         text(u"Email", 60),
                         text(u"Apelido", 20),
                         memo(u"Obs"),
                         memo(u"Msg"),
                         text(u"CARRO", 30),
                         text(u"MODELO", 30),
                         text(u"ANO", 30),
                         text(u"FABRICANTE", 30),
                         text(u"PLACA", 10),
                     },
                     {
                         orderBy(u"byCodigo", u"Codigo"),
                         orderBy(u"byNome", u"Nome"),
                         orderBy(u"byData", u"Data"),
                     });
}

TableDef suppliers() {
    return makeTable(u"tbfornecedor",
                     {
                         autoInc(u"Chave"),
                         number(u"Codigo", u"0000"),
                         text(u"Nome", 100),
                         text(u"Contato", 30),
                         text(u"CNPJ_CPF", 30),
                         text(u"TipoServico", 255),
                         text(u"Transportadora", 50),
                         text(u"CndPagamento", 50),
                         number(u"Desconto"),
                         number(u"EntregaDias"),
                         text(u"Situacao", 30),
                         text(u"Telefone", 15, PhoneMask),
                     },
                     {orderBy(u"byCodigo", u"Codigo")});
}

TableDef employees() {
    return makeTable(u"tbFunciocario",
                     {
                         autoInc(u"Chave"),
                         number(u"Codigo", u"0000"),
                         text(u"Nome", 100),
                         text(u"Funcao", 30),
                         text(u"Cargo", 50),
                         text(u"CPF", 20, CpfMask),
                         text(u"RG", 20),
                         number(u"Comissao"),
                         text(u"Comissionario", 1),
                         text(u"CEP", 20, CepMask),
                         text(u"Endereco", 100),
                         text(u"Bairro", 100),
                         text(u"Cidade", 100),
                         text(u"UF", 2),
                         text(u"Telefone", 20, PhoneMask),
                         text(u"Celular", 20),
                         text(u"Email", 60),
                     },
                     {
                         orderBy(u"ByCodigo", u"Codigo"),
                         orderBy(u"ByNome", u"Nome"),
                     });
}

TableDef roles() {
    TableDef t = pickList(u"tbFuncao", text(u"Funcao", 30));
    // These rows are written by the migration that creates the table, so changing this list does
    // not by itself alter a database that already has it. The map keys must match the field name
    // given above.
    t.initialRows = {
        QVariantMap{{QStringLiteral("Funcao"), QStringLiteral("TÉCNICO")}},
        QVariantMap{{QStringLiteral("Funcao"), QStringLiteral("ATENDENTE")}},
    };
    return t;
}

TableDef products() {
    TableDef t = makeTable(u"tbProdutos",
                           {
                               number(u"Codigo", ProductCodeFormat),
                               text(u"Descricao", 50),
                               text(u"Marca", 30),
                               text(u"Categoria", 30),
                               text(u"Unidade", 5),
                               money(u"Valor"),
                               money(u"PrecoCusto", PriceFormat),
                               number(u"Margem"),
                               money(u"PrecoAtacado"),
                               number(u"QtdAtacado"),
                               number(u"Estoque"),
                               number(u"EstoqueMinimo", u"00"),
                               number(u"Qtd"),
                               text(u"MonitorarEstq", 3),
                               text(u"PermiteVenda", 3),
                               text(u"VendaKg", 1),
                               date(u"DataVencimento"),
                               text(u"FotoProduto", 255),
                           },
                           {
                               orderBy(u"ByCodigo", u"Codigo"),
                               orderBy(u"ByDescricao", u"Descricao"),
                           });
    // Codigo is a plain number, not an auto-increment, so makeTable() sets no key and both lines
    // are needed. Without them the table would fall back to insertion order and the catalogue
    // would allow the same product code twice. The value is not generated, so whoever inserts a
    // product must supply it.
    t.keyFields = QStringList{QStringLiteral("Codigo")};
    t.uniqueKey = true;
    return t;
}

// Keyed on Chave, so one product can have many entries. ByCodigo is not unique for the same reason
// and brings the entries of one product together.
TableDef stockEntries() {
    return makeTable(u"tbReposicao",
                     {
                         autoInc(u"Chave"),
                         date(u"Data"),
                         timeOfDay(u"Hora"),
                         number(u"Codigo"),
                         text(u"Descricao", 50),
                         text(u"Marca", 30),
                         text(u"Categoria", 30),
                         number(u"Qtd"),
                         money(u"PrecoCompra"),
                         number(u"NFiscal"),
                         text(u"Finalizada", 1),
                         text(u"Fornecedor", 100),
                     },
                     {orderBy(u"ByCodigo", u"Codigo")});
}

// The amounts VrVenda, VrRecebido and VLDesconto are Number fields, not Money, so the fallback to
// the currency format does not cover them and each names its own format.
TableDef sales() {
    return makeTable(u"tbVendas", {
                                      autoInc(u"Chave"),
                                      number(u"CodVenda", u"0000"),
                                      date(u"DtVenda"),
                                      timeOfDay(u"HrVenda"),
                                      date(u"DtModifica"),
                                      number(u"CodVendedor", u"000"),
                                      number(u"CodCliente", u"000"),
                                      text(u"NomeCliente", 100),
                                      number(u"NF"),
                                      text(u"ForPagamento", 20),
                                      number(u"Parcelas"),
                                      number(u"VrVenda", PriceFormat),
                                      number(u"VrRecebido", u"#####0.00"),
                                      number(u"VLDesconto", u"#,##0.00"),
                                      text(u"Finalizada", 3),
                                      text(u"VenOs", 2),
                                      text(u"Operador", 50),
                                      text(u"Obs", 255),
                                  });
}

// Items are indexed on Link here, whereas tbitemsordem is indexed on CodVenda. This table also has
// a CodVenda field but no index on it, so a search by that field has none to use.
TableDef saleItems() {
    return makeTable(u"tbItems",
                     {
                         autoInc(u"Chave"),
                         integer(u"Link"),
                         number(u"CodVenda"),
                         number(u"CodBarra", ProductCodeFormat),
                         text(u"Descricao", 50),
                         number(u"Qtd", u"0.00"),
                         money(u"ValorUni", PriceFormat),
                         text(u"Monitorar", 3),
                     },
                     {orderBy(u"ByLink", u"Link"), byProductCode()});
}

// ByChave repeats the order of the key, so that code selecting an index by name can ask for that
// order too. Equopamento is the stored spelling in this table, while tbCamposRef has Equipamento;
// the two names are not interchangeable.
TableDef serviceOrders() {
    return makeTable(u"TOrdemServico",
                     {
                         autoInc(u"Chave"),
                         number(u"Codigo", u"000000"),
                         date(u"Data"),
                         text(u"OsOc", 2),
                         text(u"Andamento", 100),
                         text(u"Atendente", 100),
                         text(u"Tecnico", 100),
                         number(u"CodVendedor", u"00000"),
                         number(u"CodCliente", u"0000"),
                         text(u"NomeCliente", 50),
                         text(u"CPFCNPJ", 30),
                         text(u"Fone", 20),
                         text(u"Celular", 20),
                         text(u"Equopamento", 50),
                         text(u"NumSerie", 100),
                         text(u"DefeitoReclama", 255),
                         text(u"Obs", 255),
                         date(u"DataEntrega"),
                         timeOfDay(u"HoraEntrega", HourMask),
                         date(u"DtOs"),
                         timeOfDay(u"HrOs"),
                         timeOfDay(u"HrAlteracao"),
                         money(u"VrTotal"),
                         number(u"Desconto", PriceFormat),
                         text(u"ForPagamento", 20),
                     },
                     {
                         orderBy(u"ByChave", u"Chave"),
                         orderBy(u"byData", u"Data"),
                     });
}

// ValorUni is a Number and Valor is Money, yet both show alike because they are given the same
// format. Unlike tbItems, CodBarra has no display format here.
TableDef serviceOrderItems() {
    return makeTable(u"tbitemsordem",
                     {
                         autoInc(u"Chave"),
                         number(u"CodVenda"),
                         number(u"CodBarra"),
                         text(u"Descricao", 255),
                         number(u"Qtd"),
                         number(u"ValorUni", PriceFormat),
                         money(u"Valor", PriceFormat),
                         text(u"Monitorar", 3),
                     },
                     {orderBy(u"ByCodVenda", u"CodVenda"), byProductCode()});
}

enum class Ledger { Receivable, Payable };

// Receivables and payables share one layout; the payables keep their notes in a plain text field
// and carry two fields more.
TableDef ledger(Ledger kind) {
    const bool payable = kind == Ledger::Payable;
    // The order of this list decides what fieldPosition() returns. These 21 fields stand at the
    // same positions in both tables, even though Observacoes differs in type.
    QList<FieldDef> fields{
        autoInc(u"Chave"),
        number(u"DocParcela"),
        text(u"Letra", 1),
        text(u"Fantasia", 30),
        text(u"Nome", 60),
        number(u"Codigo"),
        date(u"DataEmissao"),
        date(u"DataVencimento"),
        date(u"DataPagamento"),
        number(u"NumeroPedido"),
        text(u"Cartorio", 20),
        payable ? text(u"Observacoes", 255) : memo(u"Observacoes"),
        number(u"ValorTitulo", LedgerAmountFormat),
        number(u"Valordocumento", LedgerAmountFormat),
        text(u"CodBanco", 10),
        text(u"CodAgencia", 10),
        text(u"NConta", 20),
        text(u"NTituloBanco", 15),
        text(u"Carteira", 15),
        text(u"Especie", 8),
        text(u"Transacao", 10),
    };
    // Inserted in the middle, this field moves the ones after it by one place: PrazoProt is at
    // position 21 in tbreceber and at 22 in tbpagar. Code that serves both tables must therefore
    // go by name.
    if (payable)
        fields << memo(u"Intrucao");
    // Streaming a list appends its elements one by one, so the fields stay in a single flat list.
    fields << QList<FieldDef>{
        date(u"PrazoProt"),           text(u"NChequeTerceiro", 15), date(u"DataChequeTerc"),
        text(u"CodBancoTerc", 10),    text(u"CodAgenciaTerc", 10),  text(u"NomeAgenciaTerc", 20),
        text(u"NumeroContaTerc", 20), text(u"Emitente", 30),        money(u"ValorChequeTerc"),
        text(u"Codfatura", 10),       text(u"Tipopgto", 10),
    };
    // Added at the end, so it moves no other field. The receivables finish with 32 fields and the
    // payables with 34.
    if (payable)
        fields << text(u"Checkbox", 3);

    // The index on the due date has a different name in each table, so shared code has to choose
    // the right one: asking tbreceber for Bydataven makes TableDef::index() return null. The other
    // two index names are the same in both.
    return makeTable(payable ? u"tbpagar" : u"tbreceber", fields,
                     {
                         orderBy(u"byCodigo", u"Codigo"),
                         orderBy(u"byfantasia", u"Fantasia"),
                         orderBy(payable ? u"Bydataven" : u"BydataVenc", u"DataVencimento"),
                     });
}

// Some names need care in SQL. Dia mes contains a space, so it must be quoted. Nendereço has a
// letter outside ASCII: SQLite does not fold its case, and it cannot serve as a parameter name
// either, because Query accepts only ASCII ones. Bind its value under another name.
TableDef receipts() {
    return makeTable(u"cadastro",
                     {
                         autoInc(u"Chave"),
                         integer(u"Codigo", u"000000"),
                         number(u"Codigo2"),
                         number(u"Valor"),
                         number(u"Data2"),
                         text(u"Reci", 255),
                         text(u"End", 255),
                         text(u"Importancia", 255),
                         text(u"Referente", 255),
                         text(u"Cidade", 255),
                         text(u"Dia mes", 255),
                         text(u"Emitente", 255),
                         text(u"End2", 255),
                         text(u"Empresa", 255),
                         text(u"Outros", 255),
                         text(u"Valor2", 255),
                         text(u"Aos", 255),
                         text(u"Pagarei", 255),
                         text(u"Nemitente", 255),
                         text(u"Nendereço", 255),
                         text(u"Obs_recibo", 255),
                         text(u"Cpf", 50),
                         text(u"Tel", 50),
                         text(u"Cpfpagador", 50),
                         text(u"Rg_pagador", 50),
                         text(u"Rgemitente", 50),
                         text(u"DataVecimento", 100),
                         text(u"Ncpf", 100),
                         text(u"Nrg_emitente", 100),
                         text(u"Ncpf_emitente", 100),
                         text(u"Mes", 30),
                         text(u"Celular", 15),
                         text(u"UF", 2),
                         memo(u"Obs"),
                     },
                     {
                         orderBy(u"byCodigo", u"Codigo"),
                         // The receipt screen searches as you type on the payer's name.
                         orderBy(u"bynome", u"Reci"),
                     });
}

// Valor is a text field here but a number in cadastro, so isNumeric() is false for it and code
// shared by the two tables cannot treat it alike. Data extenso contains a space and must be
// quoted.
TableDef promissoryNotes() {
    return makeTable(u"BD_NP",
                     {
                         autoInc(u"Chave"),
                         number(u"Codigo", u"000000"),
                         number(u"Dia"),
                         number(u"Ano"),
                         text(u"Mes", 30),
                         text(u"Valor", 255),
                         text(u"Aos", 255),
                         text(u"Pagarei", 255),
                         text(u"Ou", 255),
                         text(u"Msg", 255),
                         text(u"Cidade", 200),
                         text(u"Data extenso", 200),
                         text(u"Emitente", 200),
                         text(u"End_emitente", 200),
                         text(u"Cpf", 30),
                         text(u"Cpf_emitente", 30),
                         text(u"Rg_emitente", 30),
                         text(u"Uf", 2),
                     },
                     {
                         orderBy(u"byCodigo", u"Codigo"),
                         orderBy(u"ByPagarei", u"Pagarei"),
                     });
}

// A table function has no effect until it is called in this list. Schema::table() returns the
// first name that matches without regard to ASCII case, so a second table whose name differs only
// in case could never be reached.
QList<TableDef> deliveredTables() {
    return {
        users(),
        permissionFlags(),
        extraSettings(),
        logo(),
        printerPort(),
        company(),
        pixSettings(),
        serviceOrderLabels(),
        serviceOrderFooters(),
        customers(),
        suppliers(),
        employees(),
        roles(),
        pickList(u"tbCategoria", text(u"Categoria", 30)),
        pickList(u"tbMarcas", text(u"Marca", 30)),
        // Wide enough for a spelled-out unit; products keep its first five characters.
        pickList(u"tbMedidas", text(u"UnMedida", 20)),
        products(),
        stockEntries(),
        sales(),
        saleItems(),
        serviceOrders(),
        serviceOrderItems(),
        ledger(Ledger::Receivable),
        ledger(Ledger::Payable),
        receipts(),
        promissoryNotes(),
    };
}

} // namespace

const Schema& Schema::catalogue() {
    // Built on the first call and kept until the program ends; C++ guarantees that this happens
    // once even when threads call together. The object is constant, so pointers obtained from
    // table(), field() and index() stay valid for as long as it lives. For a Schema constructed
    // elsewhere, such pointers last only as long as that object.
    static const Schema schema(deliveredTables());
    return schema;
}
