/*
 * Builds the mapping rows for an import from the target table's fields and the file's header
 * names, and answers lookups on them. build reads the fields of the target's table under the t_
 * prefix, skips the first field and gives each other field a row with its type data, a starting
 * constant and a preset source, found either by matching header names against labels or from a
 * foreign-system definition. A row's source counts from 1 into the header names, with 0 for the
 * constant, in step with sourceChoices.
 */
#include "exchange/ImportMapping.h"

#include "core/DataAccess.h"

#include <utility>

namespace quorvan::exchange {

namespace {

// Only plain spaces are removed, not tabs or other whitespace.
QString withoutBlanks(QString s) { return s.remove(QLatin1Char(' ')); }

bool namesLabel(const QString& text, const QString& label)
{
    // Only the label is stripped: label "Ort Betrieb" matches the header "ort betrieb" and
    // "OrtBetrieb", but a header with blanks is never stripped to match a label without them.
    return text.compare(label, Qt::CaseInsensitive) == 0 ||
           text.compare(withoutBlanks(label), Qt::CaseInsensitive) == 0;
}

}  // namespace

const std::vector<ImportTargetEntry>& importTargets()
{
    static const std::vector<ImportTargetEntry> targets = {
        {ImportTarget::Pupils, QStringLiteral("Schüler"), Tables::Schueler},
        {ImportTarget::Classes, QStringLiteral("Klassen"), Tables::Klasse},
        {ImportTarget::Firms, QStringLiteral("Betriebe"), Tables::Betrieb},
        {ImportTarget::Occupations, QStringLiteral("Berufe"), Tables::Beruf},
    };
    return targets;
}

// Indexes the list by the enum's value, so the list order must follow the enum numbers; at throws
// for a value outside it.
const ImportTargetEntry& importTarget(ImportTarget target) { return importTargets().at(size_t(target)); }

QString MappingRow::referenceTable() const
{
    // Only Long fields whose label equals one of these table names, case ignored, are references.
    if (type != FieldType::Long) return QString();
    for (const QString& t : {Tables::Klasse, Tables::Betrieb, Tables::Beruf})
        if (label.compare(t, Qt::CaseInsensitive) == 0) return t;
    return QString();
}

QString ImportMapping::initialConstant(FieldType type)
{
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo: return QStringLiteral("-");
    case FieldType::Date: return QStringLiteral("30.12.1899");
    default: return QStringLiteral("0");
    }
}

ImportMapping ImportMapping::build(Database& db, ImportTarget target, const QStringList& headerNames,
                                   const ForeignSystem& definition)
{
    ImportMapping m;
    m.target_ = target;
    m.table_ = importTarget(target).table;
    m.headerNames_ = headerNames;
    const auto fields = db.tableFields(QStringLiteral("t_") + m.table_);
    // Starting at 1 skips the first field, the ID; position is i + 1 because positions count from
    // 1 at the ID.
    for (size_t i = 1; i < fields.size(); ++i) {
        const FieldInfo& f = fields[i];
        MappingRow row;
        row.position = int(i) + 1;
        row.field = f.name;
        row.label = f.description.isEmpty() ? f.name : f.description;
        row.type = f.type;
        row.width = f.width;
        row.allowZeroLength = f.allowZeroLength;
        row.constant = initialConstant(f.type);
        if (definition.isEmpty()) {
            // No break, so when several headers match a label the last one wins.
            for (int k = 0; k < headerNames.size(); ++k)
                if (namesLabel(headerNames.at(k), row.label)) row.source = k + 1;
        } else {
            // Entries are applied in order and a later matching entry overrides an earlier one; a
            // constant entry sets only the constant and leaves any source chosen before it
            // unchanged.
            for (const auto& e : definition.entries()) {
                if (!namesLabel(e.key, row.label)) continue;
                if (ForeignSystem::isConstant(e.value)) {
                    row.constant = ForeignSystem::constantText(e.value);
                    continue;
                }
                for (int k = 0; k < headerNames.size(); ++k) {
                    // Here the first header equal to the named column wins; a name not among the
                    // headers leaves the source as it was.
                    if (headerNames.at(k).compare(e.value, Qt::CaseInsensitive) == 0) {
                        row.source = k + 1;
                        break;
                    }
                }
            }
        }
        m.rows_.push_back(row);
    }
    return m;
}

QStringList ImportMapping::sourceChoices() const
{
    // Free input is put first so that index 0 means the constant and index k + 1 means header k.
    return QStringList{QString::fromUtf8(kFreeInput)} + headerNames_;
}

QString ImportMapping::sourceName(const MappingRow& row) const
{
    // A source out of range gives an empty name, the same as free input.
    if (row.source <= 0 || row.source > headerNames_.size()) return QString();
    return headerNames_.at(row.source - 1);
}

const MappingRow* ImportMapping::row(const QString& labelOrField) const
{
    // The first row whose label or field name matches wins.
    for (const auto& r : rows_)
        if (r.label.compare(labelOrField, Qt::CaseInsensitive) == 0 ||
            r.field.compare(labelOrField, Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

MappingRow* ImportMapping::row(const QString& labelOrField)
{
    // The non-const lookup reuses the const one and removes const from its result, which is
    // acceptable because this object is not const here.
    return const_cast<MappingRow*>(std::as_const(*this).row(labelOrField));
}

}  // namespace quorvan::exchange
