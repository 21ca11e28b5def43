#pragma once

// Opening the exchange windows: the CSV import and export, the school holidays
// from an iCalendar file and the calendar out as one. Each runs modally over
// parent and returns what the caller has to bring up to date.

class QWidget;

namespace quorvan {
class AppContext;
}

namespace quorvan::exchange {

struct ImportOutcome {
    // An import was stored: the navigation tree is to be rebuilt.
    bool rebuildTree = false;
};

struct HolidayImportOutcome {
    int added = 0;  // general free days entered
    // Calendar entries were added: a shown calendar is to be drawn again.
    bool calendarChanged() const { return added > 0; }
};

// frmImport ("&Import Daten").
ImportOutcome openImport(AppContext& ctx, QWidget* parent = nullptr);
// frmExport ("&Export Daten"); it asks "Welche Schüler?" at once for the pupils.
void openExport(AppContext& ctx, QWidget* parent = nullptr);
// "Ferien importieren…": asks for the .ics file through the platform; a file that
// cannot be read or is not valid is reported and nothing opens.
HolidayImportOutcome openHolidayImport(AppContext& ctx, QWidget* parent = nullptr);
// "Kalender exportieren…"; classId preselects the class whose cancellations go
// out (the calendar view of one class), 0 none.
void openCalendarExport(AppContext& ctx, QWidget* parent = nullptr, int classId = 0);

}  // namespace quorvan::exchange
