#pragma once

// The program's platform: Qt's message boxes and dialogs, the desktop's "open",
// the system clock, and ending the program through the event loop.

#include "Platform.h"

#include <memory>

class QWidget;

namespace quorvan::help {
class HelpLauncher;
}

namespace quorvan {

class QtPlatform : public Platform {
public:
    // The help collection is appDir + "/Quorvan.qhc" unless another is given.
    explicit QtPlatform(QString appDir, QString helpCollection = QString());
    ~QtPlatform() override;

    MsgAnswer message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override;
    QString askOpenFile(const QString& title, const QString& directory, const QString& filter) override;
    QString askSaveFile(const QString& title, const QString& proposedPath, const QString& filter) override;
    std::optional<QColor> askColor(const QColor& initial) override;
    bool askPrinter(QPrinter& printer) override;
    bool openDocument(const QString& pathOrUrl) override;
    void showHelp(HelpCommand command, const QString& keyword) override;
    QDate currentDate() override;
    QDateTime currentDateTime() override;
    void endProgram() override;
    bool endRequested() const override { return ending_; }

    // "Beschreibung|Muster|..." -> Qt's "Beschreibung (Muster);;..."
    static QString qtFilter(const QString& filter);

    // The help window's keeper, for tests.
    help::HelpLauncher& helpLauncher() { return *help_; }

private:
    QWidget* parentWindow() const;
    QString appDir_;
    std::unique_ptr<help::HelpLauncher> help_;
    bool ending_ = false;
};

}  // namespace quorvan
