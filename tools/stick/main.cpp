// quorvan-stick: makes a new IAS.XLS (or one of the older kind) for a stick folder.
#include "Schema.h"
#include "Settings.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace {

const char* const kUsage =
    "usage: quorvan-stick [--older] [--force] [--ini SETTINGS] PATH/IAS.XLS\n"
    "Writes a new database file for a stick folder.\n"
    "  --older          one of the older kind, which the program upgrades at its start\n"
    "  --force          replace an existing file\n"
    "  --ini SETTINGS   the settings file whose built-in texts the database takes\n"
    "  -h, --help       show this text\n"
    "A PATH that starts with '-' follows '--'.\n";

int refuse(const QString& why)
{
    std::fprintf(stderr, "quorvan-stick: %s\n%s", qPrintable(why), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption older(QStringLiteral("older"));
    const QCommandLineOption force(QStringLiteral("force"));
    const QCommandLineOption ini(QStringLiteral("ini"), QString(), QStringLiteral("SETTINGS"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOptions({older, force, ini, help});
    // parse() hands errors back instead of ending the program, so an unknown option is printed
    // with the usage text and exit code 2.
    if (!parser.parse(app.arguments())) return refuse(parser.errorText());
    // Help is checked before the path, so -h works without one.
    if (parser.isSet(help)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const QStringList paths = parser.positionalArguments();
    if (paths.isEmpty()) return refuse(QStringLiteral("no database file given"));
    // Several positional arguments are listed back in the message.
    if (paths.size() > 1) return refuse(QStringLiteral("one database file only, not: ") + paths.join(QLatin1Char(' ')));
    const QString path = paths.front();
    // An existing file is kept unless --force is given, in which case it is removed before the new
    // one is written; this refusal exits 1, not 2.
    if (QFileInfo::exists(path)) {
        if (!parser.isSet(force)) {
            std::fprintf(stderr, "%s exists; use --force to replace it\n", qPrintable(path));
            return 1;
        }
        QFile::remove(path);
    }
    try {
        // Building the Settings and creating the database both sit inside the try, so a thrown
        // error prints its message and exits 1.
        const quorvan::Settings settings(parser.value(ini));
        quorvan::schema::createNewDatabase(path, settings, parser.isSet(older));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvan-stick: %s\n", e.what());
        return 1;
    }
    // The success line tells whether the older kind was written.
    std::printf("%s written%s\n", qPrintable(path), parser.isSet(older) ? " (older kind)" : "");
    return 0;
}
