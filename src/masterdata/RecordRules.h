#pragma once

// Rules of the record panels that need no window: which records may be
// deleted, deleting with the undo entry, the checks before a save, when a panel
// may be saved, and the lookups of classes and firms by name.

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace quorvan {
class AppContext;
class Database;
class Scrambler;
}

namespace quorvan::masterdata {

inline const QString kDeleteRefusedTitle = QStringLiteral("Löschen nicht möglich");
inline const QString kSaveTitle = QStringLiteral("Speichern");
// A save asked for by the unsaved-changes question while the input is incomplete.
inline const QString kMsgIncomplete =
    QStringLiteral("Die Daten sind unvollständig und wurden nicht gespeichert. Bitte ergänzen Sie die Eingaben.");
inline const QString kImplausibleDates = QStringLiteral("Von Bis Datum nur ein Tag bzw. unplausibel!");
inline const QString kNoLessons = QStringLiteral("Es wurde kein Wochentag mit einer Stundenanzahl eingetragen");
inline const QString kSavedMessage = QStringLiteral("Daten wurden erfolgreich gespeichert");
inline const QString kSaveFailedMessage = QStringLiteral("Fehler bei der Datenspeicherung");

// The "Löschen nicht möglich" message when pupils still refer to the record, an
// empty text when it may be deleted (pupils may always be deleted).
QString deleteRefusal(Database& db, const QString& table, int id);
// Logs and deletes the row in one transaction; false when there is no such row.
bool deleteRecord(AppContext& ctx, const QString& table, int id);
bool recordExists(Database& db, const QString& table, int id);

// The messages a class save is refused with, in the order they are shown.
QStringList classValidation(const QDate& firstDay, const QDate& lastDay, int lessonSum);
// The message a pupil save is refused with, empty when the dates are plausible.
QString pupilValidation(const QDate& from, const QDate& to);

bool namedRecordSavable(const QString& name);
bool pupilSavable(const QString& name, const QString& firstName, const QString& mw, bool classChosen,
                  bool occupationChosen, const QString& firmText);

// MO + DI + MI + DO + FR + SA of the class (absent values count 0).
int classLessonSum(Database& db, int classId);
// First and last school day of the class (each only when it is a date), nothing
// when there is no such class.
std::optional<std::pair<QDate, QDate>> classDates(Database& db, int classId);

// The ID of the record named by a selection box's text (trimmed, "-" when empty).
// For a firm that does not exist yet the firm is created with that name and
// logged; classes and occupations that do not exist give 0. Throws
// InvalidCharacter for a name the scrambler cannot store.
int selectionId(AppContext& ctx, const QString& table, const QString& text);
// The ID of a named record found by its scrambled name, 0 when none.
int idByName(AppContext& ctx, const QString& table, const QString& name);

// A date typed as dd.mm.yyyy (or d.m.yy); an invalid date when the text is none.
QDate parseGermanDate(const QString& text);

}  // namespace quorvan::masterdata
