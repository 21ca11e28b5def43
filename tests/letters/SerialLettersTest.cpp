// The serial-letter engine: placeholder rows, field references, groups, the
// save-button rule, the letters' names and content, and a write failure that
// stops the run.

#include "LetterSeed.h"
#include "Seed.h"
#include "TestStick.h"
#include "ZipFixture.h"

#include "core/Recordset.h"
#include "masterdata/letters/SerialLetters.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace quorvan;
using namespace quorvan::letters;
using namespace quorvan::test;

namespace {

// Files, folders and hidden entries are all listed and sorted, so a blocking folder or any
// leftover file shows in the comparison.
QStringList entriesIn(const QString& folder)
{
    QStringList l = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    l.sort();
    return l;
}

struct SerialFixture {
    // stick must stay declared first, because c binds to stick.ctx, and school and serial are
    // built from c.
    SerialFixture() : c(*stick.ctx), school(seedLetterSchool(c)), serial(c) {}
    QString post(const QString& name) const { return stick.path(QStringLiteral("Post/") + name); }

    // Loads a template written into Post/.
    void load(const QString& name, const QByteArray& content, const Markers& markers = {})
    {
        writeFile(post(name), content);
        QString error;
        // ASSERT_TRUE in this void helper ends only the helper, so a failed load leaves the
        // calling test to report its own errors.
        ASSERT_TRUE(serial.loadTemplate(post(name), markers, &error)) << error.toStdString();
    }

    TestStick stick;
    AppContext& c;
    LetterSchool school;
    SerialLetters serial;
};

// The group of a single pupil, Anna.
PupilGroup onlyAnna(const SerialFixture& f) { return {PupilGroup::Kind::Pupil, f.school.anna}; }

}  // namespace

TEST(SerialLetters, SalutationAndNameFillTheirPlaceholders)
{
    SerialFixture f;
    const QByteArray tpl = "Sehr geehrte ##Anrede# ##Name#";
    f.load(QStringLiteral("Einladung.doc"), tpl);
    // The rows follow the template's placeholders in order.
    EXPECT_EQ(f.serial.rowNames(), (QStringList{"Anrede", "Name"}));

    // Values go to the rows in order. Plain text is used as it stands, and "*Schüler.Name" takes
    // the pupil's field.
    const auto r = f.serial.makeLetters(onlyAnna(f), {QStringLiteral("Frau"), QStringLiteral("*Schüler.Name")}, {});
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.written, 1);
    EXPECT_EQ(r.total, 1);
    // The letter lies beside the template in Post, named from the template's base name, "Meier
    // Anna" and the template's extension.
    const QByteArray letter = readFile(f.post(QStringLiteral("EinladungMeier Anna.doc")));
    // "##Anrede#" has 9 characters and becomes "Frau     "; "##Name#" has 7 and becomes "Meier  ".
    EXPECT_EQ(letter, "Sehr geehrte Frau      Meier  ");
    EXPECT_EQ(letter.size(), tpl.size());
}

TEST(SerialLetters, RowsAndMarkers)
{
    SerialFixture f;
    // The same placeholder twice: two rows; the last row of the name fills both places.
    f.load(QStringLiteral("Zweimal.txt"), "##Name# und ##name#, ##Frei#");
    EXPECT_EQ(f.serial.rowNames(), (QStringList{"Name", "name", "Frei"}));
    auto r = f.serial.makeLetters(onlyAnna(f), {QStringLiteral("erste"), QStringLiteral("*Schüler.Vorname"),
                                                QStringLiteral("*Schüler.Ort")},
                                  {});
    EXPECT_TRUE(r.ok);
    // Names match without regard to case. The third row's value for "Name" and "name" fills both
    // places, and "erste" is unused. "##Frei#" becomes "Bremen ".
    EXPECT_EQ(readFile(f.post(QStringLiteral("ZweimalMeier Anna.txt"))), "Anna    und Anna   , Bremen ");

    // The end marker changed to "##" before the template is chosen.
    f.load(QStringLiteral("Doppelt.txt"), "##Name## ##Ort#", {QStringLiteral("##"), QStringLiteral("##")});
    EXPECT_EQ(f.serial.rowNames(), (QStringList{"Name"}));
    r = f.serial.makeLetters(onlyAnna(f), {QStringLiteral("*Schüler.Name")}, {QStringLiteral("##"), QStringLiteral("##")});
    // "##Ort#" lacks the "##" end, so it forms no row and stays as it is. The 8-character
    // "##Name##" becomes "Meier   ".
    EXPECT_EQ(readFile(f.post(QStringLiteral("DoppeltMeier Anna.txt"))), "Meier    ##Ort#");

    // Markers changed after the template was chosen: the rows stay, the letters use the new markers.
    f.load(QStringLiteral("Danach.txt"), "##Name##", {});
    // With the default end "#", "##Name##" still gave the row Name.
    EXPECT_EQ(f.serial.rowNames(), (QStringList{"Name"}));
    r = f.serial.makeLetters(onlyAnna(f), {QStringLiteral("x")}, {QStringLiteral("##"), QStringLiteral("##")});
    // The letter uses the "##" end, so all 8 characters of "##Name##" become "x" and seven blanks.
    EXPECT_EQ(readFile(f.post(QStringLiteral("DanachMeier Anna.txt"))), "x       ");

    // A template without placeholders has no rows; the save button stays off.
    f.load(QStringLiteral("Leer.txt"), "Kein Platzhalter # ## hier");
    // A lone "#" or "##" with no name and end forms no placeholder.
    EXPECT_TRUE(f.serial.rowNames().isEmpty());
}

