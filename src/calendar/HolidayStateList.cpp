/*
 * Reads the federal states and edits the state-list texts of holiday rules. A list is matched by
 * wrapping it in semicolons and searching for ";ID;", so "1;2;14;" and ";1;14;" read alike, and ID
 * 1 never matches inside 14. buildStateList serves the ticks of the settings dialog; splitStates
 * and editorStateList serve the rule editor.
 */
#include "calendar/HolidayStateList.h"

#include "calendar/Holidays.h"
#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/Recordset.h"

namespace quorvan::calendar {

namespace {

QString padded(const QString& text) { return QLatin1Char(';') + text + QLatin1Char(';'); }
QString token(int id) { return QLatin1Char(';') + QString::number(id) + QLatin1Char(';'); }

// True when any character is neither ";" nor blank, so ";;" and ";" name no state.
bool namesAState(const QString& text)
{
    for (const QChar c : text)
        if (c != QLatin1Char(';') && c != QLatin1Char(' ')) return true;
    return false;
}

}  // namespace

std::vector<FederalState> readFederalStates(AppContext& ctx)
{
    std::vector<FederalState> states;
    Recordset rs(ctx.db, selectAllSql(Tables::Bundesland));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        states.push_back({rs.value(0).toInt(), ctx.scrambler.fieldText(rs, 1).trimmed()});
    return states;
}

int stateIdOfName(const std::vector<FederalState>& states, const QString& name)
{
    for (const auto& s : states)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) return s.id;
    return 0;
}

QString buildStateList(const QString& listText, bool ticked, int stateId, const std::vector<FederalState>& states)
{
    QString text = listText.trimmed();
    bool known = false;
    for (const auto& s : states) known = known || s.id == stateId;
    if (!known) return listText;

    const QString own = token(stateId);
    if (ticked) {
        // Example: "1;2;14;" ticked for 5 becomes "1;2;14;;5", and the collapse below makes it
        // "1;2;14;5".
        if (!padded(text).contains(own, Qt::CaseInsensitive)) text += QLatin1Char(';') + QString::number(stateId);
    } else if (text.isEmpty()) {
        // The rule held everywhere: it now holds in every other state.
        for (const auto& s : states)
            if (s.id != stateId) text += QString::number(s.id) + QLatin1Char(';');
    } else if (padded(text).contains(own, Qt::CaseInsensitive)) {
        // Example for state 2: "2;2;" is padded to ";2;2;;". Matches don't overlap, so one replace
        // leaves ";2;;". The loop therefore repeats until ";;" remains, which the collapse and the
        // check below turn into kNoStateList.
        text = padded(text);
        // Every mention goes, so that the state is out whatever the text held.
        while (text.contains(own, Qt::CaseInsensitive)) text.replace(own, QStringLiteral(";"), Qt::CaseInsensitive);
    }
    // Two passes, because one pass turns ";;;" into ";;". Together they shrink a run of up to four
    // semicolons to one.
    text.replace(QLatin1String(";;"), QLatin1String(";"));
    text.replace(QLatin1String(";;"), QLatin1String(";"));
    if (!namesAState(text)) return kNoStateList;
    return text;
}

StateSplit splitStates(const QString& listText, const std::vector<FederalState>& states)
{
    StateSplit split;
    const QString t = padded(listText.trimmed());
    // A blank list pads to ";;" and means every state.
    const bool all = t == QLatin1String(";;");
    for (const auto& s : states) {
        if (all || t.contains(token(s.id), Qt::CaseInsensitive))
            split.holds.push_back(s);
        else
            split.others.push_back(s);
    }
    return split;
}

QString editorStateList(const std::vector<int>& chosenIds, int leftOutCount)
{
    if (leftOutCount == 0) return QStringLiteral(" ");
    if (chosenIds.empty()) return kNoStateList;
    QString text;
    for (int id : chosenIds) text += QString::number(id) + QLatin1Char(';');
    return text;
}

}  // namespace quorvan::calendar
