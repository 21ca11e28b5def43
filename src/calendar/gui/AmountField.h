#pragma once

// Amount fields of the absence and calendar-entry dialogs: centred, at most three
// characters; as keystrokes only the digits 0-9 and backspace are accepted.
// Pasted text is checked when saving (parseAmount).

class QLineEdit;

namespace quorvan {

void makeAmountField(QLineEdit* field);

}  // namespace quorvan
