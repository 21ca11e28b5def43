/*
 * Answers, for a date, the weight and name of a holiday in the selected federal state.
 * prepareHolidayYear builds one year's list from the rules of t_FeierTage, using
 * evaluateHolidayRule for each rule's day and stateListIncludes for its states. The list is kept
 * until the year, the connection or the connection's SQLite change count differs. The state ID is
 * looked up from the settings on first use and kept until dropCache.
 */
#include "Holidays.h"

#include "AppContext.h"
#include "DataAccess.h"
#include "Recordset.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace quorvan {

QDate computeEasterSunday(int year)
{
    // m and n are Gauss's century constants. Example for 2024: a = 10, d = (190 + 24) mod 30 = 4,
    // e = (0 + 4 + 24 + 5) mod 7 = 5, and s = 9, so Easter Sunday is 22 + 9 = 31 March.
    const int m = year >= 1900 ? 24 : year >= 1700 ? 23 : 0;
    const int n = year >= 2100 ? 6 : year >= 1900 ? 5 : year >= 1800 ? 4 : year >= 1700 ? 3 : 0;
    // Non-negative remainders also for years before the common era.
    auto mod = [](int a, int b) { return ((a % b) + b) % b; };
    const int a = mod(year, 19);
    const int d = mod(19 * a + m, 30);
    const int e = mod(2 * mod(year, 4) + 4 * mod(year, 7) + 6 * d + n, 7);
    const int s = d + e;
    if (s > 9) {
        int day = s - 9;
        // The two exceptions of Gauss's rule: 26 April becomes 19 April, and 25 April becomes 18
        // April when d = 28 and a > 10.
        if (day == 26)
            day = 19;
        else if (day == 25 && d == 28 && a > 10)
            day = 18;
        return QDate(year, 4, day);
    }
    return QDate(year, 3, s + 22);
}

QDate computeBussUndBettag(int year)
{
    const QDate christmas(year, 12, 25);
    // Days back from Christmas Day to the Sunday before it: Monday 1 ... Sunday 7.
    const int k = christmas.dayOfWeek();
    // Example 2024: 25 December is a Wednesday (k = 3). Going back reaches Sunday 22 December, and
    // 32 days more reaches Wednesday 20 November.
    return christmas.addDays(-k - 32);
}

namespace {

// The number a text begins with, sign included; 0 when it begins with none.
int leadingNumber(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?\\d+"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return 0;
    bool ok = false;
    const int v = m.captured(0).toInt(&ok);
    return ok ? v : 0;
}

}  // namespace

std::optional<QDate> evaluateHolidayRule(const QString& rule, int year, const QDate& easterSunday)
{
    const QString text = rule.trimmed();
    // Day and month with the trailing dot: the text followed by the year is a date.
    static const QRegularExpression dayMonth(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
    // The year is appended padded to four digits, so "25.12." becomes "25.12.2024". An impossible
    // day such as "29.02." in 2023 fails isValid and matches neither of the forms below, giving
    // nothing.
    const auto m = dayMonth.match(text + QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')));
    if (m.hasMatch()) {
        const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        if (d.isValid()) return d;
    }
    if (text.contains(QLatin1String("#Ostern"), Qt::CaseInsensitive))
        return easterSunday.addDays(leadingNumber(text.mid(7).trimmed()));
    if (text.contains(QLatin1String("#BB"), Qt::CaseInsensitive)) return computeBussUndBettag(year);
    return std::nullopt;
}

bool stateListIncludes(const QString& stateList, int stateId)
{
    const QString list = stateList.trimmed();
    if (list.isEmpty()) return true;
    const QString padded = QLatin1Char(';') + list + QLatin1Char(';');
    return padded.contains(QLatin1Char(';') + QString::number(stateId) + QLatin1Char(';'), Qt::CaseInsensitive);
}

Holidays::Holidays(AppContext& ctx) : ctx_(ctx) {}

void Holidays::lookUpState()
{
    QString name = ctx_.settings.read(QStringLiteral("Program"), QStringLiteral("Bundesland")).trimmed();
    if (name.isEmpty()) name = QStringLiteral("Nordrhein-Westfalen");
    QString scrambled;
    try {
        scrambled = ctx_.scrambler.scramble(name);
    } catch (const InvalidCharacter&) {
        return;  // a name that cannot be stored cannot be in the table either
    }
    Recordset rs(ctx_.db, QStringLiteral("SELECT ID FROM t_") + Tables::Bundesland + QStringLiteral(" WHERE Name = ") +
                              sqlQuote(scrambled));
    // When no row matches, selectedStateId_ stays 0, so only blank lists match and the next
    // prepared year looks the state up again.
    if (!rs.empty()) selectedStateId_ = rs.value(0).toInt();
}

void Holidays::dropCache()
{
    haveYear_ = false;
    selectedStateId_ = 0;
}

void Holidays::prepareHolidayYear(int year)
{
    sqlite3* const connection = ctx_.db.handle();
    // Any write on this connection raises the change count, so an edited or undone rule makes the
    // next question rebuild the list. Without a connection the count is -1.
    const long long changes = connection ? sqlite3_total_changes64(connection) : -1;
    if (haveYear_ && year == cachedYear_ && connection == preparedOn_ && changes == preparedAtChange_) return;
    haveYear_ = true;
    preparedOn_ = connection;
    preparedAtChange_ = changes;
    cachedYear_ = year;
    if (selectedStateId_ == 0) lookUpState();
    easter_ = computeEasterSunday(year);

    list_.clear();
    Recordset rs(ctx_.db, selectAllSql(Tables::FeierTage));
    auto column = [&rs](const char* name) { return rs.requiredFieldIndex(QLatin1String(name)); };
    const int fromCol = column("Abjahr"), toCol = column("BisJahr"), statesCol = column("BundesLand"),
              ruleCol = column("Berechnung"), weightCol = column("Wertung"), nameCol = column("Name");
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QVariant from = rs.value(fromCol);
        const QVariant to = rs.value(toCol);
        // Rows with an empty year are skipped, so such a rule holds in no year here.
        if (from.isNull() || to.isNull()) continue;
        if (!(from.toInt() <= year && year <= to.toInt())) continue;
        if (!stateListIncludes(ctx_.scrambler.fieldText(rs, statesCol), selectedStateId_)) continue;
        const auto date = evaluateHolidayRule(ctx_.scrambler.fieldText(rs, ruleCol), year, easter_);
        if (!date) continue;
        // Entries keep table order. entryOf returns the first one of a day, and its pointer stays
        // valid until the list is rebuilt.
        list_.push_back({*date, rs.value(weightCol).toFloat(), ctx_.scrambler.fieldText(rs, nameCol).trimmed()});
    }
}

const HolidayEntry* Holidays::entryOf(const QDate& date)
{
    if (!date.isValid()) return nullptr;
    prepareHolidayYear(date.year());
    for (const auto& e : list_)
        if (e.date == date) return &e;
    return nullptr;
}

float Holidays::getHolidayWeight(const QDate& date)
{
    const HolidayEntry* e = entryOf(date);
    return e ? e->weight : 0.0f;
}

QString Holidays::getHolidayName(const QDate& date)
{
    const HolidayEntry* e = entryOf(date);
    return e ? e->name : QString();
}

}  // namespace quorvan
