/*
 * Opens each exchange window modally inside runCommand and reports back what changed. The holiday
 * import asks for the file and reads it. It then checks the file with ICalendarReader before
 * frmFerienImport opens with the path and the bytes already read.
 */
#include "exchange/gui/ExchangeWindows.h"

#include "core/AppContext.h"
#include "exchange/ICalendarReader.h"
#include "exchange/SchoolYear.h"
#include "core/gui/CommandGuard.h"
#include "exchange/gui/frmExport.h"
#include "exchange/gui/frmFerienImport.h"
#include "exchange/gui/frmImport.h"
#include "exchange/gui/frmKalenderExport.h"

#include <QFile>
#include <QFileInfo>

namespace quorvan::exchange {

namespace {

const QString kIcsFilter = QStringLiteral("iCalendar-Dateien (*.ics)|*.ics;*.ICS");

}  // namespace

ImportOutcome openImport(AppContext& ctx, QWidget* parent)
{
    ImportOutcome outcome;
    runCommand(ctx, [&] {
        frmImport dlg(ctx, parent);
        dlg.exec();
        outcome.rebuildTree = dlg.imported();
    });
    return outcome;
}

void openExport(AppContext& ctx, QWidget* parent)
{
    runCommand(ctx, [&] {
        frmExport dlg(ctx, parent);
        dlg.exec();
    });
}

HolidayImportOutcome openHolidayImport(AppContext& ctx, QWidget* parent)
{
    HolidayImportOutcome outcome;
    runCommand(ctx, [&] {
        const QString title = QString::fromUtf8(frmFerienImport::kTitle);
        const QString path = ctx.platform.askOpenFile(title, QString(), kIcsFilter);
        // An empty path means the file choice was cancelled; nothing is reported.
        if (path.isEmpty()) return;
        const QString fileName = QFileInfo(path).fileName();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            ctx.platform.message(QString::fromUtf8(kMsgIcsUnreadable).arg(fileName), MsgButtons::Ok,
                                 MsgIcon::Critical, title);
            return;
        }
        const QByteArray content = file.readAll();
        // A file that is not valid is refused before anything is shown.
        const int current = SchoolYear::of(ctx.today());
        // The check accepts days from the start of the previous school year to the end of the one
        // after next. For a day in October of year Y, the current school year is Y, so the range
        // runs from 1 August Y−1 to 31 July Y+3.
        const ICalendarReadResult check =
            ICalendarReader(SchoolYear::firstDay(current - 1), SchoolYear::lastDay(current + 2))
                .readText(content, fileName);
        if (!check.ok()) {
            ctx.platform.message(check.error, MsgButtons::Ok, MsgIcon::Critical, title);
            return;
        }
        frmFerienImport dlg(ctx, path, content, parent);
        dlg.exec();
        // added stays 0 when the check refused the file or the choice was cancelled.
        outcome.added = dlg.result().added;
    });
    return outcome;
}

void openCalendarExport(AppContext& ctx, QWidget* parent, int classId)
{
    runCommand(ctx, [&] {
        frmKalenderExport dlg(ctx, classId, parent);
        dlg.exec();
    });
}

}  // namespace quorvan::exchange
