/*
 * Guards the stick with a password kept in row 0 of t_Passwort and a fail counter kept as a
 * profile value. determineState reads row 0 once to choose between a normal, new-stick or reset
 * state and to load the owner and the counter; instructionText and locked() then reflect that
 * snapshot, while checkPassword and countFailure rewrite only the stored counter. A wrong password
 * falls through to the master passwords in rows with a positive ID, and a matching one rewrites
 * row 0 to the reset marker, closes the database and ends the program. saveOwner and
 * completeFirstPassword write row 0 for a new or reset stick through the handOver fields of the
 * context.
 */
#include "PasswordLock.h"

#include "AppContext.h"
#include "DataAccess.h"
#include "PasswordHash.h"
#include "Profile.h"
#include "Recordset.h"
#include "Schema.h"
#include "Settings.h"
#include "StickSetup.h"
#include "SupportContact.h"

#include <algorithm>

namespace quorvan {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kCounter = QStringLiteral("Passwort");
const QString kCaseHint = QStringLiteral("Achten Sie auf Groß/Kleinschreibung");

// Every read and write of the owner's row goes through this query for ID 0; master passwords live
// in rows with a positive ID and are read separately.
QString rowZeroSql() { return selectWhereSql(Tables::Passwort) + QStringLiteral("ID = 0"); }

// Case-insensitive, so stored HashText values and markers match whatever their letter case.
bool sameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A stored password: the slow hash, or the 40-character HashText an earlier
// version wrote (accepted so that such a stick stays usable).
bool matchesStored(const QString& stored, const QString& password)
{
    // A slow hash is checked by its own verifier.
    if (isPasswordHash(stored)) return verifyPasswordHash(stored, password);
    // Anything else counts only with exactly the HashText length; the size test comes first, so a
    // stored value of any other length is refused without hashing the entry.
    return stored.size() == Scrambler::kHashLength && sameText(stored, Scrambler::hashText(password));
}

// Read from the profile on every call, so each caller sees the last written counter rather than
// failCount_.
qint64 storedCounter(Database& db) { return qint64(readNumber(readProfile(db, kCounter))); }

}  // namespace

PasswordLock::PasswordLock(AppContext& ctx) : ctx_(ctx) {}

void PasswordLock::determineState()
{
    // Every field is reset first, so a repeated call never keeps the owner or counter of an
    // earlier read.
    kind_ = Kind::Normal;
    failCount_ = 0;
    rowMissing_ = false;
    owner_ = {};
    Recordset rs(ctx_.db, rowZeroSql());
    // Without row 0 the stick stays Normal but ownerless, and the counter is set to 3 so the
    // last-attempt prompt shows; locked() stays false because it needs 4.
    if (rs.empty()) {
        rowMissing_ = true;
        failCount_ = 3;
        return;
    }
    const QString stored = rs.text(QStringLiteral("Passwort"));
    // Row 0 holding the HashText of the built-in key marks a stick no one has claimed; t_Date is
    // then built from its schema entry, with an index on ID, only when it is missing, so repeated
    // loads do not recreate it.
    if (sameText(stored, Scrambler::hashText(ctx_.settings.builtInKeyText()))) {
        kind_ = Kind::NewStick;
        if (!ctx_.db.hasTable(QStringLiteral("t_Date"))) {
            for (const auto& t : schema::tables())
                if (sameText(t.name, QStringLiteral("t_Date"))) ctx_.db.createTable(t.name, t.columns);
            ctx_.db.createIndex(QStringLiteral("t_Date"), QStringLiteral("Ident"), QStringLiteral("ID"));
        }
        return;
    }
    // The reset marker is what writeResetRow stores; no owner fields or counter are loaded then,
    // so failCount_ stays 0.
    if (sameText(stored, Scrambler::hashText(ctx_.settings.resetMarkerText()))) {
        kind_ = Kind::Reset;
        return;
    }
    owner_.mw = rs.text(QStringLiteral("MW"));
    owner_.name = rs.text(QStringLiteral("BesitzerName"));
    owner_.vorname = rs.text(QStringLiteral("BesitzerVorname"));
    owner_.schule = rs.text(QStringLiteral("Schule"));
    owner_.strasse = rs.text(QStringLiteral("Strasse"));
    owner_.plz = rs.text(QStringLiteral("PLZ"));
    owner_.ort = rs.text(QStringLiteral("Ort"));
    // Clamped to 0..1000000 so a corrupt or huge stored counter cannot overflow the int; any value
    // of 4 or more makes locked() true.
    failCount_ = int(std::clamp<qint64>(storedCounter(ctx_.db), 0, 1000000));
}

