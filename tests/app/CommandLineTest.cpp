// The command line: a report written into a PDF file after the program's
// password check with its fail counter, the password never an argument, and
// the mistakes of a call answered with the right exit code and text.

#include "app/CommandLine.h"
#include "core/DataAccess.h"
#include "core/FailCounter.h"
#include "RegisterStick.h"
#include "app/ReportCommand.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace quorvan::calendar;

namespace quorvan::test {
namespace {

// Counts page objects by scanning the raw file as Latin-1 for "/Type /Page" not followed by "s" or
// a word character, so the "/Pages" node is not counted. Returns -1 when the file cannot be
// opened.
int pdfPages(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QString text = QString::fromLatin1(f.readAll());
    return int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])"))));
}

class CommandLineTest : public ::testing::Test {
protected:
    // The fixture stick gets a standard class with three pupils, a second class, and one whole-day
    // absence on 14 March 2024. That absence goes to the first pupil of the name list, so March
    // reports have content.
    CommandLineTest()
    {
        classId = data.addStandardClass();  // FIS 23: Monday and Thursday
        data.addPupils(classId, 3);
        data.addClass(QStringLiteral("BFS 2"), {0, 6, 0, 0, 0, 0}, QDate(2023, 8, 1), QDate(2024, 6, 20));
        const int pupil = readNameList(data.ctx().db, data.ctx().scrambler, Tables::Schueler, QString()).front().id;
        AbsenceRecord r;
        r.pupilId = pupil;
        r.date = QDate(2024, 3, 14);
        r.wholeDay = true;
        data.addAbsence(r);
        data.ctx().closeDatabase();  // the command opens the stick itself
    }

    // Runs the command line with the password typed (nothing: none given).
    int run(const QStringList& args, const std::optional<QString>& password = QStringLiteral("geheim"))
    {
        // Output buffers are cleared on every run, so each assertion sees only the latest call.
        out.clear();
        err.clear();
        QTextStream o(&out), e(&err);
        CommandLine cl;
        // The password callback ignores its stream and returns the given optional. std::nullopt
        // therefore stands for no password being available at all.
        return cl.run(args, data.stick.dir(), QStringLiteral("quorvan"), o, e,
                      [&](QTextStream&) { return password; });
    }
    QStringList report(const QString& kind, const QStringList& subject, const QString& pdf)
    {
        // Builds "bericht <kind> <subject...> --von 01.03.2024 --bis 31.03.2024 --pdf <path on the
        // stick>". March 2024 is the month that holds the fixture's absence.
        return QStringList{QStringLiteral("bericht"), kind} + subject +
               QStringList{"--von", "01.03.2024", "--bis", "31.03.2024", "--pdf", data.stick.path(pdf)};
    }
    qint64 failures()
    {
        // Reopens the stick to read the counter and closes it again, so the next run can still
        // open the database itself.
        AppContext& ctx = data.stick.reopen();
        const qint64 n = readFailCounter(ctx.db);
        ctx.closeDatabase();
        return n;
    }

    RegisterStick data;
    int classId = 0;
    QString out, err;
};

TEST_F(CommandLineTest, ReportsGoIntoPdfFilesAfterThePasswordCheck)
{
    struct Case {
        const char* kind;
        QStringList subject;
        int pages;
    };
    // Kinds and class names are given in mixed case ("Fehlzeitendruck", "fis 23"), and one class
    // is given by its ID "1". Every case must still succeed and produce the expected page count.
    const Case cases[] = {
        {"fehlzeitenauswertung", {"--klasse", "fis 23"}, 1},
        {"Fehlzeitendruck", {"--alle-klassen"}, 2},
        {"fehlzeitenauswertung", {"--alle-schueler"}, 1},
        {"fehlzeitenauflistung", {"--klasse", "FIS 23"}, 3},  // every pupil of the class
        {"fehlzeitenauflistung", {"--schueler", "Schüler02, Vorname"}, 1},
        {"unterrichtsausfall", {"--klasse", "1"}, 1},  // by ID
        {"unterrichtsausfall", {"--alle-klassen", "--quer"}, 2},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each case writes its own numbered file. The page count in the PDF must match the "N
        // Seite" line on standard output, e.g. "bericht4.pdf: 3 Seite".
        const QString pdf = QStringLiteral("bericht%1.pdf").arg(++n);
        EXPECT_EQ(run(report(QString::fromUtf8(c.kind), c.subject, pdf)), CommandLine::Ok) << err.toStdString();
        EXPECT_EQ(pdfPages(data.stick.path(pdf)), c.pages);
        EXPECT_TRUE(out.contains(QStringLiteral("bericht%1.pdf: %2 Seite").arg(n).arg(c.pages))) << out.toStdString();
    }
    // Successful runs leave the fail counter at zero.
    EXPECT_EQ(failures(), 0);
}

