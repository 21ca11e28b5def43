#pragma once

// What the import writes into each field of its target table: one mapping row
// per field after the ID, whose value comes from a column of the file or from a
// constant ("Freie Eingabe"). Rows start from the presets: the column whose
// header equals the field's label, or, when a foreign-system definition is
// chosen, the column or constant the definition names.

#include "core/Database.h"
#include "exchange/ForeignSystem.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quorvan::exchange {

enum class ImportTarget { Pupils = 0, Classes = 1, Firms = 2, Occupations = 3 };

struct ImportTargetEntry {
    ImportTarget target;
    QString caption;  // as the target list shows it: "Schüler", "Klassen", ...
    QString table;    // held table name: "Schüler", "Klasse", ...
};

// The four targets in the order of the target list.
const std::vector<ImportTargetEntry>& importTargets();
const ImportTargetEntry& importTarget(ImportTarget target);

struct MappingRow {
    int position = 0;  // field position in the table, from 1 at ID
    QString field;     // field name
    QString label;     // the field's description where it has one, else its name
    FieldType type = FieldType::Unknown;
    int width = 0;
    bool allowZeroLength = true;

    int source = 0;    // index into ImportMapping::sourceChoices(); 0 = "Freie Eingabe"
    QString constant;  // the value while "Freie Eingabe" is chosen

    bool freeInput() const { return source == 0; }
    // A pupil's class, firm or occupation (or a firm's occupation): the file
    // gives the name, the row's field gets the ID of the record of that name.
    QString referenceTable() const;
};

class ImportMapping {
public:
    static constexpr const char* kFreeInput = "Freie Eingabe";

    // Rows for the fields 2 to n of the target table with their presets. With a
    // definition that has entries the definition decides, otherwise the header
    // names are matched against the labels.
    static ImportMapping build(Database& db, ImportTarget target, const QStringList& headerNames,
                               const ForeignSystem& definition = {});
    // Initial constant of a row: "-" for text, 30.12.1899 (the date 0) for a
    // date, "0" for anything else.
    static QString initialConstant(FieldType type);

    ImportTarget target() const { return target_; }
    const QString& table() const { return table_; }
    const QStringList& headerNames() const { return headerNames_; }
    // "Freie Eingabe" followed by the header names.
    QStringList sourceChoices() const;
    // The header name a row takes its value from; empty for "Freie Eingabe".
    QString sourceName(const MappingRow& row) const;

    std::vector<MappingRow>& rows() { return rows_; }
    const std::vector<MappingRow>& rows() const { return rows_; }
    // The row of a field, found by its label or name without regard to case.
    MappingRow* row(const QString& labelOrField);
    const MappingRow* row(const QString& labelOrField) const;

private:
    ImportTarget target_ = ImportTarget::Pupils;
    QString table_;
    QStringList headerNames_;
    std::vector<MappingRow> rows_;
};

}  // namespace quorvan::exchange
