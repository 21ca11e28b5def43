#pragma once

namespace quorvan {

class AppContext;

// Connects the windows of the subsystems with each other (tree → class register,
// register → absence dialog, ...).
void wireWindows(AppContext& ctx);

}  // namespace quorvan
