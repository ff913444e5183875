// A stand-in for a program that uses the database: takes the lock of the database folder named
// by its argument and holds it until its input ends, or ends at once when it cannot take it.

#include <QCoreApplication>

#include "lockprobe.h"
#include "platform/databaselock.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2)
        return 1;

    DatabaseLock lock(arguments.at(1));
    switch (lock.take()) {
    case DatabaseLock::Outcome::Taken:
        break;
    case DatabaseLock::Outcome::Held:
        std::printf("%s\n", qPrintable(lock.holder()));
        return LockProbe::held;
    case DatabaseLock::Outcome::NoAccess:
        return LockProbe::noAccess;
    case DatabaseLock::Outcome::Unrepaired:
        return LockProbe::unrepaired;
    }
    std::printf("%s\n", LockProbe::ready);
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
