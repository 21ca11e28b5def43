#pragma once

// basFeierTage: public holidays of the selected federal state, computed per year
// from the rules of t_FeierTage. One instance lives for the program run
// (ctx.service<Holidays>()); it looks the state up once and keeps one year.
// A year is prepared again when the connection has written since (a rule may
// have changed, by an editor or by undo).

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace quorvan {
class AppContext;
}  // namespace quorvan

namespace quorvan::calendar {

struct HolidayEntry {
    QDate date;
    float weight = 0.0f;  // 1 whole free day, 0.5 half a day
    QString name;
};

// Easter Sunday by Gauss's rule (exact for 1700-2199; later years use the
// constants of the 2100s).
QDate computeEasterSunday(int year);
// Buss- und Bettag: the Wednesday 32 days before the last Sunday before 25 December.
QDate computeBussUndBettag(int year);

// The day a rule text ("25.12.", "#Ostern+39", "#BB") gives in the year; nothing
// for a text of none of these forms or an invalid day.
std::optional<QDate> evaluateHolidayRule(const QString& rule, int year, const QDate& easterSunday);
// Whether a state list such as "1;2;14;" (blank: all states) includes the state.
bool stateListIncludes(const QString& stateList, int stateId);
// The state list of a rule that holds in no state: a list without any state ID.
// Blank stays "all states"; every version of the computation reads this as
// matching no state.
inline const QString kNoStateList = QStringLiteral(";");

class Holidays {
public:
    explicit Holidays(AppContext& ctx);

    // PrepareHolidayYear: makes the list hold the given year (nothing to do when
    // it holds it already).
    void prepareHolidayYear(int year);
    // GetHolidayWeight: weight of the first holiday of that day, 0 when none.
    float getHolidayWeight(const QDate& date);
    float getHolidayWeight(const QDateTime& dateTime) { return getHolidayWeight(dateTime.date()); }
    // GetHolidayName: name of the first holiday of that day, "" when none.
    QString getHolidayName(const QDate& date);
    QString getHolidayName(const QDateTime& dateTime) { return getHolidayName(dateTime.date()); }

    // Forgets the state and the year: the next question reads the settings file
    // and the rules again (after the state or the rules were changed).
    void dropCache();

    int selectedStateId() const { return selectedStateId_; }
    int cachedYear() const { return cachedYear_; }  // 0 before the first question
    QDate easterSunday() const { return easter_; }
    const std::vector<HolidayEntry>& holidayList() const { return list_; }

private:
    void lookUpState();
    const HolidayEntry* entryOf(const QDate& date);

    AppContext& ctx_;
    int selectedStateId_ = 0;
    int cachedYear_ = 0;
    bool haveYear_ = false;
    const void* preparedOn_ = nullptr;  // the connection and its change count when
    long long preparedAtChange_ = -1;   // the year was prepared
    QDate easter_;
    std::vector<HolidayEntry> list_;
};

}  // namespace quorvan::calendar

namespace quorvan {
// The names as code written before the subsystem had its own namespace uses them.
using calendar::Holidays;
}  // namespace quorvan
