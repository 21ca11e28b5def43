/*
 * Checks the texts of a holiday rule: name, from-year, to-year, weight and the rule itself. A rule
 * is a day and month with trailing dots, "#BB", or "#Ostern" with an optional signed offset.
 * isValidRuleText answers yes or no. checkHolidayRule gathers one message for each failed field,
 * and refusalText joins those messages below the not-saved line.
 */
#include "calendar/HolidayRuleCheck.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace quorvan::calendar {

namespace {

// Day and month with the trailing dot, the form the computation completes with
// the year; 29 February counts (it exists in leap years).
bool isDayMonth(const QString& rule)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.$"));
    const auto m = re.match(rule);
    // The year 2000 is a leap year, so "29.2." passes, while "31.4." fails.
    return m.hasMatch() && QDate(2000, m.captured(2).toInt(), m.captured(1).toInt()).isValid();
}

bool startsWithEaster(const QString& rule) { return rule.startsWith(QLatin1String("#Ostern"), Qt::CaseInsensitive); }

// After "#Ostern": nothing, a character that is no sign, or a sign with a whole number.
bool isValidEasterRest(const QString& rest)
{
    if (rest.isEmpty()) return true;
    // Any rest that does not start with a sign is accepted as it is.
    if (rest[0] != QLatin1Char('+') && rest[0] != QLatin1Char('-')) return true;
    // The sign must be followed by one to five digits and nothing else.
    static const QRegularExpression re(QStringLiteral("^[+-]\\d{1,5}$"));
    return re.match(rest).hasMatch();
}

}  // namespace

std::optional<double> numberOf(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // A comma counts as the decimal point, and the C locale keeps the parse independent of the
    // system locale.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int> yearOf(const QString& text)
{
    const auto v = numberOf(text);
    if (!v) return std::nullopt;
    // The number is rounded to the nearest whole year, and values outside the int range are
    // refused.
    const double r = std::round(*v);
    if (r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max()) return std::nullopt;
    return int(r);
}

bool isValidRuleText(const QString& ruleText)
{
    const QString rule = ruleText.trimmed();
    // Blanks at the ends are trimmed, but any inner blank refuses the rule.
    if (rule.contains(QLatin1Char(' '))) return false;
    if (isDayMonth(rule) || rule.compare(QLatin1String("#BB"), Qt::CaseInsensitive) == 0) return true;
    // mid(7) skips the seven characters of "#Ostern".
    return startsWithEaster(rule) && isValidEasterRest(rule.mid(7));
}

QStringList checkHolidayRule(const HolidayRuleInput& in)
{
    QStringList problems;
    if (in.name.trimmed().isEmpty()) problems << QString::fromUtf8(kMsgNoName);
    if (!yearOf(in.fromYear)) problems << QString::fromUtf8(kMsgFromYear);
    if (!yearOf(in.toYear)) problems << QString::fromUtf8(kMsgToYear);
    const auto weight = numberOf(in.weight);
    // The weight must be a number whose magnitude fits a float.
    if (!weight || std::fabs(*weight) > std::numeric_limits<float>::max()) problems << QString::fromUtf8(kMsgWeight);

    const QString rule = in.rule.trimmed();
    // The rule is checked in the same order as in isValidRuleText, but here each failure gets its
    // own message.
    if (rule.contains(QLatin1Char(' ')))
        problems << QString::fromUtf8(kMsgBlanks);
    else if (isDayMonth(rule) || rule.compare(QLatin1String("#BB"), Qt::CaseInsensitive) == 0)
        ;
    else if (startsWithEaster(rule)) {
        if (!isValidEasterRest(rule.mid(7))) problems << QString::fromUtf8(kMsgEaster);
    } else
        problems << QString::fromUtf8(kMsgUnknownRule);
    return problems;
}

QString refusalText(const QStringList& problems)
{
    QString text = QString::fromUtf8(kMsgNotSaved);
    // Each problem goes on its own line, separated by CR LF.
    for (const QString& p : problems) text += QStringLiteral("\r\n") + p;
    return text;
}

}  // namespace quorvan::calendar
