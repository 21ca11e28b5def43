/*
 * Sets up a stick in a temporary folder for tests and gives it an owner. The constructor writes
 * the database and settings file unless the stick stays empty, and reopen() swaps in a fresh
 * context as a program start would. The establish functions then write the owner row with ID 0 and
 * either establish the scrambler's key or wrap a new data key and encrypt the stored texts.
 */
#include "TestStick.h"

#include "core/FieldCipher.h"
#include "security/KeyWrap.h"
#include "core/PasswordHash.h"
#include "core/Schema.h"

namespace quorvan::test {

TestStick::TestStick(Kind kind)
{
    if (kind != Kind::Empty) {
        const Settings settings(tmp_.filePath(QStringLiteral("quorvan.Ini")));
        schema::createNewDatabase(tmp_.filePath(QStringLiteral("IAS.XLS")), settings, kind == Kind::Older);
        reopen();
    } else {
        ctx = std::make_unique<AppContext>(tmp_.path(), QStringLiteral("quorvan"), platform);
    }
}

AppContext& TestStick::reopen()
{
    // The old context is destroyed before the new one is built, so two contexts never exist over
    // the folder at once.
    ctx.reset();
    ctx = std::make_unique<AppContext>(tmp_.path(), QStringLiteral("quorvan"), platform);
    ctx->openDatabase();
    return *ctx;
}

namespace {

void writeOwnerRow(AppContext& ctx, const QString& stored)
{
    ctx.db.executeRaw(QStringLiteral("UPDATE t_Passwort SET Passwort = ?, BesitzerName = 'Muster', "
                                     "BesitzerVorname = 'Anna', Schule = 'BK Nord', Strasse = 'Weg 1', PLZ = '12345', "
                                     "Ort = 'Stadt', MW = 'W' WHERE ID = 0"),
                      {stored});
}

}  // namespace

void establishOwner(AppContext& ctx, const QString& password)
{
    writeOwnerRow(ctx, makePasswordHash(password));
    ctx.scrambler.establishDataKey();
}

void establishOwner(AppContext& ctx, const QString& password, std::pair<int, int> keyOffsets)
{
    writeOwnerRow(ctx, makePasswordHash(password));
    ctx.scrambler.establishDataKey(keyOffsets);
}

QByteArray establishEncryptedOwner(AppContext& ctx, const QString& password)
{
    const QByteArray key = FieldCipher::newKey();
    Database::Transaction tx(ctx.db);
    writeOwnerRow(ctx, security::KeyWrap::wrapWithPassword(key, password));
    // The owner row and the encrypted texts are committed together; a failed encryption throws
    // before commit() is reached.
    if (!ctx.scrambler.encryptStoredTexts(key)) throw std::runtime_error("encryption stopped");
    tx.commit();
    return key;
}

}  // namespace quorvan::test
