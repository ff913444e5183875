#include "service_orders/core/fieldlabels.h"

#include <QVariant>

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
    return defaults.value(field);
}

QMap<QString, QString> FieldLabels::read(Database& db) {
    QMap<QString, QString> labels;
    for (const QString& field : fields())
        labels.insert(field, defaultText(field));
    Query q(db, QStringLiteral(R"(SELECT "Equipamento", "NSerie", "Previsao", "DadosOS", "Obs" )"
                               R"(FROM "tbCamposRef" LIMIT 1)"));
    q.exec();
    if (q.next()) {
        const QStringList names = fields();
        for (int i = 0; i < names.size(); ++i) {
            const QString text = q.value(i).toString();
            if (!text.trimmed().isEmpty())
                labels.insert(names.at(i), text);
        }
    }
    return labels;
}
