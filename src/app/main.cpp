#include "app/CommandLine.h"
#include "app/Program.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char** argv)
{
    // "quorvan bericht ...": a command without a window.
    if (quorvan::CommandLine::wanted(argc, argv)) return quorvan::CommandLine::main(argc, argv);

    QApplication app(argc, argv);
    // The data live beside the program; the settings file is named after it.
    return quorvan::runProgram(app, QCoreApplication::applicationDirPath(),
                               QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
}
