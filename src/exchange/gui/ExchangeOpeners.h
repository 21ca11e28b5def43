#pragma once

// The exchange windows as the rest of the program reaches them: the menu
// "&Extern" (CSV import and export) and the settings menu (school holidays from
// an iCalendar file, the calendar out as one).

#include <functional>

class QWidget;

namespace quorvan {
class AppContext;
}

namespace quorvan::exchange {

// Sets the openers importData, exportData, holidayImport and calendarExport.
// The dialogs open over `parent` (while it exists); `importStored` runs after an
// import has stored records, so that the main window rebuilds its tree.
void registerExchangeOpeners(AppContext& ctx, QWidget* parent, std::function<void()> importStored);

}  // namespace quorvan::exchange
