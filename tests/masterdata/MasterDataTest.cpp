// The widget-free master-data rules: tree content, overview texts, list content
// and layout, delete rules, the tag binding's save, the company entry and the
// search selection filter.

#include "core/DataAccess.h"
#include "masterdata/FirmEntry.h"
#include "masterdata/ListCells.h"
#include "masterdata/NavigationTree.h"
#include "core/Profile.h"
#include "masterdata/RecordList.h"
#include "masterdata/RecordRules.h"
#include "core/Recordset.h"
#include "Seed.h"
#include "masterdata/TagBinding.h"
#include "masterdata/letters/LetterFiles.h"
#include "TestStick.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvan;
using namespace quorvan::masterdata;
using namespace quorvan::test;

namespace {

// Checks the master-data rules without any widgets, each test on a fresh TestStick database. The
// rules covered are overview texts by count, tree nodes built from the tables, list cells with
// their on-demand read and stored layout, delete refusals with undo, validation and date parsing,
// the panel save through the tag binding, the firm entry, and the search filter with the letter
// templates. Seed helpers create the records that the tests then read back. logCount and
// storedText look into t_LOG and into a record's field as plain text. Seeding order matters
// wherever IDs such as 1, 2 or 3 are asserted.
const QString kInvalid = QString(QChar(0x263A));  // a character the scrambler cannot store

// Counts the t_LOG rows whose KZ equals kind by appending the number to the SELECT text. The save
// tests compare this count before and after a save to see whether the save was logged.
int logCount(AppContext& c, int kind)
{
    Recordset rs(c.db, QStringLiteral("SELECT * FROM t_LOG WHERE KZ = ") + QString::number(kind));
    return rs.recordCount();
}

QString storedText(AppContext& c, const QString& table, int id, const QString& field)
{
    Recordset rs(c.db, selectByIdSql(table) + QString::number(id));
    return rs.empty() ? QStringLiteral("<none>") : c.scrambler.fieldText(rs, field);
}

}  // namespace

// Each case pairs a category and a count with the exact text. With zero, the three reference
// tables add a request to create one first, but Schüler does not. One reads "bereits 1", two is
// spelled out as a word, and 17 stays a digit.
TEST(Overview, CountTexts)
{
    struct Case {
        const char* table;
        int count;
        const char* text;
    };
    const Case cases[] = {
        {"Klasse", 0, "Es sind noch keine Klassen angelegt.\nBitte zu Beginn mindestens eine neue Klasse anlegen."},
        {"Betrieb", 0, "Es sind noch keine Betriebe angelegt.\nBitte zu Beginn mindestens einen neuen Betrieb anlegen."},
        {"Beruf", 0, "Es sind noch keine Berufe angelegt.\nBitte zu Beginn mindestens einen neuen Beruf anlegen."},
        {"Schüler", 0, "Es sind noch keine Schüler angelegt."},
        {"Schüler", 1, "Es ist bereits 1 Schüler angelegt."},
        {"Betrieb", 2, "Es sind zwei Betriebe angelegt."},
        {"Klasse", 1, "Es ist bereits 1 Klasse angelegt."},
        {"Beruf", 17, "Es sind 17 Berufe angelegt."},
    };
    // The table and count are streamed into the failure message, so a failing case names itself.
    for (const auto& c : cases)
        EXPECT_EQ(overviewText(QString::fromUtf8(c.table), c.count), QString::fromUtf8(c.text)) << c.table << c.count;
}

