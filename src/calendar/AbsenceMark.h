#pragma once

// The absence mark: the small drawing with which the class register shows a
// pupil's absence in a day cell and the absence dialog previews it. Drawn onto a
// painter whose coordinate system is in twips.

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace quorvan::calendar {

struct AbsenceRecord;
class ReasonList;

// What the mark shows.
struct AbsenceMark {
    bool wholeDay = false;
    int anfAmount = 0;
    bool anfLessons = false;
    bool anfExcused = false;
    QString anfCode;  // KZ of the late-arrival (whole-day) reason
    int endAmount = 0;
    bool endLessons = false;
    bool endExcused = false;
    QString endCode;  // KZ of the early-departure reason
};

// The mark of a stored record, with the codes looked up in the reason list.
AbsenceMark markOf(const AbsenceRecord& record, const ReasonList& reasons);

struct MarkStyle {
    QColor lineColor = Qt::black;
    QColor textColor = Qt::black;
    QString fontFamily = QStringLiteral("Arial");
    double fontPoints = 8.0;
    // Twips per device pixel: the offsets (3 pixels) and the line width (2 pixels)
    // are given in pixels. 15 on the screen; 1440 / dpi on a printer.
    double twipsPerPixel = 15.0;
    // Lower the font size for the amounts, 1 point at a time, until "hMin" is at
    // most a quarter cell high and "hmin" at most half a cell wide (not below 3).
    bool fitAmountFont = false;
};

// Draws the mark into the square cell (in twips): a vertical line for a whole
// day, a cross for a late arrival or early departure, the reason letters of
// excused absences in the left quarters and the amounts with their units in the
// right half. Nothing for a mark without absence. The painter's state is kept.
void drawAbsenceMark(QPainter& painter, const QRectF& cellTwips, const AbsenceMark& mark,
                     const MarkStyle& style = MarkStyle());

}  // namespace quorvan::calendar
