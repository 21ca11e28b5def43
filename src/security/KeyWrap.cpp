/*
 * Seals a data key with XChaCha20-Poly1305 under a key-encryption key and a context that is bound
 * to it but not stored (seal, open), and builds the password's wrap on top of that.
 * wrapWithPassword derives the key-encryption key from the password and a random salt with
 * Argon2id, writes the parameters and salt into a text head, and seals the data key with that head
 * as the context. unwrapWithPassword parses the head back, derives the same key and opens the
 * seal. Each entry point first makes sure libsodium is initialised, and the derived key is zeroed
 * once it has been used.
 */
#include "security/KeyWrap.h"

#include "core/FieldCipher.h"
#include "core/Scrambler.h"

#include <QStringList>

#include <sodium.h>

#include <stdexcept>

namespace quorvan::security {

namespace {

// Marks the password-wrap format; isPasswordWrap looks only for this prefix, and parse requires it
// before reading anything else.
const QString kPrefix = QStringLiteral("$qdk1$");
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;
// What a stored wrap may ask for: enough for today's preset and a stronger one,
// not so much that a changed row makes the check run out of memory or time.
constexpr unsigned long long kMaxOps = 16;
// 1024 * 1024 KiB is 1 GiB of Argon2id memory, the most parse lets a stored row demand.
constexpr unsigned long long kMaxMemKiB = 1024 * 1024;

// The function-local static runs sodium_init once per process; if that fails, this and every later
// call throw.
void ensureSodium()
{
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw std::runtime_error("libsodium cannot be initialised");
}

// memKiB is kept in KiB as stored, while crypto_pwhash takes bytes, so callers multiply by 1024.
struct PasswordWrap {
    unsigned long long ops = 0;
    unsigned long long memKiB = 0;
    QByteArray salt;
    QString sealed;
};

// For example "$qdk1$2$65536$<salt>$<sealed>" splits into four parts after the prefix; Base64 has
// no '$', so any other count means the row is not a wrap. Non-numbers, passes outside
// crypto_pwhash_OPSLIMIT_MIN..16, memory outside 8 KiB..1 GiB, and a salt that is not
// crypto_pwhash_SALTBYTES long all give nothing. The sealed part is not checked here; open checks
// its length.
std::optional<PasswordWrap> parse(const QString& stored)
{
    if (!stored.startsWith(kPrefix)) return std::nullopt;
    const QStringList parts = stored.mid(kPrefix.size()).split(QLatin1Char('$'));
    if (parts.size() != 4) return std::nullopt;
    PasswordWrap w;
    bool okOps = false;
    bool okMem = false;
    w.ops = parts[0].toULongLong(&okOps);
    w.memKiB = parts[1].toULongLong(&okMem);
    w.salt = QByteArray::fromBase64(parts[2].toLatin1());
    w.sealed = parts[3];
    if (!okOps || !okMem || w.ops < crypto_pwhash_OPSLIMIT_MIN || w.ops > kMaxOps || w.memKiB < 8 ||
        w.memKiB > kMaxMemKiB || w.salt.size() != int(crypto_pwhash_SALTBYTES))
        return std::nullopt;
    return w;
}

// Derives a key of the AEAD's key length with Argon2id from the trimmed UTF-8 password.
// crypto_pwhash fails when it cannot get the memory, which surfaces here as an exception, not as a
// wrong password.
QByteArray passwordKey(const QString& password, const QByteArray& salt, unsigned long long ops, size_t mem)
{
    ensureSodium();
    const QByteArray pw = Scrambler::trimBlanks(password).toUtf8();
    QByteArray kek(crypto_aead_xchacha20poly1305_ietf_KEYBYTES, '\0');
    if (crypto_pwhash(reinterpret_cast<unsigned char*>(kek.data()), size_t(kek.size()), pw.constData(),
                      size_t(pw.size()), reinterpret_cast<const unsigned char*>(salt.constData()), ops, mem,
                      crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while deriving a key from a password");
    return kek;
}

void wipe(QByteArray& b) { sodium_memzero(b.data(), size_t(b.size())); }

}  // namespace

// The output is nonce, then ciphertext, then tag, in that order. A fresh random nonce on each call
// means that sealing the same key twice gives different texts. The context is authenticated as
// associated data but not stored, so open needs the same bytes again.
QString KeyWrap::seal(const QByteArray& kek, const QByteArray& dataKey, const QByteArray& context)
{
    ensureSodium();
    if (kek.size() != int(crypto_aead_xchacha20poly1305_ietf_KEYBYTES)) throw std::invalid_argument("wrapping key");
    QByteArray out(int(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES) + dataKey.size() +
                       int(crypto_aead_xchacha20poly1305_ietf_ABYTES),
                   '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(nonce, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
    unsigned long long n = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        nonce + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, &n, reinterpret_cast<const unsigned char*>(dataKey.constData()),
        size_t(dataKey.size()), reinterpret_cast<const unsigned char*>(context.constData()), size_t(context.size()), nullptr,
        nonce, reinterpret_cast<const unsigned char*>(kek.constData()));
    return QString::fromLatin1(out.toBase64());
}

std::optional<QByteArray> KeyWrap::open(const QByteArray& kek, const QString& sealed, const QByteArray& context)
{
    ensureSodium();
    const QByteArray in = QByteArray::fromBase64(sealed.toLatin1());
    const int overhead = int(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + crypto_aead_xchacha20poly1305_ietf_ABYTES);
    // Only a wrap of exactly nonce plus tag plus FieldCipher::kKeyBytes opens, so a wrap of a key
    // of any other length is rejected before decrypting.
    if (kek.size() != int(crypto_aead_xchacha20poly1305_ietf_KEYBYTES) || in.size() != overhead + FieldCipher::kKeyBytes)
        return std::nullopt;
    QByteArray key(FieldCipher::kKeyBytes, '\0');
    unsigned long long n = 0;
    const auto* nonce = reinterpret_cast<const unsigned char*>(in.constData());
    // Decryption fails on a wrong key-encryption key, on any changed byte, or on a different
    // context, and each case returns nothing rather than throwing.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(key.data()), &n, nullptr, nonce + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES,
            size_t(in.size()) - crypto_aead_xchacha20poly1305_ietf_NPUBBYTES,
            reinterpret_cast<const unsigned char*>(context.constData()), size_t(context.size()), nonce,
            reinterpret_cast<const unsigned char*>(kek.constData())) != 0)
        return std::nullopt;
    return key;
}

QString KeyWrap::wrapWithPassword(const QByteArray& dataKey, const QString& password)
{
    ensureSodium();
    QByteArray salt(int(crypto_pwhash_SALTBYTES), '\0');
    randombytes_buf(salt.data(), size_t(salt.size()));
    QByteArray kek = passwordKey(password, salt, kOpsLimit, kMemLimit);
    // With libsodium's interactive preset of 2 passes and 64 MiB, the head reads "$qdk1$2$65536$"
    // followed by the Base64 salt and a closing '$'. The memory is written in KiB, so it is
    // divided by 1024.
    const QString head = kPrefix + QString::number(kOpsLimit) + QLatin1Char('$') + QString::number(kMemLimit / 1024) +
                         QLatin1Char('$') + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$');
    // The whole head is the context, so a row whose passes, memory or salt text has been changed
    // can no longer be opened.
    const QString stored = head + seal(kek, dataKey, head.toLatin1());
    wipe(kek);
    return stored;
}

std::optional<QByteArray> KeyWrap::unwrapWithPassword(const QString& stored, const QString& password)
{
    const auto w = parse(stored);
    if (!w) return std::nullopt;
    QByteArray kek = passwordKey(password, w->salt, w->ops, size_t(w->memKiB) * 1024);
    // The parameters are bound to the wrap: a row with weakened ones does not open.
    const QString head = stored.left(stored.size() - w->sealed.size());
    auto key = open(kek, w->sealed, head.toLatin1());
    wipe(kek);
    return key;
}

bool KeyWrap::isPasswordWrap(const QString& stored) { return stored.startsWith(kPrefix); }

bool KeyWrap::needsRewrap(const QString& stored)
{
    const auto w = parse(stored);
    // A row that does not parse also counts as needing a new wrap. For example, a row stored with
    // 32768 KiB is 32 MiB, below the 64 MiB preset, so this returns true.
    return !w || w->ops < kOpsLimit || w->memKiB * 1024 < kMemLimit;
}

}  // namespace quorvan::security
