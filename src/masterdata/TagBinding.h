#pragma once

// The data side of the tag binding: a control's tag is the table name, a point
// and the field name ("Schüler.Name"). Loading gives the values of one row by
// field; saving writes the values of the bound controls into one row, logged
// for undo, in one transaction.

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace quorvan {
class AppContext;
}

namespace quorvan::masterdata {

// The field a tag binds for the table, empty when the tag belongs to another
// table or names no field.
QString boundField(const QString& tag, const QString& table);

enum class BindKind {
    Text,       // text box
    BirthDate,  // text box holding a date as dd.mm.yyyy
    Selection,  // selection box: the ID of the record named by its text
    Picture,    // the picture's file name
    Date,       // date picker
};

struct BoundValue {
    QString field;
    BindKind kind = BindKind::Text;
    QString text;            // Text, BirthDate, Selection, Picture
    QDate date;              // Date
    QString selectionTable;  // Selection: "Klasse", "Betrieb" or "Beruf"
    int selectedId = 0;      // Selection: the ID of the chosen entry, 0 for a typed name
};

// The row's values keyed by lower-case field name: width-50 text plain, Null as
// an empty text, dates as QDateTime (Null stays invalid), numbers as numbers.
using RecordValues = QHash<QString, QVariant>;
std::optional<RecordValues> loadRecordValues(AppContext& ctx, const QString& table, int id);

// The text a text box shows for a field of the row.
QString shownText(const RecordValues& values, const QString& field, BindKind kind);

enum class SaveStatus { Saved, Refused, Failed };
struct SaveOutcome {
    SaveStatus status = SaveStatus::Failed;
    int id = 0;
};

// Saves the panel's values into the row of the key ("Neu" for a new row):
// BeginSave-style add or edit with its undo entry, the values, update. Shows
// "Daten wurden erfolgreich gespeichert"; a character the scrambler cannot
// store shows its message and refuses the save; any other failure shows
// "Fehler bei der Datenspeicherung". Nothing is written unless all succeeds.
SaveOutcome savePanel(AppContext& ctx, const QString& table, const QString& key, const std::vector<BoundValue>& values);

}  // namespace quorvan::masterdata
