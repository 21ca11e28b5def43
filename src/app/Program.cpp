/*
 * Sets up the application for its windows: name, icon, German locale, Qt's German texts and
 * accessible names. It then builds the start window wired to the others, shows it and runs the
 * event loop.
 */
#include "app/Program.h"

#include "app/Wiring.h"
#include "app/frmStart.h"
#include "core/AppContext.h"
#include "core/gui/Accessibility.h"
#include "core/gui/QtPlatform.h"
#include "core/gui/ToolIcons.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quorvan {

int runProgram(QApplication& app, const QString& folder, const QString& exeBase,
               const std::function<void(frmStart&)>& shown)
{
    app.setApplicationName(QStringLiteral("Quorvan"));
    app.setWindowIcon(appIcon());
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The translator is a local that lives until app.exec() returns, since installTranslator keeps
    // only a pointer to it.
    QTranslator qtGerman;
    if (qtGerman.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtGerman);

    // Every window, also those of the password lock and the backup, is named for screen readers.
    applyAccessibilityToAllWindows();
    QtPlatform platform(folder);
    AppContext ctx(folder, exeBase, platform);
    frmStart window(ctx);
    wireWindows(ctx, &window);
    // If loading fails, the result is 0 and the event loop never starts.
    if (!window.load()) return 0;
    window.show();
    if (shown) shown(window);
    return app.exec();
}

}  // namespace quorvan