QString PasswordLock::instructionText() const
{
    // Both the new-stick and the reset state ask for a first password, so the fail counter plays
    // no part here.
    if (kind_ != Kind::Normal)
        return QStringLiteral("Das persönliche Passwort, dass Sie jetzt eingeben, bitte gut merken.") + kCrLf +
               QStringLiteral("Sollten Sie Ihr Passwort vergessen haben, senden Sie uns bitte eine eMail mit ") +
               QStringLiteral("Ihrem Namen an ") + support::kMail;
    // Counts 0 to 3 each get their own prompt; a count of 3 also comes from a missing row 0.
    switch (failCount_) {
    case 0:
        return QStringLiteral(
            "Geben Sie bitte Ihr Passwort ein oder klicken Sie 'Ändern', um Ihr bestehendes Passwort zu ändern.");
    case 1:
        return QStringLiteral("Geben Sie bitte Ihr Passwort ein. Sie hatten bereits einen Fehlversuch...") + kCrLf +
               kCaseHint;
    case 2:
        return QStringLiteral("Nach zwei Fehlversuchen sollten sie jetzt Ihr richtiges Passwort eingeben") + kCrLf +
               kCaseHint;
    case 3:
        return QStringLiteral("Sie haben einen letzten Versuch, Ihr Passwort einzugeben...") + kCrLf + kCaseHint;
    default:
        break;
    }
    // Reached at 4 or more failures, the locked state: the owner fields loaded by determineState
    // are shown with the support contact so a finder can return the stick.
    return QStringLiteral("Anscheinend haben Sie Ihr Passwort vergessen oder Sie sind der hoffentlich") +
           QStringLiteral(" ehrliche Finder dieses Sticks. Dieser Stick gehört: ") + kCrLf + owner_.vorname +
           QLatin1Char(' ') + owner_.name + kCrLf + owner_.schule + kCrLf + owner_.strasse + kCrLf + owner_.plz +
           QLatin1Char(' ') + owner_.ort + kCrLf + QStringLiteral("Bitte wenden Sie sich zwecks Klärung an die Firma: ") +
           kCrLf + support::kProvider + QStringLiteral(", ") + support::kStreet + QStringLiteral(", ") + support::kTown +
           kCrLf + support::kWeb + kCrLf + support::kMail;
}

QString PasswordLock::changeInstructionText()
{
    return QStringLiteral(
               "Geben Sie Ihr neues Passwort 2 mal ein. Bitte gut merken. Wenn Sie es vergessen sollten, bitte Mail an ") +
           support::kMail;
}

PasswordLock::Check PasswordLock::checkPassword(const QString& password)
{
    // Stays false on a locked stick, so only the master-password check and the failure count below
    // are reached.
    bool accepted = false;
    if (!locked()) {  // a locked stick accepts only a master password
        Recordset rs(ctx_.db, rowZeroSql());
        if (!rs.empty()) {
            const QString stored = rs.text(QStringLiteral("Passwort"));
            // In the new-stick or reset state row 0 holds only a marker hash; excluding it keeps
            // the built-in key or the marker text from ever passing as a password.
            const bool marker = sameText(stored, Scrambler::hashText(ctx_.settings.builtInKeyText())) ||
                                sameText(stored, Scrambler::hashText(ctx_.settings.resetMarkerText()));
            accepted = !marker && matchesStored(stored, password);
            if (accepted && !isPasswordHash(stored)) {
                // An earlier version's hash gives way to the slow hash at the first correct entry.
                Database::Transaction tx(ctx_.db);
                rs.edit();
                rs.setValue(QStringLiteral("Passwort"), makePasswordHash(password));
                rs.update();
                tx.commit();
            }
        }
    }
    // A master password is tried only after the row-0 check failed; on a match the program is
    // ending and writeResetRow has already set the counter to 0, so no failure is counted.
    if (!accepted && checkMasterPassword(password)) return Check::MasterReset;
    // Success stores 0; failCount_ keeps the value read at load until the next determineState.
    if (accepted)
        writeProfile(ctx_.db, ctx_.undo, kCounter, QStringLiteral("0"));
    else
        countFailure();
    return accepted ? Check::Accepted : Check::Refused;
}

