#include "PasswordHash.h"

#include "Database.h"
#include "Scrambler.h"
#include "Settings.h"

#include <sodium.h>

#include <stdexcept>

namespace quorvan {

namespace {

// Moderate limits: a stick's password check must stay quick on a school PC.
constexpr unsigned long long kOpsLimit = 3;
constexpr size_t kMemLimit = 8u * 1024u * 1024u;

void ensureSodium()
{
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw std::runtime_error("libsodium cannot be initialised");
}

}  // namespace

QString makePasswordHash(const QString& password)
{
    ensureSodium();
    const QByteArray pw = password.trimmed().toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, pw.constData(), size_t(pw.size()), kOpsLimit, kMemLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString& stored) { return stored.startsWith(QLatin1String("$argon2")); }

bool verifyPasswordHash(const QString& stored, const QString& password)
{
    if (!isPasswordHash(stored)) return false;
    ensureSodium();
    const QByteArray s = stored.toLatin1();
    const QByteArray pw = password.trimmed().toUtf8();
    return crypto_pwhash_str_verify(s.constData(), pw.constData(), size_t(pw.size())) == 0;
}

void writePasswordRows(Database& db, const Settings& settings)
{
    const QString key = settings.builtInKeyText();
    Database::Transaction tx(db);
    for (int id = 0; id <= 10; ++id) {
        QString hash;
        if (id == 0)
            hash = Scrambler::hashText(key);
        else if (id == 10)
            hash = makePasswordHash(key);
        else
            hash = makePasswordHash(settings.masterPasswordText(id));
        db.executeRaw(QStringLiteral("INSERT INTO t_Passwort (ID, Passwort, MW, BesitzerName, BesitzerVorname, Schule, "
                                     "Strasse, PLZ, Ort) VALUES (?,?,?,?,?,?,?,?,?)"),
                      {id, hash, QStringLiteral("M"), key, key, key, key, key, key});
    }
    tx.commit();
}

}  // namespace quorvan
