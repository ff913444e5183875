/*
 * Compares the schema catalogue with literal copies of its tables, field layouts, indexes and
 * starting rows, and checks rules that must hold across all of it. The data-driven tests find
 * their table through catalogueTable or Schema::table and compare it piece by piece. A few tests
 * build small schemas of their own to try lookup and version rules apart from the real tables. No
 * database is opened. Names are compared letter by letter, including unusual spellings, so a
 * change of name, order, type or width in the catalogue needs the same change here.
 */
#include <QDate>
#include <QSet>
#include <QTest>
#include <QTime>

#include "data/schema.h"

namespace {

// The masks are raw literals, so each backslash is itself a character of the text that editMask
// must equal.
const QString PhoneMask = QStringLiteral(R"(!\(99\)0000-0000;1;_)");
const QString CepMask = QStringLiteral(R"(00000\-999;1;_)");
const QString CpfMask = QStringLiteral(R"(000.000.000\-99;1;_)");

// Returns a reference into the catalogue, so callers need no null check. A missing table ends the
// whole test program through qFatal; QVERIFY cannot be used here because on failure it returns
// without a value.
const TableDef& catalogueTable(const QString& name) {
    const TableDef* table = Schema::catalogue().table(name);
    if (!table)
        qFatal("table %s missing from the catalogue", qPrintable(name));
    return *table;
}

QStringList fieldNames(const TableDef& table) {
    QStringList names;
    for (const FieldDef& field : table.fields)
        names << field.name;
    return names;
}

// Gives each type one letter, so that a whole table layout fits in a short string: two texts and a
// graphic read "TTG". Text takes T and Memo takes M, which is why Time is H and Money is $. The
// switch has no default, so compilers can warn when a new enumerator is not handled. The "?"
// appears in no expected string and makes such a table fail.
QChar typeLetter(FieldType type) {
    switch (type) {
    case FieldType::AutoInc:
        return QLatin1Char('A');
    case FieldType::Integer:
        return QLatin1Char('I');
    case FieldType::Number:
        return QLatin1Char('N');
    case FieldType::Money:
        return QLatin1Char('$');
    case FieldType::Date:
        return QLatin1Char('D');
    case FieldType::Time:
        return QLatin1Char('H');
    case FieldType::Text:
        return QLatin1Char('T');
    case FieldType::Memo:
        return QLatin1Char('M');
    case FieldType::Graphic:
        return QLatin1Char('G');
    case FieldType::Logical:
        return QLatin1Char('L');
    }
    return QLatin1Char('?');
}

// Names the exact C++ type a starting value must have for its field. Number and Money share
// double, AutoInc and Integer share int. The invalid type returned at the end equals the type of
// no valid value, so an unhandled field type fails the check.
QMetaType expectedValueType(FieldType type) {
    switch (type) {
    case FieldType::AutoInc:
    case FieldType::Integer:
        return QMetaType::fromType<int>();
    case FieldType::Number:
    case FieldType::Money:
        return QMetaType::fromType<double>();
    case FieldType::Date:
        return QMetaType::fromType<QDate>();
    case FieldType::Time:
        return QMetaType::fromType<QTime>();
    case FieldType::Text:
    case FieldType::Memo:
        return QMetaType::fromType<QString>();
    case FieldType::Graphic:
        return QMetaType::fromType<QByteArray>();
    case FieldType::Logical:
        return QMetaType::fromType<bool>();
    }
    return {};
}

// Builds the smallest table that has a field and an index on it. The since numbers keep their
// defaults, which latestVersionTakesTheHighestElement relies on being below 3.
TableDef oneFieldTable(const QString& name) {
    TableDef table;
    table.name = name;
    FieldDef field;
    field.name = QStringLiteral("Campo");
    table.fields << field;
    IndexDef index;
    index.name = QStringLiteral("ByCampo");
    index.fields << field.name;
    table.indexes << index;
    return table;
}

} // namespace

// Holds no state and needs no init: the tests read the shared catalogue or schemas of their own,
// so they can run alone and in any order.
class TestSchemaCatalogue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void holdsEveryTableInOrder();
    void tableShape_data();
    void tableShape();
    void fieldDefinition_data();
    void fieldDefinition();
    void indexes_data();
    void indexes();
    void permissionFlagsHaveNoThirteen();
    void ledgersShareOneLayout();
    void lookupIgnoresCase_data();
    void lookupIgnoresCase();
    void tableLookupFoldsAsciiOnly();
    void fieldLookupIsExact();
    void sqlIndexNames();
    void catalogueIsConsistent();
    void initialRows_data();
    void initialRows();
    void initialRowsUseTheFieldTypes();
    void latestVersionTakesTheHighestElement_data();
    void latestVersionTakesTheHighestElement();
    void quotesIdentifiers_data();
    void quotesIdentifiers();
};