bool PasswordLock::checkMasterPassword(const QString& password)
{
    int usedId = -1;
    {
        // Scans the master rows in query order and stops at the first match; each row is checked
        // by the same old-or-slow hash rule as row 0.
        Recordset rs(ctx_.db, selectWhereSql(Tables::Passwort) + QStringLiteral("ID > 0"));
        for (rs.moveFirst(); !rs.eof() && usedId < 0; rs.moveNext())
            if (matchesStored(rs.text(QStringLiteral("Passwort")), password))
                usedId = int(rs.number(QStringLiteral("ID")));
    }
    if (usedId < 0) return false;
    {
        // Each master password works once: its row goes with the reset.
        Database::Transaction tx(ctx_.db);
        // The deletion and the rewrite of row 0 run in one transaction so they are committed
        // together.
        ctx_.db.execute(QStringLiteral("DELETE * FROM t_Passwort WHERE ID = ") + QString::number(usedId));
        writeResetRow();
        tx.commit();
    }
    // Runs after the commit, so the database is closed only once the reset is stored.
    announceResetAndEnd();
    return true;
}

void PasswordLock::resetAfterMasterPassword()
{
    {
        Database::Transaction tx(ctx_.db);
        // The same reset as after a master password, but no master row is used up.
        writeResetRow();
        tx.commit();
    }
    announceResetAndEnd();
}

void PasswordLock::writeResetRow()
{
    const QString marker = ctx_.settings.resetMarkerText();
    Recordset rs(ctx_.db, rowZeroSql());
    // Row 0 is created with ID 0 when missing, so the reset also works on a stick that lost its
    // row.
    if (rs.empty()) {
        rs.addNew();
        rs.setValue(QStringLiteral("ID"), 0);
    } else {
        rs.edit();
    }
    rs.setValue(QStringLiteral("Passwort"), Scrambler::hashText(marker));
    rs.setValue(QStringLiteral("MW"), QStringLiteral("M"));
    // The owner fields get the marker text itself, so the former owner is gone; the marker hash in
    // Passwort alone selects Kind::Reset on the next load.
    for (const char* f : {"BesitzerName", "BesitzerVorname", "Schule", "Strasse", "PLZ", "Ort"})
        rs.setValue(QLatin1String(f), marker);
    rs.update();
    // The counter returns to 0 so the next owner starts with no failures.
    writeProfile(ctx_.db, ctx_.undo, kCounter, QStringLiteral("0"));
}

void PasswordLock::announceResetAndEnd()
{
    ctx_.platform.message(QStringLiteral("Es wurde ein Superpasswort eingegeben. Das Programm wird beendet.") + kCrLf +
                              QStringLiteral("Bei der nächsten Anmeldung können Sie ein neues Passwort festlegen..."),
                          MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Superpasswort!!!"));
    // The database is closed after the user has confirmed the message and before the program end
    // is requested.
    ctx_.closeDatabase();
    ctx_.platform.endProgram();
}

bool PasswordLock::storeNewPassword(const QString& password)
{
    Database::Transaction tx(ctx_.db);
    // Only an existing row 0 is edited, so the owner data stays as it is; the password is always
    // stored as the slow hash.
    Recordset rs(ctx_.db, rowZeroSql());
    // Returns without committing; the message gives the support address.
    if (rs.empty()) {
        ctx_.platform.message(QStringLiteral("Passwortspeicherung fehlerhaft... ") + support::kMail, MsgButtons::Ok,
                              MsgIcon::Information, QStringLiteral("Passwortfehler"));
        return false;
    }
    rs.edit();
    rs.setValue(QStringLiteral("Passwort"), makePasswordHash(password));
    rs.update();
    tx.commit();
    return true;
}

void PasswordLock::countFailure()
{
    // Adds one to the stored value, not to failCount_, so each failure in a session counts; the
    // lock and the prompt follow on the next determineState.
    writeProfile(ctx_.db, ctx_.undo, kCounter, QString::number(storedCounter(ctx_.db) + 1));
}

QString PasswordLock::serviceCodeAt(const QDateTime& now)
{
    // d is the tens digit of the minute, so the code holds for ten minutes and changes with that
    // digit, the hour and the day.
    const QString d = now.toString(QStringLiteral("mm")).left(1);
    // The date and hour are wrapped in five and four copies of that digit before hashing; the code
    // is never stored.
    const QString s = d.repeated(5) + now.toString(QStringLiteral("dd.MM.yyyy HH")) + d.repeated(4);
    QString code;
    // Keeps only the ASCII letters of the HashText, lowercased, up to eight; a hash with fewer
    // letters gives a shorter code, and one with none gives an empty code.
    for (const QChar c : Scrambler::hashText(s)) {
        if (code.size() == 8) break;
        const ushort u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) code += c.toLower();
    }
    return code;
}

