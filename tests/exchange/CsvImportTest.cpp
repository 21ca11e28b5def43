// The import run on a stick: presets of the mapping rows, find-or-create,
// update by name, replaced values, character sets, quoting, one transaction.

#include "ExchangeFixture.h"

#include "core/DataAccess.h"
#include "core/Recordset.h"
#include "exchange/CsvImport.h"
#include "exchange/ImportMapping.h"

namespace quorvan::exchange {
namespace {

using test::PlainPupil;

// Fixture helpers that import from text or from bytes on disk and read back single pupil fields
// and undo log counts.
class Import : public test::ExchangeFixture {
protected:
    ImportResult importText(ImportTarget target, const QString& text, const ForeignSystem& def = {},
                            const ImportProgress& progress = {})
    {
        // The mapping rows are built from this file's own header names plus the optional
        // definition, just as a user would see them preset.
        const ImportFile file = ImportFile::fromText(text);
        return CsvImport(ctx()).run(file, ImportMapping::build(ctx().db, target, file.headerNames(), def), progress);
    }
    // The bytes are written and read once to get the header names; the run then gets the path and
    // reads the file itself, which exercises the run-by-path overload.
    ImportResult importBytes(ImportTarget target, const QByteArray& bytes)
    {
        const QString path = writeFile(QStringLiteral("import.csv"), bytes);
        QString error;
        const auto file = ImportFile::read(path, &error);
        EXPECT_TRUE(file) << error.toStdString();
        return CsvImport(ctx()).run(path, ImportMapping::build(ctx().db, target, file->headerNames()));
    }
    QVariant pupilField(const QString& name, const QString& field)
    {
        // Names are stored scrambled, so the lookup compares the scrambled form of the name.
        Recordset rs(ctx().db, selectWhereSql(Tables::Schueler) + QStringLiteral("Name = ") +
                                   sqlQuote(ctx().scrambler.scramble(name)));
        // A missing pupil yields a readable text rather than an empty value, so a failed check
        // prints "<kein Schüler>".
        if (rs.empty()) return QStringLiteral("<kein Schüler>");
        const int i = rs.requiredFieldIndex(field);
        // Fields marked as 50-wide text are unscrambled via fieldText; every other field comes
        // back as stored.
        return rs.fieldInfo(i).isWidth50Text() ? QVariant(ctx().scrambler.fieldText(rs, i)) : rs.value(i);
    }
    int logEntries(int kind)
    {
        // Counts undo log rows with LFD 0 of one kind; the tests use kind 1 for added rows and
        // kind 2 for the old values of updated rows.
        return Recordset(ctx().db, QStringLiteral("SELECT * FROM t_LOG WHERE LFD = 0 AND KZ = ") + QString::number(kind)).recordCount();
    }
};

// Two pupils in one class; they reference two firms and two occupations by name.
const QString kPupilFile = QStringLiteral(
    "Name;Vorname;MW;Klasse;Betrieb;Beruf;Geburtsdatum;Bemerkung\r\n"
    "Meier;Anna;w;10A;Bau GmbH;Maurer/-in;17.05.2006;erste\r\n"
    "Özdemir;Can;m;10A;Müller & Söhne;Elektroniker/-in;01.02.2005;zweite\r\n");

TEST_F(Import, MappingRowsFromTheHeaderOrTheDefinition)
{
    // "Klasse" appears twice, at index 2 and 5, and "Kurs" at index 4. A row's source is 0 for
    // free input, otherwise the header index plus 1.
    const QStringList header{"Nachname", "Vorname", "Klasse", "Geburtsdatum", "Kurs", "Klasse"};
    ImportMapping plain = ImportMapping::build(ctx().db, ImportTarget::Pupils, header);
    // There is one mapping row per pupil field after the ID, 22 in all, and choice 0 in the source
    // list is free input.
    ASSERT_EQ(plain.rows().size(), 22u);  // every field after the ID
    EXPECT_EQ(plain.rows()[0].label, QStringLiteral("Name"));
    EXPECT_EQ(plain.sourceChoices().first(), QStringLiteral("Freie Eingabe"));
    // Automatic match: the last header equal to the label; labels are descriptions.
    const struct {
        const char* label;
        int source;
        const char* constant;
    } automatic[] = {{"Name", 0, "-"},  {"Vorname", 2, "-"}, {"Klasse", 6, "0"},
                     {"Geburtsdatum", 4, "30.12.1899"}, {"Betrieb", 0, "0"}, {"Bemerkung", 0, "-"}};
    for (const auto& c : automatic) {
        const MappingRow* row = plain.row(QString::fromUtf8(c.label));
        ASSERT_TRUE(row) << c.label;
        EXPECT_EQ(row->source, c.source) << c.label;
        EXPECT_EQ(row->constant, QString::fromUtf8(c.constant)) << c.label;
    }
    // A row can be found by its field name as well as by its label, and both return the same row.
    EXPECT_EQ(plain.row(QStringLiteral("KlassenID")), plain.row(QStringLiteral("Klasse")));

    // A definition with entries replaces the automatic match: its columns (the
    // first header of that name) and its constants in single quotes.
    const auto def = ForeignSystem::fromText(QStringLiteral(
        "[Atlantis]\r\nName = Nachname\r\nKlasse=Kurs\r\nbemerkung='Import 2024'\r\nBetrieb=Fehlt\r\nMW='w"));
    // Spaces around "=" are trimmed; "Kurs" at index 4 gives source 5; "bemerkung" matches
    // regardless of case; "Fehlt" finds no header and falls back to constant "0"; "'w" with only
    // an opening quote still gives the constant "w".
    const ImportMapping preset = ImportMapping::build(ctx().db, ImportTarget::Pupils, header, def);
    const struct {
        const char* label;
        int source;
        const char* constant;
    } defined[] = {{"Name", 1, "-"}, {"Vorname", 0, "-"}, {"Klasse", 5, "0"}, {"Bemerkung", 0, "Import 2024"},
                   {"Betrieb", 0, "0"}, {"MW", 0, "w"}};
    // Vorname is not named in the definition, so it gets source 0 even though the header has a
    // Vorname column.
    for (const auto& c : defined) {
        const MappingRow* row = preset.row(QString::fromUtf8(c.label));
        ASSERT_TRUE(row) << c.label;
        EXPECT_EQ(row->source, c.source) << c.label;
        EXPECT_EQ(row->constant, QString::fromUtf8(c.constant)) << c.label;
    }
    // A definition of a section header alone is no definition: the header decides.
    const ImportMapping empty = ImportMapping::build(ctx().db, ImportTarget::Pupils, header,
                                                     ForeignSystem::fromText(QStringLiteral("[Atlantis]\r\n\r\n")));
    // Only the section header is given, so the automatic match applies and Vorname is found at
    // source 2 again.
    EXPECT_EQ(empty.row(QStringLiteral("Vorname"))->source, 2);
}

TEST_F(Import, PupilsWithTheirClassesFirmsAndOccupationsCreatedOnTheWay)
{
    // Bau GmbH exists beforehand, so it is found and reused, and only Müller & Söhne is created.
    const int firm = addFirm(QStringLiteral("Bau GmbH"));
    const ImportResult r = importText(ImportTarget::Pupils, kPupilFile);
    ASSERT_TRUE(r.imported()) << r.error.toStdString();
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(r.updated, 0);
    EXPECT_EQ(r.createdClasses, 1);
    EXPECT_EQ(r.createdFirms, 1);  // Bau GmbH was there
    EXPECT_EQ(r.createdOccupations, 2);
    // The counts of added and updated pupils and of the rows created on the way all appear in the
    // message.
    EXPECT_EQ(r.message().text, QStringLiteral("Daten wurden erfolgreich importiert!\r\nNeu: 2, geändert: 0.\r\n"
                                               "Dabei neu angelegt: 1 Klasse, 1 Betrieb, 2 Berufe."));
    EXPECT_EQ(r.message().title, QStringLiteral("Import Daten"));
    EXPECT_EQ(r.message().icon, MsgIcon::Information);

    const std::vector<PlainPupil> expected = {
        {"Meier", "Anna", "w", "10A", "Bau GmbH", "Maurer/-in", "erste", "-", QDate(2006, 5, 17)},
        {QStringLiteral("Özdemir"), "Can", "m", "10A", QStringLiteral("Müller & Söhne"), "Elektroniker/-in", "zweite",
         "-", QDate(2005, 2, 1)},
    };
    EXPECT_EQ(pupils(), expected);
    // Meier points at the firm that existed before the import, not at a newly made copy.
    EXPECT_EQ(pupilField(QStringLiteral("Meier"), QStringLiteral("BetriebsID")).toInt(), firm);
    // Unmapped fields get their constants: text "-", date 0, numbers 0.
    EXPECT_EQ(pupilField(QStringLiteral("Meier"), QStringLiteral("Picture")).toString(), QStringLiteral("-"));
    // Unmapped text fields hold "-", and the unmapped DatumVon holds the date constant 30.12.1899.
    EXPECT_EQ(pupilField(QStringLiteral("Meier"), QStringLiteral("Ort")).toString(), QStringLiteral("-"));
    EXPECT_EQ(pupilField(QStringLiteral("Meier"), QStringLiteral("DatumVon")).toDate(), QDate(1899, 12, 30));

    // A class, firm or occupation made on the way has "-" in its other scrambled texts.
    Recordset made(ctx().db, selectWhereSql(Tables::Betrieb) + QStringLiteral("Name = ") +
                                 sqlQuote(ctx().scrambler.scramble(QStringLiteral("Müller & Söhne"))));
    // A firm made on the way has "-" in each of its scrambled texts, but its PLZ stays null.
    ASSERT_FALSE(made.empty());
    for (const char* f : {"Strasse", "Ort", "Telefon", "eMail", "Handy", "Fax"})
        EXPECT_EQ(ctx().scrambler.fieldText(made, QString::fromUtf8(f)), QStringLiteral("-")) << f;
    EXPECT_TRUE(made.value(QStringLiteral("PLZ")).isNull());

    // Every row went through the undo log: 2 pupils, 1 class, 1 firm, 2 occupations.
    EXPECT_EQ(logEntries(1), 6);
    // The undo caption names the last kind of action, adding a pupil.
    EXPECT_EQ(ctx().undo.caption(), QStringLiteral("Rückgängig: Schüler Neu"));
}

TEST_F(Import, TheSameFileTwiceUpdatesInsteadOfAdding)
{
    // The extra pupil has an empty Vorname, firm and occupation "-", and no birth date.
    const QString file = kPupilFile + QStringLiteral("Ohnevorname;;m;10B;-;-;;\r\n");
    ASSERT_TRUE(importText(ImportTarget::Pupils, file).imported());
    const auto first = pupils();
    // In the second run "zweite" becomes "neu"; each row is matched by name and first name, so
    // nothing is added.
    const ImportResult again = importText(ImportTarget::Pupils, QString(file).replace(QStringLiteral("zweite"), QStringLiteral("neu")));
    ASSERT_TRUE(again.imported()) << again.error.toStdString();
    EXPECT_EQ(again.added, 0);
    // The empty Vorname was stored as "-", and the second run looks it up as "-" as well, so it
    // finds the same row.
    EXPECT_EQ(again.updated, 3);  // the pupil without first name is found by "-"
    EXPECT_EQ(again.createdClasses + again.createdFirms + again.createdOccupations, 0);
    EXPECT_EQ(count(Tables::Schueler), 3);
    EXPECT_EQ(names(Tables::Klasse), (QStringList{"10A", "10B"}));
    auto changed = first;
    // Sorted by name the order is Meier, Ohnevorname, Özdemir, so index 2 is the changed pupil.
    changed[2].bemerkung = QStringLiteral("neu");  // sorted: Meier, Ohnevorname, Özdemir
    EXPECT_EQ(pupils(), changed);
    EXPECT_EQ(pupilField(QStringLiteral("Ohnevorname"), QStringLiteral("Vorname")).toString(), QStringLiteral("-"));
    // Each of the three updates logs the pupil's old values, so undo can restore them.
    EXPECT_EQ(logEntries(2), 3);  // the old values of each pupil, for undo
    // Undo reverts only the last update, Ohnevorname's, whose old values equal its new ones, so
    // Özdemir keeps "neu".
    ctx().undo.undoLast();
    EXPECT_EQ(pupils(), (std::vector<PlainPupil>{first[0], first[1], changed[2]}));
}

TEST_F(Import, ValuesReplacedByZeroOrDashAreReportedByLine)
{
    const ImportResult r = importText(
        ImportTarget::Pupils,
        QStringLiteral("Name;Vorname;Klasse;Geburtsdatum\r\n"
                       "A;a;10A;15.03.2004\r\n"  // 2
                       "B;b;10A;1.8.04\r\n"      // 3: two-digit year
                       "C;c;10A;2004-03-15\r\n"  // 4
                       "D;d;10A;31.02.2004\r\n"  // 5: no such day -> 0
                       "E;e;10A;\r\n"            // 6: nothing given -> 0, nothing lost
                       "F;f;;15.03.2004\r\n"     // 7: no class -> the class "-"
                       ";g;10A;15.03.2004\r\n"   // 8: no name -> "-"
                       "H;h;10A;morgen\r\n"      // 9
                       "I;i;10A;15.3.2004 00:00\r\n"  // 10: midnight is the day itself
                       "J;j;10A;15.03.2004 25:00\r\n"));  // 11
    ASSERT_TRUE(r.imported()) << r.error.toStdString();
    // The replaced lines are 5 (no such day), 7 (empty class set to "-"), 8 (empty name), 9
    // ("morgen") and 11 (hour 25).
    EXPECT_EQ(r.replacedLines, (std::vector<int>{5, 7, 8, 9, 11}));
    EXPECT_EQ(r.replacedLineCount, 5);
    EXPECT_TRUE(r.message().text.endsWith(QStringLiteral("Werte durch 0 bzw. \"-\" ersetzt in Zeile 5, 7, 8, 9, 11.")))
        << r.message().text.toStdString();
    const struct {
        const char* name;
        QDate date;
        const char* klasse;
    } cases[] = {{"A", {2004, 3, 15}, "10A"}, {"B", {2004, 8, 1}, "10A"},   {"C", {2004, 3, 15}, "10A"},
                 {"D", {1899, 12, 30}, "10A"}, {"E", {1899, 12, 30}, "10A"}, {"F", {2004, 3, 15}, "-"},
                 {"-", {2004, 3, 15}, "10A"},  {"H", {1899, 12, 30}, "10A"}, {"I", {2004, 3, 15}, "10A"},
                 {"J", {1899, 12, 30}, "10A"}};
    // The stored date and the class name are checked for each pupil, including "-" for the one
    // without a name.
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(pupilField(name, QStringLiteral("Geburtsdatum")).toDate(), c.date) << c.name;
        EXPECT_EQ(lookupName(ctx().db, ctx().scrambler, Tables::Klasse,
                             pupilField(name, QStringLiteral("KlassenID")).toInt()),
                  QString::fromUtf8(c.klasse))
            << c.name;
    }

