/*
 * Shared database helpers: SQL text builders for the "t_" tables, quoting and date literals, the
 * next free ID, name lookups and name lists read through the Scrambler, resolving of letter
 * markers, writing of scrambled fields, and small text, number and message helpers. Table names
 * are always given without the "t_" prefix, which these helpers add. Text columns are read with
 * Scrambler::fieldText and written with setScrambledField.
 */
#include "DataAccess.h"

#include "Database.h"
#include "Platform.h"
#include "Recordset.h"
#include "Scrambler.h"
#include "Settings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvan {

// openDatabaseOrEnd checks each of these tables and treats a file lacking any of them as unusable.
const QStringList& mainTables()
{
    static const QStringList t = {Tables::Beruf,  Tables::Betrieb,   Tables::Bundesland, Tables::DruckProtokoll,
                                  Tables::Event,  Tables::FehlGrund, Tables::FeierTage,  Tables::Gefehlt,
                                  Tables::Klasse, Tables::Log,       Tables::Passwort,   Tables::Profile,
                                  Tables::Schueler, Tables::TextBlock};
    return t;
}

// "w" in any case gives 4; any other value, the empty one included, gives 5.
int pupilImage(const QString& mw) { return mw.compare(QLatin1String("w"), Qt::CaseInsensitive) == 0 ? 4 : 5; }

// The trailing space lets callers append a WHERE or ORDER BY clause directly.
QString selectAllSql(const QString& table) { return QStringLiteral("SELECT * FROM t_") + table + QLatin1Char(' '); }

QString selectWhereSql(const QString& table) { return QStringLiteral("SELECT * FROM t_") + table + QStringLiteral(" WHERE "); }

QString selectByIdSql(const QString& table)
{
    // Callers append the numeric id, as lookupName does.
    return QStringLiteral("SELECT * FROM t_") + table + QStringLiteral(" WHERE ID = ");
}

QString sqlDateLiteral(const QDateTime& dt)
{
    // Month-day-year with time between # delimiters; the date-only overload uses midnight.
    return QLatin1Char('#') + dt.toString(QStringLiteral("MM-dd-yyyy HH:mm:ss")) + QLatin1Char('#');
}

QString sqlDateLiteral(const QDate& d) { return sqlDateLiteral(QDateTime(d, QTime(0, 0))); }

QString sqlQuote(const QString& text)
{
    QString t = text;
    // Single quotes are doubled, so it's becomes 'it''s'.
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

int nextId(Database& db, const QString& table)
{
    // The canonical name fixes the spelling before it enters the SQL text; a missing table throws,
    // an empty one gives 1, otherwise the highest ID plus 1, so IDs 3 and 7 give 8.
    const QString canon = db.canonicalTable(QStringLiteral("t_") + table);
    if (canon.isEmpty()) throw DbError(1, QStringLiteral("Tabelle nicht gefunden: t_") + table);
    Statement st = db.prepare(QStringLiteral("SELECT ID FROM \"%1\" ORDER BY ID DESC LIMIT 1").arg(canon));
    if (!st.step()) return 1;
    return int(st.columnInt(0)) + 1;
}

QString lookupName(Database& db, Scrambler& s, const QString& table, int id)
{
    Recordset rs(db, selectByIdSql(table) + QString::number(id));
    // No row or fewer than two columns gives an empty name; column 1 holds the name and is read
    // through the Scrambler.
    if (rs.empty() || rs.fieldCount() < 2) return QString();
    return s.fieldText(rs, 1);
}

namespace {
bool pupilNames(Database& db, Scrambler& s, int id, QString* name, QString* first)
{
    // lookupName's column-1 rule does not fit pupils, whose name is split in two; both callers
    // give an empty string for an unknown id.
    Recordset rs(db, QStringLiteral("SELECT Name, Vorname FROM t_Schüler WHERE ID = ") + QString::number(id));
    if (rs.empty()) return false;
    *name = s.fieldText(rs, 0);
    *first = s.fieldText(rs, 1);
    return true;
}
}  // namespace

QString pupilListName(Database& db, Scrambler& s, int id)
{
    QString n, v;
    if (!pupilNames(db, s, id, &n, &v)) return QString();
    return n + QStringLiteral(", ") + v;
}

QString pupilFullName(Database& db, Scrambler& s, int id)
{
    QString n, v;
    if (!pupilNames(db, s, id, &n, &v)) return QString();
    return v + QLatin1Char(' ') + n;
}

std::vector<NameEntry> readNameList(Database& db, Scrambler& s, const QString& table, const QString& whereClause)
{
    // Only the columns the list needs are read: ID, the name columns and MW.
    const bool pupils = table.compare(Tables::Schueler, Qt::CaseInsensitive) == 0;
    // With at least two fields, only the first two are read by bracketed name, plus the third and
    // MW for pupils; otherwise every column is selected.
    const auto fields = db.tableFields(QStringLiteral("t_") + table);
    QString sql = selectAllSql(table);
    if (fields.size() >= 2) {
        QStringList cols{QLatin1Char('[') + fields[0].name + QLatin1Char(']'), QLatin1Char('[') + fields[1].name + QLatin1Char(']')};
        if (pupils && fields.size() >= 3) cols << QLatin1Char('[') + fields[2].name + QLatin1Char(']') << QStringLiteral("[MW]");
        sql = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM t_") + table + QLatin1Char(' ');
    }
    Recordset rs(db, sql + QLatin1Char(' ') + whereClause);
    // -1 for non-pupils or a table without MW; pupilImage then gets an empty string and gives 5.
    const int mw = pupils ? rs.fieldIndex(QStringLiteral("MW")) : -1;
    std::vector<NameEntry> list;
    list.reserve(size_t(rs.recordCount()));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        NameEntry e;
        e.id = rs.value(0).toInt();
        e.caption = s.fieldText(rs, 1);
        if (pupils) {
            e.caption += QStringLiteral(", ") + s.fieldText(rs, 2);
            e.image = pupilImage(mw >= 0 ? rs.value(mw).toString() : QString());
        }
        list.push_back(e);
    }
    // Ascending by caption without regard to case; a stable sort keeps equal
    // captions in the order the rows came, as callers rely only on the order.
    std::stable_sort(list.begin(), list.end(), [](const NameEntry& a, const NameEntry& b) {
        return a.caption.compare(b.caption, Qt::CaseInsensitive) < 0;
    });
    return list;
}

