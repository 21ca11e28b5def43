#pragma once

// Backup of IAS.XLS to another drive, restore of such a copy, and delete-all.
// The commands talk to the user through the platform; the dialogs only start them.

#include <QDate>
#include <QString>

namespace quorvan {

class AppContext;

// File dialog filter of the backup files ("*.DAS|*.DAS").
QString backupFilter();
// "IAS" + yyyymmdd + ".DAS"
QString proposedBackupName(const QDate& day);

// Why the file is not a Quorvan database: it must open as a database, pass the
// engine's integrity check and hold the program's tables with their fields (at
// least those of the older kind, which the next start upgrades); the empty text
// when it is one. The file is only read.
QString checkQuorvanDatabase(const QString& path);

struct CopyError {
    int code;
    QString description;
};

// Copies the whole file: written beside the target as copyInProgressPath(to)
// and renamed into place only when complete, so an existing target is never
// left half written. Throws CopyError.
void copyWholeFile(const QString& from, const QString& to);
// Where copyWholeFile writes the copy before it is complete: the target's name
// with ".unfertig" appended. A copy cut off by the end of the program stays there.
QString copyInProgressPath(const QString& target);

// "Datensicherung": asks for the target, copies the closed database there and
// reopens it. True when the copy was made.
bool backupDatabase(AppContext& ctx);
// "Datenrekonstruktion": asks for a backup, checks it, asks for confirmation and
// copies it over IAS.XLS; then the program ends. True when restored.
bool restoreDatabase(AppContext& ctx);
// Delete-all ("OK" of frmDelete): empties the teaching data in one transaction,
// marks the settings, closes the database and ends the program. A database
// error (DbError) leaves everything as it was and reaches the caller.
//
// The mark and the data are two files, so the mark is written in two steps
// around the transaction: kDeleteAllStarted before it (the menu entry is gone
// from then on), "OK" after it. A program ended in between leaves the started
// mark; finishInterruptedWork settles it at the next start by the data
// themselves. So a kill can neither offer delete-all again after the data went
// nor leave them half deleted.
void deleteAllData(AppContext& ctx);
inline constexpr const char* kDeleteAllStarted = "Begonnen";

// At start, once the database is open: removes the unfinished copy of IAS.XLS
// that a restore cut off by the end of the program left beside it, and settles
// a delete-all cut off the same way: "OK" when its tables are empty (the
// transaction went through), otherwise the mark is cleared and delete-all is
// offered again from the next start on. Never throws; a database error leaves
// the started mark for the next start.
void finishInterruptedWork(AppContext& ctx);

// OpenDatabase after the database was closed; when it fails the program ends
// with the message of the data store (returns false).
bool reopenDatabase(AppContext& ctx);

}  // namespace quorvan
