#pragma once

// The drawing target of the reports: the screen page or the printer, seen
// through one interface in twips. A report routine draws with these primitives
// in page coordinates already multiplied by the zoom factor, so the same routine
// gives the screen page at any zoom and the printed page at zoom 1.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QImage;
class QPagedPaintDevice;
class QPainter;

namespace quorvan::print {

class DrawTarget {
public:
    // One pixel of this subsystem: the screen's twips per pixel, also on the printer.
    static constexpr double kPixel = 15.0;

    // The painter is begun on its device; deviceUnitsPerTwip maps twips to device
    // units (1/15 on the screen page, resolution/1440 on the printer). The painter
    // keeps a twips coordinate system while the target lives. pages is the paged
    // device (a printer or a PDF file) the painter draws on; none for a page image.
    DrawTarget(QPainter& painter, double deviceUnitsPerTwip, QPagedPaintDevice* pages = nullptr);
    ~DrawTarget();
    DrawTarget(const DrawTarget&) = delete;
    DrawTarget& operator=(const DrawTarget&) = delete;

    QPainter& painter() { return painter_; }
    bool isPrinter() const { return pages_ != nullptr; }
    double pixel() const { return kPixel; }

    // Font: family, size in points (of the zoomed page), bold.
    void setFontName(const QString& family);
    QString fontName() const { return family_; }
    void setFontSize(double points);
    double fontSize() const { return points_; }
    void setBold(bool bold);
    bool bold() const { return bold_; }
    void setItalic(bool italic);
    bool italic() const { return italic_; }
    // The current font with its size in twips (for painting outside the primitives).
    const QFont& font() const { return font_; }

    // Line width in pixels (at least 1).
    void setLineWidth(double pixels);
    double lineWidth() const { return lineWidth_; }

    // The current position, where the next text goes.
    double currentX() const { return x_; }
    double currentY() const { return y_; }
    void setCurrentX(double x) { x_ = x; }
    void setCurrentY(double y) { y_ = y; }
    void moveTo(double x, double y) { x_ = x; y_ = y; }

    // Prints the text with its top left corner at the current position; the
    // position then moves to the start of the next line (x to the page's left
    // edge, y down by one text height).
    void print(const QString& text, const QColor& color = Qt::black);
    double textWidth(const QString& text) const;
    double textHeight(const QString& text = QString()) const;

    void line(double x1, double y1, double x2, double y2, const QColor& color = Qt::black);
    void rectangle(const QRectF& r, const QColor& color = Qt::black);
    void fillRect(const QRectF& r, const QColor& color);
    void drawPicture(const QImage& image, const QRectF& r);

    // Printer or file only: starts a new page; false on the screen page or on failure.
    bool newPage();

private:
    void rebuildFont();

    QPainter& painter_;
    QPagedPaintDevice* pages_;
    QString family_ = QStringLiteral("Arial");
    double points_ = 12.0;
    bool bold_ = false;
    bool italic_ = false;
    QFont font_;
    double lineWidth_ = 1.0;
    double x_ = 0.0;
    double y_ = 0.0;
};

// FitText: the text shortened from its end until it fits into the width less
// 3 pixels in the target's current font; a number too wide becomes "#####".
// A width of 3 pixels or less leaves the text unchanged.
QString fitText(const DrawTarget& target, const QString& text, double width);

}  // namespace quorvan::print

namespace quorvan {
// The name as code written before the subsystem had its own namespace uses it.
using print::DrawTarget;
}  // namespace quorvan
