#pragma once

// Every command of a window (a slot, an event handler, the opening of a dialog)
// runs through runCommand: whatever fails inside is shown to the teacher and the
// program goes on. No exception leaves a slot.

#include <QString>

#include <functional>
#include <utility>

namespace quorvan {

class AppContext;
class DbError;

// "Bei der Datenbank ist folgender Fehler aufgetreten: " CR LF, the error number,
// two blanks and the error text; a hint to the stick when the file itself failed.
QString databaseErrorText(const DbError& e);
inline const QString kDatabaseErrorTitle = QStringLiteral("Datenbankfehler");

// Runs the command. A database error is shown with its number and text (the undo
// entry is brought up to date, since a failed write takes its log entry with it),
// a character the scrambler cannot store with its message, any other failure with
// its text. False when the command failed.
bool runCommand(AppContext& ctx, const std::function<void()>& command);

// The command as a slot without arguments:
//   connect(button, &QPushButton::clicked, this, guarded(ctx, [this] { ... }));
template <class F>
auto guarded(AppContext& ctx, F command)
{
    return [&ctx, command = std::move(command)]() mutable { runCommand(ctx, command); };
}

}  // namespace quorvan
