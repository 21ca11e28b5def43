#pragma once

// Calendar entries t_Event: general free periods (class 0) and lesson
// cancellations of one class, and the rules by which the entry dialog creates,
// changes and deletes them.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace quorvan {
class AppContext;
class Recordset;
class Scrambler;
}  // namespace quorvan

namespace quorvan::calendar {

struct EventRecord {
    int id = 0;
    QString name;        // unscrambled
    int classId = 0;     // KlassenID, 0 = all classes
    QDate from;          // DatumVon
    QDate to;            // DatumBis
    QString text;        // Text
    bool anfLessons = false;  // AnfStd
    int anfAmount = 0;        // AnfAnzahl: "Beginn später"
    bool endLessons = false;  // EndStd
    int endAmount = 0;        // EndAnzahl: "Ende früher"
};

EventRecord eventFromRow(Scrambler& scrambler, const Recordset& rs);

// A run of consecutive days.
struct DayRun {
    QDate from;
    QDate to;
};
// The days sorted ascending and split into runs of consecutive days (a day
// given twice counts once).
std::vector<DayRun> consecutiveRuns(std::vector<QDate> days);
// "dd.mm.yyyy - dd.mm.yyyy", the line of a period in the dialog's list.
QString periodLine(const DayRun& run);

// The class of new entries from the search selection's filter text: the number
// after its last blank, 0 for an empty text.
int classFromFilter(const QString& searchSelectionFilter);

// SQL of the entries that cover the day for the class (class 0: general ones only).
QString eventOfDaySql(const QDate& day, int classId);
// The entry of the day: the first in table order that covers it and is general
// or meant for the class.
std::optional<EventRecord> findEventOfDay(AppContext& ctx, const QDate& day, int classId);

// The dialog's inputs.
struct EventInput {
    QString description;
    QString text;
    QString anfAmountText;
    bool anfLessons = true;
    QString endAmountText;
    bool endLessons = true;
};

inline constexpr const char* kMsgDateError = "Datumsfehler in der Datenbank";
inline constexpr const char* kMsgMissingEntry = "Fehlender Eintrag. Es wurde nicht gespeichert!";

enum class EventSaveResult {
    Saved,
    BadAmount,     // an amount is not a number: refused, the dialog stays open
    Missing,       // "Datumsfehler in der Datenbank"
    EmptyDescription  // "Fehlender Eintrag. Es wurde nicht gespeichert!"
};

// Mode 0: one new entry per run, each logged as new, in one transaction.
// Throws InvalidCharacter for a description the scrambler cannot store.
EventSaveResult saveNewEvents(AppContext& ctx, const std::vector<DayRun>& runs, int classId,
                              const EventInput& input);
// Mode 1: replaces description, text, units and amounts of the entry of the day.
// Shows the messages of a refused save. Throws InvalidCharacter like saveNewEvents.
EventSaveResult changeEventOfDay(AppContext& ctx, const QDate& day, int classId, const EventInput& input);
// Mode 2: logs and deletes the entry of the day; shows "Datumsfehler in der
// Datenbank" and returns false when there is none.
bool deleteEventOfDay(AppContext& ctx, const QDate& day, int classId);

}  // namespace quorvan::calendar

namespace quorvan {
// The names as code written before the subsystem had its own namespace uses them.
using calendar::EventRecord;
using calendar::DayRun;
}  // namespace quorvan
