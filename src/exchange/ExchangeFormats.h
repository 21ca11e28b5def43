#pragma once

// The exchange formats the program knows, in the order the windows offer them:
// CSV first, then iCalendar (periods read within five years around today).

#include "exchange/ExchangeFormat.h"

#include <memory>
#include <vector>

namespace quorvan {
class AppContext;
}  // namespace quorvan

namespace quorvan::exchange {

std::vector<std::unique_ptr<ExchangeFormat>> exchangeFormats(AppContext& ctx);
// The format whose extension the file's name has; nullptr when none has it.
const ExchangeFormat* formatOfFile(const std::vector<std::unique_ptr<ExchangeFormat>>& formats, const QString& path);

}  // namespace quorvan::exchange
