#pragma once

// The program's command line: "quorvan <Befehl> ..." runs one command without a
// window, for instance "quorvan bericht fehlzeitenauswertung --alle-klassen ...".
// The steps every command shares are done here, as the program does them at its
// start: the database beside the program (or in the folder given with --ordner)
// is opened and upgraded, and the owner's password is checked with the same
// lock and fail counter as the password dialog. The password comes from the
// environment variable QUORVAN_PASSWORD or is typed at the terminal without
// echo; it is never taken as an argument. Then the command runs.

#include "app/Command.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTextStream;

namespace quorvan {

class CommandLine {
public:
    enum Exit { Ok = 0, Failed = 1, Usage = 2, Refused = 3 };
    static constexpr const char* kPasswordVariable = "QUORVAN_PASSWORD";

    using PasswordSource = std::function<std::optional<QString>(QTextStream& err)>;

    // The program's commands.
    CommandLine();
    void add(std::unique_ptr<Command> command);
    Command* find(const QString& name) const;

    // True when the arguments ask for a command (or for the help of the commands).
    static bool wanted(int argc, char** argv);
    // main() for a command: an application without windows, then run().
    static int main(int argc, char** argv);

    // Runs the arguments after the program's name. programDir and exeBaseName
    // locate the stick and its settings file as for the program.
    int run(const QStringList& args, const QString& programDir, const QString& exeBaseName, QTextStream& out,
            QTextStream& err, const PasswordSource& password);

    // QUORVAN_PASSWORD (taken out of the environment once read), else the
    // terminal without echo; nothing when neither is there.
    static std::optional<QString> passwordFromEnvironmentOrTerminal(QTextStream& err);

    QString help() const;

private:
    std::vector<std::unique_ptr<Command>> commands_;
};

}  // namespace quorvan
