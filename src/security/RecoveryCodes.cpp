/*
 * Makes, stores and checks recovery codes, keeping each one only as a string: a prefix, a random
 * salt and a keyed generic hash of the normalized code, both base64. In the second form the string
 * also carries the data key, sealed under another key derived from the same salt and code.
 * generate draws the codes; store writes their hashes into the rows above 0 of t_Passwort; findRow
 * and matches check typed text; unwrapKey gets the data key back. Normalizing drops spaces and
 * dashes and uppercases, so the owner may type a code with or without them, in either case.
 */
#include "security/RecoveryCodes.h"

#include "core/DataAccess.h"
#include "core/Database.h"
#include "security/KeyWrap.h"
#include "core/Recordset.h"
#include "core/Scrambler.h"

#include <sodium.h>

#include <cstring>
#include <stdexcept>

namespace quorvan::security {

namespace {

// The two prefixes tell the forms apart: the first is a code hash alone, the second a hash with
// the wrapped data key. Both have the same length, and parseCode depends on that when it cuts off
// either one using kPrefix.size().
const QString kPrefix = QStringLiteral("$qrc1$");
const QString kKeyPrefix = QStringLiteral("$qrc2$");
const QByteArray kWrapContext = QByteArrayLiteral("Quorvan-Wiederherstellungscode");
constexpr size_t kSaltBytes = crypto_generichash_KEYBYTES;
constexpr size_t kMacBytes = crypto_generichash_BYTES;

void ensureSodium()
{
    // sodium_init runs once through the static; a failed start is remembered, and every later call
    // throws again.
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw std::runtime_error("libsodium cannot be initialised");
}

QByteArray mac(const QByteArray& salt, const QString& code)
{
    // The random salt is the hash key, so the same code gives a different hash in each row.
    // Because the text is normalized first, "abcd-efgh" and "ABCDEFGH" give the same hash.
    const QByteArray text = RecoveryCodes::normalize(code).toUtf8();
    QByteArray out(int(kMacBytes), '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(out.data()), kMacBytes,
                       reinterpret_cast<const unsigned char*>(text.constData()), size_t(text.size()),
                       reinterpret_cast<const unsigned char*>(salt.constData()), size_t(salt.size()));
    return out;
}

// The key that wraps the data key under a code: keyed with the salt like the
// hash, over another text, so the stored hash tells nothing of it.
QByteArray codeKey(const QByteArray& salt, const QString& code)
{
    // The fixed leading text makes this digest differ from the stored hash even though the salt
    // and the code are the same.
    const QByteArray text = QByteArrayLiteral("Datenschluessel:") + RecoveryCodes::normalize(code).toUtf8();
    QByteArray out(32, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(out.data()), size_t(out.size()),
                       reinterpret_cast<const unsigned char*>(text.constData()), size_t(text.size()),
                       reinterpret_cast<const unsigned char*>(salt.constData()), size_t(salt.size()));
    return out;
}

struct StoredCode {
    QByteArray salt;
    QByteArray mac;
    QString wrap;  // empty for a code without key
};

// Any malformed entry gives nothing: an unknown prefix, the wrong number of parts after the prefix
// (two without a key, three with one), or a salt or hash whose decoded length is off. For example,
// "$qrc2$S$M$W" splits into S, M and W.
std::optional<StoredCode> parseCode(const QString& stored)
{
    const bool withKey = stored.startsWith(kKeyPrefix);
    if (!withKey && !stored.startsWith(kPrefix)) return std::nullopt;
    const QStringList parts = stored.mid(kPrefix.size()).split(QLatin1Char('$'));
    if (parts.size() != (withKey ? 3 : 2)) return std::nullopt;
    StoredCode c{QByteArray::fromBase64(parts[0].toLatin1()), QByteArray::fromBase64(parts[1].toLatin1()),
                 withKey ? parts[2] : QString()};
    if (c.salt.size() != int(kSaltBytes) || c.mac.size() != int(kMacBytes)) return std::nullopt;
    return c;
}

}  // namespace

QStringList RecoveryCodes::generate()
{
    ensureSodium();
    // randombytes_uniform gives an unbiased index below n, the length of the alphabet. A code that
    // was already drawn is dropped and drawn again, so the list ends with kCount distinct codes.
    const auto n = uint32_t(std::strlen(kAlphabet));
    QStringList codes;
    while (codes.size() < kCount) {
        QString code;
        for (int g = 0; g < kGroups; ++g) {
            if (g > 0) code += QLatin1Char('-');
            for (int i = 0; i < kGroupLength; ++i) code += QLatin1Char(kAlphabet[randombytes_uniform(n)]);
        }
        if (!codes.contains(code)) codes << code;
    }
    return codes;
}

QString RecoveryCodes::normalize(const QString& typed)
{
    QString out;
    for (const QChar c : typed)
        if (c != QLatin1Char(' ') && c != QLatin1Char('-')) out += c.toUpper();
    return out;
}

QString RecoveryCodes::hash(const QString& code)
{
    ensureSodium();
    QByteArray salt(int(kSaltBytes), '\0');
    randombytes_buf(salt.data(), kSaltBytes);
    return kPrefix + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') +
           QString::fromLatin1(mac(salt, code).toBase64());
}

QString RecoveryCodes::hash(const QString& code, const QByteArray& dataKey)
{
    // An empty data key falls back to the form without a key. The key that does the sealing is
    // wiped once the string is built.
    if (dataKey.isEmpty()) return hash(code);
    ensureSodium();
    QByteArray salt(int(kSaltBytes), '\0');
    randombytes_buf(salt.data(), kSaltBytes);
    QByteArray kek = codeKey(salt, code);
    const QString stored = kKeyPrefix + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') +
                           QString::fromLatin1(mac(salt, code).toBase64()) + QLatin1Char('$') +
                           KeyWrap::seal(kek, dataKey, kWrapContext);
    sodium_memzero(kek.data(), size_t(kek.size()));
    return stored;
}

bool RecoveryCodes::isHash(const QString& stored) { return stored.startsWith(kPrefix) || stored.startsWith(kKeyPrefix); }

bool RecoveryCodes::wrapsKey(const QString& stored) { return stored.startsWith(kKeyPrefix); }

bool RecoveryCodes::matches(const QString& stored, const QString& typed)
{
    // Text that is empty after normalizing, for example only dashes, never matches. sodium_memcmp
    // compares in constant time.
    if (normalize(typed).isEmpty()) return false;
    const auto c = parseCode(stored);
    if (!c) return false;
    ensureSodium();
    const QByteArray got = mac(c->salt, typed);
    return sodium_memcmp(got.constData(), c->mac.constData(), kMacBytes) == 0;
}

std::optional<QByteArray> RecoveryCodes::unwrapKey(const QString& stored, const QString& typed)
{
    // The typed code must match the stored hash before anything is unwrapped; an entry without a
    // key, or a seal that fails to open, gives nothing.
    if (!matches(stored, typed)) return std::nullopt;
    const auto c = parseCode(stored);
    if (!c || c->wrap.isEmpty()) return std::nullopt;
    QByteArray kek = codeKey(c->salt, typed);
    auto key = KeyWrap::open(kek, c->wrap, kWrapContext);
    sodium_memzero(kek.data(), size_t(kek.size()));
    return key;
}

void RecoveryCodes::store(Database& db, const QStringList& codes, const QByteArray& dataKey)
{
    // Every row except the owner's row 0 is deleted, then one row per code is added from ID 1 on,
    // and the transaction is committed only after the last insert. The owner columns get "M" and a
    // fixed placeholder text.
    const QString placeholder = QLatin1String(Scrambler::kBuiltInKeyText);
    Database::Transaction tx(db);
    db.executeRaw(QStringLiteral("DELETE FROM t_Passwort WHERE ID > 0"));
    int id = 1;
    for (const QString& code : codes)
        db.executeRaw(QStringLiteral("INSERT INTO t_Passwort (ID, Passwort, MW, BesitzerName, BesitzerVorname, Schule, "
                                     "Strasse, PLZ, Ort) VALUES (?,?,?,?,?,?,?,?,?)"),
                      {id++, hash(code, dataKey), QStringLiteral("M"), placeholder, placeholder, placeholder, placeholder,
                       placeholder, placeholder});
    tx.commit();
}

int RecoveryCodes::findRow(Database& db, const QString& typed, QString* stored)
{
    // Only rows above 0 are searched, so 0 can stand for no match. The first matching row's ID is
    // returned, and its stored text too when asked for.
    if (normalize(typed).isEmpty()) return 0;
    Recordset rs(db, selectWhereSql(Tables::Passwort) + QStringLiteral("ID > 0"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString text = rs.text(QStringLiteral("Passwort"));
        if (!matches(text, typed)) continue;
        if (stored) *stored = text;
        return int(rs.number(QStringLiteral("ID")));
    }
    return 0;
}

bool RecoveryCodes::holdsFixedMasterPasswords(Database& db)
{
    Recordset rs(db, selectWhereSql(Tables::Passwort) + QStringLiteral("ID > 0"));
    // Blank entries are skipped; any other entry without a code prefix counts as a fixed password
    // and makes the result true.
    if (rs.empty()) return true;  // all used up, or lost: the stick has no way back
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString stored = rs.text(QStringLiteral("Passwort"));
        if (!stored.trimmed().isEmpty() && !isHash(stored)) return true;
    }
    return false;
}

}  // namespace quorvan::security