QVariant valueOrDefault(const QVariant& v, const QVariant& def)
{
    return (!v.isValid() || v.isNull()) ? def : v;
}

QString resolveMarker(Database& db, Scrambler& s, const QDate& today, const Recordset& record,
                      const QString& letterKind, const QString& marker)
{
    // "S" in any case marks a pupil letter, whose Name marker yields first name and name; others
    // use Name alone, and an empty result becomes "-".
    const bool pupil = letterKind.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
    if (marker.compare(QLatin1String("DatumHeute"), Qt::CaseInsensitive) == 0)
        return today.toString(QStringLiteral("dd.MM.yyyy"));
    if (marker.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) {
        const QString r = pupil ? s.fieldText(record, QStringLiteral("Vorname")) + QLatin1Char(' ') +
                                      s.fieldText(record, QStringLiteral("Name"))
                                : s.fieldText(record, QStringLiteral("Name"));
        return r.isEmpty() ? QStringLiteral("-") : r;
    }
    // The markers Klasse, Betrieb and Beruf resolve the record's id field through lookupName; a
    // record without that field gives an empty text.
    static const struct {
        const char* table;
        const char* field;
    } kRefs[] = {{"Klasse", "KlassenID"}, {"Betrieb", "BetriebsID"}, {"Beruf", "BerufsID"}};
    for (const auto& ref : kRefs) {
        if (marker.compare(QLatin1String(ref.table), Qt::CaseInsensitive) != 0) continue;
        const int i = record.fieldIndex(QLatin1String(ref.field));
        if (i < 0) return QString();
        return lookupName(db, s, QLatin1String(ref.table), record.value(i).toInt());
    }
    try {
        // A marker "Table.Field" reads from another table: for pupil letters and a table in kRefs
        // the row with the record's id (0 if the field is missing), otherwise the first row of the
        // table.
        const int dot = marker.indexOf(QLatin1Char('.'));
        if (dot >= 0) {
            const QString t = marker.left(dot);
            const QString f = marker.mid(dot + 1);
            // Only names of existing tables and fields reach the SQL text.
            const QString canon = db.canonicalTable(QStringLiteral("t_") + t);
            if (canon.isEmpty() || !db.fieldInfo(canon, f)) return QString();
            QString sql = QStringLiteral("SELECT * FROM ") + canon;
            if (pupil) {
                for (const auto& ref : kRefs) {
                    if (t.compare(QLatin1String(ref.table), Qt::CaseInsensitive) != 0) continue;
                    const int i = record.fieldIndex(QLatin1String(ref.field));
                    sql += QStringLiteral(" WHERE ID = ") + QString::number(i >= 0 ? record.value(i).toInt() : 0);
                }
            }
            Recordset rs(db, sql);
            // No row or a null value gives empty text; non-blank width-50 text is unscrambled,
            // dates become dd.MM.yyyy, anything else is given as text.
            if (rs.empty()) return QString();
            const int fi = rs.fieldIndex(f);
            const QVariant v = rs.value(fi);
            if (!v.isValid() || v.isNull()) return QString();
            const QString text = v.toString();
            if (!text.trimmed().isEmpty() && rs.fieldInfo(fi).isWidth50Text()) return s.fieldText(rs, fi);
            return rs.fieldInfo(fi).type == FieldType::Date ? v.toDateTime().toString(QStringLiteral("dd.MM.yyyy"))
                                                             : text;
        }
        // A marker without a dot names a field of the record itself, read by the same rules.
        const int fi = record.fieldIndex(marker);
        if (fi < 0) return QString();
        const QVariant v = record.value(fi);
        if (!v.isValid() || v.isNull()) return QString();
        if (!v.toString().trimmed().isEmpty() && record.fieldInfo(fi).isWidth50Text()) return s.fieldText(record, fi);
        return record.fieldInfo(fi).type == FieldType::Date ? v.toDateTime().toString(QStringLiteral("dd.MM.yyyy"))
                                                             : v.toString();
    } catch (const DbError&) {
        return QString();
    }
}

