/*
 * Guards an app's data with the owner's password, which is kept in row 0 of the password table as
 * an Argon2id wrap of the data key, as a password hash, or as a marker for a new or reset stick.
 * determineState reads that row once and sets kind_, failCount_, rowMissing_ and owner_, which the
 * instruction and refusal texts then use. checkPassword tests an entry against the row, falls back
 * to recovery codes, and counts failures in the stored fail counter. A code that opens an
 * encrypted stick leaves the data key in ctx_.scrambler and remembers its row, and
 * completeRecovery must follow to set the new password. The free functions saveOwner and
 * completeFirstPassword pass the chosen password and the result of the owner dialog through
 * ctx.handOver.
 */
#include "security/PasswordLock.h"

#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/FailCounter.h"
#include "core/FieldCipher.h"
#include "security/KeyWrap.h"
#include "core/PasswordHash.h"
#include "security/RecoveryCodes.h"
#include "core/Recordset.h"
#include "core/Schema.h"
#include "core/StickSetup.h"
#include "core/SupportContact.h"

#include <algorithm>

namespace quorvan::security {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kCaseHint = QStringLiteral("Achten Sie auf Groß/Kleinschreibung");

// Row 0 holds the owner's stored password, wrap or marker, together with the owner's identity.
QString rowZeroSql() { return selectWhereSql(Tables::Passwort) + QStringLiteral("ID = 0"); }

bool sameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A new or reset stick holds one of these markers in place of a password, so no entry may be
// compared with it as if it were a hash.
bool isMarker(const QString& stored) { return sameText(stored, newStickMarker()) || sameText(stored, resetMarker()); }

// The owner's stored password: the slow hash, or the 40-character HashText an
// earlier version wrote (accepted so that such a stick stays usable).
bool matchesStored(const QString& stored, const QString& password)
{
    // Only text of Scrambler::kHashLength characters is compared with hashText, and that
    // comparison ignores letter case.
    if (isPasswordHash(stored)) return verifyPasswordHash(stored, password);
    return stored.size() == Scrambler::kHashLength && sameText(stored, Scrambler::hashText(password));
}

}  // namespace

// Joins the trimmed first name and name, then adds the school after ", ". For example, " V", "N"
// and "S" give "V N, S"; with both names empty only "S" remains, with no comma, and with
// everything empty the line is empty.
QString OwnerIdentity::sheetLine() const
{
    QString line = QString(vorname.trimmed() + QLatin1Char(' ') + name.trimmed()).trimmed();
    if (!schule.trimmed().isEmpty()) line += (line.isEmpty() ? QString() : QStringLiteral(", ")) + schule.trimmed();
    return line;
}

PasswordLock::PasswordLock(AppContext& ctx) : ctx_(ctx) {}

// Tests a password against any database without touching the fail counter or rewriting the row. A
// missing row or a marker never matches.
bool PasswordLock::isOwnerPassword(Database& db, const QString& password)
{
    Recordset rs(db, rowZeroSql());
    if (rs.empty()) return false;
    const QString stored = rs.text(QStringLiteral("Passwort"));
    if (KeyWrap::isPasswordWrap(stored)) return KeyWrap::unwrapWithPassword(stored, password).has_value();
    return !isMarker(stored) && matchesStored(stored, password);
}

// A missing row 0 gives an identity whose fields are all empty.
OwnerIdentity PasswordLock::readOwner(Database& db)
{
    OwnerIdentity o;
    Recordset rs(db, rowZeroSql());
    if (rs.empty()) return o;
    o.mw = rs.text(QStringLiteral("MW"));
    o.name = rs.text(QStringLiteral("BesitzerName"));
    o.vorname = rs.text(QStringLiteral("BesitzerVorname"));
    o.schule = rs.text(QStringLiteral("Schule"));
    o.strasse = rs.text(QStringLiteral("Strasse"));
    o.plz = rs.text(QStringLiteral("PLZ"));
    o.ort = rs.text(QStringLiteral("Ort"));
    return o;
}

