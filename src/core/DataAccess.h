#pragma once

// The shared small read operations and SQL building blocks of the data store.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace quorvan {

class Database;
class Platform;
class Recordset;
class Scrambler;

// Held table names (SQL always says "t_" + name).
namespace Tables {
inline const QString Beruf = QStringLiteral("Beruf");
inline const QString Betrieb = QStringLiteral("Betrieb");
inline const QString Bundesland = QStringLiteral("Bundesland");
inline const QString DruckProtokoll = QStringLiteral("DruckProtokoll");
inline const QString Event = QStringLiteral("Event");
inline const QString FehlGrund = QStringLiteral("FehlGrund");
inline const QString FeierTage = QStringLiteral("FeierTage");
inline const QString Gefehlt = QStringLiteral("Gefehlt");
inline const QString Klasse = QStringLiteral("Klasse");
inline const QString Log = QStringLiteral("LOG");
inline const QString Passwort = QStringLiteral("Passwort");
inline const QString Profile = QStringLiteral("Profile");
inline const QString Schueler = QStringLiteral("Schüler");
inline const QString TextBlock = QStringLiteral("TextBlock");
}  // namespace Tables

// The fourteen main tables every database of the program holds (held names).
const QStringList& mainTables();
// Tree image of a pupil by its MW field: 4 female ("w" in any case), otherwise 5.
int pupilImage(const QString& mw);

QString selectAllSql(const QString& table);    // "SELECT * FROM t_" + table + " "
QString selectWhereSql(const QString& table);  // ... + " WHERE "
QString selectByIdSql(const QString& table);   // ... + " WHERE ID = "
QString sqlDateLiteral(const QDateTime& dt);   // "#mm-dd-yyyy hh:nn:ss#"
QString sqlDateLiteral(const QDate& d);
// A text value between apostrophes, with apostrophes doubled.
QString sqlQuote(const QString& text);

int nextId(Database& db, const QString& table);
QString lookupName(Database& db, Scrambler& s, const QString& table, int id);
QString pupilListName(Database& db, Scrambler& s, int id);  // "Name, Vorname"
QString pupilFullName(Database& db, Scrambler& s, int id);  // "Vorname Name"

struct NameEntry {
    int id = 0;
    QString caption;
    int image = 1;  // 1 closed folder, 4 female, 5 male
};
std::vector<NameEntry> readNameList(Database& db, Scrambler& s, const QString& table, const QString& whereClause);

QVariant valueOrDefault(const QVariant& v, const QVariant& def);
QString resolveMarker(Database& db, Scrambler& s, const QDate& today, const Recordset& record,
                      const QString& letterKind, const QString& marker);

// Sets a width-50 text field of the row being saved to ScrambleText(text), the
// text the window showed for it or the teacher typed. A field that holds a
// damaged value (Scrambler::isDamaged) and still reads as that very text was
// not edited: it keeps its stored value rather than being turned into other data.
void setScrambledField(Scrambler& s, Recordset& rs, int field, const QString& text);
void setScrambledField(Scrambler& s, Recordset& rs, const QString& field, const QString& text);
// The test setScrambledField makes: a damaged stored value that reads as the text.
bool isUneditedDamage(Scrambler& s, const QVariant& stored, const QString& text);

// The number at the start of a text (as readNumber reads it) as a 32-bit
// integer: cut toward zero and held within the 32-bit range, so that a long run
// of digits reads as the largest number rather than overflowing.
int readInt(const QString& text);

// Cuts a value into pieces of at most `size` characters: always at least one
// piece (the empty text gives one empty piece).
QStringList splitIntoPieces(const QString& value, int size);

QString weekdayShortName(int n);  // 1 Sunday .. 7 Saturday, 8 Sunday again
QString fileNameOfPath(const QString& path);
QString baseNameOfPath(const QString& path);

// "Daten wurden verändert. Wollen Sie diese Daten speichern?"
bool askSaveChanges(Platform& p, bool changed, bool& cancel);
// "Beim Drucken ist ein Fehler aufgetreten ..."
void showPrinterError(Platform& p, int errorNumber, const QString& description);

}  // namespace quorvan
