/*
 * Builds a fixed-geometry dialog that explains encryption and asks for the owner's password; the
 * dialog itself encrypts nothing. The Verschlüsseln button is enabled only while the field holds
 * non-blank text. Clicking it checks the text against the database through PasswordLock and
 * accepts only on a match. A wrong password or a database error is reported through the platform's
 * message box, and the field is cleared while the dialog stays open. After acceptance, the caller
 * reads the password through password().
 */
#include "security/gui/frmVerschluesseln.h"

#include "core/AppContext.h"
#include "core/gui/Gui.h"
#include "security/PasswordLock.h"
#include "security/StickEncryption.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quorvan::security {

namespace {

// Unlike the recovery dialog's buttons, these keep autoDefault and use their text unchanged as the
// accessible name. Each button also gets the design font.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAccessibleName(text);
    setDesignFont(b, 8.25);
    return b;
}

}  // namespace

// Being static, it can be read without building a dialog. The constructor shows it in the framed
// label.
QString frmVerschluesseln::explanationText()
{
    return QStringLiteral(
        "Bisher sind die Namen und Anschriften auf Ihrem Stick nur unkenntlich gemacht; wer die Datei findet, kann sie "
        "lesen. Verschlüsselt sind Namen, Anschriften, Kontaktdaten, Bemerkungen und Kalendertexte nur noch mit Ihrem "
        "Passwort oder einem Ihrer Wiederherstellungscodes lesbar.\r\n\r\n"
        "Zuerst legen Sie eine Datensicherung an (sie bleibt unverschlüsselt). Dann werden alle Daten in einem Schritt "
        "verschlüsselt; danach erhalten Sie zehn neue Wiederherstellungscodes, die bisherigen gelten nicht mehr. Was "
        "Sie bisher rückgängig machen konnten, lässt sich danach nicht mehr rückgängig machen.\r\n\r\n"
        "Bitte geben Sie zur Bestätigung Ihr Passwort ein:");
}

frmVerschluesseln::frmVerschluesseln(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("frmVerschluesseln"));
    setWindowTitle(StickEncryption::title());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(tw(7200), tw(4140));
    setDesignFont(this, 8.25);
    setProperty("helpKeyword", QStringLiteral("Datensicherung"));

    lblHinweis_ = new QLabel(explanationText(), this);
    lblHinweis_->setObjectName(QStringLiteral("lblHinweis"));
    lblHinweis_->setFrameShape(QFrame::Box);
    lblHinweis_->setWordWrap(true);
    lblHinweis_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblHinweis_->setMargin(tw(60));
    lblHinweis_->setGeometry(tw(240), tw(240), tw(6720), tw(2460));

    auto* lblPasswort = new QLabel(QStringLiteral(" Passwort:"), this);
    lblPasswort->setObjectName(QStringLiteral("lblPasswort"));
    setDesignFont(lblPasswort, 8.25, true);
    lblPasswort->setGeometry(tw(240), tw(2940), tw(1500), tw(300));
    txtPasswort_ = new QLineEdit(this);
    txtPasswort_->setObjectName(QStringLiteral("txtPasswort"));
    txtPasswort_->setEchoMode(QLineEdit::Password);
    txtPasswort_->setMaxLength(30);
    txtPasswort_->setAccessibleName(QStringLiteral("Passwort"));
    txtPasswort_->setAccessibleDescription(QStringLiteral("Ihr Passwort zur Bestätigung"));
    discardApostropheKey(txtPasswort_);
    txtPasswort_->setGeometry(tw(1800), tw(2880), tw(5160), tw(420));
    lblPasswort->setBuddy(txtPasswort_);

    btnVerschluesseln_ = makeButton(this, "btnVerschluesseln", QStringLiteral("Verschlüsseln"));
    btnVerschluesseln_->setGeometry(tw(240), tw(3540), tw(1800), tw(420));
    btnVerschluesseln_->setDefault(true);
    btnVerschluesseln_->setEnabled(false);
    btnAbbrechen_ = makeButton(this, "btnAbbrechen", QStringLiteral("Abbrechen"));
    btnAbbrechen_->setGeometry(tw(5160), tw(3540), tw(1800), tw(420));
    btnAbbrechen_->setAutoDefault(false);

    // Whitespace alone keeps the button off, so "   " leaves it disabled. The check itself still
    // receives the untrimmed text.
    connect(txtPasswort_, &QLineEdit::textChanged, this,
            [this](const QString& t) { btnVerschluesseln_->setEnabled(!t.trimmed().isEmpty()); });
    connect(btnVerschluesseln_, &QPushButton::clicked, this, [this] { encryptClicked(); });
    // Abbrechen rejects, so the caller gets Rejected and no password is checked.
    connect(btnAbbrechen_, &QPushButton::clicked, this, [this] { reject(); });
    txtPasswort_->setFocus();
}

// Returns the raw, untrimmed text. It matters only after accept, because encryptClicked clears the
// field after every failed attempt.
QString frmVerschluesseln::password() const { return txtPasswort_->text(); }

void frmVerschluesseln::encryptClicked()
{
    // Only an owner-password match accepts, and it returns early. A wrong password and a DbError
    // both fall through to clearing and refocusing the field, so the dialog stays open for another
    // try. The error message puts the numeric code before its text, separated by two spaces.
    try {
        if (PasswordLock::isOwnerPassword(ctx_.db, txtPasswort_->text())) {
            accept();
            return;
        }
        ctx_.platform.message(QStringLiteral("Das Passwort ist falsch."), MsgButtons::Ok, MsgIcon::Warning,
                              StickEncryption::title());
    } catch (const DbError& e) {
        ctx_.platform.message(QString::number(e.code()) + QStringLiteral("  ") + e.message(), MsgButtons::Ok,
                              MsgIcon::Critical, StickEncryption::title());
    }
    txtPasswort_->clear();
    txtPasswort_->setFocus();
}

}  // namespace quorvan::security