    // Past the first ten lines the message counts the rest.
    QString many = QStringLiteral("Name;Vorname;Geburtsdatum\r\n");
    // Thirteen lines, each with a date that cannot be read, so each one is replaced.
    for (int i = 0; i < 13; ++i) many += QStringLiteral("N%1;v;kein Datum\r\n").arg(i);
    const ImportResult lots = importText(ImportTarget::Pupils, many);
    // Only the first ten line numbers are kept (2 to 11); the count stays 13, so the message adds
    // "und 3 weiteren Zeilen".
    EXPECT_EQ(lots.replacedLines.size(), 10u);
    EXPECT_EQ(lots.replacedLineCount, 13);
    EXPECT_TRUE(lots.message().text.endsWith(QStringLiteral("in Zeile 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 und 3 weiteren Zeilen.")))
        << lots.message().text.toStdString();
}

TEST_F(Import, ConstantInSingleQuotesFromTheDefinition)
{
    // The definition names only Name and Vorname, plus a quoted constant for Bemerkung.
    const auto def = ForeignSystem::fromText(QStringLiteral("Name=Name\r\nVorname=Vorname\r\nBemerkung='Import 2024'\r\n"));
    const ImportResult r = importText(ImportTarget::Pupils, kPupilFile, def);
    ASSERT_TRUE(r.imported());
    // Every pupil gets the constant. The class column of the file is not named, so the class stays
    // at its constant 0 and reads back as "0".
    for (const auto& p : pupils()) EXPECT_EQ(p.bemerkung, QStringLiteral("Import 2024"));
    // Columns the definition does not name are not matched automatically.
    for (const auto& p : pupils()) EXPECT_EQ(p.klasse, QStringLiteral("0"));
}

TEST_F(Import, QuotedValuesAndAnEmptyHeaderColumn)
{
    // The third header is empty, so its "egal" values are never mapped; the fields also hold
    // quoted semicolons, doubled quotes, a CRLF in quotes and SQL-like text.
    const ImportResult r = importText(
        ImportTarget::Pupils,
        QStringLiteral("Name;Vorname;;Klasse;Bemerkung;Betrieb\r\n"
                       "\"Meier\";\"Anna\";egal;10A;\"Fußball; Tennis\";\"Schmitz; Söhne \"\"Bau\"\"\"\r\n"
                       "O'Brien;Sean;;10A;\"zwei\r\nZeilen\";-\r\n"
                       "x' OR '1'='1;y;;10A;;-\r\n"));
    ASSERT_TRUE(r.imported()) << r.error.toStdString();
    EXPECT_EQ(r.added, 3);
    const auto all = pupils();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].name, QStringLiteral("Meier"));
    // Klasse takes the value of its own column; the empty header column does not shift the fields
    // after it.
    EXPECT_EQ(all[0].klasse, QStringLiteral("10A"));  // not "egal": each header keeps its column
    EXPECT_EQ(all[0].bemerkung, QStringLiteral("Fußball; Tennis"));
    EXPECT_EQ(all[0].betrieb, QStringLiteral("Schmitz; Söhne \"Bau\""));
    // An apostrophe is stored as a double quote, as every scrambled text.
    EXPECT_EQ(all[1].name, QStringLiteral("O\"Brien"));
    EXPECT_EQ(all[1].bemerkung, QStringLiteral("zwei\r\nZeilen"));
    // The SQL-like name is stored as plain text, with its apostrophes turned into double quotes.
    EXPECT_EQ(all[2].name, QStringLiteral("x\" OR \"1\"=\"1"));
    // The same names again find the same rows.
    const ImportResult again = importText(ImportTarget::Pupils,
                                          QStringLiteral("Name;Vorname\r\nO'Brien;Sean\r\nx' OR '1'='1;y\r\n"));
    // The lookup converts the apostrophes in the same way, so both rows are found and updated.
    EXPECT_EQ(again.updated, 2);
    EXPECT_EQ(count(Tables::Schueler), 3);
}

