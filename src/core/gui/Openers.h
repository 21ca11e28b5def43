#pragma once

// Windows that one subsystem opens in another (the class register from the tree,
// the absence dialog from the register, ...). The program wires them at start;
// an opener that is not set leaves its menu entry disabled.

#include <QString>

#include <functional>

namespace quorvan {

class AppContext;

struct Openers {
    explicit Openers(AppContext&) {}

    // Subjects are passed in ctx.handOver before the call, as the windows expect.
    std::function<void()> classRegister;        // selectedClassId
    std::function<void()> absenceListing;       // printPupilId
    std::function<void()> absenceEvaluation;    // evaluationScopeKind / evaluationScopeId
    std::function<void()> indexCard;            // karteikartePupilKey
    std::function<void()> cancellationReport;   // selectedClassId
    std::function<void()> tabularList;
    std::function<void()> absenceDialog;        // selectedPupilId, presetAbsenceDate, presetReasonPosition
    std::function<void()> eventDialog;          // eventDialogMode, eventDialogDate, selectedDays
    std::function<void()> calendar;             // calendarMode
    std::function<void()> letterToFirm;         // evaluationScopeId (the firm of the tree's firm menu)
    std::function<void()> letterToPupil;        // selectedPupilId
    std::function<void()> letterToPupilsFirm;   // selectedPupilId: the pupil's firm
    std::function<void(const QString&)> templateLetterToPupil;  // selectedPupilId; caption of a \Vorlagen\ template
    std::function<void()> mailToFirm;           // evaluationScopeId
    std::function<void()> mailToPupil;          // selectedPupilId
    std::function<void()> mailToPupilsFirm;     // selectedPupilId: the pupil's firm
    std::function<void()> serialLetters;
    std::function<void()> importData;
    std::function<void()> exportData;
};

}  // namespace quorvan