void TestSchemaCatalogue::holdsEveryTableInOrder() {
    // The comparison covers number, order and letter case. The case matters here because
    // Schema::table ignores it, and so the lookups in the other tests would not notice "Empresa"
    // in place of "empresa".
    const QStringList expected{
        QStringLiteral("USUARIOS"),          QStringLiteral("Checkbox"),
        QStringLiteral("configExt"),         QStringLiteral("logo"),
        QStringLiteral("tbPortaImpressora"), QStringLiteral("empresa"),
        QStringLiteral("configPix"),         QStringLiteral("tbCamposRef"),
        QStringLiteral("tb_mensagems"),      QStringLiteral("tbCliente"),
        QStringLiteral("tbfornecedor"),      QStringLiteral("tbFunciocario"),
        QStringLiteral("tbFuncao"),          QStringLiteral("tbCategoria"),
        QStringLiteral("tbMarcas"),          QStringLiteral("tbMedidas"),
        QStringLiteral("tbProdutos"),        QStringLiteral("tbReposicao"),
        QStringLiteral("tbVendas"),          QStringLiteral("tbItems"),
        QStringLiteral("TOrdemServico"),     QStringLiteral("tbitemsordem"),
        QStringLiteral("tbreceber"),         QStringLiteral("tbpagar"),
        QStringLiteral("cadastro"),          QStringLiteral("BD_NP"),
    };
    QStringList names;
    for (const TableDef& table : Schema::catalogue().tables())
        names << table.name;
    QCOMPARE(names, expected);
}

void TestSchemaCatalogue::tableShape_data() {
    QTest::addColumn<QString>("table");
    // One letter per field, in order: the type of every field as listed in the schema.
    QTest::addColumn<QString>("types");
    // The widths of all text fields added up.
    QTest::addColumn<int>("textWidth");
    QTest::addColumn<QString>("firstField");
    QTest::addColumn<QString>("lastField");
    QTest::addColumn<QStringList>("keyFields");
    QTest::addColumn<bool>("uniqueKey");
    QTest::addColumn<bool>("passwordProtected");

    // The table name doubles as the name of the data row. The last argument may be left out, as it
    // is for every table but USUARIOS.
    const auto row = [](const char* table, const char* types, int textWidth, const char* first,
                        const char* last, const QStringList& key, bool unique,
                        bool protectedTable = false) {
        QTest::newRow(table) << QString::fromUtf8(table) << QString::fromLatin1(types) << textWidth
                             << QString::fromUtf8(first) << QString::fromUtf8(last) << key << unique
                             << protectedTable;
    };
    const QStringList chave{QStringLiteral("Chave")};
    const QStringList none;

    // Eight letters for eight fields: a counter, a text, two dates and four texts. SENHA is a Text
    // field of width 0, so it adds nothing to the 47.
    row("USUARIOS", "ATDDTTTT", 47, "ID", "ADMIN", {QStringLiteral("ID")}, true, true);
    // One letter short of what the names "01" to "18" suggest, because there is no "13". Without
    // text fields the width is 0.
    row("Checkbox", "LLLLLLLLLLLLLLLLL", 0, "01", "18", none, false);
    // Five text fields make up the 24: field "9" has 20, field "7" has 1, and the other three
    // share the remaining 3.
    row("configExt", "NTNTNTNTNTN", 24, "Desconto", "10", none, false);
    row("logo", "TTG", 510, "LogoCaminho", "Logo3", none, false);
    row("tbPortaImpressora", "TTTNT", 277, "Porta", "Update", none, false);
    row("empresa", "ATTTTTTTTTTTTTG", 747, "Chave", "Logo", chave, true);
    row("configPix", "TTTT", 118, "ChavePix", "ImprimirQr", none, false);
    row("tbCamposRef", "TTTTTTTTTTTTT", 620, "Equipamento", "5", none, false);
    row("tb_mensagems", "AMMMM", 0, "Chave", "Mensagem4", chave, true);
    row("tbCliente", "ADITTTTTTTTTTTMMTTTTT", 451, "Chave", "PLACA", chave, true);
    row("tbfornecedor", "ANTTTTTTNNTT", 560, "Chave", "Telefone", chave, true);
    row("tbFunciocario", "ANTTTTTNTTTTTTTTT", 643, "Chave", "Email", chave, true);
    // This table and the next three have a key field whose values need not be unique, so keyFields
    // and uniqueKey have to be checked separately.
    row("tbFuncao", "T", 30, "Funcao", "Funcao", {QStringLiteral("Funcao")}, false);
    row("tbCategoria", "T", 30, "Categoria", "Categoria", {QStringLiteral("Categoria")}, false);
    row("tbMarcas", "T", 30, "Marca", "Marca", {QStringLiteral("Marca")}, false);
    row("tbMedidas", "T", 20, "UnMedida", "UnMedida", {QStringLiteral("UnMedida")}, false);
    // The key is a Number that is not counted up automatically, unlike the AutoInc keys of most
    // tables around it.
    row("tbProdutos", "NTTTT$$N$NNNNTTTDT", 377, "Codigo", "FotoProduto",
        {QStringLiteral("Codigo")}, true);
    row("tbReposicao", "ADHNTTTN$NTT", 211, "Chave", "Fornecedor", chave, true);
    row("tbVendas", "ANDHDNNTNTNNNNTTTT", 430, "Chave", "Obs", chave, true);
    row("tbItems", "AINNTN$T", 53, "Chave", "Monitorar", chave, true);
    row("TOrdemServico", "ANDTTTTNNTTTTTTTTDHDHH$NT", 1102, "Chave", "ForPagamento", chave, true);
    row("tbitemsordem", "ANNTNN$T", 258, "Chave", "Monitorar", chave, true);
    row("tbreceber", "ANTTTNDDDNTMNNTTTTTTTDTDTTTTT$TT", 324, "Chave", "Tipopgto", chave, true);
    // Differs from tbreceber in three letters: T instead of M in twelfth place, an extra M after
    // the seven texts, and a T at the end. The width is 258 greater: 255 for Observacoes, which is
    // Text here, and 3 for Checkbox.
    row("tbpagar", "ANTTTNDDDNTTNNTTTTTTTMDTDTTTTT$TTT", 582, "Chave", "Checkbox", chave, true);
    row("cadastro", "AINNNTTTTTTTTTTTTTTTTTTTTTTTTTTTTM", 4777, "Chave", "Obs", chave, true);
    row("BD_NP", "ANNNTTTTTTTTTTTTTT", 2197, "Chave", "Uf", chave, true);
}

