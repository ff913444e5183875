/*
 * Reads and writes a single row of label texts, with built-in wording to fall back on. The order
 * given by fields() is also the column order of both SELECTs, so result column i belongs to name
 * i; a change to one must be made in the others. read() falls back field by field, while
 * captions() returns either the stored row as it is or the defaults as a whole. store() refuses
 * blanks before it hands over to storeUnchecked(), which does the writing.
 */
#include "service_orders/core/fieldlabels.h"

#include <QVariant>

#include "data/cursor.h"
#include "data/query.h"

QStringList FieldLabels::fields() {
    return {QStringLiteral("Equipamento"), QStringLiteral("NSerie"), QStringLiteral("Previsao"),
            QStringLiteral("DadosOS"), QStringLiteral("Obs")};
}

QString FieldLabels::defaultText(const QString& field) {
    static const QMap<QString, QString> defaults{
        {QStringLiteral("Equipamento"), QStringLiteral("Equipamento")},
        {QStringLiteral("NSerie"), QStringLiteral("Nº Serie")},
        {QStringLiteral("Previsao"), QStringLiteral("SERVIÇOS / PEÇAS")},
        {QStringLiteral("DadosOS"), QStringLiteral("Defeito Reclamado")},
        {QStringLiteral("Obs"), QStringLiteral("Obs:")},
    };
    // A name outside the five gives an empty string.
    return defaults.value(field);
}

QMap<QString, QString> FieldLabels::read(Database& db) {
    QMap<QString, QString> labels;
    // Defaults go in first and the row only replaces them, so the result has all five keys even
    // when the table is empty.
    for (const QString& field : fields())
        labels.insert(field, defaultText(field));
    Query q(db, QStringLiteral(R"(SELECT "Equipamento", "NSerie", "Previsao", "DadosOS", "Obs" )"
                               R"(FROM "tbCamposRef" LIMIT 1)"));
    q.exec();
    if (q.next()) {
        const QStringList names = fields();
        for (int i = 0; i < names.size(); ++i) {
            const QString text = q.value(i).toString();
            // Trimming only decides whether the text counts: two spaces keep the default, while "
            // Motor " is used with its spaces.
            if (!text.trimmed().isEmpty())
                labels.insert(names.at(i), text);
        }
    }
    return labels;
}

const QString FieldLabels::EmptyRefusal = QStringLiteral("Nenhum Campo pode ser Vazio Corrija!");

QMap<QString, QString> FieldLabels::stored(Database& db) {
    QMap<QString, QString> labels;
    Query q(db, QStringLiteral(R"(SELECT "Equipamento", "NSerie", "Previsao", "DadosOS", "Obs" )"
                               R"(FROM "tbCamposRef" ORDER BY rowid LIMIT 1)"));
    q.exec();
    const bool found = q.next();
    const QStringList names = fields();
    for (int i = 0; i < names.size(); ++i)
        labels.insert(names.at(i), found ? q.value(i).toString() : QString());
    return labels;
}

QMap<QString, QString> FieldLabels::captions(Database& db) {
    const QMap<QString, QString> texts = stored(db);
    // Obs is not among the texts tested, so a row with only Obs filled still gives five defaults.
    // Nothing is trimmed here: a single space counts as filled.
    for (const QString& field : {QStringLiteral("Equipamento"), QStringLiteral("NSerie"),
                                 QStringLiteral("Previsao"), QStringLiteral("DadosOS")}) {
        if (!texts.value(field).isEmpty())
            return texts;
    }
    QMap<QString, QString> defaults;
    for (const QString& field : fields())
        defaults.insert(field, defaultText(field));
    return defaults;
}

QString FieldLabels::store(Database& db, const QMap<QString, QString>& labels) {
    // The whole map is checked before anything is written. A key missing from it reads as empty
    // and is refused too.
    for (const QString& field : fields()) {
        if (labels.value(field).trimmed().isEmpty())
            return EmptyRefusal;
    }
    storeUnchecked(db, labels);
    return {};
}

void FieldLabels::storeUnchecked(Database& db, const QMap<QString, QString>& labels) {
    Cursor row(db);
    row.open(QStringLiteral("tbCamposRef"));
    row.first();
    // Edit on the empty table makes its one row.
    row.edit();
    for (const QString& field : fields()) {
        const QString text = labels.value(field);
        row.setValue(field, text.isEmpty() ? QVariant() : QVariant(text));
    }
    row.post();
}
