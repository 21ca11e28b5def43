/*
 * Draws each tool picture and the product logo with QPainter on transparent square pixmaps. Every
 * coordinate is a fraction of the side length s, so one drawing serves any size. toolPixmap has a
 * case for each ToolPicture value, and several cases share the arrow, bar, person and folder
 * helpers. toolIcon bundles the 16, 24 and 32 pixel drawings of a picture into a QIcon and keeps
 * it for the rest of the run. productLogo and appIcon do the same for the logo, but without a
 * cache.
 */
#include "core/gui/ToolIcons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace quorvan {

namespace {

// Draws one triangle 0.35·s wide, pointing left or right, or two of them side by side when
// doubled. For s = 24 the doubled pair starts at 2.88 and 12 and ends at 20.4. The single triangle
// runs from 7.68 to 16.08, roughly centred.
void drawArrow(QPainter& p, bool left, bool doubled, qreal s)
{
    p.setBrush(QColor(30, 80, 160));
    p.setPen(Qt::NoPen);
    // x0 is the triangle's left edge. A left arrow has its tip there and its base at x0 + 0.35·s;
    // a right arrow is the reverse. Vertically the points span 0.2·s to 0.8·s.
    auto tri = [&](qreal x0) {
        QPolygonF poly;
        if (left)
            poly << QPointF(x0, s / 2) << QPointF(x0 + s * 0.35, s * 0.2) << QPointF(x0 + s * 0.35, s * 0.8);
        else
            poly << QPointF(x0 + s * 0.35, s / 2) << QPointF(x0, s * 0.2) << QPointF(x0, s * 0.8);
        p.drawPolygon(poly);
    };
    if (doubled) {
        tri(s * 0.12);
        tri(s * 0.5);
    } else {
        tri(s * 0.32);
    }
}

// Draws a stop bar 0.1·s wide at the outer edge and one triangle pointing at it. For left, the bar
// covers 0.15–0.25·s and the tip sits at 0.3·s, leaving a small gap. For right the layout is
// mirrored: bar 0.75–0.85·s, tip at 0.7·s.
void drawBar(QPainter& p, bool left, qreal s)
{
    p.setBrush(QColor(30, 80, 160));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(left ? s * 0.15 : s * 0.75, s * 0.2, s * 0.1, s * 0.6));
    QPolygonF poly;
    if (left)
        poly << QPointF(s * 0.3, s / 2) << QPointF(s * 0.75, s * 0.2) << QPointF(s * 0.75, s * 0.8);
    else
        poly << QPointF(s * 0.7, s / 2) << QPointF(s * 0.25, s * 0.2) << QPointF(s * 0.25, s * 0.8);
    p.drawPolygon(poly);
}

// Draws a round head of radius 0.16·s centred at (0.5·s, 0.25·s) above a body reaching down to
// 0.92·s. The body is a triangle widening from the neck when skirt is set, otherwise a rectangle
// 0.44·s wide. There is no outline, only the fill colour c.
void drawPerson(QPainter& p, qreal s, const QColor& c, bool skirt)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(s / 2, s * 0.25), s * 0.16, s * 0.16);
    QPolygonF body;
    if (skirt)
        body << QPointF(s * 0.5, s * 0.42) << QPointF(s * 0.2, s * 0.92) << QPointF(s * 0.8, s * 0.92);
    else
        body << QPointF(s * 0.28, s * 0.45) << QPointF(s * 0.72, s * 0.45) << QPointF(s * 0.72, s * 0.92)
             << QPointF(s * 0.28, s * 0.92);
    p.drawPolygon(body);
}

// Draws an outlined back panel with a tab on its upper left. When open, a lighter slanted flap is
// drawn last, so it covers the lower part of the panel.
void drawFolder(QPainter& p, qreal s, bool open)
{
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(QColor(240, 200, 80));
    p.drawRect(QRectF(s * 0.1, s * 0.3, s * 0.8, s * 0.55));
    p.drawRect(QRectF(s * 0.1, s * 0.2, s * 0.35, s * 0.12));
    if (open) {
        p.setBrush(QColor(255, 225, 130));
        QPolygonF flap;
        flap << QPointF(s * 0.22, s * 0.45) << QPointF(s * 0.95, s * 0.45) << QPointF(s * 0.8, s * 0.85)
             << QPointF(s * 0.1, s * 0.85);
        p.drawPolygon(flap);
    }
}

}  // namespace

