#pragma once

// Printing the calendar: the printer set-up of the program's printer, the page
// geometry and the drawing routine of the screen on the printer.

#include <QDate>
#include <QSizeF>

#include <functional>

namespace quorvan {
class AppContext;
class DrawTarget;
}

namespace quorvan::calendar {

class CalendarLayout;

enum class PrintOutcome { Printed, Cancelled, Failed };

// Follows the default printer, shows the printer dialog (with the printer's
// orientation) and draws the calendar on the chosen orientation's page: the
// origin 60 pixels in, a portrait page in the screen's proportions. `draw`
// receives the target and the layout of the page. A cancelled dialog prints
// nothing and says nothing; a failure shows the printer error. Where no printer
// is installed the page goes into a PDF file, by default in the stick's folder
// "Ausdrucke".
PrintOutcome printCalendar(AppContext& ctx, const QDate& firstShownMonth, const QSizeF& surfaceTwips,
                           const std::function<void(DrawTarget&, const CalendarLayout&)>& draw);

}  // namespace quorvan::calendar
