#include "exchange/CsvImport.h"

#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/Recordset.h"

#include <QHash>
#include <QLocale>

#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace quorvan::exchange {

namespace {

constexpr char kCrLf[] = "\r\n";

// A run the progress callback stopped.
struct Cancelled {};

// A value the database cannot take for a field.
class ValueError : public std::runtime_error {
public:
    explicit ValueError(QString text) : std::runtime_error("value"), text_(std::move(text)) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

QDate dateZero() { return QDate(1899, 12, 30); }

// A whole number of 1 to maxDigits digits making up the whole text; -1 otherwise.
int wholeNumber(QStringView t, int minDigits, int maxDigits)
{
    if (t.size() < minDigits || t.size() > maxDigits) return -1;
    int n = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

// A date as the teacher's spreadsheets write it: d.m.yyyy (two-digit years
// 30-99 in the 1900s, 00-29 in the 2000s) or yyyy-mm-dd, either followed by a
// time h:mm or h:mm:ss. The value is a day, or a day with its time when that is
// not midnight.
std::optional<QVariant> parseDate(const QString& text)
{
    const QStringView t = QStringView(text).trimmed();
    qsizetype cut = t.indexOf(QLatin1Char(' '));
    if (cut < 0) cut = t.indexOf(QLatin1Char('T'));
    const QStringView dayPart = cut < 0 ? t : t.left(cut);
    const QStringView timePart = cut < 0 ? QStringView() : t.mid(cut + 1).trimmed();
    int y = -1, m = -1, d = -1;
    if (dayPart.count(QLatin1Char('.')) == 2) {
        const auto p = dayPart.split(QLatin1Char('.'));
        d = wholeNumber(p[0], 1, 2);
        m = wholeNumber(p[1], 1, 2);
        y = p[2].size() == 3 ? -1 : wholeNumber(p[2], 2, 4);
        if (y >= 0 && p[2].size() == 2) y += y < 30 ? 2000 : 1900;
    } else if (dayPart.count(QLatin1Char('-')) == 2) {
        const auto p = dayPart.split(QLatin1Char('-'));
        y = wholeNumber(p[0], 4, 4);
        m = wholeNumber(p[1], 1, 2);
        d = wholeNumber(p[2], 1, 2);
    }
    if (y < 0 || m < 0 || d < 0) return std::nullopt;
    const QDate date(y, m, d);
    if (!date.isValid()) return std::nullopt;
    if (timePart.isEmpty()) return QVariant(date);
    const auto p = timePart.split(QLatin1Char(':'));
    if (p.size() < 2 || p.size() > 3) return std::nullopt;
    const int h = wholeNumber(p[0], 1, 2), min = wholeNumber(p[1], 2, 2), sec = p.size() == 3 ? wholeNumber(p[2], 2, 2) : 0;
    if (h < 0 || min < 0 || sec < 0) return std::nullopt;
    const QTime time(h, min, sec);
    if (!time.isValid()) return std::nullopt;
    return time == QTime(0, 0) ? QVariant(date) : QVariant(QDateTime(date, time));
}

// A number in the program's or the German form ("3", "2.5", "2,5").
std::optional<double> parseNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (ok) return double(n);
    double d = QLocale(QLocale::German).toDouble(t, &ok);
    if (ok) return d;
    d = QLocale::c().toDouble(t, &ok);
    if (ok) return d;
    return std::nullopt;
}

QVariant numberValue(FieldType type, double d)
{
    switch (type) {
    case FieldType::Single:
    case FieldType::Double:
    case FieldType::Currency: return QVariant(d);
    default: return QVariant(qlonglong(std::llround(d)));
    }
}

// All rows of one table in one updatable recordset, found by a key made of
// their stored (scrambled) names. The first row of a key in table order is the
// one a search by name finds.
class TableRows {
public:
    TableRows(Database& db, const QString& table, bool pupils) : rs_(db, selectAllSql(table))
    {
        for (int i = 0; i < rs_.recordCount(); ++i) {
            rs_.moveTo(i);
            const QString key = pupils ? pupilKey(rs_.value(1).toString(), rs_.value(2).toString())
                                       : rs_.value(1).toString();
            if (!index_.contains(key)) index_.insert(key, i);
        }
        for (int i = 2; i < rs_.fieldCount(); ++i) {
            const FieldInfo& f = rs_.fieldInfo(i);
            if (f.isWidth50Text() && !Scrambler::isPlainTable(f.table)) otherScrambled_.push_back(i);
        }
    }

    static QString pupilKey(const QString& storedName, const QString& storedFirst)
    {
        return storedName + QChar(0) + storedFirst;
    }

