/*
 * Keeps a single help window and rebuilds it whenever the modal dialog in front has changed, so
 * the window is always a child of that dialog, or top-level when none is open. The old window's
 * geometry is saved and restored on the new one. The German translation of Qt's help widgets is
 * installed before the first window is built.
 */
#include "help/gui/HelpLauncher.h"

#include "help/gui/HelpWindow.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quorvan::help {

namespace {

// The search and index widgets of Qt's help speak German, as the program does.
void installHelpTranslation()
{
    // The static flag makes this run once per process; without an application object it returns
    // before setting the flag, so a later call tries again.
    static bool installed = false;
    if (installed || !qApp) return;
    installed = true;
    // Parented to the application, so it lives as long as qApp; it is installed only when the
    // German qt_help file loads.
    auto* translator = new QTranslator(qApp);
    if (translator->load(QLocale(QLocale::German), QStringLiteral("qt_help"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

}  // namespace

HelpLauncher::HelpLauncher(QString collectionFile, Platform& platform)
    : collectionFile_(std::move(collectionFile)), platform_(platform)
{
}

// window_ is a QPointer: if a parent dialog has already deleted the window it is null here and the
// delete does nothing.
HelpLauncher::~HelpLauncher() { delete window_; }

HelpWindow* HelpLauncher::window() const { return window_; }

void HelpLauncher::show(HelpCommand command, const QString& keyword)
{
    QWidget* modal = QApplication::activeModalWidget();
    // E.g. help opened from a dialog, then from the main window (modal null): the parent differs,
    // so the old window is replaced by a top-level one.
    if (window_ && window_->parentWidget() != modal) {
        geometry_ = window_->saveGeometry();
        delete window_;
    }
    if (!window_) {
        installHelpTranslation();
        window_ = new HelpWindow(collectionFile_, platform_, modal);
        if (!geometry_.isEmpty()) window_->restoreGeometry(geometry_);
    }
    // The command runs before show() so the window appears with its page already chosen; raise and
    // activate bring an existing window to the front.
    window_->showCommand(command, keyword);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

}  // namespace quorvan::help