TEST_F(Import, Utf8WithOrWithoutMarkAndWindows1252GiveTheSameNames)
{
    const QString text = QStringLiteral("Name;Vorname;Klasse;Bemerkung\r\nGroß;Jürgen;Bäcker-Ü;Straße „Öde“ €\r\n");
    // The same text as UTF-8 without a mark, as UTF-8 with a byte-order mark, and as Windows-1252
    // bytes.
    const QByteArray files[] = {text.toUtf8(), QByteArray("\xEF\xBB\xBF") + text.toUtf8(),
                                QByteArray("Name;Vorname;Klasse;Bemerkung\r\nGro\xDF;J\xFCrgen;B\xE4" "cker-\xDC;"
                                           "Stra\xDF" "e \x84\xD6" "de\x93 \x80\r\n")};
    for (const QByteArray& bytes : files) {
        const ImportResult r = importBytes(ImportTarget::Pupils, bytes);
        ASSERT_TRUE(r.imported()) << r.error.toStdString();
        const auto all = pupils();
        // The first file adds the pupil; the other two decode to the same names, so they update it
        // instead of adding.
        ASSERT_EQ(all.size(), 1u);  // the second and third file find the first pupil
        EXPECT_EQ(all[0].name, QStringLiteral("Groß"));
        EXPECT_EQ(all[0].vorname, QStringLiteral("Jürgen"));
        EXPECT_EQ(all[0].klasse, QStringLiteral("Bäcker-Ü"));
        EXPECT_EQ(all[0].bemerkung, QStringLiteral("Straße „Öde“ €"));
    }
    // All three runs resolve "Bäcker-Ü" to the same single class.
    EXPECT_EQ(count(Tables::Klasse), 1);
}

