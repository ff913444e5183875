#pragma once

#include <QString>

// Asks the running main program to close, over the local socket its single instance listens
// on. The request is posted, not waited for: the main program ends on its own.
class MainProgramCloser {
public:
    // instanceName: the main program's single-instance name.
    explicit MainProgramCloser(const QString& instanceName, int timeoutMs = 3000);
    virtual ~MainProgramCloser() = default;

    // True when a running main program acknowledged the request; false when none runs.
    virtual bool requestClose();

private:
    QString m_instanceName;
    int m_timeoutMs;
};