TEST_F(CommandLineTest, WrongPasswordsCountAsInTheProgramAndLockTheStick)
{
    const QStringList args = report(QStringLiteral("fehlzeitenauswertung"), {"--klasse", "FIS 23"}, QStringLiteral("x.pdf"));
    // One wrong password is refused before any file is written, and it raises the counter to one.
    EXPECT_EQ(run(args, QStringLiteral("falsch")), CommandLine::Refused);
    EXPECT_TRUE(err.contains(QStringLiteral("Das Passwort ist falsch."))) << err.toStdString();
    EXPECT_FALSE(QFile::exists(data.stick.path(QStringLiteral("x.pdf"))));
    EXPECT_EQ(failures(), 1);
    // The right one resets the count.
    EXPECT_EQ(run(args), CommandLine::Ok);
    EXPECT_EQ(failures(), 0);
    // No password at all counts nothing.
    EXPECT_EQ(run(args, std::nullopt), CommandLine::Refused);
    // The refusal names the environment variable the password is read from. Because no password
    // was tried, the counter stays untouched.
    EXPECT_TRUE(err.contains(QStringLiteral("QUORVAN_PASSWORD")));
    EXPECT_EQ(failures(), 0);
    // Four wrong ones lock the stick: then even the right password is refused.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(run(args, QStringLiteral("falsch")), CommandLine::Refused);
    EXPECT_EQ(run(args), CommandLine::Refused);
    // A locked stick answers with its own message rather than the wrong-password one.
    EXPECT_TRUE(err.contains(QStringLiteral("Der Stick ist gesperrt."))) << err.toStdString();
}

TEST_F(CommandLineTest, AStickWithoutOwnerIsRefused)
{
    // A bare TestStick has no password set yet. The command refuses it whatever password is given
    // and says so.
    TestStick fresh;
    fresh.ctx->closeDatabase();
    QTextStream o(&out), e(&err);
    CommandLine cl;
    EXPECT_EQ(cl.run(report(QStringLiteral("unterrichtsausfall"), {"--alle-klassen"}, QStringLiteral("y.pdf")),
                     fresh.dir(), QStringLiteral("quorvan"), o, e, [](QTextStream&) { return QStringLiteral("x"); }),
              CommandLine::Refused);
    EXPECT_TRUE(err.contains(QStringLiteral("noch kein Passwort")));
}

TEST_F(CommandLineTest, MistakesInTheCall)
{
    struct Case {
        QStringList args;
        int exit;
        const char* says;
    };
    const QString pdf = data.stick.path(QStringLiteral("z.pdf"));
    // Calls whose own words are wrong give Usage; calls that parse but fail while running give
    // Failed. "--passwort" is refused even with the right password, and 31.02.2024 is refused as a
    // period because it is no date.
    const Case cases[] = {
        {{"drucke"}, CommandLine::Usage, "Unbekannter Befehl: drucke"},
        {{"bericht", "fehlzeitenauswertung", "--klasse", "FIS 23", "--passwort", "geheim"}, CommandLine::Usage,
         "nie als Argument"},
        {{"bericht", "karteikarte", "--klasse", "FIS 23"}, CommandLine::Usage, "Unbekannter Bericht"},
        {{"bericht", "fehlzeitenauswertung", "--von", "01.03.2024", "--bis", "31.03.2024", "--pdf", pdf},
         CommandLine::Usage, "Für welche Klasse"},
        {{"bericht", "fehlzeitenauswertung", "--klasse", "FIS 23", "--alle-klassen"}, CommandLine::Usage,
         "nur eine Auswahl"},
        {{"bericht", "unterrichtsausfall", "--betrieb", "X", "--von", "01.03.2024", "--bis", "31.03.2024", "--pdf", pdf},
         CommandLine::Usage, "passt nicht"},
        {{"bericht", "fehlzeitenauswertung", "--klasse", "FIS 23", "--von", "31.02.2024", "--bis", "31.03.2024", "--pdf",
          pdf},
         CommandLine::Usage, "Zeitraum"},
        {{"bericht", "fehlzeitenauswertung", "--klasse", "FIS 23", "--von", "01.03.2024", "--bis", "31.03.2024"},
         CommandLine::Usage, "--pdf"},
        {{"bericht", "fehlzeitenauswertung", "--klasse", "FIS 99", "--von", "01.03.2024", "--bis", "31.03.2024", "--pdf",
          pdf},
         CommandLine::Failed, "Klasse nicht gefunden: FIS 99"},
        {{"bericht", "fehlzeitenauswertung", "--alle-klassen", "--von", "01.03.2024", "--bis", "31.03.2024", "--pdf",
          pdf, "--ordner", "/nonexistent"},
         CommandLine::Failed, "Keine Datenbank"},
        {{"bericht", "fehlzeitenauswertung", "--alle-klassen", "--von", "01.03.2024", "--bis", "31.03.2024", "--pdf",
          "/nonexistent-folder/a.pdf"},
         CommandLine::Failed, "nicht geschrieben"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(run(c.args), c.exit);
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.says))) << err.toStdString();
    }
    // "--hilfe" succeeds and prints the synopsis. No failed call created z.pdf, and the counter is
    // still zero.
    EXPECT_EQ(run({"--hilfe"}), CommandLine::Ok);
    EXPECT_TRUE(out.contains(QStringLiteral("bericht <Art>")));
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(failures(), 0);
}

