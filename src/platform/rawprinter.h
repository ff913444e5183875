#pragma once

#include <QByteArray>
#include <QString>

// The receipt printer's raw channel: bytes go to the printer unchanged and in order, as one job.
// The printer chosen last in a print dialog stays the target of later jobs; before any choice
// the system's default printer is used.
class RawPrinter {
public:
    virtual ~RawPrinter() = default;

    // The printer later jobs go to (a queue or device name); empty means the system default.
    virtual void selectPrinter(const QString& name) = 0;
    virtual QString selectedPrinter() const = 0;

    // Starts a job with this title; does nothing while a job is open. When the printer cannot be
    // opened the job holds no printer and every write is dropped, silently.
    virtual void openDocument(const QString& title) = 0;
    // Writes the bytes unchanged: no translation, no line end added.
    virtual void send(const QByteArray& bytes) = 0;
    // Ends the job; safe to call when nothing is open.
    virtual void closeDocument() = 0;
};