QString PasswordLock::buildServiceCode() const { return serviceCodeAt(ctx_.platform.currentDateTime()); }

PasswordLock::ServiceCode PasswordLock::handleServiceCode(const QString& text)
{
    const QString code = buildServiceCode();
    // An empty code is never matched, so an empty entry cannot start the set-up; case is ignored.
    if (code.isEmpty() || !sameText(text, code)) return ServiceCode::NotServiceCode;
    if (!ownerless()) {
        // On a stick with an owner the code would let anyone reset its lock.
        countFailure();
        return ServiceCode::Refused;
    }
    // The set-up runs before the program end is requested.
    prepareStick(ctx_);
    ctx_.platform.endProgram();
    return ServiceCode::StickPrepared;
}

void saveOwner(AppContext& ctx, const OwnerIdentity& owner)
{
    // Creates row 0 with ID 0 when missing, as writeResetRow does, and otherwise overwrites it, so
    // a reset stick gets its new owner in place.
    Database::Transaction tx(ctx.db);
    Recordset rs(ctx.db, rowZeroSql());
    if (rs.empty()) {
        rs.addNew();
        rs.setValue(QStringLiteral("ID"), 0);
    } else {
        rs.edit();
    }
    // The clear password comes from the handOver that completeFirstPassword fills, so saveOwner
    // must run after that call has set it.
    rs.setValue(QStringLiteral("Passwort"), makePasswordHash(ctx.handOver.pendingPassword));
    rs.setValue(QStringLiteral("BesitzerName"), owner.name.trimmed());
    rs.setValue(QStringLiteral("BesitzerVorname"), owner.vorname.trimmed());
    rs.setValue(QStringLiteral("Schule"), owner.schule.trimmed());
    rs.setValue(QStringLiteral("Strasse"), owner.strasse.trimmed());
    rs.setValue(QStringLiteral("PLZ"), owner.plz.trimmed());
    rs.setValue(QStringLiteral("Ort"), owner.ort.trimmed());
    // Any entry other than M, in either case, is stored as W.
    rs.setValue(QStringLiteral("MW"), sameText(owner.mw, QStringLiteral("M")) ? QStringLiteral("M") : QStringLiteral("W"));
    rs.update();
    tx.commit();
    // Set only after the commit; a DbError thrown earlier leaves it false, which
    // completeFirstPassword reads as a dialog that did not save.
    ctx.handOver.passwordAccepted = true;
}

bool completeFirstPassword(AppContext& ctx, const QString& password, bool newStick,
                           const std::function<void()>& showOwnerDialog)
{
    // The fast HashText is kept for the data key and the clear password for the slow hash in
    // saveOwner; both are cleared below on every path that returns.
    ctx.handOver.pendingPasswordHash = Scrambler::hashText(password);
    ctx.handOver.pendingPassword = password;
    ctx.handOver.passwordAccepted = false;
    bool done = false;
    try {
        // The owner dialog runs inside this transaction, which is committed only when its save set
        // passwordAccepted.
        Database::Transaction tx(ctx.db);
        showOwnerDialog();
        if (ctx.handOver.passwordAccepted) {
            // Only a new stick gets a data key, built from the HashText of the first password; on
            // a reset stick none is set up here.
            if (newStick) ctx.scrambler.establishDataKey(ctx.handOver.pendingPasswordHash);
            tx.commit();
            done = true;
        }
    } catch (const InvalidCharacter& e) {
        // The key is cleared on both failure paths; an invalid character also ends the program.
        ctx.scrambler.clearKey();
        ctx.platform.message(e.message());
        ctx.platform.endProgram();
    } catch (const DbError& e) {
        ctx.scrambler.clearKey();
        ctx.platform.message(QStringLiteral("Die persönlichen Daten konnten nicht gespeichert werden:") + kCrLf +
                                 QString::number(e.code()) + QStringLiteral("  ") + e.message(),
                             MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Passwortfehler"));
    }
    // Cleared whether the step succeeded, was left, or failed with one of the caught errors.
    ctx.handOver.pendingPassword.clear();
    ctx.handOver.pendingPasswordHash.clear();
    // Keeps the flag from reporting a save whose transaction was not committed.
    if (!done) ctx.handOver.passwordAccepted = false;
    return done;
}

}  // namespace quorvan
