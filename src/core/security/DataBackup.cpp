/*
 * Implements the backup, restore and delete-all commands, the check that a chosen file is a
 * Quorvan database, and the clean-up at start. Backup and restore close the open database, then
 * copyWholeFile writes beside its target and renames into place, so the target holds either the
 * old file or the whole new one. Failures arrive as CopyError or DbError and are shown through the
 * platform. The check opens the candidate read-only through SQLite directly and compares its
 * tables and columns with the schema. deleteAllData and finishInterruptedWork share the settings
 * mark under Program/Daten.
 */
#include "DataBackup.h"

#include "AppContext.h"
#include "DataAccess.h"
#include "Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace quorvan {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The message is intro, a line break, then the code and two spaces before the description; a code
// of 5 gives "...\r\n5  " followed by the description.
void reportError(AppContext& ctx, const QString& intro, int code, const QString& description)
{
    ctx.platform.message(intro + kCrLf + QString::number(code) + QStringLiteral("  ") + description, MsgButtons::Ok,
                         MsgIcon::Critical, QStringLiteral("Fehler bei der Datensicherung"));
}

}  // namespace

QString backupFilter() { return QStringLiteral("*.DAS|*.DAS"); }

QString proposedBackupName(const QDate& day)
{
    // yyyyMMdd always yields eight digits, so the proposed name is always 15 characters long.
    return QStringLiteral("IAS") + day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".DAS");
}

namespace {

// The first column of every row of a query over the opened file; false when the
// query cannot run.
bool firstColumn(sqlite3* db, const QString& sql, QStringList* out)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
        // sqlite3_finalize accepts the null statement that a failed prepare leaves, so the same
        // clean-up call serves both paths.
        sqlite3_finalize(st);
        return false;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        *out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    // rc holds the code that ended the loop: SQLITE_DONE when every row was read, an error code
    // otherwise. Rows read before an error stay in out.
    return rc == SQLITE_DONE;
}

// Name and declared type of each column of a table, in column order.
bool tableColumns(sqlite3* db, const QString& table, QList<QPair<QString, QString>>* out)
{
    QString quoted = table;
    // Embedded double quotes are doubled so the name stays a single quoted identifier; a table
    // named a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    sqlite3_stmt* st = nullptr;
    const QByteArray text = QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted).toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    int rc = SQLITE_ROW;
    // table_info returns one row per column: column 1 is the column's name, column 2 its declared
    // type.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        out->append({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                     QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)))});
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

QString checkOpenedDatabase(sqlite3* db)
{
    QStringList integrity;
    // integrity_check yields the single row "ok" for a sound file and one row per problem
    // otherwise, so anything but exactly that list is refused.
    if (!firstColumn(db, QStringLiteral("PRAGMA integrity_check"), &integrity) ||
        integrity != QStringList{QStringLiteral("ok")})
        return QStringLiteral("Die Datei ist keine Datenbank oder sie ist beschädigt.");
    QStringList present;
    if (!firstColumn(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), &present))
        return QStringLiteral("Die Datei ist keine Datenbank oder sie ist beschädigt.");
    // Table names are matched regardless of case. The spelling stored in the file is returned and
    // used for the column query.
    auto find = [&](const QString& table) {
        for (const QString& p : present)
            if (p.compare(table, Qt::CaseInsensitive) == 0) return p;
        return QString();
    };
    // The tables as the older kind has them: the fields of the current kind only
    // add to them, and the next start upgrades such a database.
    const auto expected = schema::tables(true);
    QStringList missing;
    for (const auto& t : expected)
        if (find(t.name).isEmpty()) missing << t.name;
    if (!missing.isEmpty())
        return QStringLiteral("Der Datenbank fehlen Tabellen von Quorvan: ") + missing.join(QStringLiteral(", "));
    QStringList wrong;
    for (const auto& t : expected) {
        QList<QPair<QString, QString>> columns;
        // This runs only after missing turned out empty, so find always yields an existing name
        // here.
        if (!tableColumns(db, find(t.name), &columns))
            return QStringLiteral("Die Datei ist keine Datenbank oder sie ist beschädigt.");
        // Columns are compared by position, over the schema's columns only. Extra columns at the
        // end of a table pass. A column moved elsewhere reports each position it shifts, as
        // Table.Field. Width is checked only for Text fields.
        for (size_t i = 0; i < t.columns.size(); ++i) {
            const ColumnDef& want = t.columns[i];
            int width = 0;
            const bool same = qsizetype(i) < columns.size() &&
                              columns[qsizetype(i)].first.compare(want.name, Qt::CaseInsensitive) == 0 &&
                              fieldTypeFromDeclared(columns[qsizetype(i)].second, &width) == want.type &&
                              (want.type != FieldType::Text || width == want.width);
            if (!same) wrong << t.name + QLatin1Char('.') + want.name;
        }
    }
    if (!wrong.isEmpty())
        return QStringLiteral("Felder der Datenbank passen nicht zu Quorvan: ") + wrong.join(QStringLiteral(", "));
    return QString();
}