    // Puts the recordset on the row of the key and returns true, or behind the
    // last row (no current row, so that BeginSave adds one) and returns false.
    bool seek(const QString& key)
    {
        const auto it = index_.constFind(key);
        if (it != index_.constEnd()) {
            rs_.moveTo(*it);
            return true;
        }
        rs_.moveTo(rs_.recordCount());
        return false;
    }
    // After a new row was saved under the key.
    void remember(const QString& key) { index_.insert(key, rs_.position()); }

    Recordset& rs() { return rs_; }
    // Width-50 text fields after the name (indices).
    const std::vector<int>& otherScrambled() const { return otherScrambled_; }

private:
    Recordset rs_;
    QHash<QString, int> index_;
    std::vector<int> otherScrambled_;
};

class ImportRun {
public:
    ImportRun(AppContext& ctx, const ImportFile& file, const ImportMapping& mapping, ImportResult& result)
        : ctx_(ctx), mapping_(mapping), result_(result)
    {
        for (const MappingRow& row : mapping.rows())
            columns_.push_back(row.freeInput() ? -1 : file.columnOf(mapping.sourceName(row)));
    }

    void record(const CsvRecord& rec)
    {
        line_ = rec.line;
        replaced_ = false;
        if (mapping_.target() == ImportTarget::Pupils)
            pupilRecord(rec);
        else
            namedRecord(rec);
        if (replaced_) {
            if (int(result_.replacedLines.size()) < ImportResult::kReportedLines) result_.replacedLines.push_back(line_);
            ++result_.replacedLineCount;
        }
    }

    int line() const { return line_; }
    // After the last record: a failure now is at no record.
    void finish() { line_ = 0; }

private:
    // A value from the file is trimmed; a constant is taken as typed.
    QString rowValue(const CsvRecord& rec, size_t row) const
    {
        const MappingRow& r = mapping_.rows()[row];
        return r.freeInput() ? r.constant : rec.value(columns_[row]).trimmed();
    }

    // An identifying name: trimmed, "-" when empty.
    QString nameValue(const QString& value)
    {
        const QString v = value.trimmed();
        if (!v.isEmpty()) return v;
        replaced_ = true;
        return QStringLiteral("-");
    }

    TableRows& rows(const QString& table)
    {
        auto& slot = tables_[table];
        if (!slot) slot = std::make_unique<TableRows>(ctx_.db, table, table == Tables::Schueler);
        return *slot;
    }

    bool beginSave(Recordset& rs)
    {
        if (!ctx_.undo.beginSave(rs)) throw ValueError(QStringLiteral("Fehler: ") + rs.source());
        return rs.adding();
    }

    // Find-or-create of a class, firm or occupation by its name.
    int referenceId(const QString& table, const QString& name)
    {
        // Most rows name a class, firm or occupation an earlier row named.
        auto& known = known_[table];
        const auto hit = known.constFind(name);
        if (hit != known.constEnd()) return *hit;
        const int id = findOrCreate(table, name);
        known.insert(name, id);
        return id;
    }

    int findOrCreate(const QString& table, const QString& name)
    {
        TableRows& t = rows(table);
        const QString key = ctx_.scrambler.scramble(name);
        Recordset& rs = t.rs();
        if (t.seek(key)) return rs.value(0).toInt();
        beginSave(rs);
        const int id = rs.value(0).toInt();
        rs.setValue(1, key);
        const QString dash = ctx_.scrambler.scramble(QStringLiteral("-"));
        for (int i : t.otherScrambled()) rs.setValue(i, dash);
        rs.update();
        t.remember(key);
        if (table == Tables::Klasse) ++result_.createdClasses;
        else if (table == Tables::Betrieb) ++result_.createdFirms;
        else ++result_.createdOccupations;
        return id;
    }

    bool scrambled(const MappingRow& row) const
    {
        return row.type == FieldType::Text && row.width == 50;
    }

    // The stored value of a pupil's field (after the name) for the record. A
    // class, firm or occupation it names is found or created here, before the
    // pupil's own save, so that undo takes the pupil back first.
    QVariant pupilValue(const MappingRow& row, const QString& v)
    {
        const QString ref = row.referenceTable();
        if (!ref.isEmpty()) return referenceId(ref, nameValue(v));
        if (row.type == FieldType::Text || row.type == FieldType::Memo) {
            const QString text = v.trimmed().isEmpty() ? QStringLiteral("-") : v;
            return scrambled(row) ? ctx_.scrambler.scramble(text) : text;
        }
        if (row.type == FieldType::Date) {
            const auto dt = parseDate(v);
            if (!dt && !v.trimmed().isEmpty()) replaced_ = true;
            return dt ? *dt : QVariant(dateZero());
        }
        const auto n = parseNumber(v);
        if (!n && !v.trimmed().isEmpty()) replaced_ = true;
        return numberValue(row.type, n ? *n : 0.0);
    }