void TestSchemaCatalogue::tableShape() {
    QFETCH(QString, table);
    QFETCH(QString, types);
    QFETCH(int, textWidth);
    QFETCH(QString, firstField);
    QFETCH(QString, lastField);
    QFETCH(QStringList, keyFields);
    QFETCH(bool, uniqueKey);
    QFETCH(bool, passwordProtected);

    const TableDef& t = catalogueTable(table);
    // The lookup ignores case, so the stored spelling is compared separately.
    QCOMPARE(t.name, table);
    QString actualTypes;
    int actualTextWidth = 0;
    for (const FieldDef& field : t.fields) {
        actualTypes += typeLetter(field.type);
        // Only Text fields count towards the sum. That other types have width 0 is checked in
        // catalogueIsConsistent.
        if (field.type == FieldType::Text)
            actualTextWidth += field.width;
    }
    QCOMPARE(actualTypes, types);
    QCOMPARE(actualTextWidth, textWidth);
    // constFirst and constLast need a list that is not empty. A table without fields has already
    // failed at the comparison of types, which returns from the test.
    QCOMPARE(t.fields.constFirst().name, firstField);
    QCOMPARE(t.fields.constLast().name, lastField);
    QCOMPARE(t.keyFields, keyFields);
    QCOMPARE(t.uniqueKey, uniqueKey);
    QCOMPARE(t.passwordProtected, passwordProtected);
}