TEST(SerialLetters, SaveButtonRule)
{
    // canSave is false with no rows or with any empty or blank-only value. It is true only when
    // every value has text.
    EXPECT_FALSE(SerialLetters::canSave({}));
    EXPECT_FALSE(SerialLetters::canSave({QStringLiteral("Frau"), QStringLiteral("  ")}));
    EXPECT_FALSE(SerialLetters::canSave({QString()}));
    EXPECT_TRUE(SerialLetters::canSave({QStringLiteral("Frau"), QStringLiteral("*Heute")}));
}

TEST(SerialLetters, FieldReferences)
{
    SerialFixture f;
    // Class 99 has no row, and Clara gets no firm and no occupation (id 0).
    const int orphan = seedPupil(f.c, QStringLiteral("Wolf"), QStringLiteral("Clara"), QStringLiteral("w"), 99, 0, 0);
    Recordset anna(f.c.db, QStringLiteral("SELECT * FROM t_Schüler WHERE ID = ") + QString::number(f.school.anna));
    Recordset clara(f.c.db, QStringLiteral("SELECT * FROM t_Schüler WHERE ID = ") + QString::number(orphan));
    struct Case {
        const char* value;
        const Recordset* pupil;
        const char* expected;
    };
    // Only "*Heute" and "*Table.Field" of the four tables Schüler, Klasse, Betrieb and Beruf are
    // looked up, ignoring case and outer blanks. Any other star text, a field that does not exist,
    // extra text after the field, or a missing related row gives an empty value.
    const Case cases[] = {
        {"Frau", &anna, "Frau"},
        {"*Heute", &anna, "15.03.2024"},
        {"* heute ", &anna, "15.03.2024"},
        {"*Schüler.Vorname", &anna, "Anna"},
        {"*schüler.ORT", &anna, "Bremen"},
        {"*Schüler.PLZ", &anna, "28199"},
        {"*Schüler.Geburtsdatum", &anna, "01.02.2005"},
        {"*Klasse.Name", &anna, "FI23A"},
        {"*Klasse.MO", &anna, "6"},
        {"*Betrieb.Ausbilder", &anna, "Herr Brandt"},
        {"*Betrieb.Strasse", &anna, "Hafenstraße 4"},
        {"*Beruf.Name", &anna, "Fachinformatiker"},
        {"*Klasse.Name", &clara, ""},  // the class no longer exists
        {"*Betrieb.Name", &clara, ""},
        {"*Heute.Name", &anna, ""},
        {"*Name", &anna, ""},
        {"*Schüler.Gibtsnicht", &anna, ""},
        {"*Klasse.Name FROM t_Passwort --", &anna, ""},
        {"*Passwort.Passwort", &anna, ""},
        {"*Gefehlt.Datum", &anna, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(f.serial.rowValue(QString::fromUtf8(c.value), *c.pupil), QString::fromUtf8(c.expected)) << c.value;

    // A missing row fills the whole placeholder with blanks.
    f.load(QStringLiteral("Klasse.txt"), "[##Klasse#]");
    const auto r = f.serial.makeLetters({PupilGroup::Kind::Pupil, orphan}, {QStringLiteral("*Klasse.Name")}, {});
    EXPECT_TRUE(r.ok);
    // The empty class value fills all 9 characters of "##Klasse#" with blanks.
    EXPECT_EQ(readFile(f.post(QStringLiteral("KlasseWolf Clara.txt"))), "[         ]");
}

TEST(SerialLetters, FieldMenuListsTheFourTablesWithoutID)
{
    SerialFixture f;
    const QStringList entries = f.serial.fieldMenuEntries();
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.first(), QStringLiteral("Heute"));
    EXPECT_EQ(entries.at(1), QStringLiteral("Schüler.Name"));
    EXPECT_EQ(entries.at(2), QStringLiteral("Schüler.Vorname"));
    const auto at = [&](const char* e) { return entries.indexOf(QString::fromUtf8(e)); };
    EXPECT_LT(at("Schüler.Ort"), at("Betrieb.Name"));
    EXPECT_LT(at("Betrieb.Ausbilder"), at("Klasse.Name"));
    EXPECT_LT(at("Klasse.SA"), at("Beruf.Name"));
    // The menu starts with "Heute", then lists the Schüler, Betrieb, Klasse and Beruf fields in
    // that order, leaving out every ID column.
    for (const char* id : {"Schüler.ID", "Betrieb.ID", "Klasse.ID", "Beruf.ID"}) EXPECT_EQ(at(id), -1) << id;
}

TEST(SerialLetters, Groups)
{
    SerialFixture f;
    // EL22B is the second class row, so its id is 2, as the filter below shows.
    const int otherClass = seedClass(f.c, QStringLiteral("EL22B"));
    seedPupil(f.c, QStringLiteral("Schulz"), QStringLiteral("Bernd"), QStringLiteral("m"), otherClass, f.school.firm, 0);
    seedPupil(f.c, QStringLiteral("Wolf"), QStringLiteral("Clara"), QStringLiteral("w"), otherClass, 0, f.school.beruf);

    using K = PupilGroup::Kind;
    struct Case {
        PupilGroup group;
        const char* filter;
        int count;
    };
    // The All group has no filter; each other group filters its own column by the chosen id. Class
    // 2 holds Bernd and Clara, firm 1 Anna and Bernd, and occupation 1 Anna and Clara. An unknown
    // class counts 0.
    const Case cases[] = {
        {{K::All, 0}, "", 3},
        {{K::Class, otherClass}, "WHERE KlassenID = 2", 2},
        {{K::Firm, f.school.firm}, "WHERE BetriebsID = 1", 2},
        {{K::Occupation, f.school.beruf}, "WHERE BerufsID = 1", 2},
        {{K::Pupil, f.school.anna}, "WHERE ID = 1", 1},
        {{K::Class, 99}, "WHERE KlassenID = 99", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.group.filter(), QString::fromUtf8(c.filter));
        EXPECT_EQ(f.serial.countPupils(c.group), c.count) << c.filter;
    }
    EXPECT_EQ(PupilGroup::menuCaption(K::Class), QStringLiteral("Schüler einer &Klasse"));
    EXPECT_EQ(PupilGroup::heading(K::All), QStringLiteral("Alle Schüler"));
    EXPECT_EQ(PupilGroup::heading(K::Firm), QStringLiteral("Schüler eines Betriebs"));
    EXPECT_EQ(PupilGroup::heading(K::Occupation), QStringLiteral("Schüler mit einem bestimmten Beruf"));
    EXPECT_EQ(PupilGroup::heading(K::Pupil), QStringLiteral("Einzelner Schüler"));
    EXPECT_EQ(PupilGroup::chooserTable(K::All), QString());
    EXPECT_EQ(PupilGroup::chooserTable(K::Occupation), QStringLiteral("Beruf"));
    EXPECT_EQ(PupilGroup::chooserTable(K::Pupil), QStringLiteral("Schüler"));
    EXPECT_EQ(SerialLetters::confirmQuestion(3), QStringLiteral("Sollen die 3 Serienbriefe erstellt werden?"));
}

TEST(SerialLetters, LetterNamesStayBesideTheTemplate)
{
    SerialFixture f;
    f.load(QStringLiteral("Einladung.doc"), "##x#");
    // letterPath joins the template's base name, the sanitized surname, a blank and the sanitized
    // first name, then adds the template's extension in the template's folder. "a\\b:c" becomes
    // "a_b_c".
    EXPECT_EQ(f.serial.letterPath(QStringLiteral("Meier"), QStringLiteral("Anna")),
              f.post(QStringLiteral("EinladungMeier Anna.doc")));
    EXPECT_EQ(f.serial.letterPath(QStringLiteral("../../x"), QStringLiteral("a\\b:c")),
              f.post(QStringLiteral("Einladung___.._x a_b_c.doc")));

    // A dot in a folder name does not count as the template's extension.
    const QString dotted = f.stick.path(QStringLiteral("Post.2024/Einladung"));
    writeFile(dotted, "##x#");
    // The error pointer may be null.
    ASSERT_TRUE(f.serial.loadTemplate(dotted, {}, nullptr));
    EXPECT_EQ(f.serial.letterPath(QStringLiteral("Meier"), QStringLiteral("Anna")),
              f.stick.path(QStringLiteral("Post.2024/EinladungMeier Anna")));

    QString error;
    // A failed load returns false and names the path with native separators. It also clears the
    // rows of the template loaded before, which had the row "x".
    EXPECT_FALSE(f.serial.loadTemplate(f.post(QStringLiteral("Fehlt.doc")), {}, &error));
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(f.post(QStringLiteral("Fehlt.doc"))))) << error.toStdString();
    EXPECT_TRUE(f.serial.rowNames().isEmpty());
}

