#pragma once

// The password lock of the stick: the state of row 0 of t_Passwort and of the
// fail counter, the password and recovery-code checks, the reset after a
// recovery code, the change of the password, the service code and the owner's
// identity. The password dialog drives it; nothing here is a widget.

#include "security/RecoveryCodeSheet.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace quorvan {
class AppContext;
class Database;
}  // namespace quorvan

namespace quorvan::security {

// The owner's row 0 as the owner dialog enters it and the finder message shows it.
struct OwnerIdentity {
    QString mw;  // "M" or "W"
    QString name;
    QString vorname;
    QString schule;
    QString strasse;
    QString plz;
    QString ort;

    // "Vorname Name, Schule" for the recovery-code sheet.
    QString sheetLine() const;
};

// Shows freshly made recovery codes to the owner (once); returns when the owner
// has taken note of them.
using ShowRecoveryCodes = std::function<void(const RecoveryCodeSheet&)>;

class PasswordLock {
public:
    enum class Kind { Normal, NewStick, Reset };
    // CodeReset: a recovery code of a scrambled stick reset the lock (the program
    // ends). CodeOpened: a recovery code of an encrypted stick unwrapped the data
    // key; the owner sets a new password now (completeRecovery).
    enum class Check { Accepted, Refused, CodeReset, CodeOpened };
    enum class ServiceCode { NotServiceCode, StickPrepared, Refused };

    static constexpr int kLockedAt = 4;

    explicit PasswordLock(AppContext& ctx);

    // Reads row 0 and the fail counter. On a new stick the key table t_Date is
    // created when the database lacks it.
    void determineState();

    Kind kind() const { return kind_; }
    // The fail counter of a normal stick (3 when row 0 is missing).
    int failCount() const { return failCount_; }
    bool locked() const { return kind_ == Kind::Normal && failCount_ >= kLockedAt; }
    bool firstPassword() const { return kind_ != Kind::Normal; }  // new-stick or reset state
    bool rowMissing() const { return rowMissing_; }
    // No owner has claimed the stick: row 0 missing, new-stick or reset state.
    bool ownerless() const { return rowMissing_ || kind_ != Kind::Normal; }
    const OwnerIdentity& owner() const { return owner_; }

    // The instruction for the state determined at load.
    QString instructionText() const;
    static QString changeInstructionText();
    // After a recovery code opened an encrypted stick.
    static QString recoveryInstructionText();
    // After a refused entry (the failure counted): the entry was wrong, the
    // program ends, and how many attempts remain.
    QString refusalText() const;

    // Checks the password against row 0, then against the recovery codes, and
    // keeps the fail counter. On an encrypted stick the password's check is the
    // unwrapping of the data key, which the scrambler then holds. CodeReset: a
    // recovery code was used, the lock is reset, the database closed and the end
    // of the program requested. CodeOpened: see Check.
    // Nothing fixed opens an owned stick: no built-in text, no marker, nothing
    // from the settings file, no master password of an earlier version.
    Check checkPassword(const QString& password);
    // Refused when the text is none of the stick's recovery codes. A code of a
    // scrambled stick is gone afterwards and ResetAfterRecoveryCode has run
    // (CodeReset); a code of an encrypted stick unwraps the data key (CodeOpened).
    Check checkRecoveryCode(const QString& text);
    // After CodeOpened: wraps the data key under the new password, replaces the
    // codes (the used one with them) by ten new ones shown by show, and clears
    // the fail counter, in one transaction. False (after the message) when it
    // could not be stored; then nothing has changed and the code still works.
    bool completeRecovery(const QString& newPassword, const ShowRecoveryCodes& show);
    // Puts the stick into the reset state, says so, closes the database and ends the program.
    void resetAfterRecoveryCode();
    // Stores the new password in row 0; false (after the message) when row 0 is
    // missing. On an encrypted stick the data key is wrapped anew; no text is
    // encrypted again.
    bool storeNewPassword(const QString& password);
    // Counts one more failure.
    void countFailure();

    // True on an owned stick that still holds the fixed master passwords of an
    // earlier version instead of recovery codes (asked after the owner's password
    // was accepted).
    bool needsRecoveryCodes() const;
    // Makes the ten codes, stores their hashes in place of rows 1 to 10 and shows
    // them; all in one transaction, so codes that were not shown are not kept.
    void issueRecoveryCodes(const ShowRecoveryCodes& show);

    // The time-dependent code that starts the stick set-up (never stored).
    QString buildServiceCode() const;
    static QString serviceCodeAt(const QDateTime& now);
    // Run first by every button of the password dialog. On a stick without an
    // owner the service code runs the stick set-up and ends the program; on a
    // stick with an owner it counts as a wrong password.
    ServiceCode handleServiceCode(const QString& text);

    // True when the text is the owner's password of row 0 (whatever the form it
    // is kept in); no failure is counted.
    static bool isOwnerPassword(Database& db, const QString& password);

    // Reads the owner's fields of row 0 (empty when the row is missing).
    static OwnerIdentity readOwner(Database& db);

private:
    void writeResetRow();
    void announceResetAndEnd();

    AppContext& ctx_;
    int usedCodeRow_ = 0;  // the row of the code that opened an encrypted stick
    Kind kind_ = Kind::Normal;
    int failCount_ = 0;
    bool rowMissing_ = false;
    OwnerIdentity owner_;
};

// Writes the owner's row 0 with the slow hash of the chosen password
// (ctx.handOver.pendingPassword), or on a stick being encrypted with the data
// key wrapped under it, and sets PasswordAccepted. Throws DbError.
void saveOwner(AppContext& ctx, const OwnerIdentity& owner);

// The whole first-password step of a new or reset stick, in one transaction:
// the owner dialog (showOwnerDialog returns after it saved or was left), then,
// on a new stick, a random data key under which its texts are encrypted (the
// password and each code wrap it), then the stick's ten recovery codes, shown
// by showCodes. False when the dialog was left or the step failed (reported;
// nothing is kept).
bool completeFirstPassword(AppContext& ctx, const QString& password, bool newStick,
                           const std::function<void()>& showOwnerDialog, const ShowRecoveryCodes& showCodes);

}  // namespace quorvan::security
