/*
 * Builds the about dialog at a fixed size: a framed version line, a framed word-wrapped
 * description and an OK button, all placed by design coordinates passed through tw. The product
 * title is painted directly in paintEvent once the dialog has been shown. F1 opens help for the
 * dialog's helpKeyword property through the platform. Escape is swallowed.
 */
#include "frmInfo.h"

#include "core/Platform.h"
#include "core/Version.h"
#include "core/gui/Gui.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStringList>

namespace quorvan {

namespace {

// These design sizes pass through tw like every other coordinate here. The labels' width, kWidth -
// 720, leaves 360 on each side.
constexpr int kWidth = 7800;
constexpr int kHeight = 5940;

}  // namespace

QString frmInfo::versionLine() { return QStringLiteral(" Quorvan - Version: ") + versionText(); }

QString frmInfo::descriptionText()
{
    const QStringList lines = {
        QStringLiteral(" Die Lösung der Fehlzeitenverwaltung für Berufsschullehrer"),
        QStringLiteral(" "),
        QStringLiteral(" Auf Ihrem USB-Stick befinden sich Ihre Daten und das Programm zum Anzeigen und Verwalten "
                       "dieser Daten."),
        QStringLiteral(" Sie können Ihre Datenstände jederzeit auf andere Datenträger sichern. Ebenso können Sie "
                       "jederzeit einen alten Datenbestand wieder auf Ihren Stick zurückspeichern."),
        QStringLiteral(" Die integrierte Hilfestellung können Sie jederzeit mit F1 aufrufen. Ebenso ist es nützlich, "
                       "einmal alle Kapitel der Hilfe durchzulesen, um den vollen Funktionsumfang der Software "
                       "kennenzulernen."),
        QStringLiteral(" "),
        QStringLiteral("  Wir wünschen Ihnen Zeitersparnis und Erfolg mit unserer Software."),
        QString(),
        QStringLiteral(" Quorvan baut auf freier Software auf: Qt, SQLite, libsodium und libical."),
        QStringLiteral(" "),
        QStringLiteral(" "),
        QStringLiteral(" "),
    };
    QString text;
    // Every entry, including the empty QString, is followed by CR LF, so the empty entry yields a
    // bare line break where the single-space entries yield a space and a break.
    for (const QString& line : lines) text += line + QStringLiteral("\r\n");
    return text;
}

frmInfo::frmInfo(Platform& platform, QWidget* parent) : QDialog(parent), platform_(platform)
{
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral("Info zu Quorvan"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(tw(kWidth), tw(kHeight));
    // The F1 handler reads this property back, so the keyword only has to be changed here.
    setProperty("helpKeyword", QStringLiteral("Info"));
    setDesignFont(this, 18, true);  // the title's font
    applyToolButtons(this, QString());

    lblVersion_ = new QLabel(versionLine(), this);
    lblVersion_->setObjectName(QStringLiteral("lblVersion"));
    setDesignFont(lblVersion_, 12, true);
    lblVersion_->setAlignment(Qt::AlignCenter);
    lblVersion_->setFrameShape(QFrame::Box);
    lblVersion_->setGeometry(tw(360), tw(840), tw(kWidth - 720), tw(480));

    // descriptionText ends its lines with CR LF; the label is given plain line feeds instead, so
    // each line breaks exactly once.
    lblBeschreibung_ = new QLabel(QString(descriptionText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), this);
    lblBeschreibung_->setObjectName(QStringLiteral("lblBeschreibung"));
    setDesignFont(lblBeschreibung_, 9);
    lblBeschreibung_->setFrameShape(QFrame::Box);
    lblBeschreibung_->setWordWrap(true);
    lblBeschreibung_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblBeschreibung_->setMargin(tw(60));
    lblBeschreibung_->setGeometry(tw(360), tw(1500), tw(kWidth - 720), tw(3540));

    btnOK_ = new QPushButton(QStringLiteral("OK"), this);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    setDesignFont(btnOK_, 8.25);
    btnOK_->setDefault(true);
    // Aligned to the right: its right edge lies at kWidth - 360 = 7440, the same as the labels'
    // right edge (360 + 7080).
    btnOK_->setGeometry(tw(kWidth - 360 - 1200), tw(5220), tw(1200), tw(420));
    connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
}

void frmInfo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Set on the first show and never cleared. Until then, paintEvent draws only the plain dialog.
    activated_ = true;
}

void frmInfo::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    if (!activated_) return;
    QPainter p(this);
    // Painted after the base class, so the title lies on top of the dialog's background.
    drawProductTitle(this, p);
}

void frmInfo::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        platform_.showHelp(HelpCommand::Keyword, property("helpKeyword").toString());
        return;
    }
    if (event->key() == Qt::Key_Escape) return;  // only "OK" closes the box
    // All other keys keep QDialog's handling, such as Enter pressing the default OK button.
    QDialog::keyPressEvent(event);
}

}  // namespace quorvan
