/*
 * Fills the eleven colour slots with fixed defaults and maps slot numbers to the names the colour
 * dialog shows.
 */
#include "calendar/CalendarColours.h"

namespace quorvan::calendar {

void CalendarColours::setDefaults()
{
    // The colours are listed in slot order, so the first is slot 1, MonatsKopf, and the last is
    // slot 11, Unterrichtsausfall.
    colours_ = {QColor(0, 0, 140),   QColor(0, 0, 170),     QColor(0, 0, 0),   QColor(200, 200, 0),
                QColor(240, 240, 240), QColor(0, 0, 0),     QColor(0, 0, 80),  QColor(0, 0, 50),
                QColor(0, 200, 255), QColor(200, 200, 200), QColor(233, 244, 94)};
}

QString CalendarColours::slotName(int slot)
{
    static const char* const kNames[kSlots] = {"MonatsKopfFarbe",
                                               "MonatsRasterFarbe",
                                               "Nicht belegt",
                                               "HinterGrundFarbe",
                                               "MonatsTextFarbe",
                                               "StrichFarbe",
                                               "FarbeKalenderWochen",
                                               "FarbeWochenTage",
                                               "MarkierungsFarbe",
                                               "Generelle freie Tage /Geb.Tage",
                                               "Unterrichtsausfall für eine Klasse"};
    // Slots count from 1, so slot 1 reads kNames[0]; any number outside 1..11 gives an empty name.
    if (slot < 1 || slot > kSlots) return QString();
    return QString::fromUtf8(kNames[slot - 1]);
}

}  // namespace quorvan::calendar
