/*
 * Holds one shared list of state codes, handed out by constant reference so that callers read the
 * same object without copying it.
 */
#include "registries/core/stateabbreviations.h"

const QStringList& stateAbbreviations() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList list = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AP"), QStringLiteral("BA"),
        QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"),
        QStringLiteral("MA"), QStringLiteral("MG"), QStringLiteral("MS"), QStringLiteral("MT"),
        QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PE"), QStringLiteral("PI"),
        QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"), QStringLiteral("RO"),
        QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"), QStringLiteral("SE"),
        QStringLiteral("SP"), QStringLiteral("TO"), QStringLiteral("AM"),
    };
    return list;
}
