#include "backup/core/mainprogramguard.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include "platform/singleinstance.h"

namespace {

constexpr int retryMs = 100;

} // namespace

MainProgramGuard::MainProgramGuard(const QString& name, int waitMs)
    : m_name(name)
    , m_waitMs(waitMs) {}

MainProgramGuard::~MainProgramGuard() = default;

bool MainProgramGuard::acquire() {
    if (m_instance)
        return true;
    auto instance = std::make_unique<SingleInstance>(m_name);
    const QDeadlineTimer deadline(m_waitMs);
    while (!instance->tryAcquire()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(retryMs);
    }
    m_instance = std::move(instance);
    return true;
}

void MainProgramGuard::release() {
    m_instance.reset();
}
