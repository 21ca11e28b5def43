#pragma once

// The holiday rules of t_FeierTage as the two holiday dialogs read and store
// them. Every store is one transaction with its undo entries; each one makes
// the holiday computation read the rules (and the chosen state) again.

#include "calendar/HolidayRuleCheck.h"
#include "calendar/HolidayStateList.h"

#include <QString>

#include <vector>

namespace quorvan {
class AppContext;
}

namespace quorvan::calendar {

struct HolidayRule {
    int id = 0;
    QString name;       // unscrambled, trimmed
    QString states;     // unscrambled BundesLand, as stored
    int fromYear = 0;   // Abjahr, 0 when empty
    int toYear = 9999;  // BisJahr, 9999 when empty
    double weight = 1;  // Wertung, 1 when empty
    QString rule;       // unscrambled Berechnung
};

// A row of the settings dialog whose tick was changed.
struct TickChange {
    int ruleId = 0;
    bool ticked = false;
};

class HolidayRules {
public:
    explicit HolidayRules(AppContext& ctx) : ctx_(ctx) {}

    // Every rule in table order.
    std::vector<HolidayRule> readAll();

    // Stores the chosen state in the settings file and the changed ticks for it
    // (BuildStateList, each rule logged as changed; a rule that is gone is
    // skipped). The rules are written first, in one transaction: a database
    // error throws and leaves rules and setting as they were.
    void saveTicks(const QString& stateName, int stateId, const std::vector<FederalState>& states,
                   const std::vector<TickChange>& changes);

    // Stores checked inputs (checkHolidayRule gave no problem) with the state
    // list: into the rule `id` (logged as changed), or as a new rule when `id`
    // is 0 (logged as new). Returns the rule's ID; 0 when the rule is gone.
    int saveRule(int id, const HolidayRuleInput& input, const QString& stateList);

    // Logs and deletes the rule; false when it is gone.
    bool deleteRule(int id);

    // The settings value of the chosen state, "Nordrhein-Westfalen" when empty.
    QString chosenStateName() const;

private:
    void rulesChanged();

    AppContext& ctx_;
};

}  // namespace quorvan::calendar
