#pragma once

// The serial-letter engine behind the dialog frmSerienBrief: one letter per
// pupil of a group from one template. The dialog keeps its controls and asks
// this class for the placeholder rows, the field menu, the save-button rule, the
// number of pupils and the letters; every message text comes from here.

#include "masterdata/letters/LetterTemplate.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

namespace quorvan {
class AppContext;
class Recordset;
}  // namespace quorvan

namespace quorvan::letters {

// The pupils the letters go to; the group menu of the dialog's heading.
struct PupilGroup {
    enum class Kind { All, Class, Firm, Occupation, Pupil };
    Kind kind = Kind::All;
    int id = 0;

    // The entry of the group menu ("&Alle Schüler", "Schüler einer &Klasse", ...).
    static QString menuCaption(Kind kind);
    // The heading: the menu caption without "&".
    static QString heading(Kind kind);
    // The table the search selection offers for the group ("" for all pupils).
    static QString chooserTable(Kind kind);
    // The WHERE clause on t_Schüler ("" for all pupils).
    QString filter() const;
};

class SerialLetters {
public:
    explicit SerialLetters(AppContext& ctx);
    ~SerialLetters();

    // The field menu: "Heute", then "Schüler." + column, "Betrieb." + column,
    // "Klasse." + column and "Beruf." + column, each table's ID left out.
    QStringList fieldMenuEntries() const;

    // Reads the template and finds its placeholder rows with the markers. False
    // (and no rows) with a message naming the file when it cannot be read.
    bool loadTemplate(const QString& path, const Markers& markers, QString* error);
    const QString& templatePath() const { return path_; }
    // One row per placeholder in the order they occur, repeats included.
    const QStringList& rowNames() const { return rows_; }

    // The save button: at least one row and no row blank after trimming.
    static bool canSave(const QStringList& rowValues);

    int countPupils(const PupilGroup& group) const;

    // "Sollen die N Serienbriefe erstellt werden?"
    static QString confirmQuestion(int count);
    static QString confirmTitle() { return QStringLiteral("Serienbriefe"); }
    static QString noPupilsMessage() { return QStringLiteral("Keine Schüler unter dieser Auswahl gefunden..."); }
    static QString noPupilsTitle() { return QStringLiteral("Keine Schüler"); }
    static QString doneMessage() { return QStringLiteral("Serienbriefe wurden erstellt!"); }

    struct Result {
        bool ok = true;
        int written = 0;
        int total = 0;
        QString failedPath;  // the letter that could not be written
        QString message;     // names the file and says how many letters were written
    };
    // One letter per pupil of the group, in the order read, written beside the
    // template as <template name><Name> <Vorname><extension>. The placeholders
    // are found with `markers` (the dialog's markers at this moment); each gets
    // the value of the last row with its name (a value starting with "*" is a
    // field reference), or stays as it is when no row has it. Stops at the first
    // letter that cannot be written.
    Result makeLetters(const PupilGroup& group, const QStringList& rowValues, const Markers& markers);

    // The letter's path for a pupil.
    QString letterPath(const QString& name, const QString& firstName) const;

    // The value of a row for the pupil at the record set's current row: a field
    // reference ("*Heute", "*Schüler.Name", "*Klasse.Name", ...) is resolved,
    // any other text is used as it stands. A reference to a table or column that
    // does not exist yields the empty text.
    QString rowValue(const QString& value, const Recordset& pupil);

private:
    QString fieldText(const Recordset& rs, int field) const;
    const Recordset* relatedRow(const QString& table, int id);

    AppContext& ctx_;
    QString path_;
    QByteArray content_;
    Markers markers_;
    std::unique_ptr<LetterTemplate> template_;
    QStringList rows_;
    QDate today_;
    std::map<std::pair<QString, int>, std::unique_ptr<Recordset>> related_;  // per run of makeLetters
};

}  // namespace quorvan::letters
