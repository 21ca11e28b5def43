// The holiday rule editors without a window: BuildStateList, the rule check,
// and storing rules with their undo entries, checked through the holiday
// computation itself.

#include "CalendarFixture.h"

#include "calendar/HolidayRuleCheck.h"
#include "calendar/HolidayRules.h"
#include "calendar/HolidayStateList.h"
#include "calendar/Holidays.h"
#include "core/DataAccess.h"
#include "core/Recordset.h"

#include <gtest/gtest.h>

using namespace quorvan;
using namespace quorvan::calendar;
using quorvan::test::CalendarFixture;

namespace {

// Builds states with ids 1 to 16, named "Land n", so the state list cases do not depend on the
// database.
std::vector<FederalState> sixteenStates()
{
    std::vector<FederalState> states;
    for (int i = 1; i <= 16; ++i) states.push_back({i, QStringLiteral("Land %1").arg(i)});
    return states;
}

}  // namespace

// buildStateList adds or removes one state id in a stored list. A blank means all states, so
// unticking expands it to every other id, each followed by ";". Ticking appends ";id" unless the
// id is already there. Removing drops every whole token equal to the id. When nothing is left, the
// result is ";". An id that is not among the states leaves the text unchanged.
TEST(BuildStateListTest, Cases)
{
    const auto states = sixteenStates();
    const struct {
        const char* text;
        bool ticked;
        int state;
        const char* result;
    } cases[] = {
        {"1;2;14;", false, 2, ";1;14;"},   // Hl. Drei Könige unticked in Bayern
        {"13", true, 10, "13;10"},          // Buß- und Bettag ticked in Nordrhein-Westfalen
        {" ", false, 10, "1;2;3;4;5;6;7;8;9;11;12;13;14;15;16;"},  // Neujahr unticked
        {"1;2;14;", true, 2, "1;2;14;"},    // already in the list
        {"1;2;14;", false, 5, "1;2;14;"},   // not in the list
        {"1;2;14;", false, 99, "1;2;14;"},  // a state that is not in the list of states
        {"10", false, 10, ";"},             // the only state unticked: holds in no state
        {";10;", false, 10, ";"},
        {";", true, 5, ";5"},               // a rule of no state ticked again
        {";", false, 5, ";"},
        {"10;10", false, 10, ";"},          // every mention goes
        {"1;12;", false, 1, ";12;"},        // "1" is not "12"
    };
    // The text streamed after EXPECT_EQ names the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(buildStateList(QString::fromUtf8(c.text), c.ticked, c.state, states), QString::fromUtf8(c.result))
            << c.text << " " << c.ticked << " " << c.state;
    // A list of one state: unticking the rule that held everywhere leaves no state.
    EXPECT_EQ(buildStateList(QStringLiteral(" "), false, 3, {{3, QStringLiteral("Berlin")}}), QStringLiteral(";"));
}

// stateListIncludes finds no id in kNoStateList, not even 0. It finds every id in a blank, and it
// matches whole tokens, for example 14 in ";1;14;".
TEST(BuildStateListTest, TheComputationReadsNoStateAsNoState)
{
    for (int state : {0, 1, 10, 16}) EXPECT_FALSE(stateListIncludes(kNoStateList, state));
    EXPECT_TRUE(stateListIncludes(QStringLiteral(" "), 10));
    EXPECT_TRUE(stateListIncludes(QStringLiteral(";1;14;"), 14));
}

// editorStateList takes the ids moved in and the count of states left out. With nothing left out
// it gives a blank, whatever the ids and their order. With no ids it gives kNoStateList. Otherwise
// each id is followed by ";". splitStates divides the states in their own order.
TEST(BuildStateListTest, RuleEditorLists)
{
    const auto states = sixteenStates();
    EXPECT_EQ(editorStateList({1, 2, 14}, 13), QStringLiteral("1;2;14;"));
    EXPECT_EQ(editorStateList({}, 16), kNoStateList);     // every state moved out
    EXPECT_EQ(editorStateList({3, 1}, 0), QStringLiteral(" "));  // none left out: all states

    const StateSplit all = splitStates(QStringLiteral(" "), states);
    EXPECT_EQ(all.holds.size(), 16u);
    EXPECT_TRUE(all.others.empty());
    const StateSplit none = splitStates(kNoStateList, states);
    EXPECT_TRUE(none.holds.empty());
    const StateSplit some = splitStates(QStringLiteral(";1;14;"), states);
    ASSERT_EQ(some.holds.size(), 2u);
    EXPECT_EQ(some.holds[1].id, 14);
    EXPECT_EQ(some.others.size(), 14u);
}

