/*
 * Holds the rules around master records. Deletes are refused while pupils still refer to a class,
 * occupation or firm. Deletion with its undo entry runs in one transaction. The class and pupil
 * forms are checked before saving. A class's lesson sum and school dates are read, an ID is found
 * from a plain name through its scrambled form, a firm that does not exist yet is created, and
 * German dates are parsed.
 */
#include "RecordRules.h"

#include "AppContext.h"
#include "DataAccess.h"
#include "Recordset.h"

#include <QRegularExpression>

namespace quorvan::masterdata {

QString deleteRefusal(Database& db, const QString& table, int id)
{
    struct Rule {
        const char* table;
        const char* condition;
        const char* message;
    };
    static const Rule kRules[] = {
        {"Klasse", "KlassenID = ",
         "Die Klasse kann nicht gelöscht werden, da sich noch Schüler in dieser Klasse befinden. Löschen Sie bitte "
         "zuerst diese Schüler."},
        {"Beruf", "BerufsID = ",
         "Da es noch Schüler mit dieser Berufsbezeichung gibt, kann diese nicht gelöscht werden. Bitte zuerst die "
         "betreffenden Schüler löschen..."},
        {"Betrieb", "BetriebsID = ", "Für diesen Betrieb sind noch Schüler vorhanden. Bitte löschen Sie diese zuerst..."},
    };
    // Only the rule of the matching table is checked; Schüler and other tables have none and are
    // never refused.
    for (const auto& r : kRules) {
        if (table.compare(QString::fromUtf8(r.table), Qt::CaseInsensitive) != 0) continue;
        // E.g. Klasse 7 looks for pupils with KlassenID = 7.
        Recordset rs(db, selectWhereSql(Tables::Schueler) + QString::fromUtf8(r.condition) + QString::number(id));
        return rs.empty() ? QString() : QString::fromUtf8(r.message);
    }
    return QString();
}

bool deleteRecord(AppContext& ctx, const QString& table, int id)
{
    try {
        Database::Transaction tx(ctx.db);
        Recordset rs(ctx.db, selectByIdSql(table) + QString::number(id));
        // Leaving without commit drops the transaction, so a missing record writes nothing.
        if (rs.empty()) return false;
        // The entry is logged before the delete because it is taken from the current record of rs.
        ctx.undo.logDelete(id, table, rs);
        rs.deleteCurrent();
        tx.commit();
        return true;
    } catch (...) {
        // The log entry went with the rolled-back transaction.
        ctx.undo.refreshCaption();
        throw;
    }
}

bool recordExists(Database& db, const QString& table, int id)
{
    Recordset rs(db, QStringLiteral("SELECT ID FROM t_") + table + QStringLiteral(" WHERE ID = ") +
                         QString::number(id));
    return !rs.empty();
}

QStringList classValidation(const QDate& firstDay, const QDate& lastDay, int lessonSum)
{
    QStringList messages;
    // Equal dates also count as implausible; both messages can be returned together.
    if (firstDay >= lastDay) messages << kImplausibleDates;
    if (lessonSum < 1) messages << kNoLessons;
    return messages;
}

QString pupilValidation(const QDate& from, const QDate& to)
{
    return from >= to ? kImplausibleDates : QString();
}

bool namedRecordSavable(const QString& name) { return !name.trimmed().isEmpty(); }

bool pupilSavable(const QString& name, const QString& firstName, const QString& mw, bool classChosen,
                  bool occupationChosen, const QString& firmText)
{
    // Only "m" or "w", in either case, count as a known sex.
    const bool sexKnown = mw.compare(QLatin1String("m"), Qt::CaseInsensitive) == 0 ||
                          mw.compare(QLatin1String("w"), Qt::CaseInsensitive) == 0;
    return !name.trimmed().isEmpty() && !firstName.trimmed().isEmpty() && sexKnown && classChosen &&
           occupationChosen && !firmText.trimmed().isEmpty();
}

int classLessonSum(Database& db, int classId)
{
    Recordset rs(db, selectByIdSql(Tables::Klasse) + QString::number(classId));
    if (rs.empty()) return 0;
    int sum = 0;
    // Sums the six weekday fields MO through SA of the class; a missing class gives 0.
    for (const char* day : {"MO", "DI", "MI", "DO", "FR", "SA"}) sum += int(rs.number(QLatin1String(day)));
    return sum;
}

std::optional<std::pair<QDate, QDate>> classDates(Database& db, int classId)
{
    // An ID of zero or less returns nothing without a query.
    if (classId <= 0) return std::nullopt;
    Recordset rs(db, selectByIdSql(Tables::Klasse) + QString::number(classId));
    if (rs.empty()) return std::nullopt;
    auto day = [&](const char* field) {
        const QVariant v = rs.value(QLatin1String(field));
        // A value that cannot convert gives an invalid QDate, so either date of the pair may be
        // invalid.
        return v.canConvert<QDateTime>() ? v.toDate() : QDate();
    };
    return std::make_pair(day("ErsterSchultag"), day("LetzterSchultag"));
}

int idByName(AppContext& ctx, const QString& table, const QString& name)
{
    // Names are stored scrambled, so the scrambled name is compared. Column 0 is the ID, the first
    // match wins, and 0 means none.
    Recordset rs(ctx.db, selectWhereSql(table) + QStringLiteral("Name = ") + sqlQuote(ctx.scrambler.scramble(name)));
    return rs.empty() ? 0 : rs.value(0).toInt();
}

int selectionId(AppContext& ctx, const QString& table, const QString& text)
{
    QString name = text.trimmed();
    // Blank text is looked up as "-".
    if (name.isEmpty()) name = QStringLiteral("-");
    const int id = idByName(ctx, table, name);
    // Only a firm is created when missing; other tables return 0.
    if (id != 0 || table.compare(Tables::Betrieb, Qt::CaseInsensitive) != 0) return id;
    // A firm typed into the pupil's firm box is created with its name alone.
    Database::Transaction tx(ctx.db);
    // The empty recordset is opened only to add the new row.
    Recordset rs(ctx.db, selectWhereSql(Tables::Betrieb) + QStringLiteral("0 = 1"));
    // The new ID is taken inside the transaction together with its insert and undo entry.
    const int newId = nextId(ctx.db, Tables::Betrieb);
    rs.addNew();
    rs.setValue(0, newId);
    rs.setValue(QStringLiteral("Name"), ctx.scrambler.scramble(name));
    rs.update();
    ctx.undo.logNew(newId, Tables::Betrieb);
    tx.commit();
    return newId;
}

QDate parseGermanDate(const QString& text)
{
    // Accepts d.m.yy or d.m.yyyy, with one or two digits for day and month, plus surrounding
    // spaces.
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{1,2})\.(\d{1,2})\.(\d{2}|\d{4})\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return QDate();
    int year = m.captured(3).toInt();
    // Two-digit years below 30 become 20xx and the rest 19xx, e.g. "1.2.29" is 2029 and "1.2.30"
    // is 1930.
    if (m.captured(3).size() == 2) year += year < 30 ? 2000 : 1900;
    // A day or month out of range, e.g. 31.2.2020, gives an invalid QDate.
    return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
}

}  // namespace quorvan::masterdata