TEST_F(Import, AFailingRowLeavesTheDatabaseAsItWas)
{
    // One pupil in class 9Z exists before the runs and must survive each failed one unchanged.
    addPupil(QStringLiteral("Alt"), QStringLiteral("Bleibt"), addClass(QStringLiteral("9Z")), 0, 0);
    // Called before the cases; after each failed run the tests expect no log rows with LFD 0 and
    // undo disabled.
    ctx().undo.logSessionEnd();
    const auto before = pupils();
    const struct {
        QString text;
        int line;
        const char* error;
    } cases[] = {
        // A name the scrambler cannot store.
        {kPupilFile + QStringLiteral("Łukasz;Nowak;10A;-;-;-;;\r\n"), 4, "Ungültiges Zeichen in der Eingabe: 'Ł'"},
        // A postcode longer than its field.
        {QStringLiteral("Name;Vorname;PLZ\r\nA;a;50667\r\nB;b;12345678901\r\n"), 3, "zu klein"},
        // The first pupil's change is rolled back with the rest.
        {QStringLiteral("Name;Vorname;Bemerkung;Staat\r\nAlt;Bleibt;geändert;x\r\nNeu;n;x;\u0141\r\n"), 3,
         "Ungültiges Zeichen"},
    };
    for (const auto& c : cases) {
        const ImportResult r = importText(ImportTarget::Pupils, c.text);
        EXPECT_EQ(r.status, ImportResult::Status::Failed);
        EXPECT_EQ(r.errorLine, c.line);
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.error))) << r.error.toStdString();
        EXPECT_EQ(r.added + r.updated, 0);
        EXPECT_EQ(r.message().icon, MsgIcon::Critical);
        EXPECT_TRUE(r.message().text.startsWith(QStringLiteral("Beim Import ist ein Fehler aufgetreten (Zeile ") +
                                                QString::number(c.line) + QStringLiteral("): ")));
        EXPECT_TRUE(r.message().text.endsWith(
            QStringLiteral("Es wurden keine Daten importiert, die Datenbank ist unverändert.")));
        EXPECT_EQ(pupils(), before);
        EXPECT_EQ(names(Tables::Klasse), QStringList{"9Z"});
        EXPECT_EQ(count(Tables::Betrieb) + count(Tables::Beruf), 0);
        EXPECT_EQ(logEntries(1) + logEntries(2), 0);
        // Undo is disabled, so its caption cannot point at a row that was rolled back.
        EXPECT_FALSE(ctx().undo.enabled());  // the caption names no row that is gone
    }
}