// On an empty database the tree has nine nodes: the root, four categories and one "Neu" node per
// category. parentIndex is 1-based, so the categories point at 1 (the root, node 0). New node 5+i
// points at 2+i, which is category node 1+i.
TEST(Tree, EmptyDatabaseHasRootCategoriesAndNewNodes)
{
    TestStick stick;
    const auto nodes = buildTreeNodes(stick.ctx->db, stick.ctx->scrambler);
    ASSERT_EQ(nodes.size(), 9u);
    EXPECT_EQ(nodes[0].caption, QStringLiteral("Daten"));
    EXPECT_EQ(nodes[0].image, ImgFolderOpen);
    // A category's tag is its position digit followed by its table name. The new-record captions
    // below start with a space, and that space is part of the expected text.
    const QStringList tags = {QStringLiteral("0Klasse"), QStringLiteral("1Schüler"), QStringLiteral("2Betrieb"),
                              QStringLiteral("3Beruf")};
    const QStringList newCaptions = {QStringLiteral(" Neue Klasse"), QStringLiteral(" Neuer Schüler"),
                                     QStringLiteral(" Neuer Betrieb"), QStringLiteral(" Neuer Beruf")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(nodes[size_t(1 + i)].parentIndex, 1);
        EXPECT_EQ(nodes[size_t(1 + i)].tag, tags[i]);
        EXPECT_EQ(nodes[size_t(5 + i)].parentIndex, 2 + i);
        EXPECT_EQ(nodes[size_t(5 + i)].caption, newCaptions[i]);
        EXPECT_EQ(nodes[size_t(5 + i)].tag, QStringLiteral("Neu"));
    }
}

// A class, firm or occupation record gets its pupils as children, while the Schüler category lists
// them flat. Each category's new-record node comes before its records. With 1-based parents, the
// pupils under E1A (node 6) point at 7, those under Zange AG (node 13) at 14, and those under Koch
// (node 17) at 18.
TEST(Tree, RecordsSortedWithoutCaseAndPupilsUnderTheirRecords)
{
    TestStick stick;
    auto& c = *stick.ctx;
    const auto [k, b, f] = seedReferences(c);
    seedPupil(c, QStringLiteral("müller"), QStringLiteral("Hans"), QString(), k, f, b);
    seedPupil(c, QStringLiteral("Maier"), QStringLiteral("Eva"), QStringLiteral("W"), k, f, b);
    const auto nodes = buildTreeNodes(c.db, c.scrambler);

    std::vector<std::pair<QString, int>> shape;  // caption, parent index
    for (const auto& n : nodes) shape.emplace_back(n.caption, n.parentIndex);
    const std::vector<std::pair<QString, int>> expected = {
        {QStringLiteral("Daten"), 0},        {QStringLiteral("Klasse"), 1},       {QStringLiteral("Schüler"), 1},
        {QStringLiteral("Betrieb"), 1},      {QStringLiteral("Beruf"), 1},        {QStringLiteral(" Neue Klasse"), 2},
        {QStringLiteral("E1A"), 2},          {QStringLiteral("Maier, Eva"), 7},   {QStringLiteral("müller, Hans"), 7},
        {QStringLiteral(" Neuer Schüler"), 3}, {QStringLiteral("Maier, Eva"), 3}, {QStringLiteral("müller, Hans"), 3},
        {QStringLiteral(" Neuer Betrieb"), 4}, {QStringLiteral("Zange AG"), 4},   {QStringLiteral("Maier, Eva"), 14},
        {QStringLiteral("müller, Hans"), 14}, {QStringLiteral(" Neuer Beruf"), 5}, {QStringLiteral("Koch"), 5},
        {QStringLiteral("Maier, Eva"), 18},  {QStringLiteral("müller, Hans"), 18},
    };
    EXPECT_EQ(shape, expected);
    EXPECT_EQ(nodes[7].image, ImgFemale);  // capital W
    EXPECT_EQ(nodes[8].image, ImgMale);    // empty MW
    // A class record's tag is its ID as text. It shows a closed folder even though pupils stand
    // under it.
    EXPECT_EQ(nodes[6].tag, QString::number(k));
    EXPECT_EQ(nodes[6].image, ImgFolderClosed);
}

