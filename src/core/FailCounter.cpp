/*
 * Keeps the password lock's fail counter as text rows of the profile table named kFailCounterName.
 * readFailCounter takes the highest parsed value of every such row, and writeFailCounter collapses
 * them to one fresh row through raw statements.
 */
#include "core/FailCounter.h"

#include "core/DataAccess.h"
#include "core/Database.h"
#include "core/Recordset.h"
#include "core/Settings.h"

#include <algorithm>

namespace quorvan {

namespace {

// Far beyond any real count, and safe to hold in an integer.
constexpr double kCeiling = 1e9;

QString counterName() { return QLatin1String(kFailCounterName); }

}  // namespace

qint64 readFailCounter(Database& db)
{
    Recordset rs(db, selectWhereSql(Tables::Profile) + QStringLiteral("Name = ") + sqlQuote(counterName()));
    const int wert = rs.fieldIndex(QStringLiteral("Wert"));
    double highest = 0;
    // With no matching row, highest stays 0, so the count reads 0.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) highest = std::max(highest, readNumber(rs.value(wert).toString()));
    // The clamp turns negatives into 0 and caps values above 1e9, so the cast to qint64 stays in
    // range.
    return qint64(std::clamp(highest, 0.0, kCeiling));
}

void writeFailCounter(Database& db, qint64 count)
{
    // The delete and the insert share one transaction, committed only after the insert.
    Database::Transaction tx(db);
    db.executeRaw(QStringLiteral("DELETE FROM t_Profile WHERE Name = ?"), {counterName()});
    db.executeRaw(QStringLiteral("INSERT INTO t_Profile (ID, Name, LFD, Wert) VALUES (?, ?, 0, ?)"),
                  {nextId(db, Tables::Profile), counterName(), QString::number(count)});
    tx.commit();
}

}  // namespace quorvan
