#pragma once

// What the main window opens of the password lock and the backup.

class QWidget;

namespace quorvan {
class AppContext;
}  // namespace quorvan

namespace quorvan::security {

// Shows the password dialog modally (start-up); returns PasswordAccepted. When
// it is false the caller ends the program; the dialog may already have asked
// for the end (recovery code, service code) and closed the database.
bool runPasswordDialog(AppContext& ctx);
// "&Datensicherung auf Festplatte" and "Datenrekonstruktion von Festplatte".
// After a restore the program is ending (ctx.platform.endRequested()).
void openBackupDialog(AppContext& ctx, QWidget* parent = nullptr);
// Settings menu "Alle Daten löschen". After delete-all the program is ending.
void openDeleteAllDialog(AppContext& ctx, QWidget* parent = nullptr);
// Settings menu "Daten verschlüsseln…" (on a stick whose texts are only
// scrambled): the password, the backup, the conversion with its progress and
// the new codes. True when the stick is encrypted now; every failure is reported.
bool encryptStickData(AppContext& ctx, QWidget* parent = nullptr);

}  // namespace quorvan::security
