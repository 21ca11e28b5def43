#pragma once

// The platform of the command line: messages go to the error stream as text,
// questions are answered with No or Cancel (a command never confirms anything),
// there are no dialogs, documents or help, and "the program ends" is recorded.

#include "core/Platform.h"

class QTextStream;

namespace quorvan {

class ConsolePlatform : public Platform {
public:
    explicit ConsolePlatform(QTextStream& err) : err_(err) {}

    MsgAnswer message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override;
    QString askOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString askSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QColor> askColor(const QColor&) override { return std::nullopt; }
    bool askPrinter(QPrinter&) override { return false; }
    bool openDocument(const QString&) override { return false; }
    void showHelp(HelpCommand, const QString&) override {}
    QDate currentDate() override;
    QDateTime currentDateTime() override;
    void endProgram() override { ended_ = true; }
    bool endRequested() const override { return ended_; }

private:
    QTextStream& err_;
    bool ended_ = false;
};

}  // namespace quorvan