#ifdef Q_OS_WIN
std::filesystem::path fsPath(const QString& p) { return std::filesystem::path(p.toStdWString()); }
#else
// QFile::encodeName gives the same local 8-bit name that QFile itself opens, so the rename
// addresses the very file just written.
std::filesystem::path fsPath(const QString& p) { return std::filesystem::path(QFile::encodeName(p).toStdString()); }
#endif

// The tables delete-all empties, in its order.
const QStringList& deleteAllTables()
{
    // Built once on first use and shared by deleteAllData and finishInterruptedWork, so both walk
    // the same tables.
    static const QStringList t = {QStringLiteral("t_Schüler"),  QStringLiteral("t_Klasse"),
                                  QStringLiteral("t_Betrieb"),  QStringLiteral("t_Beruf"),
                                  QStringLiteral("t_DruckProtokoll"), QStringLiteral("t_Event"),
                                  QStringLiteral("t_Gefehlt"),  QStringLiteral("t_Textblock"),
                                  QStringLiteral("t_Log")};
    return t;
}

}  // namespace

QString checkQuorvanDatabase(const QString& path)
{
    // Checked first, so a missing path or a directory gets its own message. Opening read-only
    // without the create flag never creates a file either.
    if (!QFileInfo(path).isFile()) return QStringLiteral("Die Datei wurde nicht gefunden.");
    sqlite3* db = nullptr;
    const QByteArray name = path.toUtf8();
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite normally hands back a handle even when opening fails, so it is closed on this
        // path too.
        sqlite3_close(db);
        return QStringLiteral("Die Datei lässt sich nicht als Datenbank öffnen.");
    }
    const QString problem = checkOpenedDatabase(db);
    sqlite3_close(db);
    return problem;
}

QString copyInProgressPath(const QString& target) { return target + QStringLiteral(".unfertig"); }

