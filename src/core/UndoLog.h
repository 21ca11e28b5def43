#pragma once

// The undo log t_LOG: every new, changed and deleted row the user causes is
// recorded before it happens; UndoLast reverses the newest entry. BeginSave is
// the one way dialogs start saving a row.

#include <QString>

#include <functional>

namespace quorvan {

class Database;
class Platform;
class Recordset;

class UndoLog {
public:
    UndoLog(Database& db, Platform& platform) : db_(db), platform_(platform) {}

    void logNew(int id, const QString& table);
    void logChange(int id, const QString& table, const Recordset& rs);
    void logDelete(int id, const QString& table, const Recordset& rs);
    void logSessionEnd();
    void refreshCaption();
    void undoLast();
    // Adds the row (new) or puts it into edit mode (existing), logging either.
    // Returns false (after the "Bitte melden!" message) when the source has no FROM.
    bool beginSave(Recordset& rs);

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
    void writeEntry(int kind, const QString& table, int targetId, const QString& image);
    void setCaption(const QString& caption, bool enabled);
    static QString kindWord(int kind);

    Database& db_;
    Platform& platform_;
    QString caption_ = QString::fromUtf8("&Rückgängig: nicht möglich");
    bool enabled_ = false;
    std::function<void(const QString&, bool)> listener_;
};

}  // namespace quorvan