QPixmap toolPixmap(ToolPicture pic, int size)
{
    QPixmap pm(size, size);
    // A new pixmap's pixels are undefined, so it is cleared before drawing; whatever stays
    // unpainted remains see-through on any button background.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Every shape below is placed as a fraction of s, so size only scales the picture.
    const qreal s = size;
    switch (pic) {
    case ToolPicture::New:
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(s * 0.2, s * 0.1, s * 0.55, s * 0.8));
        p.setBrush(QColor(250, 200, 0));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(s * 0.75, s * 0.25), s * 0.15, s * 0.15);
        break;
    case ToolPicture::Delete:
        // The pen width grows with s (0.14·s, about 3.4 pixels at 24), so the cross keeps the same
        // weight at every size.
        p.setPen(QPen(QColor(200, 30, 30), s * 0.14, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.22, s * 0.22), QPointF(s * 0.78, s * 0.78));
        p.drawLine(QPointF(s * 0.78, s * 0.22), QPointF(s * 0.22, s * 0.78));
        break;
    case ToolPicture::Druck:
        p.setPen(QPen(QColor(70, 70, 70), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(s * 0.28, s * 0.1, s * 0.44, s * 0.3));
        p.setBrush(QColor(150, 150, 160));
        p.drawRoundedRect(QRectF(s * 0.1, s * 0.38, s * 0.8, s * 0.34), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(s * 0.28, s * 0.62, s * 0.44, s * 0.28));
        break;
    case ToolPicture::Ende:
        p.setPen(QPen(QColor(120, 70, 30), 1));
        p.setBrush(QColor(180, 120, 60));
        p.drawRect(QRectF(s * 0.25, s * 0.1, s * 0.45, s * 0.8));
        p.setBrush(QColor(255, 220, 0));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(s * 0.6, s * 0.5), s * 0.05, s * 0.05);
        p.setPen(QPen(QColor(30, 120, 30), s * 0.1, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.72, s * 0.5), QPointF(s * 0.95, s * 0.5));
        break;
    case ToolPicture::Farbe: {
        const QColor cs[] = {QColor(220, 40, 40), QColor(40, 160, 40), QColor(40, 80, 220), QColor(240, 200, 0)};
        for (int i = 0; i < 4; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(cs[i]);
            // i % 2 picks the column and i / 2 the row, so the four circles of diameter 0.38·s
            // fill a 2×2 grid. For example, i = 3 lands at (0.5·s, 0.5·s), the lower right.
            p.drawEllipse(QRectF(s * (0.1 + 0.4 * (i % 2)), s * (0.1 + 0.4 * (i / 2)), s * 0.38, s * 0.38));
        }
        break;
    }
    case ToolPicture::Save:
        p.setPen(QPen(QColor(20, 40, 100), 1));
        p.setBrush(QColor(50, 90, 180));
        p.drawRoundedRect(QRectF(s * 0.12, s * 0.12, s * 0.76, s * 0.76), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(s * 0.25, s * 0.12, s * 0.5, s * 0.3));
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(QRectF(s * 0.3, s * 0.58, s * 0.4, s * 0.3));
        break;
    case ToolPicture::Suchen:
        p.setPen(QPen(QColor(60, 60, 60), s * 0.1));
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(QPointF(s * 0.42, s * 0.42), s * 0.24, s * 0.24);
        p.setPen(QPen(QColor(90, 60, 30), s * 0.14, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.62, s * 0.62), QPointF(s * 0.88, s * 0.88));
        break;
    case ToolPicture::JM0: drawArrow(p, true, true, s); break;
    case ToolPicture::JM1: drawArrow(p, true, false, s); break;
    case ToolPicture::JM2: drawArrow(p, false, false, s); break;
    case ToolPicture::JM3: drawArrow(p, false, true, s); break;
    // Namen1 and Namen2 share the single arrows of JM1 and JM2; only Namen0 and Namen3 add the
    // stop bar.
    case ToolPicture::Namen0: drawBar(p, true, s); break;
    case ToolPicture::Namen1: drawArrow(p, true, false, s); break;
    case ToolPicture::Namen2: drawArrow(p, false, false, s); break;
    case ToolPicture::Namen3: drawBar(p, false, s); break;
    case ToolPicture::Tree:
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(QColor(120, 170, 230));
        p.drawRect(QRectF(s * 0.1, s * 0.15, s * 0.8, s * 0.7));
        break;
    case ToolPicture::FolderClosed: drawFolder(p, s, false); break;
    case ToolPicture::FolderOpen: drawFolder(p, s, true); break;
    case ToolPicture::Female: drawPerson(p, s, QColor(200, 60, 120), true); break;
    case ToolPicture::Male: drawPerson(p, s, QColor(40, 90, 180), false); break;
    case ToolPicture::Firm:
        p.setPen(QPen(QColor(80, 80, 80), 1));
        p.setBrush(QColor(170, 170, 180));
        p.drawRect(QRectF(s * 0.15, s * 0.3, s * 0.4, s * 0.6));
        p.drawRect(QRectF(s * 0.55, s * 0.5, s * 0.3, s * 0.4));
        p.setBrush(QColor(90, 90, 100));
        p.drawRect(QRectF(s * 0.25, s * 0.1, s * 0.08, s * 0.2));
        break;
    case ToolPicture::Occupation:
        p.setPen(QPen(QColor(90, 60, 30), s * 0.12, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.2, s * 0.8), QPointF(s * 0.6, s * 0.4));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 120, 130));
        p.drawRect(QRectF(s * 0.5, s * 0.12, s * 0.38, s * 0.3));
        break;
    case ToolPicture::ClassGroup:
        drawPerson(p, s * 0.7, QColor(40, 120, 90), false);
        // Both persons are drawn at 0.7 of the size. The translation moves the origin for the
        // second one only, placing it 0.3·s right and down, overlapping the first. For size 24 the
        // second head is centred at (15.6, 11.4).
        p.translate(s * 0.3, s * 0.3);
        drawPerson(p, s * 0.7, QColor(40, 90, 180), false);
        break;
    }
    return pm;
}

