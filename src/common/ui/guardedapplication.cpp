#include "common/ui/guardedapplication.h"

#include <QtGlobal>

#include "common/messages.h"
#include "common/programerror.h"

#include <new>

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const ProgramError& error) {
        report(error.message(), error.what());
    } catch (const std::bad_alloc& error) {
        report(QString::fromUtf8(OutOfMemoryMessage), error.what());
    } catch (const std::exception& error) {
        // A library's text is in English and means nothing at the counter.
        report(QString::fromUtf8(UnexpectedErrorMessage), error.what());
    } catch (...) {
        report(QString::fromUtf8(UnexpectedErrorMessage), "unknown exception");
    }
    return false;
}

void GuardedApplication::report(const QString& text, const char* detail) {
    qCritical("Exception in an event handler: %s", detail);
    // The box runs its own event loop; a handler that fails again behind it (a repaint, a timer)
    // must not stack boxes without end.
    if (!m_messages || m_reporting)
        return;
    m_reporting = true;
    try {
        m_messages->error(text, QString::fromUtf8(ErrorTitle));
    } catch (...) {
        qCritical("The error box could not be shown");
    }
    m_reporting = false;
}
