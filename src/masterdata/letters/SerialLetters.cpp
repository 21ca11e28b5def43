/*
 * Produces one letter per pupil from a template, for the serial-letter dialog. loadTemplate keeps
 * the file's bytes and the LetterTemplate read from them, and its placeholder names become the
 * rows the dialog fills. makeLetters selects pupils through PupilGroup::filter, renders the
 * template once per pupil with values from rowValue, and writes each result to letterPath. Related
 * rows cached by relatedRow and the date used for "Heute" live only during one makeLetters run,
 * which clears them at its start and end.
 */
#include "masterdata/letters/SerialLetters.h"

#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/Recordset.h"
#include "masterdata/letters/LetterFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quorvan::letters {

namespace {

struct Related {
    const QString& table;
    const char* reference;
};

// The tables a field reference may name besides the pupil's own, with the
// pupil's field that points to their row.
const Related kRelated[] = {
    {Tables::Klasse, "KlassenID"},
    {Tables::Betrieb, "BetriebsID"},
    {Tables::Beruf, "BerufsID"},
};

QString readError(const QString& path, const QString& reason) { return LetterTemplate::cannotRead(path, reason); }

// Compares markers the way PlaceholderScanner matches them (trimmed, case-insensitive), so markers
// that differ only in blanks or case need no rescan.
bool sameMarkers(const Markers& a, const Markers& b)
{
    return a.start.trimmed().compare(b.start.trimmed(), Qt::CaseInsensitive) == 0 &&
           a.end.trimmed().compare(b.end.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString PupilGroup::menuCaption(Kind kind)
{
    switch (kind) {
    // The "&" marks the letter of the menu entry's keyboard shortcut; heading removes it.
    case Kind::All: return QStringLiteral("&Alle Schüler");
    case Kind::Class: return QStringLiteral("Schüler einer &Klasse");
    case Kind::Firm: return QStringLiteral("Schüler eines &Betriebs");
    case Kind::Occupation: return QStringLiteral("Schüler mit einem bestimmten Beruf");
    case Kind::Pupil: return QStringLiteral("&Einzelner Schüler");
    }
    return QString();
}

QString PupilGroup::heading(Kind kind) { return menuCaption(kind).remove(QLatin1Char('&')); }

QString PupilGroup::chooserTable(Kind kind)
{
    switch (kind) {
    case Kind::All: return QString();
    case Kind::Class: return Tables::Klasse;
    case Kind::Firm: return Tables::Betrieb;
    case Kind::Occupation: return Tables::Beruf;
    case Kind::Pupil: return Tables::Schueler;
    }
    return QString();
}

QString PupilGroup::filter() const
{
    // id is an int, so the clause only ever gets a formatted number appended.
    const QString n = QString::number(id);
    switch (kind) {
    case Kind::All: return QString();
    case Kind::Class: return QStringLiteral("WHERE KlassenID = ") + n;
    case Kind::Firm: return QStringLiteral("WHERE BetriebsID = ") + n;
    case Kind::Occupation: return QStringLiteral("WHERE BerufsID = ") + n;
    case Kind::Pupil: return QStringLiteral("WHERE ID = ") + n;
    }
    return QString();
}

SerialLetters::SerialLetters(AppContext& ctx) : ctx_(ctx) {}

SerialLetters::~SerialLetters() = default;

QStringList SerialLetters::fieldMenuEntries() const
{
    QStringList entries{QStringLiteral("Heute")};
    for (const QString& table : {Tables::Schueler, Tables::Betrieb, Tables::Klasse, Tables::Beruf}) {
        // Column lists come from the tables named with the "t_" prefix. The loop starts at 1, so
        // each table's first column is left out.
        const auto fields = ctx_.db.tableFields(QStringLiteral("t_") + table);
        for (size_t i = 1; i < fields.size(); ++i) entries << table + QLatin1Char('.') + fields[i].name;
    }
    return entries;
}

bool SerialLetters::loadTemplate(const QString& path, const Markers& markers, QString* error)
{
    // All state is reset before reading, so a failed load leaves no template and no rows. path_
    // still keeps the path for later messages, and markers_ records the markers for makeLetters to
    // compare.
    path_ = path;
    rows_.clear();
    template_.reset();
    content_.clear();
    markers_ = markers;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = readError(path, file.errorString());
        return false;
    }
    // The bytes are kept so makeLetters can scan them again with other markers without reading the
    // file.
    content_ = file.readAll();
    QString reason;
    template_ = LetterTemplate::fromContent(content_, markers, &reason);
    if (!template_) {
        if (error) *error = readError(path, reason);
        return false;
    }
    rows_ = template_->placeholderNames();
    return true;
}

bool SerialLetters::canSave(const QStringList& rowValues)
{
    if (rowValues.isEmpty()) return false;
    for (const QString& v : rowValues)
        if (v.trimmed().isEmpty()) return false;
    return true;
}

int SerialLetters::countPupils(const PupilGroup& group) const
{
    return Recordset(ctx_.db, QStringLiteral("SELECT ID FROM t_Schüler ") + group.filter()).recordCount();
}

QString SerialLetters::confirmQuestion(int count)
{
    return QStringLiteral("Sollen die ") + QString::number(count) + QStringLiteral(" Serienbriefe erstellt werden?");
}

QString SerialLetters::letterPath(const QString& name, const QString& firstName) const
{
    // The template's own name is split at its last "."; a dot in a folder name
    // never counts.
    const QFileInfo info(path_);
    const QString fileName = info.fileName();
    // Example: for "Brief.v2.docx" the base is "Brief.v2" and the extension ".docx"; a name
    // without a dot gets no extension.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? fileName : fileName.left(dot);
    const QString extension = dot < 0 ? QString() : fileName.mid(dot);
    return info.path() + QLatin1Char('/') + base + sanitizedFileNamePart(name + QLatin1Char(' ') + firstName) +
           extension;
}

QString SerialLetters::fieldText(const Recordset& rs, int field) const
{
    const FieldInfo& info = rs.fieldInfo(field);
    // Stored values pass through the scrambler before formatting; a null or invalid result becomes
    // the empty text.
    const QVariant v = ctx_.scrambler.unscrambleField(info, rs.value(field));
    if (!v.isValid() || v.isNull()) return QString();
    switch (info.type) {
    case FieldType::Date: {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid()) return v.toString();
        // A date at midnight is written without its time; any other moment gets hours, minutes and
        // seconds.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd.MM.yyyy"))
                                        : dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    }
    case FieldType::Boolean: return v.toInt() != 0 ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
    case FieldType::Single:
    case FieldType::Double:
    // Numbers use up to 15 significant digits and a decimal comma, so 2.5 becomes "2,5".
    case FieldType::Currency: return QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    default: return v.toString();
    }
}

const Recordset* SerialLetters::relatedRow(const QString& table, int id)
{
    // operator[] creates an empty slot on first use, so the query runs once per table and id
    // during a run. That includes id 0 when the pupil has no reference. The pointer stays valid
    // until related_ is cleared.
    auto& slot = related_[{table, id}];
    if (!slot) slot = std::make_unique<Recordset>(ctx_.db, selectByIdSql(table) + QString::number(id));
    return slot.get();
}

QString SerialLetters::rowValue(const QString& value, const Recordset& pupil)
{
    // Only a leading "*" marks a field reference; any other text, blank or not, is the value
    // itself.
    if (!value.startsWith(QLatin1Char('*'))) return value;
    const QString ref = value.mid(1).trimmed();
    if (ref.compare(QLatin1String("Heute"), Qt::CaseInsensitive) == 0) {
        // During makeLetters, today_ holds one date for every letter of the run; outside a run,
        // the current date is read.
        const QDate today = today_.isValid() ? today_ : ctx_.platform.currentDate();
        return today.toString(QStringLiteral("dd.MM.yyyy"));
    }
    // Example: "*Klasse.Bezeichnung" splits at the first dot into table "Klasse" and column
    // "Bezeichnung". A reference without a dot yields the empty text.
    const qsizetype dot = ref.indexOf(QLatin1Char('.'));
    if (dot < 0) return QString();
    const QString table = ref.left(dot).trimmed();
    const QString field = ref.mid(dot + 1).trimmed();
    // Names from the template are only looked up among the columns read; they
    // never become part of an SQL text.
    if (table.compare(Tables::Schueler, Qt::CaseInsensitive) == 0) {
        const int i = pupil.fieldIndex(field);
        return i < 0 ? QString() : fieldText(pupil, i);
    }
    for (const Related& r : kRelated) {
        if (table.compare(r.table, Qt::CaseInsensitive) != 0) continue;
        const int refIndex = pupil.fieldIndex(QLatin1String(r.reference));
        // A pupil table without the reference column looks up id 0, and a related row that is not
        // found yields the empty text below.
        const int id = refIndex < 0 ? 0 : pupil.value(refIndex).toInt();
        const Recordset* row = relatedRow(r.table, id);
        if (row->empty()) return QString();
        const int i = row->fieldIndex(field);
        return i < 0 ? QString() : fieldText(*row, i);
    }
    return QString();
}

SerialLetters::Result SerialLetters::makeLetters(const PupilGroup& group, const QStringList& rowValues,
                                                 const Markers& markers)
{
    Result result;
    // Without a loaded template there is nothing to render, and the message names path_ with an
    // empty reason.
    if (!template_) {
        result.ok = false;
        result.message = readError(path_, QString());
        return result;
    }
    // Markers changed after the template was chosen: the letters use the new ones.
    std::unique_ptr<LetterTemplate> rescanned;
    const LetterTemplate* tpl = template_.get();
    if (!sameMarkers(markers, markers_)) {
        QString reason;
        // The kept bytes are rescanned, while template_ and rows_ stay as loaded, so rows are
        // matched to the new placeholders by name below.
        rescanned = LetterTemplate::fromContent(content_, markers, &reason);
        if (!rescanned) {
            result.ok = false;
            result.message = readError(path_, reason);
            return result;
        }
        tpl = rescanned.get();
    }

    // Each placeholder takes the last row of its name; -1: it stays.
    const QStringList& names = tpl->placeholderNames();
    std::vector<int> rowOf(size_t(names.size()), -1);
    // rows_ and rowValues are paired by position, up to the shorter list. Example: rows "Datum",
    // "Name", "Datum" give rowOf 2, 1, 2 for placeholders with those names, because the later
    // "Datum" row overwrites the earlier match.
    for (qsizetype i = 0; i < names.size(); ++i)
        for (qsizetype r = 0; r < rows_.size() && r < rowValues.size(); ++r)
            if (rows_[r].compare(names[i], Qt::CaseInsensitive) == 0) rowOf[size_t(i)] = int(r);

    Recordset pupils(ctx_.db, selectAllSql(Tables::Schueler) + group.filter());
    result.total = pupils.recordCount();
    // Clearing here means a run never reads related rows cached by an earlier run.
    related_.clear();
    today_ = ctx_.platform.currentDate();
    const int nameField = pupils.fieldIndex(QStringLiteral("Name"));
    const int firstNameField = pupils.fieldIndex(QStringLiteral("Vorname"));

    // There is one cache slot per row, emptied for each pupil, so a row used by several
    // placeholders is resolved once per letter.
    std::vector<std::optional<QString>> values(size_t(rowValues.size()));
    for (pupils.moveFirst(); !pupils.eof(); pupils.moveNext()) {
        std::fill(values.begin(), values.end(), std::nullopt);
        QString error;
        const auto content = tpl->render(
            [&](int index, const QString&) -> std::optional<QString> {
                const int r = rowOf[size_t(index)];
                if (r < 0) return std::nullopt;
                auto& v = values[size_t(r)];
                if (!v) v = rowValue(rowValues[r], pupils);
                return v;
            },
            &error);
        // A missing Name or Vorname column gives an empty part of the file name.
        const QString path = letterPath(nameField < 0 ? QString() : fieldText(pupils, nameField),
                                        firstNameField < 0 ? QString() : fieldText(pupils, firstNameField));
        if (!content || !writeLetterFile(path, *content, &error)) {
            result.ok = false;
            result.failedPath = path;
            // Example: failing at the third of ten pupils ends the message with "Es wurden 2 von
            // 10 Serienbriefen erstellt."
            result.message = error + QStringLiteral("\r\nEs wurden ") + QString::number(result.written) +
                             QStringLiteral(" von ") + QString::number(result.total) +
                             QStringLiteral(" Serienbriefen erstellt.");
            break;
        }
        ++result.written;
    }
    related_.clear();
    today_ = QDate();
    return result;
}

}  // namespace quorvan::letters
