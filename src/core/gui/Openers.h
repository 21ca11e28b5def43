#pragma once

// Windows that one part of the program opens in another: the reports from the
// tree's menus and the record panels, the letters and mails, the calendar's
// windows from the settings menu, the exchange windows. Each opener takes its
// subject as a typed value. The program sets them at start (wireWindows); an
// opener that is not set leaves its menu entry or button disabled.

#include "core/NodeKey.h"

#include <QString>

#include <functional>

class QTreeView;

namespace quorvan::calendar {
enum class CalendarMode;
}  // namespace quorvan::calendar

namespace quorvan {

class AppContext;

struct Openers {
    explicit Openers(AppContext&) {}

    // Print previews.
    std::function<void(int classId)> classRegister;
    std::function<void(int classId)> cancellationReport;
    std::function<void(int pupilId)> absenceListing;
    // The evaluation of a class, firm or occupation node, or of the pupils'
    // category node (all pupils).
    std::function<void(const NodeKey& group)> absenceEvaluation;
    // The index card of the pupil the record editor shows (0: a new pupil).
    std::function<void(int pupilId)> indexCard;
    // The main window's list as it shows it.
    std::function<void(const QTreeView& list)> tabularList;

    // Calendar windows of the settings menu and of the start.
    std::function<void(calendar::CalendarMode mode)> calendar;
    std::function<void()> holidaySettings;
    std::function<void()> birthdays;

    // Letters and mails from the standard template, to a firm or a pupil (or the pupil's firm).
    std::function<void(int firmId)> letterToFirm;
    std::function<void(int pupilId)> letterToPupil;
    std::function<void(int pupilId)> letterToPupilsFirm;
    // A letter to the pupil from a template of \Vorlagen\, by the template's path.
    std::function<void(int pupilId, const QString& templatePath)> templateLetterToPupil;
    std::function<void(int firmId)> mailToFirm;
    std::function<void(int pupilId)> mailToPupil;
    std::function<void(int pupilId)> mailToPupilsFirm;
    // The menu "&Extern": letters to a firm or pupil the teacher chooses, serial
    // letters, import and export.
    std::function<void()> letterToChosenFirm;
    std::function<void()> letterToChosenPupil;
    std::function<void()> serialLetters;
    std::function<void()> importData;
    std::function<void()> exportData;
    // The settings menu's iCalendar exchange: school holidays in, the calendar out.
    std::function<void()> holidayImport;
    std::function<void()> calendarExport;
};

}  // namespace quorvan
