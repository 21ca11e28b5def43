#pragma once

// A school year runs from 1 August to 31 July of the next year and is named by
// its first calendar year: 2024 is "2024/25". The import reads a file within one,
// the export writes one.

#include <QDate>
#include <QString>

namespace quorvan::exchange {

class SchoolYear {
public:
    static QDate firstDay(int year) { return QDate(year, 8, 1); }
    static QDate lastDay(int year) { return QDate(year + 1, 7, 31); }
    // The school year a day belongs to.
    static int of(const QDate& day) { return day.month() >= 8 ? day.year() : day.year() - 1; }
    static QString name(int year)
    {
        return QString::number(year) + QLatin1Char('/') +
               QStringLiteral("%1").arg((year + 1) % 100, 2, 10, QLatin1Char('0'));
    }
};

}  // namespace quorvan::exchange
