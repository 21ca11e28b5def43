/*
 * Runs a SELECT once and keeps all its rows in memory, with a cursor position over them. When the
 * statement reads from one table only, the constructor adds the row ID as a hidden first column,
 * so later writes can address rows. Values are converted to the program's form as they are read.
 * Fields that the connection's cipher encrypts are opened, and their stored text is kept
 * alongside. Changes go through a buffer: addNew or edit fills it, setValue checks and converts
 * each value, and update writes only the touched columns and then refreshes the in-memory row.
 */
#include "core/Recordset.h"

#include "core/FieldCipher.h"

#include <QLocale>
#include <QRegularExpression>

#include <sqlite3.h>

#include <cmath>

namespace quorvan {

namespace {

// Quotes an SQL name and doubles any inner quotes: a"b becomes "a""b".
QString quoteIdent(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// A SELECT over exactly one table (no join, no grouping) can be updated.
QString singleTableOf(const Database& db, const QString& sqliteSql, int* selectEnd)
{
    // Matches only a single table name after FROM, followed by nothing, a WHERE clause or an ORDER
    // clause. A comma list, a JOIN or a GROUP BY leaves the pattern unmatched, and the result is
    // then read-only.
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*SELECT\s+(.+?)\s+FROM\s+("[^"]+"|[\w]+)\s*(?:(WHERE|ORDER)\b.*)?$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption |
            QRegularExpression::UseUnicodePropertiesOption);
    const auto m = re.match(sqliteSql);
    if (!m.hasMatch()) return QString();
    const QString list = m.captured(1);
    // A parenthesis in the column list (a function or a subquery) or a DISTINCT means the columns
    // are not plain table columns.
    if (list.contains(QLatin1Char('(')) || list.trimmed().startsWith(QLatin1String("DISTINCT"), Qt::CaseInsensitive))
        return QString();
    QString name = m.captured(2);
    if (name.startsWith(QLatin1Char('"'))) name = name.mid(1, name.size() - 2);
    *selectEnd = m.capturedStart(1);
    return db.canonicalTable(name);
}

bool parseLeadingInteger(const QString& s, qint64* out)
{
    // Tries a whole integer first, then a C-locale number and then a German one, both rounded: "
    // 12 " gives 12 and "2.5" gives 3.
    bool ok = false;
    const QString t = s.trimmed();
    *out = t.toLongLong(&ok);
    if (ok) return true;
    const double d = QLocale::c().toDouble(t, &ok);
    if (ok) {
        *out = qint64(std::llround(d));
        return true;
    }
    const double g = QLocale(QLocale::German).toDouble(t, &ok);
    if (ok) *out = qint64(std::llround(g));
    return ok;
}

// A stored date in the program's form: a day without time stays a QDate (cheap;
// it converts to a QDateTime at midnight), anything else a QDateTime; Null when
// the text is no date.
QVariant dateValue(const QString& stored)
{
    QDate d;
    QTime t;
    if (!parseStoredDate(stored, &d, &t)) return QVariant();
    return t == QTime(0, 0) ? QVariant(d) : QVariant(QDateTime(d, t));
}

}  // namespace

// One stored value in the program's form, read straight from the statement.
QVariant Recordset::readColumn(const Statement& st, int i, const FieldInfo& f)
{
    if (st.columnIsNull(i)) return QVariant();
    switch (f.type) {
    case FieldType::Boolean:
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
        // Integer fields stored as SQLite integers are taken directly; when stored as text or real
        // they fall through to fromStorage's conversion.
        if (st.columnIsInteger(i)) return QVariant(int(st.columnInt(i)));
        break;
    case FieldType::Text:
    case FieldType::Memo: return QVariant(st.columnText(i));
    case FieldType::Date: return dateValue(st.columnText(i));
    default: break;
    }
    return fromStorage(f, st.column(i));
}

FieldInfo Recordset::describeColumn(Database& db, const Statement& st, int i)
{
    FieldInfo f;
    f.name = st.columnName(i);
    f.table = st.columnTable(i);
    f.origin = st.columnOrigin(i);
    // A column that maps to a table column takes its type, width, description and zero-length rule
    // from the database's field list. An expression has no origin, so only its declared type is
    // there to go by.
    if (!f.table.isEmpty() && !f.origin.isEmpty()) {
        if (auto info = db.fieldInfo(f.table, f.origin)) {
            f.type = info->type;
            f.width = info->width;
            f.description = info->description;
            f.allowZeroLength = info->allowZeroLength;
        }
    } else {
        f.type = fieldTypeFromDeclared(st.columnDeclType(i), &f.width);
    }
    return f;
}

Recordset::Recordset(Database& db, const QString& sql) : db_(&db), source_(sql)
{
    // The program's dialect is translated first, so the single-table test and the row ID insertion
    // work on SQLite text.
    QString sqliteSql = db.translate(sql);
    int selectEnd = -1;
    table_ = singleTableOf(db, sqliteSql, &selectEnd);
    const bool withRowid = !table_.isEmpty();
    // SELECT Name FROM t_Beruf becomes SELECT _rowid_ AS "__rowid", Name FROM t_Beruf, so
    // statement column 0 holds the row ID and field i is statement column i + 1.
    if (withRowid) sqliteSql.insert(selectEnd, QStringLiteral("_rowid_ AS \"__rowid\", "));

    Statement st = db.prepare(sqliteSql);
    const int first = withRowid ? 1 : 0;
    const int n = st.columnCount();
    fields_.reserve(size_t(n - first));
    for (int i = first; i < n; ++i) fields_.push_back(describeColumn(db, st, i));
    // sealedFields_ holds field indexes (after the row ID shift) in ascending order; each row's
    // entry in sealedStored_ follows the same order.
    TextCipher* cipher = db.textCipher();
    if (cipher)
        for (int i = 0; i < int(fields_.size()); ++i)
            if (cipher->sealsField(fields_[size_t(i)])) sealedFields_.push_back(i);
    for (int i = int(fields_.size()) - 1; i >= 0; --i) {  // the first of equal names wins
        exactIndex_.insert(fields_[size_t(i)].name, i);
        foldedIndex_.insert(fields_[size_t(i)].name.toLower(), i);
    }
    while (st.step()) {
        std::vector<QVariant> row;
        row.reserve(fields_.size());
        for (int i = first; i < n; ++i) row.push_back(readColumn(st, i, fields_[size_t(i - first)]));
        if (!sealedFields_.empty()) {
            // The program gets the plain text; the stored one is kept for writing it back unchanged.
            std::vector<QVariant> stored;
            for (int f : sealedFields_) {
                QVariant& v = row[size_t(f)];
                stored.push_back(v);
                if (!v.isNull()) v = cipher->openText(v.toString());
            }
            sealedStored_.push_back(std::move(stored));
        }
        rows_.push_back(std::move(row));
        // rowids_ stays parallel to rows_, with one row ID per row.
        if (withRowid) rowids_.push_back(st.columnInt(0));
    }
    // Only columns that really come from the table itself may be written back.
    if (withRowid) {
        // A column from another table, or an expression with an empty table, makes the whole
        // recordset read-only; the row IDs already read are kept.
        for (const auto& f : fields_) {
            if (f.table.compare(table_, Qt::CaseInsensitive) != 0) {
                table_.clear();
                break;
            }
        }
    }
}

int Recordset::fieldIndex(const QString& name) const
{
    // Lookup order is the name as spelt, then the name ignoring case, then table.field by origin.
    // For example, "t_Beruf.Name" finds a renamed column whose source is Name in t_Beruf.
    const auto exact = exactIndex_.constFind(name);
    if (exact != exactIndex_.constEnd()) return *exact;
    const auto folded = foldedIndex_.constFind(name.toLower());
    if (folded != foldedIndex_.constEnd()) return *folded;
    // "table.field" names a column of a join by its origin.
    const int dot = name.indexOf(QLatin1Char('.'));
    if (dot > 0) {
        const QString t = name.left(dot);
        const QString c = name.mid(dot + 1);
        for (size_t i = 0; i < fields_.size(); ++i)
            if (fields_[i].table.compare(t, Qt::CaseInsensitive) == 0 &&
                fields_[i].origin.compare(c, Qt::CaseInsensitive) == 0)
                return int(i);
    }
    return -1;
}

int Recordset::requiredFieldIndex(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0) unknownField(name);
    return i;
}

