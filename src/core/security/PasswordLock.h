#pragma once

// The password lock of the stick: the state of row 0 of t_Passwort and of the
// fail counter, the password and master-password checks, the reset after a
// master password, the change of the password, the service code and the owner's
// identity. The password dialog drives it; nothing here is a widget.

#include <QDateTime>
#include <QString>

#include <functional>

namespace quorvan {

class AppContext;

// The owner's row 0 as the owner dialog enters it and the finder message shows it.
struct OwnerIdentity {
    QString mw;  // "M" or "W"
    QString name;
    QString vorname;
    QString schule;
    QString strasse;
    QString plz;
    QString ort;
};

class PasswordLock {
public:
    enum class Kind { Normal, NewStick, Reset };
    enum class Check { Accepted, Refused, MasterReset };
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

    // Checks the password against row 0, then against the master passwords, and
    // keeps the fail counter. MasterReset: a master password was used, the lock is
    // reset, the database closed and the end of the program requested.
    Check checkPassword(const QString& password);
    // True when the password is one of the master passwords; its row is then gone
    // and ResetAfterMasterPassword has run.
    bool checkMasterPassword(const QString& password);
    // Puts the stick into the reset state, says so, closes the database and ends the program.
    void resetAfterMasterPassword();
    // Stores the new password in row 0; false (after the message) when row 0 is missing.
    bool storeNewPassword(const QString& password);
    // Counts one more failure.
    void countFailure();

    // The time-dependent code that starts the stick set-up (never stored).
    QString buildServiceCode() const;
    static QString serviceCodeAt(const QDateTime& now);
    // Run first by every button of the password dialog. On a stick without an
    // owner the service code runs the stick set-up and ends the program; on a
    // stick with an owner it counts as a wrong password.
    ServiceCode handleServiceCode(const QString& text);

private:
    void writeResetRow();
    void announceResetAndEnd();

    AppContext& ctx_;
    Kind kind_ = Kind::Normal;
    int failCount_ = 0;
    bool rowMissing_ = false;
    OwnerIdentity owner_;
};

// Writes the owner's row 0 with the slow hash of the chosen password
// (ctx.handOver.pendingPassword) and sets PasswordAccepted. Throws DbError.
void saveOwner(AppContext& ctx, const OwnerIdentity& owner);

// The whole first-password step of a new or reset stick, in one transaction:
// the owner dialog (showOwnerDialog returns after it saved or was left), then,
// on a new stick, the data key from HashText of the first password. False when
// the dialog was left or the step failed (reported; nothing is kept).
bool completeFirstPassword(AppContext& ctx, const QString& password, bool newStick,
                           const std::function<void()>& showOwnerDialog);

}  // namespace quorvan
