#pragma once

// The group of pupils an absence evaluation covers (EvaluationScopeKind and
// EvaluationScopeID): a class, all pupils, a firm or an occupation.

#include <QString>

namespace quorvan {
class AppContext;
}

namespace quorvan::print {

struct EvaluationScope {
    enum Kind { Class = 0, AllPupils = 1, Firm = 2, Occupation = 3 };
    int kind = Class;
    int id = 0;

    // The pupil condition: "WHERE KlassenID = " + id, "" for all pupils, ...
    QString pupilCondition() const;
    // The field of t_Schüler that selects the group; empty for all pupils.
    QString pupilField() const;
    // "Klasse: " + class name, "Alle Schüler", "Betrieb: " + firm name, "Beruf: " + occupation name.
    QString scopeText(AppContext& ctx) const;
};

}  // namespace quorvan::print