// Checks chosen fields one at a time. The sums in tableShape would miss two widths that change by
// opposite amounts, and they say nothing about formats or masks.
void TestSchemaCatalogue::fieldDefinition_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<FieldType>("type");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("displayFormat");
    QTest::addColumn<QString>("editMask");

    // Width, format and mask default to 0 and empty. They are compared all the same, so a row that
    // leaves them out also states that the field has none.
    const auto row = [](const char* table, const QString& field, FieldType type, int width = 0,
                        const QString& format = {}, const QString& mask = {}) {
        QTest::addRow("%s.%s", table, qPrintable(field))
            << QString::fromUtf8(table) << field << type << width << format << mask;
    };
    using T = FieldType;

    row("USUARIOS", QStringLiteral("ID"), T::AutoInc);
    // The one Text field allowed to have width 0; catalogueIsConsistent makes the same exception
    // by name.
    row("USUARIOS", QStringLiteral("SENHA"), T::Text, 0);
    row("USUARIOS", QStringLiteral("LOGIN"), T::Text, 15);
    row("USUARIOS", QStringLiteral("DT_ALT"), T::Date);
    row("Checkbox", QStringLiteral("14"), T::Logical);
    row("configExt", QStringLiteral("Desconto"), T::Number);
    row("configExt", QStringLiteral("7"), T::Text, 1);
    row("configExt", QStringLiteral("9"), T::Text, 20);
    row("configExt", QStringLiteral("10"), T::Number);
    row("logo", QStringLiteral("Logo3"), T::Graphic);
    row("tbPortaImpressora", QStringLiteral("Porta"), T::Text, 255);
    row("tbPortaImpressora", QStringLiteral("Auto"), T::Number);
    row("empresa", QStringLiteral("Cep"), T::Text, 10, {}, CepMask);
    row("empresa", QStringLiteral("IE"), T::Text, 25);
    row("empresa", QStringLiteral("Site"), T::Text, 200);
    row("tbCamposRef", QStringLiteral("Previsao"), T::Text, 50);
    row("tbCamposRef", QStringLiteral("TituloEntrega"), T::Text, 100);
    row("tbCamposRef", QStringLiteral("3"), T::Text, 30);
    // The spelling is the stored one. Field lookup is exact, so a tidied name would not be found.
    row("tb_mensagems", QStringLiteral("Mensgaem3"), T::Memo);
    row("tbCliente", QStringLiteral("Codigo"), T::Integer, 0, QStringLiteral("000000"));
    row("tbCliente", QStringLiteral("Fone"), T::Text, 20, {}, PhoneMask);
    row("tbCliente", QStringLiteral("CEP"), T::Text, 9, {}, CepMask);
    row("tbCliente", QStringLiteral("FABRICANTE"), T::Text, 30);
    row("tbCliente", QStringLiteral("Msg"), T::Memo);
    // Codigo is not the same in every table: an Integer shown with six digits in tbCliente, a
    // Number shown with four here.
    row("tbfornecedor", QStringLiteral("Codigo"), T::Number, 0, QStringLiteral("0000"));
    row("tbfornecedor", QStringLiteral("Telefone"), T::Text, 15, {}, PhoneMask);
    row("tbfornecedor", QStringLiteral("TipoServico"), T::Text, 255);
    row("tbFunciocario", QStringLiteral("CPF"), T::Text, 20, {}, CpfMask);
    row("tbFunciocario", QStringLiteral("CEP"), T::Text, 20, {}, CepMask);
    row("tbFunciocario", QStringLiteral("Bairro"), T::Text, 100);
    row("tbFunciocario", QStringLiteral("Comissao"), T::Number);
    row("tbMedidas", QStringLiteral("UnMedida"), T::Text, 20);
    row("tbProdutos", QStringLiteral("Codigo"), T::Number, 0, QStringLiteral("0000000000000"));
    row("tbProdutos", QStringLiteral("Unidade"), T::Text, 5);
    row("tbProdutos", QStringLiteral("Valor"), T::Money);
    row("tbProdutos", QStringLiteral("PrecoCusto"), T::Money, 0, QStringLiteral("######0.00"));
    row("tbProdutos", QStringLiteral("EstoqueMinimo"), T::Number, 0, QStringLiteral("00"));
    row("tbProdutos", QStringLiteral("DataVencimento"), T::Date);
    row("tbReposicao", QStringLiteral("Hora"), T::Time);
    row("tbReposicao", QStringLiteral("PrecoCompra"), T::Money);
    row("tbVendas", QStringLiteral("CodVendedor"), T::Number, 0, QStringLiteral("000"));
    row("tbVendas", QStringLiteral("VrRecebido"), T::Number, 0, QStringLiteral("#####0.00"));
    row("tbVendas", QStringLiteral("VLDesconto"), T::Number, 0, QStringLiteral("#,##0.00"));
    row("tbVendas", QStringLiteral("VenOs"), T::Text, 2);
    row("tbItems", QStringLiteral("Link"), T::Integer);
    row("tbItems", QStringLiteral("Qtd"), T::Number, 0, QStringLiteral("0.00"));
    row("tbItems", QStringLiteral("ValorUni"), T::Money, 0, QStringLiteral("######0.00"));
    row("TOrdemServico", QStringLiteral("Equopamento"), T::Text, 50);
    // The only mask in these rows on a field that is not Text.
    row("TOrdemServico", QStringLiteral("HoraEntrega"), T::Time, 0, {},
        QStringLiteral("!90:00;1;_"));
    row("TOrdemServico", QStringLiteral("CodVendedor"), T::Number, 0, QStringLiteral("00000"));
    row("TOrdemServico", QStringLiteral("VrTotal"), T::Money);
    row("TOrdemServico", QStringLiteral("Desconto"), T::Number, 0, QStringLiteral("######0.00"));
    // A Number here but Money in tbItems, although both use the same display format.
    row("tbitemsordem", QStringLiteral("ValorUni"), T::Number, 0, QStringLiteral("######0.00"));
    row("tbitemsordem", QStringLiteral("Valor"), T::Money, 0, QStringLiteral("######0.00"));
    row("tbitemsordem", QStringLiteral("Descricao"), T::Text, 255);
    row("tbreceber", QStringLiteral("Valordocumento"), T::Number, 0,
        QStringLiteral("########0.00"));
    row("tbreceber", QStringLiteral("Especie"), T::Text, 8);
    row("tbreceber", QStringLiteral("ValorChequeTerc"), T::Money);
    row("tbpagar", QStringLiteral("Intrucao"), T::Memo);
    row("tbpagar", QStringLiteral("Checkbox"), T::Text, 3);
    row("cadastro", QStringLiteral("Codigo"), T::Integer, 0, QStringLiteral("000000"));
    // This name contains a blank and the next one a ç. Both have to be matched exactly as they
    // stand.
    row("cadastro", QStringLiteral("Dia mes"), T::Text, 255);
    row("cadastro", QStringLiteral("Nendereço"), T::Text, 255);
    // Stored as Text of width 100 although the name speaks of a date, so its values are not
    // handled as dates by type.
    row("cadastro", QStringLiteral("DataVecimento"), T::Text, 100);
    row("cadastro", QStringLiteral("Rgemitente"), T::Text, 50);
    row("cadastro", QStringLiteral("Obs"), T::Memo);
    row("BD_NP", QStringLiteral("Codigo"), T::Number, 0, QStringLiteral("000000"));
    row("BD_NP", QStringLiteral("Data extenso"), T::Text, 200);
    row("BD_NP", QStringLiteral("Rg_emitente"), T::Text, 30);
}

