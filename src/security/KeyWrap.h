#pragma once

// The data key of an encrypted stick is stored only wrapped: encrypted
// (XChaCha20-Poly1305, random nonce) under a key derived from the owner's
// password with Argon2id, and under a key derived from each recovery code. The
// password's wrap stands in row 0 of t_Passwort in place of the password hash:
// opening it is the password check.
//
// Stored form of the password's wrap:
//   "$qdk1$" + passes + "$" + memory in KiB + "$" + salt + "$" + nonce, key and tag
// (salt and the last part Base64).

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorvan::security {

class KeyWrap {
public:
    // The data key under the password (blanks around it do not count), with
    // libsodium's interactive preset of Argon2id.
    static QString wrapWithPassword(const QByteArray& dataKey, const QString& password);
    // The data key, or nothing when the password is not the one it was wrapped with.
    static std::optional<QByteArray> unwrapWithPassword(const QString& stored, const QString& password);
    static bool isPasswordWrap(const QString& stored);
    // True when the wrap was made with less work than today's preset.
    static bool needsRewrap(const QString& stored);

    // The data key under a key-encryption key (nonce, ciphertext and tag, Base64);
    // the context is bound to it, so a wrap cannot be moved to another use.
    static QString seal(const QByteArray& kek, const QByteArray& dataKey, const QByteArray& context);
    static std::optional<QByteArray> open(const QByteArray& kek, const QString& sealed, const QByteArray& context);
};

}  // namespace quorvan::security