QIcon toolIcon(ToolPicture p)
{
    // Drawn once per run; lists of thousands of nodes share them. Kept until the
    // process ends, after the application object, so never destroyed.
    static auto* cache = new QHash<int, QIcon>;
    auto it = cache->constFind(int(p));
    if (it != cache->constEnd()) return *it;
    QIcon icon;
    // Qt picks the closest of the three pixmaps for a button instead of scaling one image. The
    // first call for a picture pays for all three drawings.
    for (int size : {16, 24, 32}) icon.addPixmap(toolPixmap(p, size));
    cache->insert(int(p), icon);
    return icon;
}

QPixmap productLogo(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 128));
    // A navy square with corner radius 0.18·size, overlaid with a white ring of radius 0.25·size
    // and a diagonal stroke leaving it towards the lower right, both with pen width 0.11·size.
    p.drawRoundedRect(QRectF(0, 0, size, size), size * 0.18, size * 0.18);
    p.setPen(QPen(Qt::white, size * 0.11));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(size * 0.47, size * 0.47), size * 0.25, size * 0.25);
    p.drawLine(QPointF(size * 0.6, size * 0.62), QPointF(size * 0.82, size * 0.84));
    return pm;
}

QIcon appIcon()
{
    QIcon icon;
    // Unlike toolIcon, this result is not cached; each call draws the logo four times.
    for (int size : {16, 32, 48, 64}) icon.addPixmap(productLogo(size));
    return icon;
}

}  // namespace quorvan
