#pragma once

#include <QString>

#include <memory>

class SingleInstance;

// Back-Up must not copy or replace the database while the main program uses it. The main
// program holds its single-instance lock until it has ended; holding the same lock here waits
// for that and keeps it from starting again until the backup or restore is over.
class MainProgramGuard {
public:
    // Waits up to waitMs for the main program called name to end.
    explicit MainProgramGuard(const QString& name, int waitMs);
    ~MainProgramGuard();

    // False when the main program still runs after the wait.
    bool acquire();
    void release();

private:
    QString m_name;
    int m_waitMs;
    std::unique_ptr<SingleInstance> m_instance;
};
