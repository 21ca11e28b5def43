/*
 * Builds the list's view of one category. The constructor describes the category query's columns,
 * loads the names of every referenced table, and reads the rowids of all rows in ascending order,
 * along with the optional sort-key texts. A single row is read back later by its rowid and
 * formatted cell by cell through cellText. It is then kept in a cache of 512 rows that serves tag,
 * icon and text. columnTexts and allRows skip the cache and read every row in one pass.
 */
#include "masterdata/ListCells.h"

#include "core/DataAccess.h"
#include "core/Recordset.h"
#include "core/Scrambler.h"
#include "masterdata/RecordList.h"

namespace quorvan::masterdata {

namespace {

// Alias that listSqlWithRowid puts first in the query; it is used both to collect the rowids and
// to fetch a single row again.
const QString kRowid = QStringLiteral("__rowid");

// Quotes an identifier for SQL by doubling inner double quotes, e.g. a"b becomes "a""b".
QString quoted(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

}  // namespace

ListCells::ListCells(Database& db, Scrambler& s, const QString& category, int keyColumn)
    : db_(&db), scrambler_(&s), cipher_(db.textCipher())
{
    sql_ = db.translate(listSqlWithRowid(category));
    pupils_ = category.compare(Tables::Schueler, Qt::CaseInsensitive) == 0;
    QStringList refTables;
    {
        const Statement described = db.prepare(sql_);
        const int n = described.columnCount();
        // Statement column 0 is __rowid, so columns_[k] describes statement column k+1;
        // columns_[0] is the category's ID column, and only the columns after it get names.
        for (int c = 1; c < n; ++c) {
            Column col;
            col.field = Recordset::describeColumn(db, described, c);
            col.sealed = cipher_ && cipher_->sealsField(col.field);
            if (c > 1) {
                columnNames_ << col.field.name;
                const QString ref = referencedTable(col.field.name);
                if (!ref.isEmpty()) {
                    // A referenced table gets one names_ slot however many columns point to it.
                    col.refTable = int(refTables.indexOf(ref));
                    if (col.refTable < 0) {
                        col.refTable = int(refTables.size());
                        refTables << ref;
                    }
                }
                // mw_ is an index into columns_, set only for pupils and only for the first column
                // named MW.
                if (pupils_ && mw_ < 0 && col.field.name.compare(QLatin1String("MW"), Qt::CaseInsensitive) == 0)
                    mw_ = c - 1;
            }
            columns_.push_back(col);
        }
    }
    // Names are read once here, so later renames in the referenced tables are not seen by these
    // cells.
    for (const QString& t : refTables) {
        QHash<int, QString> names;
        for (const auto& e : readNameList(db, s, t, QString())) names.insert(e.id, e.caption);
        names_.push_back(std::move(names));
    }
    // A key column outside the named columns is treated as no key at all.
    if (keyColumn >= columnCount()) keyColumn = -1;
    // keyColumn counts from the first named column, so its description sits at columns_[keyColumn
    // + 1]; in this statement it is column 1.
    const QString key = keyColumn < 0 ? QString() : QStringLiteral(", ") + quoted(columns_[size_t(keyColumn + 1)].field.name);
    // Ordering by rowid leaves rowids_ ascending, which the merge in columnTexts depends on.
    Statement st = db.prepare(QStringLiteral("SELECT %1%2 FROM (%3) ORDER BY %1").arg(kRowid, key, sql_));
    while (st.step()) {
        rowids_.push_back(st.columnInt(0));
        if (keyColumn >= 0) keys_.push_back(cellText(st, 1, keyColumn + 1));
    }
}

// i is the statement column and column the columns_ index. Sealed text is decrypted first, then
// the ID is returned raw, a reference is mapped to its name (an unknown ID gives empty), a date
// becomes yyyy-MM-dd, and anything else is unscrambled.
QString ListCells::cellText(const Statement& st, int i, int column) const
{
    const Column& c = columns_[size_t(column)];
    QVariant v = Recordset::readColumn(st, i, c.field);
    if (c.sealed && !v.isNull()) v = cipher_->openText(v.toString());
    if (column == 0) return v.isNull() ? QString() : v.toString();
    if (c.refTable >= 0) return names_[size_t(c.refTable)].value(v.toInt());
    if (c.field.type == FieldType::Date)
        return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("yyyy-MM-dd")) : QString();
    return scrambler_->unscrambleField(c.field, v).toString();
}

ListCells::Row ListCells::readRow(const Statement& st, int first) const
{
    Row r;
    const int n = int(columns_.size());
    r.cells.reserve(n);
    // Query column c is read from statement column first + c.
    for (int c = 0; c < n; ++c) r.cells << cellText(st, first + c, c);
    if (mw_ >= 0) {
        QVariant v = Recordset::readColumn(st, first + mw_, columns_[size_t(mw_)].field);
        if (columns_[size_t(mw_)].sealed && !v.isNull()) v = cipher_->openText(v.toString());
        r.icon = pupilImage(v.toString());
    }
    return r;
}

const ListCells::Row* ListCells::row(int index) const
{
    // The cache owns the row, so the pointer is used at once by tag, icon and text.
    if (Row* cached = cache_->object(index)) return cached;
    Statement st = db_->prepare(QStringLiteral("SELECT * FROM (%1) WHERE %2 = ?").arg(sql_, kRowid));
    st.bind(1, rowids_.at(size_t(index)));
    // A row that no longer exists yields empty cells and icon 1 (closed folder), so the list keeps
    // its size.
    auto* r = new Row(st.step() ? readRow(st, 1) : Row{QStringList(int(columns_.size()), QString()), 1});
    cache_->insert(index, r);
    return r;
}

QString ListCells::tag(int row) const { return this->row(row)->cells.at(0); }

int ListCells::icon(int row) const { return this->row(row)->icon; }

QString ListCells::text(int row, int column) const { return this->row(row)->cells.at(column + 1); }

std::vector<QString> ListCells::columnTexts(int column) const
{
    // Both reads run in rowid order: the rows are matched as they come (a row
    // deleted since is skipped, its text stays empty).
    std::vector<QString> out(rowids_.size());
    Statement st = db_->prepare(QStringLiteral("SELECT %1, %2 FROM (%3) ORDER BY %1")
                                    .arg(kRowid, quoted(columns_[size_t(column + 1)].field.name), sql_));
    size_t r = 0;
    // Merge walk: r moves forward over rowids smaller than the one read, so rowids gone from the
    // table leave their slot empty.
    while (r < rowids_.size() && st.step()) {
        const qint64 id = st.columnInt(0);
        while (r < rowids_.size() && rowids_[r] < id) ++r;
        if (r < rowids_.size() && rowids_[r] == id) out[r++] = cellText(st, 1, column + 1);
    }
    return out;
}

std::vector<ListRow> ListCells::allRows() const
{
    std::vector<ListRow> out;
    out.reserve(rowids_.size());
    Statement st = db_->prepare(QStringLiteral("SELECT * FROM (%1) ORDER BY %2").arg(sql_, kRowid));
    while (st.step()) {
        Row r = readRow(st, 1);
        ListRow lr;
        // Removing the ID cell lines cells up with the named columns 1 .. N-1.
        lr.tag = r.cells.takeFirst();
        lr.icon = r.icon;
        lr.cells = std::move(r.cells);
        out.push_back(std::move(lr));
    }
    return out;
}

}  // namespace quorvan::masterdata
