/*
 * Turns a stick whose texts are only scrambled into an encrypted one by building a complete new
 * database beside the live file and renaming it over that file. encryptData checks the owner's
 * password and requires a backup before it calls convert. It also turns every failure it catches
 * into a message and a Result. convert copies the open database with VACUUM INTO and encrypts the
 * copy's texts under a fresh data key in one transaction. That key is then wrapped under the
 * password and under new recovery codes, and the copy replaces the old file. Only after the rename
 * is the file reopened and the key given to the context's scrambler.
 */
#include "security/StickEncryption.h"

#include "core/AppContext.h"
#include "security/DataBackup.h"
#include "core/FieldCipher.h"
#include "security/KeyWrap.h"
#include "security/RecoveryCodes.h"

#include <QFile>

#include <sodium.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quorvan::security {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The journal goes first, then the file. QFile::remove only returns false for a file that is not
// there, so every attempt can start with this call.
void removeCopy(const QString& path)
{
    QFile::remove(path + QStringLiteral("-journal"));
    QFile::remove(path);
}

void say(AppContext& ctx, const QString& text, MsgIcon icon)
{
    ctx.platform.message(text, MsgButtons::Ok, icon, StickEncryption::title());
}

// Progress asked to stop: the transaction rolls back.
struct Stopped {};

// Wipes the data key's copy when the conversion is left in any way.
struct KeyCopy {
    // Each KeyCopy makes a fresh key on construction. The destructor overwrites its bytes whether
    // convert returns, throws or is stopped.
    QByteArray key = FieldCipher::newKey();
    ~KeyCopy() { sodium_memzero(key.data(), size_t(key.size())); }
};

}  // namespace

QString StickEncryption::workCopyPath(const AppContext& ctx) { return ctx.databasePath() + QStringLiteral(".verschluesseln"); }

bool StickEncryption::offered(AppContext& ctx) { return !ctx.scrambler.encrypted(); }

bool StickEncryption::convert(AppContext& ctx, const QString& password, const Progress& progress,
                              const ShowRecoveryCodes& showCodes, const std::function<void()>& beforeReplace)
{
    // Checked before anything is written, so a refused call leaves no work copy behind.
    if (ctx.scrambler.encrypted()) throw DbError(1, QStringLiteral("Die Daten dieses Sticks sind bereits verschlüsselt."));
    const QString copyPath = workCopyPath(ctx);
    // A copy left by a killed attempt is removed here, because VACUUM INTO needs a target that
    // does not exist yet or is empty.
    removeCopy(copyPath);
    ctx.db.executeRaw(QStringLiteral("VACUUM INTO ?"), {copyPath});
    // Made outside the try so the key outlives the inner block and can be handed to ctx.scrambler
    // after the rename.
    KeyCopy k;
    try {
        {
            // The inner block holds the copy's connection, its Scrambler and the transaction. All
            // of them end before the rename, and copy is closed explicitly at the end of the
            // block.
            Database copy;
            copy.open(copyPath);
            Scrambler texts(copy);
            Database::Transaction tx(copy);
            // False means progress asked to stop. The key is dropped from texts and Stopped
            // unwinds past tx uncommitted, so the catch below only has to delete the copy.
            if (!texts.encryptStoredTexts(k.key, progress)) {
                texts.clearKey();
                throw Stopped{};
            }
            // Row 0 is the owner's row, and its stored text becomes the data key wrapped under the
            // password. Any update count other than 1 fails the whole conversion before codes are
            // made.
            if (copy.executeRaw(QStringLiteral("UPDATE t_Passwort SET Passwort = ? WHERE ID = 0"),
                                {KeyWrap::wrapWithPassword(k.key, password)}) != 1)
                throw DbError(1, QStringLiteral("Der Stick hat keinen Besitzer (t_Passwort, ID 0)."));
            // The clear codes exist only here, between making and showing them.
            const QStringList codes = RecoveryCodes::generate();
            // Rows 1 to 10 receive the codes' hashes, each also wrapping k.key, inside the same
            // transaction.
            RecoveryCodes::store(copy, codes, k.key);
            // The undo log's row images hold the texts in their old stored form, so they are
            // dropped with the rest of the transaction.
            copy.execute(QStringLiteral("DELETE * FROM t_LOG"));
            // The codes are shown before the commit. If showCodes throws, nothing is committed and
            // the copy is deleted, so no stick keeps codes the owner never saw.
            showCodes(RecoveryCodeSheet(codes, PasswordLock::readOwner(copy).sheetLine(), ctx.today()));
            tx.commit();
            texts.clearKey();
            // Rewritten whole: no page keeps a value as it was before.
            copy.executeRaw(QStringLiteral("VACUUM"));
            copy.close();
        }
        // Runs while the old database is still open and the new one is complete and closed.
        if (beforeReplace) beforeReplace();
        // The live file must be closed before the rename replaces it.
        ctx.closeDatabase();
        const QByteArray from = QFile::encodeName(copyPath);
        const QByteArray to = QFile::encodeName(ctx.databasePath());
        // One rename replaces the file: before it the old file is whole, after it the new one.
        if (std::rename(from.constData(), to.constData()) != 0)
            throw DbError(errno, QStringLiteral("Die Datei kann nicht ersetzt werden: ") + QString::fromLocal8Bit(std::strerror(errno)));
    } catch (const Stopped&) {
        // Stopped is the only path that returns false; the live file was never touched.
        removeCopy(copyPath);
        return false;
    } catch (...) {
        removeCopy(copyPath);
        // The live database is already closed when the rename fails. It is reopened, so the
        // program goes on with the old file, and then the error is passed on.
        if (!ctx.db.isOpen()) ctx.openDatabase();
        throw;
    }
    // The same path now names the encrypted file. clearKey followed by setDataKey leaves the
    // scrambler with only the new key; k wipes its own bytes when convert returns.
    ctx.openDatabase();
    ctx.scrambler.clearKey();
    ctx.scrambler.setDataKey(k.key);
    ctx.undo.refreshCaption();
    return true;
}

