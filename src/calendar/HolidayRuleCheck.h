#pragma once

// The check of a holiday rule before the rule editor stores it, and the reading
// of its inputs into stored values.

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvan::calendar {

// The editor's inputs as typed.
struct HolidayRuleInput {
    QString name;
    QString fromYear;  // "0000"
    QString toYear;    // "9999"
    QString weight;    // "1,0" or "1.0"
    QString rule;      // "25.12.", "#Ostern+39", "#BB"
};

inline constexpr const char* kMsgNoName = "Fehlende Bezeichnung des Feiertages.";
inline constexpr const char* kMsgFromYear = "Jahresangabe VON ist nicht numerisch.";
inline constexpr const char* kMsgToYear = "Jahresangabe BIS ist nicht numerisch.";
inline constexpr const char* kMsgWeight = "Wertung nicht numerisch.";
inline constexpr const char* kMsgBlanks = "Berechnung enthält Leerstellen.";
inline constexpr const char* kMsgEaster = "Osterformel enthält Fehler.";
inline constexpr const char* kMsgUnknownRule = "Berechnungsformel unbekannt.";
inline constexpr const char* kMsgNotSaved = "Daten wurden nicht gespeichert:";
inline constexpr const char* kTitleSaveError = "Fehler beim Speichern";

// The problems of the inputs, in the order they are reported; empty when the
// rule can be stored.
QStringList checkHolidayRule(const HolidayRuleInput& input);
// "Daten wurden nicht gespeichert:" with each problem on a line of its own.
QString refusalText(const QStringList& problems);

// Whether the rule text is one the holiday computation reads: day and month
// with the trailing dot ("25.12.", a day that exists in some year), "#BB", or
// "#Ostern" with an optional signed number of days.
bool isValidRuleText(const QString& rule);

// A year or weight as typed: a number with "," or "." as decimal sign, blanks
// around it allowed. Nothing when it is none.
std::optional<double> numberOf(const QString& text);
// A year as a whole number; nothing when it is no number or out of range.
std::optional<int> yearOf(const QString& text);

}  // namespace quorvan::calendar