void Recordset::unknownField(const QString& name) const
{
    throw DbError(SQLITE_ERROR, QStringLiteral("Element in dieser Auflistung nicht gefunden: ") + name);
}

void Recordset::requireRow() const
{
    // The cursor is outside the rows, for example after moveNext past the last row or on an empty
    // result.
    if (bof() || eof())
        throw DbError(SQLITE_ERROR, QStringLiteral("Kein aktueller Datensatz."));
}

void Recordset::requireUpdatable() const
{
    if (table_.isEmpty())
        throw DbError(SQLITE_READONLY, QStringLiteral("Datensatzgruppe ist nicht aktualisierbar: ") + source_);
}

QVariant Recordset::value(int i) const
{
    // While adding or editing, the buffer answers, including values not yet written. No current
    // row is needed, so this works after addNew on an empty result.
    if (mode_ != Mode::None) return buffer_.at(size_t(i));
    requireRow();
    return rows_[size_t(pos_)].at(size_t(i));
}

QVariant Recordset::value(const QString& name) const { return value(requiredFieldIndex(name)); }

int Recordset::sealedSlot(int field) const
{
    for (size_t k = 0; k < sealedFields_.size(); ++k)
        if (sealedFields_[k] == field) return int(k);
    return -1;
}

QVariant Recordset::storedValue(int i) const
{
    const int k = sealedSlot(i);
    if (k < 0) return value(i);
    // The row's stored form is still right when nothing is pending or the field was not touched in
    // this edit. Otherwise the pending value is encrypted afresh on each call.
    if (mode_ == Mode::None || (mode_ == Mode::Edit && !dirty_[size_t(i)])) {
        requireRow();
        return sealedStored_[size_t(pos_)][size_t(k)];
    }
    const QVariant& v = buffer_[size_t(i)];
    return v.isNull() ? v : QVariant(db_->textCipher()->sealText(fields_[size_t(i)], v.toString()));
}

