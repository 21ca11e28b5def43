#pragma once

// The password lock's fail counter: the profile entry "Passwort", a decimal
// number as text (empty counts as 0). It is security bookkeeping, not the
// teacher's data: it is written past the undo log, so that no undo changes it.

#include <QtGlobal>

namespace quorvan {

class Database;

inline constexpr const char* kFailCounterName = "Passwort";

// The stored count; should an undo of an earlier version have left more than
// one row, the highest count holds.
qint64 readFailCounter(Database& db);
// Replaces the entry by one row with the count; one transaction, no log entry.
void writeFailCounter(Database& db, qint64 count);

}  // namespace quorvan
