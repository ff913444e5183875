// Posts items into the open sale of a database until it is killed, reporting each item once its
// transaction has been committed: "opened <key>", then "posted <count>" lines.
// Usage: till_poster <database folder> <code> [<code>...]
#include <QCoreApplication>
#include <QTextStream>

#include "common/password.h"
#include "common/settings.h"
#include "common/systemclock.h"
#include "data/database.h"
#include "sales/core/till.h"
#include "shell/core/useraccounts.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    Database::Options options;
    options.folder = args.at(1);
    options.passwordCost = Password::Cost::Minimal;
    Database db(options);
    Settings settings;
    UserAccounts accounts(db, settings, Password::Cost::Minimal);
    SystemClock clock;
    Till till(db, clock, accounts);
    till.open();

    QTextStream out(stdout);
    out << "opened " << till.saleKey() << Qt::endl;
    const QStringList codes = args.mid(2);
    for (qint64 posted = 1;; ++posted) {
        const Till::AddResult result =
            till.addItem(codes.at(posted % codes.size()), QStringLiteral("1"));
        if (!result.added()) {
            out << "refused " << result.message << Qt::endl;
            return 1;
        }
        out << "posted " << posted << Qt::endl;
    }
}
