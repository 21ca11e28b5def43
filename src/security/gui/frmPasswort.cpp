/*
 * Runs the start-up password dialog over a PasswordLock, which decides the state, the texts and
 * every check. The dialog lays out widgets, enables buttons and routes clicks. The constructor has
 * lock_ determine its state, and showState arranges the widgets for a first password, a locked
 * stick or normal entry. Each click runs through guarded. Outside recovery mode each click first
 * tries a service code, then checks or stores the password. A recovery code turns the same dialog
 * into recovery mode, where a new password completes the way back. finish writes the outcome to
 * ctx.handOver.passwordAccepted and closes the dialog.
 */
#include "security/gui/frmPasswort.h"

#include "core/gui/CommandGuard.h"

#include "core/AppContext.h"
#include "core/gui/Gui.h"
#include "security/gui/frmBesitzer.h"
#include "security/gui/frmRecoveryCodes.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace quorvan::security {

namespace {

constexpr int kWidth = 6600;
constexpr int kHeight = 4080;
constexpr int kLabelTop = 960;
// kLabelHeight is also the unit by which showState enlarges a locked stick's label.
constexpr int kLabelHeight = 1080;

QLineEdit* makePasswordBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    // Both password boxes mask their input and take at most 30 characters.
    box->setMaxLength(30);
    setDesignFont(box, 12, true);
    discardApostropheKey(box);
    return box;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, bool bold)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    setDesignFont(l, 8.25, bold);
    return l;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Auto-default is off, so Enter only ever triggers btnOK_, the single default button.
    b->setAutoDefault(false);
    setDesignFont(b, 8.25);
    return b;
}

// Blank means empty after trimming, so a password of spaces counts as none.
bool isBlank(const QString& s) { return s.trimmed().isEmpty(); }

}  // namespace

