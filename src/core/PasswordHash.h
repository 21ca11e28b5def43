#pragma once

// Salted, slow password hashes (Argon2id) for the owner's and the master
// passwords. The new-stick and reset markers are not secrets and stay plain
// HashText values.

#include <QString>

namespace quorvan {

class Database;
class Settings;

QString makePasswordHash(const QString& password);
// True when the stored hash is a password hash of this password (blanks around
// the password do not count, as for HashText).
bool verifyPasswordHash(const QString& stored, const QString& password);
bool isPasswordHash(const QString& stored);

// Rows 0 to 10 of t_Passwort in the new-stick state: row 0 holds the marker,
// rows 1 to 9 the master passwords, row 10 the built-in key text as the tenth.
void writePasswordRows(Database& db, const Settings& settings);

}  // namespace quorvan
