#pragma once

#include <QMap>
#include <QString>

// A receipt or promissory note as it is printed: each field's text as the screen shows it, by
// the field's stored name (`Reci`, `Valor2`, `Dia mes`...). A field not held reads as empty.
using DocumentFields = QMap<QString, QString>;
