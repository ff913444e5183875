#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// The schema catalogue: the single description of every table of the database. Migrations
// create and evolve the database from it, the cursor reads field types, widths, display formats
// and edit masks from it, and the tests compare a created database with it.

enum class FieldType { AutoInc, Integer, Number, Money, Date, Time, Text, Memo, Graphic, Logical };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int width = 0; // characters, for Text; 0 = no limit
    QString displayFormat;
    QString editMask;
    int since = 1; // migration that adds the field

    bool isText() const { return type == FieldType::Text || type == FieldType::Memo; }
    bool isNumeric() const {
        return type == FieldType::AutoInc || type == FieldType::Integer ||
               type == FieldType::Number || type == FieldType::Money;
    }
};

struct IndexDef {
    QString name;       // as the program selects it; matched without regard to case
    QStringList fields; // order of the index
    bool unique = false;
    int since = 1;
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;
    QList<IndexDef> indexes;
    // The key order of the table when no index is chosen (empty: insertion order).
    QStringList keyFields;
    bool uniqueKey = false;
    // Readable only after the table password has been added to the session.
    bool passwordProtected = false;
    int since = 1;
    QList<QVariantMap> initialRows; // written by the migration that creates the table

    const FieldDef* field(const QString& name) const;  // exact name
    const IndexDef* index(const QString& name) const;  // case-insensitive
    QString sqlIndexName(const IndexDef& index) const; // the name of the SQLite index
    int fieldPosition(const QString& name) const;      // -1 when absent
};

class Schema {
public:
    // The catalogue of the delivered database.
    static const Schema& catalogue();

    explicit Schema(QList<TableDef> tables);

    const QList<TableDef>& tables() const { return m_tables; }
    // Table names compare without regard to ASCII case, as SQLite does.
    const TableDef* table(const QString& name) const;
    // The highest migration number any element of the catalogue names.
    int latestVersion() const;

private:
    QList<TableDef> m_tables;
};

QString quoteIdentifier(const QString& name);
