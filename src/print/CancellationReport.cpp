/*
 * Builds the lesson-cancellation report for one class. load reads the class name and its lessons
 * per weekday. compute turns the class's calendar entries into one row per cancelled teaching day
 * and sums the planned, cancelled and held minutes. draw lays the rows and a summary block out as
 * a paged two-column table. compute calls load itself when it has not run, and draw calls compute
 * afresh each time, so the database is read on every drawing; paginate yields the page count that
 * draw passes to setPageCount before it picks the current page's rows.
 */
#include "print/CancellationReport.h"

#include "calendar/CalendarEvents.h"
#include "calendar/Holidays.h"
#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/Recordset.h"
#include "print/DrawTarget.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace quorvan::print {

namespace {

const QColor kBand(210, 210, 212);

// Qt numbers Monday 1 to Sunday 7; the modulo shifts this to Sunday 1, Monday 2 ... Saturday 7,
// the order lessons_ uses, so the Sunday slot stays 0 and Sundays never have lessons.
int weekdayOf(const QDate& d) { return d.dayOfWeek() % 7 + 1; }  // 1 = Sunday

// A lesson counts 45 minutes: 2 lessons give 90, while 2 minutes stay 2.
int amountMinutes(int amount, bool lessons) { return lessons ? amount * 45 : amount; }

}  // namespace

CancellationReport::CancellationReport(AppContext& ctx, int classId, const DateRange& period)
    : ctx_(ctx), classId_(classId), period_(period)
{
}

void CancellationReport::load()
{
    // Set before the query, so compute does not read an unknown class again; such a class keeps an
    // empty name and no teaching day.
    loaded_ = true;
    // Cleared first, so a reload for a missing class keeps no lessons from an earlier read.
    lessons_ = {};
    Recordset rs(ctx_.db, QStringLiteral("SELECT Name, MO, DI, MI, DO, FR, SA FROM t_Klasse WHERE ID = ") +
                              QString::number(classId_));
    if (rs.empty()) return;
    className_ = ctx_.scrambler.fieldText(rs, 0);
    // Columns 1 to 6 are MO to SA and land in slots 2 to 7.
    for (int i = 0; i < 6; ++i) lessons_[size_t(i + 2)] = rs.value(i + 1).toInt();
}

QString CancellationReport::title() const
{
    return QString::fromUtf8("Unterrichtsausfälle für die Klasse: ") + className_ + QStringLiteral(" vom ") +
           dayText(period_.from) + QStringLiteral(" bis ") + dayText(period_.to);
}

CancellationSummary CancellationReport::compute()
{
    if (!loaded_) load();
    CancellationSummary s;
    // An invalid period yields no rows and zero sums.
    if (!period_.isValid()) return s;

    // The general free days that touch the period, read once; a day is a regular
    // school day when none of them covers it and it is no holiday.
    std::vector<DayRun> freePeriods;
    {
        // Only general entries (KlassenID 0) that overlap the period by at least one day are read.
        Recordset rs(ctx_.db, QStringLiteral("SELECT DatumVon, DatumBis FROM t_Event WHERE KlassenID = 0 AND DatumBis >= ") +
                                  sqlDateLiteral(period_.from) + QStringLiteral(" AND DatumVon <= ") +
                                  sqlDateLiteral(period_.to));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) freePeriods.push_back({rs.value(0).toDate(), rs.value(1).toDate()});
    }
    auto& holidays = ctx_.service<Holidays>();
    auto regular = [&](const QDate& d) {
        for (const auto& f : freePeriods)
            if (f.from <= d && d <= f.to) return false;
        // Any non-zero holiday weight makes the day irregular.
        return holidays.getHolidayWeight(d) == 0.0f;
    };

    Recordset rs(ctx_.db, selectWhereSql(Tables::Event) + QStringLiteral("KlassenID = ") + QString::number(classId_));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const EventRecord e = eventFromRow(ctx_.scrambler, rs);
        // Entries lacking either date, or lying wholly outside the period, give no rows; the rest
        // are clipped to the period below.
        if (!e.from.isValid() || !e.to.isValid() || e.to < period_.from || e.from > period_.to) continue;
        const QDate first = std::max(e.from, period_.from);
        const QDate last = std::min(e.to, period_.to);
        for (QDate d = first; d <= last; d = d.addDays(1)) {
            const int lessons = lessons_[size_t(weekdayOf(d))];
            // Days without lessons in the timetable give no row, even inside the entry.
            if (lessons == 0) continue;
            CancellationRow row;
            row.date = d;
            row.name = e.name;
            row.text = e.text;
            row.minutes = lessons * 45;
            // An entry with a start or end amount cancels only those amounts instead of the whole
            // day: 2 lessons at the start plus 30 minutes at the end give 90 + 30 = 120 minutes.
            if (e.anfAmount != 0 || e.endAmount != 0)
                row.minutes = amountMinutes(e.anfAmount, e.anfLessons) + amountMinutes(e.endAmount, e.endLessons);
            row.regularDay = regular(d);
            s.rows.push_back(std::move(row));
        }
    }
    // Stable, so rows of the same date keep the order in which the entries were read.
    std::stable_sort(s.rows.begin(), s.rows.end(),
                     [](const CancellationRow& a, const CancellationRow& b) { return a.date < b.date; });

    // Each teaching day of the period either adds its timetable to planned (6 lessons give 270
    // minutes) or, when it is no regular school day, counts as a free day.
    for (QDate d = period_.from; d <= period_.to; d = d.addDays(1)) {
        const int lessons = lessons_[size_t(weekdayOf(d))];
        if (lessons <= 0) continue;
        if (regular(d))
            s.planned += lessons * 45;
        else
            ++s.freeDays;
    }
    // Only rows on regular days are added, so cancelled and planned cover the same days.
    for (const auto& r : s.rows)
        if (r.regularDay) s.cancelled += r.minutes;
    return s;
}

