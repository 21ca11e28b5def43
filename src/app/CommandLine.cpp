/*
 * Runs one command without a window. main() sets up an offscreen GUI application with a German
 * locale and hands the arguments to run(). run() answers help, picks the command by its first
 * word, takes out the shared options and lets the command parse the rest. It then opens and
 * upgrades the database in the chosen folder and checks the password with the same PasswordLock as
 * the program's start before the command runs. The password comes from a PasswordSource callback,
 * so another source can replace passwordFromEnvironmentOrTerminal. Once the database is open,
 * every path closes it again, and the exit code is an Exit value or the command's own.
 */
#include "app/CommandLine.h"

#include "app/ConsolePlatform.h"
#include "app/ExchangeCommand.h"
#include "app/ReportCommand.h"
#include "core/AppContext.h"
#include "core/StickSetup.h"
#include "security/PasswordLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTextStream>

#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace quorvan {

namespace {

bool isHelp(const QString& a)
{
    // Three spellings, compared with case, so "--HILFE" is not taken as help.
    return a == QLatin1String("--hilfe") || a == QLatin1String("-h") || a == QLatin1String("--help");
}

bool isPasswordOption(const QString& a)
{
    // Only the part before the first '=' is compared, lowercased, so "--Passwort=geheim" and "-p"
    // are caught while "-pgeheim" is not.
    const QString name = a.section(QLatin1Char('='), 0, 0).toLower();
    return name == QLatin1String("--passwort") || name == QLatin1String("--password") || name == QLatin1String("-p");
}

}  // namespace

CommandLine::CommandLine()
{
    // The order of adding is the order of the usage texts in help() and of the search in find().
    add(std::make_unique<ReportCommand>());
    add(std::make_unique<ExchangeCommand>(ExchangeCommand::Direction::Import));
    add(std::make_unique<ExchangeCommand>(ExchangeCommand::Direction::Export));
}

void CommandLine::add(std::unique_ptr<Command> command) { commands_.push_back(std::move(command)); }

