#pragma once

// The undo log t_LOG: every new, changed and deleted row the user causes is
// recorded before it happens; UndoLast reverses the newest entry. Every logged
// save goes one way: open the row by its ID (no row for a new record), call
// beginSave, set the fields, update; a logged deletion goes through
// deleteLogged. The table is the recordset's own.

#include <QString>

#include <functional>

namespace quorvan {

class Database;
class Platform;
class Recordset;

// The kinds of log entries (t_LOG.KZ).
enum class LogKind { SessionEnd = 0, New = 1, Change = 2, Delete = 3 };

class UndoLog {
public:
    UndoLog(Database& db, Platform& platform) : db_(db), platform_(platform) {}

    // BeginSave: a recordset without a current row gets a new row with NextID as
    // its ID, logged as new; one on a row goes into edit mode, logged with the
    // row's values. Returns false (after the "Bitte melden!" message) when the
    // recordset does not come from one table and so cannot be saved.
    bool beginSave(Recordset& rs);
    // A new row with NextID whatever the recordset's position (for several new
    // rows through one recordset). Returns its ID; throws DbError when the
    // recordset cannot be saved.
    int beginNew(Recordset& rs);
    // Logs the current row and deletes it.
    void deleteLogged(Recordset& rs);

    // The entries themselves, for rows written past a recordset.
    void logNew(int id, const QString& table);
    void logChange(int id, const QString& table, const Recordset& rs);
    void logDelete(int id, const QString& table, const Recordset& rs);
    void logSessionEnd();
    void refreshCaption();
    void undoLast();

    // The held name of the recordset's table ("Schüler" for t_Schüler); empty
    // when it does not come from one table.
    static QString heldTableName(const Recordset& rs);

    // Row image of the current row: every value followed by "|". A "|" or "\"
    // inside a value is escaped so that the image splits back unchanged.
    static QString rowImage(const Recordset& rs);
    static QStringList splitImage(const QString& image);

    QString caption() const { return caption_; }
    bool enabled() const { return enabled_; }
    // The main window's menu entry follows the caption through this.
    void setCaptionListener(std::function<void(const QString&, bool)> listener) { listener_ = std::move(listener); }

    static constexpr const char* kNotPossible = "Rückgängig: nicht möglich";

private:
    void writeEntry(LogKind kind, const QString& table, int targetId, const QString& image);
    void setCaption(const QString& caption, bool enabled);
    static QString kindWord(LogKind kind);

    Database& db_;
    Platform& platform_;
    QString caption_ = QString::fromUtf8("&Rückgängig: nicht möglich");
    bool enabled_ = false;
    std::function<void(const QString&, bool)> listener_;
};

}  // namespace quorvan