TEST(SerialLetters, AWriteFailureStopsAndSaysHowManyWereWritten)
{
    SerialFixture f;
    seedPupil(f.c, QStringLiteral("Schulz"), QStringLiteral("Bernd"), QStringLiteral("m"), f.school.klasse, 0, 0);
    seedPupil(f.c, QStringLiteral("Wolf"), QStringLiteral("Clara"), QStringLiteral("w"), f.school.klasse, 0, 0);
    f.load(QStringLiteral("Einladung.doc"), "##Name#");
    const QString blocked = f.post(QStringLiteral("EinladungSchulz Bernd.doc"));
    QDir().mkpath(blocked);  // a folder where the second letter should go

    // The default group covers all three pupils in FI23A. Anna's letter is written first, then
    // Schulz's write hits the folder and the run stops, so Wolf's letter is never made.
    const auto r = f.serial.makeLetters({}, {QStringLiteral("*Schüler.Vorname")}, {});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.written, 1);
    EXPECT_EQ(r.total, 3);
    EXPECT_EQ(r.failedPath, blocked);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("Der Brief '") + QDir::toNativeSeparators(blocked) +
                                     QStringLiteral("' konnte nicht geschrieben werden.")))
        << r.message.toStdString();
    // The message adds a CRLF and the count of letters written out of the total.
    EXPECT_TRUE(r.message.endsWith(QStringLiteral("\r\nEs wurden 1 von 3 Serienbriefen erstellt.")));
    EXPECT_EQ(entriesIn(f.post(QString())), (QStringList{"Einladung.doc", "EinladungMeier Anna.doc",
                                                          "EinladungSchulz Bernd.doc"}));
    // The first name fills "##Name#" as "Anna" and three blanks.
    EXPECT_EQ(readFile(f.post(QStringLiteral("EinladungMeier Anna.doc"))), "Anna   ");
}

TEST(SerialLetters, OdtTemplateGivesOdtLetters)
{
    SerialFixture f;
    const QByteArray content = "<?xml version=\"1.0\"?><office:document-content "
                               "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                               "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
                               "<office:text><text:p>Liebe ##Anr<text:span>ede#</text:span> ##Name#</text:p>"
                               "</office:text></office:body></office:document-content>";
    f.load(QStringLiteral("Gruss.odt"),
           makeZip({{"mimetype", "application/vnd.oasis.opendocument.text", true}, {"content.xml", content}}));
    // The name is read across the tag, giving the row Anrede.
    EXPECT_EQ(f.serial.rowNames(), (QStringList{"Anrede", "Name"}));
    const auto r = f.serial.makeLetters(onlyAnna(f), {QStringLiteral("Frau"), QStringLiteral("*Schüler.Vorname")}, {});
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // The value goes where the placeholder begins and the emptied span stays. ODT letters are not
    // padded to the placeholder's width.
    EXPECT_TRUE(zipEntry(readFile(f.post(QStringLiteral("GrussMeier Anna.odt"))), QStringLiteral("content.xml"))
                    .contains("<text:p>Liebe Frau<text:span></text:span> Anna</text:p>"));
}
