/*
 * Answers the program's dialogs from queues the test fills beforehand, and records every request
 * so the test can check afterwards what was asked. Each answer is taken from the front of its
 * queue and used once; an empty queue falls back to a default. Open and save dialogs share the one
 * fileAnswers queue, so answers must be queued in the order the dialogs come.
 */
#include "ScriptedPlatform.h"

#include <QPrinter>

namespace quorvan::test {

MsgAnswer ScriptedPlatform::message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title)
{
    messages.push_back({text, buttons, icon, title});
    if (!answers.empty()) {
        const MsgAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    // With no scripted answer, a Yes/No question gets Yes and anything else gets Ok.
    return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgAnswer::Yes : MsgAnswer::Ok;
}

QString ScriptedPlatform::askOpenFile(const QString& title, const QString& directory, const QString& filter)
{
    fileDialogs << QStringLiteral("open:") + title + QLatin1Char('|') + directory + QLatin1Char('|') + filter;
    if (fileAnswers.empty()) return QString();
    const QString a = fileAnswers.front();
    fileAnswers.pop_front();
    return a;
}

QString ScriptedPlatform::askSaveFile(const QString& title, const QString& proposedPath, const QString& filter)
{
    fileDialogs << QStringLiteral("save:") + title + QLatin1Char('|') + proposedPath + QLatin1Char('|') + filter;
    if (fileAnswers.empty()) return QString();
    const QString a = fileAnswers.front();
    fileAnswers.pop_front();
    return a;
}

std::optional<QColor> ScriptedPlatform::askColor(const QColor& initial)
{
    if (colorAnswers.empty()) return std::nullopt;
    auto a = colorAnswers.front();
    colorAnswers.pop_front();
    // A queued nullopt returns the initial colour, accepted unchanged; an empty queue returns
    // nullopt, a cancel.
    return a ? a : std::optional<QColor>(initial);
}

bool ScriptedPlatform::askPrinter(QPrinter& printer)
{
    // The output file is set only when the dialog is accepted and printerFile is non-empty.
    if (printerAccepts && !printerFile.isEmpty()) printer.setOutputFileName(printerFile);
    return printerAccepts;
}

// A pupil's four stored texts are searched for in every form, including the deleted one's.
bool ScriptedPlatform::openDocument(const QString& pathOrUrl)
{
    opened << pathOrUrl;
    return true;
}

void ScriptedPlatform::showHelp(HelpCommand command, const QString& keyword)
{
    helpCalls << QString::number(int(command)) + QLatin1Char(':') + keyword;
}

// Every recorded message is searched for the part, not only the last one.
bool ScriptedPlatform::sawMessage(const QString& part) const
{
    for (const auto& m : messages)
        if (m.text.contains(part)) return true;
    return false;
}

}  // namespace quorvan::test