StickEncryption::Result StickEncryption::encryptData(AppContext& ctx, const QString& password, const Progress& progress,
                                                     const ShowRecoveryCodes& showCodes)
{
    // Appended to every failure message, since every failure path below leaves the data as they
    // were.
    const QString unchanged = QStringLiteral("Ihre Daten sind unverändert.");
    try {
        // The password is checked first, so a wrong one costs neither a backup nor a work copy.
        if (!PasswordLock::isOwnerPassword(ctx.db, password)) {
            say(ctx, QStringLiteral("Das Passwort ist falsch. Die Daten werden nicht verschlüsselt."), MsgIcon::Warning);
            return Result::WrongPassword;
        }
        // Without a backup the conversion never starts.
        if (!backupDatabase(ctx)) {
            say(ctx, QStringLiteral("Ohne Datensicherung werden die Daten nicht verschlüsselt.") + kCrLf + unchanged,
                MsgIcon::Information);
            return Result::NoBackup;
        }
        // False here can only come from the owner cancelling in the progress.
        if (!convert(ctx, password, progress, showCodes)) {
            say(ctx, QStringLiteral("Die Verschlüsselung wurde abgebrochen.") + kCrLf + unchanged, MsgIcon::Information);
            return Result::Cancelled;
        }
    } catch (const DbError& e) {
        // DbError and InvalidCharacter are caught before the general std::exception handler. The
        // three handlers differ only in where the text comes from, and each returns Failed.
        say(ctx, QStringLiteral("Die Daten konnten nicht verschlüsselt werden:") + kCrLf + QString::number(e.code()) +
                     QStringLiteral("  ") + e.message() + kCrLf + unchanged,
            MsgIcon::Critical);
        return Result::Failed;
    } catch (const InvalidCharacter& e) {
        say(ctx, QStringLiteral("Die Daten konnten nicht verschlüsselt werden:") + kCrLf + e.message() + kCrLf + unchanged,
            MsgIcon::Critical);
        return Result::Failed;
    } catch (const std::exception& e) {
        say(ctx, QStringLiteral("Die Daten konnten nicht verschlüsselt werden:") + kCrLf + QString::fromUtf8(e.what()) +
                     kCrLf + unchanged,
            MsgIcon::Critical);
        return Result::Failed;
    }
    // Reached only after convert returned true.
    say(ctx,
        QStringLiteral("Ihre Daten sind jetzt verschlüsselt. Lesen können sie nur noch Ihr Passwort und Ihre neuen "
                       "Wiederherstellungscodes.") +
            kCrLf + kCrLf +
            QStringLiteral("Die Datensicherung, die Sie eben angelegt haben, ist nicht verschlüsselt: Bewahren Sie sie "
                           "sicher auf oder löschen Sie sie, sobald Sie sie nicht mehr brauchen."),
        MsgIcon::Information);
    return Result::Encrypted;
}

}  // namespace quorvan::security
