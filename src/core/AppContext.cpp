#include "AppContext.h"

namespace quorvan {

AppContext::AppContext(const QString& appDir, const QString& exeBaseName, Platform& p)
    : platform(p),
      settings(appDir + QLatin1Char('/') + exeBaseName + QStringLiteral(".Ini")),
      scrambler(db, settings.builtInKeyText()),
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
        return true;
    } catch (const DbError&) {
        platform.message(QStringLiteral("Bitte überprüfen Sie Ihren Stick. Eventuell haben Sie den Schreibschutz drin.\r\n"
                                        "Sollte sich das Problem nicht beheben lassen, sollten Sie die Datei 'IAS.XLS' "
                                        "auf dem Stick austauschen...\r\nQuorvan wird beendet!"),
                         MsgButtons::Ok, MsgIcon::Information);
        platform.endProgram();
        return false;
    }
}

void AppContext::closeDatabase() { db.close(); }

}  // namespace quorvan