void TestSchemaCatalogue::fieldDefinition() {
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(FieldType, type);
    QFETCH(int, width);
    QFETCH(QString, displayFormat);
    QFETCH(QString, editMask);

    const FieldDef* f = catalogueTable(table).field(field);
    // A wrong or differently spelled name gives a null pointer, which must be caught before the
    // members are read.
    QVERIFY(f);
    QCOMPARE(f->name, field);
    QCOMPARE(f->type, type);
    QCOMPARE(f->width, width);
    QCOMPARE(f->displayFormat, displayFormat);
    QCOMPARE(f->editMask, editMask);
}

void TestSchemaCatalogue::indexes_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("indexes"); // "name=field"

    const auto row = [](const char* table, const QStringList& indexes) {
        QTest::newRow(table) << QString::fromUtf8(table) << indexes;
    };
    // Tables without indexes are listed too, so that an index added to one of them makes the test
    // fail.
    for (const char* table :
         {"USUARIOS", "Checkbox", "configExt", "logo", "tbPortaImpressora", "tbCamposRef",
          "tb_mensagems", "tbFuncao", "tbCategoria", "tbMarcas", "tbMedidas", "tbVendas"})
        row(table, {});
    row("empresa", {QStringLiteral("ByEmpresa=Empresa")});
    // The case of "by" and "By" varies between tables and is compared exactly here;
    // lookupIgnoresCase covers finding them in another case.
    row("tbCliente", {QStringLiteral("byCodigo=Codigo"), QStringLiteral("byNome=Nome"),
                      QStringLiteral("byData=Data")});
    row("tbfornecedor", {QStringLiteral("byCodigo=Codigo")});
    row("tbFunciocario", {QStringLiteral("ByCodigo=Codigo"), QStringLiteral("ByNome=Nome")});
    row("tbProdutos", {QStringLiteral("ByCodigo=Codigo"), QStringLiteral("ByDescricao=Descricao")});
    row("tbReposicao", {QStringLiteral("ByCodigo=Codigo")});
    row("tbItems", {QStringLiteral("ByLink=Link"), QStringLiteral("ByCodBarra=CodBarra")});
    row("TOrdemServico", {QStringLiteral("ByChave=Chave"), QStringLiteral("byData=Data")});
    row("tbitemsordem",
        {QStringLiteral("ByCodVenda=CodVenda"), QStringLiteral("ByCodBarra=CodBarra")});
    row("tbreceber", {QStringLiteral("byCodigo=Codigo"), QStringLiteral("byfantasia=Fantasia"),
                      QStringLiteral("BydataVenc=DataVencimento")});
    row("tbpagar", {QStringLiteral("byCodigo=Codigo"), QStringLiteral("byfantasia=Fantasia"),
                    QStringLiteral("Bydataven=DataVencimento")});
    // An index name need not resemble its field: bynome covers Reci.
    row("cadastro", {QStringLiteral("byCodigo=Codigo"), QStringLiteral("bynome=Reci")});
    row("BD_NP", {QStringLiteral("byCodigo=Codigo"), QStringLiteral("ByPagarei=Pagarei")});
}

void TestSchemaCatalogue::indexes() {
    QFETCH(QString, table);
    QFETCH(QStringList, indexes);

    QStringList actual;
    for (const IndexDef& index : catalogueTable(table).indexes) {
        // Fields are joined by commas, so an index that gained a second field would read
        // "byData=Data,Nome" and no longer equal its one-field entry.
        actual << index.name + QLatin1Char('=') + index.fields.join(QLatin1Char(','));
        // No index may be unique, not even ByChave of TOrdemServico, which covers the key field.
        QVERIFY(!index.unique);
    }
    QCOMPARE(actual, indexes);
}

void TestSchemaCatalogue::permissionFlagsHaveNoThirteen() {
    const TableDef& flags = catalogueTable(QStringLiteral("Checkbox"));
    const QStringList expected{
        QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"),
        QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("07"), QStringLiteral("08"),
        QStringLiteral("09"), QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"),
        QStringLiteral("14"), QStringLiteral("15"), QStringLiteral("16"), QStringLiteral("17"),
        QStringLiteral("18"),
    };
    QCOMPARE(fieldNames(flags), expected);
    for (const FieldDef& flag : flags.fields)
        QCOMPARE(flag.type, FieldType::Logical);
    // Guards the gap itself: a "13" would also move all later flags by one place.
    QVERIFY(!flags.field(QStringLiteral("13")));
    // Names are matched as text and not as numbers, so the leading zero of "01" counts.
    QVERIFY(!flags.field(QStringLiteral("1")));
}

