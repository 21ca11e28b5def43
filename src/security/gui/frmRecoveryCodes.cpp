/*
 * Builds a fixed-size modal dialog that lists the sheet's codes, numbered one per line, in a bold
 * monospace box and offers printing and PDF saving through the platform's dialogs. It keeps the
 * owner inside until the confirmation box is ticked. Ticking the box enables Weiter, which
 * accepts. While the box is clear, reject and done both refuse to close, so Escape, the close box
 * and any direct done call do nothing. The sheet is moved in at construction and only read
 * afterwards.
 */
#include "security/gui/frmRecoveryCodes.h"

#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/gui/Gui.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvan::security {

namespace {

// Buttons get autoDefault off, so Enter goes only to the explicit default button. The accessible
// name drops the mnemonic ampersand and the ellipsis, so "&Drucken..." becomes "Drucken".
QPushButton* makeButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setAccessibleName(QString(text).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
    return b;
}

// Compares cleaned absolute paths case-insensitively and requires a slash after the folder. So for
// folder "/a/st", the file "/a/stick/x.pdf" is not inside, and the folder itself is not inside
// itself either.
bool isInside(const QString& path, const QString& folder)
{
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString dir = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    return file.startsWith(dir + QLatin1Char('/'), Qt::CaseInsensitive);
}

}  // namespace

