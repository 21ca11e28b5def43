#pragma once

// The federal states of t_Bundesland and the state-list texts of the holiday
// rules: "1;2;14;" holds in states 1, 2 and 14, a blank in all states, and ";"
// (kNoStateList) in none.

#include <QString>

#include <vector>

namespace quorvan {
class AppContext;
}

namespace quorvan::calendar {

struct FederalState {
    int id = 0;
    QString name;  // unscrambled
};

// The rows of t_Bundesland in table order.
std::vector<FederalState> readFederalStates(AppContext& ctx);
// The ID of the first state whose name equals the text (any letter case); 0 for none.
int stateIdOfName(const std::vector<FederalState>& states, const QString& name);

// BuildStateList: the rule's state list after its tick for the chosen state was
// set or cleared. A state that is not in the list of states leaves the text as
// it is. A rule that held in the chosen state only holds in no state afterwards
// (kNoStateList), never in all of them again.
QString buildStateList(const QString& listText, bool ticked, int stateId, const std::vector<FederalState>& states);

// The states of a rule split for the rule editor: those it holds in (left list)
// and the others (right list), each in the order of the states.
struct StateSplit {
    std::vector<FederalState> holds;
    std::vector<FederalState> others;
};
StateSplit splitStates(const QString& listText, const std::vector<FederalState>& states);

// The state list the rule editor stores: blank when no state is left out, the
// IDs of the chosen states each followed by ";" otherwise, and kNoStateList when
// every state is left out.
QString editorStateList(const std::vector<int>& chosenIds, int leftOutCount);

}  // namespace quorvan::calendar
