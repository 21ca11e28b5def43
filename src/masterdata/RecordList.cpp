/*
 * Defines what the record list queries and how its column layout is remembered. listSql gives a
 * category's query, and the rowid variant feeds ListCells. Column names and headers come from the
 * prepared query, with reference columns headed by their table. Widths and column order are stored
 * as "n|n|" text under per-category profile keys. readListLayout rejects stored layouts that do
 * not fit the current column count and falls back to the default.
 */
#include "masterdata/RecordList.h"

#include "core/DataAccess.h"
#include "core/Profile.h"

#include <QSet>

namespace quorvan::masterdata {

namespace {

// Inner join: a pupil whose BetriebsID matches no firm is not in the list. Column 0 is the pupil's
// ID.
const QString kPupilSql = QStringLiteral(
    "SELECT t_Schüler.ID as [ID], t_Schüler.Name as [Name], "
    "t_Schüler.Vorname as Vorname, t_Schüler.MW as MW, "
    "t_Schüler.KlassenID as KlassenID, t_Schüler.BetriebsID as BetriebsID, "
    "t_Schüler.BerufsID as BerufsID, t_Schüler.Picture as [Picture], "
    "t_Schüler.Geburtsdatum as Geburtsdatum, t_Schüler.SortKey as SortKey, "
    "t_Schüler.DatumVon as DatumVon, t_Schüler.DatumBis as DatumBis, "
    "t_Schüler.eMail as [eMail], t_Schüler.Handy as Handy, "
    "t_Schüler.Telefon as Telefon, t_Schüler.Strasse as Strasse, "
    "t_Schüler.PLZ as PLZ, t_Schüler.Ort as Ort, "
    "t_Schüler.Fax as Fax, t_Schüler.Internet as Internet, "
    "t_Schüler.Bemerkung as Bemerkung, t_Schüler.Religion as Religion, "
    "t_Schüler.Staat as Staat, "
    "t_Betrieb.Strasse as Betriebstrasse, t_Betrieb.PLZ as BetriebsPLZ, "
    "t_Betrieb.Ort as BetriebsOrt, t_Betrieb.Ausbilder as BetriebsAusbilder, "
    "t_Betrieb.Telefon as BetriebsTelefon, t_Betrieb.eMail as BetriebseMail, "
    "t_Betrieb.Handy as BetriebsHandy, t_Betrieb.Fax as BetriebsFax, "
    "t_Betrieb.Internet as BetriebsInternet, t_Betrieb.Bemerkung as BetriebsBemerkung"
    " FROM t_Schüler, t_Betrieb "
    "WHERE t_Schüler.BetriebsID = t_Betrieb.ID");

// Empty parts are dropped, so a trailing '|' is harmless; a part that is not a number reads as 0.
std::vector<int> splitNumbers(const QString& text)
{
    std::vector<int> out;
    const QStringList parts = text.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const auto& p : parts) out.push_back(p.trimmed().toInt());
    return out;
}

}  // namespace

QString listSql(const QString& category)
{
    if (category.compare(Tables::Schueler, Qt::CaseInsensitive) == 0) return kPupilSql;
    return selectAllSql(category);
}

QStringList listColumnNames(Database& db, const QString& category)
{
    const Statement st = db.prepare(db.translate(listSql(category)));
    QStringList names;
    // Starting at 1 leaves out the ID column.
    for (int c = 1; c < st.columnCount(); ++c) names << st.columnName(c);
    return names;
}

QString listSqlWithRowid(const QString& category)
{
    if (category.compare(Tables::Schueler, Qt::CaseInsensitive) == 0)
        return QStringLiteral("SELECT t_Schüler.rowid AS [__rowid], ") + kPupilSql.mid(7);
    return QStringLiteral("SELECT rowid AS [__rowid], * FROM t_") + category + QLatin1Char(' ');
}

