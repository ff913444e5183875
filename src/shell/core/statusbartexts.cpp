/*
 * Formats the status-bar texts, leaving the long date to Dates::longDate; nothing is stored
 * between calls.
 */
#include "shell/core/statusbartexts.h"

#include "common/dates.h"

QString StatusBarTexts::time(const QTime& time) {
    return time.toString(QStringLiteral("HH:mm:ss"));
}

QString StatusBarTexts::date(const QDate& date) {
    return Dates::longDate(date);
}

QString StatusBarTexts::version(const QString& fourPartVersion) {
    return QStringLiteral("Versão 2021 - ") + fourPartVersion;
}

QString StatusBarTexts::version() {
    // The macro must expand to a string literal, since QStringLiteral accepts nothing else.
    return version(QStringLiteral(BALCORA_VERSION_STRING));
}

QString StatusBarTexts::user(const QString& name) {
    return QStringLiteral("Usuário: ") + name;
}
