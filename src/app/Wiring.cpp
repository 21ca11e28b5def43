#include "app/Wiring.h"

#include "core/AppContext.h"
#include "calendar/gui/CalendarOpeners.h"
#include "print/gui/PrintOpeners.h"

namespace quorvan {

void wireWindows(AppContext& ctx)
{
    registerCalendarOpeners(ctx);
    registerPrintOpeners(ctx);
}

}  // namespace quorvan
