/*
 * Draws a class register grid for one class. It has a column for each teaching day from a start
 * date and a row for each pupil below a heading row, with absence marks in the cells and a heading
 * and signature line around the grid. Red fills mark holidays, free or cancelled days and days
 * outside the class's school period. load reads the calendar entries, reason list, class, pupils
 * with their absences and the teacher's name; it must run before draw, since the start date comes
 * from the class's school period. page moves the start date or the first visible pupil, a later
 * draw lays the grid out anew, and a draw on screen stores the column list, geometry and cell size
 * that cells and hitTest work from.
 */
#include "ClassRegister.h"

#include "AbsenceMark.h"
#include "AbsenceReasons.h"
#include "AppContext.h"
#include "DataAccess.h"
#include "DrawTarget.h"
#include "Holidays.h"
#include "Recordset.h"

#include <algorithm>
#include <cmath>

namespace quorvan {

namespace {

const QColor kRed(255, 0, 0);

// Far enough to pass any gap between two teaching days.
constexpr int kMaxDaySearch = 3700;

QString dayText(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

}  // namespace

// Converts Qt's Monday 1 ... Sunday 7 to Sunday 1, Monday 2 ... Saturday 7, the index of
// RegisterClass::lessons.
int weekdayNumber(const QDate& d) { return d.dayOfWeek() % 7 + 1; }

bool RegisterClass::isTeachingDay(const QDate& d) const
{
    // An invalid date is no teaching day.
    return d.isValid() && lessons[size_t(weekdayNumber(d))] > 0;
}

bool RegisterClass::hasTeachingDay() const { return weeklyLessons(*this) > 0; }

int weeklyLessons(const RegisterClass& c)
{
    int sum = 0;
    // Only Monday to Saturday count, and negative entries count as zero.
    for (int day = 2; day <= 7; ++day) sum += std::max(0, c.lessons[size_t(day)]);
    return sum;
}

RegisterClass readRegisterClass(AppContext& ctx, int classId)
{
    RegisterClass c;
    c.id = classId;
    const QDate today = ctx.today();
    Recordset rs(ctx.db, selectByIdSql(Tables::Klasse) + QString::number(classId));
    // An unknown class keeps an empty name and the default lessons.
    if (!rs.eof()) {
        c.name = ctx.scrambler.fieldText(rs, QStringLiteral("Name"));
        static const char* const kDays[] = {"MO", "DI", "MI", "DO", "FR", "SA"};
        for (int i = 0; i < 6; ++i) c.lessons[size_t(i + 2)] = rs.value(QLatin1String(kDays[i])).toInt();
        c.firstDay = rs.value(QStringLiteral("ErsterSchultag")).toDate();
        c.lastDay = rs.value(QStringLiteral("LetzterSchultag")).toDate();
    }
    // Missing school dates fall back to today and to 15 days later, each on its own.
    if (!c.firstDay.isValid()) c.firstDay = today;
    if (!c.lastDay.isValid()) c.lastDay = today.addDays(15);
    return c;
}

// Builds the tooltip text of one absence. An excused whole day with reason "Krank" plus 2 lessons
// late gives "ganzen Tag gefehlt, entschuldigt: Krank; 2 Unterrichtsstunden zu spät gekommen"; an
// absence with no parts gives an empty text.
QString absenceInWords(const AbsenceRecord& a, const ReasonList& reasons)
{
    auto excuse = [&](bool excused, int reasonId) -> QString {
        if (!excused) return QStringLiteral(", nicht entschuldigt");
        const ReasonEntry* r = reasons.at(reasons.positionOf(reasonId));
        // A reason that is not found or has a blank name still reads as excused, just without a
        // name.
        if (!r || r->name.trimmed().isEmpty()) return QStringLiteral(", entschuldigt");
        return QStringLiteral(", entschuldigt: ") + r->name.trimmed();
    };
    auto amount = [](int n, bool lessons) -> QString {
        return QString::number(n) + (lessons ? QStringLiteral(" Unterrichtsstunden") : QStringLiteral(" Minuten"));
    };
    QStringList parts;
    // A whole-day absence is worded with the start's excuse and reason.
    if (a.wholeDay) parts << QStringLiteral("ganzen Tag gefehlt") + excuse(a.anfExcused, a.anfReasonId);
    if (a.anfAmount > 0)
        parts << amount(a.anfAmount, a.anfLessons) + QStringLiteral(" zu spät gekommen") +
                     (a.wholeDay ? QString() : excuse(a.anfExcused, a.anfReasonId));
    if (a.endAmount > 0)
        parts << amount(a.endAmount, a.endLessons) + QStringLiteral(" zu früh gegangen") +
                     excuse(a.endExcused, a.endReasonId);
    return parts.join(QStringLiteral("; "));
}

QString stickOwnerName(AppContext& ctx)
{
    // The owner is held in the row with ID 0.
    Recordset rs(ctx.db, QStringLiteral("SELECT BesitzerVorname, BesitzerName FROM t_Passwort WHERE ID = 0"));
    if (rs.eof()) return QString();
    const QString first = rs.value(0).toString().trimmed();
    const QString name = rs.value(1).toString().trimmed();
    // Trimmed again, so a missing first or last name leaves no stray space.
    return QString(first + QLatin1Char(' ') + name).trimmed();
}

ClassRegister::ClassRegister(AppContext& ctx, int classId) : ctx_(ctx), classId_(classId) {}

void ClassRegister::load()
{
    // Order matters: reloadPupils reads class_, whose first and last school days initialStartDate
    // needs.
    reloadEvents();
    reloadPupils();
    owner_ = stickOwnerName(ctx_);
    startDate_ = initialStartDate(class_, ctx_.today());
}

RegisterHeading ClassRegister::heading() const
{
    RegisterHeading h;
    h.klass = QStringLiteral("Klasse: ") + class_.name.trimmed();
    const auto dates = columnDates();
    // The period shows the dates actually in the columns, not the class's school period, and stays
    // empty when there are none.
    if (!dates.empty())
        h.period = QStringLiteral("Zeitraum: ") + dayText(dates.front()) + QStringLiteral(" bis ") + dayText(dates.back());
    if (!owner_.isEmpty()) h.owner = QStringLiteral("Lehrkraft: ") + owner_;
    return h;
}

void ClassRegister::drawHeading(DrawTarget& t, const PageGeometry& g, const RegisterHeading& h)
{
    // Two lines ending 6 pixels above the table: the class (bold) and the owner on
    // the left, the period on the right of the first line, or of the second where
    // the class name leaves no room for it.
    const double px = t.pixel();
    const double lineHeight = t.textHeight(QStringLiteral("Äg"));
    const double second = g.marginTop - 6 * px - lineHeight;
    const double first = second - lineHeight;
    const double left = g.marginLeft;
    const double right = g.pageWidth - g.marginRight;
    const bool bold = t.bold();

    t.setBold(false);
    // The period is measured in the normal weight it is printed in, the class name in bold.
    const double periodWidth = t.textWidth(h.period);
    t.setBold(true);
    // The period stays on the first line when the bold class name, a 12-pixel gap and the period
    // fit across the width.
    const bool periodOnFirst = h.period.isEmpty() || left + t.textWidth(h.klass) + 12 * px <= right - periodWidth;
    double classRoom = right - left;
    // When the period shares the first line, the class name loses its width plus the gap.
    if (periodOnFirst && !h.period.isEmpty()) classRoom -= periodWidth + 12 * px;
    t.moveTo(left, first);
    t.print(fitText(t, h.klass, classRoom));
    t.setBold(false);
    if (!h.owner.isEmpty()) {
        double ownerRoom = right - left;
        // When the period moved to the second line, the owner loses its width plus the gap
        // instead.
        if (!periodOnFirst) ownerRoom -= periodWidth + 12 * px;
        t.moveTo(left, second);
        t.print(fitText(t, h.owner, ownerRoom));
    }
    if (!h.period.isEmpty()) {
        t.moveTo(right - periodWidth, periodOnFirst ? first : second);
        t.print(h.period);
    }
    // Restores the caller's weight.
    t.setBold(bold);
}

void ClassRegister::reloadEvents()
{
    events_.clear();
    // General entries (KlassenID 0) and the class's own ones; drawColumn tells them apart by
    // classId.
    Recordset rs(ctx_.db, selectWhereSql(Tables::Event) + QStringLiteral("KlassenID = 0 OR KlassenID = ") +
                              QString::number(classId_));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) events_.push_back(eventFromRow(ctx_.scrambler, rs));
}

void ClassRegister::reloadPupils()
{
    // The reason list is reloaded first because the marks and tooltips look reasons up in it.
    ctx_.service<ReasonList>().loadReasonList();
    class_ = readRegisterClass(ctx_, classId_);
    pupils_.clear();
    const auto names = readNameList(ctx_.db, ctx_.scrambler, Tables::Schueler,
                                    QStringLiteral("WHERE KlassenID = ") + QString::number(classId_));
    auto absences = readAbsencesOfClass(ctx_.db, classId_);
    for (const auto& n : names) {
        RegisterPupil p;
        p.id = n.id;
        p.caption = n.caption;
        // A pupil's absences are moved out of the map; pupils without any keep an empty list.
        if (auto it = absences.find(n.id); it != absences.end()) p.absences = std::move(it->second);
        pupils_.push_back(std::move(p));
    }
}

QDate ClassRegister::initialStartDate(const RegisterClass& c, const QDate& today)
{
    // A today of 10.07 after a school period ending 30.06 gives 15.06, and a today inside the
    // period is kept.
    if (today < c.firstDay) return c.firstDay;
    if (today > c.lastDay) return c.lastDay.addDays(-15);
    return today;
}

QDate ClassRegister::lastDaysStartDate() const
{
    // At most five teaching days are counted back, fewer when fewer columns are shown.
    int n = dayCount_ < 5 ? dayCount_ : 5;
    QDate e = class_.lastDay.addDays(1);
    // Counting starts one day past the last school day and steps back. For a Monday-to-Friday
    // class whose last day is a Friday, with five columns, Friday to Monday are counted and the
    // Sunday before is returned, from which columnDates finds the Monday. The guard stops the
    // search when too few teaching days are found.
    for (int guard = 0; n > 0 && guard < kMaxDaySearch; ++guard) {
        if (class_.isTeachingDay(e)) --n;
        e = e.addDays(-1);
    }
    return e;
}

QDate ClassRegister::neighbourTeachingDay(const QDate& from, int step) const
{
    QDate d = from;
    for (int guard = 0; guard < kMaxDaySearch; ++guard) {
        d = d.addDays(step);
        if (class_.isTeachingDay(d)) return d;
    }
    // When no teaching day lies within the guard, the date is returned unchanged.
    return from;
}

std::vector<QDate> ClassRegister::columnDates() const
{
    std::vector<QDate> dates;
    // A class without lessons gives no columns instead of running every search to its guard.
    if (!class_.hasTeachingDay() || !startDate_.isValid()) return dates;
    // Starting a day early lets startDate_ itself be the first column when it is a teaching day;
    // otherwise the next teaching day is.
    QDate d = startDate_.addDays(-1);
    // Columns may run past the class's last school day; only dayCount_ limits them.
    for (int i = 0; i < dayCount_; ++i) {
        d = neighbourTeachingDay(d, 1);
        dates.push_back(d);
    }
    return dates;
}

bool ClassRegister::page(PagingRow row, int index)
{
    const int n = pupilCount();
    // The JM row pages through dates and returns false when the start already is at the first or
    // last school day; the other rows page through pupils and return true even when nothing moves.
    if (row == PagingRow::JM) {
        switch (index) {
        case 0: startDate_ = class_.firstDay; return true;
        case 1:
            if (startDate_ <= class_.firstDay) return false;
            startDate_ = neighbourTeachingDay(startDate_, -1);
            return true;
        case 2:
            if (startDate_ >= class_.lastDay) return false;
            startDate_ = neighbourTeachingDay(startDate_, 1);
            return true;
        case 3: startDate_ = lastDaysStartDate(); return true;
        default: return false;
        }
    }
    switch (index) {
    // Puts the last pupil in the first row; with no pupils it stays 1.
    case 0: firstPupilRow_ = std::max(1, n); return true;
    case 1:
        // Shows later pupils, one step at a time, until the last pupil is in the first row.
        if (firstPupilRow_ < n) ++firstPupilRow_;
        return true;
    case 2:
        if (firstPupilRow_ > 1) --firstPupilRow_;
        return true;
    case 3: firstPupilRow_ = 1; return true;
    default: return false;
    }
}

void ClassRegister::draw(DrawTarget& t, PageGeometry& g)
{
    const double px = t.pixel();
    const int n = pupilCount();
    const int days = dayCount_;

    // Signature line under the table.
    g.marginBottom = 2000.0 * g.zoom;
    const bool bold = t.bold();
    t.setBold(true);
    // The bottom margin is fixed at 2000 units times the zoom, and the signature line sits a third
    // of the way into it.
    t.moveTo(g.marginLeft, g.pageHeight - g.marginBottom + g.marginBottom / 3.0);
    t.print(QLatin1String(kSignatureLine));
    t.setBold(bold);

    double nameWidth = t.textWidth(QStringLiteral("Name, Vorname"));
    for (const auto& p : pupils_) nameWidth = std::max(nameWidth, t.textWidth(p.caption));
    // The name column fits the widest caption or the heading, plus a 6-pixel gap.
    g.nameColumnWidth = nameWidth + 6 * px;

    const double tableRight = g.pageWidth - g.marginRight;
    const double tableBottom = g.pageHeight - g.marginBottom;
    // Cells are square: the smaller of the width per day and the height per row, counting the
    // heading row, and at least 1. A table 5000 units wide for 10 days and 6000 high for 19 pupils
    // plus heading gives min(500, 300) = 300.
    const double cell = std::max(
        1.0, std::min((tableRight - g.marginLeft - g.nameColumnWidth) / days, (tableBottom - g.marginTop) / (n + 1)));
    g.rowHeight = cell;
    g.columnWidth = cell;

    drawHeading(t, g, heading());

    std::vector<DayColumn> columns;
    const auto dates = columnDates();
    // Columns are drawn before the grid, so their red fills lie under the lines.
    for (int i = 0; i < int(dates.size()); ++i) drawColumn(t, g, i, dates[size_t(i)], cell, columns);

    // The grid.
    const double namesRight = g.marginLeft + g.nameColumnWidth;
    // The frame is thickest, the name and heading separators medium and the other lines thin; row
    // lines continue to the bottom even below the last pupil.
    t.setLineWidth(3);
    t.rectangle(QRectF(QPointF(g.marginLeft, g.marginTop), QPointF(tableRight, tableBottom)));
    t.setLineWidth(2);
    t.line(namesRight, g.marginTop, namesRight, tableBottom);
    t.line(g.marginLeft, g.marginTop + cell, tableRight, g.marginTop + cell);
    t.setLineWidth(1);
    for (int k = 2; g.marginTop + k * cell <= tableBottom; ++k)
        t.line(g.marginLeft, g.marginTop + k * cell, tableRight, g.marginTop + k * cell);
    for (int k = 1; k < days; ++k) t.line(namesRight + k * cell, g.marginTop, namesRight + k * cell, tableBottom);

    // The names, each centred in its row.
    auto printName = [&](int row, const QString& text) {
        const double top = g.marginTop + row * cell;
        t.moveTo(g.marginLeft + 4 * px, top + (cell - t.textHeight(text)) / 2.0);
        t.print(text);
    };
    printName(0, QStringLiteral("Name, Vorname"));
    // Rows start at firstPupilRow_, so pupil i lands in screen row i - firstPupilRow_ + 1.
    for (int i = std::max(1, firstPupilRow_); i <= n; ++i) printName(i - firstPupilRow_ + 1, pupils_[size_t(i - 1)].caption);

    // The screen page keeps its layout for the mouse; printing leaves it alone.
    if (!t.isPrinter()) {
        columns_ = std::move(columns);
        geometry_ = g;
        cell_ = cell;
    }
}

void ClassRegister::drawColumn(DrawTarget& t, const PageGeometry& g, int index, const QDate& date, double cell,
                               std::vector<DayColumn>& out)
{
    const double x = g.marginLeft + g.nameColumnWidth + index * cell;
    const double tableBottom = g.pageHeight - g.marginBottom;
    // The heading cell and the full-height column are the two areas a day can fill in red and
    // report as its label.
    const QRectF heading(x, g.marginTop, cell, cell);
    const QRectF column(x, g.marginTop, cell, tableBottom - g.marginTop);

    drawMarks(t, g, date, x, cell);

    DayColumn c;
    c.date = date;
    c.label = heading;
    QRectF red;
    auto& holidays = ctx_.service<Holidays>();
    const EventRecord* first = nullptr;
    bool general = false;
    // The first covering entry in events_ order decides the kind, tooltip and red area; a general
    // entry among them only turns the kind to G.
    for (const auto& e : events_) {
        if (e.from <= date && date <= e.to) {
            if (!first) first = &e;
            if (e.classId == 0) general = true;
        }
    }
    // A holiday takes precedence over any entry, and an entry over the day lying outside the
    // school period.
    if (holidays.getHolidayWeight(date) != 0.0f) {
        c.kind = QLatin1Char('F');
        c.label = column;
        c.toolTip = holidays.getHolidayName(date);
        red = column;
    } else if (first) {
        // An entry with a start or end amount cancels part of the day (H) and reddens only the
        // heading cell; otherwise the whole day is free (V) and the whole column turns red.
        const bool partial = first->anfAmount != 0 || first->endAmount > 0;
        c.kind = partial ? QLatin1Char('H') : QLatin1Char('V');
        c.label = partial ? heading : column;
        red = c.label;
        if (general) c.kind = QLatin1Char('G');
        c.toolTip = first->name;
    } else if (date < class_.firstDay || date > class_.lastDay) {
        c.kind = QLatin1Char('A');
        c.label = column;
        c.toolTip = QString::fromUtf8(kOutsidePeriod);
        red = column;
    }
    // The tag joins the kind and the date with a colon.
    c.tag = QString(c.kind) + QLatin1Char(':') + dayText(date);
    if (!red.isNull()) t.fillRect(red, kRed);

    // Date and weekday in the heading cell, not bold, smaller while the date is too wide.
    const double size = t.fontSize();
    const bool bold = t.bold();
    t.setBold(false);
    const QString dd = date.toString(QStringLiteral("dd.MM."));
    while (t.textWidth(dd) >= cell && t.fontSize() >= 2) t.setFontSize(t.fontSize() - 1);
    const QString wd = weekdayShortName(weekdayNumber(date));
    const double h = t.textHeight(dd);
    // The date is centred in the top half and the weekday in the bottom half, both placed by the
    // date's height.
    t.moveTo(x + (cell - t.textWidth(dd)) / 2.0, g.marginTop + (cell / 2.0 - h) / 2.0);
    t.print(dd);
    t.moveTo(x + (cell - t.textWidth(wd)) / 2.0, g.marginTop + cell / 2.0 + (cell / 2.0 - h) / 2.0);
    t.print(wd);
    t.setFontSize(size);
    t.setBold(bold);

    out.push_back(std::move(c));
}

void ClassRegister::drawMarks(DrawTarget& t, const PageGeometry& g, const QDate& date, double x, double cell)
{
    MarkStyle style;
    style.lineColor = Qt::black;
    style.textColor = Qt::black;
    style.fontPoints = 8.0 * g.zoom;
    style.twipsPerPixel = t.pixel();
    style.fitAmountFont = true;
    const auto& reasons = ctx_.service<ReasonList>();
    const int n = pupilCount();
    // Only visible pupil rows, from firstPupilRow_ on, get marks, and every absence of the day is
    // drawn into the same cell.
    for (int i = std::max(1, firstPupilRow_); i <= n; ++i) {
        const int row = i - firstPupilRow_ + 1;
        for (const auto& a : pupils_[size_t(i - 1)].absences) {
            if (a.date != date) continue;
            drawAbsenceMark(t.painter(), QRectF(x, g.marginTop + row * cell, cell, cell), markOf(a, reasons), style);
        }
    }
}

std::vector<RegisterCell> ClassRegister::cells() const
{
    std::vector<RegisterCell> out;
    const PageGeometry& g = geometry_;
    const double cell = cell_;
    // There are no cells before a screen drawing has stored a cell size.
    if (cell <= 0) return out;
    const double tableBottom = g.pageHeight - g.marginBottom;
    const auto& reasons = ctx_.service<ReasonList>();
    for (int i = std::max(1, firstPupilRow_); i <= pupilCount(); ++i) {
        const int row = i - firstPupilRow_ + 1;
        const double top = g.marginTop + row * cell;
        if (top + cell > tableBottom + 1) break;  // rows below the page's table are not shown
        const RegisterPupil& p = pupils_[size_t(i - 1)];
        for (size_t c = 0; c < columns_.size(); ++c) {
            const DayColumn& day = columns_[c];
            RegisterCell rc;
            rc.rect = QRectF(g.marginLeft + g.nameColumnWidth + double(c) * cell, top, cell, cell);
            rc.name = p.caption + QStringLiteral(", ") + weekdayShortName(weekdayNumber(day.date)) + QLatin1Char(' ') +
                      dayText(day.date);
            QStringList words;
            for (const auto& a : p.absences)
                if (a.date == day.date) {
                    const QString w = absenceInWords(a, reasons);
                    if (!w.isEmpty()) words << w;
                }
            // The day's absences are joined, and a day kind adds its tooltip, as in "keine
            // Fehlzeit; Feiertag: " followed by the holiday's name.
            rc.description = words.isEmpty() ? QStringLiteral("keine Fehlzeit") : words.join(QStringLiteral("; "));
            switch (day.kind.unicode()) {
            case 'F': rc.description += QStringLiteral("; Feiertag: ") + day.toolTip; break;
            case 'V':
            case 'G': rc.description += QStringLiteral("; unterrichtsfrei: ") + day.toolTip; break;
            case 'H': rc.description += QStringLiteral("; Unterrichtsausfall: ") + day.toolTip; break;
            case 'A': rc.description += QStringLiteral("; ") + day.toolTip; break;
            default: break;
            }
            out.push_back(std::move(rc));
        }
    }
    return out;
}

ClassRegister::Hit ClassRegister::hitTest(double x, double y) const
{
    Hit h;
    const PageGeometry& g = geometry_;
    // Points outside the table give the default hit.
    if (x < g.marginLeft || x > g.pageWidth - g.marginRight || y < g.marginTop || y > g.pageHeight - g.marginBottom)
        return h;
    // The cell size is rounded to whole units; a zero result gives the default hit.
    const long cell = std::lround(cell_);
    if (cell <= 0) return h;
    h.inside = true;
    // Integer division of rounded distances: with a cell of 300, a point 650 below the top is in
    // row 2, and row 0 is the heading.
    h.row = int(std::lround(y - g.marginTop) / cell);
    if (x < g.marginLeft + g.nameColumnWidth)
        h.column = 0;
    else
        h.column = int(std::lround(x - g.marginLeft - g.nameColumnWidth) / cell) + 1;
    return h;
}

int ClassRegister::pupilIndexAtRow(int row) const
{
    if (row < 1) return -1;
    // With firstPupilRow_ 3, screen row 2 shows pupil 4, index 3.
    const int p = row + firstPupilRow_ - 1;  // 1-based
    return p >= 1 && p <= pupilCount() ? p - 1 : -1;
}

bool ClassRegister::canMoveUp(int row) const { return row > 1 && pupilIndexAtRow(row) >= 0; }

bool ClassRegister::canMoveDown(int row) const
{
    // The last shown row is pupilCount - firstPupilRow_ + 1, which has no pupil below it to swap
    // with.
    return row < pupilCount() - firstPupilRow_ + 1 && pupilIndexAtRow(row) >= 0;
}

bool ClassRegister::movePupil(int row, int direction)
{
    // Moving up needs a pupil below the first row, and moving down a pupil above the last shown
    // row.
    if (direction < 0 ? !canMoveUp(row) : !canMoveDown(row)) return false;
    const int p = pupilIndexAtRow(row);
    const int q = p + (direction < 0 ? -1 : 1);
    if (q < 0 || q >= pupilCount()) return false;
    // Only the order of pupils_ changes; the next reloadPupils rebuilds the list from the
    // database.
    std::swap(pupils_[size_t(p)], pupils_[size_t(q)]);
    return true;
}

}  // namespace quorvan
