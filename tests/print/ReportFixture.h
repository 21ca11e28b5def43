#pragma once

// A stick for the period reports: classes with their timetable, pupils with a
// firm, absences and calendar entries, the German locale of the program, and
// helpers to draw a page and to read the absence reasons' IDs.

#include "RegisterStick.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace quorvan::test {

// Reasons of a new database, by ID.
enum Reason { Arzt = 1, Behoerde = 2, Betrieb = 3, Krankheit = 4, Familie = 5, Verkehr = 6, Unentschuldigt = 7 };

class ReportFixture : public ::testing::Test {
protected:
    ReportFixture();
    ~ReportFixture() override;

    AppContext& ctx() { return data.ctx(); }
    int addFirm(const QString& name, const QString& phone);
    void setFirm(int pupilId, int firmId);
    void setOccupation(int pupilId, int occupationId);
    int addOccupation(const QString& name);
    // An absence of a whole day.
    int wholeDay(int pupilId, const QDate& day, bool excused, int reason, const QString& text = QString());
    // A late arrival (anf) and/or early departure (end); lessons: the amount counts lessons.
    int partial(int pupilId, const QDate& day, int anf, bool anfLessons, bool anfExcused, int anfReason, int end = 0,
                bool endLessons = false, bool endExcused = false, int endReason = 0, const QString& text = QString());
    // A calendar entry with units of its own (true: lessons).
    int addEvent(const QString& name, int classId, const QDate& from, const QDate& to, int anf, bool anfLessons, int end,
                 bool endLessons, const QString& text = QString());

    RegisterStick data;

private:
    QLocale before_;
};

// Every page of a report drawn at the zoom; the report's pages as it counts them.
std::vector<QImage> renderAllPages(Report& report, const PageSize& page, double zoom = 1.0, double baseFont = 12.0);

// A4 landscape in twips.
inline constexpr PageSize kA4Landscape{16838, 11906};

}  // namespace quorvan::test
