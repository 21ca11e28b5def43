/*
 * Shows an absence mark as the register draws it. setMark stores the mark and schedules a repaint.
 * paintEvent clears the widget, draws a one-pixel border, then maps twips to pixels so that
 * drawAbsenceMark draws into a kSideTwips square inside the border.
 */
#include "calendar/gui/MarkPreview.h"

#include "core/gui/Gui.h"

#include <QPainter>

namespace quorvan::calendar {

MarkPreview::MarkPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MarkPreview::setMark(const AbsenceMark& mark)
{
    mark_ = mark;
    update();
}

void MarkPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.translate(1, 1);
    p.scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
    MarkStyle style;
    style.lineColor = QColor(0, 0, 255);
    style.textColor = palette().color(QPalette::Text);
    style.fontFamily = font().family();
    style.fontPoints = font().pointSizeF() > 0 ? font().pointSizeF() : 8.25;
    style.twipsPerPixel = kTwipsPerPixel;
    drawAbsenceMark(p, QRectF(0, 0, kSideTwips, kSideTwips), mark_, style);
}

}  // namespace quorvan::calendar
