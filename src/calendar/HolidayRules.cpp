/*
 * Reads, stores and deletes the rows of t_FeierTage for the holiday dialogs, and keeps the chosen
 * state in the settings under Program/Bundesland. Text columns pass through the scrambler both
 * ways, so callers see and give plain text. Each store runs in one transaction and logs the row
 * with the undo service before changing it. Each store then ends with rulesChanged, which drops
 * the holiday computation's cache so that the next holiday question reads the rules and the state
 * again.
 */
#include "calendar/HolidayRules.h"

#include "calendar/Holidays.h"
#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/Recordset.h"

namespace quorvan::calendar {

namespace {

const QString kSection = QStringLiteral("Program");
const QString kKey = QStringLiteral("Bundesland");

}  // namespace

QString HolidayRules::chosenStateName() const
{
    const QString name = ctx_.settings.read(kSection, kKey);
    // An empty or missing setting counts as Nordrhein-Westfalen, the same default
    // Holidays::lookUpState uses.
    return name.isEmpty() ? QStringLiteral("Nordrhein-Westfalen") : name;
}

std::vector<HolidayRule> HolidayRules::readAll()
{
    std::vector<HolidayRule> rules;
    Recordset rs(ctx_.db, selectAllSql(Tables::FeierTage));
    const int nameCol = rs.requiredFieldIndex(QStringLiteral("Name"));
    const int statesCol = rs.requiredFieldIndex(QStringLiteral("BundesLand"));
    const int fromCol = rs.requiredFieldIndex(QStringLiteral("Abjahr"));
    const int toCol = rs.requiredFieldIndex(QStringLiteral("BisJahr"));
    const int weightCol = rs.requiredFieldIndex(QStringLiteral("Wertung"));
    const int ruleCol = rs.requiredFieldIndex(QStringLiteral("Berechnung"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        HolidayRule r;
        r.id = rs.value(0).toInt();
        r.name = ctx_.scrambler.fieldText(rs, nameCol).trimmed();
        r.states = ctx_.scrambler.fieldText(rs, statesCol);
        // Empty columns get the defaults that saveRule stores for unreadable input: 0, 9999 and 1.
        // The holiday computation itself skips rows with an empty year.
        r.fromYear = rs.value(fromCol).isNull() ? 0 : rs.value(fromCol).toInt();
        r.toYear = rs.value(toCol).isNull() ? 9999 : rs.value(toCol).toInt();
        r.weight = rs.value(weightCol).isNull() ? 1.0 : rs.value(weightCol).toDouble();
        r.rule = ctx_.scrambler.fieldText(rs, ruleCol);
        rules.push_back(r);
    }
    return rules;
}

void HolidayRules::saveTicks(const QString& stateName, int stateId, const std::vector<FederalState>& states,
                             const std::vector<TickChange>& changes)
{
    {
        // The inner scope ends the transaction before the setting is written, so a throw from any
        // rule update leaves the setting unwritten too.
        Database::Transaction tx(ctx_.db);
        for (const TickChange& c : changes) {
            Recordset rs(ctx_.db, selectByIdSql(Tables::FeierTage) + QString::number(c.ruleId));
            // A rule deleted since the dialog was filled is skipped; the other changes are still
            // stored.
            if (rs.empty()) continue;
            const QString list = buildStateList(ctx_.scrambler.fieldText(rs, QStringLiteral("BundesLand")), c.ticked,
                                                stateId, states);
            const QString stored = ctx_.scrambler.scramble(list);
            rs.edit();
            // Logged before setValue, while the row still holds its old state list.
            ctx_.undo.logChange(c.ruleId, Tables::FeierTage, rs);
            rs.setValue(QStringLiteral("BundesLand"), stored);
            rs.update();
        }
        tx.commit();
    }
    // Written only after the commit, so the setting never names a state whose ticks failed to
    // store.
    ctx_.settings.write(kSection, kKey, stateName);
    rulesChanged();
}

int HolidayRules::saveRule(int id, const HolidayRuleInput& in, const QString& stateList)
{
    // Every text is scrambled before the transaction opens, so a text the scrambler refuses fails
    // before anything is written.
    auto& s = ctx_.scrambler;
    const QString name = s.scramble(in.name.trimmed());
    const QString states = s.scramble(stateList);
    const QString rule = s.scramble(in.rule.trimmed());
    // Inputs that passed checkHolidayRule parse; the fallbacks 0, 9999 and 1 match the defaults of
    // readAll.
    const int fromYear = yearOf(in.fromYear).value_or(0);
    const int toYear = yearOf(in.toYear).value_or(9999);
    const float weight = float(numberOf(in.weight).value_or(1.0));

    Database::Transaction tx(ctx_.db);
    // For a new rule, the WHERE clause 0 = 1 matches no row. The recordset gets the table's
    // columns to add to without reading any rule.
    Recordset rs(ctx_.db, id == 0 ? selectWhereSql(Tables::FeierTage) + QStringLiteral("0 = 1")
                                  : selectByIdSql(Tables::FeierTage) + QString::number(id));
    if (id == 0) {
        id = nextId(ctx_.db, Tables::FeierTage);
        rs.addNew();
        rs.setValue(0, id);
        ctx_.undo.logNew(id, Tables::FeierTage);
    } else {
        // A rule deleted meanwhile returns 0 before anything is written or committed.
        if (rs.empty()) return 0;
        rs.edit();
        ctx_.undo.logChange(id, Tables::FeierTage, rs);
    }
    rs.setValue(QStringLiteral("Name"), name);
    rs.setValue(QStringLiteral("Staat"), 0);
    rs.setValue(QStringLiteral("BundesLand"), states);
    rs.setValue(QStringLiteral("Abjahr"), fromYear);
    rs.setValue(QStringLiteral("BisJahr"), toYear);
    rs.setValue(QStringLiteral("Wertung"), weight);
    rs.setValue(QStringLiteral("Berechnung"), rule);
    rs.update();
    tx.commit();
    rulesChanged();
    return id;
}

bool HolidayRules::deleteRule(int id)
{
    Database::Transaction tx(ctx_.db);
    Recordset rs(ctx_.db, selectByIdSql(Tables::FeierTage) + QString::number(id));
    if (rs.empty()) return false;
    // Logged before the delete, while the recordset still holds the row to restore.
    ctx_.undo.logDelete(id, Tables::FeierTage, rs);
    rs.deleteCurrent();
    tx.commit();
    rulesChanged();
    return true;
}

void HolidayRules::rulesChanged() { ctx_.service<Holidays>().dropCache(); }

}  // namespace quorvan::calendar
