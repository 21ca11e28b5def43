#pragma once

// The stick's recovery codes: ten random single-use codes, made when the owner
// sets a first password (and once on a stick that still holds the fixed master
// passwords of earlier versions). They are shown once; t_Passwort rows 1 to 10
// keep only a keyed hash of each. A code is a long random text, so a fast hash
// suffices: a wrong entry costs microseconds, not ten slow password checks.
// On an encrypted stick each code also wraps the data key (KeyWrap), so that a
// code opens the data and lets the owner set a new password.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvan {
class Database;
}  // namespace quorvan

namespace quorvan::security {

class RecoveryCodes {
public:
    static constexpr int kCount = 10;
    static constexpr int kGroups = 4;
    static constexpr int kGroupLength = 5;
    // Capital letters and digits without the ones that are easily mistaken (0 O 1 I L).
    static constexpr const char* kAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";

    // Ten new codes in the shown form "XXXXX-XXXXX-XXXXX-XXXXX" (about 99 bits each).
    static QStringList generate();
    // The code as compared: capital letters, without blanks and hyphens.
    static QString normalize(const QString& typed);

    // The stored form of a code: "$qrc1$" + random salt + "$" + BLAKE2b of the
    // normalised code keyed with the salt (both Base64).
    static QString hash(const QString& code);
    // The stored form of a code of an encrypted stick: "$qrc2$" + salt + "$" +
    // the keyed hash as above + "$" + the data key wrapped under a key derived
    // from the code (BLAKE2b keyed with the salt, apart from the hash).
    static QString hash(const QString& code, const QByteArray& dataKey);
    static bool isHash(const QString& stored);
    // True when the stored code wraps the data key.
    static bool wrapsKey(const QString& stored);
    // True when the typed text is the code of the stored hash.
    static bool matches(const QString& stored, const QString& typed);
    // The data key the typed code unwraps; nothing when it is not the code or wraps no key.
    static std::optional<QByteArray> unwrapKey(const QString& stored, const QString& typed);

    // Replaces rows 1 to 10 by the hashes of the codes (within the caller's
    // transaction); with a data key each code wraps it.
    static void store(Database& db, const QStringList& codes, const QByteArray& dataKey = QByteArray());
    // The ID of the row whose code the typed text is; 0 when none. The row's
    // stored text is handed back through stored.
    static int findRow(Database& db, const QString& typed, QString* stored = nullptr);
    // True when rows 1 to 10 still hold master passwords of an earlier version
    // (anything but a code hash or an empty placeholder), or when an owned stick
    // of such a version has used up all of them: the stick needs its codes.
    static bool holdsFixedMasterPasswords(Database& db);
};

}  // namespace quorvan::security