// The pupil list joins the class, firm and occupation, so columns 3 to 5 show their names instead
// of IDs. Firm columns such as BetriebsOrt come from the joined firm row. Dates appear as
// yyyy-MM-dd, e.g. 17 March 2004 becomes "2004-03-17".
TEST(List, PupilJoinColumnsHeadersAndTexts)
{
    TestStick stick;
    auto& c = *stick.ctx;
    const auto [k, b, f] = seedReferences(c);
    seedPupil(c, QStringLiteral("Meier"), QStringLiteral("Anna"), QStringLiteral("w"), k, f, b, QDate(2004, 3, 17));
    // Firm 99 has no row, so the join finds nothing for this pupil.
    seedPupil(c, QStringLiteral("Ohnefirma"), QStringLiteral("Otto"), QStringLiteral("m"), k, 99, b);

    const ListCells list(c.db, c.scrambler, Tables::Schueler);
    const QStringList& names = list.columnNames();
    ASSERT_EQ(list.columnCount(), 32);
    EXPECT_EQ(names.first(), QStringLiteral("Name"));
    EXPECT_EQ(names.last(), QStringLiteral("BetriebsBemerkung"));
    EXPECT_EQ(listColumnHeader(names[3]), QStringLiteral("Klasse"));
    EXPECT_EQ(listColumnHeader(names[4]), QStringLiteral("Betrieb"));
    EXPECT_EQ(listColumnHeader(names[5]), QStringLiteral("Beruf"));
    const auto rows = list.allRows();
    ASSERT_EQ(rows.size(), 1u);  // the pupil whose firm does not exist is left out
    const ListRow& row = rows.front();
    EXPECT_EQ(row.icon, 4);
    EXPECT_EQ(row.cells[0], QStringLiteral("Meier"));
    EXPECT_EQ(row.cells[3], QStringLiteral("E1A"));
    EXPECT_EQ(row.cells[4], QStringLiteral("Zange AG"));
    EXPECT_EQ(row.cells[5], QStringLiteral("Koch"));
    EXPECT_EQ(row.cells[7], QStringLiteral("2004-03-17"));
    EXPECT_EQ(row.cells[names.indexOf(QStringLiteral("BetriebsOrt"))], QStringLiteral("Bremen"));

    // The class list has nine columns. Its row tag is the class ID, and cell 1 shows the seeded
    // date in the same yyyy-MM-dd form.
    const ListCells classList(c.db, c.scrambler, Tables::Klasse);
    EXPECT_EQ(classList.columnCount(), 9);
    const auto classes = classList.allRows();
    EXPECT_EQ(classes.front().tag, QString::number(k));
    EXPECT_EQ(classes.front().icon, 1);
    EXPECT_EQ(classes.front().cells[1], QStringLiteral("2024-08-01"));
}

// The list reads a row's cells when they are asked for and keeps only some
// hundred rows: any order of asking gives the texts of the one-pass read, the
// key column read with the rows and a column read whole agree with them, and a
// record deleted since (and not kept) shows empty cells.
TEST(List, CellsReadOnDemandAgreeWithTheOnePassRead)
{
    TestStick stick;
    auto& c = *stick.ctx;
    const int k = seedClass(c, QStringLiteral("E1A"));
    const int f = seedFirm(c, QStringLiteral("Zange AG"));
    {
        Database::Transaction tx(c.db);
        // All 700 inserts run in one transaction. Names count down while birthdays count up, so
        // row 0 holds Name699 with 2004-01-01. The zero padding to three digits keeps text order
        // equal to number order, and i % 2 alternates w and m so neighbouring rows differ in icon.
        for (int i = 0; i < 700; ++i)
            seedPupil(c, QStringLiteral("Name%1").arg(699 - i, 3, 10, QLatin1Char('0')), QStringLiteral("Vorname"),
                      i % 2 ? QStringLiteral("m") : QStringLiteral("w"), k, f, 0, QDate(2004, 1, 1).addDays(i));
        tx.commit();
    }
    const auto all = ListCells(c.db, c.scrambler, Tables::Schueler).allRows();
    ASSERT_EQ(all.size(), 700u);
    const int birthday = 7;
    // The fourth argument is the column index 7, the birthday. takeKeys must give that column's
    // text per row, as checked against cells[birthday] below.
    ListCells cells(c.db, c.scrambler, Tables::Schueler, birthday);
    ASSERT_EQ(cells.rowCount(), 700);
    const std::vector<QString> keys = cells.takeKeys();
    // columnTexts(0) reads the name column whole and must agree row by row with the one-pass read.
    const std::vector<QString> names = cells.columnTexts(0);
    for (int r : {699, 0, 350, 698, 1, 699, 0}) {  // far apart, beyond what is kept
        SCOPED_TRACE(r);
        EXPECT_EQ(cells.tag(r), all[size_t(r)].tag);
        EXPECT_EQ(cells.icon(r), all[size_t(r)].icon);
        for (int col = 0; col < cells.columnCount(); ++col) EXPECT_EQ(cells.text(r, col), all[size_t(r)].cells[col]);
        EXPECT_EQ(keys[size_t(r)], all[size_t(r)].cells[birthday]);
        EXPECT_EQ(names[size_t(r)], all[size_t(r)].cells[0]);
    }
    EXPECT_EQ(all[0].cells[0], QStringLiteral("Name699"));
    EXPECT_EQ(all[0].cells[birthday], QStringLiteral("2004-01-01"));

    // The row is removed directly in the database, behind the list's back. The ID is bound as a
    // parameter, and the table name is quoted as one identifier. The neighbour at 599 still reads
    // its name.
    c.db.executeRaw(QStringLiteral("DELETE FROM \"t_Schüler\" WHERE ID = ?"), {all[600].tag.toInt()});
    EXPECT_EQ(cells.text(600, 0), QString());
    EXPECT_EQ(cells.text(599, 0), all[599].cells[0]);
}

