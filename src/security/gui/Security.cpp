#include "security/gui/Security.h"

#include "core/AppContext.h"
#include "security/gui/frmDatenSicherung.h"
#include "security/gui/frmDelete.h"
#include "security/gui/frmPasswort.h"

#include <QApplication>

namespace quorvan {

namespace {

QWidget* parentOr(QWidget* parent) { return parent ? parent : QApplication::activeWindow(); }

}  // namespace

bool runPasswordDialog(AppContext& ctx)
{
    ctx.handOver.passwordAccepted = false;
    try {
        frmPasswort dlg(ctx);
        dlg.exec();
    } catch (const DbError& e) {
        ctx.platform.message(QString::number(e.code()) + QStringLiteral("  ") + e.message(), MsgButtons::Ok,
                             MsgIcon::Critical, QStringLiteral("Passwortfehler"));
        ctx.handOver.passwordAccepted = false;
    }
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

}  // namespace quorvan
