#pragma once

// Everything Quorvan takes from the platform goes through this interface: message
// boxes, file/colour/printer dialogs, opening documents and mail links, help, the
// clock, and the request to end the program. The program uses the Qt
// implementation; tests use a scripted one that records and answers.

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

class QPrinter;

namespace quorvan {

enum class MsgIcon { None, Information, Warning, Critical, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };
enum class HelpCommand { Contents, Index, Search, Keyword };

class Platform {
public:
    virtual ~Platform() = default;

    virtual MsgAnswer message(const QString& text, MsgButtons buttons = MsgButtons::Ok,
                              MsgIcon icon = MsgIcon::None, const QString& title = QString()) = 0;

    // Filters are given as "Beschreibung|Muster|..." pairs; an empty result means cancelled.
    virtual QString askOpenFile(const QString& title, const QString& directory, const QString& filter) = 0;
    virtual QString askSaveFile(const QString& title, const QString& proposedPath, const QString& filter) = 0;
    virtual std::optional<QColor> askColor(const QColor& initial) = 0;
    // Shows the printer dialog for the printer; false when cancelled.
    virtual bool askPrinter(QPrinter& printer) = 0;

    // The shell's "open" for a document, a web address or a mailto link.
    virtual bool openDocument(const QString& pathOrUrl) = 0;
    virtual void showHelp(HelpCommand command, const QString& keyword) = 0;

    virtual QDate currentDate() = 0;
    virtual QDateTime currentDateTime() = 0;

    // "The program ends": a request, carried out once control returns to the
    // event loop. Callers return after making it.
    virtual void endProgram() = 0;
    virtual bool endRequested() const = 0;
};

}  // namespace quorvan