QString referencedTable(const QString& column)
{
    if (column.compare(QLatin1String("KlassenID"), Qt::CaseInsensitive) == 0) return Tables::Klasse;
    if (column.compare(QLatin1String("BetriebsID"), Qt::CaseInsensitive) == 0) return Tables::Betrieb;
    if (column.compare(QLatin1String("BerufsID"), Qt::CaseInsensitive) == 0) return Tables::Beruf;
    return QString();
}

QString listColumnHeader(const QString& columnName)
{
    const QString t = referencedTable(columnName);
    return t.isEmpty() ? columnName : t;
}

QString layoutWidthKey(const QString& category) { return QStringLiteral("LV Width ") + category; }

QString layoutSequenceKey(const QString& category) { return QStringLiteral("LV Seq ") + category; }

QString layoutText(const std::vector<int>& values)
{
    QString t;
    // Every value is followed by '|', e.g. {3000, 2500} gives "3000|2500|"; an empty vector gives
    // empty text.
    for (int v : values) t += QString::number(v) + QLatin1Char('|');
    return t;
}

ListLayout defaultListLayout(int columnCount)
{
    ListLayout l;
    for (int j = 1; j <= columnCount; ++j) {
        // The default order shows the columns as the query gives them, all at default width.
        l.sequence.push_back(j);
        l.widths.push_back(kDefaultColumnTwips);
    }
    l.widthText = layoutText(l.widths);
    l.sequenceText = layoutText(l.sequence);
    return l;
}

ListLayout readListLayout(Database& db, const QString& category, int columnCount)
{
    const QString w = readProfile(db, layoutWidthKey(category));
    const QString s = readProfile(db, layoutSequenceKey(category));
    // The width text needs at least one '|' per column, e.g. "a|b|c|" for three columns; the order
    // is checked separately below.
    if (w.isEmpty() || w.count(QLatin1Char('|')) < columnCount) return defaultListLayout(columnCount);
    ListLayout l;
    l.widths = splitNumbers(w);
    l.sequence = splitNumbers(s);
    // Surplus widths are dropped and missing ones filled with the default.
    l.widths.resize(size_t(columnCount), kDefaultColumnTwips);
    // The order must name every column once; anything else came from elsewhere.
    QSet<int> seen;
    // Checks the first columnCount entries only. For 3 columns, "1|3|2|" passes, while "1|1|2|" or
    // "0|1|2|" fails.
    bool valid = int(l.sequence.size()) >= columnCount;
    for (int j = 0; valid && j < columnCount; ++j) {
        const int c = l.sequence[size_t(j)];
        valid = c >= 1 && c <= columnCount && !seen.contains(c);
        seen.insert(c);
    }
    if (!valid) return defaultListLayout(columnCount);
    l.sequence.resize(size_t(columnCount));
    // Widths of zero or less, including unparseable ones, fall back to the default.
    for (int& width : l.widths)
        if (width <= 0) width = kDefaultColumnTwips;
    // The stored texts are kept as they are, so they compare equal to the profile in
    // storeListLayout.
    l.widthText = w;
    l.sequenceText = s;
    return l;
}

bool storeListLayout(Database& db, UndoLog& undo, const QString& category, const QString& appliedWidths,
                     const QString& appliedSequence, const QString& widths, const QString& sequence)
{
    // An unchanged layout writes nothing and adds no undo entry.
    if (widths.compare(appliedWidths, Qt::CaseInsensitive) == 0 &&
        sequence.compare(appliedSequence, Qt::CaseInsensitive) == 0)
        return false;
    // Both keys are written in one transaction, so they change together or not at all.
    Database::Transaction tx(db);
    writeProfile(db, undo, layoutWidthKey(category), widths);
    writeProfile(db, undo, layoutSequenceKey(category), sequence);
    tx.commit();
    return true;
}

void clearListWidths(Database& db, UndoLog& undo, const QString& category)
{
    // With an empty width text, readListLayout returns the default for widths and order alike.
    writeProfile(db, undo, layoutWidthKey(category), QString());
}

}  // namespace quorvan::masterdata
