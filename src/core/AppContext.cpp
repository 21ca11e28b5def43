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

void AppContext::closeDatabase() { db.close(); }

}  // namespace quorvan