// Each rule text is wrapped in otherwise valid fields, so any problem comes from the rule alone
// and is expected as a single message. #Ostern and #BB are accepted in any case and with or
// without a sign. Blanks inside a rule get their own message, while blanks around it are allowed.
// A day needs its trailing dot and a real day: 29.02. passes, 31.02. fails.
TEST(HolidayRuleCheckTest, RuleTexts)
{
    const struct {
        const char* rule;
        const char* problem;  // nullptr: valid
    } cases[] = {
        {"#Ostern+39", nullptr},
        {"#Ostern-48", nullptr},
        {"#Ostern", nullptr},
        {"#ostern+1", nullptr},
        {"#Ostern5", nullptr},
        {"#BB", nullptr},
        {"#bb", nullptr},
        {"01.05.", nullptr},
        {"25.12.", nullptr},
        {"29.02.", nullptr},
        {"  25.12.  ", nullptr},
        {"#Ostern+x", kMsgEaster},
        {"#Ostern+", kMsgEaster},
        {"#Ostern-1x", kMsgEaster},
        {"Ostern", kMsgUnknownRule},
        {"#Ostern +1", kMsgBlanks},
        {"24.12", kMsgUnknownRule},       // no trailing dot: the computation finds no day
        {"25.12.2024", kMsgUnknownRule},  // a whole date: likewise
        {"31.02.", kMsgUnknownRule},
        {"", kMsgUnknownRule},
    };
    for (const auto& c : cases) {
        const QStringList problems =
            checkHolidayRule({QStringLiteral("Feiertag"), QStringLiteral("0000"), QStringLiteral("9999"),
                              QStringLiteral("1"), QString::fromUtf8(c.rule)});
        // nullptr in the table means the rule must give no problem at all.
        if (c.problem)
            EXPECT_EQ(problems, QStringList{QString::fromUtf8(c.problem)}) << c.rule;
        else
            EXPECT_TRUE(problems.isEmpty()) << c.rule << ": " << problems.join(QLatin1Char('|')).toStdString();
    }
}

// checkHolidayRule reports every problem at once, in the order name, from year, to year, weight,
// rule. refusalText puts a heading first and joins the lines with CRLF, with none at the end.
TEST(HolidayRuleCheckTest, ProblemsReportedTogetherInOrder)
{
    const QStringList two = checkHolidayRule({QStringLiteral("  "), QStringLiteral("abc"), QStringLiteral("9999"),
                                              QStringLiteral("1"), QStringLiteral("#BB")});
    EXPECT_EQ(two, (QStringList{QString::fromUtf8(kMsgNoName), QString::fromUtf8(kMsgFromYear)}));
    EXPECT_EQ(refusalText(two), QStringLiteral("Daten wurden nicht gespeichert:\r\nFehlende Bezeichnung des "
                                               "Feiertages.\r\nJahresangabe VON ist nicht numerisch."));

    const QStringList all = checkHolidayRule(
        {QString(), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), QStringLiteral("Ostern")});
    EXPECT_EQ(all, (QStringList{QString::fromUtf8(kMsgNoName), QString::fromUtf8(kMsgFromYear),
                                QString::fromUtf8(kMsgToYear), QString::fromUtf8(kMsgWeight),
                                QString::fromUtf8(kMsgUnknownRule)}));
    // Either decimal sign for the weight; a year beyond the whole numbers is none.
    EXPECT_TRUE(checkHolidayRule({QStringLiteral("a"), QStringLiteral("1990"), QStringLiteral("9999"),
                                  QStringLiteral("0,5"), QStringLiteral("24.12.")})
                    .isEmpty());
    // numberOf accepts a point, just as the check accepts "0,5" with a comma.
    EXPECT_EQ(*numberOf(QStringLiteral("0.5")), 0.5);
    EXPECT_FALSE(yearOf(QStringLiteral("99999999999")));
}

