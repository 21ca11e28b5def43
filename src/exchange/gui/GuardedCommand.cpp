/*
 * Runs a command and turns each exception it catches into a message. It returns whether the
 * command ended normally.
 */
#include "exchange/gui/GuardedCommand.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Scrambler.h"

#include <exception>

namespace quorvan::exchange {

bool guardedCommand(AppContext& ctx, const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (const DbError& e) {
        // Handlers are tried in order, so DbError and InvalidCharacter get their own texts before
        // the general std::exception handler.
        ctx.platform.message(QStringLiteral("Bei der Datenbank ist folgender Fehler aufgetreten: \r\n") +
                                 QString::number(e.code()) + QStringLiteral("  ") + e.message(),
                             MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Datenbankfehler"));
    } catch (const InvalidCharacter& e) {
        ctx.platform.message(e.message());
    } catch (const std::exception& e) {
        ctx.platform.message(QStringLiteral("Programmfehler: ") + QString::fromLocal8Bit(e.what()), MsgButtons::Ok,
                             MsgIcon::Critical);
    }
    // A rolled-back save takes its log entry with it.
    try {
        // The refresh is skipped when the database is closed and has its own catch, so the cleanup
        // after a failure cannot throw out of the slot.
        if (ctx.db.isOpen()) ctx.undo.refreshCaption();
    } catch (const std::exception&) {
    }
    return false;
}

}  // namespace quorvan::exchange
