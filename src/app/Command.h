#pragma once

// One command of the command line (for instance "bericht"): it takes its own
// arguments and runs once the stick is open and its owner's password accepted.
// The command line does the shared steps; a command only does its work.

#include <QString>
#include <QStringList>

class QTextStream;

namespace quorvan {

class AppContext;

class Command {
public:
    virtual ~Command() = default;

    // The word that selects the command.
    virtual QString name() const = 0;
    // The help text of the command, several lines.
    virtual QString usage() const = 0;
    // Takes the command's arguments (after its name); false with the reason.
    virtual bool parse(const QStringList& args, QString* error) = 0;
    // Does the work; returns the exit code. Results go to out, problems to err.
    virtual int run(AppContext& ctx, QTextStream& out, QTextStream& err) = 0;
};

}  // namespace quorvan
