#pragma once

// The import run without its window: every data record of the file becomes one
// row of the target table, found by its name (pupils by name and first name)
// and changed, or added; the class, firm and occupation a pupil names are found
// by name or created. Every row is saved through the undo log, and the whole
// run is one transaction: a failure or a cancel leaves the database as it was.

#include "exchange/ExchangeMessage.h"
#include "exchange/ImportFile.h"
#include "exchange/ImportMapping.h"

#include <functional>
#include <vector>

namespace quorvan {
class AppContext;
}

namespace quorvan::exchange {

// Called after each data record with the records done and their total; false
// cancels the run.
using ImportProgress = std::function<bool(int done, int total)>;

struct ImportResult {
    enum class Status { Imported, Failed, Cancelled };
    static constexpr int kReportedLines = 10;

    Status status = Status::Imported;
    int added = 0;    // rows of the target table added
    int updated = 0;  // rows of the target table found and changed
    int createdClasses = 0;  // found-or-created on the way
    int createdFirms = 0;
    int createdOccupations = 0;
    // Lines whose values were replaced by 0 or "-" (see CsvImport): the first
    // kReportedLines of them, and how many there were in all.
    std::vector<int> replacedLines;
    int replacedLineCount = 0;
    int errorLine = 0;  // line of the record that failed, 0 when not at a record
    QString error;      // the failure's own text

    bool imported() const { return status == Status::Imported; }
    // "Daten wurden erfolgreich importiert!" with the counts, or what failed.
    ExchangeMessage message() const;
};

class CsvImport {
public:
    static constexpr const char* kTitle = "Import Daten";
    static constexpr const char* kSuccess = "Daten wurden erfolgreich importiert!";

    explicit CsvImport(AppContext& ctx) : ctx_(ctx) {}

    // Runs the import of the file's data records as the mapping says. A line
    // counts as having values replaced when a value given for a date or number
    // field is neither and 0 is stored, or when a name that identifies a record
    // (name and first name of a pupil, the name of a class, firm or occupation,
    // the name a pupil gives for them) is empty and "-" is used.
    ImportResult run(const ImportFile& file, const ImportMapping& mapping, const ImportProgress& progress = {});
    // Reads the file first; a file that cannot be read fails the run.
    ImportResult run(const QString& path, const ImportMapping& mapping, const ImportProgress& progress = {});

private:
    AppContext& ctx_;
};

}  // namespace quorvan::exchange