// Clears all state before reading, so calling this again starts fresh. A missing row sets
// failCount_ to 3, which makes instructionText show its last-attempt text. A new-stick marker also
// makes sure the t_Date table and its index exist.
void PasswordLock::determineState()
{
    kind_ = Kind::Normal;
    failCount_ = 0;
    rowMissing_ = false;
    owner_ = {};
    QString stored;
    {
        Recordset rs(ctx_.db, rowZeroSql());
        if (rs.empty()) {
            rowMissing_ = true;
            failCount_ = 3;
            return;
        }
        stored = rs.text(QStringLiteral("Passwort"));
    }
    if (sameText(stored, newStickMarker())) {
        kind_ = Kind::NewStick;
        if (!ctx_.db.hasTable(QStringLiteral("t_Date"))) {
            // Only the schema entry named t_Date is created, with that entry's columns; the index
            // is created only when the table was missing.
            for (const auto& t : schema::tables())
                if (sameText(t.name, QStringLiteral("t_Date"))) ctx_.db.createTable(t.name, t.columns);
            ctx_.db.createIndex(QStringLiteral("t_Date"), QStringLiteral("Ident"), QStringLiteral("ID"));
        }
        return;
    }
    if (sameText(stored, resetMarker())) {
        kind_ = Kind::Reset;
        return;
    }
    owner_ = readOwner(ctx_.db);
    // The stored counter is capped at 1,000,000 so that it fits in an int. Any value of 4 or more
    // leads to the same text.
    failCount_ = int(std::min<qint64>(readFailCounter(ctx_.db), 1000000));
}

QString PasswordLock::instructionText() const
{
    // Both markers mean a password is about to be chosen, so the text asks the owner to remember
    // it rather than to enter an existing one.
    if (kind_ != Kind::Normal)
        return QStringLiteral("Das persönliche Passwort, das Sie jetzt eingeben, bitte gut merken.") + kCrLf +
               QStringLiteral("Sollten Sie Ihr Passwort vergessen haben, geben Sie einen der zehn "
                              "Wiederherstellungscodes ein, die Sie gleich erhalten.");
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
    // From four failures on, the text shows the owner's stored address so that a finder can return
    // the stick.
    return QStringLiteral("Anscheinend haben Sie Ihr Passwort vergessen oder Sie sind der hoffentlich") +
           QStringLiteral(" ehrliche Finder dieses Sticks. Dieser Stick gehört: ") + kCrLf + owner_.vorname +
           QLatin1Char(' ') + owner_.name + kCrLf + owner_.schule + kCrLf + owner_.strasse + kCrLf + owner_.plz +
           QLatin1Char(' ') + owner_.ort + kCrLf + kCrLf +
           QStringLiteral("Haben Sie Ihr Passwort vergessen, geben Sie bitte einen Ihrer Wiederherstellungscodes ein.");
}

QString PasswordLock::changeInstructionText()
{
    return QStringLiteral("Geben Sie Ihr neues Passwort 2 mal ein. Bitte gut merken. Wenn Sie es vergessen sollten, "
                          "hilft Ihnen einer Ihrer Wiederherstellungscodes.");
}

QString PasswordLock::recoveryInstructionText()
{
    return QStringLiteral("Der Wiederherstellungscode wurde angenommen. Geben Sie jetzt Ihr neues Passwort 2 mal ein. "
                          "Bitte gut merken. Danach erhalten Sie zehn neue Wiederherstellungscodes.");
}