void TestSchemaCatalogue::ledgersShareOneLayout() {
    const TableDef& receivable = catalogueTable(QStringLiteral("tbreceber"));
    const TableDef& payable = catalogueTable(QStringLiteral("tbpagar"));

    // Intrucao stands in tbpagar where PrazoProt stands in tbreceber. Taking it out therefore
    // moves all later fields back into line with the other table.
    QCOMPARE(payable.fieldPosition(QStringLiteral("Intrucao")),
             receivable.fieldPosition(QStringLiteral("PrazoProt")));
    QVERIFY(!receivable.field(QStringLiteral("Intrucao")));
    QVERIFY(!receivable.field(QStringLiteral("Checkbox")));

    QList<FieldDef> payableShared = payable.fields;
    // Both positions come from the untouched payable table, so the later field has to go first.
    // Checkbox is the last one; removing Intrucao before it would shift it down by one and leave
    // its position past the end.
    payableShared.removeAt(payable.fieldPosition(QStringLiteral("Checkbox")));
    payableShared.removeAt(payable.fieldPosition(QStringLiteral("Intrucao")));
    // Must come before the loop, which uses the positions of one list to read the other.
    QCOMPARE(payableShared.size(), receivable.fields.size());
    for (qsizetype i = 0; i < receivable.fields.size(); ++i) {
        const FieldDef& r = receivable.fields[i];
        const FieldDef& p = payableShared[i];
        QCOMPARE(p.name, r.name);
        // Observacoes shares name and place but not type, so the remaining comparisons are skipped
        // and its two definitions are checked after the loop.
        if (r.name == QLatin1String("Observacoes"))
            continue;
        QCOMPARE(p.type, r.type);
        QCOMPARE(p.width, r.width);
        QCOMPARE(p.displayFormat, r.displayFormat);
        QCOMPARE(p.editMask, r.editMask);
    }
    const FieldDef* receivableNotes = receivable.field(QStringLiteral("Observacoes"));
    const FieldDef* payableNotes = payable.field(QStringLiteral("Observacoes"));
    QVERIFY(receivableNotes && payableNotes);
    QCOMPARE(receivableNotes->type, FieldType::Memo);
    QCOMPARE(payableNotes->type, FieldType::Text);
    QCOMPARE(payableNotes->width, 255);
}

void TestSchemaCatalogue::lookupIgnoresCase_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("expectedTable"); // empty: no such table
    QTest::addColumn<QString>("expectedIndex"); // empty: no such index

    QTest::newRow("byCodigo finds ByCodigo")
        << QStringLiteral("tbProdutos") << QStringLiteral("byCodigo")
        << QStringLiteral("tbProdutos") << QStringLiteral("ByCodigo");
    // The expected column holds the stored spelling, not the requested one: asking for ByCodigo
    // returns the index named byCodigo.
    QTest::newRow("ByCodigo finds byCodigo")
        << QStringLiteral("tbCliente") << QStringLiteral("ByCodigo") << QStringLiteral("tbCliente")
        << QStringLiteral("byCodigo");
    QTest::newRow("upper case index name")
        << QStringLiteral("cadastro") << QStringLiteral("BYNOME") << QStringLiteral("cadastro")
        << QStringLiteral("bynome");
    QTest::newRow("Bycodigo of the notes") << QStringLiteral("BD_NP") << QStringLiteral("Bycodigo")
                                           << QStringLiteral("BD_NP") << QStringLiteral("byCodigo");
    QTest::newRow("upper case table name")
        << QStringLiteral("TBPRODUTOS") << QStringLiteral("ByDescricao")
        << QStringLiteral("tbProdutos") << QStringLiteral("ByDescricao");
    QTest::newRow("lower case table name")
        << QStringLiteral("tbfunciocario") << QStringLiteral("bynome")
        << QStringLiteral("tbFunciocario") << QStringLiteral("ByNome");
    // Bydataven is BydataVenc without its last letter. The lookup has to compare whole names,
    // since a prefix match would find an index here.
    QTest::newRow("payables due-date name on receivables")
        << QStringLiteral("tbreceber") << QStringLiteral("Bydataven") << QStringLiteral("tbreceber")
        << QString();
    QTest::newRow("receivables due-date name on payables")
        << QStringLiteral("tbpagar") << QStringLiteral("bydatavenc") << QStringLiteral("tbpagar")
        << QString();
    // The table is stored as tbFunciocario, so this spelling finds nothing. The test ends after
    // the table check and never looks for the index.
    QTest::newRow("table name spelled correctly is absent")
        << QStringLiteral("tbFuncionario") << QStringLiteral("ByNome") << QString() << QString();
}

void TestSchemaCatalogue::lookupIgnoresCase() {
    QFETCH(QString, table);
    QFETCH(QString, index);
    QFETCH(QString, expectedTable);
    QFETCH(QString, expectedIndex);

    const TableDef* t = Schema::catalogue().table(table);
    // A table that is not found gives a null pointer, which is turned into an empty string to
    // match the empty expected name.
    QCOMPARE(t ? t->name : QString(), expectedTable);
    // For an absent table the comparison above was the whole test, and there is nothing to search
    // for an index.
    if (!t)
        return;
    const IndexDef* i = t->index(index);
    QCOMPARE(i ? i->name : QString(), expectedIndex);
}

void TestSchemaCatalogue::tableLookupFoldsAsciiOnly() {
    // SQLite folds ASCII letters only: "AÇÃO" is another table than "Ação".
    const Schema schema({oneFieldTable(QStringLiteral("Ação"))});
    // Only the last letter differs, o against O, and that is ASCII, so the table is found. In the
    // next line Ç and Ã differ from ç and ã, which must not be folded.
    QVERIFY(schema.table(QStringLiteral("AçãO")));
    QVERIFY(!schema.table(QStringLiteral("AÇÃO")));
    QVERIFY(!schema.table(QStringLiteral("Aça")));
}

