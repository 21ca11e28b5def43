/*
 * Stores long named values in t_Profile as numbered pieces and joins them back. writeProfile logs
 * every old row in the undo log before deleting it, then adds one row per piece, all inside one
 * transaction. readProfile concatenates the pieces in LFD order and gives an empty text for a name
 * without rows.
 */
#include "core/Profile.h"

#include "core/DataAccess.h"
#include "core/Database.h"
#include "core/Recordset.h"
#include "core/UndoLog.h"

namespace quorvan {

namespace {
// Matches the 255-character width of the Wert column, so each piece passes Recordset's width check
// when it is written.
constexpr int kPiece = 255;
}

QString readProfile(Database& db, const QString& name)
{
    Recordset rs(db, selectWhereSql(Tables::Profile) + QStringLiteral("Name = ") + sqlQuote(name) +
                         QStringLiteral(" ORDER BY LFD"));
    QString value;
    const int wert = rs.fieldIndex(QStringLiteral("Wert"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) value += rs.value(wert).toString();
    return value;
}

void writeProfile(Database& db, UndoLog& undo, const QString& name, const QString& value)
{
    Database::Transaction tx(db);
    {
        Recordset old(db, selectWhereSql(Tables::Profile) + QStringLiteral("Name = ") + sqlQuote(name));
        for (old.moveFirst(); !old.eof(); old.moveNext()) undo.logDelete(old.value(0).toInt(), Tables::Profile, old);
    }
    db.execute(QStringLiteral("DELETE * FROM t_Profile WHERE Name = ") + sqlQuote(name));
    // The always-false condition opens an empty recordset over the table, used only to add rows.
    Recordset rs(db, selectWhereSql(Tables::Profile) + QStringLiteral("0 = 1"));
    int n = 0;
    // Pieces are numbered from 0 in LFD, which is the order readProfile reads them back in.
    for (const QString& piece : splitIntoPieces(value, kPiece)) {
        undo.beginNew(rs);
        rs.setValue(QStringLiteral("Name"), name);
        rs.setValue(QStringLiteral("LFD"), n);
        rs.setValue(QStringLiteral("Wert"), piece);
        rs.update();
        ++n;
    }
    tx.commit();
}

}  // namespace quorvan