QString CancellationReport::oneDecimal(qint64 num, qint64 den)
{
    // A zero denominator gives an empty text instead of a division.
    if (den == 0) return QString();
    // The sign is moved to the numerator, so num alone decides whether the result is negative.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const bool negative = num < 0;
    // Rounded tenths of |num| / den, halves up: 100 / 45 gives (2000 + 45) / 90 = 22, shown as
    // 2.2; 1 / 20 gives 40 / 40 = 1, shown as 0.1.
    const qint64 tenths = (2 * 10 * (negative ? -num : num) + den) / (2 * den);
    const QLocale locale;
    QString out = QString::number(tenths / 10) + locale.decimalPoint() + QString::number(tenths % 10);
    // The sign is left off when the value rounds to zero, so no negative zero appears.
    if (negative && tenths != 0) out.prepend(locale.negativeSign());
    return out;
}

std::pair<QString, QString> CancellationReport::rowTexts(const CancellationRow& row)
{
    QString second = row.name + QStringLiteral(" / ") + row.text;
    // Rows on irregular days carry the mark that the note under the sums explains.
    if (!row.regularDay) second.prepend(QString::fromUtf8(kNotCountedMark));
    return {dayText(row.date) + QStringLiteral(" / ") + QString::number(row.minutes),
            second};
}

std::vector<std::pair<QString, QString>> CancellationReport::summaryTexts(const CancellationSummary& s) const
{
    static const char* const kDays[] = {"Montag: ", "Dienstag: ", "Mittwoch: ", "Donnerstag: ", "Freitag: ", "Samstag: "};
    QString days;
    // Only weekdays with lessons are listed, as in "Montag: 6; Dienstag: 4; ", with the trailing
    // separator kept.
    for (int i = 0; i < 6; ++i)
        if (lessons_[size_t(i + 2)] > 0)
            days += QLatin1String(kDays[i]) + QString::number(lessons_[size_t(i + 2)]) + QStringLiteral("; ");
    std::vector<std::pair<QString, QString>> out;
    out.emplace_back(QStringLiteral("Wochentage"), days);
    out.emplace_back(QStringLiteral("Unterricht (Min)"),
                     QStringLiteral("Stattgefunden ") + QString::number(s.held()) + QStringLiteral(" Min von ") +
                         QString::number(s.planned) + QStringLiteral(" Min. Ausgefallen: ") +
                         QString::number(s.cancelled) + QStringLiteral(" Min."));
    out.emplace_back(QStringLiteral("Unterricht (Std)"),
                     QStringLiteral("Stattgefunden ") + oneDecimal(s.held(), 45) + QStringLiteral(" Std von ") +
                         oneDecimal(s.planned, 45) + QStringLiteral(" Std. Ausgefallen: ") +
                         oneDecimal(s.cancelled, 45) + QStringLiteral(" Std."));
    // The percentages divide by planned, so they and the free-day count are left out when nothing
    // was planned.
    if (s.planned > 0) {
        out.emplace_back(QStringLiteral("Unterricht (%)"),
                         QStringLiteral("Stattgefunden ") + oneDecimal(s.held() * 100, s.planned) +
                             QStringLiteral(" % von ") + oneDecimal(100, 1) + QStringLiteral(" %. Ausgefallen: ") +
                             oneDecimal(s.cancelled * 100, s.planned) + QStringLiteral(" %."));
        out.emplace_back(QString(), QStringLiteral("Generelle freie Tage, die in die Unterrichtszeit fallen: ") +
                                        QString::number(s.freeDays));
    }
    // The note appears only when some row was marked.
    if (std::any_of(s.rows.begin(), s.rows.end(), [](const CancellationRow& r) { return !r.regularDay; }))
        out.emplace_back(QString(), QString::fromUtf8(kNotCountedNote));
    return out;
}

