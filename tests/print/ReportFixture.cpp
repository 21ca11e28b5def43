/*
 * A gtest fixture that makes German the default locale for each test and adds firms, occupations,
 * absences and calendar entries to its RegisterStick. The constructor saves the previous default
 * locale and the destructor restores it, so the German default does not outlive the test. Rows are
 * inserted as in RegisterStick, with nextId IDs and scrambled names. The absence helpers fill an
 * AbsenceRecord and hand it to data.addAbsence. renderAllPages steps the report through its pages
 * and draws each one with renderReport.
 */
#include "ReportFixture.h"

#include "DataAccess.h"

namespace quorvan::test {

namespace {

// Unlike the helper in RegisterStick.cpp, there is no validity check here, so every date passed to
// addEvent goes through storedDateText.
QVariant stored(const QDate& d) { return storedDateText(QDateTime(d, QTime(0, 0))); }

}  // namespace

// before_ is initialised from the default QLocale before the body runs, so it holds the default
// from before this test.
ReportFixture::ReportFixture() : before_(QLocale())
{
    // Every test in this fixture runs with German as the default locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

// Restores the saved locale so the next test starts from the previous default.
ReportFixture::~ReportFixture() { QLocale::setDefault(before_); }

int ReportFixture::addFirm(const QString& name, const QString& phone)
{
    // The phone number is scrambled as well as the name.
    const int id = nextId(ctx().db, Tables::Betrieb);
    ctx().db.executeRaw(QStringLiteral("INSERT INTO t_Betrieb (ID, Name, Telefon) VALUES (?,?,?)"),
                        {id, ctx().scrambler.scramble(name), ctx().scrambler.scramble(phone)});
    return id;
}

int ReportFixture::addOccupation(const QString& name)
{
    const int id = nextId(ctx().db, Tables::Beruf);
    ctx().db.executeRaw(QStringLiteral("INSERT INTO t_Beruf (ID, Name) VALUES (?,?)"),
                        {id, ctx().scrambler.scramble(name)});
    return id;
}

// Changes the pupil's row in place. An ID that matches no pupil changes nothing.
void ReportFixture::setFirm(int pupilId, int firmId)
{
    ctx().db.executeRaw(QString::fromUtf8("UPDATE \"t_Schüler\" SET BetriebsID = ? WHERE ID = ?"), {firmId, pupilId});
}

void ReportFixture::setOccupation(int pupilId, int occupationId)
{
    ctx().db.executeRaw(QString::fromUtf8("UPDATE \"t_Schüler\" SET BerufsID = ? WHERE ID = ?"), {occupationId, pupilId});
}

// Only the anf side gets the excused flag and the text, while both reason IDs get the same reason.
// The amount fields keep whatever AbsenceRecord sets by default.
int ReportFixture::wholeDay(int pupilId, const QDate& day, bool excused, int reason, const QString& text)
{
    AbsenceRecord r;
    r.pupilId = pupilId;
    r.date = day;
    r.wholeDay = true;
    r.anfExcused = excused;
    r.anfReasonId = reason;
    r.endReasonId = reason;
    r.anfText = text;
    return data.addAbsence(r);
}

// The same text goes to both anfText and endText. With the default end of 0 and reason 0, a call
// that gives only the anf part records only the arrival side.
int ReportFixture::partial(int pupilId, const QDate& day, int anf, bool anfLessons, bool anfExcused, int anfReason,
                           int end, bool endLessons, bool endExcused, int endReason, const QString& text)
{
    AbsenceRecord r;
    r.pupilId = pupilId;
    r.date = day;
    r.anfAmount = anf;
    r.anfLessons = anfLessons;
    r.anfExcused = anfExcused;
    r.anfReasonId = anfReason;
    r.anfText = text;
    r.endAmount = end;
    r.endLessons = endLessons;
    r.endExcused = endExcused;
    r.endReasonId = endReason;
    r.endText = text;
    return data.addAbsence(r);
}

int ReportFixture::addEvent(const QString& name, int classId, const QDate& from, const QDate& to, int anf,
                            bool anfLessons, int end, bool endLessons, const QString& text)
{
    const int id = nextId(ctx().db, Tables::Event);
    // Unlike RegisterStick::addEvent, the caller chooses the unit of each side: anfLessons and
    // endLessons are written as 0 or 1 into AnfStd and EndStd, and text fills Text.
    ctx().db.executeRaw(QStringLiteral("INSERT INTO t_Event (ID, Name, KlassenID, DatumVon, DatumBis, Text, AnfStd, "
                                       "AnfAnzahl, EndStd, EndAnzahl) VALUES (?,?,?,?,?,?,?,?,?,?)"),
                        {id, ctx().scrambler.scramble(name), classId, stored(from), stored(to), text, int(anfLessons),
                         anf, int(endLessons), end});
    return id;
}

std::vector<QImage> renderAllPages(Report& report, const PageSize& page, double zoom, double baseFont)
{
    std::vector<QImage> pages;
    // The report is put on page 1 before the count is read.
    report.setPosition(1, 1);
    for (int i = 1; i <= report.pageCount(); ++i) {
        // Position (i, 1) selects page i before it is drawn; the second argument is always 1 here.
        report.setPosition(i, 1);
        pages.push_back(renderReport(report, page, zoom, baseFont));
    }
    // The report is put back on page 1, so the caller finds it on its first page whatever page it
    // was on before.
    report.setPosition(1, 1);
    return pages;
}

}  // namespace quorvan::test
