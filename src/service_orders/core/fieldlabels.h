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

    static const QString EmptyRefusal; // "Nenhum Campo pode ser Vazio Corrija!"

    // The captions the screen shows: the stored texts as they stand once any of the equipment,
    // serial, services or defect texts is filled, otherwise the default wording.
    static QMap<QString, QString> captions(Database& db);
    // The stored texts as typed (empty when there is no row).
    static QMap<QString, QString> stored(Database& db);
    // "Alterar": stores the five texts when all are filled; otherwise returns EmptyRefusal and
    // stores nothing.
    static QString store(Database& db, const QMap<QString, QString>& labels);
    // "Sair": stores what was typed without the check.
    static void storeUnchecked(Database& db, const QMap<QString, QString>& labels);
};
