#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class Database;

// The installation's names for the service order's free fields (`tbCamposRef`), used on the
// screen and on paper; a field never renamed keeps its default wording.
class FieldLabels {
public:
    // The five renamable fields, in the order the labels panel lists them.
    static QStringList fields();
    static QString defaultText(const QString& field);

    // field -> label text, defaults filled in for empty or missing values.
    static QMap<QString, QString> read(Database& db);
};
