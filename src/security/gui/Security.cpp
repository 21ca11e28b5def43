#include "security/gui/Security.h"

#include "core/AppContext.h"
#include "core/gui/CommandGuard.h"
#include "security/gui/frmDatenSicherung.h"
#include "security/gui/frmDelete.h"
#include "security/gui/frmPasswort.h"

#include <QApplication>

namespace quorvan::security {

namespace {

QWidget* parentOr(QWidget* parent) { return parent ? parent : QApplication::activeWindow(); }

}  // namespace

bool runPasswordDialog(AppContext& ctx)
{
    ctx.handOver.passwordAccepted = false;
    const bool ran = runCommand(ctx, [&ctx] {
        frmPasswort dlg(ctx);
        dlg.exec();
    });
    if (!ran) ctx.handOver.passwordAccepted = false;
    return ctx.handOver.passwordAccepted;
}

void openBackupDialog(AppContext& ctx, QWidget* parent)
{
    frmDatenSicherung dlg(ctx, parentOr(parent));
    dlg.exec();
}

void openDeleteAllDialog(AppContext& ctx, QWidget* parent)
{
    frmDelete dlg(ctx, parentOr(parent));
    dlg.exec();
}

}  // namespace quorvan::security
