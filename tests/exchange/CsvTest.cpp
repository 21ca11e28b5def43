// Reading and writing ";"-separated text, character sets and definition files:
// no database needed.

#include "exchange/CsvReader.h"
#include "exchange/CsvWriter.h"
#include "exchange/ForeignSystem.h"
#include "exchange/ImportFile.h"
#include "exchange/TextEncoding.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvan::exchange {
namespace {

QStringList firstRecord(const QString& text)
{
    CsvReader reader(text);
    CsvRecord r;
    return reader.next(r) ? r.values : QStringList{QStringLiteral("<none>")};
}

TEST(CsvReader, ValuesOfOneRecord)
{
    const struct {
        const char* text;
        QStringList values;
    } cases[] = {
        // Files without quotes read as always: cut at every ";", trimmed.
        {"Meier;Anna;10A", {"Meier", "Anna", "10A"}},
        {" Meier ; Anna ;", {"Meier", "Anna", ""}},
        {"a;;b", {"a", "", "b"}},
        {"", {"<none>"}},
        // A lone quote at either end of an unquoted value is dropped, as before.
        {"5 Zoll\";x", {"5 Zoll", "x"}},
        // Quoted values arrive without their quotes ...
        {"\"Meier\";\"Anna\"", {"Meier", "Anna"}},
        // ... keep their ";" ...
        {"\"Müller; Sohn GmbH\";Köln", {"Müller; Sohn GmbH", "Köln"}},
        // ... turn doubled quotes into one ...
        {"\"Er heißt \"\"Max\"\"\";x", {"Er heißt \"Max\"", "x"}},
        {"\"\"\"\";\"\"", {"\"", ""}},
        // ... keep their line breaks ...
        {"\"Zeile 1\r\nZeile 2\";x", {"Zeile 1\r\nZeile 2", "x"}},
        // ... and may follow the blank of the program's own "; " separator.
        {"x; \"a;b\"; ", {"x", "a;b", ""}},
        // Text after the closing quote stays with the value, blanks there do not.
        {"\"Hans\" Meier ;\"x\"  ;y", {"Hans Meier", "x", "y"}},
        // A quote that never closes is an ordinary character.
        {"\"offen;x", {"offen", "x"}},
    };
    for (const auto& c : cases) EXPECT_EQ(firstRecord(QString::fromUtf8(c.text)), c.values) << c.text;
}

TEST(CsvReader, RecordsAndTheirLines)
{
    const struct {
        const char* text;
        std::vector<int> lines;
        int values;  // of the last record
    } cases[] = {
        {"a;b\r\nc;d\r\n", {1, 2}, 2},
        {"a;b\nc;d", {1, 2}, 2},
        {"a;b\rc;d\r", {1, 2}, 2},
        {"h\r\n\"a\r\nb\nc\";1\r\nx;2", {1, 2, 5}, 2},
        {"h\r\n\r\nx", {1, 2, 3}, 1},
    };
    for (const auto& c : cases) {
        CsvReader reader(QString::fromUtf8(c.text));
        CsvRecord r;
        std::vector<int> lines;
        int values = 0;
        while (reader.next(r)) {
            lines.push_back(r.line);
            values = int(r.values.size());
        }
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(values, c.values) << c.text;
    }
}

TEST(CsvWriter, ProgramLayoutWithQuotesWhereNeeded)
{
    const struct {
        QStringList values;
        const char* line;
    } cases[] = {
        {{"Name", "Vorname"}, "Name; Vorname; \r\n"},
        {{}, "\r\n"},
        {{"", ""}, "; ; \r\n"},
        {{"a;b", "x"}, "\"a;b\"; x; \r\n"},
        // No blank before a quoted value: spreadsheets look for the quote first.
        {{"x", "a;b"}, "x;\"a;b\"; \r\n"},
        {{"Er heißt \"Max\""}, "\"Er heißt \"\"Max\"\"\"; \r\n"},
        {{"Zeile 1\r\nZeile 2", "y"}, "\"Zeile 1\r\nZeile 2\"; y; \r\n"},
        {{"Zeile 1\nZeile 2"}, "\"Zeile 1\nZeile 2\"; \r\n"},
    };
    for (const auto& c : cases) {
        CsvWriter w;
        w.addLine(c.values);
        EXPECT_EQ(w.text(), QString::fromUtf8(c.line));
        // Read back, every value comes back, with the empty one after the last "; ".
        EXPECT_EQ(firstRecord(w.text()), QStringList(c.values) << QString()) << c.line;
    }
}

TEST(TextEncoding, Utf8WithAndWithoutMarkElseWindows1252)
{
    const QString text = QStringLiteral("Jürgen;Größe;Straße €");
    const QByteArray utf8 = text.toUtf8();
    const QByteArray cp1252("J\xFCrgen;Gr\xF6\xDF" "e;Stra\xDF" "e \x80");
    const struct {
        QByteArray bytes;
        TextEncoding::Charset charset;
    } cases[] = {
        {utf8, TextEncoding::Charset::Utf8},
        {QByteArray("\xEF\xBB\xBF") + utf8, TextEncoding::Charset::Utf8},
        {cp1252, TextEncoding::Charset::Windows1252},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextEncoding::detect(c.bytes), c.charset);
        EXPECT_EQ(TextEncoding::decode(c.bytes), text);
    }
    EXPECT_EQ(TextEncoding::decode("Meier;Anna"), QStringLiteral("Meier;Anna"));
    EXPECT_EQ(TextEncoding::decode("\x84Zitat\x93"), QStringLiteral("„Zitat“"));
    EXPECT_EQ(TextEncoding::encodeWindows1252(text), cp1252);
}

