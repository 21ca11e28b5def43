/*
 * Registers the openers of each subsystem on the context: calendar, print, letters, then exchange.
 * Only QPointer copies of the main window and its record editor are captured. Once those are gone,
 * the callbacks left in the context return no panel snapshot or skip the tree rebuild.
 */
#include "app/Wiring.h"

#include "app/frmStart.h"
#include "calendar/gui/CalendarOpeners.h"
#include "core/AppContext.h"
#include "exchange/gui/ExchangeOpeners.h"
#include "masterdata/letters/gui/LetterOpeners.h"
#include "masterdata/gui/MasterDataPane.h"
#include "masterdata/gui/RecordEditor.h"
#include "print/gui/ReportOpeners.h"

#include <QPointer>

namespace quorvan {

void wireWindows(AppContext& ctx, frmStart* mainWindow)
{
    calendar::registerCalendarOpeners(ctx);
    // This stays empty when there is no main window, so the print openers are handed no reader for
    // a shown pupil panel.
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
    letters::registerLetterOpeners(ctx, mainWindow);
    QPointer<frmStart> main(mainWindow);
    exchange::registerExchangeOpeners(ctx, mainWindow, [main] {
        if (main) main->pane()->rebuildTree();
    });
}

}  // namespace quorvan
