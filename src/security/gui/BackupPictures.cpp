/*
 * Draws the backup dialog's stick, hard disk and arrow pictures at any size. Every coordinate is a
 * fraction of the target rectangle's width or height. The draw functions save and restore the
 * painter, so they can paint into a caller's painter. The pixmap functions hand each of them a
 * transparent pixmap of the requested size through paintPixmap.
 */
#include "security/gui/BackupPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace quorvan::security {

void drawStickPicture(QPainter& p, const QRect& r)
{
    // save and restore bracket every change of pen, brush and render hint, so the caller's painter
    // comes back as it was.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = r.width();
    const qreal h = r.height();
    // Body lying across, plug on the right.
    const QRectF body(r.left() + w * 0.06, r.top() + h * 0.32, w * 0.66, h * 0.36);
    // The plug starts at the body's right edge and shares its centre line. The body spans 0.32 to
    // 0.68 of h and the plug 0.39 to 0.61, both centred at 0.50. Across, the body ends at 0.72 of
    // w and the plug at 0.96.
    const QRectF plug(body.right(), r.top() + h * 0.39, w * 0.24, h * 0.22);
    // The outline grows with the picture but never drops below one pixel: 2 at w = 96, still 1 at
    // w = 32.
    p.setPen(QPen(QColor(90, 90, 90), qMax<qreal>(1.0, w / 48)));
    p.setBrush(QColor(200, 200, 205));
    // The plug is drawn before the body, whose outline then lies over the seam between them.
    p.drawRect(plug);
    p.setBrush(QColor(60, 60, 60));
    // Two dark contacts, starting at 0.3 and at 0.6 of the plug's width.
    p.drawRect(QRectF(plug.left() + plug.width() * 0.3, plug.top() + plug.height() * 0.25, plug.width() * 0.18,
                      plug.height() * 0.2));
    p.drawRect(QRectF(plug.left() + plug.width() * 0.6, plug.top() + plug.height() * 0.25, plug.width() * 0.18,
                      plug.height() * 0.2));
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, QColor(70, 120, 200));
    g.setColorAt(1, QColor(25, 60, 130));
    p.setBrush(g);
    p.drawRoundedRect(body, h * 0.06, h * 0.06);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    // A half-transparent white label on the body, set in from its left edge.
    p.drawRoundedRect(QRectF(body.left() + body.width() * 0.12, body.top() + body.height() * 0.25,
                             body.width() * 0.5, body.height() * 0.5),
                      h * 0.03, h * 0.03);
    p.restore();
}

void drawDiskPicture(QPainter& p, const QRect& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = r.width();
    const qreal h = r.height();
    const QRectF box(r.left() + w * 0.08, r.top() + h * 0.18, w * 0.84, h * 0.64);
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0, QColor(225, 225, 230));
    g.setColorAt(1, QColor(150, 150, 160));
    p.setPen(QPen(QColor(80, 80, 80), qMax<qreal>(1.0, w / 48)));
    p.setBrush(g);
    p.drawRoundedRect(box, h * 0.06, h * 0.06);
    // Platter and arm.
    const QPointF c(box.left() + box.width() * 0.42, box.center().y());
    const qreal rad = box.height() * 0.38;
    p.setBrush(QColor(180, 185, 200));
    p.drawEllipse(c, rad, rad);
    p.setBrush(QColor(110, 110, 120));
    p.drawEllipse(c, rad * 0.18, rad * 0.18);
    // The arm is at least 2 pixels wide, w/24 for larger pictures, with round ends. It runs from
    // near the top right corner onto the platter.
    p.setPen(QPen(QColor(60, 60, 60), qMax<qreal>(2.0, w / 24), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(box.right() - box.width() * 0.1, box.top() + box.height() * 0.2),
               QPointF(c.x() + rad * 0.45, c.y() + rad * 0.25));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 170, 60));
    // A small green lamp in the lower right corner of the box.
    p.drawEllipse(QPointF(box.right() - box.width() * 0.1, box.bottom() - box.height() * 0.15), h * 0.025, h * 0.025);
    p.restore();
}

void drawTransferArrow(QPainter& p, const QRect& r, bool leftToRight)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = r.width();
    const qreal h = r.height();
    // The shaft is 0.28 of the height and the head 0.32 of the width long. The head's points lie
    // at 0.12 and 0.88 of the height.
    const qreal shaft = h * 0.28;
    const qreal head = w * 0.32;
    QPainterPath path;
    const qreal cy = r.top() + h / 2.0;
    const qreal x0 = r.left() + w * 0.05;
    const qreal x1 = r.right() - w * 0.05;
    // The outline is always traced pointing right: shaft top, head, tip, head, shaft bottom.
    path.moveTo(x0, cy - shaft / 2);
    path.lineTo(x1 - head, cy - shaft / 2);
    path.lineTo(x1 - head, r.top() + h * 0.12);
    path.lineTo(x1, cy);
    path.lineTo(x1 - head, r.bottom() - h * 0.12);
    path.lineTo(x1 - head, cy + shaft / 2);
    path.lineTo(x0, cy + shaft / 2);
    path.closeSubpath();
    // For the restore the finished path is mirrored so that x becomes left + right − x, which
    // keeps the arrow inside r. With r from 0 to 99, the start at 5 maps to 94 and the tip at 94
    // maps to 5.
    if (!leftToRight) {
        QTransform t;
        t.translate(r.left() + r.right(), 0);
        t.scale(-1, 1);
        path = t.map(path);
    }
    p.setPen(QPen(QColor(0, 0, 96), 1.5));
    // Green for the backup direction, orange for the restore.
    p.setBrush(leftToRight ? QColor(40, 150, 70) : QColor(210, 120, 30));
    p.drawPath(path);
    p.restore();
}

namespace {

template <class Draw>
QPixmap paintPixmap(int w, int h, Draw draw)
{
    QPixmap pm(w, h);
    // Filled transparent so only the drawn shapes show on the dialog.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    draw(p, QRect(0, 0, w, h));
    return pm;
}

}  // namespace

// The stick and the disk are square; the arrow takes its width and height separately.
QPixmap stickPixmap(int size) { return paintPixmap(size, size, drawStickPicture); }
QPixmap diskPixmap(int size) { return paintPixmap(size, size, drawDiskPicture); }
QPixmap arrowPixmap(int width, int height, bool leftToRight)
{
    return paintPixmap(width, height, [leftToRight](QPainter& p, const QRect& r) { drawTransferArrow(p, r, leftToRight); });
}

}  // namespace quorvan::security
