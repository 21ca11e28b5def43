#pragma once

// basFeierTage: public holidays of the selected federal state, computed per year
// from the rules of t_FeierTage. One instance lives for the program run
// (ctx.service<Holidays>()); it looks the state up once and keeps one year.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace quorvan {

class AppContext;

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
    QDate easter_;
    std::vector<HolidayEntry> list_;
};

}  // namespace quorvan
