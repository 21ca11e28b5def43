// Single letters and mails: MakeLetter with its markers and file name, the
// template check, the standard template and the template submenu, file names
// from record texts, write failures, EncodeMailLink and the mail link.

#include "LetterSeed.h"
#include "Seed.h"
#include "TestStick.h"
#include "ZipFixture.h"

#include "core/DataAccess.h"
#include "masterdata/letters/LetterFiles.h"
#include "masterdata/letters/LetterMaker.h"
#include "masterdata/letters/MailLink.h"
#include "masterdata/letters/PlaceholderScanner.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace quorvan;
using namespace quorvan::letters;
using namespace quorvan::test;

namespace {

// Each test gets a fresh stick, the seeded school and a LetterMaker on the stick's context.
// Members are built in declaration order, so stick must stay above c, which binds to stick.ctx,
// and c must stay above school and maker, which are built from it.
struct LetterFixture {
    LetterFixture() : c(*stick.ctx), school(seedLetterSchool(c)), maker(c)
    {
        // With the clock fixed at 14:07:30 on 5 March 2024, every letter name starts with
        // 20240305_1407. The seconds are dropped, so two letters of one kind made in one minute
        // share a name.
        stick.platform.now = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 30));
    }
    // Letters go into the stick's Briefe folder, which makeLetter creates when it writes.
    QString briefe() const { return stick.path(QStringLiteral("Briefe")); }

    TestStick stick;
    AppContext& c;
    LetterSchool school;
    LetterMaker maker;
};

}  // namespace

TEST(MakeLetter, PupilLetterReplacesEachMarkerInItsRoom)
{
    LetterFixture f;
    const QString tpl = f.stick.path(QStringLiteral("Brief.Doc"));
    // Each marker is replaced by its value, cut or padded with blanks to the marker's own width,
    // so the letter keeps the template's length. "##Name#" has 7 characters and becomes "Anna Me";
    // "##Name      #" has 13 and becomes "Anna Meier   ". Unknown fields and fields of the
    // password table become blanks only.
    const QString text = QStringLiteral("An ##Name#|##Name      #|##DatumHeute#|##Klasse#|##Betrieb#|##Betrieb.Ort#|"
                                        "##Geburtsdatum#|##Gibtsnicht#|##Passwort.Gibtsnicht#");
    // The .DOC template holds one Windows-1252 byte per character, the same encoding the expected
    // letter is built with.
    writeFile(tpl, cp1252(text));
    // With only Brief.Doc on the stick, it is the standard template.
    ASSERT_EQ(f.maker.standardTemplate(), tpl);

    const LetterOutcome out = f.maker.makeLetter(LetterKind::Pupil, f.school.anna, tpl);
    ASSERT_EQ(out.status, LetterOutcome::Status::Written) << (out.message ? out.message->text.toStdString() : "");
    // The file name joins the date, the minute and the record's name with spaces turned to
    // underscores, and it keeps the template's kind as the upper-case DOC extension.
    EXPECT_EQ(out.path, f.briefe() + QStringLiteral("/20240305_1407_Anna_Meier.DOC"));
    const QByteArray letter = readFile(out.path);
    EXPECT_EQ(letter.size(), text.size());
    EXPECT_EQ(letter, cp1252(QStringLiteral("An Anna Me|Anna Meier   |05.03.2024   |FI23A    |Hansa Logi|Bremen        |"
                                            "01.02.2005     |             |                      ")));
    // Only the letter is in the folder, with no temporary or second file beside it.
    EXPECT_EQ(filesIn(f.briefe()), QStringList{QStringLiteral("20240305_1407_Anna_Meier.DOC")});
}

TEST(MakeLetter, FirmLettersAndThePupilsFirm)
{
    LetterFixture f;
    const QString tpl = f.stick.path(QStringLiteral("Brief.Doc"));
    writeFile(tpl, "##Name#|##Ausbilder#|##Klasse.Name#");
    // firmOfPupil gives the pupil's firm id, and 0 for an id that matches no pupil.
    EXPECT_EQ(f.maker.firmOfPupil(f.school.anna), f.school.firm);
    EXPECT_EQ(f.maker.firmOfPupil(999), 0);

    LetterOutcome out = f.maker.makeLetter(LetterKind::Firm, f.maker.firmOfPupil(f.school.anna), tpl);
    ASSERT_EQ(out.status, LetterOutcome::Status::Written);
    // "##Name#" takes the firm's name here, so the file carries "Hansa_Logistik_GmbH".
    // "##Ausbilder#" has 12 characters and takes "Herr Brandt" plus one blank.
    EXPECT_TRUE(out.path.endsWith(QStringLiteral("/20240305_1407_Hansa_Logistik_GmbH.DOC")));
    // A field of a related table in a firm letter comes from the table's first row.
    EXPECT_EQ(readFile(out.path), "Hansa L|Herr Brandt |FI23A         ");

    // A firm without a name: "-" as the addressee.
    const int nameless = seedFirm(f.c, QString());
    // A firm stored with an empty name still gets a letter, with "-" in the file name and "-"
    // padded to the 7 characters of "##Name#".
    out = f.maker.makeLetter(LetterKind::Firm, nameless, tpl);
    ASSERT_EQ(out.status, LetterOutcome::Status::Written);
    EXPECT_TRUE(out.path.endsWith(QStringLiteral("/20240305_1407_-.DOC"))) << out.path.toStdString();
    EXPECT_TRUE(readFile(out.path).startsWith("-      |"));
}

