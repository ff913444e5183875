/*
 * Turns SQLite result codes into errors the operator can read. The code is first reduced to a
 * condition, and the condition then selects a fixed Portuguese message; only a code with no such
 * condition keeps the engine's own words. The functions hold no state, so the condition and
 * message lookups can also be used on their own.
 */
#include "data/databaseerror.h"

#include <sqlite3.h>

DatabaseError DatabaseError::fromEngine(int resultCode, const QString& engineText,
                                        const QString& detail) {
    const Condition condition = conditionOf(resultCode);
    // This test must come before messageFor, which has no text for Other. The detail goes on a
    // second line, and an empty one adds no trailing line break.
    if (condition == Condition::Other)
        return DatabaseError(detail.isEmpty() ? engineText
                                              : engineText + QLatin1Char('\n') + detail);
    // The engine's text and the detail are dropped here; the condition stays in the exception for
    // callers to test.
    return DatabaseError(messageFor(condition), condition);
}

DatabaseError::Condition DatabaseError::conditionOf(int resultCode) {
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, gives 517 &
    // 0xff = 5, SQLITE_BUSY. Primary codes pass through unchanged.
    switch (resultCode & 0xff) {
    case SQLITE_FULL:
        return Condition::DiskFull;
    case SQLITE_CORRUPT:
    // A file SQLite does not recognise as a database counts as damaged. No code maps to
    // NotProgramDatabase, so whoever detects that case must pass the condition to the constructor.
    case SQLITE_NOTADB:
        return Condition::Damaged;
    case SQLITE_IOERR:
        // The unmasked code is compared because the mask would hide the difference:
        // SQLITE_IOERR_NOMEM is 3082, whose low byte is 10, plain SQLITE_IOERR.
        return (resultCode == SQLITE_IOERR_NOMEM) ? Condition::OutOfMemory : Condition::DiskFault;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return Condition::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Condition::Busy;
    case SQLITE_CANTOPEN:
        return Condition::CannotOpen;
    case SQLITE_NOMEM:
        return Condition::OutOfMemory;
    default:
        return Condition::Other;
    }
}

QString DatabaseError::messageFor(Condition condition) {
    // With no default label, a compiler that checks enum switches can warn when a new condition
    // has no message.
    switch (condition) {
    case Condition::DiskFull:
        return QStringLiteral(
            "Não há espaço livre no disco do banco de dados (disco cheio).\n"
            "O que estava sendo gravado não foi salvo. Libere espaço nesse disco, apagando ou "
            "movendo arquivos que não são necessários, e repita a operação.");
    case Condition::Damaged:
        return QStringLiteral(
            "O banco de dados está danificado e não pode ser usado.\n"
            "Feche o Balcora, abra o programa Back-Up e restaure o último back-up (botão "
            "\"Restaura\"). Se não houver back-up, procure o suporte técnico.");
    case Condition::NotProgramDatabase:
        return QStringLiteral(
            "O arquivo do banco de dados não é um banco de dados do Balcora.\n"
            "O arquivo não foi alterado. Verifique se a pasta do banco de dados configurada é a "
            "certa, ou retire esse arquivo da pasta.");
    case Condition::DiskFault:
        return QStringLiteral(
            "Falha de leitura ou gravação no disco do banco de dados.\n"
            "O que estava sendo gravado não foi salvo. Verifique o disco (ou a conexão com a "
            "pasta da rede) e repita a operação. Se a falha continuar, restaure o último back-up "
            "com o programa Back-Up.");
    case Condition::ReadOnly:
        return QStringLiteral(
            "O banco de dados não pode ser gravado: o arquivo ou a sua pasta só permitem "
            "leitura.\nPeça a quem cuida do computador a permissão de gravação na pasta do banco "
            "de dados.");
    case Condition::Busy:
        return QStringLiteral(
            "O banco de dados está ocupado por outro programa.\n"
            "Aguarde um momento e repita a operação. Se continuar, feche os outros programas que "
            "usam o banco de dados (como o Back-Up).");
    case Condition::CannotOpen:
        return QStringLiteral(
            "Não foi possível abrir o arquivo do banco de dados.\n"
            "Verifique se a pasta do banco de dados existe e permite leitura e gravação.");
    case Condition::OutOfMemory:
        return QStringLiteral("Falta memória para a operação.\n"
                              "Feche outros programas e repita a operação.");
    case Condition::Other:
        break;
    }
    // Reached for Other, which yields a null string.
    return {};
}
