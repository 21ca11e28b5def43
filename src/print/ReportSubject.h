#pragma once

// What a report is about, as the window that opens it knows it: the class, the
// pupil, the group of pupils, the period, and for the index card and the
// tabular list what the main window shows. Each report reads the members its
// print type names.

#include "print/DateRange.h"
#include "print/EvaluationScope.h"
#include "print/ListSnapshot.h"
#include "print/PupilPanelSnapshot.h"

namespace quorvan::print {

struct ReportSubject {
    int classId = 0;         // Klassenbuch, Unterrichtsausfall
    int pupilId = 0;         // Fehlzeitenauflistung; Karteikarte (0: a new pupil, an empty card)
    EvaluationScope scope;   // Fehlzeitendruck
    DateRange period;        // Fehlzeitendruck, Fehlzeitenauflistung, Unterrichtsausfall
    PupilPanelReader shownPanel;              // Karteikarte: the pupil panel at each drawing
    ListSnapshot list;                        // Tabellarische Auflistung
};

}  // namespace quorvan::print
