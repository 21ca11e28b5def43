/*
 * Shows the backup dialog: a stick picture on the left, a disk picture on the right, and between
 * them two arrow buttons that copy the data to the disk or rebuild it from there. Each button runs
 * backupDatabase or restoreDatabase on the shared context and then afterCommand. That closes the
 * dialog with accept only when the platform reports that the program is to end; otherwise the
 * dialog stays open for another command until btnEnde or Escape closes it.
 */
#include "frmDatenSicherung.h"

#include "AppContext.h"
#include "BackupPictures.h"
#include "DataBackup.h"
#include "Gui.h"

#include <QLabel>
#include <QToolButton>

namespace quorvan {

namespace {

QLabel* makePicture(QWidget* parent, const char* name, const QPixmap& pm, const QString& caption, int left)
{
    auto* pic = new QLabel(parent);
    pic->setObjectName(QLatin1String(name));
    pic->setPixmap(pm);
    pic->setAlignment(Qt::AlignCenter);
    pic->setGeometry(tw(left), tw(1320), tw(1500), tw(1500));
    auto* label = new QLabel(caption, parent);
    label->setAlignment(Qt::AlignCenter);
    setDesignFont(label, 9.75, true);
    label->setGeometry(tw(left), tw(2880), tw(1500), tw(300));
    // Only the picture is returned; its caption label below is owned by the same parent.
    return pic;
}

QToolButton* makeCopyButton(QWidget* parent, const char* name, const QString& text, bool leftToRight, int top)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    // Backup passes true and restore false, so the arrow points from the stick on the left to the
    // disk on the right, or back.
    b->setIcon(QIcon(arrowPixmap(96, 40, leftToRight)));
    b->setIconSize(QSize(96, 40));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setDesignFont(b, 9.75, true);
    b->setGeometry(tw(2040), tw(top), tw(3120), tw(960));
    return b;
}

}  // namespace

frmDatenSicherung::frmDatenSicherung(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("frmDatenSicherung"));
    setWindowTitle(QStringLiteral("Datensicherung / Datenrekonstruktion"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(tw(7200), tw(4200));
    setDesignFont(this, 8.25);

    auto* info = new QLabel(QStringLiteral("Sichern Sie regelmäßig Ihre Daten vom Stick auf Ihre Festplatte. So ist es "
                                           "bei Fehlern auf dem Stick oder bei Verlust des Sticks möglich, Ihre Daten "
                                           "wieder zu rekonstruieren.\r\n"),
                            this);
    info->setObjectName(QStringLiteral("lblInfo"));
    info->setFrameShape(QFrame::Box);
    info->setWordWrap(true);
    info->setMargin(tw(60));
    info->setGeometry(tw(240), tw(180), tw(6720), tw(900));

    // The pictures sit at both ends so the buttons between them read as a direction of copying.
    makePicture(this, "picStick", stickPixmap(tw(1440)), QStringLiteral("S T I C K"), 240);
    makePicture(this, "picPlatte", diskPixmap(tw(1440)), QStringLiteral("P L A T T E"), 5460);
    btnSichern_ = makeCopyButton(this, "btnSichern", QStringLiteral("Datensicherung"), true, 1260);
    btnRekonstruktion_ = makeCopyButton(this, "btnRekonstruktion", QStringLiteral("Datenrekonstruktion"), false, 2340);

    btnEnde_ = new QToolButton(this);
    btnEnde_->setObjectName(QStringLiteral("btnEnde"));
    btnEnde_->setToolTip(QStringLiteral("Fenster schließen"));
    btnEnde_->setAutoRaise(true);
    btnEnde_->setGeometry(tw(6420), tw(3480), tw(540), tw(540));
    applyToolButtons(this, QStringLiteral("Ende"));

    // btnEnde is the cancel button: Escape closes the dialog as it does.
    connect(btnEnde_, &QToolButton::clicked, this, [this] { reject(); });
    connect(btnSichern_, &QToolButton::clicked, this, [this] {
        backupDatabase(ctx_);
        afterCommand();
    });
    connect(btnRekonstruktion_, &QToolButton::clicked, this, [this] {
        restoreDatabase(ctx_);
        afterCommand();
    });
}

// A command that leaves the program running keeps the dialog open.
void frmDatenSicherung::afterCommand()
{
    // After a restore (or a database that cannot be reopened) the program ends.
    if (ctx_.platform.endRequested()) accept();
}

}  // namespace quorvan