// A layout is a width text and a sequence text, each number followed by "|". The two-column
// default is 3000 per column in the order 1..n. storeListLayout returns false and writes no
// profile entry when the new texts equal the old ones, and true when it stores them.
TEST(List, LayoutIsStoredOnlyWhenChangedAndIgnoredWhenItDoesNotFit)
{
    TestStick stick;
    auto& c = *stick.ctx;
    const ListLayout def = readListLayout(c.db, Tables::Beruf, 2);
    EXPECT_EQ(def.widthText, QStringLiteral("3000|3000|"));
    EXPECT_EQ(def.sequenceText, QStringLiteral("1|2|"));

    EXPECT_FALSE(storeListLayout(c.db, c.undo, Tables::Beruf, def.widthText, def.sequenceText,
                                 QStringLiteral("3000|3000|"), QStringLiteral("1|2|")));
    EXPECT_TRUE(readProfile(c.db, layoutWidthKey(Tables::Beruf)).isEmpty());
    EXPECT_TRUE(storeListLayout(c.db, c.undo, Tables::Beruf, def.widthText, def.sequenceText,
                                QStringLiteral("4500|1200|"), QStringLiteral("2|1|")));
    const ListLayout stored = readListLayout(c.db, Tables::Beruf, 2);
    // After the store, the parsed vectors follow the stored texts: order 2,1 and widths 4500,1200.
    EXPECT_EQ(stored.sequence, (std::vector<int>{2, 1}));
    EXPECT_EQ(stored.widths, (std::vector<int>{4500, 1200}));

    // A table that gained a column starts afresh; so does an order naming a column twice.
    EXPECT_EQ(readListLayout(c.db, Tables::Beruf, 3).sequenceText, QStringLiteral("1|2|3|"));
    // The stored order "1|1|" names column 1 twice, so the read falls back to the default 1,2.
    writeProfile(c.db, c.undo, layoutSequenceKey(Tables::Beruf), QStringLiteral("1|1|"));
    EXPECT_EQ(readListLayout(c.db, Tables::Beruf, 2).sequence, (std::vector<int>{1, 2}));

    // After the widths are cleared, the read falls back to 3000 per column again.
    clearListWidths(c.db, c.undo, Tables::Beruf);
    EXPECT_EQ(readListLayout(c.db, Tables::Beruf, 2).widthText, QStringLiteral("3000|3000|"));
}

// Each reference table refuses the delete, with its own message, while a pupil points at the
// record. A firm without pupils, and a pupil itself, give an empty refusal and may go.
// deleteRecord removes the row and records an undo step captioned with table and action. undoLast
// brings the row back with its fields, and an unknown ID such as 4711 makes deleteRecord return
// false.
TEST(Rules, DeleteRulesRefuseRecordsStillUsedByPupils)
{
    TestStick stick;
    auto& c = *stick.ctx;
    const auto [k, b, f] = seedReferences(c);
    const int freeFirm = seedFirm(c, QStringLiteral("Leer GmbH"));
    const int p = seedPupil(c, QStringLiteral("Meier"), QStringLiteral("Anna"), QStringLiteral("w"), k, f, b);

    EXPECT_TRUE(deleteRefusal(c.db, Tables::Klasse, k).startsWith(QStringLiteral("Die Klasse kann nicht gelöscht")));
    EXPECT_TRUE(deleteRefusal(c.db, Tables::Beruf, b).startsWith(QStringLiteral("Da es noch Schüler")));
    EXPECT_EQ(deleteRefusal(c.db, Tables::Betrieb, f),
              QStringLiteral("Für diesen Betrieb sind noch Schüler vorhanden. Bitte löschen Sie diese zuerst..."));
    EXPECT_TRUE(deleteRefusal(c.db, Tables::Betrieb, freeFirm).isEmpty());
    EXPECT_TRUE(deleteRefusal(c.db, Tables::Schueler, p).isEmpty());

    EXPECT_TRUE(deleteRecord(c, Tables::Schueler, p));
    EXPECT_FALSE(recordExists(c.db, Tables::Schueler, p));
    EXPECT_EQ(c.undo.caption(), QStringLiteral("Rückgängig: Schüler Löschen"));
    c.undo.undoLast();
    EXPECT_EQ(storedText(c, Tables::Schueler, p, QStringLiteral("Vorname")), QStringLiteral("Anna"));
    EXPECT_FALSE(deleteRecord(c, Tables::Schueler, 4711));
}