void Recordset::addNew()
{
    requireUpdatable();
    mode_ = Mode::Add;
    // All fields start Null and untouched; the cursor does not move until update appends the row.
    buffer_.assign(fields_.size(), QVariant());
    dirty_.assign(fields_.size(), false);
}

void Recordset::edit()
{
    requireUpdatable();
    requireRow();
    mode_ = Mode::Edit;
    // The buffer starts as a copy of the current row, so untouched fields keep their values.
    buffer_ = rows_[size_t(pos_)];
    dirty_.assign(fields_.size(), false);
}

void Recordset::setValue(int i, const QVariant& v)
{
    if (mode_ == Mode::None)
        throw DbError(SQLITE_MISUSE, QStringLiteral("Aktualisieren oder CancelUpdate ohne AddNew oder Edit."));
    const FieldInfo& f = fields_.at(size_t(i));
    // The value is converted to the stored form and back at once. A wrong type, an empty text or
    // an overlong text therefore throws here, and value() returns the normalised form: "7.6" set
    // on a Long field reads back as 8.
    buffer_[size_t(i)] = fromStorage(f, toStorage(f, v));
    dirty_[size_t(i)] = true;
}

void Recordset::setValue(const QString& name, const QVariant& v)
{
    const int i = fieldIndex(name);
    if (i < 0) unknownField(name);
    setValue(i, v);
}

void Recordset::cancelUpdate()
{
    // Drops the buffer without writing; the current row keeps its old values.
    mode_ = Mode::None;
    buffer_.clear();
    dirty_.clear();
}

