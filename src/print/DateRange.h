#pragma once

// A period of days from a first to a last day, as the period dialog chooses it
// and the period reports take it (PeriodFrom, PeriodTo). The three month
// buttons of the dialog compute their periods here.

#include <QDate>
#include <QString>

namespace quorvan::print {

struct DateRange {
    QDate from;
    QDate to;

    bool isValid() const { return from.isValid() && to.isValid(); }
    bool contains(const QDate& d) const { return from <= d && d <= to; }

    // "Vormonat": the whole month before the month of today.
    static DateRange previousMonth(const QDate& today);
    // "Aktueller Monat": the whole month of today.
    static DateRange currentMonth(const QDate& today);
    // "Nächster Monat": the whole month after the month of today.
    static DateRange nextMonth(const QDate& today);
};

// A day as "dd.mm.yyyy".
QString dayText(const QDate& d);

}  // namespace quorvan::print
