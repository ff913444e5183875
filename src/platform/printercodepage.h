#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text for single-byte receipt printers: encoded to the printer's code page (a setting), with
// characters the page lacks sent as "?".
class PrinterCodePage {
public:
    // The pages offered in the settings; the first is the default.
    static QStringList offered();
    // Whether the name is a page the system can encode to.
    static bool isKnown(const QString& codePage);
    // An unknown page encodes as Latin-1.
    static QByteArray encode(const QString& text, const QString& codePage);
};
