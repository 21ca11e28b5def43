#pragma once

// The export run without its window: the rows of one source table written as a
// ";"-separated file with a header line, in the columns the teacher checked and
// under the headers they gave. Reference columns (class, firm, occupation, the
// pupil of an absence) are written as names. Pupils are chosen by class, firm
// and occupation.

#include "core/DataAccess.h"
#include "exchange/CsvWriter.h"
#include "exchange/ExchangeFormat.h"
#include "exchange/ExchangeMessage.h"
#include "exchange/ForeignSystem.h"

#include <QString>

#include <vector>

namespace quorvan {
class AppContext;
}

namespace quorvan::exchange {

enum class ExportSource {
    Pupils = 0,
    Classes,
    Firms,
    Occupations,
    FederalStates,
    FreeDays,
    AbsenceReasons,
    HolidayRules,
    Absences,
    TextBlocks
};

struct ExportSourceEntry {
    ExportSource source;
    QString caption;  // as the source list shows it: "Schüler", "Klassen", ... "Textblöcke"
    QString table;    // held name of the table it reads
};

// The ten sources in the order of the source list.
const std::vector<ExportSourceEntry>& exportSources();
const ExportSourceEntry& exportSource(ExportSource source);

// Which pupils the export writes: each 0 for "all". It lasts for the program run
// (keep it in a per-run service), also when the choosing dialog is left without saving.
struct PupilSelection {
    int classId = 0;
    int firmId = 0;
    int occupationId = 0;
};

struct ExportColumn {
    int position = 0;        // field position in the table, from 1 at ID
    QString field;           // the field name (the check box's tag)
    QString caption;         // the field name, or "Klasse", "Betrieb", "Beruf", "Schüler" for a reference
    QString referenceTable;  // held name of the table a reference names; empty otherwise
    bool checked = true;
    QString header;          // the text written into the header line
};

struct ExportResult {
    enum class Status { Exported, Failed };
    Status status = Status::Exported;
    int rows = 0;
    int replacedCharacters = 0;  // characters Windows-1252 lacks
    QString path;
    QString error;

    bool exported() const { return status == Status::Exported; }
    // "Es wurden n Zeilen exportiert", or what failed.
    ExchangeMessage message() const;
};

class CsvExport {
public:
    static constexpr const char* kTitle = "Export OK";
    static constexpr const char* kFailureTitle = "Export Daten";
    // Closes every successful export's message: the file holds the pupils' data in clear text.
    static constexpr const char* kClearTextNote =
        "Die exportierte Datei ist nicht verschlüsselt. Bewahren Sie sie nicht auf dem Stick auf und löschen Sie "
        "sie nach Gebrauch.";
    // First entries of the pupil selection's three lists.
    static constexpr const char* kAllClasses = " Alle Klassen";
    static constexpr const char* kAllFirms = " Alle Betriebe";
    static constexpr const char* kAllOccupations = " Alle Berufe";

    explicit CsvExport(AppContext& ctx) : ctx_(ctx) {}

    // "SELECT * FROM t_" + table + " ", for pupils with the restriction of the
    // selection, + " ORDER BY 1".
    static QString sourceSql(ExportSource source, const PupilSelection& selection = {});

    // A row per field after the ID, preset by the definition: with fewer than two
    // entries every column is checked under its caption; otherwise only the
    // columns a definition entry names (constants passed over), under its value.
    std::vector<ExportColumn> columns(ExportSource source, const ForeignSystem& definition = {}) const;
    static void applyPresets(std::vector<ExportColumn>& columns, const ForeignSystem& definition);

    // The records of "Klasse", "Betrieb" or "Beruf" for the selection's lists:
    // ID and plain name, in the order the database returns them.
    std::vector<NameEntry> selectionEntries(const QString& table) const;

    // The header and the rows of the export: references as names, scrambled
    // texts plain.
    ExchangeTable table(ExportSource source, const PupilSelection& selection,
                        const std::vector<ExportColumn>& columns) const;
    // The lines of the export; `rows` receives the number of data lines.
    CsvWriter render(ExportSource source, const PupilSelection& selection, const std::vector<ExportColumn>& columns,
                     int* rows = nullptr) const;
    // Writes the file (replacing it) in the CSV format: Windows-1252.
    ExportResult run(ExportSource source, const PupilSelection& selection, const std::vector<ExportColumn>& columns,
                     const QString& path) const;

private:
    AppContext& ctx_;
};

}  // namespace quorvan::exchange
