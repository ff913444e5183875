#pragma once

#include <QString>
#include <QStringList>

// Texts made of several fields of a record, as the printouts show them.
namespace PrintedParts {

// The parts that are not empty, with the separator between each two: ("1010", "") gives
// "1010", never "1010 /".
QString joined(const QStringList& parts, const QString& separator);

} // namespace PrintedParts