frmPasswort::frmPasswort(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx), lock_(ctx)
{
    setObjectName(QStringLiteral("frmPasswort"));
    setWindowTitle(QStringLiteral("Passworteingabe"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setDesignFont(this, 18, true);  // the title's font
    setProperty("helpKeyword", QStringLiteral("Einleitung"));
    // Cleared at construction, so closing the dialog without finish never reports an earlier
    // acceptance.
    ctx_.handOver.passwordAccepted = false;

    lblAnweisung_ = makeLabel(this, "lblAnweisung", QString(), true);
    lblAnweisung_->setFrameShape(QFrame::Box);
    lblAnweisung_->setWordWrap(true);
    lblAnweisung_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblAnweisung_->setMargin(tw(60));

    lblPasswort_ = makeLabel(this, "lblPasswort", QStringLiteral(" Passwort:"), true);
    txtPasswort_ = makePasswordBox(this, "txtPasswort");
    lblWiederholung_ = makeLabel(this, "lblWiederholung", QStringLiteral(" Wiederholung"), true);
    txtWiederholung_ = makePasswordBox(this, "txtWiederholung");

    btnOK_ = makeButton(this, "btnOK", QStringLiteral("OK"));
    btnOK_->setDefault(true);
    btnIdentifikation_ = makeButton(this, "btnIdentifikation", QStringLiteral("Persönliche Identifikation"));
    // Hidden and disabled until showState shows it for a first password and boxesChanged sees two
    // equal entries.
    btnIdentifikation_->hide();
    btnIdentifikation_->setEnabled(false);
    btnAendern_ = makeButton(this, "btnAendern", QStringLiteral("Ändern"));
    btnAendern_->setEnabled(false);
    layOut();

    applyToolButtons(this, QString());

    connect(txtPasswort_, &QLineEdit::textChanged, this, [this] { boxesChanged(); });
    connect(txtWiederholung_, &QLineEdit::textChanged, this, [this] { boxesChanged(); });
    // A throw from any click ends the dialog as not accepted instead of leaving it open.
    connect(btnOK_, &QPushButton::clicked, this, [this] { guarded([this] { okClicked(); }); });
    connect(btnAendern_, &QPushButton::clicked, this, [this] { guarded([this] { changeClicked(); }); });
    connect(btnIdentifikation_, &QPushButton::clicked, this, [this] { guarded([this] { identificationClicked(); }); });

    // The state is determined before showState, which reads it.
    lock_.determineState();
    showState();
}

void frmPasswort::layOut()
{
    // The base geometry. enterRecoveryMode calls this again to undo a locked stick's taller
    // layout.
    setFixedSize(tw(kWidth), tw(kHeight));
    lblAnweisung_->setGeometry(tw(240), tw(kLabelTop), tw(6120), tw(kLabelHeight));
    lblPasswort_->setGeometry(tw(240), tw(2190), tw(1500), tw(300));
    txtPasswort_->setGeometry(tw(1800), tw(2130), tw(4560), tw(420));
    lblWiederholung_->setGeometry(tw(240), tw(2730), tw(1500), tw(300));
    txtWiederholung_->setGeometry(tw(1800), tw(2670), tw(4560), tw(420));
    btnOK_->setGeometry(tw(240), tw(3420), tw(1200), tw(420));
    btnIdentifikation_->setGeometry(tw(1800), tw(3420), tw(2880), tw(420));
    btnAendern_->setGeometry(tw(5160), tw(3420), tw(1200), tw(420));
}

void frmPasswort::showState()
{
    lblAnweisung_->setText(lock_.instructionText());
    // For a first password both boxes stay visible, OK is off and Ändern hidden; the
    // identification button takes OK's role.
    if (lock_.firstPassword()) {
        btnOK_->setEnabled(false);
        btnAendern_->hide();
        btnIdentifikation_->show();
        txtPasswort_->setFocus();
        return;
    }
    lblWiederholung_->hide();
    txtWiederholung_->hide();
    if (lock_.locked()) {
        // The finder message needs the label 2.1 times as high. The password box
        // stays below it: a locked stick takes nothing but a recovery code, which
        // is the owner's only way back.
        btnAendern_->hide();
        // The label grows from 1.0 to 2.1 label heights. The password row and OK move down by the
        // difference of 1.1, and the dialog grows by the same amount.
        const int extra = tw(kLabelHeight * 1.1);
        lblAnweisung_->resize(lblAnweisung_->width(), tw(kLabelHeight * 2.1));
        for (QWidget* w : {static_cast<QWidget*>(lblPasswort_), static_cast<QWidget*>(txtPasswort_),
                           static_cast<QWidget*>(btnOK_)})
            w->move(w->x(), w->y() + extra);
        setFixedSize(width(), height() + extra);
        btnOK_->setFocus();
        return;
    }
    // After a failed attempt the password can no longer be changed from this dialog.
    if (lock_.failCount() != 0) btnAendern_->hide();
    txtPasswort_->setFocus();
}

void frmPasswort::boxesChanged()
{
    const QString password = txtPasswort_->text();
    const QString repeat = txtWiederholung_->text();
    // State zero is a stick that is neither new nor has a failed attempt, the only state in which
    // Ändern is offered.
    const bool stateZero = !lock_.firstPassword() && lock_.failCount() == 0;
    if (lock_.firstPassword()) {
        // The first password counts only when both entries agree.
        btnIdentifikation_->setEnabled(!isBlank(password) && password == repeat);
        return;
    }
    if (isBlank(password)) return;
    // While the repeat box is hidden its text is empty, so any typed password differs. In state
    // zero, outside change and recovery mode, that enables Ändern; otherwise it enables OK. Equal
    // entries, possible once the second box shows, enable OK.
    if (password != repeat) {
        if (stateZero && !changeMode_ && !recoveryMode_)
            btnAendern_->setEnabled(true);
        else
            btnOK_->setEnabled(true);
    } else {
        btnOK_->setEnabled(true);
    }
}

bool frmPasswort::serviceCodeFirst()
{
    // A service code is handled before any password check. Every result except NotServiceCode ends
    // the dialog as refused, a refused code after the warning.
    const PasswordLock::ServiceCode result = lock_.handleServiceCode(txtPasswort_->text());
    if (result == PasswordLock::ServiceCode::NotServiceCode) return false;
    if (result == PasswordLock::ServiceCode::Refused) sayRefused();  // counted as a wrong password
    finish(false);
    return true;
}

void frmPasswort::sayRefused()
{
    ctx_.platform.message(lock_.refusalText(), MsgButtons::Ok, MsgIcon::Warning, QStringLiteral("Passwortfehler"));
}

void frmPasswort::accepted()
{
    // A stick of an earlier version trades its fixed master passwords for codes of its own, once.
    if (lock_.needsRecoveryCodes()) {
        // If storing fails, the message declares the codes just shown void. The password itself
        // still counts as accepted.
        try {
            lock_.issueRecoveryCodes([this](const RecoveryCodeSheet& sheet) { showRecoveryCodes(ctx_, sheet, this); });
        } catch (const DbError& e) {
            ctx_.platform.message(QStringLiteral("Die Wiederherstellungscodes konnten nicht gespeichert werden; "
                                                 "sie gelten nicht.\r\n") +
                                      QString::number(e.code()) + QStringLiteral("  ") + e.message(),
                                  MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Wiederherstellungscodes"));
        }
    }
    finish(true);
}

bool frmPasswort::newPasswordTyped(const QString& password)
{
    const QString title = QStringLiteral("Passwortfehler");
    // Either mismatch leaves the dialog open for another try, with a message instead of a counted
    // failure.
    if (password != txtWiederholung_->text()) {
        ctx_.platform.message(QStringLiteral("Ihre beiden Eingaben sind nicht identisch. Bitte überprüfen und neu eingeben..."),
                              MsgButtons::Ok, MsgIcon::Information, title);
        return false;
    }
    if (isBlank(password)) {
        ctx_.platform.message(QStringLiteral("Sie haben kein Passwort eingegeben..."), MsgButtons::Ok, MsgIcon::Information,
                              title);
        return false;
    }
    return true;
}

void frmPasswort::okClicked()
{
    const QString password = txtPasswort_->text();
    // In recovery mode the typed text is the new password; it is neither checked as the old one
    // nor tried as a service code.
    if (recoveryMode_) {
        // The data are open already; the new password and the new codes complete the way back.
        if (!newPasswordTyped(password)) return;
        // If completeRecovery returns false the dialog stays open.
        if (lock_.completeRecovery(password, [this](const RecoveryCodeSheet& sheet) { showRecoveryCodes(ctx_, sheet, this); }))
            finish(true);
        return;
    }
    if (serviceCodeFirst()) return;
    // The new password is stored and then checked like any typed one, so a completed change also
    // opens the stick through Accepted.
    if (changeMode_) {
        if (!newPasswordTyped(password)) return;
        lock_.storeNewPassword(password);
        changeMode_ = false;
    }
    // Accepted and CodeOpened return here. Refused, after its warning, and CodeReset fall through
    // to finish(false).
    switch (lock_.checkPassword(password)) {
    case PasswordLock::Check::Accepted: accepted(); return;
    case PasswordLock::Check::Refused: sayRefused(); break;
    case PasswordLock::Check::CodeReset: break;  // announced; the program ends
    case PasswordLock::Check::CodeOpened: enterRecoveryMode(); return;
    }
    finish(false);
}

void frmPasswort::enterRecoveryMode()
{
    // Back to the layout with both boxes: a locked stick's finder message gives way.
    layOut();
    recoveryMode_ = true;
    btnAendern_->hide();
    btnIdentifikation_->hide();
    txtPasswort_->clear();
    txtWiederholung_->clear();
    lblPasswort_->show();
    txtPasswort_->show();
    lblWiederholung_->show();
    txtWiederholung_->show();
    // OK waits for a non-blank first entry; newPasswordTyped then requires both entries to agree.
    btnOK_->setEnabled(false);
    lblAnweisung_->setText(PasswordLock::recoveryInstructionText());
    txtPasswort_->setFocus();
}

void frmPasswort::changeClicked()
{
    if (serviceCodeFirst()) return;
    // Ändern first checks the typed text as the current password.
    const PasswordLock::Check result = lock_.checkPassword(txtPasswort_->text());
    if (result == PasswordLock::Check::CodeOpened) {
        enterRecoveryMode();
        return;
    }
    if (result != PasswordLock::Check::Accepted) {
        // A wrong password at Ändern closes the database and ends the program before the dialog
        // closes.
        if (result == PasswordLock::Check::Refused) {
            sayRefused();
            ctx_.closeDatabase();
            ctx_.platform.endProgram();
        }
        finish(false);
        return;
    }
    // Accepted before the new password is typed, so closing the dialog during the change still
    // leaves the stick opened.
    ctx_.handOver.passwordAccepted = true;
    btnAendern_->hide();
    txtPasswort_->clear();
    txtWiederholung_->clear();
    lblWiederholung_->show();
    txtWiederholung_->show();
    lblAnweisung_->setText(PasswordLock::changeInstructionText());
    changeMode_ = true;
    txtPasswort_->setFocus();
}

void frmPasswort::identificationClicked()
{
    if (serviceCodeFirst()) return;
    // completeFirstPassword receives the owner dialog and the code display as callbacks, and its
    // result alone decides acceptance.
    const bool done = completeFirstPassword(
        ctx_, txtPasswort_->text(), lock_.kind() == PasswordLock::Kind::NewStick,
        [this] {
            frmBesitzer owner(ctx_, this);
            owner.exec();
        },
        [this](const RecoveryCodeSheet& sheet) { showRecoveryCodes(ctx_, sheet, this); });
    finish(done);
}

void frmPasswort::finish(bool accepted)
{
    // Every outcome decided by the dialog passes through here; runPasswordDialog reads the flag
    // after exec.
    ctx_.handOver.passwordAccepted = accepted;
    done(accepted ? QDialog::Accepted : QDialog::Rejected);
}

template <class Fn>
void frmPasswort::guarded(Fn fn)
{
    // What fails is shown as every command shows it; the password is then not accepted.
    if (!runCommand(ctx_, fn)) finish(false);
}

void frmPasswort::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Set at the first show; until then paintEvent draws no product title.
    activated_ = true;
}

void frmPasswort::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    if (!activated_) return;
    QPainter p(this);
    drawProductTitle(this, p);
}

void frmPasswort::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ctx_.platform.showHelp(HelpCommand::Keyword, property("helpKeyword").toString());
        return;
    }
    // Escape is swallowed so the dialog cannot be dismissed from the keyboard; F1 opens help at
    // the dialog's keyword.
    if (event->key() == Qt::Key_Escape) return;  // the dialog has no cancel button
    QDialog::keyPressEvent(event);
}

}  // namespace quorvan::security
