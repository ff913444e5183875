// A stand-in for the main program: holds the single instance named by its argument until a close
// request arrives, or ends at once when another copy holds it.

#include <QCoreApplication>

#include "instanceprobe.h"
#include "platform/singleinstance.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2)
        return 1;

    SingleInstance instance(arguments.at(1));
    if (!instance.tryAcquire())
        return InstanceProbe::refused;
    QObject::connect(&instance, &SingleInstance::closeRequested, &app,
                     [] { QCoreApplication::exit(InstanceProbe::closedOnRequest); });
    std::printf("%s\n", InstanceProbe::ready);
    std::fflush(stdout);
    return QCoreApplication::exec();
}
