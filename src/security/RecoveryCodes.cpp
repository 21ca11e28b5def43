#include "security/RecoveryCodes.h"

#include "core/DataAccess.h"
#include "core/Database.h"
#include "core/Recordset.h"
#include "core/Scrambler.h"

#include <sodium.h>

#include <cstring>
#include <stdexcept>

namespace quorvan::security {

namespace {

const QString kPrefix = QStringLiteral("$qrc1$");
constexpr size_t kSaltBytes = crypto_generichash_KEYBYTES;
constexpr size_t kMacBytes = crypto_generichash_BYTES;

void ensureSodium()
{
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw std::runtime_error("libsodium cannot be initialised");
}

QByteArray mac(const QByteArray& salt, const QString& code)
{
    const QByteArray text = RecoveryCodes::normalize(code).toUtf8();
    QByteArray out(int(kMacBytes), '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(out.data()), kMacBytes,
                       reinterpret_cast<const unsigned char*>(text.constData()), size_t(text.size()),
                       reinterpret_cast<const unsigned char*>(salt.constData()), size_t(salt.size()));
    return out;
}

}  // namespace

QStringList RecoveryCodes::generate()
{
    ensureSodium();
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

bool RecoveryCodes::isHash(const QString& stored) { return stored.startsWith(kPrefix); }

bool RecoveryCodes::matches(const QString& stored, const QString& typed)
{
    if (!isHash(stored) || normalize(typed).isEmpty()) return false;
    const QStringList parts = stored.mid(kPrefix.size()).split(QLatin1Char('$'));
    if (parts.size() != 2) return false;
    const QByteArray salt = QByteArray::fromBase64(parts[0].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[1].toLatin1());
    if (salt.size() != int(kSaltBytes) || expected.size() != int(kMacBytes)) return false;
    ensureSodium();
    const QByteArray got = mac(salt, typed);
    return sodium_memcmp(got.constData(), expected.constData(), kMacBytes) == 0;
}

void RecoveryCodes::store(Database& db, const QStringList& codes)
{
    const QString placeholder = QLatin1String(Scrambler::kBuiltInKeyText);
    Database::Transaction tx(db);
    db.executeRaw(QStringLiteral("DELETE FROM t_Passwort WHERE ID > 0"));
    int id = 1;
    for (const QString& code : codes)
        db.executeRaw(QStringLiteral("INSERT INTO t_Passwort (ID, Passwort, MW, BesitzerName, BesitzerVorname, Schule, "
                                     "Strasse, PLZ, Ort) VALUES (?,?,?,?,?,?,?,?,?)"),
                      {id++, hash(code), QStringLiteral("M"), placeholder, placeholder, placeholder, placeholder,
                       placeholder, placeholder});
    tx.commit();
}

int RecoveryCodes::findRow(Database& db, const QString& typed)
{
    if (normalize(typed).isEmpty()) return 0;
    Recordset rs(db, selectWhereSql(Tables::Passwort) + QStringLiteral("ID > 0"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        if (matches(rs.text(QStringLiteral("Passwort")), typed)) return int(rs.number(QStringLiteral("ID")));
    return 0;
}

bool RecoveryCodes::holdsFixedMasterPasswords(Database& db)
{
    Recordset rs(db, selectWhereSql(Tables::Passwort) + QStringLiteral("ID > 0"));
    if (rs.empty()) return true;  // all used up, or lost: the stick has no way back
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString stored = rs.text(QStringLiteral("Passwort"));
        if (!stored.trimmed().isEmpty() && !isHash(stored)) return true;
    }
    return false;
}

}  // namespace quorvan::security
