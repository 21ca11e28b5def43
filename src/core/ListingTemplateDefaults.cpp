/*
 * Builds the default absence-listing templates and stores them in the profile table. missing
 * counts existing entries; addWhenMissing reads the reason names in ID order, opened through the
 * scrambler, and passes them to write, which replaces each entry with one fresh row. For example,
 * profileName(2, 3) gives "LV 2/3".
 */
#include "core/ListingTemplateDefaults.h"

#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/Recordset.h"

namespace quorvan {

QString ListingTemplateDefaults::profileName(int position, int kind)
{
    return QStringLiteral("LV %1/%2").arg(position).arg(kind);
}

std::array<QString, 3> ListingTemplateDefaults::textsFor(const QString& reasonName)
{
    const QString name = reasonName.trimmed();
    return {name + QStringLiteral(" (#VonDate - #BisDate)"),
            QStringLiteral("      #Date:  #Min Min. = #STD45 Std.   #Text"),
            QStringLiteral("      Summe ") + name +
                QStringLiteral(": #Anz Fehlzeit(en), #Min Minuten = #STD45 Unterrichtsstunde(n)")};
}

bool ListingTemplateDefaults::missing(Database& db)
{
    // LIKE with '%' matches any "LV x/y" name, so a single template or the widths row counts as
    // present.
    Statement st = db.prepare(QStringLiteral("SELECT COUNT(*) FROM t_Profile WHERE Name = ? OR Name LIKE 'LV %/%'"));
    st.bind(1, QLatin1String(kWidthsName));
    return st.step() && st.columnInt(0) == 0;
}

void ListingTemplateDefaults::write(Database& db, const QStringList& reasonNamesInIdOrder)
{
    Database::Transaction tx(db);
    // nextId is read once and then incremented for each put, so all rows get consecutive IDs.
    int id = nextId(db, Tables::Profile);
    auto put = [&](const QString& name, const QString& value) {
        db.executeRaw(QStringLiteral("DELETE FROM t_Profile WHERE Name = ?"), {name});
        db.executeRaw(QStringLiteral("INSERT INTO t_Profile (ID, Name, LFD, Wert) VALUES (?, ?, 0, ?)"),
                      {id++, name, value});
    };
    for (int i = 0; i < reasonNamesInIdOrder.size(); ++i) {
        const auto texts = textsFor(reasonNamesInIdOrder[i]);
        // The position is i + 1 because template names are 1-based.
        for (int k = 0; k < 3; ++k) put(profileName(i + 1, k + 1), texts[size_t(k)]);
    }
    put(QLatin1String(kWidthsName), QLatin1String(kDefaultWidths));
    tx.commit();
}

bool ListingTemplateDefaults::addWhenMissing(AppContext& ctx)
{
    if (!missing(ctx.db)) return false;
    QStringList names;
    Recordset rs(ctx.db, QStringLiteral("SELECT ID, Name FROM t_FehlGrund ORDER BY ID"));
    // Column 1 is Name, read as plain text through the scrambler.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) names << ctx.scrambler.fieldText(rs, 1);
    write(ctx.db, names);
    return true;
}

}  // namespace quorvan
