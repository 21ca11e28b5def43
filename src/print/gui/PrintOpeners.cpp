#include "print/gui/PrintOpeners.h"

#include "core/AppContext.h"
#include "print/ClassRegister.h"
#include "core/gui/CommandGuard.h"
#include "core/gui/Openers.h"
#include "print/gui/frmDruck.h"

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
    ctx.service<Openers>().classRegister = [&ctx] { openClassRegister(ctx); };
}

}  // namespace quorvan
