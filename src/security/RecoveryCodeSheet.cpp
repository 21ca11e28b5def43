/*
 * Lays out the page of recovery codes: a title, the owner-and-date header, the advice, then one
 * numbered line per code with a box to tick it off, and a closing note. draw does all the layout
 * from a running vertical position inside the given area, in device units. print opens a painter
 * on a paged device and draws inside a 5 mm inset. writePdf sets up an A4 PDF writer with 20 mm
 * page margins and hands it to print, so a printer and a PDF file get the same drawing.
 */
#include "security/RecoveryCodeSheet.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace quorvan::security {

namespace {

// The codes get a monospaced family with a typewriter style hint, so their characters line up and
// the hint still leads font matching to a fixed-pitch face if that family is absent; all other
// text uses a proportional family.
QFont sheetFont(double pointSize, bool bold, bool fixedPitch = false)
{
    QFont f(fixedPitch ? QStringLiteral("Liberation Mono") : QStringLiteral("Liberation Sans"));
    if (fixedPitch) f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

}  // namespace

RecoveryCodeSheet::RecoveryCodeSheet(QStringList codes, QString owner, QDate made)
    : codes_(std::move(codes)), owner_(std::move(owner)), made_(made)
{
}

QString RecoveryCodeSheet::adviceText()
{
    return QStringLiteral(
        "Mit jedem dieser Codes können Sie ein vergessenes Passwort einmal zurücksetzen: Geben Sie ihn beim Start "
        "statt des Passworts ein. Ihre Daten bleiben erhalten; danach legen Sie ein neues Passwort fest und erhalten "
        "neue Codes. Frühere Codes dieses Sticks gelten nicht mehr.\n"
        "Die Codes werden nur jetzt angezeigt. Drucken oder notieren Sie sie und bewahren Sie sie getrennt vom Stick "
        "auf, nicht auf dem Stick und nicht in seiner Hülle: Wer Stick und Codes zusammen findet, kann Ihr Passwort "
        "zurücksetzen.");
}

QString RecoveryCodeSheet::headerText() const
{
    QString text;
    // The owner line is left out when the name is blank after trimming, so the header then holds
    // only the date.
    if (!owner_.trimmed().isEmpty()) text += QStringLiteral("Stick von: ") + owner_.trimmed() + QLatin1Char('\n');
    text += QStringLiteral("Erstellt am ") + made_.toString(QStringLiteral("dd.MM.yyyy"));
    return text;
}

void RecoveryCodeSheet::draw(QPainter& painter, const QRectF& area) const
{
    painter.save();
    // Lengths in points, whatever the device's resolution.
    const double pt = painter.device()->logicalDpiY() / 72.0;
    double y = area.top();
    // Each paragraph wraps within the area's width and everything below y; y then moves past the
    // height the wrapped text really took plus the gap in points, so the next part starts just
    // under it.
    auto paragraph = [&](const QString& text, const QFont& font, double gapAfter) {
        painter.setFont(font);
        const QRectF box(area.left(), y, area.width(), area.bottom() - y);
        const QRectF used = painter.boundingRect(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        y += used.height() + gapAfter * pt;
    };
    paragraph(QStringLiteral("Quorvan – Wiederherstellungscodes"), sheetFont(18, true), 6);
    paragraph(headerText(), sheetFont(11, false), 14);
    paragraph(adviceText(), sheetFont(11, false), 18);

    const QFont codeFont = sheetFont(15, true, true);
    painter.setFont(codeFont);
    const QFontMetricsF fm(codeFont, painter.device());
    // Rows are 1.6 font heights apart, which leaves room around the boxes; a box side of 0.9 of
    // the ascent keeps each box inside the text height above the baseline.
    const double line = fm.height() * 1.6;
    const double box = fm.ascent() * 0.9;
    // The width of "10." is kept free for the numbers, and each number is right-aligned within it,
    // so "1." and "10." end at the same x and the codes start in one column.
    const double numberWidth = fm.horizontalAdvance(QStringLiteral("10."));
    painter.setPen(QPen(Qt::black, 0.8 * pt));
    for (int i = 0; i < codes_.size(); ++i) {
        const double baseline = y + fm.ascent();
        const QString number = QString::number(i + 1) + QLatin1Char('.');
        painter.drawText(QPointF(area.left() + numberWidth - fm.horizontalAdvance(number), baseline), number);
        const double codeLeft = area.left() + numberWidth + 10 * pt;
        painter.drawText(QPointF(codeLeft, baseline), codes_[i]);
        // A box to tick off a used code.
        const double boxLeft = codeLeft + fm.horizontalAdvance(codes_[i]) + 18 * pt;
        painter.drawRect(QRectF(boxLeft, baseline - box, box, box));
        y += line;
    }
    y += 10 * pt;
    paragraph(QStringLiteral("Einen benutzten Code können Sie abhaken: Jeder Code gilt nur einmal."), sheetFont(10, false), 0);
    painter.restore();
}

bool RecoveryCodeSheet::print(QPagedPaintDevice& device) const
{
    QPainter painter;
    if (!painter.begin(&device)) return false;
    // At 1200 dpi a millimetre is 1200 / 25.4 ≈ 47.2 units, so the 5 mm inset on each side is
    // about 236 units.
    const double mm = device.logicalDpiX() / 25.4;
    const QRectF page(0, 0, device.width(), device.height());
    draw(painter, page.adjusted(5 * mm, 5 * mm, -5 * mm, -5 * mm));
    // A failure to finish painting is reported as false, like a device that could not be opened.
    return painter.end();
}

bool RecoveryCodeSheet::writePdf(const QString& path) const
{
    QPdfWriter writer(path);
    writer.setTitle(QStringLiteral("Quorvan – Wiederherstellungscodes"));
    writer.setCreator(QStringLiteral("Quorvan"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    // The margins are set before print, so the page the painter sees already has them applied.
    writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    return print(writer);
}

}  // namespace quorvan::security
