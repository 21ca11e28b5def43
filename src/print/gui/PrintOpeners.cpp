/*
 * Opens the class register preview after checking that the selected class has weekly lessons, and
 * puts that opener into the shared Openers service so other windows can reach it.
 */
#include "PrintOpeners.h"

#include "AppContext.h"
#include "ClassRegister.h"
#include "CommandGuard.h"
#include "Openers.h"
#include "frmDruck.h"

#include <QApplication>

namespace quorvan {

namespace {

// The previews belong to the main window, so they close with it.
QWidget* mainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmStart")) return w;
    return nullptr;
}

}  // namespace

void openClassRegister(AppContext& ctx)
{
    // The class is read and checked before any window is made, so a refused class opens no
    // preview.
    runCommand(ctx, [&ctx] {
        const RegisterClass c = readRegisterClass(ctx, ctx.handOver.selectedClassId);
        if (weeklyLessons(c) <= 0) {
            ctx.platform.message(QString::fromUtf8("Es kann kein Klassenbuch gezeigt werden, da keine Unterrichtsstunden "
                                                   "für MO bis SA gespeichert wurden."),
                                 MsgButtons::Ok, MsgIcon::Information);
            return;
        }
        auto* preview = new frmDruck(ctx, mainWindow());
        preview->showMe(PrintType::Klassenbuch);
    });
}

void registerPrintOpeners(AppContext& ctx)
{
    // ctx is captured by reference, so the stored opener is usable only while ctx lives.
    ctx.service<Openers>().classRegister = [&ctx] { openClassRegister(ctx); };
}

}  // namespace quorvan
