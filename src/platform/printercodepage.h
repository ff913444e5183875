#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text for single-byte receipt printers: encoded to the printer's code page (a setting), with
// characters the page lacks sent as "?".
class PrinterCodePage {
public:
    // The shop's own texts use €, “ ” and –, which only this page of those offered holds.
    static constexpr const char* Default = "windows-1252";

    // The pages offered in the settings.
    static QStringList offered();
    // Whether the name is a page the system can encode to.
    static bool isKnown(const QString& codePage);
    // The page text is actually encoded to: the name, or the default for an unknown one.
    static QString resolved(const QString& codePage);
    static QByteArray encode(const QString& text, const QString& codePage);
};
