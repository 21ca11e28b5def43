/*
 * Moves absence rows between t_Gefehlt and AbsenceRecord or the dialog's AbsenceInput. Reads look
 * up the column positions once per recordset in AbsenceColumns and convert each row with readRow,
 * so empty fields become 0 or an invalid date. Saving first runs both amount texts through
 * parseAmount. Then, inside one transaction, the undo log's beginSave positions a recordset over
 * the pupil's day before the fields are set and updated. Deleting logs each row of the pupil's day
 * with the undo log before one DELETE removes them all.
 */
#include "calendar/AbsenceRecord.h"

#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/Recordset.h"

#include <QRegularExpression>

namespace quorvan::calendar {

namespace {

// A null field gives an invalid QDate.
QDate dateOf(const QVariant& v)
{
    return v.isNull() ? QDate() : v.toDate();
}

// A null amount reads as 0; other values go through a 64-bit integer and are narrowed to int.
int amountOf(const QVariant& v)
{
    return v.isNull() ? 0 : int(v.toLongLong());
}

}  // namespace

namespace {

// Column positions of a t_Gefehlt recordset, looked up once per recordset.
struct AbsenceColumns {
    // Each column is looked up by name once here, so readRow can fetch every row's fields by
    // position.
    explicit AbsenceColumns(const Recordset& rs)
        : id(rs.requiredFieldIndex(QStringLiteral("ID"))),
          pupil(rs.requiredFieldIndex(QStringLiteral("SchülerID"))),
          date(rs.requiredFieldIndex(QStringLiteral("Datum"))),
          whole(rs.requiredFieldIndex(QStringLiteral("Gefehlt"))),
          anfAmount(rs.requiredFieldIndex(QStringLiteral("AnfAnzahl"))),
          anfLessons(rs.requiredFieldIndex(QStringLiteral("AnfStd"))),
          anfExcused(rs.requiredFieldIndex(QStringLiteral("AnfEntschuldigt"))),
          anfOn(rs.requiredFieldIndex(QStringLiteral("AnfDatumEntschuldigtAm"))),
          anfText(rs.requiredFieldIndex(QStringLiteral("AnfText"))),
          anfReason(rs.requiredFieldIndex(QStringLiteral("AnfFehlGrundID"))),
          endAmount(rs.requiredFieldIndex(QStringLiteral("EndAnzahl"))),
          endLessons(rs.requiredFieldIndex(QStringLiteral("EndStd"))),
          endExcused(rs.requiredFieldIndex(QStringLiteral("EndEntschuldigt"))),
          endOn(rs.requiredFieldIndex(QStringLiteral("EndDatumEntschuldigtAm"))),
          endText(rs.requiredFieldIndex(QStringLiteral("EndText"))),
          endReason(rs.requiredFieldIndex(QStringLiteral("EndFehlGrundID")))
    {
    }
    int id, pupil, date, whole, anfAmount, anfLessons, anfExcused, anfOn, anfText, anfReason, endAmount, endLessons,
        endExcused, endOn, endText, endReason;
};

// Flag columns count as true for any nonzero value; amounts and dates go through amountOf and
// dateOf, so empty fields stay 0 or invalid.
AbsenceRecord readRow(const Recordset& rs, const AbsenceColumns& c)
{
    AbsenceRecord r;
    r.id = rs.value(c.id).toInt();
    r.pupilId = rs.value(c.pupil).toInt();
    r.date = dateOf(rs.value(c.date));
    r.wholeDay = rs.value(c.whole).toInt() != 0;
    r.anfAmount = amountOf(rs.value(c.anfAmount));
    r.anfLessons = rs.value(c.anfLessons).toInt() != 0;
    r.anfExcused = rs.value(c.anfExcused).toInt() != 0;
    r.anfExcusedOn = dateOf(rs.value(c.anfOn));
    r.anfText = rs.value(c.anfText).toString();
    r.anfReasonId = rs.value(c.anfReason).toInt();
    r.endAmount = amountOf(rs.value(c.endAmount));
    r.endLessons = rs.value(c.endLessons).toInt() != 0;
    r.endExcused = rs.value(c.endExcused).toInt() != 0;
    r.endExcusedOn = dateOf(rs.value(c.endOn));
    r.endText = rs.value(c.endText).toString();
    r.endReasonId = rs.value(c.endReason).toInt();
    return r;
}

}  // namespace

// Builds a fresh column lookup for one row; the loops over many rows reuse one AbsenceColumns
// instead.
AbsenceRecord absenceFromRow(const Recordset& rs) { return readRow(rs, AbsenceColumns(rs)); }

QString absenceOfDaySql(int pupilId, const QDate& day)
{
    return selectWhereSql(Tables::Gefehlt) + QStringLiteral("SchülerID = ") + QString::number(pupilId) +
           QStringLiteral(" AND Datum = ") + sqlDateLiteral(day) + QStringLiteral(" ORDER BY ID");
}

std::optional<AbsenceRecord> findAbsence(Database& db, int pupilId, const QDate& day)
{
    Recordset rs(db, absenceOfDaySql(pupilId, day));
    // With several rows for pupil and day, the one with the lowest ID is returned, since the query
    // orders by ID.
    if (rs.empty()) return std::nullopt;
    return absenceFromRow(rs);
}

std::vector<AbsenceRecord> readAbsencesOfPupil(Database& db, int pupilId)
{
    std::vector<AbsenceRecord> out;
    Recordset rs(db, selectWhereSql(Tables::Gefehlt) + QStringLiteral("SchülerID = ") + QString::number(pupilId) +
                         QStringLiteral(" ORDER BY Datum"));
    const AbsenceColumns columns(rs);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out.push_back(readRow(rs, columns));
    return out;
}

// The rows come ordered by pupil, date and ID, and each is appended to its pupil's vector, so
// every vector is in date order; pupils without absences get no key.
std::unordered_map<int, std::vector<AbsenceRecord>> readAbsencesOfClass(Database& db, int classId)
{
    std::unordered_map<int, std::vector<AbsenceRecord>> out;
    Recordset rs(db, selectWhereSql(Tables::Gefehlt) +
                         QStringLiteral("SchülerID IN (SELECT ID FROM t_Schüler WHERE KlassenID = ") +
                         QString::number(classId) + QStringLiteral(") ORDER BY SchülerID, Datum, ID"));
    const AbsenceColumns columns(rs);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        AbsenceRecord r = readRow(rs, columns);
        out[r.pupilId].push_back(std::move(r));
    }
    return out;
}

