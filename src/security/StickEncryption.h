#pragma once

// "Daten verschlüsseln…": a scrambled stick of an earlier version becomes an
// encrypted one, on its owner's request.
//
// The conversion works on a copy beside IAS.XLS: SQLite writes the copy
// (VACUUM INTO, so no freed page of the old file comes along), its texts are
// encrypted in one transaction under a new data key, the owner's password and
// ten new recovery codes wrap that key, the undo log is emptied (its row images
// hold the old stored forms), the copy is compacted (no page keeps an old
// value) and only then renamed over IAS.XLS. A kill at any moment leaves either
// the old file untouched or the whole new one; a copy left over is removed by
// the next attempt.

#include "security/PasswordLock.h"

#include <QString>

#include <functional>

namespace quorvan {
class AppContext;
}  // namespace quorvan

namespace quorvan::security {

class StickEncryption {
public:
    // Rows done and rows in all; false asks to stop (nothing is changed then).
    using Progress = std::function<bool(qint64 done, qint64 total)>;
    enum class Result { Encrypted, WrongPassword, NoBackup, Cancelled, Failed };

    static QString title() { return QStringLiteral("Daten verschlüsseln"); }
    // The work copy beside IAS.XLS.
    static QString workCopyPath(const AppContext& ctx);
    // True when the stick's texts are not encrypted yet.
    static bool offered(AppContext& ctx);

    // The whole command after the owner typed the password: the password
    // checked (no failure counted), the backup of IAS.XLS as "Datensicherung"
    // makes it (save dialog, copy, message), the conversion with progress and
    // the new codes shown by showCodes, and the closing message. Every failure
    // is reported; the data stay as they were then.
    static Result encryptData(AppContext& ctx, const QString& password, const Progress& progress,
                              const ShowRecoveryCodes& showCodes);

    // The conversion alone, on the open database of ctx (reopened afterwards,
    // the data key in the scrambler). False when progress stopped it. Throws
    // DbError or InvalidCharacter when it fails; the old file is kept then.
    // beforeReplace runs when the copy is complete, before it replaces IAS.XLS.
    static bool convert(AppContext& ctx, const QString& password, const Progress& progress,
                        const ShowRecoveryCodes& showCodes, const std::function<void()>& beforeReplace = {});
};

}  // namespace quorvan::security
