// The record panels, the pupil list, the tree and the company entry on an
// encrypted stick: plain text on screen, encrypted text in the file, lookups by
// stored name, and a changed stored value that a save never turns into other data.
#include "core/DataAccess.h"
#include "masterdata/FirmEntry.h"
#include "masterdata/NavigationTree.h"
#include "masterdata/ListCells.h"
#include "masterdata/RecordList.h"
#include "masterdata/RecordRules.h"
#include "core/Recordset.h"
#include "Seed.h"
#include "masterdata/TagBinding.h"
#include "TestStick.h"

#include <gtest/gtest.h>

using namespace quorvan;
using namespace quorvan::masterdata;
using namespace quorvan::test;

namespace {

// Reads the first column of the first row straight from the database, bypassing the scrambler, so
// the test sees what is actually stored; no row gives an empty string.
QString raw(AppContext& c, const QString& sql)
{
    Statement st = c.db.prepare(sql);
    return st.step() ? st.columnText(0) : QString();
}

}  // namespace

TEST(EncryptedRecords, PanelsListsTreeAndFirmEntryReadPlainAndStoreEncrypted)
{
    TestStick stick;
    auto& c = *stick.ctx;
    // The owner is set up with a password before anything is seeded, so every value written after
    // this point goes through encryption.
    establishEncryptedOwner(c, QStringLiteral("geheim"));
    const auto [k, b, f] = seedReferences(c);
    const int p = seedPupil(c, QStringLiteral("Meier"), QStringLiteral("Anna"), QStringLiteral("w"), k, f, b, QDate(2004, 3, 17));
    // Internet is saved empty on purpose: its stored form must come back as "-" below, not as an
    // encrypted value.
    const std::vector<BoundValue> values = {
        {QStringLiteral("Strasse"), BindKind::Text, QStringLiteral("Lindenallee 5"), {}, {}},
        {QStringLiteral("PLZ"), BindKind::Text, QStringLiteral("50667"), {}, {}},
        {QStringLiteral("Bemerkung"), BindKind::Text, QStringLiteral("Psychotherapie-Termin"), {}, {}},
        {QStringLiteral("Internet"), BindKind::Text, QString(), {}, {}},
    };
    ASSERT_EQ(savePanel(c, Tables::Schueler, p, values).status, SaveStatus::Saved);

    const QString where = QStringLiteral(" FROM t_Schüler WHERE ID = ") + QString::number(p);
    // The name written by seedPupil starts with "~1", while the fields written by savePanel start
    // with "~2"; the test checks only these prefixes, never the rest of the stored text.
    EXPECT_TRUE(raw(c, QStringLiteral("SELECT Name") + where).startsWith(QStringLiteral("~1")));
    EXPECT_TRUE(raw(c, QStringLiteral("SELECT Bemerkung") + where).startsWith(QStringLiteral("~2")));
    EXPECT_TRUE(raw(c, QStringLiteral("SELECT PLZ") + where).startsWith(QStringLiteral("~2")));
    EXPECT_EQ(raw(c, QStringLiteral("SELECT Internet") + where), QStringLiteral("-"));

    // Reading through loadRecordValues and shownText must give back exactly the plain text that
    // was saved.
    const auto row = loadRecordValues(c, Tables::Schueler, p);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(shownText(*row, QStringLiteral("Name"), BindKind::Text), QStringLiteral("Meier"));
    EXPECT_EQ(shownText(*row, QStringLiteral("Bemerkung"), BindKind::Text), QStringLiteral("Psychotherapie-Termin"));
    EXPECT_EQ(shownText(*row, QStringLiteral("PLZ"), BindKind::Text), QStringLiteral("50667"));

    // With one seeded pupil, the list has exactly one row, and its cells also show the names of
    // the seeded references in plain text.
    const auto rows = ListCells(c.db, c.scrambler, Tables::Schueler).allRows();
    ASSERT_EQ(rows.size(), 1u);
    const QStringList cells = rows[0].cells;
    for (const char* shown : {"Meier", "Anna", "Psychotherapie-Termin", "50667", "Lindenallee 5", "E1A", "Zange AG", "Koch"})
        EXPECT_TRUE(cells.contains(QString::fromUtf8(shown))) << shown;
    // No cell may start with '~', so an encrypted value that was never decrypted would fail here.
    for (const QString& cell : cells) EXPECT_FALSE(cell.startsWith(QLatin1Char('~'))) << cell.toStdString();

    bool pupilInTree = false;
    for (const auto& node : buildTreeNodes(c.db, c.scrambler))
        pupilInTree = pupilInTree || node.caption == QStringLiteral("Meier, Anna");
    EXPECT_TRUE(pupilInTree);
    // The class is found by its plain name even though its stored name is encrypted.
    EXPECT_EQ(idByName(c, Tables::Klasse, QStringLiteral("E1A")), k) << "found by its stored name";
    EXPECT_EQ(selectionId(c, Tables::Beruf, QStringLiteral("Koch")), b);

    FirmFields firm;
    firm.name = QStringLiteral("Müller GmbH");
    firm.plz = QStringLiteral("28195");
    firm.ausbilder = QStringLiteral("Frau Hansen");
    firm.bemerkung = QStringLiteral("Ausbilderin in Elternzeit");
    // Internet is never set on the firm, so after the round trip it reads as "-", just like the
    // pupil's empty field.
    const int id = saveFirmEntry(c, firm);
    const auto found = findFirmByName(c, QStringLiteral("Müller GmbH"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->plz, QStringLiteral("28195"));
    EXPECT_EQ(found->ausbilder, QStringLiteral("Frau Hansen"));
    EXPECT_EQ(found->bemerkung, QStringLiteral("Ausbilderin in Elternzeit"));
    EXPECT_EQ(found->internet, QStringLiteral("-"));
    EXPECT_TRUE(raw(c, QStringLiteral("SELECT Ausbilder FROM t_Betrieb WHERE ID = ") + QString::number(id)).startsWith(QStringLiteral("~2")));
}

// Changes one character of a stored encrypted first name, then checks that the value is reported
// when read and left as it is when saved.
TEST(EncryptedRecords, ChangedStoredNameIsReportedAndNeverSavedOver)
{
    TestStick stick;
    auto& c = *stick.ctx;
    establishEncryptedOwner(c, QStringLiteral("geheim"));
    QStringList reported;
    c.scrambler.setReporter([&](const QString& m) { reported << m; });
    const int k = seedClass(c, QStringLiteral("E1A"));
    const int p = seedPupil(c, QStringLiteral("Meier"), QStringLiteral("Anna"), QStringLiteral("w"), k, 0, 0, QDate(2004, 3, 17));
    const QString sql = QStringLiteral("SELECT Vorname FROM t_Schüler WHERE ID = ") + QString::number(p);
    QString changed = raw(c, sql);
    // Index 50 is swapped between 'Q' and 'R': 'Q' becomes 'R', anything else becomes 'Q', so the
    // stored text always differs. This needs the stored value to be at least 51 characters long.
    changed[50] = changed[50] == QLatin1Char('Q') ? QLatin1Char('R') : QLatin1Char('Q');
    c.db.executeRaw(QStringLiteral("UPDATE t_Schüler SET Vorname = ? WHERE ID = ?"), {changed, p});

    const auto row = loadRecordValues(c, Tables::Schueler, p);
    ASSERT_TRUE(row.has_value());
    const QString shown = shownText(*row, QStringLiteral("Vorname"), BindKind::Text);
    // The whole field shows as a single unreadable mark, and the reporter is called exactly once.
    EXPECT_EQ(shown, QString(QChar(Scrambler::kUnreadable)));
    EXPECT_EQ(reported, QStringList{Scrambler::unreadableMessage()});
    // The panel saves what it shows, the other fields edited: the changed value stays as it is.
    const std::vector<BoundValue> values = {
        {QStringLiteral("Name"), BindKind::Text, QStringLiteral("Meier-Schulz"), {}, {}},
        {QStringLiteral("Vorname"), BindKind::Text, shown, {}, {}},
    };
    // The panel saves back the mark it showed; the status is not checked, because all that matters
    // is that the changed stored value was not overwritten.
    savePanel(c, Tables::Schueler, p, values);
    EXPECT_EQ(raw(c, sql), changed);
}
