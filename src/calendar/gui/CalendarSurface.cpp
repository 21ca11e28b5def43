/*
 * Shows the picture the calendar window draws and emits each mouse press with its position in
 * twips. A new picture raises the generation counter, which the accessibility interface compares
 * to know when to ask for the day cells again.
 */
#include "calendar/gui/CalendarSurface.h"

#include "calendar/gui/CalendarSurfaceAccessible.h"
#include "core/gui/Gui.h"

#include <QMouseEvent>
#include <QPainter>

namespace quorvan::calendar {

CalendarSurface::CalendarSurface(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PIC"));
    // Opaque painting: paintEvent covers the widget itself, with the window colour until a picture
    // is set.
    setAttribute(Qt::WA_OpaquePaintEvent);
    installCalendarSurfaceAccessibility();
}

void CalendarSurface::setPicture(const QImage& picture)
{
    picture_ = picture;
    ++generation_;
    update();
}

void CalendarSurface::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (picture_.isNull())
        p.fillRect(rect(), palette().window());
    else
        p.drawImage(0, 0, picture_);
}

void CalendarSurface::mousePressEvent(QMouseEvent* e)
{
    const QPointF at = e->position() * double(kTwipsPerPixel);
    Q_EMIT pressed(e->button(), e->modifiers(), at, e->globalPosition().toPoint());
}

}  // namespace quorvan::calendar