// chooseState writes the setting and drops the cache, so the next holiday() call sees the new
// state. states() reads the states from the database.
class HolidayRulesTest : public CalendarFixture {
protected:
    void chooseState(const QString& name)
    {
        ctx().settings.write(QStringLiteral("Program"), QStringLiteral("Bundesland"), name);
        ctx().service<Holidays>().dropCache();
    }
    QString holiday(const QDate& d) { return ctx().service<Holidays>().getHolidayName(d); }
    std::vector<FederalState> states() { return readFederalStates(ctx()); }
};

// In the default data, rules[1] is Hl. Drei Könige and its state list needs trimming.
// stateIdOfName ignores case and returns 0 for an unknown name.
TEST_F(HolidayRulesTest, ReadsTheDefaultRulesAndStates)
{
    const auto rules = HolidayRules(ctx()).readAll();
    ASSERT_EQ(rules.size(), 19u);
    EXPECT_EQ(rules[1].name, QStringLiteral("Hl. Drei Könige"));
    EXPECT_EQ(rules[1].states.trimmed(), QStringLiteral("1;2;14;"));
    EXPECT_EQ(rules[11].fromYear, 1954);
    EXPECT_EQ(rules[15].weight, 0.5);
    const auto s = states();
    ASSERT_EQ(s.size(), 16u);
    EXPECT_EQ(stateIdOfName(s, QStringLiteral("nordrhein-westfalen")), 10);
    EXPECT_EQ(stateIdOfName(s, QStringLiteral("Atlantis")), 0);
}

// The undo log counts entries by their first piece (LFD 0): an encrypted row image takes several rows.
TEST_F(HolidayRulesTest, UntickingTheOnlyStateHoldsNowhere)
{
    // Rosenmontag holds in Nordrhein-Westfalen only ("10").
    chooseState(QStringLiteral("Nordrhein-Westfalen"));
    // saveTicks takes the state name, the state id, the states and pairs of rule id and tick. Here
    // rule 3, Rosenmontag, is unticked for state 10.
    EXPECT_EQ(holiday(QDate(2024, 2, 12)), QStringLiteral("Rosenmontag"));
    HolidayRules(ctx()).saveTicks(QStringLiteral("Nordrhein-Westfalen"), 10, states(), {{3, false}});
    EXPECT_TRUE(holiday(QDate(2024, 2, 12)).isEmpty());  // at once, without a new start
    chooseState(QStringLiteral("Bayern"));
    EXPECT_TRUE(holiday(QDate(2024, 2, 12)).isEmpty());  // and not in every other state
    // Exactly one undo entry of kind 2 is written for the rule.
    EXPECT_EQ(countRows(QStringLiteral("SELECT * FROM t_LOG WHERE KZ = 2 AND Tabelle = 'FeierTage' AND LFD = 0")), 1);

    // Undo brings the rule back for Nordrhein-Westfalen.
    ctx().undo.undoLast();
    chooseState(QStringLiteral("Nordrhein-Westfalen"));
    EXPECT_EQ(holiday(QDate(2024, 2, 12)), QStringLiteral("Rosenmontag"));
}

