/*
 * Puts a painter into a twips coordinate system for as long as the target lives and draws text,
 * lines, rectangles and pictures in it. It keeps a current text position and a font that is
 * rebuilt whenever one of its attributes changes. The constructor saves the painter's state and
 * the destructor restores it, so the scale and font set here do not carry over to later painting
 * on the same painter. Line widths are given in pixels and become twips by multiplying with
 * kPixel. fitText shortens a text to a width, but replaces a number with a marker instead of
 * cutting it.
 */
#include "print/DrawTarget.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPagedPaintDevice>

#include <algorithm>
#include <cmath>

namespace quorvan::print {

DrawTarget::DrawTarget(QPainter& painter, double deviceUnitsPerTwip, QPagedPaintDevice* pages)
    : painter_(painter), pages_(pages)
{
    // The save has to come before the transform and font change, so that the restore in the
    // destructor brings back the painter's earlier transform, font and hints.
    painter_.save();
    // Example: with 1/15 on the screen page, an inch of 1440 twips spans 96 device pixels.
    painter_.setTransform(QTransform::fromScale(deviceUnitsPerTwip, deviceUnitsPerTwip));
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    rebuildFont();
}

DrawTarget::~DrawTarget() { painter_.restore(); }

void DrawTarget::rebuildFont()
{
    // The font is built anew from all four attributes each time. 12 points gives a pixel size of
    // 240 twips, and the lower bound of 1 keeps a size that rounds to 0 valid.
    font_ = QFont(family_);
    // The painter works in twips, so the font's pixel size is its height in twips.
    font_.setPixelSize(std::max(1, int(std::lround(points_ * 20.0))));
    font_.setBold(bold_);
    font_.setItalic(italic_);
    font_.setHintingPreference(QFont::PreferNoHinting);
    painter_.setFont(font_);
}

void DrawTarget::setFontName(const QString& family)
{
    family_ = family;
    rebuildFont();
}

void DrawTarget::setFontSize(double points)
{
    points_ = points;
    rebuildFont();
}

void DrawTarget::setBold(bool bold)
{
    bold_ = bold;
    rebuildFont();
}

void DrawTarget::setItalic(bool italic)
{
    italic_ = italic;
    rebuildFont();
}

// Widths below one pixel, such as 0.5 or 0, become 1.
void DrawTarget::setLineWidth(double pixels) { lineWidth_ = std::max(1.0, pixels); }

void DrawTarget::print(const QString& text, const QColor& color)
{
    // The metrics are in twips because the font's pixel size is. The baseline goes one ascent
    // below y, so the current position is the text's top left corner.
    const QFontMetricsF fm(font_);
    painter_.setPen(color);
    // Callers can paint directly through painter(), so the font is set again before drawing.
    painter_.setFont(font_);
    painter_.drawText(QPointF(x_, y_ + fm.ascent()), text);
    x_ = 0.0;
    y_ += fm.height();
}

double DrawTarget::textWidth(const QString& text) const { return QFontMetricsF(font_).horizontalAdvance(text); }

double DrawTarget::textHeight(const QString&) const { return QFontMetricsF(font_).height(); }

void DrawTarget::line(double x1, double y1, double x2, double y2, const QColor& color)
{
    // A width of 2 pixels gives a pen of 30 twips, which is 2 device pixels on the screen page.
    painter_.setPen(QPen(color, lineWidth_ * kPixel, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void DrawTarget::rectangle(const QRectF& r, const QColor& color)
{
    painter_.setPen(QPen(color, lineWidth_ * kPixel, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter_.setBrush(Qt::NoBrush);
    // Normalizing lets a rectangle given with a negative width or height still draw.
    painter_.drawRect(r.normalized());
}

void DrawTarget::fillRect(const QRectF& r, const QColor& color) { painter_.fillRect(r.normalized(), color); }

void DrawTarget::drawPicture(const QImage& image, const QRectF& r)
{
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_.drawImage(r, image);
}

// Without a paged device this returns false without calling anything.
bool DrawTarget::newPage() { return pages_ && pages_->newPage(); }

namespace {

// Whether the text reads as a number (blanks around it allowed, either decimal sign).
bool isNumeric(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    QLocale(QLocale::German).toDouble(t, &ok);
    if (ok) return true;
    QLocale::c().toDouble(t, &ok);
    return ok;
}

}  // namespace

QString fitText(const DrawTarget& target, const QString& text, double width)
{
    // Example: a width of 600 twips leaves 555 usable, after the 45 twips of 3 pixels.
    const double usable = width - 3 * DrawTarget::kPixel;
    if (usable <= 0) return text;
    if (target.textWidth(text) <= usable) return text;
    // isNumeric tries the German locale first and then the C locale, so both "1,5" and "1.5" count
    // as numbers.
    if (isNumeric(text)) return QStringLiteral("#####");
    QString t = text;
    while (!t.isEmpty() && target.textWidth(t) > usable) t.chop(1);
    return t;
}

}  // namespace quorvan::print
