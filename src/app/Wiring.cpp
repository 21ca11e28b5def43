#include "Wiring.h"

#include "AppContext.h"
#include "CalendarOpeners.h"
#include "PrintOpeners.h"

namespace quorvan {

void wireWindows(AppContext& ctx)
{
    registerCalendarOpeners(ctx);
    registerPrintOpeners(ctx);
}

}  // namespace quorvan
