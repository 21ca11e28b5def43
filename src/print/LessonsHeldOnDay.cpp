/*
 * Computes the lessons held per class and day from lazily loaded timetables, shortening calendar
 * entries and a pupil-to-class map. Each result is memoised per class and day. loadPupils can fill
 * the pupil map in one query before many lookups.
 */
#include "print/LessonsHeldOnDay.h"

#include "core/AppContext.h"
#include "core/Recordset.h"

#include <cmath>

namespace quorvan::print {

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. For -0.5 the floor is -1, which is
// odd, so it gives 0.
long long roundHalfEven(double value)
{
    const double f = std::floor(value);
    const double diff = value - f;
    if (diff > 0.5) return (long long)f + 1;
    if (diff < 0.5) return (long long)f;
    const long long lower = (long long)f;
    return lower % 2 == 0 ? lower : lower + 1;
}

LessonsHeldOnDay::LessonsHeldOnDay(AppContext& ctx) : ctx_(ctx) {}

void LessonsHeldOnDay::loadClasses()
{
    classesLoaded_ = true;
    Recordset rs(ctx_.db, QStringLiteral("SELECT ID, MO, DI, MI, DO, FR, SA FROM t_Klasse"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        std::array<int, 8> lessons{};
        // Columns MO..SA land in indexes 2..7. Indexes 0 and 1 stay 0, so Sunday (index 1) has no
        // lessons.
        for (int i = 0; i < 6; ++i) lessons[size_t(i + 2)] = rs.value(i + 1).toInt();
        timetables_[rs.value(0).toInt()] = lessons;
    }
}

void LessonsHeldOnDay::loadEvents()
{
    eventsLoaded_ = true;
    Recordset rs(ctx_.db, QStringLiteral("SELECT KlassenID, DatumVon, DatumBis, AnfAnzahl, AnfStd, EndAnzahl, EndStd "
                                         "FROM t_Event WHERE AnfAnzahl <> 0 OR EndAnzahl <> 0 ORDER BY ID"));
    // Entries without amounts free the whole day and subtract nothing.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const int anf = rs.value(3).toInt();
        const int end = rs.value(5).toInt();
        Cancellation c;
        c.from = rs.value(1).toDate();
        c.to = rs.value(2).toDate();
        // A unit column of 1 counts its amount in 45-minute lessons, otherwise in minutes. For
        // example, AnfAnzahl 2 with AnfStd 1 plus EndAnzahl 30 with EndStd 0 gives 90 + 30 = 120
        // minutes.
        c.minutes = (rs.value(4).toInt() == 1 ? anf * 45 : anf) + (rs.value(6).toInt() == 1 ? end * 45 : end);
        if (c.minutes == 0) continue;  // cancels nothing
        const int classId = rs.value(0).toInt();
        // Class 0 marks an entry that applies to every class.
        if (classId == 0)
            general_.push_back(c);
        else
            ofClass_[classId].push_back(c);
    }
}

const std::array<int, 8>* LessonsHeldOnDay::timetable(int classId)
{
    if (!classesLoaded_) loadClasses();
    const auto it = timetables_.find(classId);
    return it == timetables_.end() ? nullptr : &it->second;
}

int LessonsHeldOnDay::classOf(int pupilId)
{
    if (const auto it = pupilClass_.find(pupilId); it != pupilClass_.end()) return it->second;
    Recordset rs(ctx_.db, QString::fromUtf8("SELECT KlassenID FROM t_Schüler WHERE ID = ") + QString::number(pupilId));
    const int classId = rs.empty() ? 0 : rs.value(0).toInt();
    // A pupil who is not found is cached as 0 too, so the database is asked only once for that ID.
    pupilClass_[pupilId] = classId;
    return classId;
}

void LessonsHeldOnDay::loadPupils(const QString& whereClause)
{
    Recordset rs(ctx_.db, QString::fromUtf8("SELECT ID, KlassenID FROM t_Schüler ") + whereClause);
    // The first row of a pupil counts, as a lookup by ID finds it.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) pupilClass_.emplace(rs.value(0).toInt(), rs.value(1).toInt());
}

int LessonsHeldOnDay::cancelledMinutes(const std::vector<Cancellation>& list, const QDate& day) const
{
    int minutes = 0;
    for (const auto& c : list)
        if (c.from <= day && day <= c.to) minutes += c.minutes;
    return minutes;
}

int LessonsHeldOnDay::ofClass(const QDate& day, int classId)
{
    const auto* lessons = timetable(classId);
    if (!lessons || !day.isValid()) return 0;
    // The class goes in the high 32 bits and the Julian day in the low 32 bits, so each class and
    // day gets its own memo slot.
    const qint64 key = (qint64(classId) << 32) | qint64(day.toJulianDay() & 0xffffffff);
    if (const auto it = memo_.find(key); it != memo_.end()) return it->second;
    if (!eventsLoaded_) loadEvents();
    int minutes = cancelledMinutes(general_, day);
    if (const auto it = ofClass_.find(classId); it != ofClass_.end()) minutes += cancelledMinutes(it->second, day);
    // Qt numbers Monday 1 ... Sunday 7. The shift gives Sunday 1, Monday 2 ... Saturday 7,
    // matching the timetable indexes.
    const int weekday = day.dayOfWeek() % 7 + 1;  // 1 = Sunday
    // For example, 120 cancelled minutes are 2.67 lessons and subtract 3, while 90 minutes
    // subtract exactly 2.
    const int held = (*lessons)[size_t(weekday)] - int(roundHalfEven(minutes / 45.0));
    memo_[key] = held;
    return held;
}

int LessonsHeldOnDay::operator()(const QDate& day, int pupilId) { return ofClass(day, classOf(pupilId)); }

}  // namespace quorvan::print
