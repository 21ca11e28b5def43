#pragma once

// The program with its windows: the application set up (name, icon, German
// texts of Qt's own dialogs, accessible names), the start (password, stick
// checks, main window) and the event loop until the main window closes.

#include <QString>

#include <functional>

class QApplication;

namespace quorvan {

class frmStart;

// Runs the program on the data in folder (the settings file named after
// exeBase). shown, when given, is told once the main window is shown. Returns
// the exit code; 0 when the start ends early (refused password, no data).
int runProgram(QApplication& app, const QString& folder, const QString& exeBase,
               const std::function<void(frmStart&)>& shown = {});

}  // namespace quorvan