TEST(MakeLetter, MissingTemplateOrRecord)
{
    LetterFixture f;
    const QString tpl = f.stick.path(QStringLiteral("Vorlagen/Fehlt.doc"));
    // A template path that does not exist stops the letter before anything is written, so no
    // Briefe folder appears. The message shows the stick folder with native separators and the
    // information icon.
    LetterOutcome out = f.maker.makeLetter(LetterKind::Pupil, f.school.anna, tpl);
    EXPECT_EQ(out.status, LetterOutcome::Status::TemplateMissing);
    ASSERT_TRUE(out.message);
    EXPECT_EQ(out.message->text, QStringLiteral("Die Briefvorlage 'Brief.DOC' befindet sich nicht im Pfad: \r\n") +
                                     QDir::toNativeSeparators(f.stick.dir()));
    EXPECT_EQ(out.message->icon, MsgIcon::Information);
    EXPECT_FALSE(QFileInfo::exists(f.briefe()));

    writeFile(f.stick.path(QStringLiteral("Brief.Doc")), "##Name#");
    // The template exists this time, so the unknown pupil id is what fails. NoRecord comes without
    // a message and still leaves no folder.
    out = f.maker.makeLetter(LetterKind::Pupil, 999, f.maker.standardTemplate());
    EXPECT_EQ(out.status, LetterOutcome::Status::NoRecord);
    EXPECT_FALSE(out.message);
    EXPECT_FALSE(QFileInfo::exists(f.briefe()));
}

TEST(MakeLetter, WriteFailuresNameTheFileAndLeaveNothingBehind)
{
    LetterFixture f;
    const QString tpl = f.stick.path(QStringLiteral("Brief.Doc"));
    writeFile(tpl, "##Name#");

    // The letter folder cannot be made: a file stands in its place.
    writeFile(f.briefe(), "kein Ordner");
    // Failing to create the folder gives Failed with the critical icon, and the message begins
    // with the folder's native path.
    LetterOutcome out = f.maker.makeLetter(LetterKind::Pupil, f.school.anna, tpl);
    EXPECT_EQ(out.status, LetterOutcome::Status::Failed);
    ASSERT_TRUE(out.message);
    EXPECT_TRUE(out.message->text.startsWith(QStringLiteral("Der Ordner '") + QDir::toNativeSeparators(f.briefe()) +
                                             QStringLiteral("' konnte nicht angelegt werden.")))
        << out.message->text.toStdString();
    EXPECT_EQ(out.message->icon, MsgIcon::Critical);
    // Removing the blocking file lets the second case get past the folder step to the write
    // itself.
    QFile::remove(f.briefe());

    // The letter cannot be written: a folder stands in its place.
    const QString letter = f.briefe() + QStringLiteral("/20240305_1407_Anna_Meier.DOC");
    QDir().mkpath(letter);
    // A folder with the letter's own name makes the write fail. out.path still names the letter
    // that was tried.
    out = f.maker.makeLetter(LetterKind::Pupil, f.school.anna, tpl);
    EXPECT_EQ(out.status, LetterOutcome::Status::Failed);
    EXPECT_EQ(out.path, letter);
    ASSERT_TRUE(out.message);
    EXPECT_TRUE(out.message->text.startsWith(QStringLiteral("Der Brief '") + QDir::toNativeSeparators(letter) +
                                             QStringLiteral("' konnte nicht geschrieben werden.")))
        << out.message->text.toStdString();
    // The blocking folder is left as it was, and no partial letter or other file is created beside
    // it.
    EXPECT_EQ(filesIn(f.briefe()), QStringList{QStringLiteral("20240305_1407_Anna_Meier.DOC")});
    EXPECT_TRUE(QFileInfo(letter).isDir());
    EXPECT_EQ(f.stick.platform.endRequests, 0);
}

