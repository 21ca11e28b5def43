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

// Why the file is not a Quorvan database (it must open as a database and hold
// the main tables); the empty text when it is one. The file is only read.
QString checkQuorvanDatabase(const QString& path);

struct CopyError {
    int code;
    QString description;
};

// Copies the whole file: written beside the target under a temporary name and
// renamed into place only when complete, so an existing target is never left
// half written. Throws CopyError.
void copyWholeFile(const QString& from, const QString& to);

// "Datensicherung": asks for the target, copies the closed database there and
// reopens it. True when the copy was made.
bool backupDatabase(AppContext& ctx);
// "Datenrekonstruktion": asks for a backup, checks it, asks for confirmation and
// copies it over IAS.XLS; then the program ends. True when restored.
bool restoreDatabase(AppContext& ctx);
// Delete-all ("OK" of frmDelete): empties the teaching data in one transaction,
// marks the settings, closes the database and ends the program. A database
// error (DbError) leaves everything as it was and reaches the caller.
void deleteAllData(AppContext& ctx);

// OpenDatabase after the database was closed; when it fails the program ends
// with the message of the data store (returns false).
bool reopenDatabase(AppContext& ctx);

}  // namespace quorvan