void Recordset::update()
{
    if (mode_ == Mode::None)
        throw DbError(SQLITE_MISUSE, QStringLiteral("Aktualisieren oder CancelUpdate ohne AddNew oder Edit."));
    QStringList cols;
    QVariantList vals;
    std::vector<QVariant> stored;  // of the encrypted fields, as written
    for (size_t i = 0; i < fields_.size(); ++i) {
        const int k = sealedSlot(int(i));
        // Untouched fields are not written. For encrypted ones the existing stored text (Null for
        // a new row) is still recorded, so the row's sealedStored_ entry stays complete.
        if (!dirty_[i]) {
            if (k >= 0) stored.push_back(mode_ == Mode::Edit ? sealedStored_[size_t(pos_)][size_t(k)] : QVariant());
            continue;
        }
        cols << quoteIdent(fields_[i].origin);
        QVariant v = toStorage(fields_[i], buffer_[i]);
        if (k >= 0 && !v.isNull()) {
            // A text left as it was read keeps its stored form (an unreadable one too).
            if (mode_ == Mode::Edit && v == rows_[size_t(pos_)][i])
                v = sealedStored_[size_t(pos_)][size_t(k)];
            else
                v = db_->textCipher()->sealText(fields_[i], v.toString());
        }
        // stored gets one entry per encrypted field in sealedFields_ order, matching how the
        // constructor fills sealedStored_.
        if (k >= 0) stored.push_back(v);
        vals << v;
    }
    if (mode_ == Mode::Add) {
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
        // With no touched field, a row of column defaults is inserted.
        const QString sql = cols.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdent(table_))
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(quoteIdent(table_), cols.join(QStringLiteral(", ")),
                                           marks.join(QStringLiteral(", ")));
        db_->executeRaw(sql, vals);
        // The new row is appended after all rows in memory, whatever the SQL's ORDER BY, and
        // becomes the current row.
        rowids_.push_back(sqlite3_last_insert_rowid(db_->handle()));
        rows_.push_back(buffer_);
        if (!sealedFields_.empty()) sealedStored_.push_back(std::move(stored));
        pos_ = int(rows_.size()) - 1;
    } else {
        // An edit with no touched field writes nothing but still ends the edit.
        if (!cols.isEmpty()) {
            QStringList sets;
            for (const auto& c : cols) sets << c + QStringLiteral(" = ?");
            // The row ID is bound last, after all SET values, to the WHERE placeholder.
            vals << rowids_[size_t(pos_)];
            db_->executeRaw(QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_ = ?")
                                .arg(quoteIdent(table_), sets.join(QStringLiteral(", "))),
                            vals);
        }
        rows_[size_t(pos_)] = buffer_;
        if (!sealedFields_.empty()) sealedStored_[size_t(pos_)] = std::move(stored);
    }
    // Reached only when conversion and writing succeeded; if either throws, the mode and buffer
    // remain and the in-memory row is unchanged.
    cancelUpdate();
}

void Recordset::deleteCurrent()
{
    requireUpdatable();
    requireRow();
    db_->executeRaw(QStringLiteral("DELETE FROM %1 WHERE _rowid_ = ?").arg(quoteIdent(table_)),
                    {rowids_[size_t(pos_)]});
    // Deleting row 2 leaves the position at 1, and moveNext then lands on the row that followed;
    // deleting row 0 leaves -1, where bof() is true.
    rows_.erase(rows_.begin() + pos_);
    rowids_.erase(rowids_.begin() + pos_);
    if (!sealedFields_.empty()) sealedStored_.erase(sealedStored_.begin() + pos_);
    // Like the engine: the position stays on the deleted place; moveNext goes on.
    --pos_;
}