// Reads the counter from the database again, so this reflects the failure that checkPassword has
// just counted. For example, two below kLockedAt says 2 attempts remain, one below says a last
// attempt remains, and zero or less says the stick is now locked. With row 0 missing, only the
// first sentence is given.
QString PasswordLock::refusalText() const
{
    const QString codesOnly =
        QStringLiteral("Öffnen können Sie ihn nur noch mit einem Ihrer Wiederherstellungscodes.");
    if (locked())
        return QStringLiteral("Der Stick ist gesperrt. Das Programm wird beendet.") + kCrLf + codesOnly;
    QString text = QStringLiteral("Das Passwort ist falsch. Das Programm wird beendet.");
    if (rowMissing_) return text;
    const qint64 left = kLockedAt - readFailCounter(ctx_.db);
    if (left > 1)
        text += kCrLf + QStringLiteral("Beim nächsten Start haben Sie noch %1 Versuche.").arg(left);
    else if (left == 1)
        text += kCrLf + QStringLiteral("Beim nächsten Start haben Sie noch einen letzten Versuch.");
    else
        text += kCrLf + QStringLiteral("Der Stick ist jetzt gesperrt. ") + codesOnly;
    return text;
}

// A correct password sets the counter to 0, and a wrong entry that is not a valid recovery code
// adds 1. A recovery code that is accepted returns its own result without either change.
PasswordLock::Check PasswordLock::checkPassword(const QString& password)
{
    bool accepted = false;
    if (!locked()) {  // a locked stick accepts only a recovery code
        Recordset rs(ctx_.db, rowZeroSql());
        if (!rs.empty()) {
            const QString stored = rs.text(QStringLiteral("Passwort"));
            if (KeyWrap::isPasswordWrap(stored)) {
                // An encrypted stick: the password is right when it unwraps the data key.
                if (const auto key = KeyWrap::unwrapWithPassword(stored, password)) {
                    accepted = true;
                    // The unwrapped data key is handed to the scrambler, which then decrypts the
                    // stored texts.
                    ctx_.scrambler.setDataKey(*key);
                    // The row is rewrapped with the same key and password under today's preset,
                    // using the recordset that is still on row 0.
                    if (KeyWrap::needsRewrap(stored)) {
                        Database::Transaction tx(ctx_.db);
                        rs.edit();
                        rs.setValue(QStringLiteral("Passwort"), KeyWrap::wrapWithPassword(*key, password));
                        rs.update();
                        tx.commit();
                    }
                }
            } else {
                accepted = !isMarker(stored) && matchesStored(stored, password);
                if (accepted && passwordHashNeedsRehash(stored)) {
                    // An older hash gives way to today's at the first correct entry.
                    Database::Transaction tx(ctx_.db);
                    rs.edit();
                    rs.setValue(QStringLiteral("Passwort"), makePasswordHash(password));
                    rs.update();
                    tx.commit();
                }
            }
        }
    }
    if (!accepted) {
        // Any refused entry, and every entry on a locked stick, is tried as a recovery code.
        const Check code = checkRecoveryCode(password);
        if (code != Check::Refused) return code;
    }
    if (accepted)
        writeFailCounter(ctx_.db, 0);
    else
        countFailure();
    return accepted ? Check::Accepted : Check::Refused;
}

PasswordLock::Check PasswordLock::checkRecoveryCode(const QString& text)
{
    QString stored;
    // Row ids of 0 or below are refused, so row 0, the password row, is never taken for a code.
    const int usedId = RecoveryCodes::findRow(ctx_.db, text, &stored);
    if (usedId <= 0) return Check::Refused;
    // An encrypted stick keeps the code's row here; only an unencrypted one deletes it and resets
    // the stick.
    if (RecoveryCodes::wrapsKey(stored)) {
        // An encrypted stick: the code opens the data; it is used up once the
        // owner has set a new password.
        const auto key = RecoveryCodes::unwrapKey(stored, text);
        if (!key) return Check::Refused;
        ctx_.scrambler.setDataKey(*key);
        // Remembered so that completeRecovery accepts a new password only after a code has opened
        // the data.
        usedCodeRow_ = usedId;
        return Check::CodeOpened;
    }
    {
        // Each code works once: its row goes with the reset.
        Database::Transaction tx(ctx_.db);
        // The code's row is deleted together with writing the reset marker, in one transaction.
        ctx_.db.executeRaw(QStringLiteral("DELETE FROM t_Passwort WHERE ID = ?"), {usedId});
        writeResetRow();
        tx.commit();
    }
    // This ends the program, so the return is reached only if endProgram returns.
    announceResetAndEnd();
    return Check::CodeReset;
}

