#pragma once

// One record chosen in the search selection "Suchauswahl": the letters of the
// "&Extern" menu and the group menu of the serial letters ask for a class,
// pupil, firm or occupation this way.

#include <QString>

#include <optional>

class QWidget;

namespace quorvan {
class AppContext;
}

namespace quorvan::letters {

// Opens the search selection modally for the table ("Klasse", "Schüler",
// "Betrieb" or "Beruf") and gives the ID of the entry taken, or nothing when
// the teacher closed it without a choice.
std::optional<int> chooseBySearchSelection(AppContext& ctx, const QString& table, QWidget* parent);

// The ID at the end of a search-selection filter ("WHERE KlassenID = 7" → 7):
// the text after its last blank; nothing for an empty filter or one that does
// not end in a positive number.
std::optional<int> idOfSelectionFilter(const QString& filter);

}  // namespace quorvan::letters
