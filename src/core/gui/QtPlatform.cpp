/*
 * Carries out the program's dialog and desktop requests with Qt: message boxes, file, colour and
 * printer dialogs, opening documents and links, help, time, and ending the program. Each dialog
 * gets as parent the active modal widget, or else the active window, so it opens over whatever the
 * teacher works in.
 */
#include "QtPlatform.h"

#include "help/HelpTopics.h"
#include "help/gui/HelpLauncher.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QUrl>

namespace quorvan {

QtPlatform::QtPlatform(QString appDir, QString helpCollection) : appDir_(std::move(appDir))
{
    // Without a given path, the help collection is the file of that name in the program's
    // directory.
    if (helpCollection.isEmpty()) helpCollection = appDir_ + QLatin1Char('/') + help::kCollectionFileName;
    help_ = std::make_unique<help::HelpLauncher>(helpCollection, *this);
}

QtPlatform::~QtPlatform() = default;

QWidget* QtPlatform::parentWindow() const
{
    QWidget* w = QApplication::activeModalWidget();
    if (!w) w = QApplication::activeWindow();
    return w;
}

MsgAnswer QtPlatform::message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title)
{
    QMessageBox box(parentWindow());
    box.setWindowTitle(title.isEmpty() ? QStringLiteral("Quorvan") : title);
    // CR LF line ends in the text are turned into plain line feeds for the box.
    box.setText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    switch (icon) {
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    }
    switch (buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    // Any other result, such as Ok or closing the box, reads as Ok for an Ok-only box and as
    // Cancel otherwise.
    default: return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
    }
}

QString QtPlatform::qtFilter(const QString& filter)
{
    // The filter alternates name and patterns: "Text|*.txt;*.csv|Alle|*.*" gives "Text (*.txt
    // *.csv);;Alle (*.*)". An unpaired last part is dropped.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << parts[i] + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

QString QtPlatform::askOpenFile(const QString& title, const QString& directory, const QString& filter)
{
    return QFileDialog::getOpenFileName(parentWindow(), title, directory.isEmpty() ? appDir_ : directory,
                                        qtFilter(filter));
}

QString QtPlatform::askSaveFile(const QString& title, const QString& proposedPath, const QString& filter)
{
    QString path = proposedPath;
    // A bare or relative proposal such as "Liste.csv" is placed in the home directory.
    if (QFileInfo(path).isRelative()) path = QDir::homePath() + QLatin1Char('/') + path;
    return QFileDialog::getSaveFileName(parentWindow(), title, path, qtFilter(filter));
}

std::optional<QColor> QtPlatform::askColor(const QColor& initial)
{
    const QColor c = QColorDialog::getColor(initial, parentWindow());
    // Cancelling the dialog gives an invalid colour, returned as no value.
    if (!c.isValid()) return std::nullopt;
    return c;
}

bool QtPlatform::askPrinter(QPrinter& printer)
{
    QPrintDialog dlg(&printer, parentWindow());
    return dlg.exec() == QDialog::Accepted;
}

bool QtPlatform::openDocument(const QString& pathOrUrl)
{
    // Text with a scheme, or a mailto link, opens as a URL; anything else is treated as a local
    // file path.
    const QUrl url = pathOrUrl.contains(QLatin1String("://")) || pathOrUrl.startsWith(QLatin1String("mailto:"))
                         ? QUrl(pathOrUrl, QUrl::TolerantMode)
                         : QUrl::fromLocalFile(pathOrUrl);
    return QDesktopServices::openUrl(url);
}

void QtPlatform::showHelp(HelpCommand command, const QString& keyword)
{
    // The help window shows the collection beside the program; a missing
    // collection is said in the window itself, never in a message box.
    help_->show(command, keyword);
}

QDate QtPlatform::currentDate() { return QDate::currentDate(); }

QDateTime QtPlatform::currentDateTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Milliseconds are dropped, so times compare and store to the second.
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
}

void QtPlatform::endProgram()
{
    ending_ = true;
    // The exit is queued to the event loop, so the caller finishes first, while ending_ is set at
    // once.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

}  // namespace quorvan
