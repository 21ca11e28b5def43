#pragma once

// The page preview's widget-free parts: the zoom rules and the page shadow. It
// brings the print types, the page geometry and the report interface along.

#include "print/PageGeometry.h"
#include "print/PrintType.h"
#include "print/Report.h"

#include <QSizeF>
#include <QString>

class QPainter;
class QRect;

namespace quorvan::print {

// The zoom list of the preview, in its order.
inline constexpr const char* kZoomPageWidth = "Seitenbreite";
inline constexpr const char* kZoomWholePage = "Ganze Seite";
QStringList zoomList();

// The number a text begins with (blanks skipped, sign and decimal point allowed), 0 when none.
double leadingNumber(const QString& text);

// The zoom factor of a zoom text: its leading number / 100, or for "Seitenbreite"
// the container width / page width and for any other text ("Ganze Seite") the
// smaller of width and height ratios, each times 0.95.
double zoomFromText(const QString& text, const QSizeF& containerTwips, const PageSize& printerPage);

// The free zoom entry when the zoom box loses the focus: accepted with the text
// to show (a number without "%" is completed), or refused with the message.
struct ZoomEntry {
    bool accepted = false;
    QString text;
};
ZoomEntry checkZoomEntry(const QString& text);
inline constexpr const char* kMsgZoomRange = "Der Prozentwert für die Ansicht muss zwischen 10% und 200% liegen.";

// DrawPageShadow: the soft 26-pixel shadow along the bottom and right edges of
// the page (given in pixels of the container), dark next to the page.
void drawPageShadow(QPainter& painter, const QRect& pagePixels);

}  // namespace quorvan::print
