#pragma once

#include <QString>

// The user of a successful login, as the main window keeps it until the next login: its row's
// key, `LOGIN` (the current login of the password change), `NOME` (the till's operator) and
// `ADMIN` (the access level shown in `LabAcesso`).
struct LoggedUser {
    qint64 id = 0;
    QString login;
    QString name;
    QString level;
};
