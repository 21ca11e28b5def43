/*
 * Keeps the rows of t_FehlGrund in a vector ordered by ID, read through the shared context's
 * database, and answers lookups by 1-based position or by reason ID. codeOf chains positionOf and
 * at, so an unknown ID falls through position 0 to an empty code.
 */
#include "calendar/AbsenceReasons.h"

#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/Recordset.h"

namespace quorvan::calendar {

void ReasonList::loadReasonList()
{
    // Cleared first, so a reload replaces the list instead of appending to it.
    entries_.clear();
    Recordset rs(ctx_.db, selectAllSql(Tables::FehlGrund) + QStringLiteral(" ORDER BY ID"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        ReasonEntry e;
        e.id = rs.value(QStringLiteral("ID")).toInt();
        e.name = ctx_.scrambler.fieldText(rs, QStringLiteral("Name")).trimmed();
        e.code = rs.value(QStringLiteral("KZ")).toString();
        e.remark = rs.value(QStringLiteral("Bemerkung")).toString();
        e.excused = rs.value(QStringLiteral("Entschuldigt")).toInt();
        entries_.push_back(e);
    }
}

const ReasonEntry* ReasonList::at(int position) const
{
    if (position < 1 || position > count()) return nullptr;
    return &entries_[size_t(position - 1)];
}

int ReasonList::positionOf(int reasonId) const
{
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].id == reasonId) return int(i) + 1;
    return 0;
}

QString ReasonList::codeOf(int reasonId) const
{
    const ReasonEntry* e = at(positionOf(reasonId));
    return e ? e->code.trimmed() : QString();
}

}  // namespace quorvan::calendar
