/*
 * Reads and saves firms of the Betrieb table, found by name: scrambled fields go through the
 * context's scrambler, other text fields are stored plain with "-" for empty. saveFirmEntry writes
 * one record inside a database transaction, opened through the undo log's beginSave. The file also
 * builds a WHERE clause for a chosen class, firm or occupation ID and lists letter template names
 * of a folder.
 */
#include "FirmEntry.h"

#include "AppContext.h"
#include "DataAccess.h"
#include "Recordset.h"

#include <QDir>

namespace quorvan::masterdata {

namespace {

// A blank text becomes "-", e.g. "  " gives "-"; other text is kept untrimmed.
QString plainOrDash(const QString& text) { return text.trimmed().isEmpty() ? QStringLiteral("-") : text; }

// A missing or null stored value reads as "-".
QString asStored(const QVariant& v) { return (!v.isValid() || v.isNull()) ? QStringLiteral("-") : v.toString(); }

QString firmByNameSql(AppContext& ctx, const QString& name)
{
    // The name is scrambled before quoting, so it is compared with the stored scrambled form;
    // scramble may throw InvalidCharacter.
    return selectWhereSql(Tables::Betrieb) + QStringLiteral("Name = ") + sqlQuote(ctx.scrambler.scramble(name));
}

}  // namespace

std::optional<FirmFields> findFirmByName(AppContext& ctx, const QString& name)
{
    QString sql;
    try {
        sql = firmByNameSql(ctx, name);
    } catch (const InvalidCharacter&) {
        return std::nullopt;  // no stored firm can carry that name
    }
    Recordset rs(ctx.db, sql);
    // No firm of that name gives nullopt.
    if (rs.empty()) return std::nullopt;
    auto plain = [&](const char* field) { return ctx.scrambler.fieldText(rs, QLatin1String(field)); };
    FirmFields f;
    // The name comes from the argument; scrambled fields are read back as plain text through
    // fieldText.
    f.name = name;
    f.strasse = plain("Strasse");
    f.plz = plain("PLZ");
    f.ort = plain("Ort");
    f.telefon = plain("Telefon");
    f.email = plain("eMail");
    f.handy = plain("Handy");
    f.fax = plain("Fax");
    f.ausbilder = asStored(rs.value(QStringLiteral("Ausbilder")));
    f.internet = asStored(rs.value(QStringLiteral("Internet")));
    f.bemerkung = asStored(rs.value(QStringLiteral("Bemerkung")));
    return f;
}

int saveFirmEntry(AppContext& ctx, const FirmFields& f)
{
    // The lookup uses the trimmed name, with "-" for a blank one.
    QString name = f.name.trimmed();
    if (name.isEmpty()) name = QStringLiteral("-");
    auto& s = ctx.scrambler;
    try {
        Database::Transaction tx(ctx.db);
        Recordset rs(ctx.db, firmByNameSql(ctx, name));
        // When beginSave refuses, 0 is returned and nothing is written or committed.
        if (!ctx.undo.beginSave(rs)) return 0;
        // Column 0 holds the ID, returned to the caller on success.
        const int id = rs.value(0).toInt();
        // A damaged stored value the teacher left as shown stays as it is.
        setScrambledField(s, rs, 1, f.name);
        setScrambledField(s, rs, QStringLiteral("Strasse"), f.strasse);
        setScrambledField(s, rs, QStringLiteral("Ort"), f.ort);
        setScrambledField(s, rs, QStringLiteral("Telefon"), f.telefon);
        setScrambledField(s, rs, QStringLiteral("Handy"), f.handy);
        setScrambledField(s, rs, QStringLiteral("Fax"), f.fax);
        setScrambledField(s, rs, QStringLiteral("eMail"), f.email);
        // PLZ is stored as given, neither scrambled nor replaced by "-".
        rs.setValue(QStringLiteral("PLZ"), f.plz);
        rs.setValue(QStringLiteral("Ausbilder"), plainOrDash(f.ausbilder));
        rs.setValue(QStringLiteral("Internet"), plainOrDash(f.internet));
        rs.setValue(QStringLiteral("Bemerkung"), plainOrDash(f.bemerkung));
        rs.update();
        // The commit comes only after update(), so a throw in either leaves the transaction
        // uncommitted.
        tx.commit();
        return id;
    } catch (...) {
        // The log entry went with the rolled-back transaction.
        ctx.undo.refreshCaption();
        // After the caption is refreshed the error goes on to the caller.
        throw;
    }
}

QString searchSelectionFilter(const QString& table, int id)
{
    QString field = QStringLiteral("ID");
    if (table.compare(Tables::Klasse, Qt::CaseInsensitive) == 0) field = QStringLiteral("KlassenID");
    else if (table.compare(Tables::Betrieb, Qt::CaseInsensitive) == 0) field = QStringLiteral("BetriebsID");
    else if (table.compare(Tables::Beruf, Qt::CaseInsensitive) == 0) field = QStringLiteral("BerufsID");
    // The table name is compared case-insensitively; other tables use "ID". E.g. ("betrieb", 5)
    // gives "WHERE BetriebsID = 5".
    return QStringLiteral("WHERE ") + field + QStringLiteral(" = ") + QString::number(id);
}

QStringList letterTemplateNames(const QString& folder)
{
    QStringList names;
    const QDir dir(folder);
    // A missing folder gives an empty list.
    if (!dir.exists()) return names;
    for (const QString& file : dir.entryList(QDir::Files, QDir::NoSort)) {
        // Only files ending in ".DOC" in any case count, in the order the directory lists them.
        if (!file.endsWith(QLatin1String(".DOC"), Qt::CaseInsensitive)) continue;
        names << baseNameOfPath(file);
    }
    return names;
}

}  // namespace quorvan::masterdata
