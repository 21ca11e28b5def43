/*
 * Adds calendar-specific helpers to the shared test fixture that insert pupils and holiday rules
 * directly through raw SQL, scrambling their text columns, and count query rows.
 */
#include "CalendarFixture.h"

#include "core/DataAccess.h"
#include "core/Recordset.h"

using namespace quorvan::calendar;

namespace quorvan::test {

int CalendarFixture::addPupil(const QString& name, const QString& firstName)
{
    // The ID comes from nextId on the pupil table; each pupil is put in class 1.
    const int id = nextId(ctx().db, Tables::Schueler);
    ctx().db.executeRaw(QStringLiteral("INSERT INTO \"t_Schüler\" (ID, Name, Vorname, KlassenID) VALUES (?, ?, ?, 1)"),
                        {id, ctx().scrambler.scramble(name), ctx().scrambler.scramble(firstName)});
    return id;
}

void CalendarFixture::addHolidayRule(int id, const QString& name, const QString& rule, const QString& states,
                                     int fromYear, int toYear, double weight)
{
    auto& s = ctx().scrambler;
    // Name, states and rule text are scrambled, while the Staat column is always written as 0 and
    // the years and weight stay plain.
    ctx().db.executeRaw(QStringLiteral("INSERT INTO t_FeierTage (ID, Name, Staat, BundesLand, Abjahr, BisJahr, Wertung, "
                                       "Berechnung) VALUES (?,?,?,?,?,?,?,?)"),
                        {id, s.scramble(name), 0, s.scramble(states), fromYear, toYear, weight, s.scramble(rule)});
}

int CalendarFixture::countRows(const QString& sql)
{
    // Counts the rows the given query returns.
    return Recordset(ctx().db, sql).recordCount();
}

}  // namespace quorvan::test
