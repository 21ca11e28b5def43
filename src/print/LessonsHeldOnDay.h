#pragma once

// LessonsHeldOnDay: how many lessons of a pupil's class take place on a day: the
// timetable lessons of the day's weekday (MO ... SA of the class, Sunday none)
// less the lessons that calendar entries for all classes or for the class cancel
// by beginning later or ending earlier (their minutes / 45, rounded to the
// nearest whole number, halves to the even one). An entry that frees the whole
// day subtracts nothing and holidays are not looked at. A pupil without a class,
// or whose class no longer exists, has no lessons.
//
// Classes, calendar entries and pupils are read in bulk on first use and kept
// for the life of the object, so a report computes every whole day from memory.

#include <QDate>

#include <array>
#include <unordered_map>
#include <vector>

namespace quorvan {
class AppContext;
}

namespace quorvan::print {

class LessonsHeldOnDay {
public:
    explicit LessonsHeldOnDay(AppContext& ctx);

    // The lessons held for the pupil on the day.
    int operator()(const QDate& day, int pupilId);
    // The same for a pupil whose class is known (0: none).
    int ofClass(const QDate& day, int classId);
    // The pupil's KlassenID (0 when the pupil has none or does not exist).
    int classOf(int pupilId);
    // Reads the classes of the pupils of a condition ("WHERE KlassenID = 3", ""
    // for all) at once, for a report over many pupils.
    void loadPupils(const QString& whereClause);

    // Timetable lessons of a class by weekday 1 = Sunday ... 7 = Saturday; nullptr
    // when the class does not exist.
    const std::array<int, 8>* timetable(int classId);

private:
    struct Cancellation {
        QDate from;
        QDate to;
        int minutes = 0;
    };

    void loadClasses();
    void loadEvents();
    int cancelledMinutes(const std::vector<Cancellation>& list, const QDate& day) const;

    AppContext& ctx_;
    bool classesLoaded_ = false;
    bool eventsLoaded_ = false;
    std::unordered_map<int, std::array<int, 8>> timetables_;
    std::unordered_map<int, int> pupilClass_;
    std::vector<Cancellation> general_;
    std::unordered_map<int, std::vector<Cancellation>> ofClass_;
    std::unordered_map<qint64, int> memo_;
};

// Rounds to the nearest whole number, halves to the even one.
long long roundHalfEven(double value);

}  // namespace quorvan::print
