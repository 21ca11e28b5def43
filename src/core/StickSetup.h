#pragma once

// Schema upgrade of an older database and the stick set-up.

namespace quorvan {

class AppContext;

// True when t_Betrieb has no field "Fax" (a database of the older kind).
bool needsSchemaUpgrade(AppContext& ctx);
// Appends the new fields and tables and cleans the profile store; reopens the
// connection. On failure shows its message and returns false (the program ends).
bool upgradeSchema(AppContext& ctx);
// Writes the password rows of the new-stick state (no recovery codes yet), the
// default holiday rules and a zero fail counter, with its messages. The caller
// ends the program afterwards.
void prepareStick(AppContext& ctx);

}  // namespace quorvan
