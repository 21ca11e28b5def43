#pragma once

namespace quorvan {

class AppContext;
class frmStart;

// Connects the windows of the subsystems with each other through the openers:
// the reports, the calendar's windows and dialogs (tree → class register,
// register → absence dialog, settings menu → year planner, ...). With the main
// window the index card reads its record editor's pupil panel.
void wireWindows(AppContext& ctx, frmStart* mainWindow = nullptr);

// The letters and mails of the tree's menus and of "&Extern" (LetterCommands).
void registerLetterOpeners(AppContext& ctx, frmStart* mainWindow = nullptr);
// "&Import Daten" (the tree rebuilt after a stored import), "&Export Daten",
// "Ferien importieren…" and "Kalender exportieren…".
void registerExchangeOpeners(AppContext& ctx, frmStart* mainWindow = nullptr);

}  // namespace quorvan
