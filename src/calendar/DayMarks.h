#pragma once

// The day marks of the calendar: one mark per shown day that a calendar entry
// covers (or, in the birthday view, per pupil's birthday), with the entry's ID
// (the pupil's) and its class (0 for general entries and birthdays).

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace quorvan {
class AppContext;
}

namespace quorvan::calendar {

// What the calendar shows: general free days, a class's cancellations beside
// them, or birthdays.
enum class CalendarMode { FreeDays = 0, ClassCancellations = 1, Birthdays = 2 };

struct DayMark {
    int id = 0;
    QDate day;
    int classId = 0;
};

class DayMarks {
public:
    // An empty list for the period.
    DayMarks() = default;
    DayMarks(const QDate& firstDay, const QDate& lastDay);

    // Entries that overlap the period: general ones, and with classId > 0 also
    // those of the class; one mark per covered day of the period.
    static DayMarks ofEvents(AppContext& ctx, const QDate& firstDay, const QDate& lastDay, int classId);
    // Every pupil born on or before the first day, marked on the birthday that
    // falls in the period (in the year of the first day, else of the last day).
    static DayMarks ofBirthdays(AppContext& ctx, const QDate& firstDay, const QDate& lastDay);

    void add(const DayMark& mark);

    const std::vector<DayMark>& marks() const { return marks_; }
    // The marks of a day in the order they were found (table order).
    std::vector<DayMark> on(const QDate& day) const;
    bool any(const QDate& day) const;
    const DayMark* first(const QDate& day) const;

private:
    QDate first_;
    std::vector<DayMark> marks_;
    std::vector<std::vector<int>> byDay_;  // indices into marks_, per day of the period
};

// "Vorname Name" of every pupil whose birthday falls on the day (born on or
// before it), in table order.
QStringList birthdayNames(AppContext& ctx, const QDate& day);

}  // namespace quorvan::calendar
