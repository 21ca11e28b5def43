#pragma once

// The stored definition of a foreign system: the file ImportExport/<name>.INI
// beside the program, one "key=value" entry a line. For the import a key names a
// target field by its label and the value a column of the file, or a constant in
// single quotes; for the export the value is the column header to write. Lines
// without "=" (blank lines, section headers) have no effect.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quorvan::exchange {

class ForeignSystem {
public:
    struct Entry {
        QString key;    // trimmed
        QString value;  // trimmed
    };

    // First entry of the foreign-system list: no definition.
    static constexpr const char* kPlainCsv = "CSV-Datei (z.B. Excel)";
    static constexpr const char* kFolder = "ImportExport";

    // Names of the definitions in the folder: every file ending in ".INI" (any
    // case), without folder and extension, sorted by name.
    static QStringList names(const QString& folder);
    // The definition of that name in the folder; nothing when the name is not a
    // plain file name or the file cannot be read.
    static std::optional<ForeignSystem> load(const QString& folder, const QString& name);
    static ForeignSystem fromText(const QString& text);

    const std::vector<Entry>& entries() const { return entries_; }
    bool isEmpty() const { return entries_.empty(); }
    int size() const { return int(entries_.size()); }
    // The definition list as the dialogs keep it: "key=value" per entry.
    QStringList lines() const;

    static bool isConstant(const QString& value) { return value.startsWith(QLatin1Char('\'')); }
    // The text between the single quotes of a constant.
    static QString constantText(const QString& value);

private:
    std::vector<Entry> entries_;
};

}  // namespace quorvan::exchange
