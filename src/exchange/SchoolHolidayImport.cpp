/*
 * Turns school-holiday periods into general free days, which are rows of the event table with
 * KlassenID 0. Both candidates and importPeriods read the stored free days once through
 * storedFreeDays. Each then brings every incoming period to its stored form with storableName and
 * compares it by sameEntry: the same first and last day, and a name equal but for letter case.
 * candidates only marks the periods. importPeriods writes the new ones in one transaction, each
 * after ctx_.undo.beginSave, and adds each one to its list of stored days as it goes.
 */
#include "exchange/SchoolHolidayImport.h"

#include "calendar/CalendarEvents.h"
#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/Recordset.h"

#include <algorithm>

namespace quorvan::exchange {

using namespace quorvan::calendar;

namespace {

constexpr int kNameWidth = 50;

// A character is kept as it is only when the scrambler's alphabet holds it and it is not
// QChar(127).
bool storable(QChar c)
{
    return c != QChar(127) && Scrambler::alphabet().contains(c);
}

// The plain form of a character the alphabet lacks; empty when there is none.
QString plainForm(QChar c)
{
    switch (c.unicode()) {
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212:
        return QStringLiteral("-");
    case 0x0027: case 0x00B4: case 0x2018: case 0x2019: case 0x201A: case 0x201B: case 0x2032:
        return QStringLiteral("`");
    case 0x00AB: case 0x00BB: case 0x201C: case 0x201D: case 0x201E: case 0x201F: case 0x2033:
        return QStringLiteral("\"");
    case 0x2026:
        return QStringLiteral("...");
    default:
        break;
    }
    // Any other character falls back to the first character of its Unicode decomposition, when
    // that one is storable. So a letter with an accent the alphabet lacks keeps its base letter;
    // otherwise the result is empty and storableName writes "?".
    const QString decomposed = c.decomposition();
    if (!decomposed.isEmpty() && storable(decomposed.at(0))) return decomposed.left(1);
    return QString();
}

bool sameEntry(const CalendarPeriod& a, const CalendarPeriod& b)
{
    return a.first == b.first && a.last == b.last && a.name.compare(b.name, Qt::CaseInsensitive) == 0;
}

bool contains(const std::vector<CalendarPeriod>& list, const CalendarPeriod& p)
{
    return std::any_of(list.begin(), list.end(), [&](const CalendarPeriod& s) { return sameEntry(s, p); });
}

CalendarPeriod storedForm(const CalendarPeriod& p)
{
    return {SchoolHolidayImport::storableName(p.name), p.first, p.last};
}

}  // namespace

SchoolHolidayImport::SchoolHolidayImport(AppContext& ctx) : ctx_(ctx) {}

QString SchoolHolidayImport::storableName(const QString& name)
{
    QString out;
    for (const QChar c : name.simplified()) {
        if (storable(c)) {
            out += c;
            continue;
        }
        if (c.isLowSurrogate()) continue;  // the high one stood for the character
        const QString plain = plainForm(c);
        out += plain.isEmpty() ? QStringLiteral("?") : plain;
    }
    // The cut to kNameWidth comes after the replacements, since "..." turns one character into
    // three. Trimming then drops a blank the cut left at the end. A name that is empty or all
    // blanks (simplified makes it empty) becomes "Unterrichtsfrei".
    out = out.left(kNameWidth).trimmed();
    return out.isEmpty() ? QStringLiteral("Unterrichtsfrei") : out;
}

std::vector<CalendarPeriod> SchoolHolidayImport::storedFreeDays()
{
    std::vector<CalendarPeriod> list;
    Recordset rs(ctx_.db, selectWhereSql(Tables::Event) + QStringLiteral("KlassenID = 0"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const EventRecord e = eventFromRow(ctx_.scrambler, rs);
        if (e.from.isValid() && e.to.isValid()) list.push_back({e.name, e.from, e.to});
    }
    return list;
}

std::vector<HolidayCandidate> SchoolHolidayImport::candidates(const std::vector<CalendarPeriod>& periods)
{
    const std::vector<CalendarPeriod> stored = storedFreeDays();
    std::vector<HolidayCandidate> list;
    list.reserve(periods.size());
    for (const CalendarPeriod& p : periods) {
        HolidayCandidate c;
        c.period = storedForm(p);
        // stored is the database state before the call and is not extended here, so two equal
        // periods in one list are each marked only against the database.
        c.alreadyStored = contains(stored, c.period);
        c.overlapsFreeDays = std::any_of(stored.begin(), stored.end(), [&](const CalendarPeriod& s) {
            return s.overlaps(c.period.first, c.period.last);
        });
        list.push_back(std::move(c));
    }
    return list;
}

HolidayImportResult SchoolHolidayImport::importPeriods(const std::vector<CalendarPeriod>& periods)
{
    HolidayImportResult result;
    Database::Transaction tx(ctx_.db);
    std::vector<CalendarPeriod> stored = storedFreeDays();
    for (const CalendarPeriod& p : periods) {
        const CalendarPeriod entry = storedForm(p);
        // A period with an invalid day, or an end before its start, is skipped and counted in
        // neither total.
        if (!entry.first.isValid() || !entry.last.isValid() || entry.last < entry.first) continue;
        if (contains(stored, entry)) {
            ++result.alreadyStored;
            continue;
        }
        // The condition matches no row, so the recordset opens empty and serves only to enter the
        // new row.
        Recordset rs(ctx_.db, selectWhereSql(Tables::Event) + QStringLiteral("0 = 1"));
        if (!ctx_.undo.beginSave(rs)) return HolidayImportResult{};  // rolled back
        rs.setValue(QStringLiteral("Name"), ctx_.scrambler.scramble(entry.name));
        rs.setValue(QStringLiteral("KlassenID"), 0);
        rs.setValue(QStringLiteral("DatumVon"), entry.first);
        rs.setValue(QStringLiteral("DatumBis"), entry.last);
        rs.setValue(QStringLiteral("Text"), QStringLiteral(""));
        rs.setValue(QStringLiteral("AnfStd"), 1);
        rs.setValue(QStringLiteral("AnfAnzahl"), 0);
        rs.setValue(QStringLiteral("EndStd"), 1);
        rs.setValue(QStringLiteral("EndAnzahl"), 0);
        rs.update();
        // Example: input A, A, B with nothing stored gives added 2 and alreadyStored 1, because
        // the first A joins stored before the second A is compared.
        stored.push_back(entry);
        ++result.added;
    }
    // Commit comes only after every period; the early return above leaves without reaching it.
    tx.commit();
    return result;
}

}  // namespace quorvan::exchange
