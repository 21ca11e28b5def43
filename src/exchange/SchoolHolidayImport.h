#pragma once

// School holidays from an iCalendar file become general free days: calendar
// entries t_Event for all classes (KlassenID 0) with the period's name as their
// description. The import dialog lists the candidates with their marks, the
// teacher picks, and importPeriods stores the picked ones.
//
// "The same" period: a general free day with the same name (compared without
// regard to letter case, as stored) and the same first and last day. Such a
// period is not stored again, so importing a file twice adds nothing the second
// time; a period with another name or other days is a new entry.

#include "exchange/CalendarPeriod.h"

#include <vector>

namespace quorvan {
class AppContext;
}

namespace quorvan::exchange {

struct HolidayCandidate {
    CalendarPeriod period;          // with the name as it will be stored
    bool overlapsFreeDays = false;  // shares a day with a general free day already stored
    bool alreadyStored = false;     // the same general free day is stored already
};

struct HolidayImportResult {
    int added = 0;          // new entries
    int alreadyStored = 0;  // periods left out because the same entry exists (or came twice)
};

class SchoolHolidayImport {
public:
    explicit SchoolHolidayImport(AppContext& ctx);

    // The description an entry can store: one line, at most 50 characters, only
    // characters the stored-text scrambling knows. Dashes, quotation marks and
    // blanks of other kinds become their plain forms, an apostrophe becomes "`",
    // accented letters lose an accent the alphabet lacks, anything else becomes
    // "?". An empty name becomes "Unterrichtsfrei".
    static QString storableName(const QString& name);

    // The periods as they would be stored, each marked against the general free
    // days of the database (the import dialog's list).
    std::vector<HolidayCandidate> candidates(const std::vector<CalendarPeriod>& periods);

    // Stores the periods that are not stored already as general free days, in one
    // transaction, each entered in the undo log as a new row like an entry made in
    // the calendar entry dialog. A database error rolls everything back and reaches
    // the caller (DbError).
    HolidayImportResult importPeriods(const std::vector<CalendarPeriod>& periods);

private:
    std::vector<CalendarPeriod> storedFreeDays();

    AppContext& ctx_;
};

}  // namespace quorvan::exchange
