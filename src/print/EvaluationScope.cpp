/*
 * Turns the scope kind and id into what the evaluations need: the pupil table's selecting field, a
 * WHERE clause built from it, and a caption holding the looked-up name. Any kind other than class,
 * firm or occupation counts as all pupils.
 */
#include "print/EvaluationScope.h"

#include "core/AppContext.h"
#include "core/DataAccess.h"

namespace quorvan::print {

QString EvaluationScope::pupilField() const
{
    switch (kind) {
    case Class: return QStringLiteral("KlassenID");
    case Firm: return QStringLiteral("BetriebsID");
    case Occupation: return QStringLiteral("BerufsID");
    default: return QString();
    }
}

QString EvaluationScope::pupilCondition() const
{
    const QString field = pupilField();
    if (field.isEmpty()) return QString();
    // Example: kind Firm with id 7 gives "WHERE BetriebsID = 7".
    return QStringLiteral("WHERE ") + field + QStringLiteral(" = ") + QString::number(id);
}

QString EvaluationScope::scopeText(AppContext& ctx) const
{
    switch (kind) {
    case Class: return QStringLiteral("Klasse: ") + lookupName(ctx.db, ctx.scrambler, Tables::Klasse, id);
    case Firm: return QStringLiteral("Betrieb: ") + lookupName(ctx.db, ctx.scrambler, Tables::Betrieb, id);
    case Occupation: return QStringLiteral("Beruf: ") + lookupName(ctx.db, ctx.scrambler, Tables::Beruf, id);
    default: return QString::fromUtf8("Alle Schüler");
    }
}

}  // namespace quorvan::print