TEST(TextEncoding, CharactersOutsideWindows1252)
{
    const struct {
        QString text;
        QByteArray bytes;
        int replaced;
    } cases[] = {
        {QStringLiteral("Şahin Łukasz"), "Sahin ?ukasz", 2},
        {QStringLiteral("Ćosić"), "Cosic", 2},
        {QStringLiteral("日本"), "??", 2},
        {QStringLiteral("a😀b"), "a?b", 1},
        {QStringLiteral("„Zitat“ – ok"), "\x84Zitat\x93 \x96 ok", 0},
    };
    for (const auto& c : cases) {
        int replaced = 0;
        EXPECT_EQ(TextEncoding::encodeWindows1252(c.text, &replaced), c.bytes) << c.text.toStdString();
        EXPECT_EQ(replaced, c.replaced) << c.text.toStdString();
    }
}

TEST(ImportFile, HeaderListAndDataRecords)
{
    // An empty header column is left out of the list, but each name keeps its
    // own column: "Klasse" reads the 4th value, not the 3rd.
    const ImportFile f = ImportFile::fromText(
        QStringLiteral("\xFEFFName; Vorname ;;Klasse;\r\nMeier;Anna;egal;10A\r\n   \r\n;;;\r\n\r\nSchulz;Tim;;11B"));
    EXPECT_EQ(f.headerNames(), (QStringList{"Name", "Vorname", "Klasse"}));
    EXPECT_EQ(f.columnOf(QStringLiteral("klasse")), 3);
    EXPECT_EQ(f.columnOf(QStringLiteral("Beruf")), -1);
    // Lines of blanks and separators only are no records.
    ASSERT_EQ(f.records().size(), 2u);
    EXPECT_EQ(f.records()[0].value(3), QStringLiteral("10A"));
    EXPECT_EQ(f.records()[1].line, 6);
    EXPECT_EQ(f.records()[1].value(7), QString());

    // The last of equal names is the column read.
    EXPECT_EQ(ImportFile::fromText(QStringLiteral("Name;Ort;name")).columnOf(QStringLiteral("NAME")), 2);
    const ImportFile empty = ImportFile::fromText(QString());
    EXPECT_TRUE(empty.headerNames().isEmpty());
    EXPECT_TRUE(empty.records().empty());
}

TEST(ForeignSystem, EntriesOfADefinition)
{
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"[Schulverwaltung]\r\n\r\n   \r\n", {}},
        {"[Import]\r\n Name = Nachname \r\nBemerkung='Import 2024'\r\nohne Gleichheitszeichen\r\nA=b=c",
         {"Name=Nachname", "Bemerkung='Import 2024'", "A=b=c"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ForeignSystem::fromText(QString::fromUtf8(c.text)).lines(), c.lines) << c.text;
    EXPECT_EQ(ForeignSystem::constantText(QStringLiteral("'Import 2024'")), QStringLiteral("Import 2024"));
    EXPECT_EQ(ForeignSystem::constantText(QStringLiteral("'")), QString());
}

TEST(ForeignSystem, DefinitionFilesOfTheFolder)
{
    QTemporaryDir dir;
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(QStringLiteral("Schulverwaltung.INI"), "Name=Nachname\r\nKlasse=Klasse\r\n");
    write(QStringLiteral("atlantis.ini"), "Name=Familienname\r\nStaat=Staatsangeh\xF6rigkeit\r\n");
    write(QStringLiteral("liesmich.txt"), "x=y");
    EXPECT_EQ(ForeignSystem::names(dir.path()), (QStringList{"atlantis", "Schulverwaltung"}));
    EXPECT_TRUE(ForeignSystem::names(dir.filePath(QStringLiteral("fehlt"))).isEmpty());

    const auto def = ForeignSystem::load(dir.path(), QStringLiteral("atlantis"));
    ASSERT_TRUE(def);
    EXPECT_EQ(def->lines(), (QStringList{"Name=Familienname", QStringLiteral("Staat=Staatsangehörigkeit")}));
    EXPECT_FALSE(ForeignSystem::load(dir.path(), QStringLiteral("fehlt")));
    // A name is a file name in the folder, never a path elsewhere.
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    write(QStringLiteral("sub/innen.INI"), "Name=x\r\n");
    EXPECT_FALSE(ForeignSystem::load(dir.filePath(QStringLiteral("sub/x")), QStringLiteral("../Schulverwaltung")));
    EXPECT_FALSE(ForeignSystem::load(dir.path(), QStringLiteral("sub/innen")));
}

}  // namespace
}  // namespace quorvan::exchange