void copyWholeFile(const QString& from, const QString& to)
{
    QFile in(from);
    // Nothing exists at the temporary path yet, so this throw and the next need no clean-up.
    if (!in.open(QIODevice::ReadOnly)) throw CopyError{int(in.error()), in.errorString() + QStringLiteral(": ") + from};
    const QString temp = copyInProgressPath(to);
    QFile out(temp);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw CopyError{int(out.error()), out.errorString() + QStringLiteral(": ") + temp};
    auto fail = [&](int code, const QString& description) {
        out.close();
        QFile::remove(temp);
        throw CopyError{code, description};
    };
    // The rename replaces the target together with its permissions, so the new file takes them
    // over beforehand.
    if (QFileInfo::exists(to)) out.setPermissions(QFileInfo(to).permissions());
    qint64 copied = 0;
    while (!in.atEnd()) {
        // Reads 1 << 20 = 1048576 bytes at a time.
        const QByteArray chunk = in.read(1 << 20);
        // An empty chunk by itself is not an error; it aborts only together with an error state.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            fail(int(in.error()), in.errorString() + QStringLiteral(": ") + from);
        // A short write counts as a failure even without an error code.
        if (out.write(chunk) != chunk.size()) fail(int(out.error()), out.errorString() + QStringLiteral(": ") + temp);
        copied += chunk.size();
    }
    // Catches a source that yielded fewer bytes than its size without reporting a read error.
    if (copied != in.size())
        fail(int(QFileDevice::ReadError), QStringLiteral("Die Datei wurde nicht vollständig gelesen: ") + from);
    // QFile buffers writes; flush passes them to the system before fsync and close.
    if (!out.flush()) fail(int(out.error()), out.errorString() + QStringLiteral(": ") + temp);
#ifdef Q_OS_UNIX
    // On the medium before it takes the target's place.
    if (::fsync(out.handle()) != 0) fail(int(QFileDevice::WriteError), QString::fromLocal8Bit(std::strerror(errno)));
#endif
    out.close();
    // Replaces the target in one step; until then the target is untouched.
    std::error_code ec;
    std::filesystem::rename(fsPath(temp), fsPath(to), ec);
    // On failure the temporary copy is removed, and the target keeps its old content.
    if (ec) {
        QFile::remove(temp);
        throw CopyError{ec.value(), QString::fromLocal8Bit(ec.message().c_str()) + QStringLiteral(": ") + to};
    }
}

bool reopenDatabase(AppContext& ctx) { return ctx.openDatabaseOrEnd(); }

bool backupDatabase(AppContext& ctx)
{
    const QString target =
        ctx.platform.askSaveFile(QStringLiteral("Datensicherung"), proposedBackupName(ctx.today()), backupFilter());
    // An empty path means the dialog was cancelled; nothing has been closed yet.
    if (target.isEmpty()) return false;
    const QString intro = QStringLiteral("Bei der Datensicherung ist folgender Fehler aufgetreten: ");
    try {
        ctx.closeDatabase();
        copyWholeFile(ctx.databasePath(), target);
        ctx.openDatabase();
        ctx.platform.message(QStringLiteral("Datensicherung war erfolgreich!"), MsgButtons::Ok, MsgIcon::Information,
                             QStringLiteral("Datensicherung"));
        return true;
    } catch (const CopyError& e) {
        reportError(ctx, intro, e.code, e.description);
    } catch (const DbError& e) {
        reportError(ctx, intro, e.code(), e.message());
    }
    // A failure may leave the database closed, whether the copy or the reopening failed.
    // reopenDatabase then either opens it or ends the program.
    if (!ctx.db.isOpen()) reopenDatabase(ctx);
    return false;
}

