#pragma once

// The absence record t_Gefehlt (one per pupil and day) and the rules by which
// the absence dialog saves and deletes it.

#include <QDate>
#include <QString>

#include <optional>
#include <unordered_map>
#include <vector>

namespace quorvan {
class AppContext;
class Database;
class Recordset;
}  // namespace quorvan

namespace quorvan::calendar {

// One row of t_Gefehlt; empty fields read as 0 / "" / an invalid date.
struct AbsenceRecord {
    int id = 0;
    int pupilId = 0;
    QDate date;
    bool wholeDay = false;       // Gefehlt
    int anfAmount = 0;           // AnfAnzahl: late arrival
    bool anfLessons = false;     // AnfStd: 1 = 45-minute lessons, 0 = minutes
    bool anfExcused = false;     // AnfEntschuldigt (also for the whole day)
    QDate anfExcusedOn;          // AnfDatumEntschuldigtAm
    QString anfText;             // AnfText
    int anfReasonId = 0;         // AnfFehlGrundID
    int endAmount = 0;           // EndAnzahl: early departure
    bool endLessons = false;     // EndStd
    bool endExcused = false;     // EndEntschuldigt
    QDate endExcusedOn;          // EndDatumEntschuldigtAm
    QString endText;             // EndText
    int endReasonId = 0;         // EndFehlGrundID
};

// The current row of a recordset over t_Gefehlt.
AbsenceRecord absenceFromRow(const Recordset& rs);
// SQL of the record(s) of a pupil on a day.
QString absenceOfDaySql(int pupilId, const QDate& day);
// The first record of the pupil on that day.
std::optional<AbsenceRecord> findAbsence(Database& db, int pupilId, const QDate& day);
// All records of a pupil in the order of their days.
std::vector<AbsenceRecord> readAbsencesOfPupil(Database& db, int pupilId);
// The records of every pupil of a class in one read, per pupil ordered by date.
std::unordered_map<int, std::vector<AbsenceRecord>> readAbsencesOfClass(Database& db, int classId);

// Amount fields: digits only. Empty text is 0.
enum class AmountParse { Ok, Negative, NotANumber };
AmountParse parseAmount(const QString& text, int* value);

// The dialog's inputs as they stand when saving.
struct AbsenceInput {
    int pupilId = 0;
    QDate day;
    bool wholeDay = false;
    QString anfAmountText;
    bool anfLessons = false;
    bool anfExcused = false;
    QDate anfExcusedOn;
    QString anfText;
    int anfReasonId = 0;
    QString endAmountText;
    bool endLessons = false;
    bool endExcused = false;
    QDate endExcusedOn;
    QString endText;
    int endReasonId = 0;
};

inline constexpr const char* kMsgNegativeAmount = "Negative Verpätungen sind nicht möglich!";
inline constexpr const char* kMsgMaxLessons = "Die maximale Stundenanzahl ist auf 8 begrenzt";
inline constexpr const char* kMsgDigitsOnly = "Bitte geben Sie als Anzahl nur Ziffern ein!";
inline constexpr int kMaxLessons = 8;

// The save of the absence dialog: checks the amounts (a negative or non-numeric
// amount refuses the save with a message; more than 8 lessons only warns), then
// finds or starts the record of pupil and day with BeginSave and writes it, all
// in one transaction. True when the record was stored.
bool saveAbsence(AppContext& ctx, const AbsenceInput& input);

// Logs the removal of the pupil's record of that day and deletes every record of
// that pupil and day. False when there was none.
bool deleteAbsence(AppContext& ctx, int pupilId, const QDate& day);

}  // namespace quorvan::calendar

namespace quorvan {
// The names as code written before the subsystem had its own namespace uses them.
using calendar::AbsenceRecord;
}  // namespace quorvan
