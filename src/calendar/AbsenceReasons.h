#pragma once

// ReasonList: the in-memory copy of t_FehlGrund shared by the absence dialog,
// the class register and the absence listing. One instance per program run
// (ctx.service<ReasonList>()); LoadReasonList rebuilds it.

#include <QString>

#include <vector>

namespace quorvan {
class AppContext;
}  // namespace quorvan

namespace quorvan::calendar {

struct ReasonEntry {
    int id = 0;
    QString name;       // unscrambled
    QString code;       // KZ
    QString remark;     // Bemerkung
    int excused = 0;    // Entschuldigt
};

class ReasonList {
public:
    explicit ReasonList(AppContext& ctx) : ctx_(ctx) {}

    // LoadReasonList: all rows of t_FehlGrund in ascending ID.
    void loadReasonList();

    const std::vector<ReasonEntry>& entries() const { return entries_; }
    int count() const { return int(entries_.size()); }
    // Entry at a 1-based position; nullptr outside 1..count.
    const ReasonEntry* at(int position) const;
    // 1-based position of the reason with that ID, 0 when none has it.
    int positionOf(int reasonId) const;
    // The trimmed KZ of the reason with that ID, "" when none has it.
    QString codeOf(int reasonId) const;

private:
    AppContext& ctx_;
    std::vector<ReasonEntry> entries_;
};

}  // namespace quorvan::calendar

namespace quorvan {
// The names as code written before the subsystem had its own namespace uses them.
using calendar::ReasonList;
}  // namespace quorvan
