#pragma once

#include <QDateTime>

#include "common/settings.h"
#include "shell/core/appcontext.h"
#include "support/builders.h"
#include "support/captureprinter.h"
#include "support/fixedclock.h"
#include "support/recordinglauncher.h"
#include "support/recordingmessages.h"
#include "support/recordingurlopener.h"
#include "support/testdatabase.h"

// The program context a window test runs in: a fresh database in its own folder (which is also
// the program home), default settings, a clock standing still, scripted messages and a captured
// receipt printer, addresses and programs recorded instead of opened. Make one per test function.
class TestContext {
public:
    explicit TestContext(const QDateTime& now = QDateTime(QDate(2026, 12, 18), QTime(10, 30, 0)))
        : m_clock(now)
        , m_context{m_test.db(), m_settings, m_clock,  m_messages, ProgramFolders(m_test.folder()),
                    m_urls,      m_launcher, m_printer} {}
    TestContext(const TestContext&) = delete;
    TestContext& operator=(const TestContext&) = delete;

    AppContext& context() { return m_context; }
    // The database's own fixture; its reopen() would leave context() on the closed database.
    TestDatabase& test() { return m_test; }
    // The program home, which also holds the database.
    const QString& folder() const { return m_test.folder(); }
    Database& db() { return m_test.db(); }
    Builders& build() { return m_builders; }
    Settings& settings() { return m_settings; }
    FixedClock& clock() { return m_clock; }
    RecordingMessages& messages() { return m_messages; }
    CapturePrinter& printer() { return m_printer; }
    RecordingUrlOpener& urls() { return m_urls; }
    RecordingLauncher& launcher() { return m_launcher; }

private:
    TestDatabase m_test;
    Builders m_builders{m_test.db()};
    Settings m_settings;
    FixedClock m_clock;
    RecordingMessages m_messages;
    RecordingUrlOpener m_urls;
    RecordingLauncher m_launcher;
    CapturePrinter m_printer;
    AppContext m_context;
};
