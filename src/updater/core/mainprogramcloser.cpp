/*
 * Forwards the close request to SingleInstance with the stored name and timeout, and returns its
 * answer unchanged.
 */
#include "updater/core/mainprogramcloser.h"

#include "platform/singleinstance.h"

MainProgramCloser::MainProgramCloser(const QString& instanceName, int timeoutMs)
    : m_instanceName(instanceName)
    , m_timeoutMs(timeoutMs) {}

bool MainProgramCloser::requestClose() {
    return SingleInstance::requestClose(m_instanceName, m_timeoutMs);
}
