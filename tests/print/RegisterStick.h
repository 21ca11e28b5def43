#pragma once

// A new stick whose owner is set up (so that names are stored scrambled), with
// helpers to add classes, pupils, absences and calendar entries, and to draw a
// report onto an image at 15 twips per pixel as the screen page does.

#include "calendar/AbsenceRecord.h"
#include "core/AppContext.h"
#include "print/Preview.h"
#include "TestStick.h"

#include <QImage>

#include <array>

namespace quorvan::test {

// Lessons from Monday to Saturday.
using WeekLessons = std::array<int, 6>;
inline constexpr WeekLessons kMondayThursday{4, 0, 0, 6, 0, 0};

class RegisterStick {
public:
    RegisterStick();
    AppContext& ctx() { return *stick.ctx; }
    ScriptedPlatform& platform() { return stick.platform; }

    int addClass(const QString& name, const WeekLessons& lessons, const QDate& first, const QDate& last);
    // The class of the typical request: lessons on Monday and Thursday,
    // school year 01.08.2023 to 20.06.2024.
    int addStandardClass(const QString& name = QStringLiteral("FIS 23"));
    int addPupil(int classId, const QString& name, const QString& firstName);
    // count pupils "Schüler01, Vorname" ... of the class.
    void addPupils(int classId, int count);
    int addAbsence(const calendar::AbsenceRecord& r);
    int addEvent(const QString& name, int classId, const QDate& from, const QDate& to, int anfAmount = 0,
                 int endAmount = 0);

    TestStick stick;
};

// The page of a report drawn as the screen page draws it, at 15 twips per pixel.
QImage renderReport(print::Report& report, const print::PageSize& page, double zoom, double baseFont = 12.0);

// A4 in twips, as the PDF printer gives it.
inline constexpr print::PageSize kA4{11906, 16838};

}  // namespace quorvan::test
