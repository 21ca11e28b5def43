/*
 * Reads, creates, changes and deletes calendar entries in t_Event through recordsets on the
 * context's database. Chosen days are first turned into runs by consecutiveRuns, and saveNewEvents
 * writes each run as one row. findEventOfDay, changeEventOfDay and deleteEventOfDay all locate a
 * day's entry through the same SQL from eventOfDaySql, so they agree on which entry a day has.
 * Each writing function checks its input before it opens a Database::Transaction. It logs to
 * ctx.undo before the row is changed and commits only at the end.
 */
#include "CalendarEvents.h"

#include "AbsenceRecord.h"
#include "AppContext.h"
#include "DataAccess.h"
#include "Recordset.h"

#include <algorithm>

namespace quorvan {

namespace {

// A null field gives a default, invalid QDate, which callers can test with isValid.
QDate dateOf(const QVariant& v)
{
    return v.isNull() ? QDate() : v.toDate();
}

const QString kDayFormat = QStringLiteral("dd.MM.yyyy");

struct Amounts {
    int anf = 0;
    int end = 0;
};

// Digits only; anything else refuses the save with a message.
bool readAmounts(AppContext& ctx, const EventInput& in, Amounts* out)
{
    // Both texts must parse. One message covers either one failing, and false makes the caller
    // refuse the save.
    if (parseAmount(in.anfAmountText, &out->anf) != AmountParse::Ok ||
        parseAmount(in.endAmountText, &out->end) != AmountParse::Ok) {
        ctx.platform.message(QString::fromUtf8(kMsgDigitsOnly));
        return false;
    }
    return true;
}

void writeUnitsAndAmounts(Recordset& rs, const EventInput& in, const Amounts& a)
{
    // The unit flags are stored as 1 or 0, and the amounts as readAmounts already parsed them.
    rs.setValue(QStringLiteral("AnfStd"), in.anfLessons ? 1 : 0);
    rs.setValue(QStringLiteral("AnfAnzahl"), a.anf);
    rs.setValue(QStringLiteral("EndStd"), in.endLessons ? 1 : 0);
    rs.setValue(QStringLiteral("EndAnzahl"), a.end);
}

}  // namespace

EventRecord eventFromRow(Scrambler& scrambler, const Recordset& rs)
{
    EventRecord e;
    e.id = rs.value(QStringLiteral("ID")).toInt();
    // The stored name is unscrambled and then trimmed, so stored padding never reaches the dialog.
    e.name = scrambler.fieldText(rs, QStringLiteral("Name")).trimmed();
    e.classId = rs.value(QStringLiteral("KlassenID")).toInt();
    e.from = dateOf(rs.value(QStringLiteral("DatumVon")));
    e.to = dateOf(rs.value(QStringLiteral("DatumBis")));
    e.text = rs.value(QStringLiteral("Text")).toString();
    e.anfLessons = rs.value(QStringLiteral("AnfStd")).toInt() != 0;
    // The amount is read as a 64-bit value and then narrowed to int.
    e.anfAmount = int(rs.value(QStringLiteral("AnfAnzahl")).toLongLong());
    e.endLessons = rs.value(QStringLiteral("EndStd")).toInt() != 0;
    e.endAmount = int(rs.value(QStringLiteral("EndAnzahl")).toLongLong());
    return e;
}

std::vector<DayRun> consecutiveRuns(std::vector<QDate> days)
{
    // Invalid dates are dropped first. After sorting, duplicates are adjacent, which is what
    // std::unique needs to collapse them.
    days.erase(std::remove_if(days.begin(), days.end(), [](const QDate& d) { return !d.isValid(); }), days.end());
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    std::vector<DayRun> runs;
    for (const QDate& d : days) {
        // A day extends the last run only when it is exactly the day after that run's end. For
        // example, the 3rd, 4th, 5th and 8th give the runs 3–5 and 8–8. An empty list gives no
        // runs.
        if (!runs.empty() && runs.back().to.addDays(1) == d)
            runs.back().to = d;
        else
            runs.push_back({d, d});
    }
    return runs;
}

QString periodLine(const DayRun& run)
{
    return run.from.toString(kDayFormat) + QStringLiteral(" - ") + run.to.toString(kDayFormat);
}

int classFromFilter(const QString& searchSelectionFilter)
{
    const QString t = searchSelectionFilter.trimmed();
    if (t.isEmpty()) return 0;
    // With no blank, lastIndexOf returns -1, so the whole text is read. For example, "abc 12"
    // gives "12", which becomes 12.
    const QString last = t.mid(t.lastIndexOf(QLatin1Char(' ')) + 1);
    return readInt(last);
}

QString eventOfDaySql(const QDate& day, int classId)
{
    const QString d = sqlDateLiteral(day);
    // An entry covers the day when DatumVon is on or before it and DatumBis is on or after it.
    // Class 0 rows always match, so with classId 0 only general rows are found. ORDER BY ID puts
    // the lowest ID first.
    return selectWhereSql(Tables::Event) + QStringLiteral("DatumVon <= ") + d + QStringLiteral(" AND DatumBis >= ") +
           d + QStringLiteral(" AND (KlassenID = 0 OR KlassenID = ") + QString::number(classId) +
           QStringLiteral(") ORDER BY ID");
}

std::optional<EventRecord> findEventOfDay(AppContext& ctx, const QDate& day, int classId)
{
    Recordset rs(ctx.db, eventOfDaySql(day, classId));
    // Only the first row of the result is read; any further covering entries are ignored.
    if (rs.empty()) return std::nullopt;
    return eventFromRow(ctx.scrambler, rs);
}

namespace {

// The description must be given and the amounts readable; otherwise the refusal.
std::optional<EventSaveResult> checkEventInput(AppContext& ctx, const EventInput& in, Amounts* a)
{
    // A description of blanks only counts as empty. It is checked before the amounts, so at most
    // one message is shown.
    if (in.description.trimmed().isEmpty()) {
        ctx.platform.message(QString::fromUtf8(kMsgMissingEntry));
        return EventSaveResult::EmptyDescription;
    }
    if (!readAmounts(ctx, in, a)) return EventSaveResult::BadAmount;
    return std::nullopt;
}

}  // namespace

EventSaveResult saveNewEvents(AppContext& ctx, const std::vector<DayRun>& runs, int classId, const EventInput& in)
{
    Amounts a;
    // A refusal returns before the transaction opens, so nothing is written or logged.
    if (const auto refused = checkEventInput(ctx, in, &a)) return *refused;
    Database::Transaction tx(ctx.db);
    // The description is scrambled once, outside the loop. If scrambling throws, it does so before
    // any row is added.
    const QString name = ctx.scrambler.scramble(in.description);
    for (const DayRun& run : runs) {
        // The condition "0 = 1" selects no rows, giving an empty recordset that serves only to add
        // the new row.
        Recordset rs(ctx.db, selectWhereSql(Tables::Event) + QStringLiteral("0 = 1"));
        // Each run gets its own ID, and it is logged as new as soon as it is set on the row.
        const int id = nextId(ctx.db, Tables::Event);
        rs.addNew();
        rs.setValue(QStringLiteral("ID"), id);
        ctx.undo.logNew(id, Tables::Event);
        rs.setValue(QStringLiteral("Name"), name);
        rs.setValue(QStringLiteral("KlassenID"), classId);
        rs.setValue(QStringLiteral("DatumVon"), run.from);
        rs.setValue(QStringLiteral("DatumBis"), run.to);
        rs.setValue(QStringLiteral("Text"), in.text);
        writeUnitsAndAmounts(rs, in, a);
        rs.update();
    }
    tx.commit();
    return EventSaveResult::Saved;
}

EventSaveResult changeEventOfDay(AppContext& ctx, const QDate& day, int classId, const EventInput& in)
{
    Amounts a;
    if (const auto refused = checkEventInput(ctx, in, &a)) return *refused;
    Database::Transaction tx(ctx.db);
    // The lookup runs inside the transaction, so a missing entry returns before anything is
    // written.
    Recordset rs(ctx.db, eventOfDaySql(day, classId));
    if (rs.empty()) {
        ctx.platform.message(QString::fromUtf8(kMsgDateError));
        return EventSaveResult::Missing;
    }
    // A damaged stored name left as shown stays; any other is scrambled before
    // anything is logged, so that a character it cannot store refuses the save.
    const QString description = in.description.trimmed();
    const bool keepName = isUneditedDamage(ctx.scrambler, rs.value(QStringLiteral("Name")), description);
    const QString name = keepName ? QString() : ctx.scrambler.scramble(description);
    rs.edit();
    // The row is logged after edit() and before any setValue, so the undo log sees the old values.
    // The ID is taken from the row's first column.
    ctx.undo.logChange(rs.value(0).toInt(), Tables::Event, rs);
    if (!keepName) rs.setValue(QStringLiteral("Name"), name);
    // On a change the text is stored trimmed.
    rs.setValue(QStringLiteral("Text"), in.text.trimmed());
    writeUnitsAndAmounts(rs, in, a);
    rs.update();
    tx.commit();
    return EventSaveResult::Saved;
}

bool deleteEventOfDay(AppContext& ctx, const QDate& day, int classId)
{
    Database::Transaction tx(ctx.db);
    Recordset rs(ctx.db, eventOfDaySql(day, classId));
    if (rs.empty()) {
        ctx.platform.message(QString::fromUtf8(kMsgDateError));
        return false;
    }
    // The ID is read before deleteCurrent, because the current row is gone afterwards.
    const int id = rs.value(0).toInt();
    // The row is logged before it is deleted, so the undo log holds its values.
    ctx.undo.logDelete(id, Tables::Event, rs);
    rs.deleteCurrent();
    tx.commit();
    return true;
}

}  // namespace quorvan
