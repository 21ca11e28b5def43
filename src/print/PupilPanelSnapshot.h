#pragma once

// What the main window's pupil panel shows at a moment, for the index card:
// the pupil it shows and the texts of its controls, unsaved edits included.

#include <QDate>
#include <QString>

namespace quorvan::print {

class PupilPanelSnapshot {
public:
    int pupilId = 0;         // the record the panel shows; 0 for a new, unsaved pupil
    QString name;            // txtDaten(3)
    QString firstName;       // txtDaten(4)
    QString className;       // cmbDaten(0), as displayed
    QString firmName;        // cmbDaten(1), as displayed (or typed)
    QString occupationName;  // cmbDaten(2), as displayed
    QString birthday;        // txtDaten(6), its text
    QDate from;              // DTPicker1(2)
    QDate to;                // DTPicker1(3)
    QString email;           // txtDaten(14)
    QString mobile;          // txtDaten(15)
    QString phone;           // txtDaten(16)
    QString street;          // txtDaten(17)
    QString postcode;        // txtDaten(18)
    QString town;            // txtDaten(19)
    QString pictureFile;     // txtDaten(5): the picture's file name in Bilder
};

}  // namespace quorvan::print