// Worked cases: empty or blank text gives Ok and 0; " 12 " gives Ok and 12; "+5" gives Ok and 5;
// "-3" gives Negative with -3 stored; "-0" gives Ok and 0; "1.5", "abc" or ten digits give
// NotANumber with 0. At most nine digits keeps toInt inside the int range.
AmountParse parseAmount(const QString& text, int* value)
{
    *value = 0;
    const QString t = text.trimmed();
    if (t.isEmpty()) return AmountParse::Ok;
    static const QRegularExpression number(QStringLiteral("^([+-]?)(\\d{1,9})$"));
    const auto m = number.match(t);
    if (!m.hasMatch()) return AmountParse::NotANumber;
    const int n = m.captured(2).toInt();
    if (m.captured(1) == QLatin1String("-") && n != 0) {
        *value = -n;
        return AmountParse::Negative;
    }
    *value = n;
    return AmountParse::Ok;
}

bool saveAbsence(AppContext& ctx, const AbsenceInput& in)
{
    int anf = 0;
    int end = 0;
    const AmountParse pa = parseAmount(in.anfAmountText, &anf);
    const AmountParse pe = parseAmount(in.endAmountText, &end);
    // Negative amounts are checked before non-numeric ones, so with "-3" in one field and "x" in
    // the other the negative message is the one shown.
    if (pa == AmountParse::Negative || pe == AmountParse::Negative) {
        ctx.platform.message(QString::fromUtf8(kMsgNegativeAmount));
        return false;
    }
    if (pa == AmountParse::NotANumber || pe == AmountParse::NotANumber) {
        ctx.platform.message(QString::fromUtf8(kMsgDigitsOnly));
        return false;
    }
    // Over eight lessons only shows a message; the save goes on with the amount as typed.
    if (in.anfLessons && anf > kMaxLessons) ctx.platform.message(QString::fromUtf8(kMsgMaxLessons));
    if (in.endLessons && end > kMaxLessons) ctx.platform.message(QString::fromUtf8(kMsgMaxLessons));

    Database::Transaction tx(ctx.db);
    Recordset rs(ctx.db, absenceOfDaySql(in.pupilId, in.day));
    // When beginSave declines, nothing is written and the transaction is left uncommitted.
    if (!ctx.undo.beginSave(rs)) return false;
    rs.setValue(QStringLiteral("SchülerID"), in.pupilId);
    rs.setValue(QStringLiteral("Datum"), in.day);
    rs.setValue(QStringLiteral("Gefehlt"), in.wholeDay ? 1 : 0);
    rs.setValue(QStringLiteral("AnfAnzahl"), anf);
    rs.setValue(QStringLiteral("AnfStd"), in.anfLessons ? 1 : 0);
    rs.setValue(QStringLiteral("AnfEntschuldigt"), in.anfExcused ? 1 : 0);
    rs.setValue(QStringLiteral("EndAnzahl"), end);
    rs.setValue(QStringLiteral("EndStd"), in.endLessons ? 1 : 0);
    rs.setValue(QStringLiteral("EndEntschuldigt"), in.endExcused ? 1 : 0);
    // Not excused: the day of the absence stands as the excuse day.
    rs.setValue(QStringLiteral("AnfDatumEntschuldigtAm"),
                in.anfExcused && in.anfExcusedOn.isValid() ? in.anfExcusedOn : in.day);
    rs.setValue(QStringLiteral("EndDatumEntschuldigtAm"),
                in.endExcused && in.endExcusedOn.isValid() ? in.endExcusedOn : in.day);
    rs.setValue(QStringLiteral("AnfText"), in.anfText);
    rs.setValue(QStringLiteral("EndText"), in.endText);
    rs.setValue(QStringLiteral("AnfFehlGrundID"), in.anfReasonId);
    rs.setValue(QStringLiteral("EndFehlGrundID"), in.endReasonId);
    // The row is updated before commit, so the write is part of the transaction opened above.
    rs.update();
    tx.commit();
    return true;
}

bool deleteAbsence(AppContext& ctx, int pupilId, const QDate& day)
{
    Database::Transaction tx(ctx.db);
    Recordset rs(ctx.db, absenceOfDaySql(pupilId, day));
    if (rs.empty()) return false;
    // Every record that goes is logged, so that undo can bring each one back.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) ctx.undo.logDelete(rs.value(0).toInt(), Tables::Gefehlt, rs);
    // One statement removes every row of the pupil on that day, the same rows the loop above
    // logged.
    ctx.db.execute(QStringLiteral("DELETE * FROM t_") + Tables::Gefehlt + QStringLiteral(" WHERE SchülerID = ") +
                   QString::number(pupilId) + QStringLiteral(" AND Datum = ") + sqlDateLiteral(day));
    tx.commit();
    return true;
}

}  // namespace quorvan::calendar