// Requires a prior CodeOpened, that is, a remembered code row and a data key in the scrambler;
// otherwise it does nothing and returns false. Row 0 is created when it is missing, so that the
// new wrap has a place to be stored.
bool PasswordLock::completeRecovery(const QString& newPassword, const ShowRecoveryCodes& show)
{
    if (usedCodeRow_ <= 0 || !ctx_.scrambler.hasDataKey()) return false;
    const QByteArray key = ctx_.scrambler.dataKey();
    try {
        Database::Transaction tx(ctx_.db);
        Recordset rs(ctx_.db, rowZeroSql());
        if (rs.empty()) {
            rs.addNew();
            rs.setValue(QStringLiteral("ID"), 0);
            rs.setValue(QStringLiteral("MW"), QStringLiteral("M"));
        } else {
            rs.edit();
        }
        rs.setValue(QStringLiteral("Passwort"), KeyWrap::wrapWithPassword(key, newPassword));
        rs.update();
        // The clear codes exist only here, between making and showing them.
        const QStringList codes = RecoveryCodes::generate();
        // The new codes are stored wrapped with the same data key, so that each of them opens the
        // data.
        RecoveryCodes::store(ctx_.db, codes, key);
        writeFailCounter(ctx_.db, 0);
        // The sheet is shown before the commit, so the codes are committed only after they have
        // been shown.
        show(RecoveryCodeSheet(codes, readOwner(ctx_.db).sheetLine(), ctx_.platform.currentDate()));
        tx.commit();
    } catch (const DbError& e) {
        ctx_.platform.message(QStringLiteral("Das neue Passwort konnte nicht gespeichert werden:\r\n") +
                                  QString::number(e.code()) + QStringLiteral("  ") + e.message(),
                              MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Passwortfehler"));
        return false;
    }
    // Clearing the row means a second call fails until another code opens the stick.
    usedCodeRow_ = 0;
    owner_ = readOwner(ctx_.db);
    return true;
}

void PasswordLock::resetAfterRecoveryCode()
{
    {
        Database::Transaction tx(ctx_.db);
        writeResetRow();
        tx.commit();
    }
    announceResetAndEnd();
}

// Leaves row 0 with the reset marker as its password, MW set to "M", and each identity field set
// to the marker text, and sets the counter to 0. The next determineState then sees Kind::Reset.
// The caller provides the transaction.
void PasswordLock::writeResetRow()
{
    const QString marker = QLatin1String(kResetMarkerText);
    Recordset rs(ctx_.db, rowZeroSql());
    if (rs.empty()) {
        rs.addNew();
        rs.setValue(QStringLiteral("ID"), 0);
    } else {
        rs.edit();
    }
    rs.setValue(QStringLiteral("Passwort"), resetMarker());
    rs.setValue(QStringLiteral("MW"), QStringLiteral("M"));
    for (const char* f : {"BesitzerName", "BesitzerVorname", "Schule", "Strasse", "PLZ", "Ort"})
        rs.setValue(QLatin1String(f), marker);
    rs.update();
    writeFailCounter(ctx_.db, 0);
}

void PasswordLock::announceResetAndEnd()
{
    ctx_.platform.message(QStringLiteral("Es wurde ein Wiederherstellungscode eingegeben. Das Programm wird beendet.") +
                              kCrLf +
                              QStringLiteral("Bei der nächsten Anmeldung können Sie ein neues Passwort festlegen..."),
                          MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Wiederherstellungscode"));
    // The database is closed before the program ends.
    ctx_.closeDatabase();
    ctx_.platform.endProgram();
}

// A missing row 0 is reported with the support mail address and returns false without writing
// anything.
bool PasswordLock::storeNewPassword(const QString& password)
{
    Database::Transaction tx(ctx_.db);
    Recordset rs(ctx_.db, rowZeroSql());
    if (rs.empty()) {
        ctx_.platform.message(
            QStringLiteral("Passwortspeicherung fehlerhaft... ") + SupportContact::read(ctx_.settings).mail,
            MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Passwortfehler"));
        return false;
    }
    QString stored;
    // An encrypted stick needs the data key to be loaded already; without it, DbError 23 is thrown
    // inside the open transaction.
    if (ctx_.scrambler.encrypted()) {
        // The data key is wrapped anew under the new password; the texts stay as they are.
        if (!ctx_.scrambler.hasDataKey()) throw DbError(23, Scrambler::lockedMessage());
        stored = KeyWrap::wrapWithPassword(ctx_.scrambler.dataKey(), password);
    } else {
        stored = makePasswordHash(password);
    }
    rs.edit();
    rs.setValue(QStringLiteral("Passwort"), stored);
    rs.update();
    tx.commit();
    return true;
}

// The counter is read again before each increment, so it does not depend on failCount_.
void PasswordLock::countFailure() { writeFailCounter(ctx_.db, readFailCounter(ctx_.db) + 1); }

// Only a stick in normal state with a row 0 is considered.
bool PasswordLock::needsRecoveryCodes() const
{
    return kind_ == Kind::Normal && !rowMissing_ && RecoveryCodes::holdsFixedMasterPasswords(ctx_.db);
}

void PasswordLock::issueRecoveryCodes(const ShowRecoveryCodes& show)
{
    Database::Transaction tx(ctx_.db);
    const QStringList codes = RecoveryCodes::generate();
    // On an encrypted stick each code must open the data.
    if (ctx_.scrambler.encrypted() && !ctx_.scrambler.hasDataKey()) throw DbError(23, Scrambler::lockedMessage());
    RecoveryCodes::store(ctx_.db, codes, ctx_.scrambler.encrypted() ? ctx_.scrambler.dataKey() : QByteArray());
    show(RecoveryCodeSheet(codes, owner_.sheetLine(), ctx_.platform.currentDate()));
    tx.commit();
}

// d is the tens digit of the minute, so the code stays the same for ten minutes. For example, at
// 14:37 the hashed text is "33333", then the date as dd.MM.yyyy with " 14", then "3333". Only
// letters of the hash are kept, in lower case, and at most 8 of them; a hash with fewer letters
// gives a shorter code.
QString PasswordLock::serviceCodeAt(const QDateTime& now)
{
    const QString d = now.toString(QStringLiteral("mm")).left(1);
    const QString s = d.repeated(5) + now.toString(QStringLiteral("dd.MM.yyyy HH")) + d.repeated(4);
    QString code;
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
    // An empty code never counts as a match, so an empty entry cannot pass here.
    if (code.isEmpty() || !sameText(text, code)) return ServiceCode::NotServiceCode;
    if (!ownerless() || ctx_.scrambler.encrypted()) {
        // On a stick with an owner the code would let anyone reset its lock; on
        // an encrypted stick it would throw away the wrapped data key.
        countFailure();
        return ServiceCode::Refused;
    }
    // Prepares the stick and ends the program; the caller sees StickPrepared only if endProgram
    // returns.
    prepareStick(ctx_);
    ctx_.platform.endProgram();
    return ServiceCode::StickPrepared;
}

// Reads the password from ctx.handOver.pendingPassword and stores it as a wrap of the data key
// when the scrambler holds one, otherwise as a hash. The identity fields are trimmed, and
// passwordAccepted is set only after the commit.
void saveOwner(AppContext& ctx, const OwnerIdentity& owner)
{
    Database::Transaction tx(ctx.db);
    Recordset rs(ctx.db, rowZeroSql());
    if (rs.empty()) {
        rs.addNew();
        rs.setValue(QStringLiteral("ID"), 0);
    } else {
        rs.edit();
    }
    // A stick being encrypted keeps the data key under the password instead of a hash.
    rs.setValue(QStringLiteral("Passwort"), ctx.scrambler.hasDataKey()
                                                ? KeyWrap::wrapWithPassword(ctx.scrambler.dataKey(), ctx.handOver.pendingPassword)
                                                : makePasswordHash(ctx.handOver.pendingPassword));
    rs.setValue(QStringLiteral("BesitzerName"), owner.name.trimmed());
    rs.setValue(QStringLiteral("BesitzerVorname"), owner.vorname.trimmed());
    rs.setValue(QStringLiteral("Schule"), owner.schule.trimmed());
    rs.setValue(QStringLiteral("Strasse"), owner.strasse.trimmed());
    rs.setValue(QStringLiteral("PLZ"), owner.plz.trimmed());
    rs.setValue(QStringLiteral("Ort"), owner.ort.trimmed());
    // For example, "m" or "M" is stored as "M"; anything else, including an empty field, is stored
    // as "W".
    rs.setValue(QStringLiteral("MW"), sameText(owner.mw, QStringLiteral("M")) ? QStringLiteral("M") : QStringLiteral("W"));
    rs.update();
    tx.commit();
    ctx.handOver.passwordAccepted = true;
}

// The password is placed in ctx.handOver before showOwnerDialog runs, since saveOwner reads it
// there and sets passwordAccepted. Only a new stick gets a data key, which is set in the scrambler
// before the dialog so that saveOwner wraps it. Returns true only when the owner was saved, the
// codes were stored and shown, and the transaction was committed.
bool completeFirstPassword(AppContext& ctx, const QString& password, bool newStick,
                           const std::function<void()>& showOwnerDialog, const ShowRecoveryCodes& showCodes)
{
    ctx.handOver.pendingPassword = password;
    ctx.handOver.passwordAccepted = false;
    bool done = false;
    try {
        if (ctx.scrambler.encrypted()) {
            // Only the data key's wraps open an encrypted stick; a new password
            // without it would lock the owner out of the data.
            ctx.platform.message(QStringLiteral("Die Daten dieses Sticks sind verschlüsselt. Öffnen Sie ihn mit Ihrem "
                                                "Passwort oder einem Ihrer Wiederherstellungscodes."),
                                 MsgButtons::Ok, MsgIcon::Warning, QStringLiteral("Passwortfehler"));
            ctx.handOver.pendingPassword.clear();
            return false;
        }
        Database::Transaction tx(ctx.db);
        // A new stick is encrypted from its first password on: its data key is
        // made now, so that the owner's row keeps it wrapped under the password.
        const QByteArray key = newStick ? FieldCipher::newKey() : QByteArray();
        if (newStick) ctx.scrambler.setDataKey(key);
        showOwnerDialog();
        if (ctx.handOver.passwordAccepted) {
            // A failure to encrypt the stored texts becomes a DbError, so the catch below clears
            // the key and reports it.
            if (newStick && !ctx.scrambler.encryptStoredTexts(key)) throw DbError(1, QStringLiteral("abgebrochen"));
            // The clear codes exist only here, between making and showing them.
            const QStringList codes = RecoveryCodes::generate();
            RecoveryCodes::store(ctx.db, codes, key);
            writeFailCounter(ctx.db, 0);
            showCodes(RecoveryCodeSheet(codes, PasswordLock::readOwner(ctx.db).sheetLine(), ctx.today()));
            tx.commit();
            done = true;
        } else {
            ctx.scrambler.clearKey();  // the new key was never used
        }
    } catch (const InvalidCharacter& e) {
        ctx.scrambler.clearKey();
        ctx.platform.message(e.message());
        ctx.platform.endProgram();
    } catch (const DbError& e) {
        ctx.scrambler.clearKey();
        ctx.platform.message(QStringLiteral("Die persönlichen Daten konnten nicht gespeichert werden:") + kCrLf +
                                 QString::number(e.code()) + QStringLiteral("  ") + e.message(),
                             MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Passwortfehler"));
    }
    // The pending password is cleared on each exit after the try, and passwordAccepted stays true
    // only when the whole step succeeded.
    ctx.handOver.pendingPassword.clear();
    if (!done) ctx.handOver.passwordAccepted = false;
    return done;
}

}  // namespace quorvan::security
