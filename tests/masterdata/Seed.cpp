/*
 * Writes master-data rows for tests straight into the tables through recordsets. Each seeder gets
 * a new row from newRow, which already carries the next free ID. It sets the row's named fields,
 * calls update to store it and returns that ID so later seeders can link to it. Pupils therefore
 * need their class, firm and occupation seeded first. Names and address texts pass through the
 * context's scrambler before they are stored, and dates are stored as datetimes at midnight.
 */
#include "Seed.h"

#include "core/DataAccess.h"
#include "core/Recordset.h"

namespace quorvan::test {

namespace {
// The "0 = 1" condition makes the recordset read no rows, only the table's columns. The next ID is
// taken before addNew and written to the first column. The row stays pending until the caller
// calls update.
Recordset newRow(AppContext& c, const QString& table, int* id)
{
    Recordset rs(c.db, selectWhereSql(table) + QStringLiteral("0 = 1"));
    *id = nextId(c.db, table);
    rs.addNew();
    rs.setValue(0, *id);
    return rs;
}
}  // namespace

int seedClass(AppContext& c, const QString& name, const QDate& first, const QDate& last, int monday)
{
    int id = 0;
    Recordset rs = newRow(c, Tables::Klasse, &id);
    rs.setValue(QStringLiteral("Name"), c.scrambler.scramble(name));
    rs.setValue(QStringLiteral("ErsterSchultag"), QDateTime(first, QTime(0, 0)));
    rs.setValue(QStringLiteral("LetzterSchultag"), QDateTime(last, QTime(0, 0)));
    // All six weekday counts are zeroed first, so only Monday carries lessons. For example, the
    // default monday = 6 gives six Monday lessons and none on the other days.
    for (const char* day : {"MO", "DI", "MI", "DO", "FR", "SA"}) rs.setValue(QLatin1String(day), 0);
    rs.setValue(QStringLiteral("MO"), monday);
    rs.update();
    return id;
}

int seedOccupation(AppContext& c, const QString& name)
{
    int id = 0;
    Recordset rs = newRow(c, Tables::Beruf, &id);
    rs.setValue(QStringLiteral("Name"), c.scrambler.scramble(name));
    rs.update();
    return id;
}

SeededReferences seedReferences(AppContext& c)
{
    SeededReferences r;
    r.klasse = seedClass(c, QStringLiteral("E1A"));
    r.occupation = seedOccupation(c, QStringLiteral("Koch"));
    r.firm = seedFirm(c, QStringLiteral("Zange AG"));
    return r;
}

int seedFirm(AppContext& c, const QString& name, const QString& email)
{
    int id = 0;
    Recordset rs = newRow(c, Tables::Betrieb, &id);
    rs.setValue(QStringLiteral("Name"), c.scrambler.scramble(name));
    rs.setValue(QStringLiteral("Strasse"), c.scrambler.scramble(QStringLiteral("Hafenstraße 4")));
    // The postcode is stored as given, while street, town and email go through the scrambler.
    rs.setValue(QStringLiteral("PLZ"), QStringLiteral("28195"));
    rs.setValue(QStringLiteral("Ort"), c.scrambler.scramble(QStringLiteral("Bremen")));
    rs.setValue(QStringLiteral("eMail"), c.scrambler.scramble(email));
    rs.update();
    return id;
}

int seedPupil(AppContext& c, const QString& name, const QString& first, const QString& mw, int classId, int firmId,
              int occupationId, const QDate& birthday)
{
    int id = 0;
    Recordset rs = newRow(c, Tables::Schueler, &id);
    rs.setValue(QStringLiteral("Name"), c.scrambler.scramble(name));
    rs.setValue(QStringLiteral("Vorname"), c.scrambler.scramble(first));
    rs.setValue(QStringLiteral("MW"), mw);
    rs.setValue(QStringLiteral("KlassenID"), classId);
    rs.setValue(QStringLiteral("BetriebsID"), firmId);
    rs.setValue(QStringLiteral("BerufsID"), occupationId);
    // The default birthday is an invalid QDate, so the field is left unset unless a date is
    // passed.
    if (birthday.isValid()) rs.setValue(QStringLiteral("Geburtsdatum"), QDateTime(birthday, QTime(0, 0)));
    rs.setValue(QStringLiteral("DatumVon"), QDateTime(QDate(2024, 8, 1), QTime(0, 0)));
    rs.setValue(QStringLiteral("DatumBis"), QDateTime(QDate(2027, 7, 31), QTime(0, 0)));
    rs.update();
    return id;
}

}  // namespace quorvan::test
