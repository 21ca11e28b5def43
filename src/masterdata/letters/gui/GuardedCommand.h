#pragma once

// Runs a command of a letter window or menu entry so that nothing it throws
// leaves the slot: a database error reaches the teacher with its number and
// text, any other failure with its description.

#include <functional>

namespace quorvan {
class AppContext;
}

namespace quorvan::letters {

// False when the command failed (its message has been shown).
bool guardedCommand(AppContext& ctx, const std::function<void()>& command);

}  // namespace quorvan::letters
