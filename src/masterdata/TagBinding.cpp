/*
 * Maps a control's tag to a field of one table, loads one row into a hash keyed by lower-case
 * field name with text fields unscrambled, and turns those values into the text a box shows.
 * Saving runs the other way: savePanel opens a transaction, selects the row (ID 0 for a new one),
 * adds or edits it with its undo entry, writes each bound value through writeValue, then updates
 * and commits. A scrambler character error or a database error is shown, refreshes the undo
 * caption and returns Refused or Failed without reaching the commit.
 */
#include "TagBinding.h"

#include "AppContext.h"
#include "DataAccess.h"
#include "RecordRules.h"
#include "Recordset.h"

namespace quorvan::masterdata {

QString boundField(const QString& tag, const QString& table)
{
    // The table match is a case-insensitive prefix test, and the field is whatever follows the
    // first point, trimmed: "Schüler.Name" with table "schüler" gives "Name".
    if (table.isEmpty() || !tag.startsWith(table, Qt::CaseInsensitive)) return QString();
    const int dot = tag.indexOf(QLatin1Char('.'));
    if (dot < 0) return QString();
    return tag.mid(dot + 1).trimmed();
}

std::optional<RecordValues> loadRecordValues(AppContext& ctx, const QString& table, int id)
{
    Recordset rs(ctx.db, selectByIdSql(table) + QString::number(id));
    // No row for the ID gives nullopt rather than an empty hash.
    if (rs.empty()) return std::nullopt;
    RecordValues values;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const FieldInfo& f = rs.fieldInfo(i);
        QVariant v = rs.value(i);
        if (f.isText()) v = ctx.scrambler.unscrambleField(f, v);
        // Lower-case keys let shownText find a field whatever case the tag spells it in.
        values.insert(f.name.toLower(), v);
    }
    return values;
}

QString shownText(const RecordValues& values, const QString& field, BindKind kind)
{
    const QVariant v = values.value(field.toLower());
    // A birth date shows only when the value converts to a valid date and time, as dd.MM.yyyy;
    // anything else shows as empty text.
    if (kind == BindKind::BirthDate) {
        if (v.canConvert<QDateTime>() && v.toDateTime().isValid())
            return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        return QString();
    }
    if (!v.isValid() || v.isNull()) return QString();
    return v.toString();
}

namespace {

void writeValue(AppContext& ctx, Recordset& rs, const BoundValue& b)
{
    const int i = rs.fieldIndex(b.field);
    // An unknown field throws DbError, which savePanel catches as a failed save, so no value of
    // the panel is committed.
    if (i < 0) throw DbError(1, QStringLiteral("Element in dieser Auflistung nicht gefunden: ") + b.field);
    const FieldInfo& f = rs.fieldInfo(i);
    switch (b.kind) {
    case BindKind::Text:
        // Width-50 text goes through the scrambler; other text is stored as given, or as "-" when
        // it is blank or only spaces.
        if (f.isWidth50Text())
            setScrambledField(ctx.scrambler, rs, i, b.text);  // an unedited damaged value stays
        else
            rs.setValue(i, b.text.trimmed().isEmpty() ? QStringLiteral("-") : b.text);
        break;
    case BindKind::BirthDate: {
        const QDate d = parseGermanDate(b.text);
        // A text that does not parse as a date writes nothing, leaving the field as the recordset
        // holds it.
        if (d.isValid()) rs.setValue(i, QDateTime(d, QTime(0, 0)));
        break;
    }
    case BindKind::Selection:
        // The chosen entry by its ID: names need not be unique.
        rs.setValue(i, b.selectedId > 0 ? b.selectedId : selectionId(ctx, b.selectionTable, b.text));
        break;
    case BindKind::Picture:
        rs.setValue(i, b.text);
        break;
    case BindKind::Date:
        // An empty date picker writes Null rather than a date.
        rs.setValue(i, b.date.isValid() ? QVariant(QDateTime(b.date, QTime(0, 0))) : QVariant());
        break;
    }
}

}  // namespace

SaveOutcome savePanel(AppContext& ctx, const QString& table, const QString& key, const std::vector<BoundValue>& values)
{
    SaveOutcome out;
    // "Neu" anywhere in the key, in any case, means a new row; any other key is read with toInt,
    // which gives 0 for a non-numeric key.
    const bool isNew = key.contains(QLatin1String("Neu"), Qt::CaseInsensitive);
    try {
        Database::Transaction tx(ctx.db);
        Recordset rs(ctx.db, selectByIdSql(table) + QString::number(isNew ? 0 : key.toInt()));
        if (isNew) {
            // The new ID is taken before addNew and logged for undo before any value is written;
            // field 0 receives it.
            out.id = nextId(ctx.db, table);
            rs.addNew();
            ctx.undo.logNew(out.id, table);
            rs.setValue(0, out.id);
        } else {
            if (rs.empty()) throw DbError(1, QStringLiteral("Kein aktueller Datensatz."));
            rs.edit();
            out.id = rs.value(0).toInt();
            // The undo entry is made from the row before writeValue changes any field.
            ctx.undo.logChange(out.id, table, rs);
        }
        for (const auto& b : values) writeValue(ctx, rs, b);
        rs.update();
        // Any exception thrown above skips this commit and goes to a catch below.
        tx.commit();
    } catch (const InvalidCharacter& e) {
        ctx.platform.message(e.message(), MsgButtons::Ok, MsgIcon::None);
        ctx.undo.refreshCaption();
        out.status = SaveStatus::Refused;
        return out;
    } catch (const DbError&) {
        ctx.platform.message(kSaveFailedMessage, MsgButtons::Ok, MsgIcon::Critical, kSaveTitle);
        ctx.undo.refreshCaption();
        out.status = SaveStatus::Failed;
        return out;
    }
    // The success message appears only after the commit.
    ctx.platform.message(kSavedMessage, MsgButtons::Ok, MsgIcon::Information, kSaveTitle);
    out.status = SaveStatus::Saved;
    return out;
}

}  // namespace quorvan::masterdata
