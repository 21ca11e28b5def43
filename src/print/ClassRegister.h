#pragma once

// The class register ("Klassenbuch"): one page for one class with a row per
// pupil and a square cell per teaching day from a start date, the absence marks
// in the cells, the day headings with their kinds, red days without regular
// lessons and the signature line. Besides the drawing it holds the register's
// paging state and answers which cell a point of the page is in.

#include "AbsenceRecord.h"
#include "CalendarEvents.h"
#include "Preview.h"

#include <QDate>
#include <QRectF>
#include <QString>

#include <array>
#include <vector>

namespace quorvan {

class AppContext;
class ReasonList;

// The class as the register reads it.
struct RegisterClass {
    int id = 0;
    QString name;
    std::array<int, 8> lessons{};  // by weekday 1 = Sunday ... 7 = Saturday; Sunday always 0
    QDate firstDay;                 // ErsterSchultag (empty: today)
    QDate lastDay;                  // LetzterSchultag (empty: today + 15 days)

    bool isTeachingDay(const QDate& d) const;
    bool hasTeachingDay() const;
};

// Weekday counted 1 = Sunday ... 7 = Saturday.
int weekdayNumber(const QDate& d);

// Reads the class; a missing row reads as a class without lessons.
RegisterClass readRegisterClass(AppContext& ctx, int classId);
// Sum of the lessons from Monday to Saturday (the check before the register opens).
int weeklyLessons(const RegisterClass& c);

struct RegisterPupil {
    int id = 0;
    QString caption;  // "Name, Vorname"
    std::vector<AbsenceRecord> absences;
};

// One day column as last drawn on the screen page.
struct DayColumn {
    QDate date;
    QChar kind = QLatin1Char('D');  // D, F, V, H, G or A
    QString tag;                    // kind, ":" and the date as dd.mm.yyyy
    QString toolTip;
    QRectF label;                   // the day label, in twips of the page
};

inline constexpr const char* kOutsidePeriod = "Außerhalb des Zeitraums";
inline constexpr const char* kSignatureLine = "Datum:                        Unterschrift des Klassenlehrers:";
inline constexpr int kInitialDayCount = 11;

// The texts above the table: the class, the period of the days shown and the
// owner of the stick (the teacher who keeps the register).
struct RegisterHeading {
    QString klass;   // "Klasse: " + name
    QString period;  // "Zeitraum: " + first day + " bis " + last day; empty without days
    QString owner;   // "Lehrkraft: " + first name and name; empty while the stick has no owner
};

// A pupil's cell of one day as screen readers are told of it.
struct RegisterCell {
    QRectF rect;          // in twips of the screen page
    QString name;         // "Name, Vorname, Do 21.03.2024"
    QString description;  // the absence of the day, "keine Fehlzeit", and a day without lessons
};

// The absence of a record in words, e.g. "15 Minuten zu spät gekommen, entschuldigt: Krankheit".
QString absenceInWords(const AbsenceRecord& a, const ReasonList& reasons);

// First name and name of the stick's owner (row 0 of t_Passwort, stored as typed);
// empty when no owner has claimed the stick.
QString stickOwnerName(AppContext& ctx);

class ClassRegister : public Report {
public:
    ClassRegister(AppContext& ctx, int classId);

    PrintType type() const override { return PrintType::Klassenbuch; }
    PageFont pageFont() const override { return {12.0, true}; }
    // First activation: calendar entries, reasons, class, pupils with absences,
    // the initial start date.
    void load() override;
    void draw(DrawTarget& target, PageGeometry& geometry) override;
    void prepareForPrint() override { firstPupilRow_ = 1; }
    bool usesPagingButtons() const override { return true; }
    bool page(PagingRow row, int index) override;

    // Reloads after the absence dialog: class data and all pupils with their
    // absences (the row order returns to alphabetical).
    void reloadPupils();
    // Reloads the calendar entries after the entry dialog.
    void reloadEvents();

    int classId() const { return classId_; }
    const RegisterClass& schoolClass() const { return class_; }
    const std::vector<RegisterPupil>& pupils() const { return pupils_; }
    int pupilCount() const { return int(pupils_.size()); }

    QDate startDate() const { return startDate_; }
    void setStartDate(const QDate& d) { startDate_ = d; }
    int dayCount() const { return dayCount_; }
    void moreDays() { ++dayCount_; }
    void fewerDays()
    {
        if (dayCount_ > 1) --dayCount_;
    }
    int firstPupilRow() const { return firstPupilRow_; }
    void setFirstPupilRow(int row) { firstPupilRow_ = row; }

    // The start date of a class at a given day: the first school day when that
    // day is before it, 15 days before the last school day when it is after it,
    // otherwise the day itself.
    static QDate initialStartDate(const RegisterClass& c, const QDate& today);
    // btnJM(3): the start date that shows the last days of the school year.
    QDate lastDaysStartDate() const;

    // The dates of the day columns from the start date.
    std::vector<QDate> columnDates() const;
    // The heading printed in the top margin for the days of columnDates().
    RegisterHeading heading() const;

    // Latest drawing on the screen page.
    const std::vector<DayColumn>& columns() const { return columns_; }
    // The pupils' cells of the latest screen page, row by row, for screen readers.
    std::vector<RegisterCell> cells() const;
    const PageGeometry& geometry() const { return geometry_; }
    double cellSize() const { return cell_; }

    // Row and column of a point of the screen page: row 0 the heading, column 0
    // the names; nothing outside the table area.
    struct Hit {
        bool inside = false;
        int row = 0;
        int column = 0;
    };
    Hit hitTest(double x, double y) const;
    // 0-based index of the pupil shown in a row (1 ...), -1 when the row shows none.
    int pupilIndexAtRow(int row) const;
    // The name menu: "Nach &oben" / "Nach &unten" offered for the row.
    bool canMoveUp(int row) const;
    bool canMoveDown(int row) const;
    // Exchanges the pupil shown in the row with the one above (-1) or below (+1).
    bool movePupil(int row, int direction);

private:
    void drawColumn(DrawTarget& t, const PageGeometry& g, int index, const QDate& date, double cell,
                    std::vector<DayColumn>& out);
    void drawMarks(DrawTarget& t, const PageGeometry& g, const QDate& date, double x, double cell);
    QDate neighbourTeachingDay(const QDate& from, int step) const;
    void drawHeading(DrawTarget& t, const PageGeometry& g, const RegisterHeading& h);

    AppContext& ctx_;
    int classId_;
    RegisterClass class_;
    std::vector<EventRecord> events_;
    std::vector<RegisterPupil> pupils_;
    QString owner_;
    QDate startDate_;
    int dayCount_ = kInitialDayCount;
    int firstPupilRow_ = 1;

    std::vector<DayColumn> columns_;
    PageGeometry geometry_;
    double cell_ = 0;
};

}  // namespace quorvan
