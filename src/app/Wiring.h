#pragma once

namespace quorvan {

class AppContext;
class frmStart;

// Connects the windows of the subsystems with each other through the openers:
// the reports, the calendar's windows and dialogs (tree → class register,
// register → absence dialog, settings menu → year planner, ...), the letters and
// mails, and the exchange windows. With the main window the index card reads its
// record editor's pupil panel, the letters' search selection and the exchange
// dialogs open over it, and an import rebuilds its tree.
void wireWindows(AppContext& ctx, frmStart* mainWindow = nullptr);

}  // namespace quorvan
