/*
 * Asks for confirmation before deleteAllData removes all records. OK runs the deletion and accepts
 * the dialog; a DbError shows its code and message and leaves the dialog open, while btnEnde
 * rejects it. Escape is swallowed, so a stray key press cannot close the warning.
 */
#include "frmDelete.h"

#include "AppContext.h"
#include "DataBackup.h"
#include "Gui.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace quorvan {

frmDelete::frmDelete(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("frmDelete"));
    setWindowTitle(QStringLiteral("Alle Daten löschen"));
    // Fixed border, no minimise or maximise box; a dialog with a parent stays out of the task bar.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(tw(6300), tw(2760));
    setDesignFont(this, 8.25);

    auto* warning = new QLabel(QStringLiteral("Achtung!\r\nMit dieser Funktion werden alle bisher vorhandenen Daten "
                                              "gelöscht!\r\nKlicken Sie nur OK, wenn Sie sich ganz sicher sind..."),
                               this);
    warning->setObjectName(QStringLiteral("lblWarnung"));
    warning->setFrameShape(QFrame::Box);
    warning->setAlignment(Qt::AlignCenter);
    warning->setWordWrap(true);
    warning->setMargin(tw(60));
    warning->setGeometry(tw(240), tw(240), tw(5820), tw(1380));

    btnOK_ = new QPushButton(QStringLiteral("OK"), this);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    // Not auto-default, so OK does not become the dialog's default button for the Enter key merely
    // by having focus.
    btnOK_->setAutoDefault(false);
    btnOK_->setGeometry(tw(240), tw(1920), tw(1200), tw(420));

    btnEnde_ = new QToolButton(this);
    btnEnde_->setObjectName(QStringLiteral("btnEnde"));
    btnEnde_->setToolTip(QStringLiteral("Kalender schließen"));
    btnEnde_->setAutoRaise(true);
    btnEnde_->setGeometry(tw(5520), tw(1860), tw(540), tw(540));
    applyToolButtons(this, QStringLiteral("Ende"));

    connect(btnOK_, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(btnEnde_, &QToolButton::clicked, this, [this] { reject(); });
}

void frmDelete::okClicked()
{
    try {
        // Any error other than DbError is not caught here.
        deleteAllData(ctx_);
    } catch (const DbError& e) {
        // Rolled back: nothing was deleted.
        ctx_.platform.message(QStringLiteral("Beim Löschen der Daten ist folgender Fehler aufgetreten: \r\n") +
                                  QString::number(e.code()) + QStringLiteral("  ") + e.message(),
                              MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Alle Daten löschen"));
        return;
    }
    // Accepted only after the deletion returned without error.
    accept();
}

void frmDelete::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) return;  // the dialog has no cancel button
    QDialog::keyPressEvent(event);
}

}  // namespace quorvan
