/*
 * Turns a stored absence record into a mark and paints the mark into a calendar cell with a
 * painter whose units are twips. markOf copies both halves of the record and looks up the reason
 * code of each half. drawAbsenceMark then draws a vertical line for a whole day. For a partial day
 * it adds a horizontal line and, in the right half of the cell, the amounts with their units. The
 * first letter of the reason code of an excused half goes into the left quarter of that half.
 */
#include "calendar/AbsenceMark.h"

#include "calendar/AbsenceReasons.h"
#include "calendar/AbsenceRecord.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quorvan::calendar {

AbsenceMark markOf(const AbsenceRecord& r, const ReasonList& reasons)
{
    AbsenceMark m;
    m.wholeDay = r.wholeDay;
    m.anfAmount = r.anfAmount;
    m.anfLessons = r.anfLessons;
    m.anfExcused = r.anfExcused;
    m.anfCode = reasons.codeOf(r.anfReasonId);
    m.endAmount = r.endAmount;
    m.endLessons = r.endLessons;
    m.endExcused = r.endExcused;
    m.endCode = reasons.codeOf(r.endReasonId);
    return m;
}

namespace {

// A font whose size is given in the painter's units (twips: 20 per point).
QFont twipsFont(const MarkStyle& style, double points)
{
    QFont f(style.fontFamily);
    // The points are multiplied by 20, because the painter's units are twips; 8 points gives a
    // pixel size of 160, and the size is never below 1.
    f.setPixelSize(qMax(1, qRound(points * 20.0)));
    return f;
}

// Draws text with its top left corner at (x, y).
void textAt(QPainter& p, double x, double y, const QString& text)
{
    const QFontMetricsF fm(p.font(), p.device());
    // drawText places text on its baseline, so the ascent is added to make y the top edge.
    p.drawText(QPointF(x, y + fm.ascent()), text);
}

// The first letter of a reason code, centred in the upper or lower left quarter.
void codeLetter(QPainter& p, const QRectF& cell, const QString& code, bool lower)
{
    const QString letter = code.trimmed().left(1);
    if (letter.isEmpty()) return;
    const QFontMetricsF fm(p.font(), p.device());
    // The width of "E" is used for every letter, so all letters start at one x position in the
    // left half, whatever their own width.
    const double x = cell.left() + (cell.width() / 2 - fm.horizontalAdvance(QStringLiteral("E"))) / 2;
    double y = cell.top() + (cell.height() / 2 - fm.height()) / 2;
    if (lower) y += cell.height() / 2;
    textAt(p, x, y, letter);
}

void amountText(QPainter& p, const QRectF& cell, int band, const QString& text)
{
    const QFontMetricsF fm(p.font(), p.device());
    // The right half is split into four bands: 0 for the anf amount, 1 for its unit, 2 for the end
    // amount, 3 for its unit. For example, a cell 400 high gives bands 100 high, and band 2 starts
    // 200 below the top.
    const double bandH = cell.height() / 4;
    const double x = cell.left() + cell.width() / 2 + (cell.width() / 2 - fm.horizontalAdvance(text)) / 2;
    const double y = cell.top() + band * bandH + (bandH - fm.height()) / 2;
    textAt(p, x, y, text);
}

}  // namespace

void drawAbsenceMark(QPainter& p, const QRectF& cell, const AbsenceMark& m, const MarkStyle& style)
{
    // A record with neither a whole day nor any amount leaves the cell empty.
    const bool partial = m.anfAmount + m.endAmount > 0;
    if (!m.wholeDay && !partial) return;

    p.save();
    const double px = style.twipsPerPixel;
    // The offsets and the pen width are given in pixels and turned into twips by twipsPerPixel.
    const double off = 3 * px;
    QPen pen(style.lineColor);
    pen.setWidthF(2 * px);
    pen.setCapStyle(Qt::FlatCap);
    const QFont font = twipsFont(style, style.fontPoints);
    p.setFont(font);

    const double cx = cell.left() + cell.width() / 2;
    const double cy = cell.top() + cell.height() / 2;
    auto vertical = [&] {
        p.setPen(pen);
        p.drawLine(QPointF(cx, cell.top() + off), QPointF(cx, cell.top() + cell.height() - 2 * off));
    };
    auto letters = [&](bool upper, bool lower) {
        p.setPen(style.textColor);
        if (upper) codeLetter(p, cell, m.anfCode, false);
        if (lower) codeLetter(p, cell, m.endCode, true);
    };

    if (m.wholeDay) {
        vertical();
        // On a whole day, a code letter is shown only for a half that is excused.
        letters(m.anfExcused, m.endExcused);
    }
    if (partial) {
        vertical();
        p.setPen(pen);
        p.drawLine(QPointF(cell.left() + off, cy), QPointF(cell.left() + cell.width() - 2 * off, cy));
        // In the partial case, a half shows its letter only if it is excused and also has an
        // amount.
        letters(m.anfExcused && m.anfAmount > 0, m.endExcused && m.endAmount > 0);

        if (style.fitAmountFont) {
            double points = style.fontPoints;
            auto fits = [&] {
                const QFontMetricsF fm(twipsFont(style, points), p.device());
                return fm.height() <= cell.height() / 4 &&
                       fm.horizontalAdvance(QStringLiteral("hmin")) <= cell.width() / 2;
            };
            while (points >= 3 && !fits()) points -= 1;
            p.setFont(twipsFont(style, points));
        }
        p.setPen(style.textColor);
        if (m.anfAmount > 0) {
            amountText(p, cell, 0, QString::number(m.anfAmount));
            // A lesson count is labelled "h", and any other amount "min".
            amountText(p, cell, 1, m.anfLessons ? QStringLiteral("h") : QStringLiteral("min"));
        }
        if (m.endAmount > 0) {
            amountText(p, cell, 2, QString::number(m.endAmount));
            amountText(p, cell, 3, m.endLessons ? QStringLiteral("h") : QStringLiteral("min"));
        }
    }
    p.restore();
}

}  // namespace quorvan::calendar
