/*
 * Gathers and draws a pupil's index card. content() takes the pupil's data from the shown pupil
 * panel when it shows the same pupil, and otherwise from the stored pupil record; it adds the
 * stored firm record. draw() places the picture in the page's right part, then prints text lines
 * down the left side, with the firm block beside or below them. The picture is read from the
 * pictures folder and cached by its stored name, so repeated draws of one card read the file once.
 * drawnPicture_ keeps the rectangle of the last drawn picture and is empty when none was drawn.
 */
#include "print/IndexCard.h"

#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/Recordset.h"
#include "print/DrawTarget.h"

#include <QDir>
#include <QImageReader>

#include <algorithm>

namespace quorvan::print {

namespace {

QString dateText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

QString storedDateText(const Recordset& rs, const QString& field)
{
    const QVariant v = rs.value(field);
    if (v.isNull()) return QString();
    // Anything that is not a valid date-time reads as an empty text rather than raising an error.
    if (v.canConvert<QDateTime>() && v.toDateTime().isValid()) return dateText(v.toDate());
    return QString();
}

// The file of the picture in the folder: only the bare file name counts (a
// stored name cannot lead out of the folder); the letter case may differ.
QString pictureFilePath(const QString& folder, const QString& stored)
{
    QString name = stored.trimmed();
    // Takes the part after the last "/" or "\"; both searches give -1 when the separator is
    // absent, so a bare name starts at 0. Example: "..\pics\Anna.JPG" becomes "Anna.JPG".
    name = name.mid(std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return QString();
    const QDir dir(folder);
    if (dir.exists(name)) return dir.filePath(name);
    // The case-insensitive scan runs only when the exact name is missing, and the first match in
    // the listing wins. Example: "anna.jpg" finds "Anna.JPG".
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return QString();
}

}  // namespace

IndexCard::IndexCard(AppContext& ctx, int pupilId, PanelReader shownPanel)
    : ctx_(ctx), pupilId_(pupilId), shownPanel_(std::move(shownPanel))
{
}

std::optional<IndexCard::Content> IndexCard::content() const
{
    // A pupil id of 0 or below gives no card, without a query.
    if (pupilId_ <= 0) return std::nullopt;
    Recordset rs(ctx_.db, selectByIdSql(Tables::Schueler) + QString::number(pupilId_));
    if (rs.empty()) return std::nullopt;
    Scrambler& s = ctx_.scrambler;

    Content c;
    // With no panel reader set, or when it returns nothing, the stored record is used.
    const std::optional<PupilPanelSnapshot> panel = shownPanel_ ? shownPanel_() : std::nullopt;
    // The panel's values are used only when it shows this very pupil, so the card carries what the
    // panel currently shows.
    if (panel && panel->pupilId == pupilId_) {
        c.fromPanel = true;
        c.firstName = panel->firstName;
        c.name = panel->name;
        c.className = panel->className;
        c.firmName = panel->firmName;
        c.occupationName = panel->occupationName;
        c.birthday = panel->birthday;
        // Panel dates are QDate values and get the same format as stored ones; an invalid date
        // gives an empty text.
        c.from = dateText(panel->from);
        c.to = dateText(panel->to);
        c.email = panel->email;
        c.mobile = panel->mobile;
        c.phone = panel->phone;
        c.street = panel->street;
        c.postcode = panel->postcode;
        c.town = panel->town;
        c.pictureFile = panel->pictureFile;
    } else {
        c.firstName = s.fieldText(rs, QStringLiteral("Vorname"));
        c.name = s.fieldText(rs, QStringLiteral("Name"));
        c.className = lookupName(ctx_.db, s, Tables::Klasse, rs.value(QStringLiteral("KlassenID")).toInt());
        c.firmName = lookupName(ctx_.db, s, Tables::Betrieb, rs.value(QStringLiteral("BetriebsID")).toInt());
        c.occupationName = lookupName(ctx_.db, s, Tables::Beruf, rs.value(QStringLiteral("BerufsID")).toInt());
        c.birthday = storedDateText(rs, QStringLiteral("Geburtsdatum"));
        c.from = storedDateText(rs, QStringLiteral("DatumVon"));
        c.to = storedDateText(rs, QStringLiteral("DatumBis"));
        c.email = s.fieldText(rs, QStringLiteral("eMail"));
        c.mobile = s.fieldText(rs, QStringLiteral("Handy"));
        c.phone = s.fieldText(rs, QStringLiteral("Telefon"));
        c.street = s.fieldText(rs, QStringLiteral("Strasse"));
        c.postcode = s.fieldText(rs, QStringLiteral("PLZ"));
        c.town = s.fieldText(rs, QStringLiteral("Ort"));
        c.pictureFile = rs.text(QStringLiteral("Picture"));
    }

    // The firm of the stored record, also when the panel shows another one.
    const int firmId = rs.value(QStringLiteral("BetriebsID")).toInt();
    // A firm id of 0, or a firm row that is missing, leaves c.firm empty, and draw() then ends
    // after the address.
    if (firmId != 0) {
        Recordset f(ctx_.db, selectByIdSql(Tables::Betrieb) + QString::number(firmId));
        if (!f.empty()) {
            Firm firm;
            firm.name = s.fieldText(f, QStringLiteral("Name"));
            firm.street = s.fieldText(f, QStringLiteral("Strasse"));
            firm.postcode = s.fieldText(f, QStringLiteral("PLZ"));
            firm.town = s.fieldText(f, QStringLiteral("Ort"));
            firm.trainer = s.fieldText(f, QStringLiteral("Ausbilder"));
            firm.phone = s.fieldText(f, QStringLiteral("Telefon"));
            firm.email = s.fieldText(f, QStringLiteral("eMail"));
            firm.mobile = s.fieldText(f, QStringLiteral("Handy"));
            c.firm = firm;
        }
    }
    return c;
}

QRectF IndexCard::pictureRect(const QSizeF& imageSize, const PageGeometry& g)
{
    if (imageSize.width() <= 0 || imageSize.height() <= 0) return QRectF();
    // The larger of the two ratios fits the image inside the frame while keeping its aspect ratio.
    // Example: an image as wide as the frame but twice as high gives r = 2, so it shrinks to the
    // frame's height.
    const double r = std::max(imageSize.height() / kFrameHeight, imageSize.width() / kFrameWidth);
    double w = imageSize.width() / r * g.zoom;
    double h = imageSize.height() / r * g.zoom;
    // On a landscape page the picture starts at the middle of the page; on a portrait page it
    // starts at two thirds of the width.
    const double x = g.pageWidth > g.pageHeight ? g.pageWidth / 2 : 2 * g.pageWidth / 3;
    const double y = g.marginTop;
    const double roomW = g.pageWidth - g.marginRight - x;
    const double roomH = g.pageHeight - g.marginBottom - y;
    // With no room left, the rectangle is empty and draw() skips the picture.
    if (roomW <= 0 || roomH <= 0) return QRectF();
    // k is never above 1, so the picture only shrinks further to fit the room up to the margins.
    // Both sides scale by the same k, so the proportions stay. Example: room for half the width
    // gives k = 0.5.
    const double k = std::min({1.0, roomW / w, roomH / h});
    w *= k;
    h *= k;
    return QRectF(x, y, w, h);
}

const QImage& IndexCard::picture(const QString& fileName)
{
    // The file is read again only when the name changes. A missing or unreadable file caches a
    // null image under that name, so it is not retried until the name changes.
    if (fileName != pictureName_) {
        pictureName_ = fileName;
        const QString path = pictureFilePath(ctx_.folder(QStringLiteral("Bilder")), fileName);
        picture_ = path.isEmpty() ? QImage() : QImageReader(path).read();
    }
    return picture_;
}

void IndexCard::draw(DrawTarget& t, PageGeometry& g)
{
    // The rectangle is cleared first so that an error or a missing card leaves no stale picture
    // rectangle.
    drawnPicture_ = QRectF();
    std::optional<Content> card;
    try {
        card = content();
    } catch (const DbError& e) {
        ctx_.platform.message(e.message(), MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    if (!card) return;
    const Content& c = *card;

    // No picture, or one that cannot be read: the card goes without it.
    const QImage& image = picture(c.pictureFile);
    if (!image.isNull()) {
        drawnPicture_ = pictureRect(QSizeF(image.size()), g);
        if (!drawnPicture_.isEmpty()) t.drawPicture(image, drawnPicture_);
    }

    // Spacing comes from the current font. With a text height of 200 twips, half is 300 and full
    // is 400.
    const double textHeight = t.textHeight(QStringLiteral("XXX"));
    const double half = 1.5 * textHeight;
    const double full = 2.0 * textHeight;
    double x = g.marginLeft;
    double y = g.marginTop;
    // print() resets x to 0 and moves its own y, so each line is placed explicitly, and only y
    // here decides the vertical steps.
    auto line = [&](const QString& text, double at) {
        t.moveTo(at, y);
        t.print(text);
    };

    line(c.firstName + QLatin1Char(' ') + c.name, x);
    y += full;
    line(QStringLiteral("Klasse: ") + c.className, x);
    y += half;
    line(QStringLiteral("Betrieb: ") + c.firmName, x);
    y += half;
    line(QStringLiteral("Beruf: ") + c.occupationName, x);
    y += full;
    line(QStringLiteral("Geburtstag: ") + c.birthday, x);
    y += full;
    line(QStringLiteral("In der Schule"), x);
    y += half;
    line(QStringLiteral("Von ") + c.from + QStringLiteral(" bis ") + c.to, x);
    y += full;
    line(QStringLiteral("Kontakt:"), x);
    y += half;
    line(QStringLiteral("eMail: ") + c.email, x);
    y += half;
    line(QStringLiteral("Handy: ") + c.mobile, x);
    y += half;
    line(QStringLiteral("Tel: ") + c.phone, x);
    y += 2 * half;
    // The street and the town line start after the width of the label, so they line up behind it.
    // The label and the street share one y.
    const double indent = t.textWidth(QStringLiteral("Adresse: "));
    line(QStringLiteral("Adresse:"), x);
    line(c.street, x + indent);
    y += half;
    line(c.postcode + QStringLiteral("   ") + c.town, x + indent);

    if (!c.firm) return;
    const Firm& f = *c.firm;
    // In landscape the firm block starts at the page's centre. In portrait it follows the pupil's
    // address after four half steps, six text heights in all.
    if (g.pageWidth > g.pageHeight) {
        x = g.pageWidth / 2;
        y = g.pageHeight / 2;
    } else {
        y += 4 * half;
    }
    line(QStringLiteral("Angaben zum Betrieb: ") + f.name, x);
    y += 2 * half;
    line(QStringLiteral("Adresse:"), x);
    line(f.street, x + indent);
    y += half;
    line(f.postcode + QStringLiteral("   ") + f.town, x + indent);
    y += full;
    line(QStringLiteral("Ausbilder: ") + f.trainer, x);
    y += half;
    line(QStringLiteral("Telefon: ") + f.phone, x);
    y += half;
    line(QStringLiteral("eMail: ") + f.email, x);
    y += half;
    line(QStringLiteral("Handy: ") + f.mobile, x);
}

}  // namespace quorvan::print
