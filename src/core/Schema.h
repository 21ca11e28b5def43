#pragma once

// The tables of IAS.XLS with their fields in the order the lists and name reads
// rely on, and the rows a new database starts with. The program itself never
// creates its main tables: the stick tool and the tests do, through this.

#include "core/Database.h"

#include <vector>

namespace quorvan {

class Settings;

namespace schema {

struct TableDef {
    QString name;  // with "t_"
    std::vector<ColumnDef> columns;
};

struct HolidayRuleDefault {
    int id;
    const char* name;
    const char* rule;
    const char* states;  // " " = all states
    int fromYear;
    int toYear;
    double weight;
};

// The nineteen default holiday rules.
const std::vector<HolidayRuleDefault>& defaultHolidayRules();
// The sixteen federal states, ID 1 to 16 in alphabetical order.
const QStringList& federalStates();

// Fields the upgrade appends, per table.
std::vector<ColumnDef> upgradePupilColumns();
std::vector<ColumnDef> upgradeFirmColumns();
std::vector<ColumnDef> addressTableColumns();

// Every table of a current database (olderKind: as an earlier version made it).
std::vector<TableDef> tables(bool olderKind = false);

// Creates all tables with their "Ident" indexes in an empty database.
void createTables(Database& db, bool olderKind = false);
// The indexes of the lookups the program makes by a reference: the pupils of a
// class, firm or occupation and the calendar entries of a class. A new database
// gets them with its tables; a stored one when it is opened (those it lacks, in
// one transaction). Returns how many were created.
int ensureLookupIndexes(Database& db);
// Writes the rows a new stick starts with: absence reasons, federal states,
// holiday rules and the password rows of the new-stick state. Width-50 texts
// are written unscrambled; the first-use scrambling scrambles them once.
void writeBaseRows(Database& db, const Settings& settings);
// Creates a complete new database file.
void createNewDatabase(const QString& path, const Settings& settings, bool olderKind = false);

}  // namespace schema
}  // namespace quorvan