    // The stored value of a field (after the name) of a class, firm or
    // occupation: values are handed to the database as they are, which
    // converts them; a text that is no number becomes 0 in an integer field.
    QVariant namedValue(const MappingRow& row, QString v)
    {
        const QString ref = row.referenceTable();
        if (!ref.isEmpty()) {
            // A firm's occupation by name; none (0) when the file gives none.
            const QString name = v.trimmed();
            if (name.isEmpty() || name == QLatin1String("-")) return 0;
            return referenceId(ref, name);
        }
        if (row.type == FieldType::Text && !row.allowZeroLength && v.isEmpty()) v = QStringLiteral("-");
        if (scrambled(row)) return ctx_.scrambler.scramble(v);
        if (row.type == FieldType::Text || row.type == FieldType::Memo) return v;
        if (row.type == FieldType::Date) {
            if (v.trimmed().isEmpty()) return QVariant();
            const auto dt = parseDate(v);
            if (!dt)
                throw ValueError(QStringLiteral("'") + v + QStringLiteral("' ist kein Datum (Feld ") + row.field +
                                 QStringLiteral(")."));
            return *dt;
        }
        const auto n = parseNumber(v);
        if (n) return numberValue(row.type, *n);
        if (row.type != FieldType::Long)
            throw ValueError(QStringLiteral("'") + v + QStringLiteral("' ist keine Zahl (Feld ") + row.field +
                             QStringLiteral(")."));
        if (!v.trimmed().isEmpty()) replaced_ = true;
        return 0;
    }

    void pupilRecord(const CsvRecord& rec)
    {
        const QString name = nameValue(rowValue(rec, 0));
        const QString first = nameValue(rowValue(rec, 1));
        auto& s = ctx_.scrambler;
        const QString storedName = s.scramble(name);
        const QString storedFirst = s.scramble(first);  // as searched
        const auto& mrows = mapping_.rows();
        values_.assign(mrows.size(), QVariant());
        values_[1] = storedFirst;
        for (size_t i = 2; i < mrows.size(); ++i) values_[i] = pupilValue(mrows[i], rowValue(rec, i));
        save(mapping_.table(), TableRows::pupilKey(storedName, storedFirst), storedName);
    }

    void namedRecord(const CsvRecord& rec)
    {
        const QString storedName = ctx_.scrambler.scramble(nameValue(rowValue(rec, 0)));
        const auto& mrows = mapping_.rows();
        values_.assign(mrows.size(), QVariant());
        for (size_t i = 1; i < mrows.size(); ++i) values_[i] = namedValue(mrows[i], rowValue(rec, i));
        save(mapping_.table(), storedName, storedName);
    }

    // Saves the row of the key (found or added) with the stored name and the
    // values of the other mapping rows.
    void save(const QString& table, const QString& key, const QString& storedName)
    {
        TableRows& t = rows(table);
        Recordset& rs = t.rs();
        t.seek(key);
        const bool added = beginSave(rs);
        rs.setValue(1, storedName);
        const auto& mrows = mapping_.rows();
        for (size_t i = 1; i < mrows.size(); ++i) rs.setValue(mrows[i].position - 1, values_[i]);
        rs.update();
        if (added) {
            t.remember(key);
            ++result_.added;
        } else {
            ++result_.updated;
        }
    }