// CSV import and export by the same code as the windows: the pupils of one stick
// exported and imported into another give the same pupils, classes, firms and
// occupations; a second import of the file adds nothing.
TEST_F(CommandLineTest, CsvExportAndImportBetweenTwoSticks)
{
    const QString csv = data.stick.path(QStringLiteral("schueler.csv"));
    // Export writes the fixture's three pupils and warns that the file is not encrypted.
    EXPECT_EQ(run({"export", "Schueler", csv}), CommandLine::Ok) << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Es wurden 3 Zeilen exportiert"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("nicht verschlüsselt")));

    // A second stick, closed like the fixture's, receives the import. runOn repeats run() against
    // that stick's folder with the fixed password.
    RegisterStick other;
    other.ctx().closeDatabase();
    auto runOn = [&](RegisterStick& target, const QStringList& args) {
        out.clear();
        err.clear();
        QTextStream o(&out), e(&err);
        return CommandLine().run(args, target.stick.dir(), QStringLiteral("quorvan"), o, e,
                                 [](QTextStream&) { return std::optional<QString>(QStringLiteral("geheim")); });
    };
    // The target is matched whatever its case or umlaut spelling: "Schueler", "schüler", "SCHÜLER"
    // and "Schüler" all succeed.
    EXPECT_EQ(runOn(other, {"import", "schüler", csv}), CommandLine::Ok) << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Daten wurden erfolgreich importiert!"))) << out.toStdString();
    // Importing the same file again must add no rows.
    EXPECT_EQ(runOn(other, {"import", "SCHÜLER", csv}), CommandLine::Ok);
    EXPECT_TRUE(out.contains(QStringLiteral("Neu: 0"))) << out.toStdString();

    // The second stick's pupils written out again give the same file.
    const QString back = data.stick.path(QStringLiteral("zurueck.csv"));
    EXPECT_EQ(runOn(other, {"export", "Schüler", back}), CommandLine::Ok) << err.toStdString();
    // Names and references survive; empty fields come back as the import's "-" and day 0.
    auto leadingColumns = [](const QString& path) {
        QFile f(path);
        QStringList rows;
        if (!f.open(QIODevice::ReadOnly)) return rows;
        for (const QByteArray& line : f.readAll().split('\n'))
            rows << QString::fromLatin1(line).section(QLatin1Char(';'), 0, 5);
        return rows;
    };
    const QStringList written = leadingColumns(csv);
    EXPECT_EQ(leadingColumns(back), written);
    ASSERT_EQ(written.size(), 5);  // header, three pupils, the end of the last line
    // Fields are separated by "; ", with the class name in the fourth field and "-" placeholders
    // in the fifth and sixth.
    EXPECT_EQ(written[1], QString::fromUtf8("Schüler01; Vorname; w; FIS 23; -; -"));

    struct Mistake {
        QStringList args;
        int exit;
        const char* says;
    };
    // An unknown target and a missing file argument are Usage. An unknown --system and a missing
    // input file are Failed, and the latter names the file.
    const Mistake calls[] = {
        {{"import", "Noten", csv}, CommandLine::Usage, "Unbekanntes Ziel"},
        {{"export", "Klassen"}, CommandLine::Usage, "export <Quelle> DATEI"},
        {{"import", "Klassen", csv, "--system", "Fehlt"}, CommandLine::Failed, "gibt es in ImportExport nicht"},
        {{"import", "Klassen", data.stick.path(QStringLiteral("fehlt.csv"))}, CommandLine::Failed, "fehlt.csv"},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(run(c.args), c.exit);
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.says))) << err.toStdString();
    }
}

TEST(CommandLinePassword, FromTheEnvironmentOnceAndNeverLeftBehind)
{
    // Reading the password must return the value with its space and then unset the variable. The
    // three wanted calls show that a second argument is needed and that "bericht" counts as a
    // command while "-platform" does not.
    qputenv(CommandLine::kPasswordVariable, "Geheim 1");
    QString err;
    QTextStream e(&err);
    EXPECT_EQ(CommandLine::passwordFromEnvironmentOrTerminal(e), QStringLiteral("Geheim 1"));
    EXPECT_FALSE(qEnvironmentVariableIsSet(CommandLine::kPasswordVariable));
    char program[] = "quorvan", word[] = "bericht", other[] = "-platform";
    char* withCommand[] = {program, word};
    char* withoutCommand[] = {program, other};
    EXPECT_TRUE(CommandLine::wanted(2, withCommand));
    EXPECT_FALSE(CommandLine::wanted(2, withoutCommand));
    EXPECT_FALSE(CommandLine::wanted(1, withCommand));
}

}  // namespace
}  // namespace quorvan::test