bool restoreDatabase(AppContext& ctx)
{
    const QString source = ctx.platform.askOpenFile(QStringLiteral("Datenrekonstruktion"), QString(), backupFilter());
    if (source.isEmpty()) return false;
    // The file is checked before the user is asked, so a wrong file never reaches the
    // confirmation.
    const QString problem = checkQuorvanDatabase(source);
    if (!problem.isEmpty()) {
        ctx.platform.message(QStringLiteral("Die gewählte Datei ist keine Datensicherung von Quorvan:") + kCrLf + source +
                                 kCrLf + problem + kCrLf +
                                 QStringLiteral("Es wurde nichts zurückgebracht, Ihre Daten auf dem Stick bleiben "
                                                "unverändert."),
                             MsgButtons::Ok, MsgIcon::Warning, QStringLiteral("Datenrekonstruktion"));
        return false;
    }
    const MsgAnswer answer = ctx.platform.message(
        QStringLiteral("Mit der Datenrekonstruktion wird ein alter Stand Ihrer Daten auf den Stick zurückgebracht. Der "
                       "momentane Stand geht dabei verloren. Wollen Sie dies?"),
        MsgButtons::YesNoCancel, MsgIcon::Question, QStringLiteral("Achtung!"));
    // No and Cancel both stop here, with the database still open.
    if (answer != MsgAnswer::Yes) return false;
    try {
        ctx.closeDatabase();
        // A journal left beside the old file would be played into the restored one.
        const QString journal = ctx.databasePath() + QStringLiteral("-journal");
        if (QFile::exists(journal) && !QFile::remove(journal))
            throw CopyError{int(QFileDevice::RemoveError), QStringLiteral("Datei kann nicht entfernt werden: ") + journal};
        // The database file is replaced only at copyWholeFile's final rename.
        copyWholeFile(source, ctx.databasePath());
        ctx.platform.message(QStringLiteral("Daten wurden erfolgreich rekonstruiert! Bitte starten Sie das Programm neu..."),
                             MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Datenrekonstruktion"));
        // The database is left closed; the restored data are opened at the next start.
        ctx.platform.endProgram();
        return true;
    } catch (const CopyError& e) {
        reportError(ctx, QStringLiteral("Bei der Datenrekonstruktion ist folgender Fehler aufgetreten: "), e.code,
                    e.description);
    }
    // After a failed copy the old file is still in place, so reopening returns to the data as they
    // were.
    reopenDatabase(ctx);
    return false;
}

void deleteAllData(AppContext& ctx)
{
    const QString program = QStringLiteral("Program");
    const QString key = QStringLiteral("Daten");
    ctx.settings.write(program, key, QString::fromLatin1(kDeleteAllStarted));
    try {
        Database::Transaction tx(ctx.db);
        for (const QString& table : deleteAllTables()) ctx.db.execute(QStringLiteral("DELETE * FROM ") + table);
        tx.commit();
    } catch (...) {
        ctx.settings.write(program, key, QString());  // nothing deleted: offered as before
        throw;
    }
    // Written only after the commit. The database is then closed and the program ends, so no
    // further data work follows.
    ctx.settings.write(program, key, QStringLiteral("OK"));
    ctx.closeDatabase();
    ctx.platform.message(QStringLiteral("Ihr Datenbestand wurde bereinigt...") + kCrLf +
                             QStringLiteral("Starten Sie das Programm neu..."),
                         MsgButtons::Ok, MsgIcon::Information);
    ctx.platform.endProgram();
}

void finishInterruptedWork(AppContext& ctx)
{
    // Runs at every start, before the mark is read; a missing file is simply not removed.
    QFile::remove(copyInProgressPath(ctx.databasePath()));
    const QString program = QStringLiteral("Program");
    const QString key = QStringLiteral("Daten");
    // Any other value, whether empty or "OK", means no delete-all is pending.
    if (ctx.settings.read(program, key) != QLatin1String(kDeleteAllStarted)) return;
    try {
        bool empty = true;
        for (const QString& table : deleteAllTables()) {
            const QString canon = ctx.db.canonicalTable(table);
            // A table the database lacks throws, so the catch below leaves the started mark in
            // place.
            if (canon.isEmpty()) throw DbError(1, QStringLiteral("Tabelle nicht gefunden: ") + table);
            Statement st = ctx.db.prepare(QStringLiteral("SELECT 1 FROM \"%1\" LIMIT 1").arg(canon));
            // Every table is queried even after a row has been found. A single remaining row in
            // t_Log, for example, makes empty false and clears the mark.
            if (st.step()) empty = false;
        }
        // Emptied in one transaction: all tables empty means it went through (or
        // there was nothing to delete); any row means it was rolled back.
        ctx.settings.write(program, key, empty ? QStringLiteral("OK") : QString());
    } catch (const DbError&) {
        // Settled at a later start; until then delete-all is not offered.
    }
}

}  // namespace quorvan
