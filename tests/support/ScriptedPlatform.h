#pragma once

// A platform for tests: records every message and dialog, answers from a script
// and keeps a fixed clock.

#include "core/Platform.h"

#include <QStringList>

#include <deque>
#include <vector>

namespace quorvan::test {

struct RecordedMessage {
    QString text;
    MsgButtons buttons;
    MsgIcon icon;
    QString title;
};

class ScriptedPlatform : public Platform {
public:
    MsgAnswer message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override;
    QString askOpenFile(const QString& title, const QString& directory, const QString& filter) override;
    QString askSaveFile(const QString& title, const QString& proposedPath, const QString& filter) override;
    std::optional<QColor> askColor(const QColor& initial) override;
    bool askPrinter(QPrinter& printer) override;
    bool openDocument(const QString& pathOrUrl) override;
    void showHelp(HelpCommand command, const QString& keyword) override;
    QDate currentDate() override { return now.date(); }
    QDateTime currentDateTime() override { return now; }
    void endProgram() override { ++endRequests; }
    bool endRequested() const override { return endRequests > 0; }

    // Script
    std::deque<MsgAnswer> answers;   // next message answers; default Ok / Yes
    std::deque<QString> fileAnswers; // next file dialog results; default "" (cancel)
    std::deque<std::optional<QColor>> colorAnswers;
    bool printerAccepts = true;
    QString printerFile;             // file the teacher picks in the printer dialog; empty: keep the proposal
    QDateTime now{QDate(2024, 3, 15), QTime(10, 0)};

    // Record
    std::vector<RecordedMessage> messages;
    QStringList fileDialogs;  // proposed names / titles, in order
    QStringList opened;       // documents and links handed to the shell
    QStringList helpCalls;
    int endRequests = 0;

    QString lastMessage() const { return messages.empty() ? QString() : messages.back().text; }
    bool sawMessage(const QString& part) const;
};

}  // namespace quorvan::test