// classValidation collects every problem, dates first: equal start and end dates are implausible,
// and zero lessons adds kNoLessons. An end one day after the start with one lesson passes.
// pupilValidation returns a single message or empty.
TEST(Rules, ValidationSavableAndDates)
{
    const QDate d(2024, 3, 15);
    EXPECT_EQ(classValidation(d, d, 0), (QStringList{kImplausibleDates, kNoLessons}));
    EXPECT_EQ(classValidation(d, d.addDays(1), 0), QStringList{kNoLessons});
    EXPECT_TRUE(classValidation(d, d.addDays(1), 1).isEmpty());
    EXPECT_EQ(pupilValidation(d, d), kImplausibleDates);
    EXPECT_TRUE(pupilValidation(d, d.addDays(1)).isEmpty());

    struct Case {
        const char* mw;
        bool klasse, beruf;
        const char* firm;
        bool savable;
    };
    // pupilSavable needs both names, MW as m or w in either case, a class, an occupation and a
    // firm text that is not blank. "x", an empty MW, a missing class or occupation, and two spaces
    // as firm each fail.
    const Case cases[] = {{"m", true, true, "X", true},  {"W", true, true, "X", true}, {"x", true, true, "X", false},
                          {"", true, true, "X", false},  {"w", false, true, "X", false}, {"w", true, false, "X", false},
                          {"w", true, true, "  ", false}};
    for (const auto& k : cases)
        EXPECT_EQ(pupilSavable(QStringLiteral("Meier"), QStringLiteral("Anna"), QLatin1String(k.mw), k.klasse, k.beruf,
                               QLatin1String(k.firm)),
                  k.savable)
            << k.mw << k.klasse << k.beruf << k.firm;
    // A first or last name of only a space also counts as blank.
    EXPECT_FALSE(pupilSavable(QStringLiteral(" "), QStringLiteral("Anna"), QStringLiteral("m"), true, true,
                              QStringLiteral("X")));

    // Day and month may have one or two digits. "1.2.05" becomes 1 February 2005, while an
    // impossible day such as 31.02 and a word both give an invalid date.
    EXPECT_EQ(parseGermanDate(QStringLiteral("17.03.2004")), QDate(2004, 3, 17));
    EXPECT_EQ(parseGermanDate(QStringLiteral("1.2.05")), QDate(2005, 2, 1));
    EXPECT_FALSE(parseGermanDate(QStringLiteral("31.02.2000")).isValid());
    EXPECT_FALSE(parseGermanDate(QStringLiteral("gestern")).isValid());
}