QVariant Recordset::fromStorage(const FieldInfo& f, const QVariant& raw)
{
    if (!raw.isValid() || raw.isNull()) return QVariant();
    switch (f.type) {
    case FieldType::Date: {
        // A value that is already a date or a date-time is passed through as it is.
        if (raw.typeId() == QMetaType::QDateTime || raw.typeId() == QMetaType::QDate) return raw;
        return dateValue(raw.toString());
    }
    case FieldType::Boolean:
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: return QVariant(int(raw.toLongLong()));
    case FieldType::Single:
    case FieldType::Double:
    case FieldType::Currency: return QVariant(raw.toDouble());
    case FieldType::Text:
    case FieldType::Memo: return QVariant(raw.toString());
    default: return raw;
    }
}

QVariant Recordset::toStorage(const FieldInfo& f, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return QVariant();
    switch (f.type) {
    case FieldType::Date: {
        QDateTime dt;
        if (v.typeId() == QMetaType::QDateTime)
            dt = v.toDateTime();
        else if (v.typeId() == QMetaType::QDate)
            dt = QDateTime(v.toDate(), QTime(0, 0));
        else {
            // Text is tried in the stored format, then as day.month.year with a time, then without
            // one; blank text stores Null rather than failing.
            const QString s = v.toString().trimmed();
            if (s.isEmpty()) return QVariant();
            dt = dateFromStored(s);
            if (!dt.isValid()) dt = QDateTime::fromString(s, QStringLiteral("dd.MM.yyyy HH:mm:ss"));
            if (!dt.isValid()) dt = QDateTime(QDate::fromString(s, QStringLiteral("dd.MM.yyyy")), QTime(0, 0));
        }
        // A text that none of the three forms reads, or an invalid date, throws.
        if (!dt.isValid() || !dt.date().isValid())
            throw DbError(SQLITE_MISMATCH, QStringLiteral("Datentypen in Kriterienausdruck unverträglich: ") + f.name);
        return storedDateText(dt);
    }
    case FieldType::Boolean:
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: {
        qint64 n = 0;
        if (v.typeId() == QMetaType::QString) {
            // A blank text stores Null. Other text must parse as a number, and a double is
            // rounded: 4.5 becomes 5.
            if (v.toString().trimmed().isEmpty()) return QVariant();
            if (!parseLeadingInteger(v.toString(), &n))
                throw DbError(SQLITE_MISMATCH, QStringLiteral("Datentypen unverträglich: ") + f.name);
        } else {
            n = v.typeId() == QMetaType::Double ? qint64(std::llround(v.toDouble())) : v.toLongLong();
        }
        return QVariant(static_cast<qlonglong>(n));
    }
    case FieldType::Single:
    case FieldType::Double:
    case FieldType::Currency: {
        bool ok = true;
        double d = v.toDouble(&ok);
        // A text the C locale cannot read is tried again with the German decimal comma.
        if (!ok && v.typeId() == QMetaType::QString) d = QLocale(QLocale::German).toDouble(v.toString(), &ok);
        if (!ok) throw DbError(SQLITE_MISMATCH, QStringLiteral("Datentypen unverträglich: ") + f.name);
        // A Single keeps only float precision, so 0.1 is stored as 0.100000001490116...
        if (f.type == FieldType::Single) d = double(float(d));
        return QVariant(d);
    }
    case FieldType::Text: {
        const QString s = v.toString();
        // An empty text is refused unless the field allows zero length. Memo fields have neither
        // this check nor a width check.
        if (s.isEmpty() && !f.allowZeroLength)
            throw DbError(SQLITE_CONSTRAINT,
                          QStringLiteral("Das Feld '") + f.name + QStringLiteral("' darf keine leere Zeichenfolge sein."));
        // An encrypted text is longer than its field; the field's width bounds its plaintext.
        if (f.width > 0 && s.size() > f.width && !FieldCipher::fitsWidth(s, f.width))
            throw DbError(SQLITE_TOOBIG, QStringLiteral("Das Feld ist zu klein für die Datenmenge: ") + f.name);
        return QVariant(s);
    }
    case FieldType::Memo: return QVariant(v.toString());
    default: return v;
    }
}

}  // namespace quorvan
