#include "core/AppContext.h"

#include "core/DataAccess.h"
#include "core/Schema.h"

namespace quorvan {

AppContext::AppContext(const QString& appDir, const QString& exeBaseName, Platform& p)
    : platform(p),
      settings(appDir + QLatin1Char('/') + exeBaseName + QStringLiteral(".Ini")),
      scrambler(db),
      undo(db, p),
      appDir_(appDir)
{
}

void AppContext::openDatabase()
{
    db.open(databasePath());
}

bool AppContext::openDatabaseOrEnd()
{
    try {
        openDatabase();
        // An emptied or foreign file opens as well; without the program's tables
        // it is as unusable as a damaged one.
        for (const QString& table : mainTables())
            if (!db.hasTable(QStringLiteral("t_") + table)) {
                db.close();
                throw DbError(1, QStringLiteral("Tabelle fehlt: t_") + table);
            }
        // A stick of an earlier version gets the indexes of the program's lookups once.
        schema::ensureLookupIndexes(db);
        return true;
    } catch (const DbError&) {
        endWithStickMessage();
        return false;
    }
}

void AppContext::endWithStickMessage()
{
    if (db.isOpen()) db.close();
    platform.message(QStringLiteral("Bitte überprüfen Sie Ihren Stick. Eventuell haben Sie den Schreibschutz drin.\r\n"
                                    "Sollte sich das Problem nicht beheben lassen, sollten Sie die Datei 'IAS.XLS' "
                                    "auf dem Stick austauschen...\r\nQuorvan wird beendet!"),
                     MsgButtons::Ok, MsgIcon::Information);
    platform.endProgram();
}

void AppContext::closeDatabase() { db.close(); }

}  // namespace quorvan
