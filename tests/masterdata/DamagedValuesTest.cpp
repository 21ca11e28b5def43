// Damaged stored values in scrambled fields: shown with every readable character
// and the damaged ones marked, and kept as they are by every save that does not
// change them: the record panel, the company entry.

#include "core/DataAccess.h"
#include "masterdata/FirmEntry.h"
#include "PaneHost.h"
#include "core/Recordset.h"
#include "Seed.h"

#include <QLineEdit>
#include <QTest>

using namespace quorvan;
using namespace quorvan::test;

namespace {

// Fifty letters: every stored position carries a character of the text.
const QString kStreet = QStringLiteral("Am langen Weg zwischen Hafen und Altstadt Nummer 7");

struct Damage {
    const char* name;
    // The stored value made from the intact one, as SQL: ?1 is the intact text.
    const char* sql;
};

// The ways a stored value can be damaged: a character the scrambler never
// writes, bytes that are no text at all, a value cut short or too long.
const Damage kDamages[] = {
    {"fremdes Zeichen", "substr(?1, 1, 20) || 'Ş' || substr(?1, 22)"},
    {"kaputte Bytes", "CAST(substr(?1, 1, 10) || X'FF' || substr(?1, 12) AS TEXT)"},
    {"zu kurz", "substr(?1, 1, 30)"},
    {"zu lang", "?1 || 'abc'"},
};

QByteArray rawOf(AppContext& c, const QString& table, int id, const QString& field)
{
    Statement st = c.db.prepare(QStringLiteral("SELECT hex(\"%1\") FROM \"t_%2\" WHERE ID = ?").arg(field, table));
    st.bind(1, id);
    return st.step() ? st.columnText(0).toLatin1() : QByteArray("<none>");
}

void damage(AppContext& c, const QString& table, int id, const QString& field, const char* sql)
{
    Statement read = c.db.prepare(QStringLiteral("SELECT \"%1\" FROM \"t_%2\" WHERE ID = ?").arg(field, table));
    read.bind(1, id);
    QVERIFY(read.step());
    const QString intact = read.columnText(0);
    c.db.executeRaw(QStringLiteral("UPDATE \"t_%1\" SET \"%2\" = %3 WHERE ID = ?2").arg(table, field, QString::fromUtf8(sql)),
                    {intact, id});
}

QString plain(AppContext& c, const QString& table, int id, const QString& field)
{
    Recordset rs(c.db, selectByIdSql(table) + QString::number(id));
    return c.scrambler.fieldText(rs, field);
}

}  // namespace

class DamagedTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneDamagedCharacterIsMarkedAndTheRestRead();
    void panelSaveKeepsAnUneditedDamagedValue_data();
    void panelSaveKeepsAnUneditedDamagedValue();
    void companyEntryKeepsAnUneditedDamagedValue();
};

void DamagedTest::oneDamagedCharacterIsMarkedAndTheRestRead()
{
    TestStick stick;
    auto& c = *stick.ctx;
    QStringList reports;
    c.scrambler.setReporter([&](const QString& m) { reports << m; });
    const QString intact = c.scrambler.scramble(kStreet);
    QVERIFY(!Scrambler::isDamaged(intact));
    QVERIFY(!Scrambler::isDamaged(QString()));
    QVERIFY(!Scrambler::isDamaged(QStringLiteral("   ")));
    for (int pos = 0; pos < Scrambler::kFieldWidth; ++pos) {
        QString stored = intact;
        stored[pos] = QChar(0x015E);
        QVERIFY(Scrambler::isDamaged(stored));
        const QString shown = c.scrambler.unscramble(stored);
        QCOMPARE(shown.size(), kStreet.size());
        int differing = 0;
        for (int i = 0; i < shown.size(); ++i) {
            if (shown[i] == kStreet[i]) continue;
            ++differing;
            QCOMPARE(shown[i], Scrambler::kDamagedMark);
        }
        QCOMPARE(differing, 1);
    }
    QCOMPARE(reports.size(), Scrambler::kFieldWidth);  // once for each damaged value
    QCOMPARE(reports.value(0), QStringLiteral("Ungültiges Zeichen in der Eingabe: 'Ş' Ascii: 350"));
    QVERIFY(Scrambler::isDamaged(intact.left(49)));
    QVERIFY(Scrambler::isDamaged(intact + QLatin1Char('x')));
}