TEST_F(Import, CancelledFromTheProgressImportsNothing)
{
    QString text = QStringLiteral("Name;Vorname;Klasse\r\n");
    // Fifty pupils spread over five classes, K0 to K4.
    for (int i = 0; i < 50; ++i) text += QStringLiteral("N%1;V;K%2\r\n").arg(i).arg(i % 5);
    std::vector<int> seen;
    // Returning false when done reaches 20 cancels the run; each call must report a total of 50,
    // and exactly 20 calls are expected.
    const ImportResult r = importText(ImportTarget::Pupils, text, {}, [&](int done, int total) {
        seen.push_back(done);
        EXPECT_EQ(total, 50);
        return done < 20;
    });
    EXPECT_EQ(r.status, ImportResult::Status::Cancelled);
    EXPECT_EQ(seen.size(), 20u);
    EXPECT_EQ(r.message().text, QStringLiteral("Der Import wurde abgebrochen.\r\n"
                                               "Es wurden keine Daten importiert, die Datenbank ist unverändert."));
    // No pupil and no class made on the way remain, and no log rows were written.
    EXPECT_EQ(count(Tables::Schueler) + count(Tables::Klasse), 0);
    EXPECT_EQ(logEntries(1), 0);
    // Going on to the end imports them all.
    const ImportResult all = importText(ImportTarget::Pupils, text, {}, [](int, int) { return true; });
    // With a callback that never cancels, all 50 rows are added and each of the five classes is
    // created once.
    EXPECT_EQ(all.added, 50);
    EXPECT_EQ(count(Tables::Klasse), 5);
}

