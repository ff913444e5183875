/*
 * Raises a database from its recorded version to the catalogue's latest, one version after
 * another. Within a step, tables and columns come before the indexes that use them, and initial
 * rows and table passwords follow once their table is complete. The version number is written
 * last, in the same transaction, so it commits together with the changes it records.
 */
#include "data/migrations.h"

#include "common/password.h"
#include "data/database.h"
#include "data/query.h"
#include "data/textcollation.h"
#include "data/transaction.h"

// The tables are STRICT, which accepts only a few type names, so each result must be one of them.
// Dates and times are kept as text, logical values as integers. ANY, for a type outside the cases,
// stores a value without converting it.
QString Migrations::sqlType(FieldType type) {
    switch (type) {
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::Logical:
        return QStringLiteral("INTEGER");
    case FieldType::Number:
    case FieldType::Money:
        return QStringLiteral("REAL");
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::Text:
    case FieldType::Memo:
        return QStringLiteral("TEXT");
    case FieldType::Graphic:
        return QStringLiteral("BLOB");
    }
    return QStringLiteral("ANY");
}

namespace {

// SQLite takes AUTOINCREMENT only on an INTEGER PRIMARY KEY. It also refuses to add a primary key
// with ALTER TABLE, so an AutoInc field must have the same `since` as its table.
QString columnSql(const FieldDef& field) {
    QString sql = quoteIdentifier(field.name) % QLatin1Char(' ') % Migrations::sqlType(field.type);
    if (field.type == FieldType::AutoInc)
        sql += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
    return sql;
}

// Text fields are indexed through TextCollation::column, the same wrapping KeyCondition puts
// around them in its comparisons; changing one side alone would stop SQLite from using the index.
QString indexSql(const TableDef& table, const QString& name, const QStringList& fields,
                 bool unique) {
    QStringList columns;
    for (const QString& f : fields) {
        const FieldDef* field = table.field(f);
        columns << (field && field->isText() ? TextCollation::column(quoteIdentifier(f))
                                             : quoteIdentifier(f));
    }
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(unique ? QStringLiteral("UNIQUE ") : QString(), quoteIdentifier(name),
             quoteIdentifier(table.name), columns.join(QLatin1Char(',')));
}

void step(Database& db, int version, const QString& tablePassword, Password::Cost cost) {
    Transaction transaction(db);
    if (version == 1)
        Query::run(db, QStringLiteral("CREATE TABLE \"%1\" (\"Tabela\" TEXT PRIMARY KEY, "
                                      "\"Senha\" TEXT NOT NULL) STRICT")
                           .arg(QLatin1String(Migrations::PasswordTable)));
    // At version 3, a table since 3 is created whole, a table since 1 gains only its fields since
    // 3, and a table since 5 is skipped.
    for (const TableDef& table : db.schema().tables()) {
        if (table.since == version) {
            Query::run(db, Migrations::createTableSql(table, version));
            // An auto-increment key is the rowid itself and needs no index of its own.
            const FieldDef* single =
                table.keyFields.size() == 1 ? table.field(table.keyFields.first()) : nullptr;
            if (!table.keyFields.isEmpty() && !(single && single->type == FieldType::AutoInc))
                Query::run(db, indexSql(table, table.name % QStringLiteral("__pk"), table.keyFields,
                                        table.uniqueKey));
        } else if (table.since < version) {
            // The added columns have no default, so rows already in the table hold NULL in them.
            for (const FieldDef& field : table.fields)
                if (field.since == version)
                    Query::run(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                                       .arg(quoteIdentifier(table.name), columnSql(field)));
        } else {
            continue;
        }
        // Runs for new and older tables alike, after the columns above exist, because an index may
        // cover a field added in this same step.
        for (const IndexDef& index : table.indexes)
            if (index.since == version)
                Query::run(db,
                           indexSql(table, table.sqlIndexName(index), index.fields, index.unique));
        if (table.since == version) {
            for (const QVariantMap& row : table.initialRows)
                db.insertRow(table.name, row);
            if (table.passwordProtected)
                Query::run(db,
                           QStringLiteral("INSERT INTO \"%1\" (\"Tabela\", \"Senha\") "
                                          "VALUES (:tabela, :senha)")
                               .arg(QLatin1String(Migrations::PasswordTable)),
                           {{QStringLiteral("tabela"), table.name},
                            {QStringLiteral("senha"), Password::protect(tablePassword, cost)}});
        }
    }
    Query::run(db, QStringLiteral("PRAGMA user_version = %1").arg(version));
    transaction.commit();
}

} // namespace

// Fields newer than version are left out because their own step adds them later; including them
// here would make that ADD COLUMN fail on a duplicate name.
QString Migrations::createTableSql(const TableDef& table, int version) {
    QStringList columns;
    for (const FieldDef& field : table.fields)
        if (field.since <= version)
            columns << columnSql(field);
    return QStringLiteral("CREATE TABLE %1 (%2) STRICT")
        .arg(quoteIdentifier(table.name), columns.join(QStringLiteral(", ")));
}

// Starts at the version after the recorded one: a database at 2 with latest 4 runs steps 3 and 4,
// and one already at the latest runs none.
void Migrations::run(Database& db, const QString& tablePassword, Password::Cost cost) {
    const int latest = db.schema().latestVersion();
    for (int version = db.version() + 1; version <= latest; ++version)
        step(db, version, tablePassword, cost);
}