    AppContext& ctx_;
    const ImportMapping& mapping_;
    ImportResult& result_;
    std::vector<int> columns_;  // per mapping row: column of the file, -1 for a constant
    std::map<QString, std::unique_ptr<TableRows>> tables_;
    std::map<QString, QHash<QString, int>> known_;  // plain name -> ID, per referenced table
    std::vector<QVariant> values_;  // per mapping row, of the record being saved
    int line_ = 0;
    bool replaced_ = false;
};

QString lineList(const std::vector<int>& lines)
{
    QStringList parts;
    for (int l : lines) parts << QString::number(l);
    return parts.join(QStringLiteral(", "));
}

}  // namespace

ExchangeMessage ImportResult::message() const
{
    const QString nothing = QStringLiteral("Es wurden keine Daten importiert, die Datenbank ist unverändert.");
    ExchangeMessage m;
    m.title = QString::fromUtf8(CsvImport::kTitle);
    switch (status) {
    case Status::Cancelled:
        m.icon = MsgIcon::Information;
        m.text = QStringLiteral("Der Import wurde abgebrochen.") + QLatin1String(kCrLf) + nothing;
        return m;
    case Status::Failed:
        m.icon = MsgIcon::Critical;
        m.text = QStringLiteral("Beim Import ist ein Fehler aufgetreten");
        if (errorLine > 0) m.text += QStringLiteral(" (Zeile ") + QString::number(errorLine) + QLatin1Char(')');
        m.text += QStringLiteral(": ") + error + QLatin1String(kCrLf) + nothing;
        return m;
    case Status::Imported: break;
    }
    m.icon = MsgIcon::Information;
    m.text = QString::fromUtf8(CsvImport::kSuccess) + QLatin1String(kCrLf) + QStringLiteral("Neu: ") +
             QString::number(added) + QStringLiteral(", geändert: ") + QString::number(updated) + QLatin1Char('.');
    QStringList created;
    if (createdClasses > 0) created << QString::number(createdClasses) + (createdClasses == 1 ? QStringLiteral(" Klasse") : QStringLiteral(" Klassen"));
    if (createdFirms > 0) created << QString::number(createdFirms) + (createdFirms == 1 ? QStringLiteral(" Betrieb") : QStringLiteral(" Betriebe"));
    if (createdOccupations > 0) created << QString::number(createdOccupations) + (createdOccupations == 1 ? QStringLiteral(" Beruf") : QStringLiteral(" Berufe"));
    if (!created.isEmpty())
        m.text += QLatin1String(kCrLf) + QStringLiteral("Dabei neu angelegt: ") + created.join(QStringLiteral(", ")) +
                  QLatin1Char('.');
    if (replacedLineCount > 0) {
        m.text += QLatin1String(kCrLf) + QStringLiteral("Werte durch 0 bzw. \"-\" ersetzt in Zeile ") +
                  lineList(replacedLines);
        const int more = replacedLineCount - int(replacedLines.size());
        if (more > 0)
            m.text += QStringLiteral(" und ") + QString::number(more) +
                      (more == 1 ? QStringLiteral(" weiteren Zeile") : QStringLiteral(" weiteren Zeilen"));
        m.text += QLatin1Char('.');
    }
    return m;
}

ImportResult CsvImport::run(const QString& path, const ImportMapping& mapping, const ImportProgress& progress)
{
    QString error;
    const auto file = ImportFile::read(path, &error);
    if (!file) {
        ImportResult r;
        r.status = ImportResult::Status::Failed;
        r.error = QStringLiteral("Die Datei '") + path + QStringLiteral("' kann nicht gelesen werden (") + error +
                  QStringLiteral(").");
        return r;
    }
    return run(*file, mapping, progress);
}

ImportResult CsvImport::run(const ImportFile& file, const ImportMapping& mapping, const ImportProgress& progress)
{
    ImportResult result;
    const int total = int(file.records().size());
    std::unique_ptr<ImportRun> run;
    try {
        // Name (and for pupils first name) are the first rows of every target table.
        if (mapping.rows().size() < (mapping.target() == ImportTarget::Pupils ? 2u : 1u))
            throw ValueError(QStringLiteral("Die Tabelle t_") + mapping.table() + QStringLiteral(" hat zu wenige Felder."));
        Database::Transaction tx(ctx_.db);
        run = std::make_unique<ImportRun>(ctx_, file, mapping, result);
        int done = 0;
        for (const CsvRecord& rec : file.records()) {
            run->record(rec);
            ++done;
            if (progress && !progress(done, total)) throw Cancelled{};
        }
        run->finish();
        tx.commit();
        return result;
    } catch (const Cancelled&) {
        result.status = ImportResult::Status::Cancelled;
    } catch (const InvalidCharacter& e) {
        result.status = ImportResult::Status::Failed;
        result.error = e.message();
    } catch (const DbError& e) {
        result.status = ImportResult::Status::Failed;
        result.error = e.message();
    } catch (const ValueError& e) {
        result.status = ImportResult::Status::Failed;
        result.error = e.text();
    } catch (const std::exception& e) {
        result.status = ImportResult::Status::Failed;
        result.error = QString::fromLocal8Bit(e.what());
    }
    // Nothing of the run stays: not its rows, not its counts, not its log entries.
    result.errorLine = result.status == ImportResult::Status::Failed && run ? run->line() : 0;
    result.added = result.updated = 0;
    result.createdClasses = result.createdFirms = result.createdOccupations = 0;
    result.replacedLines.clear();
    result.replacedLineCount = 0;
    ctx_.undo.refreshCaption();
    return result;
}

}  // namespace quorvan::exchange
