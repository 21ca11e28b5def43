/*
 * Lets the owner of a new or reset stick enter name, first name, sex and address, and stores them
 * through saveOwner. Every edit or radio click rechecks the form and enables Save only when a sex
 * is chosen and all six boxes hold non-blank text. A successful save accepts the dialog; a DbError
 * shows its code and text and leaves the dialog open. Escape is swallowed, so the keyboard cannot
 * close it by accident.
 */
#include "frmBesitzer.h"

#include "AppContext.h"
#include "Gui.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace quorvan {

namespace {

QLineEdit* makeBox(QWidget* parent, const char* name, int maxLength, int left, int top, int width)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    // The length limit applies while typing, e.g. 10 characters for PLZ and 100 for Schule.
    box->setMaxLength(maxLength);
    box->setGeometry(tw(left), tw(top), tw(width), tw(330));
    discardApostropheKey(box);
    return box;
}

void makeLabel(QWidget* parent, const QString& text, int left, int top, int width)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(tw(left), tw(top), tw(width), tw(240));
}

QToolButton* makeToolButton(QWidget* parent, const char* name, const QString& tip, int left, int top)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setGeometry(tw(left), tw(top), tw(540), tw(540));
    return b;
}

}  // namespace

frmBesitzer::frmBesitzer(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("frmBesitzer"));
    setWindowTitle(QStringLiteral("Persönliche Identifikation des Besitzers"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(tw(6240), tw(4560));
    setDesignFont(this, 8.25);
    setProperty("helpKeyword", QStringLiteral("Persönliche Identifikation"));

    makeLabel(this, QStringLiteral("N a m e"), 240, 180, 2760);
    txtName_ = makeBox(this, "txtName", 50, 240, 420, 2760);
    makeLabel(this, QStringLiteral("V o r n a m e"), 3240, 180, 2760);
    txtVorname_ = makeBox(this, "txtVorname", 50, 3240, 420, 2760);

    optM_ = new QRadioButton(QStringLiteral("m"), this);
    optM_->setObjectName(QStringLiteral("optM"));
    optM_->setGeometry(tw(240), tw(900), tw(720), tw(300));
    optW_ = new QRadioButton(QStringLiteral("w"), this);
    optW_->setObjectName(QStringLiteral("optW"));
    optW_->setGeometry(tw(1080), tw(900), tw(720), tw(300));
    for (auto* o : {optM_, optW_}) o->setToolTip(QStringLiteral("männlich/weiblich"));

    auto* frame = new QGroupBox(QStringLiteral("Anschrift"), this);
    frame->setObjectName(QStringLiteral("fraAnschrift"));
    frame->setGeometry(tw(240), tw(1380), tw(5760), tw(2340));
    makeLabel(frame, QStringLiteral("Strasse"), 120, 300, 3000);
    txtStrasse_ = makeBox(frame, "txtStrasse", 50, 120, 540, 5520);
    makeLabel(frame, QStringLiteral("PLZ/Ort"), 120, 960, 3000);
    txtPLZ_ = makeBox(frame, "txtPLZ", 10, 120, 1200, 1200);
    txtOrt_ = makeBox(frame, "txtOrt", 50, 1440, 1200, 4200);
    makeLabel(frame, QStringLiteral("Schule"), 120, 1620, 3000);
    txtSchule_ = makeBox(frame, "txtSchule", 100, 120, 1860, 5520);

    btnSave_ = makeToolButton(this, "btnSave", QStringLiteral("Speichern"), 4860, 3870);
    // Stays disabled until updateSave finds every field filled.
    btnSave_->setEnabled(false);
    btnEnde_ = makeToolButton(this, "btnEnde", QStringLiteral("Kalender schließen"), 5460, 3870);
    applyToolButtons(this, QStringLiteral("Save;Ende"));

    for (auto* box : {txtName_, txtVorname_, txtStrasse_, txtPLZ_, txtOrt_, txtSchule_})
        connect(box, &QLineEdit::textChanged, this, [this] { updateSave(); });
    for (auto* o : {optM_, optW_}) connect(o, &QRadioButton::clicked, this, [this] { updateSave(); });
    connect(btnSave_, &QToolButton::clicked, this, [this] { save(); });
    connect(btnEnde_, &QToolButton::clicked, this, [this] { reject(); });
    txtName_->setFocus();
}

OwnerIdentity frmBesitzer::entered() const
{
    OwnerIdentity o;
    // optW_ is not read: an unchecked optM_ means W, and Save is enabled only once one of the two
    // is checked.
    o.mw = optM_->isChecked() ? QStringLiteral("M") : QStringLiteral("W");
    o.name = txtName_->text().trimmed();
    o.vorname = txtVorname_->text().trimmed();
    o.schule = txtSchule_->text().trimmed();
    o.strasse = txtStrasse_->text().trimmed();
    o.plz = txtPLZ_->text().trimmed();
    o.ort = txtOrt_->text().trimmed();
    return o;
}

void frmBesitzer::updateSave()
{
    // Text of spaces only counts as empty, in line with the trimming in entered() and saveOwner.
    bool complete = optM_->isChecked() || optW_->isChecked();
    for (auto* box : {txtName_, txtVorname_, txtStrasse_, txtPLZ_, txtOrt_, txtSchule_})
        if (box->text().trimmed().isEmpty()) complete = false;
    btnSave_->setEnabled(complete);
}

void frmBesitzer::save()
{
    try {
        // saveOwner takes the pending password from the handOver, so the save works only when
        // completeFirstPassword has set it before the dialog opened.
        saveOwner(ctx_, entered());
    } catch (const DbError& e) {
        ctx_.platform.message(QStringLiteral("Die persönlichen Daten konnten nicht gespeichert werden:\r\n") +
                                  QString::number(e.code()) + QStringLiteral("  ") + e.message(),
                              MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Passwortfehler"));
        return;
    }
    // Accepted only after the row is written.
    accept();
}

void frmBesitzer::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        // F1 opens help on the keyword stored as a property in the constructor.
        ctx_.platform.showHelp(HelpCommand::Keyword, property("helpKeyword").toString());
        return;
    }
    if (event->key() == Qt::Key_Escape) return;  // no cancel button: btnEnde is clicked, not keyed
    QDialog::keyPressEvent(event);
}

}  // namespace quorvan