void DamagedTest::panelSaveKeepsAnUneditedDamagedValue_data()
{
    QTest::addColumn<int>("kind");
    for (int i = 0; i < int(std::size(kDamages)); ++i) QTest::newRow(kDamages[i].name) << i;
}

void DamagedTest::panelSaveKeepsAnUneditedDamagedValue()
{
    QFETCH(int, kind);
    TestStick stick;
    auto& c = *stick.ctx;
    const auto [klasse, beruf, betrieb] = seedReferences(c);
    const int pupil = seedPupil(c, QStringLiteral("Meier"), QStringLiteral("Anna"), QStringLiteral("w"), klasse, betrieb,
                                beruf);
    c.db.executeRaw(QStringLiteral("UPDATE t_Schüler SET Strasse = ? WHERE ID = ?"), {c.scrambler.scramble(kStreet), pupil});
    damage(c, kSchueler, pupil, QStringLiteral("Strasse"), kDamages[kind].sql);
    const QByteArray damaged = rawOf(c, kSchueler, pupil, QStringLiteral("Strasse"));

    PaneHost host(c);
    host.click({kSchueler, QStringLiteral("Meier, Anna")});
    QCOMPARE(host.find<QLineEdit>("txtDaten_17")->text(), plain(c, kSchueler, pupil, QStringLiteral("Strasse")));
    // Another field changed and saved: the damaged one stays as it was stored.
    host.type("txtDaten_19", QStringLiteral("Bremen"));
    host.clickButton("btnSave");
    QCOMPARE(stick.platform.lastMessage(), QStringLiteral("Daten wurden erfolgreich gespeichert"));
    QCOMPARE(plain(c, kSchueler, pupil, QStringLiteral("Ort")), QStringLiteral("Bremen"));
    QCOMPARE(rawOf(c, kSchueler, pupil, QStringLiteral("Strasse")), damaged);
    // Showing it again and saving once more changes nothing either.
    host.click({kSchueler, QStringLiteral("Meier, Anna")});
    host.type("txtDaten_19", QStringLiteral("Bremerhaven"));
    host.clickButton("btnSave");
    QCOMPARE(rawOf(c, kSchueler, pupil, QStringLiteral("Strasse")), damaged);
    // What the teacher types into the field replaces it.
    host.type("txtDaten_17", QStringLiteral("Deichweg 3"));
    host.clickButton("btnSave");
    QCOMPARE(plain(c, kSchueler, pupil, QStringLiteral("Strasse")), QStringLiteral("Deichweg 3"));
    QVERIFY(!Scrambler::isDamaged(Recordset(c.db, selectByIdSql(kSchueler) + QString::number(pupil))
                                      .value(QStringLiteral("Strasse"))
                                      .toString()));
}

void DamagedTest::companyEntryKeepsAnUneditedDamagedValue()
{
    TestStick stick;
    auto& c = *stick.ctx;
    const int firm = seedFirm(c, QStringLiteral("Zange AG"));
    c.db.executeRaw(QStringLiteral("UPDATE t_Betrieb SET Telefon = ? WHERE ID = ?"),
                    {c.scrambler.scramble(QStringLiteral("0421 123456")), firm});
    damage(c, kBetrieb, firm, QStringLiteral("Strasse"), kDamages[0].sql);
    damage(c, kBetrieb, firm, QStringLiteral("Telefon"), kDamages[0].sql);
    const QByteArray street = rawOf(c, kBetrieb, firm, QStringLiteral("Strasse"));
    auto f = masterdata::findFirmByName(c, QStringLiteral("Zange AG"));
    QVERIFY(f.has_value());
    f->ort = QStringLiteral("Vegesack");
    f->telefon = QStringLiteral("0421 999");
    QCOMPARE(masterdata::saveFirmEntry(c, *f), firm);
    QCOMPARE(rawOf(c, kBetrieb, firm, QStringLiteral("Strasse")), street);
    QCOMPARE(plain(c, kBetrieb, firm, QStringLiteral("Telefon")), QStringLiteral("0421 999"));
    QCOMPARE(plain(c, kBetrieb, firm, QStringLiteral("Ort")), QStringLiteral("Vegesack"));
}

QTEST_MAIN(DamagedTest)
#include "DamagedValuesTest.moc"
