/*
 * Implements the test fixture's helpers that insert class, occupation, firm and pupil rows in
 * their stored form and read them back as plain values. Each add method takes its id from nextId
 * and passes most text fields through the context's scrambler before the raw insert. The read side
 * reverses this: plainNames and plainPupils run selectAllSql over a table, unscramble through the
 * same scrambler and turn pupil references into names with lookupName, then sort so that tests can
 * compare whole lists. SetUp must establish the owner before these helpers run, because they use
 * the scrambler of ctx().
 */
#include "ExchangeFixture.h"

#include "core/DataAccess.h"
#include "core/Recordset.h"

#include <QFile>

#include <algorithm>
#include <ostream>

namespace quorvan::test {

// Lets gtest show a PlainPupil in failure messages as its fields joined by '|', in declaration
// order, with the birthday last in ISO form such as 2005-05-17.
void PrintTo(const PlainPupil& p, std::ostream* os)
{
    *os << QStringList{p.name, p.vorname, p.mw, p.klasse, p.betrieb, p.beruf, p.bemerkung, p.email,
                       p.geburtsdatum.toString(Qt::ISODate)}
               .join(QLatin1Char('|'))
               .toStdString();
}

int ExchangeFixture::addClass(const QString& name)
{
    const int id = nextId(ctx().db, Tables::Klasse);
    // The class spans the 2024/25 school year, from 1 Aug 2024 to 31 Jul 2025, the same span
    // SchoolYear gives for 2024.
    ctx().db.executeRaw(QStringLiteral("INSERT INTO t_Klasse (ID, Name, ErsterSchultag, LetzterSchultag, MO) "
                                       "VALUES (?, ?, ?, ?, 6)"),
                        {id, ctx().scrambler.scramble(name), QDate(2024, 8, 1), QDate(2025, 7, 31)});
    return id;
}

int ExchangeFixture::addOccupation(const QString& name)
{
    const int id = nextId(ctx().db, Tables::Beruf);
    ctx().db.executeRaw(QStringLiteral("INSERT INTO t_Beruf (ID, Name) VALUES (?, ?)"), {id, ctx().scrambler.scramble(name)});
    return id;
}

int ExchangeFixture::addFirm(const QString& name, const QString& ort)
{
    auto& s = ctx().scrambler;
    const int id = nextId(ctx().db, Tables::Betrieb);
    // Postcode, trainer, website and remark are stored unscrambled, and BerufsID is always 0
    // whatever occupations exist.
    ctx().db.executeRaw(QStringLiteral("INSERT INTO t_Betrieb (ID, Name, Strasse, PLZ, Ort, Ausbilder, Telefon, eMail, "
                                       "Handy, Fax, Internet, Bemerkung, BerufsID) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                        {id, s.scramble(name), s.scramble(QStringLiteral("Ring 3")), QStringLiteral("50667"),
                         s.scramble(ort), QStringLiteral("Frau Roth"), s.scramble(QStringLiteral("0221 123")),
                         s.scramble(QStringLiteral("info@firma.de")), s.scramble(QStringLiteral("0170 1")),
                         s.scramble(QStringLiteral("0221 124")), QStringLiteral("www.firma.de"), QStringLiteral("-"), 0});
    return id;
}

int ExchangeFixture::addPupil(const QString& name, const QString& first, int classId, int firmId, int occupationId,
                              const QDate& birthday)
{
    auto& s = ctx().scrambler;
    const int id = nextId(ctx().db, Tables::Schueler);
    ctx().db.executeRaw(
        QStringLiteral("INSERT INTO \"t_Schüler\" (ID, Name, Vorname, MW, KlassenID, BetriebsID, BerufsID, Picture, "
                       "Geburtsdatum, SortKey, DatumVon, DatumBis, eMail, Handy, Telefon, Strasse, PLZ, Ort, Fax, "
                       "Internet, Bemerkung, Religion, Staat) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        {id, s.scramble(name), s.scramble(first), QStringLiteral("w"), classId, firmId, occupationId,
         QStringLiteral("bild.jpg"), birthday, QString::number(id), QDate(2024, 8, 1), QDate(2027, 7, 31),
         s.scramble(QString(first.toLower() + QStringLiteral("@mail.de"))), s.scramble(QStringLiteral("0170 99")),
         s.scramble(QStringLiteral("0221 77")), s.scramble(QStringLiteral("Weg 1")), QStringLiteral("50667"),
         s.scramble(QStringLiteral("Köln")), s.scramble(QStringLiteral("0221 78")), QStringLiteral("www.x.de"),
         QString(QStringLiteral("Bemerkung ") + name), s.scramble(QStringLiteral("rk")), s.scramble(QStringLiteral("deutsch"))});
    return id;
}

QString ExchangeFixture::writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = stick.path(name);
    QFile f(path);
    // A failed open is recorded as a test failure, but the path is still returned and the test
    // goes on.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

QByteArray ExchangeFixture::readFile(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty array, which callers cannot tell apart from an
    // empty file.
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

int ExchangeFixture::count(const QString& table)
{
    return Recordset(ctx().db, selectAllSql(table)).recordCount();
}

QStringList plainNames(AppContext& ctx, const QString& table)
{
    QStringList out;
    Recordset rs(ctx.db, selectAllSql(table));
    // Column 1 is taken as the name, which fits the inserts above, where Name directly follows ID.
    for (; !rs.eof(); rs.moveNext()) out << ctx.scrambler.fieldText(rs, 1);
    out.sort();
    return out;
}

QStringList ExchangeFixture::names(const QString& table) { return plainNames(ctx(), table); }

std::vector<PlainPupil> plainPupils(AppContext& ctx)
{
    std::vector<PlainPupil> out;
    Recordset rs(ctx.db, selectAllSql(Tables::Schueler));
    auto& s = ctx.scrambler;
    for (; !rs.eof(); rs.moveNext()) {
        PlainPupil p;
        p.name = s.fieldText(rs, QStringLiteral("Name"));
        p.vorname = s.fieldText(rs, QStringLiteral("Vorname"));
        p.mw = rs.text(QStringLiteral("MW"));
        // References are turned into names by id, so tests compare names and not the ids, which
        // depend on insertion order.
        p.klasse = lookupName(ctx.db, s, Tables::Klasse, rs.value(QStringLiteral("KlassenID")).toInt());
        p.betrieb = lookupName(ctx.db, s, Tables::Betrieb, rs.value(QStringLiteral("BetriebsID")).toInt());
        p.beruf = lookupName(ctx.db, s, Tables::Beruf, rs.value(QStringLiteral("BerufsID")).toInt());
        p.bemerkung = rs.text(QStringLiteral("Bemerkung"));
        p.email = s.fieldText(rs, QStringLiteral("eMail"));
        p.geburtsdatum = rs.value(QStringLiteral("Geburtsdatum")).toDate();
        out.push_back(p);
    }
    // Sorts by surname, then first name, e.g. ("Roth","Anna") before ("Roth","Ben"); two pupils
    // equal in both keep no defined order, since std::sort is not stable.
    std::sort(out.begin(), out.end(), [](const PlainPupil& a, const PlainPupil& b) {
        return std::pair(a.name, a.vorname) < std::pair(b.name, b.vorname);
    });
    return out;
}

std::vector<PlainPupil> ExchangeFixture::pupils() { return plainPupils(ctx()); }

}  // namespace quorvan::test
