// quorvan-stick on the command line: options, usage and refusals.

#include "Database.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvan;

namespace {

// Result of one tool run; exitCode stays -1 when the tool did not finish normally in time, so a
// hang or crash fails any exit-code check.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun runTool(const QString& dir, const QStringList& args)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    // The macro has to expand to a string literal, as QStringLiteral requires.
    p.start(QStringLiteral(QUORVAN_STICK_TOOL), args);
    ToolRun r;
    // Waits up to 60 seconds; a timeout or a crash returns the default result with exitCode -1.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

QStringList filesIn(const QString& dir)
{
    // Hidden files are listed too, so any hidden file left behind by the tool also counts as
    // written.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

TEST(StickTool, HelpAndWrongArgumentsWriteNoFile)
{
    // Each case gives the arguments, the expected exit code, whether usage goes to stdout (help)
    // or stderr (errors), and a text stderr must contain; the empty text is contained in any
    // output.
    const struct {
        QStringList args;
        int exitCode;
        bool usageOnStdout;
        const char* error;
    } cases[] = {
        {{QStringLiteral("--help")}, 0, true, ""},
        {{QStringLiteral("-h")}, 0, true, ""},
        {{QStringLiteral("--help"), QStringLiteral("IAS.XLS")}, 0, true, ""},
        {{}, 2, false, "no database file given"},
        {{QStringLiteral("--hilfe")}, 2, false, "hilfe"},
        {{QStringLiteral("-older"), QStringLiteral("IAS.XLS")}, 2, false, "Unknown option"},
        {{QStringLiteral("--ini")}, 2, false, "ini"},
        {{QStringLiteral("IAS.XLS"), QStringLiteral("Zweite.XLS")}, 2, false, "one database file only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        // A fresh directory per case, so the no-file check sees only what this run wrote.
        QTemporaryDir dir;
        const ToolRun r = runTool(dir.path(), c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_TRUE((c.usageOnStdout ? r.out : r.err).contains(QStringLiteral("usage: quorvan-stick")));
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.error))) << r.err.toStdString();
        EXPECT_TRUE(filesIn(dir.path()).isEmpty()) << filesIn(dir.path()).join(QLatin1Char(' ')).toStdString();
    }
}

TEST(StickTool, WritesTheDatabaseAndRefusesToReplaceItUnasked)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("quorvan.Ini"));
    ToolRun r = runTool(dir.path(), {QStringLiteral("--ini"), ini, QStringLiteral("IAS.XLS")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    {
        // The database is opened in its own scope so it is closed before the tool runs again on
        // the same file.
        Database db;
        db.open(dir.filePath(QStringLiteral("IAS.XLS")));
        EXPECT_TRUE(db.hasTable(QStringLiteral("t_Schüler")));
        EXPECT_TRUE(db.hasTable(QStringLiteral("t_AdressenS")));
    }
    // A second run onto the existing file must fail with exit code 1 and point to --force.
    r = runTool(dir.path(), {QStringLiteral("--older"), QStringLiteral("IAS.XLS")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("--force")));
    // With --force the file is replaced by one of the older kind, which lacks t_AdressenS.
    r = runTool(dir.path(), {QStringLiteral("--older"), QStringLiteral("--force"), QStringLiteral("IAS.XLS")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    Database db;
    db.open(dir.filePath(QStringLiteral("IAS.XLS")));
    EXPECT_FALSE(db.hasTable(QStringLiteral("t_AdressenS"))) << "of the older kind";
    // A file name that starts with a dash follows "--".
    r = runTool(dir.path(), {QStringLiteral("--"), QStringLiteral("-Stick.XLS")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("-Stick.XLS"))));
}
