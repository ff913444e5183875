#pragma once

#include <QStringList>

#include "platform/internetconnection.h"
#include "platform/programlauncher.h"
#include "updater/core/mainprogramcloser.h"

// The system's connection report, as the test decides it.
class FixedConnection final : public InternetConnection {
public:
    explicit FixedConnection(bool available)
        : m_available(available) {}
    bool available() const override { return m_available; }

private:
    bool m_available;
};

// Counts the close requests instead of sending them.
class CountingCloser final : public MainProgramCloser {
public:
    CountingCloser()
        : MainProgramCloser(QStringLiteral("nenhum")) {}
    bool requestClose() override {
        ++m_requests;
        return false;
    }
    int requests() const { return m_requests; }

private:
    int m_requests = 0;
};

// The program folder of a test: finds programs there, records the ones it would start.
class FolderLauncher final : public ProgramLauncher {
public:
    explicit FolderLauncher(const QString& folder)
        : ProgramLauncher(folder) {}
    bool start(const QString& name) const override {
        m_started << name;
        return true;
    }
    const QStringList& started() const { return m_started; }

private:
    mutable QStringList m_started;
};
