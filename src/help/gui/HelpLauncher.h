#pragma once

// Keeps the one help window of the program and opens it at a help command. The
// window belongs to the modal dialog in front (so it takes input while the
// dialog waits), or stands on its own when no dialog is open.

#include "core/Platform.h"

#include <QPointer>
#include <QString>

namespace quorvan::help {

class HelpWindow;

class HelpLauncher {
public:
    HelpLauncher(QString collectionFile, Platform& platform);
    ~HelpLauncher();
    HelpLauncher(const HelpLauncher&) = delete;
    HelpLauncher& operator=(const HelpLauncher&) = delete;

    void show(HelpCommand command, const QString& keyword);
    HelpWindow* window() const;
    const QString& collectionFile() const { return collectionFile_; }

private:
    QString collectionFile_;
    Platform& platform_;
    QPointer<HelpWindow> window_;
    QByteArray geometry_;
};

}  // namespace quorvan::help
