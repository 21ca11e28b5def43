#pragma once

// Runs a command of an exchange window so that nothing it throws leaves the
// slot: a database error is shown with its number and text, a character the
// scrambler cannot store with its message, anything else with its text.

#include <functional>

namespace quorvan {
class AppContext;
}

namespace quorvan::exchange {

// False when the command failed (its message has been shown).
bool guardedCommand(AppContext& ctx, const std::function<void()>& command);

}  // namespace quorvan::exchange
