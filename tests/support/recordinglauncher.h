/*
 * Notes each requested name and reports success without starting anything.
 */
#pragma once

#include <QStringList>

#include "platform/programlauncher.h"

// Records the programs a test would have started.
class RecordingLauncher final : public ProgramLauncher {
public:
    RecordingLauncher()
        : ProgramLauncher(QStringLiteral("/nonexistent")) {}
    bool start(const QString& name) const override {
        m_started << name;
        return true;
    }
    const QStringList& started() const { return m_started; }

private:
    // Mutable because start() is const in the interface yet has to add to the list.
    mutable QStringList m_started;
};
