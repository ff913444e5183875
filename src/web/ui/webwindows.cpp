/*
 * Ties the two web windows to their commands and readies the process for the embedded browser.
 * Each registered function builds a new window on objects of the AppContext, which therefore has
 * to outlive the window.
 */
#include "web/ui/webwindows.h"

#include <QCoreApplication>

#include "shell/core/appcontext.h"
#include "shell/ui/commandwindows.h"
#include "web/ui/tf_gomaps.h"
#include "web/ui/tformrastrear.h"

#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

void prepareWebViews() {
#ifdef BALCORA_HAVE_WEBENGINE
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#ifdef Q_OS_UNIX
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
#endif
}

void registerWebWindows(CommandWindows& windows) {
    // The logged user is ignored; the window needs nothing from it.
    windows.add(MainCommand::CorreiosLocalizador, [](AppContext& context, const LoggedUser&) {
        return std::make_unique<TFormRastrear>(context.settings, context.urls);
    });
    windows.add(MainCommand::MapsGoogle, [](AppContext& context, const LoggedUser&) {
        return std::make_unique<TF_GoMaps>(context.settings, context.messages, context.urls);
    });
}
