/*
 * Builds the known formats anew on each call and picks one for a file by its extension. The
 * iCalendar format reads periods up to five years either side of the context's today and is
 * stamped with the platform's current time.
 */
#include "exchange/ExchangeFormats.h"

#include "core/AppContext.h"
#include "core/Version.h"
#include "exchange/CsvFormat.h"
#include "exchange/ICalendarFormat.h"

namespace quorvan::exchange {

std::vector<std::unique_ptr<ExchangeFormat>> exchangeFormats(AppContext& ctx)
{
    const QDate today = ctx.today();
    std::vector<std::unique_ptr<ExchangeFormat>> formats;
    formats.push_back(std::make_unique<CsvFormat>());
    formats.push_back(std::make_unique<ICalendarFormat>(today.addYears(-5), today.addYears(5), kProductName,
                                                        ctx.platform.currentDateTime()));
    return formats;
}

const ExchangeFormat* formatOfFile(const std::vector<std::unique_ptr<ExchangeFormat>>& formats, const QString& path)
{
    // The first format in list order whose handles() accepts the path is returned.
    for (const auto& f : formats)
        if (f->handles(path)) return f.get();
    return nullptr;
}

}  // namespace quorvan::exchange
