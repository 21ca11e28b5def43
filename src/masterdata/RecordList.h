#pragma once

// The content of the record list: the query of a category, its columns and
// headers, the rows as the list shows them, and the column layout remembered
// per category in the profile store.

#include "core/Database.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quorvan {
class UndoLog;
}

namespace quorvan::masterdata {

// Default width of a list column in twips.
inline constexpr int kDefaultColumnTwips = 3000;

// The SQL of a category: the pupil/firm join for "Schüler", all columns otherwise.
QString listSql(const QString& category);
// The names of the query columns 1 .. N-1, from the prepared query.
QStringList listColumnNames(Database& db, const QString& category);
// The same with the row's rowid as first column "__rowid" (the pupil's for the join).
QString listSqlWithRowid(const QString& category);
// The table a reference column (KlassenID, BetriebsID, BerufsID) points to,
// empty for any other column.
QString referencedTable(const QString& column);
// Column header of a query column: the name, references named after their table.
QString listColumnHeader(const QString& columnName);

struct ListLayout {
    std::vector<int> sequence;  // query column numbers (1-based) in display order
    std::vector<int> widths;    // twips, in display order
    QString widthText;          // "3000|3000|"
    QString sequenceText;       // "1|2|"
};

QString layoutWidthKey(const QString& category);     // "LV Width " + category
QString layoutSequenceKey(const QString& category);  // "LV Seq " + category

ListLayout defaultListLayout(int columnCount);
// The stored layout of the category, or the default when none is stored or the
// stored one does not fit the columns.
ListLayout readListLayout(Database& db, const QString& category, int columnCount);
// "n|n|..." of the numbers.
QString layoutText(const std::vector<int>& values);
// Writes the layout when it differs from the one applied (without regard to
// case); returns whether it wrote.
bool storeListLayout(Database& db, UndoLog& undo, const QString& category, const QString& appliedWidths,
                     const QString& appliedSequence, const QString& widths, const QString& sequence);
// "&Spalten auf Standardbreite": forget the stored widths (and with them the order).
void clearListWidths(Database& db, UndoLog& undo, const QString& category);

}  // namespace quorvan::masterdata
