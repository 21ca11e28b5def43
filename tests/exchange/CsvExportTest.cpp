// The export run on a stick: row sources, the pupil selection, reference
// columns as names, presets, the written file; and the round trip of pupils
// and firms from one stick into a new one.

#include "ExchangeFixture.h"

#include "core/DataAccess.h"
#include "core/Recordset.h"
#include "exchange/CsvExport.h"
#include "exchange/CsvImport.h"
#include "exchange/TextEncoding.h"

namespace quorvan::exchange {
namespace {

// Every successful export ends its message with the clear-text advice.
const QString kNote = QStringLiteral("\r\n") + QString::fromUtf8(CsvExport::kClearTextNote);

// Fixture helpers that run CsvExport on the fixture's stick and return the decoded file as lines,
// or build a column list in which only chosen captions are checked.
class Export : public test::ExchangeFixture {
protected:
    // The written lines (decoded), without the final line end.
    QStringList exportLines(ExportSource source, const PupilSelection& sel = {},
                            std::optional<std::vector<ExportColumn>> columns = std::nullopt, ExportResult* out = nullptr)
    {
        CsvExport e(ctx());
        const QString path = stick.path(QStringLiteral("export.csv"));
        // Without an explicit column list the export uses every column the source offers, i.e.
        // e.columns(source) with its default checks.
        const ExportResult r = e.run(source, sel, columns ? *columns : e.columns(source), path);
        EXPECT_TRUE(r.exported()) << r.error.toStdString();
        if (out) *out = r;
        // The file is written in Windows-1252, so it is decoded from that before it is compared
        // with QString literals.
        QString text = TextEncoding::decodeWindows1252(readFile(path));
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
        // Dropping the final CRLF keeps split from yielding a trailing empty entry; a quoted value
        // that holds CRLF still splits into two entries, as the text-block test expects.
        text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }
    // Only the named columns, in table order.
    std::vector<ExportColumn> only(ExportSource source, const QStringList& captions)
    {
        // Each column of the source stays in table order and is checked only if its caption is
        // listed, so {"Name", "Ort", "PLZ", "Beruf"} is written as "Name; PLZ; Ort; Beruf; ".
        auto cols = CsvExport(ctx()).columns(source);
        for (auto& c : cols) c.checked = captions.contains(c.caption);
        return cols;
    }
};

// The SQL text is compared verbatim, including its double spaces, and the caption list must match
// exportSources() in order and count, ten entries.
TEST(ExportSql, SourceOfEachChoice)
{
    // The selection's three ids filter by class, firm and occupation in that order; a 0 leaves
    // that filter out, and only the pupil source uses them at all.
    const struct {
        ExportSource source;
        PupilSelection sel;
        const char* sql;
    } cases[] = {
        {ExportSource::Pupils, {}, "SELECT * FROM t_Schüler  ORDER BY 1"},
        {ExportSource::Pupils, {3, 0, 0}, "SELECT * FROM t_Schüler  WHERE KlassenID = 3  ORDER BY 1"},
        {ExportSource::Pupils, {0, 4, 0}, "SELECT * FROM t_Schüler  WHERE BetriebsID = 4  ORDER BY 1"},
        {ExportSource::Pupils, {3, 4, 5},
         "SELECT * FROM t_Schüler  WHERE KlassenID = 3 AND BetriebsID = 4 AND BerufsID = 5  ORDER BY 1"},
        {ExportSource::Classes, {3, 4, 5}, "SELECT * FROM t_Klasse  ORDER BY 1"},
        {ExportSource::FreeDays, {}, "SELECT * FROM t_Event  ORDER BY 1"},
        {ExportSource::Absences, {}, "SELECT * FROM t_Gefehlt  ORDER BY 1"},
        {ExportSource::TextBlocks, {}, "SELECT * FROM t_TextBlock  ORDER BY 1"},
    };
    // The Classes case passes {3, 4, 5} and still gets no WHERE clause, because the selection is
    // ignored for sources other than pupils.
    for (const auto& c : cases) EXPECT_EQ(CsvExport::sourceSql(c.source, c.sel), QString::fromUtf8(c.sql));
    QStringList captions;
    for (const auto& s : exportSources()) captions << s.caption;
    EXPECT_EQ(captions, (QStringList{"Schüler", "Klassen", "Betriebe", "Berufe", "Bundesländer", "Freie Tage",
                                     "Fehlgründe", "FeierTage", "Fehlzeiten", "Textblöcke"}));
}

// Four pupils cover every pairing of the two classes, two firms and two occupations, so each
// single filter keeps a different pair.
TEST_F(Export, PupilsChosenByTheThreeLists)
{
    const int k1 = addClass(QStringLiteral("10A")), k2 = addClass(QStringLiteral("10B"));
    const int f1 = addFirm(QStringLiteral("Bau GmbH")), f2 = addFirm(QStringLiteral("Holz AG"));
    const int b1 = addOccupation(QStringLiteral("Maurer/-in")), b2 = addOccupation(QStringLiteral("Tischler/-in"));
    addPupil(QStringLiteral("Albers"), QStringLiteral("Ada"), k1, f1, b1);
    addPupil(QStringLiteral("Brandt"), QStringLiteral("Ben"), k1, f2, b2);
    addPupil(QStringLiteral("Claus"), QStringLiteral("Cem"), k2, f1, b2);
    addPupil(QStringLiteral("Dietz"), QStringLiteral("Dana"), k2, f2, b1);
    const auto cols = only(ExportSource::Pupils, {"Name", "Klasse", "Betrieb", "Beruf"});
    // The last case, {k2, f2, b2}, matches no pupil: only the header line is written, rows is 0
    // and the message reads "Es wurden 0 Zeilen exportiert".
    const struct {
        PupilSelection sel;
        QStringList lines;
    } cases[] = {
        {{}, {"Albers; 10A; Bau GmbH; Maurer/-in; ", "Brandt; 10A; Holz AG; Tischler/-in; ",
              "Claus; 10B; Bau GmbH; Tischler/-in; ", "Dietz; 10B; Holz AG; Maurer/-in; "}},
        {{k1, 0, 0}, {"Albers; 10A; Bau GmbH; Maurer/-in; ", "Brandt; 10A; Holz AG; Tischler/-in; "}},
        {{0, f1, 0}, {"Albers; 10A; Bau GmbH; Maurer/-in; ", "Claus; 10B; Bau GmbH; Tischler/-in; "}},
        {{0, 0, b1}, {"Albers; 10A; Bau GmbH; Maurer/-in; ", "Dietz; 10B; Holz AG; Maurer/-in; "}},
        {{k2, f2, 0}, {"Dietz; 10B; Holz AG; Maurer/-in; "}},
        {{k2, f2, b2}, {}},
    };
    for (const auto& c : cases) {
        ExportResult r;
        const QStringList lines = exportLines(ExportSource::Pupils, c.sel, cols, &r);
        // Every written line ends with "; " after its last field, the header included, and the ids
        // are written as the names they reference.
        EXPECT_EQ(lines.first(), QStringLiteral("Name; Klasse; Betrieb; Beruf; "));
        EXPECT_EQ(lines.mid(1), c.lines);
        // rows counts data lines only, so the header line is never part of it.
        EXPECT_EQ(r.rows, c.lines.size());
        EXPECT_EQ(r.message().text, QStringLiteral("Es wurden %1 Zeilen exportiert").arg(c.lines.size()) + kNote);
        EXPECT_EQ(r.message().title, QStringLiteral("Export OK"));
    }
    // The lists of the selection: names in the order of the database.
    QStringList classes;
    // The class entries for the selection lists come back as names, in the order in which the
    // database holds them.
    for (const auto& e : CsvExport(ctx()).selectionEntries(Tables::Klasse)) classes << e.caption;
    EXPECT_EQ(classes, (QStringList{"10A", "10B"}));
}

TEST_F(Export, ReferencesAsNamesAndADeletedFirmAsDash)
{
    const int k = addClass(QStringLiteral("10A"));
    const int f = addFirm(QStringLiteral("Bau GmbH"));
    const int b = addOccupation(QStringLiteral("Maurer/-in"));
    const int p = addPupil(QStringLiteral("Albers"), QStringLiteral("Ada"), k, f, b);
    // The second pupil points at firm f + 1, which does not exist, and at occupation 0; both are
    // written as "-".
    addPupil(QStringLiteral("Brandt"), QStringLiteral("Ben"), k, f + 1, 0);
    // Every firm gets occupation b, so the firm export has a name to show in its Beruf column.
    ctx().db.executeRaw(QStringLiteral("UPDATE t_Betrieb SET BerufsID = ?"), {b});
    // An absence row for the first pupil: its pupil reference is written as "Name, Vorname" and
    // its date as dd.MM.yyyy.
    ctx().db.executeRaw(QStringLiteral("INSERT INTO t_Gefehlt (ID, SchülerID, Datum, AnfAnzahl) VALUES (1, ?, ?, 15)"),
                        {p, QDate(2024, 3, 4)});
    // Event names are inserted in scrambled form, as stored names are; class 0 becomes "-", and
    // the text with a semicolon has to be quoted.
    ctx().db.executeRaw(QStringLiteral("INSERT INTO t_Event (ID, Name, KlassenID, DatumVon, DatumBis, Text) VALUES "
                                       "(1, ?, ?, ?, ?, 'Brückentag; frei'), (2, ?, 0, ?, ?, '-')"),
                        {ctx().scrambler.scramble(QStringLiteral("Ausfall")), k, QDate(2024, 5, 10), QDate(2024, 5, 10),
                         ctx().scrambler.scramble(QStringLiteral("Ferien")), QDate(2024, 7, 1), QDate(2024, 8, 9)});

    EXPECT_EQ(exportLines(ExportSource::Pupils, {}, only(ExportSource::Pupils, {"Name", "Betrieb", "Beruf"})),
              (QStringList{"Name; Betrieb; Beruf; ", "Albers; Bau GmbH; Maurer/-in; ", "Brandt; -; -; "}));
    // The firm's postcode and town come from the fixture's addFirm; the column order follows the
    // table, not the order of the captions.
    EXPECT_EQ(exportLines(ExportSource::Firms, {}, only(ExportSource::Firms, {"Name", "Ort", "PLZ", "Beruf"})),
              (QStringList{"Name; PLZ; Ort; Beruf; ", "Bau GmbH; 50667; Köln; Maurer/-in; "}));
    EXPECT_EQ(exportLines(ExportSource::Absences, {}, only(ExportSource::Absences, {"Schüler", "Datum", "AnfAnzahl", "AnfText"})),
              (QStringList{"Schüler; Datum; AnfAnzahl; AnfText; ", "Albers, Ada; 04.03.2024; 15; ; "}));
    // A quoted field follows its semicolon without the usual space. The holiday-rule row checked
    // next is not inserted here; it is read from what the stick already holds.
    EXPECT_EQ(exportLines(ExportSource::FreeDays, {}, only(ExportSource::FreeDays, {"Name", "Klasse", "DatumVon", "Text"})),
              (QStringList{"Name; Klasse; DatumVon; Text; ", "Ausfall; 10A; 10.05.2024;\"Brückentag; frei\"; ",
                           "Ferien; -; 01.07.2024; -; "}));
    // Numbers with a decimal comma, as a German spreadsheet reads them.
    EXPECT_EQ(exportLines(ExportSource::HolidayRules, {}, only(ExportSource::HolidayRules, {"Name", "Wertung"})).last(),
              QStringLiteral("Silvester; 0,5; "));

    // Deleting the firm leaves its pupil with "-".
    ctx().db.executeRaw(QStringLiteral("DELETE FROM t_Betrieb WHERE ID = ?"), {f});
    // Once the firm row is deleted, the pupil's BetriebsID no longer resolves, and the name column
    // shows "-".
    EXPECT_EQ(exportLines(ExportSource::Pupils, {}, only(ExportSource::Pupils, {"Name", "Betrieb"})).at(1),
              QStringLiteral("Albers; -; "));
}

TEST_F(Export, ColumnsPresetByTheDefinition)
{
    // Only checked columns are listed, each as "caption>header", so a single list covers both the
    // choice of columns and their headers.
    const auto captions = [](const std::vector<ExportColumn>& cols) {
        QStringList out;
        for (const auto& c : cols)
            if (c.checked) out << c.caption + QLatin1Char('>') + c.header;
        return out;
    };
    CsvExport e(ctx());
    const auto all = e.columns(ExportSource::Pupils);
    // The pupil source has 22 columns, and index 3 shows that a caption ("Klasse") can differ from
    // its field ("KlassenID").
    ASSERT_EQ(all.size(), 22u);
    EXPECT_EQ(all[3].caption, QStringLiteral("Klasse"));
    EXPECT_EQ(all[3].field, QStringLiteral("KlassenID"));
    // Without a definition every column is checked and written under its own caption.
    EXPECT_EQ(captions(all).mid(0, 4), (QStringList{"Name>Name", "Vorname>Vorname", "MW>MW", "Klasse>Klasse"}));
    // One usable line is no definition: every column under its caption.
    EXPECT_EQ(captions(e.columns(ExportSource::Pupils, ForeignSystem::fromText(QStringLiteral("[S]\r\nName=Nachname")))),
              captions(all));
    // Otherwise only what the definition names, under its headers; constants
    // (meant for the import) are passed over.
    const auto def = ForeignSystem::fromText(
        QStringLiteral("Name=Nachname\r\nklasse=Kurs\r\nBemerkung='Import'\r\nVorname=Rufname\r\nVorname=Zweiter\r\nFehlt=x"));
    // In the definition, "klasse" matches regardless of case, the quoted constant for Bemerkung is
    // skipped, the first Vorname entry wins over the second, and "Fehlt" names no column; the
    // result keeps table order.
    EXPECT_EQ(captions(e.columns(ExportSource::Pupils, def)),
              (QStringList{"Name>Nachname", "Vorname>Rufname", "Klasse>Kurs"}));
}

// With no column checked, the header and each of the two rows are still written as empty lines,
// which gives three "" entries after the final CRLF is dropped.
TEST_F(Export, NoColumnCheckedStillWritesALinePerRow)
{
    const int k = addClass(QStringLiteral("10A"));
    addPupil(QStringLiteral("Albers"), QStringLiteral("Ada"), k, 0, 0);
    addPupil(QStringLiteral("Brandt"), QStringLiteral("Ben"), k, 0, 0);
    ExportResult r;
    EXPECT_EQ(exportLines(ExportSource::Pupils, {}, only(ExportSource::Pupils, {}), &r), (QStringList{"", "", ""}));
    EXPECT_EQ(r.message().text, QStringLiteral("Es wurden 2 Zeilen exportiert") + kNote);
}

TEST_F(Export, FileInWindows1252ReplacingAnOldOne)
{
    // A class name that holds a semicolon and umlauts forces quoting and Windows-1252 bytes in one
    // field.
    const int k = addClass(QStringLiteral("Bäcker; Köche"));
    addPupil(QStringLiteral("Groß"), QStringLiteral("Jürgen"), k, 0, 0);
    // The remark has a character that Windows-1252 does not have, plus double quotes that must be
    // doubled inside a quoted field.
    ctx().db.executeRaw(QStringLiteral("UPDATE \"t_Schüler\" SET Bemerkung = ?"), {QStringLiteral("Şahin sagt \"Hallo\"")});
    // A 5000-byte file already sits at the path. The exact comparison below shows it is replaced,
    // not appended to and not left with a tail of old bytes.
    const QString path = writeFile(QStringLiteral("export.csv"), QByteArray(5000, 'x'));
    const auto cols = only(ExportSource::Pupils, {"Name", "Vorname", "Klasse", "Bemerkung"});
    const ExportResult r = CsvExport(ctx()).run(ExportSource::Pupils, {}, cols, path);
    ASSERT_TRUE(r.exported());
    // The umlauts are single Windows-1252 bytes, the unmappable letter is written without its
    // accent, and the inner quotes are doubled.
    EXPECT_EQ(readFile(path), QByteArray("Name; Vorname; Klasse; Bemerkung; \r\n"
                                         "Gro\xDF; J\xFCrgen;\"B\xE4" "cker; K\xF6" "che\";\"Sahin sagt \"\"Hallo\"\"\"; \r\n"));
    // Exactly one character had to be replaced, and the message reports this count before the
    // clear-text note.
    EXPECT_EQ(r.replacedCharacters, 1);
    EXPECT_EQ(r.message().text, QStringLiteral("Es wurden 1 Zeilen exportiert\r\n1 Zeichen gibt es im Zeichensatz der "
                                               "Datei (Windows-1252) nicht; sie wurden ohne Akzent oder als \"?\" "
                                               "geschrieben.") + kNote);

    // A path under a folder the stick does not hold cannot be written; the result is not exported,
    // and its message is critical and names the file.
    const ExportResult failed = CsvExport(ctx()).run(ExportSource::Pupils, {}, cols, stick.path(QStringLiteral("fehlt/x.csv")));
    EXPECT_FALSE(failed.exported());
    EXPECT_EQ(failed.message().icon, MsgIcon::Critical);
    EXPECT_TRUE(failed.message().text.startsWith(QStringLiteral("Die Datei '"))) << failed.error.toStdString();
}

// Each source is exported with its default columns; its row count must equal the rows of its
// table, and its header must not be empty.
TEST_F(Export, EverySourceWritesAllItsRows)
{
    addPupil(QStringLiteral("Albers"), QStringLiteral("Ada"), addClass(QStringLiteral("10A")), 0, 0);
    // A text block whose content holds CRLF and a semicolon, both of which need quoting.
    ctx().db.executeRaw(QStringLiteral("INSERT INTO t_Textblock (ID, Bezeichnung, Inhalt) VALUES (1, 'Gruß', ?)"),
                        {QStringLiteral("Zeile 1\r\nZeile 2; mit Semikolon")});
    for (const auto& s : exportSources()) {
        ExportResult r;
        const QStringList lines = exportLines(s.source, {}, std::nullopt, &r);
        EXPECT_EQ(r.rows, count(s.table)) << s.caption.toStdString();
        EXPECT_FALSE(lines.first().isEmpty()) << s.caption.toStdString();
    }
    // The quoted CRLF inside the content splits into two list entries in exportLines, so one row
    // shows up as two strings.
    EXPECT_EQ(exportLines(ExportSource::TextBlocks),
              (QStringList{"Bezeichnung; Inhalt; ", "Gruß;\"Zeile 1", "Zeile 2; mit Semikolon\"; "}));
}

// Pupils and firms written from one stick and read into a new one.
TEST_F(Export, RoundTripIntoANewStick)
{
    // The names include semicolons, quotes, apostrophes, umlauts and a 29 February birth date, all
    // of which the CSV round trip must carry unchanged.
    const int k1 = addClass(QStringLiteral("FI-23a")), k2 = addClass(QStringLiteral("Bäcker 10"));
    const int f1 = addFirm(QStringLiteral("Müller & Söhne; Bau"), QStringLiteral("Düsseldorf"));
    const int f2 = addFirm(QStringLiteral("\"Holz\" AG"));
    const int b1 = addOccupation(QStringLiteral("Maurer/-in")), b2 = addOccupation(QStringLiteral("Bäcker/-in"));
    // Only the second firm gets an occupation, so one firm's Beruf is a name and the other's is
    // not set.
    ctx().db.executeRaw(QStringLiteral("UPDATE t_Betrieb SET BerufsID = ? WHERE ID = ?"), {b2, f2});
    addPupil(QStringLiteral("Groß"), QStringLiteral("Jürgen"), k1, f1, b1, QDate(2004, 2, 29));
    addPupil(QStringLiteral("O'Neill"), QStringLiteral("Zoé"), k2, f2, b2);
    addPupil(QStringLiteral("Özdemir"), QStringLiteral("Ayse-Nur"), k2, f1, b2);
    ctx().db.executeRaw(QStringLiteral("UPDATE \"t_Schüler\" SET Bemerkung = ? WHERE ID = 1"),
                        {QStringLiteral("mag \"Fußball\"; spielt Tennis\r\nzweite Zeile")});

    CsvExport out(ctx());
    const QString firms = stick.path(QStringLiteral("betriebe.csv"));
    const QString pupilFile = stick.path(QStringLiteral("schueler.csv"));
    // Each source is written with all of its columns, so every field can be compared after the
    // import.
    ASSERT_TRUE(out.run(ExportSource::Firms, {}, out.columns(ExportSource::Firms), firms).exported());
    ASSERT_TRUE(out.run(ExportSource::Pupils, {}, out.columns(ExportSource::Pupils), pupilFile).exported());

    // A second stick set up with its own owner receives the two files.
    test::TestStick other;
    test::establishOwner(*other.ctx, QStringLiteral("anderes"));
    // Firms are imported before pupils, so the firm names in the pupil file find the imported
    // firms instead of creating new ones with "-" in their other fields.
    for (const auto& [path, target] : {std::pair{firms, ImportTarget::Firms}, std::pair{pupilFile, ImportTarget::Pupils}}) {
        const auto file = ImportFile::read(path);
        ASSERT_TRUE(file);
        const ImportResult r = CsvImport(*other.ctx).run(
            *file, ImportMapping::build(other.ctx->db, target, file->headerNames()));
        ASSERT_TRUE(r.imported()) << r.error.toStdString();
        // No value in either file had to be replaced by 0 or "-" during the import.
        EXPECT_EQ(r.replacedLineCount, 0);
    }
    EXPECT_EQ(test::plainPupils(*other.ctx), pupils());
    // Classes, firms and occupations created on the way must carry the same names on both sticks.
    for (const QString& t : {Tables::Klasse, Tables::Betrieb, Tables::Beruf})
        EXPECT_EQ(test::plainNames(*other.ctx, t), names(t)) << t.toStdString();
    // Firms come back whole; every pupil field too, the references as names.
    const auto rows = [](AppContext& c, ExportSource s) {
        CsvExport e(c);
        // render builds the export text without writing a file; comparing both sticks' texts
        // checks every exported field, with references shown as names.
        return e.render(s, {}, e.columns(s)).text();
    };
    EXPECT_EQ(rows(*other.ctx, ExportSource::Firms), rows(ctx(), ExportSource::Firms));
    EXPECT_EQ(rows(*other.ctx, ExportSource::Pupils), rows(ctx(), ExportSource::Pupils));
}

}  // namespace
}  // namespace quorvan::exchange
