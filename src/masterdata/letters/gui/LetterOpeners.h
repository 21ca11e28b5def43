#pragma once

// The letters and mails as the rest of the program reaches them: the tree's
// pupil and firm menus with their template submenu, and the menu "&Extern".

class QWidget;

namespace quorvan {
class AppContext;
}

namespace quorvan::letters {

// Sets the letter and mail openers and serialLetters through LetterCommands.
// The search selection and the serial-letter dialog open over `parent` (while it exists).
void registerLetterOpeners(AppContext& ctx, QWidget* parent);

}  // namespace quorvan::letters