TEST_F(Import, ClassesFirmsAndOccupationsByName)
{
    const ImportResult classes = importText(
        ImportTarget::Classes, QStringLiteral("Name;ErsterSchultag;LetzterSchultag;MO;DI\r\n"
                                              "10A;01.08.2024;31.07.2025;6;x\r\n"
                                              "10B;;;;\r\n"));
    ASSERT_TRUE(classes.imported()) << classes.error.toStdString();
    EXPECT_EQ(classes.replacedLines, std::vector<int>{2});  // "x" is no number: 0
    Recordset a(ctx().db, selectWhereSql(Tables::Klasse) + QStringLiteral("Name = ") +
                              sqlQuote(ctx().scrambler.scramble(QStringLiteral("10A"))));
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.value(QStringLiteral("ErsterSchultag")).toDate(), QDate(2024, 8, 1));
    EXPECT_EQ(a.value(QStringLiteral("MO")).toInt(), 6);
    EXPECT_EQ(a.value(QStringLiteral("DI")).toInt(), 0);
    // Unmapped: the constants; an empty date from the file stays empty.
    EXPECT_EQ(a.value(QStringLiteral("SA")).toInt(), 0);
    // An empty date in the file stays null rather than becoming the date constant.
    Recordset b(ctx().db, selectWhereSql(Tables::Klasse) + QStringLiteral("Name = ") +
                              sqlQuote(ctx().scrambler.scramble(QStringLiteral("10B"))));
    EXPECT_TRUE(b.value(QStringLiteral("ErsterSchultag")).isNull());

    // The database cannot take a text that is no date for a class's date.
    const ImportResult bad = importText(ImportTarget::Classes, QStringLiteral("Name;ErsterSchultag\r\n10C;bald\r\n"));
    // Unlike a pupil's birth date, a class date that is no date fails the whole run with a message
    // naming the value and the field.
    EXPECT_EQ(bad.status, ImportResult::Status::Failed);
    EXPECT_EQ(bad.error, QStringLiteral("'bald' ist kein Datum (Feld ErsterSchultag)."));
    // The failed run added nothing, so only 10A and 10B remain.
    EXPECT_EQ(count(Tables::Klasse), 2);

    // A firm's occupation is given by name as a pupil's is.
    const ImportResult firms = importText(
        ImportTarget::Firms, QStringLiteral("Name;Ort;PLZ;Beruf;Ausbilder\r\nBau GmbH;Köln;50667;Maurer/-in;\r\n"
                                            "Bau GmbH;Bonn;53111;Maurer/-in;Herr Roth\r\n"));
    // Both rows name the same firm: the first adds it, the second finds it by name and overwrites
    // Ort, PLZ and Ausbilder; the occupation is created only once.
    ASSERT_TRUE(firms.imported()) << firms.error.toStdString();
    EXPECT_EQ(firms.added, 1);
    EXPECT_EQ(firms.updated, 1);
    EXPECT_EQ(firms.createdOccupations, 1);
    Recordset f(ctx().db, selectAllSql(Tables::Betrieb));
    ASSERT_EQ(f.recordCount(), 1);
    EXPECT_EQ(ctx().scrambler.fieldText(f, QStringLiteral("Ort")), QStringLiteral("Bonn"));
    // PLZ and Ausbilder are read with text() and not via the scrambler, unlike Ort.
    EXPECT_EQ(f.text(QStringLiteral("PLZ")), QStringLiteral("53111"));
    EXPECT_EQ(f.text(QStringLiteral("Ausbilder")), QStringLiteral("Herr Roth"));
    EXPECT_EQ(lookupName(ctx().db, ctx().scrambler, Tables::Beruf, f.value(QStringLiteral("BerufsID")).toInt()),
              QStringLiteral("Maurer/-in"));

    const ImportResult occupations =
        importText(ImportTarget::Occupations, QStringLiteral("Name\r\nMaurer/-in\r\nTischler/-in\r\n"));
    // Maurer/-in already exists from the firm import and is updated; Tischler/-in is added.
    EXPECT_EQ(occupations.added, 1);
    EXPECT_EQ(occupations.updated, 1);
    EXPECT_EQ(names(Tables::Beruf), (QStringList{"Maurer/-in", "Tischler/-in"}));
}

