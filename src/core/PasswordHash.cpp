/*
 * Hashes and checks the owner's password in libsodium's Argon2id string format, and builds the
 * plain marker values and the first rows of t_Passwort. Every libsodium call is preceded by
 * ensureSodium. Hashing and checking both trim the blanks around the password first, so a hash
 * from makePasswordHash also matches the same entry typed with extra blanks.
 */
#include "core/PasswordHash.h"

#include "core/Database.h"
#include "core/Scrambler.h"

#include <sodium.h>

#include <stdexcept>

namespace quorvan {

namespace {

// libsodium's interactive preset (64 MiB, 2 passes): one check stays well under
// a second on a school PC, a guess costs an attacker as much.
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

void ensureSodium()
{
    // The static makes initialisation happen once per process; if it fails, this call and every
    // later one throws.
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw std::runtime_error("libsodium cannot be initialised");
}

}  // namespace

QString makePasswordHash(const QString& password)
{
    ensureSodium();
    const QByteArray pw = Scrambler::trimBlanks(password).toUtf8();
    // crypto_pwhash_STRBYTES bounds the encoded hash together with its closing NUL, and fromLatin1
    // reads up to that NUL.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, pw.constData(), size_t(pw.size()), kOpsLimit, kMemLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString& stored) { return stored.startsWith(QLatin1String("$argon2")); }

bool verifyPasswordHash(const QString& stored, const QString& password)
{
    // A text without the Argon2 prefix, such as an older HashText value, is refused before
    // libsodium sees it, and so is one too long for libsodium's string buffer.
    if (!isPasswordHash(stored) || stored.size() >= int(crypto_pwhash_STRBYTES)) return false;
    ensureSodium();
    const QByteArray s = stored.toLatin1();
    const QByteArray pw = Scrambler::trimBlanks(password).toUtf8();
    return crypto_pwhash_str_verify(s.constData(), pw.constData(), size_t(pw.size())) == 0;
}

bool passwordHashNeedsRehash(const QString& stored)
{
    // These are the same tests as in verifyPasswordHash, but here a refused text means the stored
    // value is to be replaced.
    if (!isPasswordHash(stored) || stored.size() >= int(crypto_pwhash_STRBYTES)) return true;
    ensureSodium();
    const QByteArray s = stored.toLatin1();
    return crypto_pwhash_str_needs_rehash(s.constData(), kOpsLimit, kMemLimit) != 0;
}

QString newStickMarker() { return Scrambler::hashText(QLatin1String(Scrambler::kBuiltInKeyText)); }

QString resetMarker() { return Scrambler::hashText(QLatin1String(kResetMarkerText)); }

void writePasswordRows(Database& db)
{
    const QString placeholder = QLatin1String(Scrambler::kBuiltInKeyText);
    Database::Transaction tx(db);
    // Every row gets MW "M" and the key text in each owner field; only row 0 gets a Passwort
    // value.
    for (int id = 0; id <= 10; ++id)
        db.executeRaw(QStringLiteral("INSERT INTO t_Passwort (ID, Passwort, MW, BesitzerName, BesitzerVorname, Schule, "
                                     "Strasse, PLZ, Ort) VALUES (?,?,?,?,?,?,?,?,?)"),
                      {id, id == 0 ? newStickMarker() : QString(), QStringLiteral("M"), placeholder, placeholder,
                       placeholder, placeholder, placeholder, placeholder});
    tx.commit();
}

}  // namespace quorvan
