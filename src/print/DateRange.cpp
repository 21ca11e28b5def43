#include "print/DateRange.h"

namespace quorvan::print {

namespace {

QDate firstOfMonth(const QDate& d) { return QDate(d.year(), d.month(), 1); }

// The day before the first day of the month in which from + 35 days falls: the
// last day of from's month when from is a first day.
QDate monthEnd(const QDate& from) { return firstOfMonth(from.addDays(35)).addDays(-1); }

}  // namespace

DateRange DateRange::previousMonth(const QDate& today)
{
    const QDate to = firstOfMonth(today).addDays(-1);
    return {firstOfMonth(to), to};
}

DateRange DateRange::currentMonth(const QDate& today)
{
    const QDate from = firstOfMonth(today);
    return {from, monthEnd(from)};
}

DateRange DateRange::nextMonth(const QDate& today)
{
    const QDate from = firstOfMonth(firstOfMonth(today).addDays(35));
    return {from, monthEnd(from)};
}

QString dayText(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

}  // namespace quorvan::print
