#pragma once

// A message an exchange run leaves for the teacher: the window shows it through
// the platform, the command line prints it.

#include "core/Platform.h"

#include <QString>

namespace quorvan::exchange {

struct ExchangeMessage {
    QString text;
    QString title;
    MsgIcon icon = MsgIcon::Information;
};

}  // namespace quorvan::exchange
