/*
 * Helpers that write classes and calendar entries straight into the stick's database with raw SQL,
 * passing names through the context's scrambler, and that read the general entries back through
 * the program's own row conversion. addEvent and generalFreeDays thus meet the stored form from
 * both ends, so a test can compare imported periods with what it put in.
 */
#include "IcalFixture.h"

#include "calendar/CalendarEvents.h"
#include "core/DataAccess.h"
#include "core/Recordset.h"

namespace quorvan::test {

using namespace quorvan::calendar;

void IcalFixture::addClass(int id, const QString& name)
{
    // Only the name is scrambled. The weekday columns get fixed values that these tests never
    // vary.
    ctx().db.executeRaw(QStringLiteral("INSERT INTO t_Klasse (ID, Name, MO, DI, MI, DO, FR, SA) "
                                       "VALUES (?, ?, 6, 6, 0, 0, 0, 0)"),
                        {id, ctx().scrambler.scramble(name)});
}

int IcalFixture::addEvent(const QString& name, int classId, const QDate& from, const QDate& to, const QString& text,
                          int anfAmount, bool anfLessons, int endAmount, bool endLessons)
{
    // The id comes from nextId for the event table, so rows added here and rows an import writes
    // do not collide.
    const int id = nextId(ctx().db, Tables::Event);
    // Both dates are stored through storedDateText at midnight. The lesson flags go in as 1 or 0,
    // and the text stays unscrambled while the name is scrambled.
    ctx().db.executeRaw(QStringLiteral("INSERT INTO t_Event (ID, Name, KlassenID, DatumVon, DatumBis, Text, AnfStd, "
                                       "AnfAnzahl, EndStd, EndAnzahl) VALUES (?,?,?,?,?,?,?,?,?,?)"),
                        {id, ctx().scrambler.scramble(name), classId, storedDateText(QDateTime(from, QTime(0, 0))),
                         storedDateText(QDateTime(to, QTime(0, 0))), text, anfLessons ? 1 : 0, anfAmount,
                         endLessons ? 1 : 0, endAmount});
    return id;
}

std::vector<exchange::CalendarPeriod> IcalFixture::generalFreeDays()
{
    std::vector<exchange::CalendarPeriod> list;
    // Only rows with KlassenID 0 are read, ordered by ID, so the list has a fixed order for
    // comparisons.
    Recordset rs(ctx().db, selectWhereSql(Tables::Event) + QStringLiteral("KlassenID = 0 ORDER BY ID"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        // eventFromRow turns the scrambled name back into plain text.
        const EventRecord e = eventFromRow(ctx().scrambler, rs);
        list.push_back({e.name, e.from, e.to});
    }
    return list;
}

int IcalFixture::countRows(const QString& sql)
{
    return Recordset(ctx().db, sql).recordCount();
}

QString icsFixture(const QString& name)
{
    // QUORVAN_ICS_DATA is a string literal from the build, joined at compile time with the slash
    // before the name is appended.
    return QStringLiteral(QUORVAN_ICS_DATA "/") + name;
}

}  // namespace quorvan::test
