/*
 * Fills a newly set up stick's database with test rows and draws reports onto images. The
 * constructor sets up an encrypted owner first, and the add methods then pass names through
 * ctx().scrambler before inserting them. Each add method takes the next ID of its table from
 * nextId, inserts one row with executeRaw and returns that ID. Callers pass these IDs on as
 * foreign keys: a class ID to addPupil and addEvent, a pupil ID in an AbsenceRecord. renderReport
 * sizes an RGB image from the page geometry and lets the report draw onto it through a DrawTarget.
 */
#include "RegisterStick.h"

#include "core/DataAccess.h"
#include "print/DrawTarget.h"

#include <QPainter>

#include <cmath>

using namespace quorvan::print;
using namespace quorvan::calendar;

namespace quorvan::test {

namespace {

// Stores midnight of the day in the text form storedDateText gives. An invalid date becomes a null
// QVariant, so an unset first or last school day is stored as NULL rather than as text.
QVariant stored(const QDate& d) { return d.isValid() ? QVariant(storedDateText(QDateTime(d, QTime(0, 0)))) : QVariant(); }

}  // namespace

// The encrypted owner is set up before any add call can run, and the add methods below write
// through the scrambler of this context.
RegisterStick::RegisterStick() { establishEncryptedOwner(ctx(), QStringLiteral("geheim")); }

int RegisterStick::addClass(const QString& name, const WeekLessons& l, const QDate& first, const QDate& last)
{
    // Each call takes a fresh ID from nextId. The returned ID is what addPupil and addEvent take
    // as classId.
    const int id = nextId(ctx().db, Tables::Klasse);
    // The six lesson counts go into the weekday columns MO to SA in order, from l[0] for Monday to
    // l[5] for Saturday. For example, kMondayThursday {4,0,0,6,0,0} gives MO 4 and DO 6, with 0 in
    // every other day.
    ctx().db.executeRaw(QStringLiteral("INSERT INTO t_Klasse (ID, Name, ErsterSchultag, LetzterSchultag, MO, DI, MI, "
                                       "DO, FR, SA) VALUES (?,?,?,?,?,?,?,?,?,?)"),
                        {id, ctx().scrambler.scramble(name), stored(first), stored(last), l[0], l[1], l[2], l[3], l[4],
                         l[5]});
    return id;
}

int RegisterStick::addStandardClass(const QString& name)
{
    // This is the typical request's class: kMondayThursday, with a school year from 1 August 2023
    // to 20 June 2024.
    return addClass(name, kMondayThursday, QDate(2023, 8, 1), QDate(2024, 6, 20));
}

int RegisterStick::addPupil(int classId, const QString& name, const QString& firstName)
{
    const int id = nextId(ctx().db, Tables::Schueler);
    // The table name contains an umlaut, so it is quoted. The column MW is set to "w" for every
    // pupil added here.
    ctx().db.executeRaw(QStringLiteral("INSERT INTO \"t_Schüler\" (ID, Name, Vorname, KlassenID, MW) VALUES (?,?,?,?,?)"),
                        {id, ctx().scrambler.scramble(name), ctx().scrambler.scramble(firstName), classId,
                         QStringLiteral("w")});
    return id;
}

void RegisterStick::addPupils(int classId, int count)
{
    // Numbers start at 1 and are padded to two digits, so count 50 gives Schüler01 to Schüler50.
    // Past 99 they simply grow to three digits, and a count of 0 or less adds none.
    for (int i = 1; i <= count; ++i)
        addPupil(classId, QString::fromUtf8("Schüler%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Vorname"));
}

int RegisterStick::addAbsence(const AbsenceRecord& r)
{
    const int id = nextId(ctx().db, Tables::Gefehlt);
    // The same date fills Datum and both excused-on columns. The bool fields are written as the
    // integers 0 or 1.
    ctx().db.executeRaw(
        QString::fromUtf8("INSERT INTO t_Gefehlt (ID, \"SchülerID\", Datum, Gefehlt, AnfAnzahl, AnfStd, AnfEntschuldigt, "
                          "AnfDatumEntschuldigtAm, AnfText, AnfFehlGrundID, EndAnzahl, EndStd, EndEntschuldigt, "
                          "EndDatumEntschuldigtAm, EndText, EndFehlGrundID) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        {id, r.pupilId, stored(r.date), int(r.wholeDay), r.anfAmount, int(r.anfLessons), int(r.anfExcused),
         stored(r.date), r.anfText, r.anfReasonId, r.endAmount, int(r.endLessons), int(r.endExcused), stored(r.date),
         r.endText, r.endReasonId});
    return id;
}

int RegisterStick::addEvent(const QString& name, int classId, const QDate& from, const QDate& to, int anfAmount,
                            int endAmount)
{
    const int id = nextId(ctx().db, Tables::Event);
    // AnfStd and EndStd are always 1 here and Text is an empty string, so only the two amounts
    // vary. Both amounts default to 0.
    ctx().db.executeRaw(QStringLiteral("INSERT INTO t_Event (ID, Name, KlassenID, DatumVon, DatumBis, Text, AnfStd, "
                                       "AnfAnzahl, EndStd, EndAnzahl) VALUES (?,?,?,?,?,?,?,?,?,?)"),
                        {id, ctx().scrambler.scramble(name), classId, stored(from), stored(to), QString(), 1,
                         anfAmount, 1, endAmount});
    return id;
}

QImage renderReport(Report& report, const PageSize& page, double zoom, double baseFont)
{
    // The geometry comes from the page size and zoom, and the image size comes from the geometry.
    // Its pageWidth and pageHeight in twips are divided by DrawTarget::kPixel and rounded. For
    // example, 11906 twips at 15 per pixel gives lround(793.7) = 794 pixels.
    PageGeometry g;
    applyPageGeometry(g, page, zoom);
    QImage image(int(std::lround(g.pageWidth / DrawTarget::kPixel)), int(std::lround(g.pageHeight / DrawTarget::kPixel)),
                 QImage::Format_RGB32);
    // The image starts white, so whatever the report leaves undrawn stays white in the picture.
    image.fill(Qt::white);
    QPainter painter(&image);
    // Scaling by 1/kPixel turns the report's twip coordinates into image pixels.
    DrawTarget target(painter, 1.0 / DrawTarget::kPixel);
    // Font size and line width grow with the zoom. Bold is used only at zoom 1 or more, so a
    // reduced page is drawn with plain text.
    target.setFontSize(baseFont * zoom);
    target.setBold(zoom >= 1.0);
    target.setLineWidth(1.7 * zoom);
    // The report draws whichever page it is positioned on. renderAllPages moves that position
    // before each call.
    report.draw(target, g);
    return image;
}

}  // namespace quorvan::test