// savePanel writes each bound value into the pupil row. Text is stored as typed, a text of only
// spaces is shown as "-", and an empty text stays empty. A birthday that does not parse leaves the
// stored date as it was. A Selection names a record by its text: an unknown firm name creates that
// firm, and an unknown class stores 0. Creating the firm becomes the last undo step, and the
// pupil's change adds one t_LOG row of kind 2.
TEST(TagBinding, SaveWritesScrambledTextDashForPlainTextAndKeepsBadBirthdays)
{
    TestStick stick;
    auto& c = *stick.ctx;
    const auto [k, b, f] = seedReferences(c);
    const int p = seedPupil(c, QStringLiteral("Meier"), QStringLiteral("Anna"), QStringLiteral("w"), k, f, b,
                            QDate(2004, 3, 17));

    std::vector<BoundValue> values = {
        {QStringLiteral("Vorname"), BindKind::Text, QStringLiteral("Annika"), {}, {}},
        {QStringLiteral("Bemerkung"), BindKind::Text, QStringLiteral("  "), {}, {}},
        {QStringLiteral("Fax"), BindKind::Text, QString(), {}, {}},
        {QStringLiteral("Geburtsdatum"), BindKind::BirthDate, QStringLiteral("31.02.2000"), {}, {}},
        {QStringLiteral("BetriebsID"), BindKind::Selection, QStringLiteral("Neue Firma KG"), {}, Tables::Betrieb},
        {QStringLiteral("KlassenID"), BindKind::Selection, QStringLiteral("Gibt es nicht"), {}, Tables::Klasse},
    };
    const SaveOutcome out = savePanel(c, Tables::Schueler, p, values);
    EXPECT_EQ(out.status, SaveStatus::Saved);
    EXPECT_EQ(stick.platform.lastMessage(), kSavedMessage);

    // Field names are matched without regard to case: the row is read as "GeburtsDatum" and
    // "klassenid" though the values were bound as "Geburtsdatum" and "KlassenID".
    const auto row = loadRecordValues(c, Tables::Schueler, p);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(shownText(*row, QStringLiteral("Vorname"), BindKind::Text), QStringLiteral("Annika"));
    EXPECT_EQ(shownText(*row, QStringLiteral("Bemerkung"), BindKind::Text), QStringLiteral("-"));
    EXPECT_EQ(shownText(*row, QStringLiteral("Fax"), BindKind::Text), QString());
    EXPECT_EQ(shownText(*row, QStringLiteral("GeburtsDatum"), BindKind::BirthDate), QStringLiteral("17.03.2004"));
    EXPECT_EQ(row->value(QStringLiteral("klassenid")).toInt(), 0);
    const int newFirm = row->value(QStringLiteral("betriebsid")).toInt();
    EXPECT_EQ(storedText(c, Tables::Betrieb, newFirm, QStringLiteral("Name")), QStringLiteral("Neue Firma KG"));
    EXPECT_EQ(c.undo.caption(), QStringLiteral("Rückgängig: Betrieb Neu"));
    EXPECT_EQ(logCount(c, 2), 1);  // the pupil's change
}

// One character the scrambler cannot store refuses the whole save. The message starts with
// "Ungültiges Zeichen" and carries no icon. No pupil row is written even though Name came before
// the bad field, no kind-1 log row is added, and there is nothing to undo.
TEST(TagBinding, InvalidCharacterRefusesTheWholeSave)
{
    TestStick stick;
    auto& c = *stick.ctx;
    const int logRowsBefore = logCount(c, 1);
    std::vector<BoundValue> values = {
        {QStringLiteral("Name"), BindKind::Text, QStringLiteral("Müller"), {}, {}},
        {QStringLiteral("BetriebsID"), BindKind::Selection, QStringLiteral("Firma X"), {}, Tables::Betrieb},
        {QStringLiteral("Vorname"), BindKind::Text, QStringLiteral("A") + kInvalid, {}, {}},
    };
    // std::nullopt as the ID makes this the save of a new pupil.
    const SaveOutcome out = savePanel(c, Tables::Schueler, std::nullopt, values);
    EXPECT_EQ(out.status, SaveStatus::Refused);
    EXPECT_TRUE(stick.platform.lastMessage().startsWith(QStringLiteral("Ungültiges Zeichen")));
    EXPECT_EQ(stick.platform.messages.back().icon, MsgIcon::None);
    EXPECT_EQ(nextId(c.db, Tables::Schueler), 1);
    EXPECT_EQ(nextId(c.db, Tables::Betrieb), 1);  // the firm of the refused save is not kept
    EXPECT_EQ(logCount(c, 1), logRowsBefore);
    EXPECT_FALSE(c.undo.enabled());
}