TEST(MakeLetter, SameMinuteReplacesTheLetterAndKindsKeepTheirExtension)
{
    LetterFixture f;
    const QString doc = f.stick.path(QStringLiteral("Brief.Doc"));
    writeFile(doc, "erst ##Name#");
    ASSERT_EQ(f.maker.makeLetter(LetterKind::Pupil, f.school.anna, doc).status, LetterOutcome::Status::Written);
    writeFile(doc, "dann ##Name#");
    // Same pupil, kind and minute give the same name, so the second letter replaces the first. One
    // file remains and it holds the new template's text.
    const LetterOutcome again = f.maker.makeLetter(LetterKind::Pupil, f.school.anna, doc);
    EXPECT_EQ(readFile(again.path), "dann Anna Me");
    EXPECT_EQ(filesIn(f.briefe()).size(), 1);

    const QByteArray content = "<?xml version=\"1.0\"?><office:document-content "
                               "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                               "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
                               "<office:text><text:p>##Name#</text:p></office:text></office:body>"
                               "</office:document-content>";
    const QString odt = f.stick.path(QStringLiteral("Vorlagen/Einladung.ODT"));
    // The ODT template is a zip whose content.xml holds the marker inside a paragraph.
    writeFile(odt, makeZip({{"mimetype", "application/vnd.oasis.opendocument.text", true}, {"content.xml", content}}));
    const LetterOutcome out = f.maker.makeLetter(LetterKind::Pupil, f.school.anna, odt);
    ASSERT_EQ(out.status, LetterOutcome::Status::Written);
    // The letter takes the template's kind, with the extension in lower case: .ODT gives .odt.
    EXPECT_TRUE(out.path.endsWith(QStringLiteral("_Anna_Meier.odt")));
    // In the ODT letter the marker takes the full value "Anna Meier", not cut to the marker's
    // width as in a .DOC letter.
    EXPECT_TRUE(zipEntry(readFile(out.path), QStringLiteral("content.xml")).contains("<text:p>Anna Meier</text:p>"));
}

TEST(LetterFiles, StandardTemplateRule)
{
    TestStick stick;
    const QString dir = stick.dir();
    EXPECT_EQ(standardTemplatePath(dir), dir + QStringLiteral("/Brief.Doc"));  // none: the check reports it
    // Each added file outranks the ones before it. A .docx is taken only when alone, an .ODT beats
    // it and a .DOC beats both. The match ignores case and returns the name as it is on disk.
    writeFile(dir + QStringLiteral("/Brief.docx"), "x");
    EXPECT_EQ(standardTemplatePath(dir), dir + QStringLiteral("/Brief.docx"));
    writeFile(dir + QStringLiteral("/brief.ODT"), "x");
    EXPECT_EQ(standardTemplatePath(dir), dir + QStringLiteral("/brief.ODT"));
    writeFile(dir + QStringLiteral("/BRIEF.DOC"), "x");
    EXPECT_EQ(standardTemplatePath(dir), dir + QStringLiteral("/BRIEF.DOC"));
}

TEST(LetterFiles, TemplateMenuListsDocOdtAndDocx)
{
    TestStick stick;
    const QString folder = stick.path(QStringLiteral("Vorlagen"));
    EXPECT_TRUE(templateMenuEntries(folder).empty());  // no folder
    QDir().mkpath(folder);
    EXPECT_TRUE(templateMenuEntries(folder).empty());  // empty folder: the submenu stays hidden

    // Only .doc, .odt and .docx files count, in any case. The .txt, the ".doc.bak" and the folder
    // named "Weitere Formate.doc" below are left out.
    for (const char* name : {"a.doc", "b.DOC", "c.txt", "d.odt", "e.Docx", "f.doc.bak"})
        writeFile(folder + QLatin1Char('/') + QLatin1String(name), "x");
    QDir().mkpath(folder + QStringLiteral("/Weitere Formate.doc"));
    auto entries = templateMenuEntries(folder);
    QStringList captions;
    for (const auto& e : entries) {
        captions << e.caption;
        EXPECT_TRUE(QFileInfo(e.path).isFile());
        // The caption is the file's base name, and the path points at the file itself.
        EXPECT_EQ(baseNameOfPath(e.path), e.caption);
    }
    captions.sort();
    EXPECT_EQ(captions, (QStringList{"a", "b", "d", "e"}));

    // Two templates of one name show their kind.
    writeFile(folder + QStringLiteral("/a.odt"), "x");
    captions.clear();
    for (const auto& e : templateMenuEntries(folder)) captions << e.caption;
    captions.sort();
    // Only names that occur in more than one kind get the lower-case extension in brackets; the
    // others keep their bare base name.
    EXPECT_EQ(captions, (QStringList{"a (doc)", "a (odt)", "b", "d", "e"}));
}