frmRecoveryCodes::frmRecoveryCodes(AppContext& ctx, RecoveryCodeSheet sheet, QWidget* parent)
    : QDialog(parent), ctx_(ctx), sheet_(std::move(sheet))
{
    setObjectName(QStringLiteral("frmRecoveryCodes"));
    setWindowTitle(QStringLiteral("Wiederherstellungscodes"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    setDesignFont(this, 8.25);
    setProperty("helpKeyword", QStringLiteral("Wiederherstellungscodes"));

    auto* title = new QLabel(QStringLiteral("Ihre zehn Wiederherstellungscodes"), this);
    title->setObjectName(QStringLiteral("lblTitel"));
    setDesignFont(title, 12, true);
    auto* header = new QLabel(sheet_.headerText(), this);
    header->setObjectName(QStringLiteral("lblStick"));
    auto* advice = new QLabel(RecoveryCodeSheet::adviceText(), this);
    advice->setObjectName(QStringLiteral("lblHinweis"));
    advice->setWordWrap(true);

    // Numbers are right-aligned in two places: code 1 gives " 1.  " and code 10 gives "10.  ". The
    // newline after the last row is chopped; with no codes, chop leaves the string empty.
    QString lines;
    for (int i = 0; i < sheet_.codes().size(); ++i)
        lines += QStringLiteral("%1.  ").arg(i + 1, 2) + sheet_.codes()[i] + QLatin1Char('\n');
    lines.chop(1);
    lblCodes_ = new QLabel(lines, this);
    lblCodes_->setObjectName(QStringLiteral("lblCodes"));
    QFont mono(QStringLiteral("Liberation Mono"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPointSizeF(13);
    mono.setBold(true);
    lblCodes_->setFont(mono);
    lblCodes_->setFrameShape(QFrame::Box);
    lblCodes_->setMargin(10);
    lblCodes_->setAlignment(Qt::AlignCenter);
    lblCodes_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblCodes_->setAccessibleName(QStringLiteral("Wiederherstellungscodes"));
    // Screen readers get the codes as one space-separated line instead of the numbered multi-line
    // text.
    lblCodes_->setAccessibleDescription(sheet_.codes().join(QLatin1Char(' ')));

    btnDrucken_ = makeButton(this, "btnDrucken", QStringLiteral("&Drucken..."));
    btnPdf_ = makeButton(this, "btnPdf", QStringLiteral("Als &PDF speichern..."));
    chkAufbewahrt_ = new QCheckBox(
        QStringLiteral("Ich habe die Codes gedruckt oder notiert und bewahre sie getrennt vom Stick auf."), this);
    chkAufbewahrt_->setObjectName(QStringLiteral("chkAufbewahrt"));
    btnWeiter_ = makeButton(this, "btnWeiter", QStringLiteral("&Weiter"));
    // Weiter starts disabled and follows the checkbox through the toggled connection below. As the
    // default button, it takes Enter once it is enabled.
    btnWeiter_->setEnabled(false);
    btnWeiter_->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnDrucken_);
    buttons->addWidget(btnPdf_);
    buttons->addStretch();
    buttons->addWidget(btnWeiter_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);
    layout->addWidget(title);
    layout->addWidget(header);
    layout->addWidget(advice);
    layout->addWidget(lblCodes_);
    layout->addWidget(chkAufbewahrt_);
    layout->addLayout(buttons);
    setFixedWidth(tw(7800));
    // The height comes from the layout's size hint, taken after every widget is added and the
    // width is fixed, so the word-wrapped advice text decides it.
    setFixedHeight(sizeHint().height());

    connect(btnDrucken_, &QPushButton::clicked, this, [this] { printSheet(); });
    connect(btnPdf_, &QPushButton::clicked, this, [this] { savePdf(); });
    connect(chkAufbewahrt_, &QCheckBox::toggled, btnWeiter_, &QPushButton::setEnabled);
    connect(btnWeiter_, &QPushButton::clicked, this, &QDialog::accept);
}

// With the box ticked, a rejection becomes an acceptance, so the caller sees Accepted either way.
// With the box clear, nothing happens.
void frmRecoveryCodes::reject()
{
    // Escape and the close box do not lose the codes unseen.
    if (chkAufbewahrt_->isChecked()) QDialog::accept();
}

void frmRecoveryCodes::done(int result)
{
    // Every way of closing, accept included, passes through here. A clear box turns the call into
    // a no-op, which also catches calls that bypass reject.
    if (!chkAufbewahrt_->isChecked()) return;
    QDialog::done(result);
}

void frmRecoveryCodes::keyPressEvent(QKeyEvent* event)
{
    // F1 opens help for the keyword stored as a property in the constructor. All other keys keep
    // QDialog's handling, such as Escape calling reject.
    if (event->key() == Qt::Key_F1) {
        ctx_.platform.showHelp(HelpCommand::Keyword, property("helpKeyword").toString());
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmRecoveryCodes::printSheet()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Quorvan – Wiederherstellungscodes"));
    // Cancelling the printer choice ends silently. Only a failed print of the sheet shows the
    // printer error.
    if (!ctx_.platform.askPrinter(printer)) return;
    if (!sheet_.print(printer))
        showPrinterError(ctx_.platform, 482, QStringLiteral("Der Drucker kann nicht angesprochen werden."));
}

void frmRecoveryCodes::savePdf()
{
    // Proposed on the computer, not on the stick: the codes belong apart from it.
    QString path = ctx_.platform.askSaveFile(QStringLiteral("Wiederherstellungscodes speichern"),
                                                   QStringLiteral("Quorvan-Wiederherstellungscodes.pdf"),
                                                   QStringLiteral("PDF-Dateien|*.pdf"));
    // An empty path means the save dialog was cancelled. A name without a suffix gets one, so
    // "codes" becomes "codes.pdf". A path inside the application folder is written only after an
    // explicit Yes.
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
    if (isInside(path, ctx_.appDir()) &&
        ctx_.platform.message(QStringLiteral("Die Datei liegt auf dem Stick. Wer den Stick findet, hat dann auch die "
                                             "Codes.\r\nTrotzdem dort speichern?"),
                              MsgButtons::YesNo, MsgIcon::Warning,
                              QStringLiteral("Wiederherstellungscodes")) != MsgAnswer::Yes)
        return;
    if (!sheet_.writePdf(path))
        ctx_.platform.message(QStringLiteral("Die Datei konnte nicht geschrieben werden:\r\n") + path, MsgButtons::Ok,
                              MsgIcon::Critical, QStringLiteral("Wiederherstellungscodes"));
}

void showRecoveryCodes(AppContext& ctx, const RecoveryCodeSheet& sheet, QWidget* parent)
{
    // The dialog is a local object built from a copy of the sheet, so it is destroyed when exec
    // returns. The result of exec is not passed on.
    frmRecoveryCodes dlg(ctx, sheet, parent);
    dlg.exec();
}

}  // namespace quorvan::security
