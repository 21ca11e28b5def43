/*
 * Parses and checks the preview's zoom texts and draws the page shadow. leadingNumber feeds both
 * zoomFromText and checkZoomEntry.
 */
#include "print/Preview.h"

#include <QPainter>
#include <QRect>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace quorvan::print {

QStringList zoomList()
{
    return {QStringLiteral("200%"), QStringLiteral("150%"), QStringLiteral("125%"), QStringLiteral("100%"),
            QStringLiteral("75%"),  QStringLiteral("50%"),  QStringLiteral("25%"),  QStringLiteral("10%"),
            QString::fromUtf8(kZoomPageWidth), QString::fromUtf8(kZoomWholePage)};
}

// For example, "  75%" gives 75 and "+2.5x" gives 2.5. Only ASCII digits count, and a sign or
// point alone gives 0.
double leadingNumber(const QString& text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    const int start = i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
    bool digits = false;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        digits = true;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            digits = true;
        }
    }
    if (!digits) return 0.0;
    return text.mid(start, i - start).toDouble();
}

double zoomFromText(const QString& text, const QSizeF& containerTwips, const PageSize& printerPage)
{
    const double z = leadingNumber(text) / 100.0;
    // A zero from a text without a number selects a fitted zoom. "0%" therefore also behaves like
    // the whole-page entry.
    if (z != 0.0) return z;
    const double byWidth = printerPage.width > 0 ? containerTwips.width() / printerPage.width : 1.0;
    if (text == QLatin1String(kZoomPageWidth)) return byWidth * 0.95;
    const double byHeight = printerPage.height > 0 ? containerTwips.height() / printerPage.height : 1.0;
    // For example, a container of 10000 x 8000 and a page of 12000 x 16000 give ratios 0.83 and
    // 0.5, so the zoom is 0.475.
    return std::min(byWidth, byHeight) * 0.95;
}

ZoomEntry checkZoomEntry(const QString& text)
{
    const bool fitted = text == QLatin1String(kZoomPageWidth) || text == QLatin1String(kZoomWholePage);
    const long n = std::lround(leadingNumber(text));
    // The range check uses the rounded number: "9.6" rounds to 10 and passes, while "201" is
    // refused. The two fitted texts always pass.
    if ((n < 10 || n > 200) && !fitted) return {false, text};
    if (fitted || text.contains(QLatin1Char('%'))) return {true, text};
    // A bare number such as "150" is shown as "150%".
    return {true, QString::number(n) + QLatin1Char('%')};
}

void drawPageShadow(QPainter& painter, const QRect& page)
{
    int left = page.left();
    int top = page.top();
    int right = page.left() + page.width();
    int bottom = page.top() + page.height();
    // 26 passes, each one pixel further right and down and ten grey steps lighter, running from
    // black next to the page to almost white.
    for (int g = 0; g <= 250; g += 10) {
        ++left;
        ++top;
        ++right;
        ++bottom;
        painter.setPen(QColor(g, g, g));
        painter.drawLine(left, bottom - 1, right - 1, bottom - 1);
        painter.drawLine(right - 1, top, right - 1, bottom - 1);
    }
}

}  // namespace quorvan::print
