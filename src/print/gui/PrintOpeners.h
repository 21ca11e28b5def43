#pragma once

// Opening the print previews from the windows of other subsystems.

namespace quorvan {

class AppContext;

// The class register of ctx.handOver.selectedClassId in a new preview window.
// A class without lessons from Monday to Saturday is refused with a message.
// The caller has checked for unsaved changes of its panel before.
void openClassRegister(AppContext& ctx);

// Puts the openers of the previews into ctx.service<Openers>().
void registerPrintOpeners(AppContext& ctx);

}  // namespace quorvan