CancellationReport::PageSpans CancellationReport::paginate(size_t rows, size_t blockSize, int perPage)
{
    // The capacity is clamped to at least 1, so each pass of the loop advances.
    const size_t capacity = size_t(std::max(1, perPage));
    PageSpans pages;
    size_t i = 0;
    // Full pages are cut until the rows are used up; with no rows, the single page (0, 0) is
    // produced and the block goes on it.
    while (true) {
        const size_t end = std::min(rows, i + capacity);
        pages.emplace_back(i, end);
        i = end;
        if (i < rows) continue;
        const size_t used = end - pages.back().first;
        // With capacity 20 and a 6-row block, 25 rows give (0,20),(20,25) and the block fits after
        // the 5 rows; 18 rows give (0,18) plus the empty page (18,18), because 18 + 6 exceeds 20.
        if (used > 0 && used + blockSize > capacity) pages.emplace_back(rows, rows);
        return pages;
    }
}

void CancellationReport::draw(DrawTarget& t, PageGeometry& g)
{
    const double z = g.zoom;
    const double px = t.pixel();
    const double right = g.pageWidth - g.marginRight;
    const double bottom = g.pageHeight - g.marginBottom;
    // A row is 300 page units high, scaled by the zoom.
    const double rh = 300.0 * z;
    g.rowHeight = rh;
    // The first column takes a fifth of the width and the second the remaining four fifths.
    g.columnWidth = (right - g.marginLeft) / 5.0;
    const double cw = g.columnWidth;

    const CancellationSummary s = compute();
    std::vector<std::pair<QString, QString>> body;
    for (const auto& r : s.rows) body.push_back(rowTexts(r));
    const size_t n = body.size();
    std::vector<std::pair<QString, QString>> block{{QString(), QString()}};
    for (auto& line : summaryTexts(s)) block.push_back(std::move(line));

    // Rows that fit under the two heading rows; the summary block stays together.
    const int perPage = std::max(1, int(std::floor((bottom - g.marginTop) / rh + 1e-6)) - 2);
    const PageSpans pages = paginate(n, block.size(), perPage);
    // The page count comes from this drawing's pagination and is set before currentPage() is used
    // to pick the slice.
    setPageCount(int(pages.size()));
    const auto [from, end] = pages[size_t(currentPage() - 1)];
    std::vector<std::pair<QString, QString>> shown(body.begin() + long(from), body.begin() + long(end));
    const bool last = currentPage() == pageCount();
    if (last) {
        // On a page of its own the block starts without its empty row.
        const size_t skip = shown.empty() && n > 0 ? 1 : 0;
        shown.insert(shown.end(), block.begin() + long(skip), block.end());
    }

    // The grid: a band of two heading rows, row lines, the narrow first column.
    t.fillRect(QRectF(QPointF(g.marginLeft, g.marginTop), QPointF(right, g.marginTop + 2 * rh)), kBand);
    const double step = std::max(1.0, std::round(rh));
    // Row lines are drawn at every rounded row height, stopping 100 units above the bottom; the
    // bottom edge comes from the frame drawn below.
    for (double y = std::round(g.marginTop); y <= bottom - 100 * z; y += step) t.line(g.marginLeft, y, right, y);
    // The column divider starts below the first heading row, so the title spans the full width.
    t.line(g.marginLeft + cw, g.marginTop + rh, g.marginLeft + cw, bottom);
    t.rectangle(QRectF(QPointF(g.marginLeft, g.marginTop), QPointF(right, bottom)));

    auto text = [&](int row, int column, const QString& s) {
        if (s.isEmpty()) return;
        const double x = g.marginLeft + (column == 0 ? 0.0 : cw) + 3 * px;
        // The title in row 0 is printed unshortened; the other texts are shortened to their
        // column's width.
        const QString fitted = row == 0 ? s : fitText(t, s, column == 0 ? cw : 4 * cw);
        t.moveTo(x, g.marginTop + row * rh + (rh - t.textHeight(fitted)) / 2.0);
        t.print(fitted);
    };
    text(0, 0, title());
    text(1, 0, QString::fromUtf8("Einzelübersicht"));
    // The page label shares the second heading row, right-aligned, and appears only when there are
    // several pages.
    if (pageCount() > 1) {
        const QString label = pageLabel();
        t.moveTo(right - t.textWidth(label) - 3 * px, g.marginTop + rh + (rh - t.textHeight(label)) / 2.0);
        t.print(label);
    }
    for (size_t k = 0; k < shown.size(); ++k) {
        text(int(k) + 2, 0, shown[k].first);
        text(int(k) + 2, 1, shown[k].second);
    }
}

}  // namespace quorvan::print
