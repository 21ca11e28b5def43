#include "app/Wiring.h"

#include "app/frmStart.h"
#include "calendar/gui/CalendarOpeners.h"
#include "core/AppContext.h"
#include "core/gui/Openers.h"
#include "exchange/gui/ExchangeWindows.h"
#include "masterdata/letters/gui/LetterCommands.h"
#include "masterdata/gui/MasterDataPane.h"
#include "masterdata/gui/RecordEditor.h"
#include "print/gui/ReportOpeners.h"

#include <QPointer>

#include <memory>

namespace quorvan {

void wireWindows(AppContext& ctx, frmStart* mainWindow)
{
    calendar::registerCalendarOpeners(ctx);
    print::PupilPanelReader shownPanel;
    if (mainWindow) {
        // The editor goes with the main window; a card left open after it reads the stored record.
        QPointer<masterdata::RecordEditor> editor = mainWindow->pane()->recordEditor();
        shownPanel = [editor]() -> std::optional<print::PupilPanelSnapshot> {
            if (!editor) return std::nullopt;
            return editor->pupilPanel();
        };
    }
    print::registerPrintOpeners(ctx, std::move(shownPanel));
    registerLetterOpeners(ctx, mainWindow);
    registerExchangeOpeners(ctx, mainWindow);
}

void registerLetterOpeners(AppContext& ctx, frmStart* mainWindow)
{
    // Each command shows its own messages and errors; the selection opens over the main window.
    QWidget* parent = mainWindow;
    auto commands = std::make_shared<letters::LetterCommands>(ctx, parent);
    Openers& op = ctx.service<Openers>();
    op.letterToFirm = [commands](int firmId) { commands->letterToFirm(firmId); };
    op.letterToPupil = [commands](int pupilId) { commands->letterToPupil(pupilId); };
    op.letterToPupilsFirm = [commands](int pupilId) { commands->letterToPupilsFirm(pupilId); };
    op.templateLetterToPupil = [commands](int pupilId, const QString& path) {
        commands->templateLetterToPupil(pupilId, path);
    };
    op.mailToFirm = [commands](int firmId) { commands->mailToFirm(firmId); };
    op.mailToPupil = [commands](int pupilId) { commands->mailToPupil(pupilId); };
    op.mailToPupilsFirm = [commands](int pupilId) { commands->mailToPupilsFirm(pupilId); };
    op.letterToChosenFirm = [commands] { commands->letterToChosenFirm(); };
    op.letterToChosenPupil = [commands] { commands->letterToChosenPupil(); };
    op.serialLetters = [&ctx, parent] { letters::openSerialLetters(ctx, parent); };
}

void registerExchangeOpeners(AppContext& ctx, frmStart* mainWindow)
{
    QPointer<frmStart> window = mainWindow;
    Openers& op = ctx.service<Openers>();
    op.importData = [&ctx, window] {
        // A stored import brings new records: the tree is read again.
        if (exchange::openImport(ctx, window).rebuildTree && window) window->pane()->rebuildTree();
    };
    op.exportData = [&ctx, window] { exchange::openExport(ctx, window); };
    op.holidayImport = [&ctx, window] { exchange::openHolidayImport(ctx, window); };
    op.calendarExport = [&ctx, window] { exchange::openCalendarExport(ctx, window); };
}

}  // namespace quorvan