// saveFirmEntry looks the firm up by its name. A new name inserts a row and returns its ID, while
// a known name changes that row, with the undo caption "Änderung". Blank optional texts are stored
// as "-", but the postcode stays as typed. Renaming the found record inserts a second firm, ID 2,
// and the first stays findable. A blank entry creates firm 3 with an empty name.
TEST(FirmEntry, SaveCreatesOrChangesTheFirmOfTheName)
{
    TestStick stick;
    auto& c = *stick.ctx;
    EXPECT_FALSE(findFirmByName(c, QStringLiteral("Müller GmbH")).has_value());

    FirmFields f;
    f.name = QStringLiteral("Müller GmbH");
    f.strasse = QStringLiteral("Hauptstraße 1");
    f.ort = QStringLiteral("Bremen");
    const int id = saveFirmEntry(c, f);
    EXPECT_EQ(id, 1);
    auto found = findFirmByName(c, QStringLiteral("Müller GmbH"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->strasse, QStringLiteral("Hauptstraße 1"));
    EXPECT_EQ(found->bemerkung, QStringLiteral("-"));
    EXPECT_EQ(found->internet, QStringLiteral("-"));
    EXPECT_EQ(found->ausbilder, QStringLiteral("-"));
    EXPECT_EQ(found->plz, QString());  // the postcode is stored as typed

    found->telefon = QStringLiteral("0421 12345");
    EXPECT_EQ(saveFirmEntry(c, *found), id);
    EXPECT_EQ(c.undo.caption(), QStringLiteral("Rückgängig: Betrieb Änderung"));
    EXPECT_EQ(findFirmByName(c, QStringLiteral("Müller GmbH"))->telefon, QStringLiteral("0421 12345"));

    found->name = QStringLiteral("Müller & Sohn GmbH");
    EXPECT_EQ(saveFirmEntry(c, *found), 2);
    EXPECT_TRUE(findFirmByName(c, QStringLiteral("Müller GmbH")).has_value());

    FirmFields blank;
    EXPECT_EQ(saveFirmEntry(c, blank), 3);  // no firm "-": a firm with an empty name
    EXPECT_EQ(storedText(c, Tables::Betrieb, 3, QStringLiteral("Name")), QString());

    FirmFields bad = blank;
    bad.ort = kInvalid;
    // The invalid character throws before anything is written. nextId stays 4, and the last undo
    // step is still the creation of firm 3.
    EXPECT_THROW(saveFirmEntry(c, bad), InvalidCharacter);
    EXPECT_EQ(nextId(c.db, Tables::Betrieb), 4);
    EXPECT_EQ(c.undo.caption(), QStringLiteral("Rückgängig: Betrieb Neu"));
}

// searchSelectionFilter gives the WHERE clause for a node's pupils. A pupil matches by its own ID,
// and the other tables match by the pupil's reference column. templateMenuEntries lists a folder's
// .doc files in either case of the extension and leaves out other files.
TEST(SearchSelection, FilterPerTableAndTemplateNames)
{
    EXPECT_EQ(searchSelectionFilter(QStringLiteral("Schüler"), 4), QStringLiteral("WHERE ID = 4"));
    EXPECT_EQ(searchSelectionFilter(QStringLiteral("Klasse"), 2), QStringLiteral("WHERE KlassenID = 2"));
    EXPECT_EQ(searchSelectionFilter(QStringLiteral("Betrieb"), 7), QStringLiteral("WHERE BetriebsID = 7"));
    EXPECT_EQ(searchSelectionFilter(QStringLiteral("Beruf"), 3), QStringLiteral("WHERE BerufsID = 3"));

    // The template submenu's entries, each with the path its letter is made from.
    QTemporaryDir dir;
    // A folder that does not exist yields no entries rather than an error.
    EXPECT_TRUE(letters::templateMenuEntries(dir.filePath(QStringLiteral("fehlt"))).empty());
    for (const char* name : {"a.doc", "b.DOC", "c.txt"}) {
        // Opening for writing creates an empty file, and the QFile closes it when it goes out of
        // scope.
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QStringList names;
    for (const auto& e : letters::templateMenuEntries(dir.path())) {
        // The caption plus the path's last four characters (".doc" or ".DOC") rebuilds the path,
        // so the caption is the file name without its extension.
        EXPECT_EQ(e.path, dir.filePath(e.caption + e.path.right(4)));
        names << e.caption;
    }
    // The captions are sorted before the compare, so the order of the entries is not part of the
    // check.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}
