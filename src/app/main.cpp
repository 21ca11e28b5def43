#include "Accessibility.h"
#include "AppContext.h"
#include "CommandLine.h"
#include "QtPlatform.h"
#include "ToolIcons.h"
#include "Wiring.h"
#include "frmStart.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv)
{
    // "quorvan bericht ...": a command without a window.
    if (quorvan::CommandLine::wanted(argc, argv)) return quorvan::CommandLine::main(argc, argv);

    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Quorvan"));
    app.setWindowIcon(quorvan::appIcon());
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTranslator qtGerman;
    if (qtGerman.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtGerman);

    const QString appDir = QCoreApplication::applicationDirPath();
    const QString exeBase = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // Every window, also those of the password lock and the backup, is named for screen readers.
    quorvan::applyAccessibilityToAllWindows();
    quorvan::QtPlatform platform(appDir);
    quorvan::AppContext ctx(appDir, exeBase, platform);
    quorvan::wireWindows(ctx);

    quorvan::frmStart window(ctx);
    if (!window.load()) return 0;
    window.show();
    const int rc = app.exec();
    return rc;
}