TEST(LetterFiles, FileNamesFromRecordTextsStayInTheirFolder)
{
    struct Case {
        const char* text;
        const char* part;
    };
    // Path separators and characters Windows forbids in file names become underscores, and so do
    // leading dots. "../../etc/passwd" becomes "___.._etc_passwd", which has no part that climbs
    // out of the folder. Spaces, "&" and umlauts stay.
    const Case cases[] = {
        {"Anna Meier", "Anna Meier"},
        {"../../etc/passwd", "___.._etc_passwd"},
        {"..\\..\\Windows", "___.._Windows"},
        {"C:\\Daten", "C__Daten"},
        {"Wer? \"Ich\" <du> | * :", "Wer_ _Ich_ _du_ _ _ _"},
        {".NET GmbH", "_NET GmbH"},
        {"Meier & Söhne GmbH", "Meier & Söhne GmbH"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sanitizedFileNamePart(QString::fromUtf8(c.text)), QString::fromUtf8(c.part)) << c.text;

    // After sanitizing, letterFileName also turns spaces into underscores: "../../x y" becomes
    // "___.._x_y". The result is put under Briefe in the given stick folder, with date and minute
    // in front.
    const QString path = letterFileName(QStringLiteral("/stick"), QDateTime(QDate(2024, 3, 5), QTime(14, 7)),
                                        QStringLiteral("../../x y"), QStringLiteral(".DOC"));
    EXPECT_EQ(path, QStringLiteral("/stick/Briefe/20240305_1407____.._x_y.DOC"));
    // Whatever the record text holds, the letter's folder stays /stick/Briefe.
    EXPECT_EQ(QFileInfo(path).path(), QStringLiteral("/stick/Briefe"));

    // A .doc template of any case gives .DOC, while .odt and .docx come out in lower case.
    EXPECT_EQ(letterExtension(QStringLiteral("/s/Brief.Doc")), QStringLiteral(".DOC"));
    EXPECT_EQ(letterExtension(QStringLiteral("/s/Vorlagen/a.ODT")), QStringLiteral(".odt"));
    EXPECT_EQ(letterExtension(QStringLiteral("/s/Vorlagen/a.docx")), QStringLiteral(".docx"));
}

TEST(MailLink, EncodeMailLinkExamples)
{
    struct Case {
        const char* text;
        const char* encoded;
    };
    // encodeMailLink writes upper-case ASCII letters, space, CR and LF as "%" plus two hex digits.
    // Lower-case letters, digits, "%", umlauts and the punctuation shown stay as they are, so
    // "Hinweis: " becomes "%48inweis:%20".
    const Case cases[] = {
        {"mailto:", "mailto:"},
        {"?subject=", "?subject="},
        {"Hinweis: ", "%48inweis:%20"},
        {"Guten Tag, \r\n", "%47uten%20%54ag,%20%0D%0A"},
        {"anna.meier@example.org", "anna.meier@example.org"},
        {"AZ az 09 äÄ", "%41%5A%20az%2009%20äÄ"},
        {"%41", "%41"},
        {"a\rb\nc", "a%0Db%0Ac"},  // a lone CR or LF is a line break as well
    };
    for (const auto& c : cases) EXPECT_EQ(encodeMailLink(QString::fromUtf8(c.text)), QString::fromUtf8(c.encoded)) << c.text;
}

TEST(MailLink, LinkForPupilAndFirm)
{
    LetterFixture f;
    // The link is "mailto:" and the encoded stored address, followed by the fixed subject
    // "Hinweis: " and the body "Guten Tag, " with a line break, each encoded.
    EXPECT_EQ(f.maker.mailLinkFor(LetterKind::Pupil, f.school.anna),
              QStringLiteral("mailto:anna.meier@example.org?subject=%48inweis:%20&body=%47uten%20%54ag,%20%0D%0A"));
    EXPECT_EQ(f.maker.mailLinkFor(LetterKind::Firm, f.school.firm),
              QStringLiteral("mailto:ausbildung@hansa-logistik.de?subject=%48inweis:%20&body=%47uten%20%54ag,%20%0D%0A"));

    // The stored text "keine Adresse" gives no link, and neither does a firm id with no row.
    setFields(f.c, kSchueler, f.school.anna, {{QStringLiteral("eMail"), QStringLiteral("keine Adresse")}});
    EXPECT_FALSE(f.maker.mailLinkFor(LetterKind::Pupil, f.school.anna));
    EXPECT_FALSE(f.maker.mailLinkFor(LetterKind::Firm, 999));

    // A stored address cannot add headers or text to the mail.
    EXPECT_EQ(mailLink(QStringLiteral("A@b.de?bcc=x@y.de&body=Hallo#%")),
              QStringLiteral("mailto:%41@b.de%3fbcc=x@y.de%26body=%48allo%23%25?subject=%48inweis:%20&body=%47uten%20%54ag,"
                             "%20%0D%0A"));
}
