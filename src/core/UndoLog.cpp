/*
 * Keeps an undo log in t_LOG. beginSave, beginNew and deleteLogged write an entry before a row is
 * saved or deleted; the entry holds a row image of the stored values joined by "|", split into
 * pieces of 255 characters kept as rows with consecutive LFD under one ID. undoLast takes the
 * entry with the highest ID, joins its pieces in LFD order and deletes it, then reverses it: it
 * deletes a new row, restores a changed row or inserts a deleted one again. setCaption stores the
 * undo caption and passes it to the listener; refreshCaption rebuilds it from the newest entry.
 */
#include "core/UndoLog.h"

#include "core/DataAccess.h"
#include "core/Database.h"
#include "core/Platform.h"
#include "core/Recordset.h"
#include "core/Scrambler.h"

#include <QLocale>

#include <optional>

namespace quorvan {

namespace {

// Maximum length of the Text column of one t_LOG row; longer images take several rows.
constexpr int kPiece = 255;

// Null gives the empty text. A date at midnight is written as "dd.MM.yyyy" only, and a double with
// 15 significant digits so that it reads back the same.
QString imageValue(const FieldInfo& f, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return QString();
    QString s;
    if (f.type == FieldType::Date) {
        const QDateTime dt = v.toDateTime();
        s = dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd.MM.yyyy"))
                                     : dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    } else if (v.typeId() == QMetaType::Double) {
        s = QString::number(v.toDouble(), 'g', 15);
    } else {
        s = v.toString();
    }
    // The backslash is escaped first; in the other order the backslash added before "|" would be
    // doubled. "a|b" becomes "a\|b".
    s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    s.replace(QLatin1Char('|'), QLatin1String("\\|"));
    return s;
}

// The full date-time form is tried first, then the date alone at midnight; otherwise the result is
// an invalid QDateTime.
QDateTime parseImageDate(const QString& s)
{
    QDateTime dt = QDateTime::fromString(s, QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(s, QStringLiteral("dd.MM.yyyy"));
        if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

// The value a column gets back from its text in the row image. The image writes
// Null as an empty text, and no field keeps an empty text apart from Null (a
// scrambled field is never empty, the record panels store "-" for an empty
// text), so an empty text restores Null whatever the type. A text that is no
// value of the column's type leaves the column as it is (nullopt).
std::optional<QVariant> restoredValue(const FieldInfo& f, const QString& v)
{
    if (v.isEmpty()) return QVariant();
    switch (f.type) {
    case FieldType::Text:
    case FieldType::Memo: return QVariant(v);
    case FieldType::Boolean:
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: return QVariant(readInt(v));
    case FieldType::Single:
    case FieldType::Double:
    case FieldType::Currency: {
        bool ok = false;
        // The C locale parses the "." that imageValue writes, whatever the system locale is.
        const double d = QLocale::c().toDouble(v, &ok);
        if (!ok) return std::nullopt;
        return QVariant(d);
    }
    case FieldType::Date: {
        const QDateTime dt = parseImageDate(v);
        if (!dt.isValid()) return std::nullopt;
        return QVariant(dt);
    }
    case FieldType::Binary:
    case FieldType::Unknown: break;
    }
    return std::nullopt;
}

// Binary and Unknown values cannot be rebuilt from text, so undoLast skips such columns with a
// message.
bool restorable(FieldType type) { return type != FieldType::Binary && type != FieldType::Unknown; }

}  // namespace

QString UndoLog::kindWord(LogKind kind)
{
    switch (kind) {
    case LogKind::New: return QStringLiteral("Neu");
    case LogKind::Change: return QStringLiteral("Änderung");
    case LogKind::Delete: return QStringLiteral("Löschen");
    // A session end has no word and yields the empty text.
    case LogKind::SessionEnd: break;
    }
    return QString();
}

// Every value is followed by "|", so n fields give n separators; splitImage relies on this closing
// separator. Column 0, the ID, is included.
QString UndoLog::rowImage(const Recordset& rs)
{
    QString image;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        // Stored forms: an encrypted text stays encrypted in the log.
        image += imageValue(rs.fieldInfo(i), rs.storedValue(i));
        image += QLatin1Char('|');
    }
    return image;
}

// A backslash takes the next character literally: "a\|b|c|" gives "a|b" and "c".
QStringList UndoLog::splitImage(const QString& image)
{
    QStringList values;
    QString current;
    for (int i = 0; i < image.size(); ++i) {
        const QChar c = image[i];
        if (c == QLatin1Char('\\') && i + 1 < image.size()) {
            current += image[++i];
        } else if (c == QLatin1Char('|')) {
            values << current;
            current.clear();
        } else {
            current += c;
        }
    }
    return values;  // text after the last "|" is not a value
}

void UndoLog::setCaption(const QString& caption, bool enabled)
{
    caption_ = caption;
    enabled_ = enabled;
    if (listener_) listener_(caption_, enabled_);
}

void UndoLog::writeEntry(LogKind kind, const QString& table, int targetId, const QString& image)
{
    // All pieces share one ID from nextId and count LFD from 0, and they are written within one
    // transaction.
    Database::Transaction tx(db_);
    const int id = nextId(db_, QStringLiteral("LOG"));
    int lfd = 0;
    for (const QString& piece : splitIntoPieces(image, kPiece)) {
        db_.executeRaw(QStringLiteral("INSERT INTO t_LOG (ID, LFD, KZ, Tabelle, tID, Text, TimeStamp) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {id, lfd, int(kind), table, targetId, piece, storedDateText(platform_.currentDateTime())});
        ++lfd;
    }
    tx.commit();
}

void UndoLog::logNew(int id, const QString& table)
{
    // No image is needed here: undoing a new row only deletes it by its ID.
    writeEntry(LogKind::New, table, id, QString());
    setCaption(QStringLiteral("Rückgängig: ") + table + QLatin1Char(' ') + kindWord(LogKind::New), true);
}

void UndoLog::logChange(int id, const QString& table, const Recordset& rs)
{
    writeEntry(LogKind::Change, table, id, rowImage(rs));
    setCaption(QStringLiteral("Rückgängig: ") + table + QLatin1Char(' ') + kindWord(LogKind::Change), true);
}

void UndoLog::logDelete(int id, const QString& table, const Recordset& rs)
{
    writeEntry(LogKind::Delete, table, id, rowImage(rs));
    setCaption(QStringLiteral("Rückgängig: ") + table + QLatin1Char(' ') + kindWord(LogKind::Delete), true);
}

// Closes the session with table "Log" and ID 0; refreshCaption then reports that undo is not
// possible.
void UndoLog::logSessionEnd() { writeEntry(LogKind::SessionEnd, QStringLiteral("Log"), 0, QString()); }

void UndoLog::refreshCaption()
{
    // Only the first piece row of the newest entry is read; KZ and Tabelle are the same on each
    // piece.
    Statement st = db_.prepare(QStringLiteral("SELECT KZ, Tabelle FROM t_LOG ORDER BY ID DESC LIMIT 1"));
    if (!st.step() || LogKind(st.columnInt(0)) == LogKind::SessionEnd) {
        setCaption(QString::fromUtf8(kNotPossible), false);
        return;
    }
    setCaption(QStringLiteral("Rückgängig: ") + st.columnText(1) + QLatin1Char(' ') + kindWord(LogKind(st.columnInt(0))),
               true);
}

void UndoLog::undoLast()
{
    int id = 0;
    {
        Statement st = db_.prepare(QStringLiteral("SELECT ID FROM t_LOG ORDER BY ID DESC LIMIT 1"));
        if (!st.step()) {
            setCaption(QString::fromUtf8(kNotPossible), false);
            return;
        }
        id = int(st.columnInt(0));
    }
    QString image;
    LogKind kind = LogKind::SessionEnd;
    QString table;
    int target = 0;
    {
        Statement st = db_.prepare(QStringLiteral("SELECT KZ, Tabelle, tID, Text FROM t_LOG WHERE ID = ? ORDER BY LFD"));
        st.bind(1, id);
        // KZ, Tabelle and tID repeat on each piece; only Text is joined, in LFD order.
        while (st.step()) {
            kind = LogKind(st.columnInt(0));
            table = st.columnText(1);
            target = int(st.columnInt(2));
            image += st.columnText(3);
        }
    }
    Database::Transaction tx(db_);
    // The entry is removed in the same transaction as its reversal, so the next undo goes to the
    // entry before it.
    db_.executeRaw(QStringLiteral("DELETE FROM t_LOG WHERE ID = ?"), {id});
    // The log keeps the name without "t_"; canonicalTable gives the real name, or the empty text
    // for an unknown table.
    const QString sqlTable = db_.canonicalTable(QStringLiteral("t_") + table);
    if (kind == LogKind::New && !sqlTable.isEmpty()) {
        db_.executeRaw(QStringLiteral("DELETE FROM \"%1\" WHERE ID = ?").arg(sqlTable), {target});
    } else if ((kind == LogKind::Change || kind == LogKind::Delete) && !sqlTable.isEmpty()) {
        std::unique_ptr<Recordset> rs;
        if (kind == LogKind::Change) {
            rs = std::make_unique<Recordset>(db_, selectByIdSql(table) + QString::number(target));
            if (rs->empty()) {
                // The row went by a path that writes no log entry: nothing to restore.
                tx.commit();
                refreshCaption();
                return;
            }
            rs->edit();
        } else {
            // For a deleted row an empty recordset gets a new row that takes back its old ID.
            rs = std::make_unique<Recordset>(db_, selectWhereSql(table) + QStringLiteral("0 = 1"));
            rs->addNew();
            rs->setValue(0, target);
        }
        const QStringList values = splitImage(image);
        // The loop starts at 1 because the ID is already in place, and it ends at the shorter of
        // the image and the current field list.
        for (int k = 1; k < values.size() && k < rs->fieldCount(); ++k) {
            const FieldInfo& f = rs->fieldInfo(k);
            if (!restorable(f.type)) {
                platform_.message(QStringLiteral("Unbekannter Feldtyp bei Undo: ") + QString::number(int(f.type)));
                continue;
            }
            // nullopt, a text that does not parse, leaves the column as it is.
            if (const auto v = restoredValue(f, values[k])) rs->setValue(k, *v);
        }
        rs->update();
    } else if (kind != LogKind::New) {
        tx.commit();
        platform_.message(QStringLiteral("Programmfehler: UNDO kann nicht ausgeführt werden."));
        refreshCaption();
        return;
    }
    tx.commit();
    refreshCaption();
}

QString UndoLog::heldTableName(const Recordset& rs)
{
    const QString& table = rs.table();
    // "t_Schüler" gives "Schüler"; the prefix is matched without regard to case.
    return table.startsWith(QLatin1String("t_"), Qt::CaseInsensitive) ? table.mid(2) : table;
}

bool UndoLog::beginSave(Recordset& rs)
{
    if (!rs.updatable()) {
        platform_.message(QStringLiteral("Fehler: ") + rs.source() + QStringLiteral("\r\nBitte melden!"), MsgButtons::Ok,
                          MsgIcon::Critical);
        return false;
    }
    // With no current row the save becomes a new row; otherwise the image is logged right after
    // edit and before the caller sets any new values.
    if (rs.eof() || rs.bof()) {
        beginNew(rs);
    } else {
        rs.edit();
        logChange(rs.value(0).toInt(), heldTableName(rs), rs);
    }
    return true;
}

int UndoLog::beginNew(Recordset& rs)
{
    rs.addNew();  // refuses a recordset that cannot be saved
    const QString table = heldTableName(rs);
    // The ID is logged before it is put into the row, so the New entry names the row that update
    // will create.
    const int id = nextId(db_, table);
    logNew(id, table);
    rs.setValue(0, id);
    return id;
}

void UndoLog::deleteLogged(Recordset& rs)
{
    const QString table = heldTableName(rs);
    // The image is taken before deleteCurrent, while the row's values can still be read.
    logDelete(rs.value(0).toInt(), table, rs);
    rs.deleteCurrent();
}

}  // namespace quorvan
