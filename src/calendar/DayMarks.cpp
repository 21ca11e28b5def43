/*
 * Keeps the marks of a fixed period, with byDay_ holding, for each day offset, indices into
 * marks_. This makes on, any and first direct lookups. ofEvents and ofBirthdays query the database
 * and call add once per marked day. add silently drops days outside the period. birthdayNames
 * queries the pupils separately for a single day.
 */
#include "calendar/DayMarks.h"

#include "calendar/Birthdays.h"
#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/Recordset.h"

namespace quorvan::calendar {

DayMarks::DayMarks(const QDate& firstDay, const QDate& lastDay) : first_(firstDay)
{
    // An invalid or reversed period gets no day slots, so every later add is dropped.
    if (firstDay.isValid() && lastDay >= firstDay) byDay_.resize(size_t(firstDay.daysTo(lastDay) + 1));
}

void DayMarks::add(const DayMark& mark)
{
    // The index is the day's offset from the first day. Days before the period or past its end are
    // dropped.
    const qint64 i = first_.isValid() ? first_.daysTo(mark.day) : -1;
    if (i < 0 || i >= qint64(byDay_.size())) return;
    byDay_[size_t(i)].push_back(int(marks_.size()));
    marks_.push_back(mark);
}

std::vector<DayMark> DayMarks::on(const QDate& day) const
{
    std::vector<DayMark> out;
    const qint64 i = first_.isValid() ? first_.daysTo(day) : -1;
    if (i < 0 || i >= qint64(byDay_.size())) return out;
    for (int k : byDay_[size_t(i)]) out.push_back(marks_[size_t(k)]);
    return out;
}

bool DayMarks::any(const QDate& day) const { return first(day) != nullptr; }

const DayMark* DayMarks::first(const QDate& day) const
{
    const qint64 i = first_.isValid() ? first_.daysTo(day) : -1;
    if (i < 0 || i >= qint64(byDay_.size()) || byDay_[size_t(i)].empty()) return nullptr;
    // The returned pointer points into marks_ and may become invalid after a later add, since
    // push_back can reallocate the vector.
    return &marks_[size_t(byDay_[size_t(i)].front())];
}

DayMarks DayMarks::ofEvents(AppContext& ctx, const QDate& firstDay, const QDate& lastDay, int classId)
{
    DayMarks marks(firstDay, lastDay);
    // The upper bound is 23:59:59 of the last day, so an entry starting on that day still matches
    // even if its DatumVon carries a time.
    QString sql = QStringLiteral("SELECT ID, KlassenID, DatumVon, DatumBis FROM t_") + Tables::Event +
                  QStringLiteral(" WHERE DatumVon <= ") + sqlDateLiteral(QDateTime(lastDay, QTime(23, 59, 59))) +
                  QStringLiteral(" AND DatumBis >= ") + sqlDateLiteral(firstDay) + QStringLiteral(" AND (KlassenID = 0");
    // With a class of 0 or less, only general entries are read.
    if (classId > 0) sql += QStringLiteral(" OR KlassenID = ") + QString::number(classId);
    sql += QStringLiteral(") ORDER BY ID");
    Recordset rs(ctx.db, sql);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QVariant from = rs.value(2), to = rs.value(3);
        // Rows missing either date are skipped.
        if (from.isNull() || to.isNull()) continue;
        const int id = rs.value(0).toInt();
        const int cls = rs.value(1).toInt();
        // The entry is clipped to the period. For example, an entry from ten days before the first
        // day to five days after it marks only the first six days.
        const QDate a = std::max(from.toDate(), firstDay);
        const QDate b = std::min(to.toDate(), lastDay);
        for (QDate d = a; d <= b; d = d.addDays(1)) marks.add({id, d, cls});
    }
    return marks;
}

DayMarks DayMarks::ofBirthdays(AppContext& ctx, const QDate& firstDay, const QDate& lastDay)
{
    DayMarks marks(firstDay, lastDay);
    Recordset rs(ctx.db, QStringLiteral("SELECT ID, Geburtsdatum FROM t_") + Tables::Schueler);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QVariant v = rs.value(1);
        if (v.isNull()) continue;
        const QDate born = v.toDate();
        // The birth date must count as given and must not lie after the period's first day.
        if (!isBirthDateGiven(born) || born > firstDay) continue;
        QDate b = birthdayInYear(born, firstDay.year());
        // For a period crossing the year end, the birthday in the first day's year is tried first,
        // then the one in the last day's year.
        if (b < firstDay || b > lastDay) b = birthdayInYear(born, lastDay.year());
        if (b < firstDay || b > lastDay) continue;
        marks.add({rs.value(0).toInt(), b, 0});
    }
    return marks;
}

QStringList birthdayNames(AppContext& ctx, const QDate& day)
{
    QStringList names;
    Recordset rs(ctx.db, QStringLiteral("SELECT ID, Name, Vorname, Geburtsdatum FROM t_") + Tables::Schueler);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QVariant v = rs.value(3);
        if (v.isNull()) continue;
        const QDate born = v.toDate();
        if (!isBirthDateGiven(born) || born > day || birthdayInYear(born, day.year()) != day) continue;
        // Column 2 comes first, then column 1, giving "Vorname Name". Both are unscrambled and
        // trimmed.
        names << ctx.scrambler.fieldText(rs, 2).trimmed() + QLatin1Char(' ') + ctx.scrambler.fieldText(rs, 1).trimmed();
    }
    return names;
}

}  // namespace quorvan::calendar