bool isUneditedDamage(Scrambler& s, const QVariant& stored, const QString& text)
{
    // True only for a non-null stored value that is damaged and whose unscrambled text equals the
    // new text.
    return !stored.isNull() && Scrambler::isDamaged(stored.toString()) && s.unscramble(stored.toString()) == text;
}

void setScrambledField(Scrambler& s, Recordset& rs, int field, const QString& text)
{
    // In that case the stored value is left as it is instead of being scrambled anew from the same
    // text.
    if (isUneditedDamage(s, rs.value(field), text)) return;
    rs.setValue(field, s.scramble(text));
}

void setScrambledField(Scrambler& s, Recordset& rs, const QString& field, const QString& text)
{
    setScrambledField(s, rs, rs.requiredFieldIndex(field), text);
}

int readInt(const QString& text)
{
    // NaN gives 0, values beyond the int range are clamped to its limits, and the rest truncate
    // toward zero, so 3.9 gives 3.
    const double d = readNumber(text);
    if (std::isnan(d)) return 0;
    if (d >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (d <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(d);
}

QStringList splitIntoPieces(const QString& value, int size)
{
    QStringList pieces;
    QString rest = value;
    // The do-while gives an empty value one empty piece; "abcde" with size 2 gives "ab", "cd",
    // "e".
    do {
        pieces << rest.left(size);
        rest = rest.size() > size ? rest.mid(size) : QString();
    } while (!rest.isEmpty());
    return pieces;
}

QString weekdayShortName(int n)
{
    // Indices 1 to 7 run from Sunday, and 8 is Sunday again; 0 and anything outside 0 to 8 give an
    // empty text.
    static const char* const kNames[] = {"", "So", "Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    if (n < 0 || n > 8) return QString();
    return QString::fromLatin1(kNames[n]);
}

QString fileNameOfPath(const QString& path)
{
    // Splits at the last backslash or slash, whichever comes later; a path without either is
    // returned whole.
    const int p = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return p < 0 ? path : path.mid(p + 1);
}

QString baseNameOfPath(const QString& path)
{
    // The path is trimmed and cut at its last dot before the folder part is dropped, so
    // "C:\a\b.txt" gives "b".
    QString t = path.trimmed();
    const int dot = t.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) t = t.left(dot);
    return fileNameOfPath(t);
}

bool askSaveChanges(Platform& p, bool changed, bool& cancel)
{
    // Unchanged data returns false without asking; No returns false and leaves cancel as it was,
    // Cancel sets cancel and returns false.
    if (!changed) return false;
    const MsgAnswer a = p.message(QStringLiteral("Daten wurden verändert. Wollen Sie diese Daten speichern?"),
                                  MsgButtons::YesNoCancel, MsgIcon::Question, QStringLiteral("Speichern?"));
    if (a == MsgAnswer::Cancel) cancel = true;
    return a == MsgAnswer::Yes;
}

void showPrinterError(Platform& p, int errorNumber, const QString& description)
{
    // The error number and description follow a fixed German heading in a critical message.
    p.message(QStringLiteral("Beim Drucken ist ein Fehler aufgetreten \r\nFehler: ") + QString::number(errorNumber) +
                  QStringLiteral("  ") + description,
              MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Druckerfehler"));
}

}  // namespace quorvan
