/*
 * Describes every table of a data file and builds a new one. tables(olderKind) lists the tables
 * with their columns, createTables creates them with their ID indexes, and writeBaseRows fills the
 * reasons, states and holiday rules, the listing templates and the password rows.
 * createNewDatabase runs these steps in that order on a freshly created file. olderKind leaves out
 * the extra pupil and firm columns and the two address tables. ensureLookupIndexes can also run on
 * its own against an existing file, where it adds only the indexes that file lacks.
 */
#include "core/Schema.h"

#include "core/ListingTemplateDefaults.h"
#include "core/PasswordHash.h"
#include "core/Scrambler.h"
#include "core/Settings.h"

namespace quorvan::schema {

namespace {

ColumnDef longCol(const char* name, const char* description = "")
{
    // Every column is built with the final flag set. Only longCol takes a description, which
    // tables() gives to columns such as KlassenID and BerufsID.
    return ColumnDef{QString::fromUtf8(name), FieldType::Long, 0, QString::fromUtf8(description), true};
}
ColumnDef textCol(const char* name, int width) { return ColumnDef{QString::fromUtf8(name), FieldType::Text, width, {}, true}; }
ColumnDef dateCol(const char* name) { return ColumnDef{QString::fromUtf8(name), FieldType::Date, 0, {}, true}; }
ColumnDef typedCol(const char* name, FieldType t) { return ColumnDef{QString::fromUtf8(name), t, 0, {}, true}; }

}  // namespace

const std::vector<HolidayRuleDefault>& defaultHolidayRules()
{
    // Each entry reads: ID, name, rule text, states text, first year, last year, weight.
    // writeBaseRows stores the rule in Berechnung and the states text in BundesLand exactly as
    // given, a single blank included.
    static const std::vector<HolidayRuleDefault> rules = {
        {1, "Neujahr", "01.01.", " ", 0, 9999, 1.0},
        {2, "Hl. Drei Könige", "06.01.", "1;2;14;", 0, 9999, 1.0},
        {3, "Rosenmontag", "#Ostern-48", "10", 0, 9999, 1.0},
        {4, "Karfreitag", "#Ostern-2", " ", 0, 9999, 1.0},
        {5, "Ostersonntag", "#Ostern", " ", 0, 9999, 1.0},
        {6, "Ostermontag", "#Ostern+1", " ", 0, 9999, 1.0},
        {7, "Maifeiertag", "01.05.", " ", 1933, 9999, 1.0},
        {8, "Christi Himmelfahrt", "#Ostern+39", " ", 0, 9999, 1.0},
        {9, "Pfingstsonntag", "#Ostern+49", " ", 0, 9999, 1.0},
        {10, "Pfingstmontag", "#Ostern+50", " ", 0, 9999, 1.0},
        {11, "Fronleichnam", "#Ostern+60", "1;2;7;10;11;12;13;16;", 0, 9999, 1.0},
        {12, "17. Juni", "17.06.", " ", 1954, 1989, 1.0},
        {13, "Tag der Deutschen Einheit", "03.10.", " ", 1990, 9999, 1.0},
        {14, "Allerheiligen", "01.11.", "1;2;10;11;12;", 0, 9999, 1.0},
        {15, "Buß- und Bettag", "#BB", "13", 0, 9999, 1.0},
        {16, "Heiligabend", "24.12.", " ", 0, 9999, 0.5},
        {17, "1. Weihnachtstag", "25.12.", " ", 0, 9999, 1.0},
        {18, "2. Weihnachtstag", "26.12.", " ", 0, 9999, 1.0},
        {19, "Silvester", "31.12.", " ", 0, 9999, 0.5},
    };
    return rules;
}

const QStringList& federalStates()
{
    // The order matters: writeBaseRows gives these names the IDs 1 to 16 in t_Bundesland by
    // position, from Baden-Württemberg as 1 to Thüringen as 16.
    static const QStringList states = {
        QStringLiteral("Baden-Württemberg"), QStringLiteral("Bayern"),
        QStringLiteral("Berlin"),            QStringLiteral("Brandenburg"),
        QStringLiteral("Bremen"),            QStringLiteral("Hamburg"),
        QStringLiteral("Hessen"),            QStringLiteral("Mecklenburg-Vorpommern"),
        QStringLiteral("Niedersachsen"),     QStringLiteral("Nordrhein-Westfalen"),
        QStringLiteral("Rheinland-Pfalz"),   QStringLiteral("Saarland"),
        QStringLiteral("Sachsen"),           QStringLiteral("Sachsen-Anhalt"),
        QStringLiteral("Schleswig-Holstein"), QStringLiteral("Thüringen"),
    };
    return states;
}

std::vector<ColumnDef> upgradePupilColumns()
{
    // tables() appends these to the end of t_Schüler for files that are not of the older kind.
    return {textCol("Fax", 50), textCol("Internet", 100), textCol("Bemerkung", 255), textCol("Religion", 50),
            textCol("Staat", 50)};
}

std::vector<ColumnDef> upgradeFirmColumns()
{
    // The same applies to t_Betrieb; here BerufsID carries the same description as in t_Schüler.
    return {textCol("Fax", 50), textCol("Internet", 100), textCol("Bemerkung", 255), longCol("BerufsID", "Beruf")};
}

std::vector<ColumnDef> addressTableColumns()
{
    // Shared by t_AdressenS and t_AdressenB, which therefore have identical columns.
    return {longCol("ID"),           textCol("Name", 50),    textCol("Strasse", 50), textCol("PLZ", 50),
            textCol("Ort", 50),      textCol("eMail", 50),   textCol("Telefon", 50), textCol("Handy", 50),
            textCol("Fax", 50),      textCol("Internet", 100), textCol("Bemerkung", 255)};
}

std::vector<TableDef> tables(bool olderKind)
{
    std::vector<TableDef> t;
    // Table order is creation order: olderKind false yields 17 tables, true yields 15.
    t.push_back({QStringLiteral("t_Klasse"),
                 {longCol("ID"), textCol("Name", 50), dateCol("ErsterSchultag"), dateCol("LetzterSchultag"),
                  longCol("MO"), longCol("DI"), longCol("MI"), longCol("DO"), longCol("FR"), longCol("SA")}});
    TableDef pupil{QStringLiteral("t_Schüler"),
                   {longCol("ID"), textCol("Name", 50), textCol("Vorname", 50), textCol("MW", 10),
                    longCol("KlassenID", "Klasse"), longCol("BetriebsID", "Betrieb"), longCol("BerufsID", "Beruf"),
                    textCol("Picture", 255), dateCol("Geburtsdatum"), textCol("SortKey", 20), dateCol("DatumVon"),
                    dateCol("DatumBis"), textCol("eMail", 50), textCol("Handy", 50), textCol("Telefon", 50),
                    textCol("Strasse", 50), textCol("PLZ", 10), textCol("Ort", 50)}};
    TableDef firm{QStringLiteral("t_Betrieb"),
                  {longCol("ID"), textCol("Name", 50), textCol("Strasse", 50), textCol("PLZ", 10), textCol("Ort", 50),
                   textCol("Ausbilder", 60), textCol("Telefon", 50), textCol("eMail", 50), textCol("Handy", 50)}};
    // The pupil and firm tables are completed before they are added to the list, so the extra
    // columns come last.
    if (!olderKind) {
        for (auto& c : upgradePupilColumns()) pupil.columns.push_back(c);
        for (auto& c : upgradeFirmColumns()) firm.columns.push_back(c);
    }
    t.push_back(pupil);
    t.push_back(firm);
    t.push_back({QStringLiteral("t_Beruf"), {longCol("ID"), textCol("Name", 50)}});
    t.push_back({QStringLiteral("t_Gefehlt"),
                 {longCol("ID"), longCol("SchülerID", "Schüler"), dateCol("Datum"), longCol("Gefehlt"),
                  longCol("AnfAnzahl"), longCol("AnfStd"), longCol("AnfEntschuldigt"),
                  dateCol("AnfDatumEntschuldigtAm"), textCol("AnfText", 255), longCol("AnfFehlGrundID"),
                  longCol("EndAnzahl"), longCol("EndStd"), longCol("EndEntschuldigt"),
                  dateCol("EndDatumEntschuldigtAm"), textCol("EndText", 255), longCol("EndFehlGrundID")}});
    t.push_back({QStringLiteral("t_FehlGrund"),
                 {longCol("ID"), textCol("Name", 50), textCol("KZ", 5), textCol("Bemerkung", 255),
                  longCol("Entschuldigt")}});
    t.push_back({QStringLiteral("t_FeierTage"),
                 {longCol("ID"), textCol("Name", 50), longCol("Staat"), textCol("BundesLand", 50), longCol("Abjahr"),
                  longCol("BisJahr"), typedCol("Wertung", FieldType::Single), textCol("Berechnung", 50)}});
    t.push_back({QStringLiteral("t_Bundesland"), {longCol("ID"), textCol("Name", 50)}});
    t.push_back({QStringLiteral("t_Event"),
                 {longCol("ID"), textCol("Name", 50), longCol("KlassenID", "Klasse"), dateCol("DatumVon"),
                  dateCol("DatumBis"), textCol("Text", 255), longCol("AnfStd"), longCol("AnfAnzahl"),
                  longCol("EndStd"), longCol("EndAnzahl")}});
    t.push_back({QStringLiteral("t_Profile"),
                 {longCol("ID"), textCol("Name", 100), longCol("LFD"), textCol("Wert", 255)}});
    t.push_back({QStringLiteral("t_LOG"),
                 {longCol("ID"), longCol("LFD"), typedCol("KZ", FieldType::Integer), textCol("Tabelle", 30),
                  longCol("tID"), textCol("Text", 255), dateCol("TimeStamp")}});
    t.push_back({QStringLiteral("t_Passwort"),
                 {longCol("ID"), textCol("Passwort", 255), textCol("MW", 1), textCol("BesitzerName", 60),
                  textCol("BesitzerVorname", 60), textCol("Schule", 100), textCol("Strasse", 60), textCol("PLZ", 10),
                  textCol("Ort", 60)}});
    t.push_back({QStringLiteral("t_Date"), {longCol("ID"), textCol("Datum", 50)}});
    t.push_back({QStringLiteral("t_Textblock"), {longCol("ID"), textCol("Bezeichnung", 100), typedCol("Inhalt", FieldType::Memo)}});
    t.push_back({QStringLiteral("t_DruckProtokoll"),
                 {longCol("ID"), textCol("Druckart", 100), longCol("SchülerID"), dateCol("Gedruckt")}});
    if (!olderKind) {
        t.push_back({QStringLiteral("t_AdressenS"), addressTableColumns()});
        t.push_back({QStringLiteral("t_AdressenB"), addressTableColumns()});
    }
    return t;
}

void createTables(Database& db, bool olderKind)
{
    Database::Transaction tx(db);
    for (const auto& t : tables(olderKind)) {
        db.createTable(t.name, t.columns);
        // Every table gets an index named Ident on its ID column.
        db.createIndex(t.name, QStringLiteral("Ident"), QStringLiteral("ID"));
    }
    // Besides the ID indexes, absences are indexed by pupil and events by start date.
    db.createIndex(QStringLiteral("t_Gefehlt"), QStringLiteral("Schueler"), QStringLiteral("SchülerID"));
    db.createIndex(QStringLiteral("t_Event"), QStringLiteral("Von"), QStringLiteral("DatumVon"));
    // The lookup indexes are added inside the same transaction; on a new file all of them are
    // missing and get created.
    ensureLookupIndexes(db);
    tx.commit();
}

int ensureLookupIndexes(Database& db)
{
    struct LookupIndex {
        const char* table;
        const char* name;
        const char* column;
    };
    static const LookupIndex kIndexes[] = {{"t_Schüler", "Klasse", "KlassenID"},
                                           {"t_Schüler", "Betrieb", "BetriebsID"},
                                           {"t_Schüler", "Beruf", "BerufsID"},
                                           {"t_Event", "Klasse", "KlassenID"}};
    std::vector<const LookupIndex*> missing;
    for (const LookupIndex& i : kIndexes) {
        // The index is looked up in sqlite_master under the table name, an underscore and the
        // index name, for example t_Schüler_Klasse.
        const QString name = QString::fromUtf8(i.table) + QLatin1Char('_') + QLatin1String(i.name);
        Statement st = db.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"));
        st.bind(1, name);
        if (!st.step()) missing.push_back(&i);
    }
    // Returns how many indexes were created; when all exist, no transaction is opened and 0 comes
    // back.
    if (missing.empty()) return 0;
    Database::Transaction tx(db);
    for (const LookupIndex* i : missing)
        db.createIndex(QString::fromUtf8(i->table), QLatin1String(i->name), QLatin1String(i->column));
    tx.commit();
    return int(missing.size());
}

void writeBaseRows(Database& db, const Settings&)
{
    Database::Transaction tx(db);
    struct Reason {
        const char* name;
        const char* kz;
        const char* remark;
        int excused;
    };
    // The 4th entry is the preselected reason of the absence dialog.
    static const Reason kReasons[] = {
        {"Arzttermin", "A", "Arzt- oder Behördentermin, mit Bescheinigung", 1},
        {"Behördengang", "B", "Termin bei einer Behörde oder einem Amt", 1},
        {"Betriebliche Gründe", "T", "Vom Ausbildungsbetrieb freigestellt oder angefordert", 1},
        {"Krankheit", "K", "Erkrankung des Schülers, Entschuldigung liegt vor", 1},
        {"Familiäre Gründe", "F", "Trauerfall, Geburt oder sonstiges familiäres Ereignis", 1},
        {"Verkehrsstörung", "V", "Ausfall oder Verspätung öffentlicher Verkehrsmittel", 1},
        {"Unentschuldigt", "U", "Fehlen ohne Entschuldigung", 0},
    };
    // Reasons get the IDs 1 to 7 in list order, so the preselected Krankheit is ID 4; only
    // Unentschuldigt has Entschuldigt 0.
    int id = 1;
    QStringList reasonNames;
    for (const auto& r : kReasons) {
        db.executeRaw(QStringLiteral("INSERT INTO t_FehlGrund (ID, Name, KZ, Bemerkung, Entschuldigt) VALUES (?,?,?,?,?)"),
                      {id++, QString::fromUtf8(r.name), QString::fromUtf8(r.kz), QString::fromUtf8(r.remark), r.excused});
        // The names reach the listing templates in the same order as their IDs.
        reasonNames << QString::fromUtf8(r.name);
    }
    // The absence listing's text templates, so that the first listing is not empty.
    ListingTemplateDefaults::write(db, reasonNames);
    // IDs restart at 1 for the states table.
    id = 1;
    for (const QString& s : federalStates())
        db.executeRaw(QStringLiteral("INSERT INTO t_Bundesland (ID, Name) VALUES (?, ?)"), {id++, s});
    // Holiday rules keep the IDs from their own list, and Staat is written as 0 for every rule.
    for (const auto& h : defaultHolidayRules())
        db.executeRaw(QStringLiteral("INSERT INTO t_FeierTage (ID, Name, Staat, BundesLand, Abjahr, BisJahr, Wertung, "
                                     "Berechnung) VALUES (?,?,?,?,?,?,?,?)"),
                      {h.id, QString::fromUtf8(h.name), 0, QString::fromUtf8(h.states), h.fromYear, h.toYear, h.weight,
                       QString::fromUtf8(h.rule)});
    // The password rows are written last, while this transaction is still open.
    writePasswordRows(db);
    tx.commit();
}

void createNewDatabase(const QString& path, const Settings& settings, bool olderKind)
{
    Database db;
    // create makes the file, and the tables, base rows and close follow in that order, since the
    // base rows need the tables.
    db.create(path);
    createTables(db, olderKind);
    writeBaseRows(db, settings);
    db.close();
}

}  // namespace quorvan::schema
