#pragma once

// The lesson-cancellation report ("Unterrichtsausfall"): for one class and a
// period every teaching day on which the class's own calendar entries cancel
// lessons, and the sums of the timetable: minutes held, planned and cancelled,
// in minutes, in 45-minute lessons and in percent, with the number of general
// free days that fall on teaching days.
//
// Only cancellations on regular school days (no general free day, no holiday)
// count in the sums; those on other days are listed and marked. The rows and
// sums are read again at every drawing; the table continues on further pages,
// each repeating the two heading rows.

#include "print/DateRange.h"
#include "print/PagedReport.h"

#include <QDate>
#include <QString>

#include <array>
#include <utility>
#include <vector>

namespace quorvan {
class AppContext;
}

namespace quorvan::print {

struct CancellationRow {
    QDate date;
    QString name;  // the entry's description
    QString text;  // its further text
    int minutes = 0;
    bool regularDay = true;  // counted in the sums
};

struct CancellationSummary {
    std::vector<CancellationRow> rows;  // by date
    qint64 planned = 0;    // minutes of the timetable on regular school days
    qint64 cancelled = 0;  // minutes of the rows on regular school days
    int freeDays = 0;      // teaching days that are no regular school days
    qint64 held() const { return planned - cancelled; }
};

// Rows on days that are no regular school days begin with the mark, explained under the sums.
inline constexpr const char* kNotCountedMark = "* ";
inline constexpr const char* kNotCountedNote =
    "* kein regulärer Schultag (Feiertag oder allgemein frei): nicht mitgezählt";

class CancellationReport : public PagedReport {
public:
    CancellationReport(AppContext& ctx, int classId, const DateRange& period);

    PrintType type() const override { return PrintType::Unterrichtsausfall; }
    PageFont pageFont() const override { return {12.0, true}; }
    // The class's name and lessons per weekday.
    void load() override;
    void draw(DrawTarget& target, PageGeometry& geometry) override;

    int classId() const { return classId_; }
    const DateRange& period() const { return period_; }
    const QString& className() const { return className_; }

    // Reads the class's cancellations and the free days of the period and sums up.
    CancellationSummary compute();

    // "Unterrichtsausfälle für die Klasse: " + class + " vom " + from + " bis " + to.
    QString title() const;
    // The texts of a cancellation row: date / minutes, description / text.
    static std::pair<QString, QString> rowTexts(const CancellationRow& row);
    // The summary rows under the empty row: weekdays, minutes, lessons, and while
    // anything was planned the percentages and the free days (first column empty);
    // the note on marked rows when there are such.
    std::vector<std::pair<QString, QString>> summaryTexts(const CancellationSummary& s) const;

    // The body rows of each page (first, end) when perPage rows fit under the
    // heading rows: the cancellation rows, then the summary block of blockSize
    // rows kept together, on a page of its own when it does not fit after them.
    using PageSpans = std::vector<std::pair<size_t, size_t>>;
    static PageSpans paginate(size_t rows, size_t blockSize, int perPage);

    // A quotient num / den with one decimal, halves away from zero, in the
    // system's decimal sign ("0.0").
    static QString oneDecimal(qint64 num, qint64 den);

private:
    AppContext& ctx_;
    int classId_;
    DateRange period_;
    QString className_;
    std::array<int, 8> lessons_{};  // by weekday 1 = Sunday ... 7 = Saturday
    bool loaded_ = false;
};

}  // namespace quorvan::print
