/*
 * Turns failures inside a command into messages to the teacher. Database errors show their number
 * and text, plus a hint to the stick when the file itself failed. Afterwards the undo caption is
 * refreshed while the database is still open.
 */
#include "CommandGuard.h"

#include "AppContext.h"
#include "Database.h"
#include "Scrambler.h"

#include <sqlite3.h>

#include <exception>

namespace quorvan {

namespace {

// Failures of the file itself: gone, unreadable, write-protected or damaged.
bool fileFailure(int code)
{
    // Only the low byte is compared, so extended result codes count under their primary code.
    switch (code & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB: return true;
    default: return false;
    }
}

}  // namespace

QString databaseErrorText(const DbError& e)
{
    QString text = QStringLiteral("Bei der Datenbank ist folgender Fehler aufgetreten: \r\n") +
                   QString::number(e.code()) + QStringLiteral("  ") + e.message();
    if (fileFailure(e.code()))
        text += QStringLiteral("\r\nBitte überprüfen Sie Ihren Stick.");
    return text;
}

bool runCommand(AppContext& ctx, const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (const DbError& e) {
        ctx.platform.message(databaseErrorText(e), MsgButtons::Ok, MsgIcon::Critical, kDatabaseErrorTitle);
    } catch (const InvalidCharacter& e) {
        ctx.platform.message(e.message(), MsgButtons::Ok, MsgIcon::None);
    } catch (const std::exception& e) {
        ctx.platform.message(QStringLiteral("Programmfehler: ") + QString::fromLocal8Bit(e.what()), MsgButtons::Ok,
                             MsgIcon::Critical);
    }
    // The newest log entry may have gone with a rolled-back write; the file may be gone too.
    try {
        // A failure of the refresh itself is swallowed, so runCommand still returns false after
        // showing only the first message.
        if (ctx.db.isOpen()) ctx.undo.refreshCaption();
    } catch (const std::exception&) {
    }
    return false;
}

}  // namespace quorvan
