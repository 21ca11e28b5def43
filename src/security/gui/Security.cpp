/*
 * Opens the security dialogs from the main window, each under the given parent or else the active
 * window. The password dialog and the encryption command run through runCommand, which shows
 * whatever they throw. encryptStickData adds a progress dialog that is created on the first
 * progress call and hidden while the recovery codes are shown.
 */
#include "security/gui/Security.h"

#include "core/AppContext.h"
#include "core/gui/CommandGuard.h"
#include "security/gui/frmDatenSicherung.h"
#include "security/gui/frmDelete.h"
#include "security/gui/frmPasswort.h"
#include "security/gui/frmRecoveryCodes.h"
#include "security/gui/frmVerschluesseln.h"
#include "security/StickEncryption.h"

#include <QApplication>
#include <QProgressDialog>

#include <memory>

namespace quorvan::security {

namespace {

QWidget* parentOr(QWidget* parent) { return parent ? parent : QApplication::activeWindow(); }

}  // namespace

bool runPasswordDialog(AppContext& ctx)
{
    // Reset before the run, so a dialog that fails before setting the flag cannot leave an earlier
    // true behind.
    ctx.handOver.passwordAccepted = false;
    const bool ran = runCommand(ctx, [&ctx] {
        frmPasswort dlg(ctx);
        dlg.exec();
    });
    // False from runCommand means something escaped the dialog. The password then counts as
    // refused, even if the flag was set before.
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

bool encryptStickData(AppContext& ctx, QWidget* parent)
{
    QWidget* owner = parentOr(parent);
    bool encrypted = false;
    // The command reports its own failures; what still escapes is shown as every command shows it.
    runCommand(ctx, [&] {
        frmVerschluesseln dlg(ctx, owner);
        // Closing the password dialog without OK leaves encrypted false and does nothing.
        if (dlg.exec() != QDialog::Accepted) return;
        // The progress shows once the backup is made and the conversion runs.
        std::unique_ptr<QProgressDialog> progress;
        // The progress window is created on the first call only, so nothing shows while the
        // password is checked or the backup is made.
        const auto step = [&](qint64 done, qint64 total) {
            if (!progress) {
                progress = std::make_unique<QProgressDialog>(QStringLiteral("Die Daten werden verschlüsselt…"),
                                                             QStringLiteral("Abbrechen"), 0, 1, owner);
                progress->setObjectName(QStringLiteral("prgVerschluesseln"));
                progress->setWindowTitle(StickEncryption::title());
                progress->setWindowModality(Qt::WindowModal);
                progress->setMinimumDuration(0);
                progress->setAutoClose(false);
                progress->setAutoReset(false);
                progress->show();
            }
            // The maximum is kept at least 1, so a total of 0 still gives a valid range of 0 to 1.
            progress->setMaximum(int(std::max<qint64>(total, 1)));
            progress->setValue(int(done));
            // The conversion runs in this thread, so events are processed here to let the cancel
            // button react. Its state becomes the step's answer.
            QCoreApplication::processEvents();
            return !progress->wasCanceled();
        };
        const auto result = StickEncryption::encryptData(ctx, dlg.password(), step, [&](const RecoveryCodeSheet& sheet) {
            // Hidden so the window-modal progress does not cover the code sheet.
            if (progress) progress->hide();
            showRecoveryCodes(ctx, sheet, owner);
        });
        encrypted = result == StickEncryption::Result::Encrypted;
    });
    return encrypted;
}

}  // namespace quorvan::security
