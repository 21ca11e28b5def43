#pragma once

// The program's platform: Qt's message boxes and dialogs, the desktop's "open",
// the system clock, and ending the program through the event loop.

#include "Platform.h"

class QWidget;

namespace quorvan {

class QtPlatform : public Platform {
public:
    explicit QtPlatform(QString appDir) : appDir_(std::move(appDir)) {}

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

private:
    QWidget* parentWindow() const;
    QString appDir_;
    bool ending_ = false;
};

}  // namespace quorvan
