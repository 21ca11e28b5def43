/*
 * Runs the one-time database steps: detecting an older schema, upgrading it and preparing a stick.
 * needsSchemaUpgrade reads only the field list of t_Betrieb and treats a missing "Fax" field as
 * the older kind. upgradeSchema adds the columns, the two address tables and their indexes and
 * prunes the profile rows in one transaction, then reopens the connection. prepareStick empties
 * and refills the password and holiday tables and resets the fail counter in one transaction.
 * Every failure is caught and shown as a message instead of being passed on.
 */
#include "core/StickSetup.h"

#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/FailCounter.h"
#include "core/PasswordHash.h"
#include "core/Recordset.h"
#include "core/Schema.h"

namespace quorvan {

bool needsSchemaUpgrade(AppContext& ctx)
{
    // "WHERE 0 = 1" returns no rows but still yields the field list, so only the schema is read.
    Recordset rs(ctx.db, QStringLiteral("SELECT * FROM t_Betrieb WHERE 0 = 1"));
    for (const auto& f : rs.fields())
        if (f.name.compare(QLatin1String("Fax"), Qt::CaseInsensitive) == 0) return false;
    return true;
}

bool upgradeSchema(AppContext& ctx)
{
    try {
        {
            // The inner braces end the recordset and the transaction before closeDatabase runs, so
            // nothing still holds the connection when it is closed.
            Database::Transaction tx(ctx.db);
            for (const auto& c : schema::upgradePupilColumns()) ctx.db.addColumn(QStringLiteral("t_Schüler"), c);
            for (const auto& c : schema::upgradeFirmColumns()) ctx.db.addColumn(QStringLiteral("t_Betrieb"), c);
            // Each address table gets the same column set and an index over ID.
            for (const char* name : {"t_AdressenS", "t_AdressenB"}) {
                ctx.db.createTable(QLatin1String(name), schema::addressTableColumns());
                ctx.db.createIndex(QLatin1String(name), QStringLiteral("Ident"), QStringLiteral("ID"));
            }
            // Only the listing texts "LV n/k" survive; widths, orders and the fail counter go.
            Recordset rs(ctx.db, selectAllSql(Tables::Profile));
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                const QString name = rs.value(1).toString();
                // A profile row is kept when its second column contains "LV" in any case and a
                // "/": "LV 3/2" stays, while a width or order entry is deleted.
                if (name.contains(QLatin1String("LV"), Qt::CaseInsensitive) && name.contains(QLatin1Char('/'))) continue;
                rs.deleteCurrent();
            }
            tx.commit();
        }
        ctx.closeDatabase();
        // The connection is reopened only after commit, so the reopened connection sees the new
        // fields.
        ctx.openDatabase();
        return true;
    } catch (const std::exception&) {
        ctx.platform.message(
            QStringLiteral("Die Anpassung der Daten konnte nicht vorgenommen werden oder ist schon vorgenommen worden!\r\n"
                           "Falls Sie einen Schreibschutz eingeschaltet haben, bitte entfernen und fortfahren...\r\n"
                           "Ansonsten gibts Hilfe bei der Quorvan-Hotline (Team Schulsoftware)\r\n"
                           "oder von der Person, von der Sie die Software bekommen haben!"));
        return false;
    }
}

void prepareStick(AppContext& ctx)
{
    try {
        Database::Transaction tx(ctx.db);
        // Both tables are emptied inside the transaction, so a failure before commit does not
        // commit the deletions.
        ctx.db.execute(QStringLiteral("DELETE * FROM t_Passwort"));
        ctx.db.execute(QStringLiteral("DELETE * FROM t_FeierTage"));
        // If rows remain after the delete, the user is asked to retry and the function returns
        // without commit.
        if (!Recordset(ctx.db, selectAllSql(Tables::Passwort)).empty()) {
            ctx.platform.message(QStringLiteral("Bitte Versuch wiederholen..."));
            return;
        }
        writePasswordRows(ctx.db);
        // Checked after writing the password rows, right before the holiday rules are written.
        if (!Recordset(ctx.db, selectAllSql(Tables::FeierTage)).empty()) {
            ctx.platform.message(QStringLiteral("Bitte Versuch wiederholen..."));
            return;
        }
        // A stick whose data key exists gets its rules scrambled under that key;
        // a new stick gets them plain, for the first-use scrambling to scramble once.
        const bool keyed = !Recordset(ctx.db, QStringLiteral("SELECT * FROM t_Date WHERE ID = 2")).empty();
        // scramble can throw InvalidCharacter, which is a std::runtime_error, so the last handler
        // reports it with code 0.
        auto text = [&](const char* t) { return keyed ? ctx.scrambler.scramble(QString::fromUtf8(t)) : QString::fromUtf8(t); };
        // The query returns no rows; the recordset serves only to add the new rules.
        Recordset rs(ctx.db, selectWhereSql(Tables::FeierTage) + QStringLiteral("0 = 1"));
        for (const auto& h : schema::defaultHolidayRules()) {
            rs.addNew();
            rs.setValue(QStringLiteral("ID"), h.id);
            rs.setValue(QStringLiteral("Name"), text(h.name));
            rs.setValue(QStringLiteral("Staat"), 0);
            rs.setValue(QStringLiteral("BundesLand"), text(h.states));
            rs.setValue(QStringLiteral("Abjahr"), h.fromYear);
            rs.setValue(QStringLiteral("BisJahr"), h.toYear);
            rs.setValue(QStringLiteral("Wertung"), h.weight);
            rs.setValue(QStringLiteral("Berechnung"), text(h.rule));
            rs.update();
        }
        // The counter is written before commit, so it becomes part of the same transaction as the
        // rules.
        writeFailCounter(ctx.db, 0);
        tx.commit();
        // The success message is shown only after commit has been reached.
        ctx.platform.message(QStringLiteral("Der Stick wurde fehlerfrei erstellt..."), MsgButtons::Ok, MsgIcon::Information,
                             QStringLiteral("STICK"));
    } catch (const DbError& e) {
        ctx.platform.message(QStringLiteral("Fehler bei der Stick-Erstellung!!!\r\n") + QString::number(e.code()) +
                                 QLatin1Char(' ') + e.message(),
                             MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("STICK"));
    } catch (const std::exception& e) {
        ctx.platform.message(QStringLiteral("Fehler bei der Stick-Erstellung!!!\r\n0 ") + QString::fromUtf8(e.what()),
                             MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("STICK"));
    }
}

}  // namespace quorvan