// 999 is no rule, and the only undo entries are the two for rules 2 and 15. The stored state
// becomes Bayern. The ticks change only Bayern's lists: Baden-Württemberg keeps Hl. Drei Könige,
// and Buß- und Bettag on 20 Nov 2024 now holds in Bayern.
TEST_F(HolidayRulesTest, TicksOfSeveralRulesAreOneTransactionAndTheStateIsStored)
{
    chooseState(QStringLiteral("Bayern"));
    EXPECT_EQ(holiday(QDate(2024, 1, 6)), QStringLiteral("Hl. Drei Könige"));
    HolidayRules(ctx()).saveTicks(QStringLiteral("Bayern"), 2, states(), {{2, false}, {15, true}, {999, true}});
    EXPECT_EQ(ctx().settings.read(QStringLiteral("Program"), QStringLiteral("Bundesland")), QStringLiteral("Bayern"));
    EXPECT_TRUE(holiday(QDate(2024, 1, 6)).isEmpty());
    EXPECT_EQ(holiday(QDate(2024, 11, 20)), QStringLiteral("Buß- und Bettag"));
    chooseState(QStringLiteral("Baden-Württemberg"));
    EXPECT_EQ(holiday(QDate(2024, 1, 6)), QStringLiteral("Hl. Drei Könige"));
    EXPECT_EQ(countRows(QStringLiteral("SELECT * FROM t_LOG WHERE Tabelle = 'FeierTage' AND LFD = 0")), 2);
    chooseState(QStringLiteral("Bayern"));

    // A failing write takes back every rule of the save, and the state stays.
    ctx().db.executeRaw(QStringLiteral("CREATE TRIGGER stop BEFORE UPDATE ON t_FeierTage WHEN NEW.ID = 15 "
                                       "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    EXPECT_THROW(HolidayRules(ctx()).saveTicks(QStringLiteral("Sachsen"), 13, states(), {{1, false}, {15, false}}),
                 DbError);
    EXPECT_EQ(ctx().settings.read(QStringLiteral("Program"), QStringLiteral("Bundesland")), QStringLiteral("Bayern"));
    chooseState(QStringLiteral("Sachsen"));
    EXPECT_EQ(holiday(QDate(2024, 1, 1)), QStringLiteral("Neujahr"));
    EXPECT_EQ(countRows(QStringLiteral("SELECT * FROM t_LOG WHERE Tabelle = 'FeierTage' AND LFD = 0")), 2);
}

// saveRule with id 14 overwrites that rule. Note the weight "1,0". An empty list of moved-in
// states stores kNoStateList, so the rule holds in no state.
TEST_F(HolidayRulesTest, EveryStateMovedOutHoldsNowhere)
{
    chooseState(QStringLiteral("Nordrhein-Westfalen"));
    const HolidayRuleInput allSaints{QStringLiteral("Allerheiligen"), QStringLiteral("0000"), QStringLiteral("9999"),
                                     QStringLiteral("1,0"), QStringLiteral("01.11.")};
    HolidayRules(ctx()).saveRule(14, allSaints, editorStateList({}, 16));
    EXPECT_TRUE(holiday(QDate(2024, 11, 1)).isEmpty());
    chooseState(QStringLiteral("Bremen"));
    EXPECT_TRUE(holiday(QDate(2024, 11, 1)).isEmpty());
    // Every state moved back: a blank, all states.
    std::vector<int> all;
    for (const auto& s : states()) all.push_back(s.id);
    HolidayRules(ctx()).saveRule(14, allSaints, editorStateList(all, 0));
    EXPECT_EQ(holiday(QDate(2024, 11, 1)), QStringLiteral("Allerheiligen"));
}

// saveRule with id 0 inserts a rule and returns its new id, 20. The years bound it: 2024 counts,
// 2031 does not. The weight reads 0.5 and the rule text is stored trimmed.
TEST_F(HolidayRulesTest, NewAndDeletedRulesWithUndo)
{
    chooseState(QStringLiteral("Nordrhein-Westfalen"));
    HolidayRules rules(ctx());
    const int id = rules.saveRule(0, {QStringLiteral("Stadtfest"), QStringLiteral("2020"), QStringLiteral("2030"),
                                      QStringLiteral("0,5"), QStringLiteral("  15.08. ")},
                                  QStringLiteral("10;"));
    EXPECT_EQ(id, 20);
    EXPECT_EQ(holiday(QDate(2024, 8, 15)), QStringLiteral("Stadtfest"));
    EXPECT_FLOAT_EQ(ctx().service<Holidays>().getHolidayWeight(QDate(2024, 8, 15)), 0.5f);
    EXPECT_TRUE(holiday(QDate(2031, 8, 15)).isEmpty());
    EXPECT_EQ(rules.readAll().back().rule, QStringLiteral("15.08."));
    ctx().undo.undoLast();  // the new rule goes again
    EXPECT_TRUE(holiday(QDate(2024, 8, 15)).isEmpty());

    // deleteRule returns true when it removes the rule and false once the rule is already gone.
    // Undo reverses the first delete.
    EXPECT_TRUE(rules.deleteRule(6));  // Ostermontag
    EXPECT_TRUE(holiday(QDate(2024, 4, 1)).isEmpty());
    EXPECT_FALSE(rules.deleteRule(6));
    ctx().undo.undoLast();
    EXPECT_EQ(holiday(QDate(2024, 4, 1)), QStringLiteral("Ostermontag"));
}