void TestSchemaCatalogue::fieldLookupIsExact() {
    const TableDef& customers = catalogueTable(QStringLiteral("tbCliente"));
    QCOMPARE(customers.fieldPosition(QStringLiteral("Chave")), 0);
    // Positions count from 0, so 20 is the last of 21 fields. The same name in another case gives
    // -1 in the next line.
    QCOMPARE(customers.fieldPosition(QStringLiteral("PLACA")), 20);
    QCOMPARE(customers.fieldPosition(QStringLiteral("Placa")), -1);
    QVERIFY(!customers.field(QStringLiteral("nome")));

    const TableDef& receipts = catalogueTable(QStringLiteral("cadastro"));
    // Accents and blanks count as well: neither "Nendereco" without the cedilla nor "Diames"
    // without the blank may be found.
    QVERIFY(receipts.field(QStringLiteral("Nendereço")));
    QVERIFY(!receipts.field(QStringLiteral("Nendereco")));
    QVERIFY(!receipts.field(QStringLiteral("Diames")));
}

void TestSchemaCatalogue::sqlIndexNames() {
    const TableDef& customers = catalogueTable(QStringLiteral("tbCliente"));
    // The name is the table name as spelled, two underscores and the index name in lower case:
    // tbCliente and byCodigo give tbCliente__bycodigo. The table part is what keeps the byCodigo
    // indexes of different tables apart.
    QCOMPARE(customers.sqlIndexName(*customers.index(QStringLiteral("byCodigo"))),
             QStringLiteral("tbCliente__bycodigo"));
    const TableDef& payables = catalogueTable(QStringLiteral("tbpagar"));
    QCOMPARE(payables.sqlIndexName(*payables.index(QStringLiteral("Bydataven"))),
             QStringLiteral("tbpagar__bydataven"));

    // Index names share one name space in the database, compared without regard to case.
    QSet<QString> seen;
    for (const TableDef& table : Schema::catalogue().tables()) {
        for (const IndexDef& index : table.indexes) {
            // The table part keeps its capitals, so the whole name is lowered before it is
            // compared.
            const QString name = table.sqlIndexName(index).toLower();
            QVERIFY2(!seen.contains(name), qPrintable(name));
            seen.insert(name);
        }
    }
}

void TestSchemaCatalogue::catalogueIsConsistent() {
    const Schema& schema = Schema::catalogue();
    // The highest since number of any table, field or index. A new migration raises it, and the
    // expectations for since further down then have to follow.
    QCOMPARE(schema.latestVersion(), 3);
    QSet<QString> tableNames;
    for (const TableDef& table : schema.tables()) {
        const QByteArray where = table.name.toUtf8();
        // Table lookup ignores case, so of two names that differ only in case one could never be
        // reached.
        QVERIFY2(!tableNames.contains(table.name.toLower()), where.constData());
        tableNames.insert(table.name.toLower());
        // Migration 3 added the PIX settings.
        QCOMPARE(table.since, table.name == QLatin1String("configPix") ? 3 : 1);

        QSet<QString> names;
        for (qsizetype i = 0; i < table.fields.size(); ++i) {
            const FieldDef& field = table.fields[i];
            const QByteArray what = where + '.' + field.name.toUtf8();
            // Stricter than TableDef::field, which tells cases apart: SQLite compares column names
            // without regard to ASCII case and would reject such a pair.
            QVERIFY2(!names.contains(field.name.toLower()), what.constData());
            names.insert(field.name.toLower());
            // An AutoInc field may only be the first one, which also limits a table to one of
            // them.
            QVERIFY2(field.type != FieldType::AutoInc || i == 0, what.constData());
            // Together with the next check this ties width to type: a width above 0 goes with Text
            // and only with Text, SENHA being the one exception.
            QVERIFY2(field.width == 0 || field.type == FieldType::Text, what.constData());
            QVERIFY2(field.width > 0 || field.type != FieldType::Text ||
                         field.name == QLatin1String("SENHA"),
                     what.constData());
            // Fields are expected in version 1 even in configPix, whose table came with version 3;
            // the table's own number is what counts there.
            QCOMPARE(field.since, 1);
        }
        for (const QString& key : table.keyFields)
            QVERIFY2(table.field(key), qPrintable(table.name + QLatin1Char('.') + key));
        for (const IndexDef& index : table.indexes) {
            // Migration 2 added only the items' product-code indexes.
            QCOMPARE(index.since, index.name == QLatin1String("ByCodBarra") ? 2 : 1);
            QVERIFY(!index.fields.isEmpty());
            for (const QString& field : index.fields)
                QVERIFY2(table.field(field), qPrintable(index.name + QLatin1Char('.') + field));
        }
    }
}