Command* CommandLine::find(const QString& name) const
{
    // Names are compared without case, so "BERICHT" selects the same command as "bericht"; the
    // first match wins.
    for (const auto& c : commands_)
        if (c->name().compare(name, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

bool CommandLine::wanted(int argc, char** argv)
{
    // No argument beyond the program name means the program starts with its window.
    if (argc < 2) return false;
    const QString first = QString::fromLocal8Bit(argv[1]);
    // A temporary CommandLine is built only to reach its list of command names.
    return isHelp(first) || CommandLine().find(first) != nullptr;
}

QString CommandLine::help() const
{
    QString text = QStringLiteral("Aufruf: quorvan <Befehl> [Optionen]\n"
                                  "Ohne Befehl startet das Programm mit seinem Fenster.\n\n"
                                  "Gemeinsame Optionen:\n"
                                  "  --ordner ORDNER   Ordner mit IAS.XLS (Standard: der Ordner des Programms)\n"
                                  "  --hilfe           diese Hilfe\n\n"
                                  "Das Passwort des Sticks wird am Terminal abgefragt (ohne Anzeige) oder aus der\n"
                                  "Umgebungsvariablen QUORVAN_PASSWORD gelesen, nie als Argument angenommen.\n"
                                  "Fehlversuche zählen wie im Programm.\n\n"
                                  "Befehle:\n");
    for (const auto& c : commands_) text += c->usage() + QLatin1Char('\n');
    text += QStringLiteral("Rückgabewerte: 0 erledigt, 1 Fehler, 2 falscher Aufruf, 3 Passwort nicht angenommen.\n");
    return text;
}

std::optional<QString> CommandLine::passwordFromEnvironmentOrTerminal(QTextStream& err)
{
    // A set but empty variable still counts: it yields an empty password and the terminal is not
    // asked.
    if (qEnvironmentVariableIsSet(kPasswordVariable)) {
        const QString password = qEnvironmentVariable(kPasswordVariable);
        // Programs started from here do not inherit it.
        qunsetenv(kPasswordVariable);
        return password;
    }
    // Without a terminal on standard input (piped or redirected) nothing is read, so a script that
    // sets no variable ends with Refused instead of waiting.
    if (!isatty(STDIN_FILENO)) return std::nullopt;
    err << QStringLiteral("Passwort: ") << Qt::flush;
    termios before{};
    // If the terminal attributes cannot be read, the line is still read, only with echo left as it
    // was.
    const bool terminal = tcgetattr(STDIN_FILENO, &before) == 0;
    if (terminal) {
        termios silent = before;
        silent.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    }
    std::string line;
    const bool read = bool(std::getline(std::cin, line));
    // Echo is restored before the result is looked at, so it comes back also when reading fails at
    // end of input.
    if (terminal) tcsetattr(STDIN_FILENO, TCSANOW, &before);
    // The Enter key was not echoed, so this newline ends the prompt line.
    err << Qt::endl;
    if (!read) return std::nullopt;
    return QString::fromLocal8Bit(line.c_str());
}

int CommandLine::run(const QStringList& argsIn, const QString& programDir, const QString& exeBaseName,
                     QTextStream& out, QTextStream& err, const PasswordSource& password)
{
    // Help with no command, or help as the first word, prints the full text to out and counts as
    // success.
    if (argsIn.isEmpty() || isHelp(argsIn.front())) {
        out << help() << Qt::flush;
        return Ok;
    }
    Command* command = find(argsIn.front());
    if (!command) {
        err << QStringLiteral("Unbekannter Befehl: ") << argsIn.front() << QStringLiteral("\n\n") << help() << Qt::flush;
        return Usage;
    }

    // The shared options; everything else belongs to the command.
    QString folder = programDir;
    QStringList args;
    // Index 0 is the command's name. Shared options may stand anywhere among the command's own
    // arguments, and the rest keep their order for parse().
    for (int i = 1; i < argsIn.size(); ++i) {
        const QString& a = argsIn[i];
        // A password option ends the run with Usage as soon as it is met, before the database is
        // touched; a help option earlier in the list is answered first.
        if (isPasswordOption(a)) {
            err << QStringLiteral("Das Passwort wird nie als Argument angenommen: am Terminal eingeben oder in der "
                                  "Umgebungsvariablen QUORVAN_PASSWORD übergeben.")
                << Qt::endl;
            return Usage;
        }
        if (isHelp(a)) {
            out << command->usage() << Qt::flush;
            return Ok;
        }
        if (a == QLatin1String("--ordner")) {
            if (i + 1 >= argsIn.size()) {
                err << QStringLiteral("--ordner braucht einen Ordner.") << Qt::endl;
                return Usage;
            }
            folder = argsIn[++i];
            continue;
        }
        if (a.startsWith(QLatin1String("--ordner="))) {
            // 9 is the length of "--ordner=", so "--ordner=/media/stick" gives "/media/stick"; an
            // empty value gives an empty path, which QDir takes as the working directory.
            folder = a.mid(9);
            continue;
        }
        args << a;
    }
    QString error;
    if (!command->parse(args, &error)) {
        err << error << QStringLiteral("\n\n") << command->usage() << Qt::flush;
        return Usage;
    }
    // The folder is made absolute against the working directory before the check, so a relative
    // --ordner works and the message names the full path.
    folder = QDir(folder).absolutePath();
    if (!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("IAS.XLS")))) {
        err << QStringLiteral("Keine Datenbank IAS.XLS im Ordner ") << QDir::toNativeSeparators(folder) << Qt::endl;
        return Failed;
    }

    ConsolePlatform platform(err);
    AppContext ctx(folder, exeBaseName, platform);
    try {
        if (!ctx.openDatabaseOrEnd()) return Failed;
        if (needsSchemaUpgrade(ctx) && !upgradeSchema(ctx)) return Failed;

        // The password check of the program's start, with its fail counter.
        security::PasswordLock lock(ctx);
        lock.determineState();
        // A stick without a password cannot be set up from here: the database is closed and
        // Refused returned.
        if (lock.firstPassword()) {
            err << QStringLiteral("Der Stick hat noch kein Passwort. Bitte zuerst das Programm starten und ein "
                                  "Passwort vergeben.")
                << Qt::endl;
            ctx.closeDatabase();
            return Refused;
        }
        const std::optional<QString> typed = password(err);
        if (!typed) {
            err << QStringLiteral("Kein Passwort: bitte am Terminal eingeben oder in der Umgebungsvariablen "
                                  "QUORVAN_PASSWORD übergeben.")
                << Qt::endl;
            ctx.closeDatabase();
            return Refused;
        }
        // The typed text is first offered as a service code and is checked as the password only
        // when it is none, so a service code always ends the run with Refused and the refusal
        // message.
        const security::PasswordLock::ServiceCode service = lock.handleServiceCode(*typed);
        security::PasswordLock::Check check = security::PasswordLock::Check::Refused;
        if (service == security::PasswordLock::ServiceCode::NotServiceCode) check = lock.checkPassword(*typed);
        if (check != security::PasswordLock::Check::Accepted) {
            // Only a plain refusal shows refusalText; any other result that is not Accepted ends
            // here with Refused and no message.
            if (check == security::PasswordLock::Check::Refused) platform.message(lock.refusalText(), MsgButtons::Ok,
                                                                         MsgIcon::Warning, QStringLiteral("Passwortfehler"));
            if (ctx.db.isOpen()) ctx.closeDatabase();
            return Refused;
        }
        // The flag is set only after acceptance, in the same context that the command then
        // receives.
        ctx.handOver.passwordAccepted = true;

        const int rc = command->run(ctx, out, err);
        // Both streams are flushed before the database is closed, so the command's output is
        // written even if closing throws.
        out << Qt::flush;
        err << Qt::flush;
        ctx.closeDatabase();
        return rc;
    } catch (const DbError& e) {
        err << QStringLiteral("Datenbankfehler ") << e.code() << QStringLiteral(": ") << e.message() << Qt::endl;
    } catch (const std::exception& e) {
        err << QStringLiteral("Fehler: ") << QString::fromLocal8Bit(e.what()) << Qt::endl;
    }
    if (ctx.db.isOpen()) ctx.closeDatabase();
    return Failed;
}

int CommandLine::main(int argc, char** argv)
{
    // No window is shown: the pages are laid out and written without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The same German default locale as the windowed program, for the dates and numbers that
    // commands write.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QStringList args = QCoreApplication::arguments();
    // The program's own path is dropped, so run() sees the command word first.
    args.removeFirst();
    QTextStream out(stdout);
    QTextStream err(stderr);
    CommandLine commands;
    return commands.run(args, QCoreApplication::applicationDirPath(),
                        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(), out, err,
                        &CommandLine::passwordFromEnvironmentOrTerminal);
}

}  // namespace quorvan
