/*
 * Exports one table as rows of text for a CSV file. exportSources names the tables, columns and
 * applyPresets decide which fields go out under which header, and table builds the header and the
 * rows. Reference fields become the referenced record's name, read once per table through NameMap;
 * scrambled text fields are read through the scrambler and all other values get a German text
 * form. run writes the rows with CsvFormat and folds every failure into an ExportResult, whose
 * message holds the text for the user.
 */
#include "exchange/CsvExport.h"

#include "exchange/CsvFormat.h"

#include "core/AppContext.h"
#include "core/Recordset.h"

#include <QHash>
#include <QLocale>

#include <map>

namespace quorvan::exchange {

namespace {

constexpr char kCrLf[] = "\r\n";

// The tables a reference field names, by the field's name.
QString referencedTable(const QString& field)
{
    // Reference fields carry the ID of a record in another table; the match ignores case, and any
    // other field gets an empty table name, meaning no reference.
    static const struct {
        const char* field;
        const QString& table;
    } kRefs[] = {{"KlassenID", Tables::Klasse},
                 {"BetriebsID", Tables::Betrieb},
                 {"BerufsID", Tables::Beruf},
                 {"SchülerID", Tables::Schueler}};
    for (const auto& r : kRefs)
        if (field.compare(QString::fromUtf8(r.field), Qt::CaseInsensitive) == 0) return r.table;
    return QString();
}

// A value in its ordinary text form: dates as dd.mm.yyyy (with the time when
// it is not midnight), numbers with a decimal comma, Null as the empty text.
QString plainText(const FieldInfo& f, const QVariant& v)
{
    // Invalid and Null values both give an empty cell.
    if (!v.isValid() || v.isNull()) return QString();
    switch (f.type) {
    case FieldType::Date: {
        // A pure date has no time to show; a date-time at midnight is written as the date alone.
        if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd.MM.yyyy"))
                                        : dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    }
    case FieldType::Single:
    case FieldType::Double:
    case FieldType::Currency: {
        // The German locale gives the decimal comma, no grouping and the shortest exact digits,
        // e.g. 1234.5 becomes 1234,5.
        QLocale german(QLocale::German);
        german.setNumberOptions(QLocale::OmitGroupSeparator);
        return german.toString(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    default: return v.toString();
    }
}

// Names of the records of one table by ID, read once per export.
class NameMap {
public:
    NameMap(AppContext& ctx, const QString& table)
    {
        // Pupils are named by Name and Vorname, e.g. Name X and Vorname Y give "X, Y"; other
        // tables by their Name field alone.
        const bool pupils = table == Tables::Schueler;
        Recordset rs(ctx.db, pupils ? QStringLiteral("SELECT ID, Name, Vorname FROM t_Schüler")
                                    : QStringLiteral("SELECT ID, Name FROM t_") + table);
        names_.reserve(rs.recordCount());
        for (; !rs.eof(); rs.moveNext()) {
            QString name = ctx.scrambler.fieldText(rs, 1);
            if (pupils) name += QStringLiteral(", ") + ctx.scrambler.fieldText(rs, 2);
            // When an ID repeats, the first record read keeps its name.
            if (!names_.contains(rs.value(0).toInt())) names_.insert(rs.value(0).toInt(), name);
        }
    }
    // "-" when no record has the ID (a Null reference counts as 0).
    QString name(const QVariant& id) const { return names_.value(id.toInt(), QStringLiteral("-")); }

private:
    QHash<int, QString> names_;
};

}  // namespace

// The order must follow the ExportSource values, because exportSource indexes this vector by the
// enum's number.
const std::vector<ExportSourceEntry>& exportSources()
{
    static const std::vector<ExportSourceEntry> sources = {
        {ExportSource::Pupils, QStringLiteral("Schüler"), Tables::Schueler},
        {ExportSource::Classes, QStringLiteral("Klassen"), Tables::Klasse},
        {ExportSource::Firms, QStringLiteral("Betriebe"), Tables::Betrieb},
        {ExportSource::Occupations, QStringLiteral("Berufe"), Tables::Beruf},
        {ExportSource::FederalStates, QStringLiteral("Bundesländer"), Tables::Bundesland},
        {ExportSource::FreeDays, QStringLiteral("Freie Tage"), Tables::Event},
        {ExportSource::AbsenceReasons, QStringLiteral("Fehlgründe"), Tables::FehlGrund},
        {ExportSource::HolidayRules, QStringLiteral("FeierTage"), Tables::FeierTage},
        {ExportSource::Absences, QStringLiteral("Fehlzeiten"), Tables::Gefehlt},
        {ExportSource::TextBlocks, QStringLiteral("Textblöcke"), Tables::TextBlock},
    };
    return sources;
}

// at() throws std::out_of_range for a value past the list instead of reading beyond it.
const ExportSourceEntry& exportSource(ExportSource source) { return exportSources().at(size_t(source)); }

ExchangeMessage ExportResult::message() const
{
    ExchangeMessage m;
    if (status == Status::Failed) {
        m.title = QString::fromUtf8(CsvExport::kFailureTitle);
        m.icon = MsgIcon::Critical;
        m.text = error;
        return m;
    }
    m.title = QString::fromUtf8(CsvExport::kTitle);
    m.icon = MsgIcon::Information;
    m.text = QStringLiteral("Es wurden ") + QString::number(rows) + QStringLiteral(" Zeilen exportiert");
    // The replacement note appears only when at least one character could not be written.
    if (replacedCharacters > 0)
        m.text += QLatin1String(kCrLf) + QString::number(replacedCharacters) +
                  QStringLiteral(" Zeichen gibt es im Zeichensatz der Datei (Windows-1252) nicht; sie wurden ohne "
                                 "Akzent oder als \"?\" geschrieben.");
    // The clear-text note is added to every successful message.
    m.text += QLatin1String(kCrLf) + QString::fromUtf8(CsvExport::kClearTextNote);
    return m;
}

QString CsvExport::sourceSql(ExportSource source, const PupilSelection& selection)
{
    QString sql = QStringLiteral("SELECT * FROM t_") + exportSource(source).table + QLatin1Char(' ');
    // Only pupils are filtered, and a selection ID of 0 means no restriction on that field.
    if (source == ExportSource::Pupils) {
        QString where;
        const std::pair<const char*, int> parts[] = {{" KlassenID = ", selection.classId},
                                                     {" BetriebsID = ", selection.firmId},
                                                     {" BerufsID = ", selection.occupationId}};
        for (const auto& [field, id] : parts)
            if (id != 0) where += QLatin1String(field) + QString::number(id) + QStringLiteral(" AND");
        // chop(3) drops the last AND: class 5, firm 0 and occupation 7 give " WHERE KlassenID = 5
        // AND BerufsID = 7 "; with all three 0 no WHERE is added.
        if (!where.isEmpty()) {
            where.chop(3);
            sql += QStringLiteral(" WHERE") + where;
        }
    }
    // Rows are sorted by the table's first column.
    return sql + QStringLiteral(" ORDER BY 1");
}

std::vector<ExportColumn> CsvExport::columns(ExportSource source, const ForeignSystem& definition) const
{
    std::vector<ExportColumn> out;
    const auto fields = ctx_.db.tableFields(QStringLiteral("t_") + exportSource(source).table);
    // Field 0 is never offered; position is the field index plus one, so the first offered field
    // has position 2.
    for (size_t i = 1; i < fields.size(); ++i) {
        ExportColumn c;
        c.position = int(i) + 1;
        c.field = fields[i].name;
        c.referenceTable = referencedTable(c.field);
        // A reference column is captioned with the referenced table's name instead of its field
        // name.
        c.caption = c.referenceTable.isEmpty() ? c.field : c.referenceTable;
        c.header = c.caption;
        out.push_back(c);
    }
    applyPresets(out, definition);
    return out;
}

void CsvExport::applyPresets(std::vector<ExportColumn>& columns, const ForeignSystem& definition)
{
    // A definition with fewer than two entries is ignored, and every column is then exported under
    // its caption.
    const bool useDefinition = definition.size() >= 2;
    for (auto& c : columns) {
        c.checked = !useDefinition;
        c.header = c.caption;
        if (!useDefinition) continue;
        for (const auto& e : definition.entries()) {
            // Entries whose value is a constant never check a column; the first matching key wins.
            if (e.key.compare(c.caption, Qt::CaseInsensitive) != 0 || ForeignSystem::isConstant(e.value)) continue;
            c.checked = true;
            c.header = e.value;
            break;
        }
    }
}

std::vector<NameEntry> CsvExport::selectionEntries(const QString& table) const
{
    std::vector<NameEntry> out;
    Recordset rs(ctx_.db, selectAllSql(table));
    out.reserve(size_t(rs.recordCount()));
    for (; !rs.eof(); rs.moveNext()) {
        NameEntry e;
        e.id = rs.value(0).toInt();
        // Field 0 gives the ID and field 1 the caption of each entry.
        e.caption = ctx_.scrambler.fieldText(rs, 1);
        out.push_back(e);
    }
    return out;
}

CsvWriter CsvExport::render(ExportSource source, const PupilSelection& selection,
                            const std::vector<ExportColumn>& columns, int* rows) const
{
    // Built by table, so this text and the file written by run hold the same header and rows.
    const ExchangeTable t = table(source, selection, columns);
    CsvWriter out;
    out.addLine(t.header);
    for (const QStringList& row : t.rows) out.addLine(row);
    // rows may be null when the caller needs no count.
    if (rows) *rows = int(t.rows.size());
    return out;
}

ExchangeTable CsvExport::table(ExportSource source, const PupilSelection& selection,
                               const std::vector<ExportColumn>& columns) const
{
    ExchangeTable out;
    std::vector<const ExportColumn*> checked;
    QStringList line;
    // The checked columns keep their order, and the header takes their chosen names.
    for (const auto& c : columns) {
        if (!c.checked) continue;
        checked.push_back(&c);
        out.header << c.header;
    }

    Recordset rs(ctx_.db, sourceSql(source, selection));
    std::map<QString, NameMap> names;
    std::vector<const NameMap*> refs;
    std::vector<int> index;
    for (const ExportColumn* c : checked) {
        // Field indices are looked up once before the record loop, not per record.
        index.push_back(rs.requiredFieldIndex(c->field));
        if (c->referenceTable.isEmpty()) {
            refs.push_back(nullptr);
            continue;
        }
        auto it = names.find(c->referenceTable);
        // Columns that refer to the same table share one NameMap, so each table is read once per
        // export.
        if (it == names.end()) it = names.emplace(c->referenceTable, NameMap(ctx_, c->referenceTable)).first;
        // The pointers stay valid because std::map does not move its elements on later insertions.
        refs.push_back(&it->second);
    }
    auto& s = ctx_.scrambler;
    out.rows.reserve(size_t(rs.recordCount()));
    for (; !rs.eof(); rs.moveNext()) {
        line.clear();
        for (size_t k = 0; k < checked.size(); ++k) {
            const int i = index[k];
            const FieldInfo& f = rs.fieldInfo(i);
            // A reference shows the referenced name or "-", a 50-wide text outside the plain
            // tables goes through the scrambler, and every other value goes through plainText.
            if (refs[k])
                line << refs[k]->name(rs.value(i));
            else if (f.isWidth50Text() && !Scrambler::isPlainTable(f.table))
                line << s.fieldText(rs, i);
            else
                line << plainText(f, rs.value(i));
        }
        out.rows.push_back(line);
    }
    return out;
}

ExportResult CsvExport::run(ExportSource source, const PupilSelection& selection,
                            const std::vector<ExportColumn>& columns, const QString& path) const
{
    ExportResult r;
    r.path = path;
    try {
        // The whole table is built first, so a DbError stops the export before any write is
        // attempted.
        const ExchangeTable rows = table(source, selection, columns);
        r.rows = int(rows.rows.size());
        QString error;
        if (!CsvFormat().write(path, rows, &r.replacedCharacters, &error)) {
            r.status = ExportResult::Status::Failed;
            r.error = QStringLiteral("Die Datei '") + path + QStringLiteral("' konnte nicht geschrieben werden (") +
                      error + QStringLiteral(").");
        }
    } catch (const DbError& e) {
        r.status = ExportResult::Status::Failed;
        r.error = QStringLiteral("Beim Export ist ein Fehler aufgetreten: ") + e.message();
    }
    // A failed export reports 0 rows even when the table itself was read.
    if (!r.exported()) r.rows = 0;
    return r;
}

}  // namespace quorvan::exchange