void TestSchemaCatalogue::initialRows_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QList<QVariantMap>>("rows");

    // The map has no entry for SENHA. Whole maps are compared, so a password added to the
    // catalogue would make this row fail.
    QTest::newRow("default administrator without a password")
        << QStringLiteral("USUARIOS")
        << QList<QVariantMap>{{
               {QStringLiteral("ID"), 1},
               {QStringLiteral("STATUS"), QStringLiteral("S")},
               {QStringLiteral("LOGIN"), QStringLiteral("SUP")},
               {QStringLiteral("NOME"), QStringLiteral("SUPERVISOR")},
               {QStringLiteral("ADMIN"), QStringLiteral("S")},
           }};
    QTest::newRow("two roles") << QStringLiteral("tbFuncao")
                               << QList<QVariantMap>{
                                      {{QStringLiteral("Funcao"), QStringLiteral("TÉCNICO")}},
                                      {{QStringLiteral("Funcao"), QStringLiteral("ATENDENTE")}},
                                  };
    // Written as 0.0 because Desconto is a Number. QVariant treats int 0 and double 0 as equal, so
    // the exact type is left to initialRowsUseTheFieldTypes.
    QTest::newRow("discount limit row")
        << QStringLiteral("configExt") << QList<QVariantMap>{{{QStringLiteral("Desconto"), 0.0}}};
    for (const char* table : {"Checkbox", "logo", "tbPortaImpressora", "tbCamposRef",
                              "tb_mensagems", "empresa", "tbProdutos"})
        QTest::addRow("%s is delivered empty", table)
            << QString::fromUtf8(table) << QList<QVariantMap>{};
}

void TestSchemaCatalogue::initialRows() {
    QFETCH(QString, table);
    QFETCH(QList<QVariantMap>, rows);

    const TableDef& t = catalogueTable(table);
    // Comes before the loop so that initialRows[i] cannot run past the end, and so that a table
    // expected to be empty is really checked.
    QCOMPARE(t.initialRows.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        QCOMPARE(t.initialRows[i], rows[i]);
}

void TestSchemaCatalogue::initialRowsUseTheFieldTypes() {
    for (const TableDef& table : Schema::catalogue().tables()) {
        for (const QVariantMap& row : table.initialRows) {
            for (auto it = row.cbegin(); it != row.cend(); ++it) {
                const QByteArray what = (table.name + QLatin1Char('.') + it.key()).toUtf8();
                const FieldDef* field = table.field(it.key());
                QVERIFY2(field, what.constData());
                // Compares the stored type itself, without conversion: an int given for a Money
                // field fails even if its value is right.
                QVERIFY2(it.value().metaType() == expectedValueType(field->type), what.constData());
                // Width 0 means no limit to check, as for SENHA. Otherwise the text has to fit:
                // "TÉCNICO" has 7 characters and Funcao allows 30.
                if (field->type == FieldType::Text && field->width > 0)
                    QVERIFY2(it.value().toString().size() <= field->width, what.constData());
            }
        }
    }
}

void TestSchemaCatalogue::latestVersionTakesTheHighestElement_data() {
    QTest::addColumn<QString>("element");
    QTest::newRow("table") << QStringLiteral("table");
    QTest::newRow("field") << QStringLiteral("field");
    QTest::newRow("index") << QStringLiteral("index");
}

// Only one element is raised to 3 in each data row, while the others keep their defaults. A
// maximum that left out tables, fields or indexes would therefore fail in exactly the row named
// after them.
void TestSchemaCatalogue::latestVersionTakesTheHighestElement() {
    QFETCH(QString, element);

    TableDef later = oneFieldTable(QStringLiteral("Posterior"));
    if (element == QLatin1String("table"))
        later.since = 3;
    else if (element == QLatin1String("field"))
        later.fields.first().since = 3;
    else
        later.indexes.first().since = 3;
    // The raised table stands second, so a result taken from the first table alone would be too
    // low.
    const Schema schema({oneFieldTable(QStringLiteral("Anterior")), later});
    QCOMPARE(schema.latestVersion(), 3);
}

void TestSchemaCatalogue::quotesIdentifiers_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("quoted");

    QTest::newRow("plain") << QStringLiteral("Nome") << QStringLiteral("\"Nome\"");
    // Without quotes 01 would be read as a number, not as a column name.
    QTest::newRow("digits") << QStringLiteral("01") << QStringLiteral("\"01\"");
    QTest::newRow("blank") << QStringLiteral("Dia mes") << QStringLiteral("\"Dia mes\"");
    QTest::newRow("accent") << QStringLiteral("Nendereço") << QStringLiteral("\"Nendereço\"");
    QTest::newRow("embedded quote") << QStringLiteral("a\"b") << QStringLiteral("\"a\"\"b\"");
    // The name itself is three characters long, quotes included. Each inner quote is doubled and
    // an outer pair is added, which makes seven.
    QTest::newRow("quoted name") << QStringLiteral("\"x\"") << QStringLiteral("\"\"\"x\"\"\"");
}

void TestSchemaCatalogue::quotesIdentifiers() {
    QFETCH(QString, name);
    QFETCH(QString, quoted);
    QCOMPARE(quoteIdentifier(name), quoted);
}

// The catalogue needs no GUI, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestSchemaCatalogue)
#include "tst_schemacatalogue.moc"
