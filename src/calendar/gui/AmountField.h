#pragma once

#include <QString>

// Amount fields of the absence and calendar-entry dialogs: centred, at most three
// characters; as keystrokes only the digits 0-9 and backspace are accepted.
// Pasted text is checked when saving (parseAmount).

class QLineEdit;

namespace quorvan {

// The caption of the unit option for 45-minute lessons.
inline const QString kLessonUnitCaption = QStringLiteral("Std. à 45 Min");

void makeAmountField(QLineEdit* field);

}  // namespace quorvan