TEST_F(Import, ExampleDefinitionOfASchoolAdministration)
{
    // The definition file comes from the source tree's resources, not from the stick.
    const QString folder = QStringLiteral(QUORVAN_SOURCE_DIR "/resources/ImportExport");
    ASSERT_TRUE(ForeignSystem::names(folder).contains(QStringLiteral("Schulverwaltung")));
    const auto def = ForeignSystem::load(folder, QStringLiteral("Schulverwaltung"));
    ASSERT_TRUE(def);
    // Every key names a field of the pupils.
    ImportMapping m = ImportMapping::build(ctx().db, ImportTarget::Pupils, {}, *def);
    // An empty header still builds every row, so each key of the definition must find its row.
    for (const auto& e : def->entries()) EXPECT_TRUE(m.row(e.key)) << e.key.toStdString();

    // A class list as the school's administration writes it, in Windows-1252.
    const QByteArray bytes(
        "Sch\xFCler-Nr.;Nachname;Vorname;Geschlecht;Klasse;Geburtsdatum;Ausbildungsbetrieb;Ausbildungsberuf;"
        "Stra\xDF" "e;PLZ;Wohnort;E-Mail\r\n"
        "4711;M\xFC" "ller;Lea;w;ELT-24a;03.04.2007;\"Stadtwerke K\xF6" "ln; Netz\";Elektroniker/-in;Ring 5;50667;"
        "K\xF6" "ln;lea@mail.de\r\n"
        "4712;Yilmaz;Emre;m;ELT-24a;12.11.2006;Elektro Schmitz;Elektroniker/-in;Weg 2;50823;K\xF6" "ln;\r\n");
    // The headers differ from the labels, so only the definition can map them.
    const QString path = writeFile(QStringLiteral("klassenliste.csv"), bytes);
    const auto file = ImportFile::read(path);
    ASSERT_TRUE(file);
    const ImportResult r = CsvImport(ctx()).run(*file, ImportMapping::build(ctx().db, ImportTarget::Pupils,
                                                                            file->headerNames(), *def));
    ASSERT_TRUE(r.imported()) << r.error.toStdString();
    // The remark comes from a constant in the definition; an empty e-mail becomes "-".
    const std::vector<PlainPupil> expected = {
        {QStringLiteral("Müller"), "Lea", "w", "ELT-24a", QStringLiteral("Stadtwerke Köln; Netz"), "Elektroniker/-in",
         QStringLiteral("Aus der Schulverwaltung übernommen"), "lea@mail.de", QDate(2007, 4, 3)},
        {"Yilmaz", "Emre", "m", "ELT-24a", "Elektro Schmitz", "Elektroniker/-in",
         QStringLiteral("Aus der Schulverwaltung übernommen"), "-", QDate(2006, 11, 12)},
    };
    EXPECT_EQ(pupils(), expected);
    // Street and town are scrambled texts, read back through pupilField and its unscrambling.
    EXPECT_EQ(pupilField(QStringLiteral("Müller"), QStringLiteral("Strasse")).toString(), QStringLiteral("Ring 5"));
    EXPECT_EQ(pupilField(QStringLiteral("Müller"), QStringLiteral("Ort")).toString(), QStringLiteral("Köln"));
}

TEST_F(Import, AFileThatCannotBeReadFailsTheRun)
{
    const ImportMapping m = ImportMapping::build(ctx().db, ImportTarget::Pupils, {});
    // The run-by-path overload reports a file it cannot read as Failed, with a message that names
    // the file.
    const ImportResult r = CsvImport(ctx()).run(stick.path(QStringLiteral("fehlt.csv")), m);
    EXPECT_EQ(r.status, ImportResult::Status::Failed);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("Die Datei '"))) << r.error.toStdString();
    // No line was read, so errorLine stays 0.
    EXPECT_EQ(r.errorLine, 0);
}

}  // namespace
}  // namespace quorvan::exchange
