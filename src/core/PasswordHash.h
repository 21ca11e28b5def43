#pragma once

// How t_Passwort keeps its texts. The owner's password is stored as a salted,
// slow hash (Argon2id at libsodium's interactive preset). The new-stick and reset
// markers are not secrets and stay plain HashText values of constants of the
// file format. Rows 1 to 10 hold the stick's recovery codes (written by the
// password lock); a new stick has placeholders there that open nothing.

#include <QString>

namespace quorvan {

class Database;

// The text whose HashText marks a stick whose password was reset by a recovery code.
inline constexpr const char* kResetMarkerText = "NEUPW";

QString makePasswordHash(const QString& password);
// True when the stored hash is a password hash of this password (blanks around
// the password do not count, as for HashText).
bool verifyPasswordHash(const QString& stored, const QString& password);
bool isPasswordHash(const QString& stored);
// True when the stored owner's hash is of an older kind (HashText, or Argon2id
// with less work than today's) and is to be replaced at the next correct entry.
bool passwordHashNeedsRehash(const QString& stored);

// Row 0's markers: a new stick that has never been set up, and the reset state.
QString newStickMarker();
QString resetMarker();

// Rows 0 to 10 of t_Passwort in the new-stick state: row 0 holds the marker,
// rows 1 to 10 placeholders until the owner's first password brings the codes.
void writePasswordRows(Database& db);

}  // namespace quorvan
