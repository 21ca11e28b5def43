#pragma once

// The profile store t_Profile: named values split into rows of 255 characters.

#include <QString>

namespace quorvan {

class Database;
class UndoLog;

QString readProfile(Database& db, const QString& name);
// Replaces the entry, logging the deleted and the new rows; one transaction.
void writeProfile(Database& db, UndoLog& undo, const QString& name, const QString& value);

}  // namespace quorvan
