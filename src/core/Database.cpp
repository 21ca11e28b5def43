/*
 * Wraps an SQLite connection so the rest of the program can run SQL written in an older dialect.
 * translate rewrites bracketed names, #date# literals and "DELETE * FROM"; executeRaw then runs
 * the text through a Statement, which borrows a prepared statement from a cache and gives it back
 * when destroyed. The schema (tables, fields, and the description and zero-length flags kept in
 * the meta table) is read lazily by loadSchema and dropped by invalidateSchema after
 * CREATE/ALTER/DROP, description changes and rollbacks. Update and authorizer hooks keep a change
 * stamp per table, which changeStamp combines with a whole-file stamp. Transactions nest: the
 * outermost is BEGIN IMMEDIATE/COMMIT and inner ones are numbered savepoints.
 */
#include "core/Database.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace quorvan {

namespace {

QByteArray utf8(const QString& s) { return s.toUtf8(); }

// Wraps a name in double quotes and doubles any quote inside it, so that names with spaces,
// umlauts or keywords compile as identifiers. For example, a"b becomes "a""b".
QString quoteIdent(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// A table name as the engine compares it: ASCII letters without regard to case.
std::string foldedName(const char* name)
{
    // Only A to Z are lowered, so non-ASCII letters keep their case: "SCHÜLER" folds to "schÜler",
    // not "schüler".
    std::string s(name);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// Letters and digits of any script count, so a word such as Schüler is read as one identifier.
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// A character above 127 marks a name that translate must map to its stored spelling, because
// SQLite ignores case only for ASCII letters.
bool hasNonAscii(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() > 127) return true;
    return false;
}

// "#mm-dd-yyyy hh:nn:ss#" (also "/" as separator and without time) -> stored form.
bool translateDateLiteral(const QString& inner, QString* out)
{
    // Month comes first, then day, then a four-digit year. Hours and minutes are optional
    // together, and seconds are optional after them. For example, "3/7/2021 8:05" reads as month
    // 3, day 7, 08:05:00.
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{1,2})[-/](\d{1,2})[-/](\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    const auto m = re.match(inner);
    if (!m.hasMatch()) return false;
    // An impossible date such as 02-30-2021 fails here, and translate then copies the '#'
    // unchanged.
    const QDate d(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    if (!d.isValid()) return false;
    // Missing time parts count as zero; an hour of 24 or a minute of 60 makes the literal stay
    // untranslated.
    const QTime t(m.captured(4).isEmpty() ? 0 : m.captured(4).toInt(),
                  m.captured(5).isEmpty() ? 0 : m.captured(5).toInt(),
                  m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
    if (!t.isValid()) return false;
    *out = QLatin1Char('\'') + storedDateText(QDateTime(d, t)) + QLatin1Char('\'');
    return true;
}

}  // namespace

// Gives the declared type written into CREATE TABLE and ALTER TABLE. fieldTypeFromDeclared reads
// these texts back, so the two must stay in step. A text field without a positive width gets 255,
// and Unknown gives empty text.
QString declaredTypeText(FieldType type, int width)
{
    switch (type) {
    case FieldType::Boolean: return QStringLiteral("BOOLEAN");
    case FieldType::Byte: return QStringLiteral("TINYINT");
    case FieldType::Integer: return QStringLiteral("SMALLINT");
    case FieldType::Long: return QStringLiteral("INTEGER");
    case FieldType::Currency: return QStringLiteral("CURRENCY");
    case FieldType::Single: return QStringLiteral("FLOAT");
    case FieldType::Double: return QStringLiteral("DOUBLE");
    case FieldType::Date: return QStringLiteral("DATETIME");
    case FieldType::Text: return QStringLiteral("TEXT(%1)").arg(width > 0 ? width : 255);
    case FieldType::Binary: return QStringLiteral("BLOB");
    case FieldType::Memo: return QStringLiteral("LONGTEXT");
    case FieldType::Unknown: break;
    }
    return QString();
}

// Reads a declared type without regard to case or surrounding blanks. For TEXT(n) or VARCHAR(n)
// the number becomes the width, so "varchar(50)" gives Text with width 50; a non-number there
// gives width 0. width may be null.
FieldType fieldTypeFromDeclared(const QString& declared, int* width)
{
    if (width) *width = 0;
    const QString d = declared.trimmed().toUpper();
    if (d.isEmpty()) return FieldType::Unknown;
    if (d.startsWith(QLatin1String("TEXT(")) || d.startsWith(QLatin1String("VARCHAR("))) {
        const int open = d.indexOf(QLatin1Char('('));
        const int close = d.indexOf(QLatin1Char(')'), open);
        if (width) *width = d.mid(open + 1, close - open - 1).toInt();
        return FieldType::Text;
    }
    if (d == QLatin1String("TEXT") || d == QLatin1String("VARCHAR")) {
        if (width) *width = 255;
        return FieldType::Text;
    }
    if (d == QLatin1String("BOOLEAN") || d == QLatin1String("BIT")) return FieldType::Boolean;
    if (d == QLatin1String("TINYINT") || d == QLatin1String("BYTE")) return FieldType::Byte;
    if (d == QLatin1String("SMALLINT") || d == QLatin1String("SHORT")) return FieldType::Integer;
    if (d == QLatin1String("INTEGER") || d == QLatin1String("INT") || d == QLatin1String("LONG"))
        return FieldType::Long;
    if (d == QLatin1String("CURRENCY")) return FieldType::Currency;
    if (d == QLatin1String("FLOAT") || d == QLatin1String("SINGLE") || d == QLatin1String("REAL"))
        return FieldType::Single;
    if (d == QLatin1String("DOUBLE")) return FieldType::Double;
    if (d == QLatin1String("DATETIME") || d == QLatin1String("DATE")) return FieldType::Date;
    if (d == QLatin1String("BLOB")) return FieldType::Binary;
    if (d == QLatin1String("LONGTEXT") || d == QLatin1String("MEMO")) return FieldType::Memo;
    return FieldType::Unknown;
}

// Writes the fixed "yyyy-MM-dd HH:mm:ss" form, which sorts as text in date order and is the form
// parseStoredDate expects. An invalid date gives empty text.
QString storedDateText(const QDateTime& dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    if (!d.isValid()) return QString();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                  t.second());
    return QString::fromLatin1(buf);
}

bool parseStoredDate(const QString& text, QDate* date, QTime* time)
{
    // "yyyy-MM-dd HH:mm:ss" (or only the date), parsed by hand: lists read thousands.
    const int n = int(text.size());
    auto digits = [&](int from, int count, int* out) {
        if (from + count > n) return false;
        int v = 0;
        for (int i = from; i < from + count; ++i) {
            const ushort c = text[i].unicode();
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        *out = v;
        return true;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    // The date part has fixed positions: four digits, '-', two digits, '-', two digits. A
    // one-digit month such as "2021-3-07" is rejected.
    if (n < 10 || !digits(0, 4, &y) || text[4] != QLatin1Char('-') || !digits(5, 2, &mo) ||
        text[7] != QLatin1Char('-') || !digits(8, 2, &d))
        return false;
    // The time is read only from texts of at least 19 characters, and the characters between its
    // parts are skipped rather than compared. Texts of 10 to 18 characters get midnight.
    if (n >= 19 && !(digits(11, 2, &h) && digits(14, 2, &mi) && digits(17, 2, &se))) return false;
    *date = QDate(y, mo, d);
    *time = QTime(h, mi, se);
    // Values out of range, such as month 13, give false even though the outputs have already been
    // written.
    return date->isValid() && time->isValid();
}

// Any text that parseStoredDate rejects, including empty text, gives an invalid QDateTime.
QDateTime dateFromStored(const QString& text)
{
    QDate d;
    QTime t;
    return parseStoredDate(text, &d, &t) ? QDateTime(d, t) : QDateTime();
}

// ---------------------------------------------------------------- Statement

Statement::Statement(Database& db, const QString& sqliteSql) : db_(&db)
{
    // cached_ records whether the statement goes back to the cache or is finalized when this
    // object is destroyed.
    stmt_ = db.takeStatement(sqliteSql, &cached_);
}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(other.stmt_), cached_(other.cached_)
{
    // The moved-from object keeps no statement, so only one destructor returns it.
    other.stmt_ = nullptr;
}

Statement::~Statement()
{
    if (stmt_) db_->giveBackStatement(stmt_, cached_);
}

// Indexes start at 1, as in SQLite. Null or invalid values bind NULL, integer types and bool bind
// as 64-bit integers (true gives 1), reals bind as doubles, dates bind as stored text (a QDate at
// midnight), and everything else binds as UTF-8 text from toString.
void Statement::bind(int index, const QVariant& value)
{
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(stmt_, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(stmt_, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt_, index, value.toDouble());
            break;
        case QMetaType::QDate:
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the temporary
            // QByteArray dies at the end of this statement.
            rc = sqlite3_bind_text(stmt_, index, utf8(storedDateText(QDateTime(value.toDate(), QTime(0, 0)))).constData(), -1,
                                   SQLITE_TRANSIENT);
            break;
        case QMetaType::QDateTime:
            rc = sqlite3_bind_text(stmt_, index, utf8(storedDateText(value.toDateTime())).constData(), -1,
                                   SQLITE_TRANSIENT);
            break;
        default: {
            const QByteArray b = utf8(value.toString());
            // The length is passed explicitly, so a nul character inside the value stays part of
            // it.
            rc = sqlite3_bind_text(stmt_, index, b.constData(), b.size(), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK) db_->throwError(QStringLiteral("bind"));
}

// Returns true while a row is ready. When a run finishes, statements that compiled a DELETE stamp
// their tables through noteDeletes; any other result code throws DbError with the statement's SQL
// as context.
bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) {
        // Checking the map for emptiness first spares a lookup for every finished statement that
        // deletes nothing.
        if (!db_->deletingStatements_.isEmpty()) db_->noteDeletes(stmt_);
        return false;
    }
    db_->throwError(QString::fromUtf8(sqlite3_sql(stmt_)));
}

// Rewinds for another run and keeps the current bindings.
void Statement::reset() { sqlite3_reset(stmt_); }

// Steps until done and discards any rows, for statements run only for their effect.
void Statement::run()
{
    while (step()) {
    }
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

// Maps the storage class: integers to qlonglong, reals to double, NULL to an invalid QVariant, and
// text or blobs through columnText.
QVariant Statement::column(int i) const
{
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt_, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt_, i));
    case SQLITE_NULL: return QVariant();
    default: return QVariant(columnText(i));
    }
}

qint64 Statement::columnInt(int i) const { return sqlite3_column_int64(stmt_, i); }

QString Statement::columnText(int i) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    // column_bytes is called after column_text, so the byte count is that of the UTF-8 form just
    // fetched.
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, i)) : QString();
}

bool Statement::columnIsNull(int i) const { return sqlite3_column_type(stmt_, i) == SQLITE_NULL; }

bool Statement::columnIsInteger(int i) const { return sqlite3_column_type(stmt_, i) == SQLITE_INTEGER; }

double Statement::columnDouble(int i) const { return sqlite3_column_double(stmt_, i); }

QString Statement::columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(stmt_, i)); }

QString Statement::columnDeclType(int i) const
{
    // SQLite gives null for columns that come from expressions rather than table fields; this and
    // the next two methods turn that into empty text.
    const char* p = sqlite3_column_decltype(stmt_, i);
    return p ? QString::fromUtf8(p) : QString();
}

QString Statement::columnTable(int i) const
{
    const char* p = sqlite3_column_table_name(stmt_, i);
    return p ? QString::fromUtf8(p) : QString();
}

QString Statement::columnOrigin(int i) const
{
    const char* p = sqlite3_column_origin_name(stmt_, i);
    return p ? QString::fromUtf8(p) : QString();
}

// ---------------------------------------------------------------- Database

Database::Database() = default;

Database::~Database() { close(); }

// Opens an existing file for reading and writing only and never creates one.
void Database::open(const QString& path)
{
    close();
    // Checking first gives a message that names the path instead of the engine's own.
    if (!QFileInfo(path).isFile()) throw DbError(SQLITE_CANTOPEN, QStringLiteral("Datei nicht gefunden: ") + path);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(utf8(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("open");
        // The handle is closed even after a failed open, which releases what the open allocated.
        sqlite3_close(db);
        throw DbError(rc, msg);
    }
    // SQLite falls back to reading only when the file or the stick is write-protected;
    // the program must be able to write, so that counts as not opened.
    if (sqlite3_db_readonly(db, "main") == 1) {
        sqlite3_close(db);
        throw DbError(SQLITE_READONLY, QStringLiteral("Datei ist schreibgeschützt: ") + path);
    }
    // A second copy of the program working on the same file holds its lock only
    // for the moment of a write: wait for it rather than fail at once.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    db_ = db;
    path_ = path;
    // Raising the file stamp makes every stamp taken against an earlier file look older than this
    // one.
    watchChanges();
    try {
        // Rollback journal: nothing stays beside IAS.XLS once a change is done.
        executeRaw(QStringLiteral("PRAGMA journal_mode=DELETE"));
        executeRaw(QStringLiteral("PRAGMA synchronous=FULL"));
        executeRaw(QStringLiteral("PRAGMA foreign_keys=OFF"));
        // A damaged or foreign file fails here rather than at the first query.
        executeRaw(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        // The schema is read here, so the catch below also covers a file whose tables cannot be
        // read.
        loadSchema();
    } catch (...) {
        // A failed open leaves the object closed rather than half-opened, and the error goes on to
        // the caller.
        close();
        throw;
    }
}

// Opens the file, creating it if needed. An existing file keeps its contents and only gains the
// meta table when that table is missing.
void Database::create(const QString& path)
{
    close();
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(utf8(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        throw DbError(rc, QStringLiteral("Datei kann nicht angelegt werden: ") + path);
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    db_ = db;
    path_ = path;
    watchChanges();
    executeRaw(QStringLiteral("PRAGMA journal_mode=DELETE"));
    executeRaw(QStringLiteral("PRAGMA synchronous=FULL"));
    // The meta table holds a description and a zero-length flag for each table and field, and
    // loadSchema merges these into FieldInfo.
    if (!hasTable(QLatin1String(kMetaTable))) {
        executeRaw(QStringLiteral("CREATE TABLE %1 (Tabelle TEXT, Feld TEXT, Beschreibung TEXT, LeerErlaubt INTEGER)")
                       .arg(QLatin1String(kMetaTable)));
        invalidateSchema();
    }
}

// Cached statements are finalized before the connection closes. txDepth_ is reset so the next
// Transaction starts with BEGIN again.
void Database::close()
{
    if (!db_) return;
    clearStatementCache();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    txDepth_ = 0;
    invalidateSchema();
}

void Database::clearStatementCache()
{
    for (auto it = statements_.begin(); it != statements_.end(); ++it) {
        // Entries are keyed by pointer; dropping them keeps a finalized pointer from matching a
        // later statement at the same address.
        deletingStatements_.remove(it->stmt);
        sqlite3_finalize(it->stmt);
    }
    statements_.clear();
    statementKeys_.clear();
}

void Database::watchChanges()
{
    // The update hook reports each inserted, updated or deleted row. The authorizer is consulted
    // while statements compile and records DELETE targets.
    sqlite3_update_hook(db_, &Database::onRowChange, this);
    sqlite3_set_authorizer(db_, &Database::onAuthorize, this);
    fileStamp_ = ++changeSequence_;
}

void Database::onRowChange(void* self, int, const char*, const char* table, long long)
{
    if (table) static_cast<Database*>(self)->noteRowChange(table);
}

int Database::onAuthorize(void* self, int action, const char* a1, const char*, const char*, const char*)
{
    auto* d = static_cast<Database*>(self);
    // deleteTargets_ is set only during takeStatement's prepare, so authorizations at other times
    // record nothing. Returning SQLITE_OK means nothing is ever refused.
    if (action == SQLITE_DELETE && a1 && d->deleteTargets_) d->deleteTargets_->push_back(foldedName(a1));
    return SQLITE_OK;
}

void Database::noteRowChange(const char* table)
{
    // A write of many rows names the same table again and again.
    if (!lastChangedStamp_ || lastChangedTable_ != table) {
        // The fold and the map lookup are skipped while the same table name repeats, and the
        // cached stamp pointer is reused.
        lastChangedTable_ = table;
        lastChangedStamp_ = &tableStamps_[foldedName(table)];
    }
    *lastChangedStamp_ = ++changeSequence_;
}

void Database::noteDeletes(sqlite3_stmt* stmt)
{
    // A DELETE without a condition may empty its table at once, without a report
    // per row.
    const auto it = deletingStatements_.constFind(stmt);
    // Runs when a statement finishes. The tables recorded at compile time are stamped only if this
    // statement changed at least one row.
    if (it == deletingStatements_.constEnd() || sqlite3_changes(db_) == 0) return;
    for (const std::string& table : *it) tableStamps_[table] = ++changeSequence_;
}

// Callers compare stamps to learn whether a table changed since they last read it. Taking the
// maximum with fileStamp_ means opening a file or changing the schema makes every table look
// changed. For example, with fileStamp_ 3 and the table stamped 7 the result is 7; after
// invalidateSchema raises fileStamp_ to 9, it is 9.
quint64 Database::changeStamp(const QString& table) const
{
    const auto it = tableStamps_.find(foldedName(utf8(table).constData()));
    return std::max(fileStamp_, it == tableStamps_.end() ? quint64(0) : it->second);
}

// Always throws DbError, using the extended code and message of the last failure with the context
// appended in parentheses.
void Database::throwError(const QString& context) const
{
    const int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_MISUSE;
    QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("Datenbank ist nicht geöffnet");
    if (!context.isEmpty()) msg += QStringLiteral(" (") + context + QLatin1Char(')');
    throw DbError(code, msg);
}

bool Database::hasFurtherStatement(const char* tail, const char* end) const
{
    // tail points just past the first compiled statement, inside the same UTF-8 buffer.
    if (!tail || tail >= end) return false;
    bool onlyBlanks = true;
    for (const char* p = tail; p < end; ++p)
        if (!(*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == ';')) onlyBlanks = false;
    if (onlyBlanks) return false;
    // Comments compile to no statement; anything else, even broken text, counts.
    sqlite3_stmt* next = nullptr;
    // Preparing the rest gives OK with no statement for comments only; real SQL gives a statement,
    // and broken text gives an error. Either of the last two counts as a further statement.
    const int rc = sqlite3_prepare_v2(db_, tail, int(end - tail), &next, nullptr);
    sqlite3_finalize(next);
    return rc != SQLITE_OK || next != nullptr;
}

// Reuses the cached statement for the same text when it is free. If that statement is in use, as
// with nested queries of the same text, a fresh uncached one is compiled. New texts are cached
// with the PERSISTENT flag while fewer than 200 are held; beyond that they are prepared once and
// finalized on return.
sqlite3_stmt* Database::takeStatement(const QString& sql, bool* cached)
{
    if (!db_) throw DbError(SQLITE_MISUSE, QStringLiteral("Datenbank ist nicht geöffnet"));
    auto it = statements_.find(sql);
    if (it != statements_.end() && !it->inUse) {
        it->inUse = true;
        *cached = true;
        return it->stmt;
    }
    sqlite3_stmt* stmt = nullptr;
    const QByteArray b = utf8(sql);
    // Caching only texts that are not yet keys keeps exactly one statement per key.
    const bool cache = it == statements_.end() && statements_.size() < 200;
    const char* tail = nullptr;
    std::vector<std::string> deletes;
    // Collects the tables the authorizer sees deleted from during this compile. The pointer is
    // cleared again before any throw below.
    deleteTargets_ = &deletes;
    const int rc = sqlite3_prepare_v3(db_, b.constData(), b.size(), cache ? SQLITE_PREPARE_PERSISTENT : 0, &stmt,
                                      &tail);
    deleteTargets_ = nullptr;
    if (rc != SQLITE_OK) throwError(sql);
    // A text of only blanks or comments compiles to no statement.
    if (!stmt) throw DbError(SQLITE_MISUSE, QStringLiteral("Leere Anweisung: ") + sql);
    // The engine compiles only the first statement of a text; whatever follows it
    // would be dropped without a word. Only blanks and comments may follow.
    if (hasFurtherStatement(tail, b.constData() + b.size())) {
        // The first statement is finalized before throwing, so it is not left open.
        sqlite3_finalize(stmt);
        throw DbError(SQLITE_ERROR, QStringLiteral("Mehr als eine SQL-Anweisung: ") + sql);
    }
    // Statements that delete remember their target tables until they are finalized, for use by
    // noteDeletes.
    if (!deletes.empty()) deletingStatements_.insert(stmt, std::move(deletes));
    if (cache) {
        statements_.insert(sql, CachedStatement{stmt, true});
        statementKeys_.insert(stmt, sql);
        *cached = true;
    } else {
        *cached = false;
    }
    return stmt;
}

// Uncached statements are finalized. Cached ones are reset and their bindings cleared, so the next
// borrower starts with all parameters NULL, and are marked free. A cached statement whose entry no
// longer exists is finalized instead.
void Database::giveBackStatement(sqlite3_stmt* stmt, bool cached)
{
    if (!cached) {
        deletingStatements_.remove(stmt);
        sqlite3_finalize(stmt);
        return;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    const auto key = statementKeys_.constFind(stmt);
    if (key != statementKeys_.constEnd()) {
        auto it = statements_.find(*key);
        if (it != statements_.end()) {
            it->inUse = false;
            return;
        }
    }
    deletingStatements_.remove(stmt);
    sqlite3_finalize(stmt);
}

QString Database::translate(const QString& sql) const
{
    // Translation needs the canonical names, so the schema is loaded first. The text is rewritten
    // in one pass from left to right. For example, with a table t_Schüler, "SELECT * FROM
    // [T_SCHÜLER] WHERE D = #03-07-2021#" becomes SELECT * FROM "t_Schüler" WHERE D = '2021-03-07
    // 00:00:00'.
    loadSchema();
    QString out;
    out.reserve(sql.size() + 16);
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        // Doubled apostrophes stay inside the literal, and an unterminated literal is copied to
        // the end of the text.
        if (c == QLatin1Char('\'')) {  // string literal, copied as is
            int j = i + 1;
            while (j < n) {
                if (sql.at(j) == QLatin1Char('\'')) {
                    if (j + 1 < n && sql.at(j + 1) == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += QStringView(sql).mid(i, qMin(j + 1, n) - i);
            i = j + 1;
            continue;
        }
        // A '#' without a valid date before the next '#' is copied alone, and scanning goes on
        // right after it.
        if (c == QLatin1Char('#')) {
            const int close = sql.indexOf(QLatin1Char('#'), i + 1);
            QString lit;
            if (close > i && translateDateLiteral(sql.mid(i + 1, close - i - 1), &lit)) {
                out += lit;
                i = close + 1;
                continue;
            }
            out += c;
            ++i;
            continue;
        }
        // A bracketed name takes its stored spelling when known (in any case) and is always
        // double-quoted. Without a closing bracket, the '[' is handled like any other character.
        if (c == QLatin1Char('[')) {  // bracketed name
            const int close = sql.indexOf(QLatin1Char(']'), i + 1);
            if (close > i) {
                QString name = sql.mid(i + 1, close - i - 1);
                const auto canon = canonicalNames_.constFind(name.toLower());
                if (canon != canonicalNames_.constEnd()) name = *canon;
                out += quoteIdent(name);
                i = close + 1;
                continue;
            }
        }
        // Words start with a letter or an underscore. Digits are copied one at a time, so in
        // "12abc" only "abc" is treated as a word.
        if (isIdentChar(c) && !(c.isDigit())) {
            int j = i;
            while (j < n && isIdentChar(sql.at(j))) ++j;
            const QString word = sql.mid(i, j - i);
            if (word.compare(QLatin1String("DELETE"), Qt::CaseInsensitive) == 0) {
                // "DELETE * FROM" -> "DELETE FROM"
                int k = j;
                while (k < n && sql.at(k).isSpace()) ++k;
                if (k < n && sql.at(k) == QLatin1Char('*')) {
                    int m = k + 1;
                    while (m < n && sql.at(m).isSpace()) ++m;
                    if (sql.mid(m, 4).compare(QLatin1String("FROM"), Qt::CaseInsensitive) == 0) {
                        out += word;
                        out += QLatin1Char(' ');
                        // Scanning resumes at FROM, so the '*' and the blanks around it are
                        // dropped while FROM itself is copied on the next step.
                        i = m;
                        continue;
                    }
                }
            }
            // SQLite ignores case only for ASCII letters, so non-ASCII words are mapped to the
            // stored spelling, e.g. "SCHÜLER" to "Schüler". ASCII words already match in any case.
            if (hasNonAscii(word)) {
                const auto canon = canonicalNames_.constFind(word.toLower());
                out += canon != canonicalNames_.constEnd() ? *canon : word;
            } else {
                out += word;
            }
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// Takes dialect SQL and returns the number of changed rows.
int Database::execute(const QString& sql) { return executeRaw(translate(sql)); }

// The values bind in order to the ? placeholders 1 to n. The schema is dropped when the text
// begins with CREATE, ALTER or DROP. The count returned is sqlite3_changes, the count from the
// most recent insert, update or delete.
int Database::executeRaw(const QString& sqliteSql, const QVariantList& values)
{
    Statement st(*this, sqliteSql);
    for (int i = 0; i < values.size(); ++i) st.bind(i + 1, values.at(i));
    st.run();
    const QString head = sqliteSql.trimmed().left(12).toUpper();
    if (head.startsWith(QLatin1String("CREATE")) || head.startsWith(QLatin1String("ALTER")) ||
        head.startsWith(QLatin1String("DROP")))
        invalidateSchema();
    return sqlite3_changes(db_);
}

// Raising fileStamp_ makes every changeStamp newer, and the next lookup reads the schema again.
void Database::invalidateSchema()
{
    fileStamp_ = ++changeSequence_;
    schemaLoaded_ = false;
    tables_.clear();
    tableIndex_.clear();
    canonicalNames_.clear();
}

void Database::loadSchema() const
{
    if (schemaLoaded_ || !db_) return;
    // The caches are filled from a const method, and compiling statements needs a non-const
    // Database.
    auto* self = const_cast<Database*>(this);
    QHash<QString, QPair<QString, bool>> meta;  // "table\nfield" -> description, zero length
    {
        Statement st(*self, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid"));
        while (st.step()) {
            const QString name = st.columnText(0);
            // SQLite's own internal tables are left out.
            if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) continue;
            tableIndex_.insert(name.toLower(), int(tables_.size()));
            tables_.push_back(TableSchema{name, {}, {}, {}});
            if (hasNonAscii(name)) canonicalNames_.insert(name.toLower(), name);
        }
    }
    if (tableIndex_.contains(QString::fromLatin1(kMetaTable).toLower())) {
        Statement st(*self, QStringLiteral("SELECT Tabelle, Feld, Beschreibung, LeerErlaubt FROM %1")
                                .arg(QLatin1String(kMetaTable)));
        while (st.step())
            meta.insert(st.columnText(0).toLower() + QLatin1Char('\n') + st.columnText(1).toLower(),
                        qMakePair(st.columnText(2), st.columnIsNull(3) || st.columnInt(3) != 0));
    }
    for (auto& t : tables_) {
        Statement st(*self, QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(t.name)));
        while (st.step()) {
            FieldInfo f;
            f.name = st.columnText(1);
            f.table = t.name;
            f.origin = f.name;
            // In table_info rows, column 1 is the field name and column 2 its declared type.
            f.type = fieldTypeFromDeclared(st.columnText(2), &f.width);
            const auto m = meta.constFind(t.name.toLower() + QLatin1Char('\n') + f.name.toLower());
            if (m != meta.constEnd()) {
                f.description = m->first;
                f.allowZeroLength = m->second;
            }
            if (hasNonAscii(f.name)) canonicalNames_.insert(f.name.toLower(), f.name);
            t.exact.insert(f.name, int(t.fields.size()));
            // exact keeps every spelling, while folded keeps the first field for each lowercase
            // name.
            if (!t.folded.contains(f.name.toLower())) t.folded.insert(f.name.toLower(), int(t.fields.size()));
            t.fields.push_back(f);
        }
    }
    schemaLoaded_ = true;
}

QStringList Database::tableNames() const
{
    loadSchema();
    QStringList names;
    for (const auto& t : tables_) names << t.name;
    return names;
}

bool Database::hasTable(const QString& table) const { return !canonicalTable(table).isEmpty(); }

QString Database::canonicalTable(const QString& table) const
{
    loadSchema();
    const auto it = tableIndex_.constFind(table.toLower());
    return it == tableIndex_.constEnd() ? QString() : tables_.at(*it).name;
}

std::vector<FieldInfo> Database::tableFields(const QString& table) const
{
    loadSchema();
    const auto it = tableIndex_.constFind(table.toLower());
    if (it == tableIndex_.constEnd()) return {};
    return tables_.at(*it).fields;
}

std::optional<FieldInfo> Database::fieldInfo(const QString& table, const QString& column) const
{
    loadSchema();
    // The table index holds lowercase keys, so the first lookup finds only names already in
    // lowercase. For the column, an exact spelling wins over one that differs only in case.
    auto it = tableIndex_.constFind(table);
    if (it == tableIndex_.constEnd()) it = tableIndex_.constFind(table.toLower());
    if (it == tableIndex_.constEnd()) return std::nullopt;
    const TableSchema& t = tables_.at(size_t(*it));
    int index = -1;
    if (const auto f = t.exact.constFind(column); f != t.exact.constEnd())
        index = *f;
    else if (const auto g = t.folded.constFind(column.toLower()); g != t.folded.constEnd())
        index = *g;
    if (index < 0) return std::nullopt;
    return t.fields.at(size_t(index));
}

void Database::setFieldDescription(const QString& table, const QString& column, const QString& description)
{
    // Any rows for this table and field are replaced by one that has LeerErlaubt 1, so setting a
    // description also marks zero-length text as allowed.
    executeRaw(QStringLiteral("DELETE FROM %1 WHERE Tabelle = ? AND Feld = ?").arg(QLatin1String(kMetaTable)),
               {table, column});
    executeRaw(QStringLiteral("INSERT INTO %1 (Tabelle, Feld, Beschreibung, LeerErlaubt) VALUES (?, ?, ?, 1)")
                   .arg(QLatin1String(kMetaTable)),
               {table, column, description});
    invalidateSchema();
}

void Database::createTable(const QString& table, const std::vector<ColumnDef>& columns)
{
    QStringList cols;
    // Each column's declared type comes from declaredTypeText.
    for (const auto& c : columns) cols << quoteIdent(c.name) + QLatin1Char(' ') + declaredTypeText(c.type, c.width);
    Transaction tx(*this);
    // The table and its meta rows are written in one transaction. If any insert throws, the
    // Transaction destructor also rolls back the CREATE.
    executeRaw(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdent(table), cols.join(QStringLiteral(", "))));
    for (const auto& c : columns) {
        // Columns with no description that allow zero-length text need no meta row.
        if (c.description.isEmpty() && c.allowZeroLength) continue;
        executeRaw(QStringLiteral("INSERT INTO %1 (Tabelle, Feld, Beschreibung, LeerErlaubt) VALUES (?, ?, ?, ?)")
                       .arg(QLatin1String(kMetaTable)),
                   {table, c.name, c.description, c.allowZeroLength ? 1 : 0});
    }
    tx.commit();
    // The schema is invalidated again after commit so that the meta rows written after the CREATE
    // are read.
    invalidateSchema();
}

void Database::addColumn(const QString& table, const ColumnDef& column)
{
    const QString canon = canonicalTable(table);
    if (canon.isEmpty()) throw DbError(SQLITE_ERROR, QStringLiteral("Tabelle nicht gefunden: ") + table);
    // fieldInfo also matches names that differ only in case, so such a column counts as already
    // existing.
    if (fieldInfo(canon, column.name))
        throw DbError(SQLITE_ERROR, QStringLiteral("Feld existiert bereits: ") + canon + QLatin1Char('.') + column.name);
    executeRaw(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                   .arg(quoteIdent(canon), quoteIdent(column.name), declaredTypeText(column.type, column.width)));
    if (!column.description.isEmpty() || !column.allowZeroLength)
        executeRaw(QStringLiteral("INSERT INTO %1 (Tabelle, Feld, Beschreibung, LeerErlaubt) VALUES (?, ?, ?, ?)")
                       .arg(QLatin1String(kMetaTable)),
                   {canon, column.name, column.description, column.allowZeroLength ? 1 : 0});
    invalidateSchema();
}

void Database::createIndex(const QString& table, const QString& indexName, const QString& column)
{
    const QString canon = canonicalTable(table);
    // SQLite index names are global; the engine's index names are per table.
    executeRaw(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                   .arg(quoteIdent(canon + QLatin1Char('_') + indexName), quoteIdent(canon), quoteIdent(column)));
}

// ---------------------------------------------------------------- Transaction

Database::Transaction::Transaction(Database& db) : db_(db), level_(db.txDepth_)
{
    // level_ is the depth when the transaction was built. The outermost takes the write lock at
    // once with BEGIN IMMEDIATE, waiting up to the busy timeout. Inner transactions become
    // savepoints sp1, sp2 and so on by depth.
    if (level_ == 0)
        db_.executeRaw(QStringLiteral("BEGIN IMMEDIATE"));
    else
        db_.executeRaw(QStringLiteral("SAVEPOINT sp%1").arg(level_));
    ++db_.txDepth_;
}

void Database::Transaction::commit()
{
    // A second commit does nothing. Releasing an inner savepoint merges its work into the
    // enclosing transaction.
    if (done_) return;
    if (level_ == 0)
        db_.executeRaw(QStringLiteral("COMMIT"));
    else
        db_.executeRaw(QStringLiteral("RELEASE sp%1").arg(level_));
    done_ = true;
    --db_.txDepth_;
}

Database::Transaction::~Transaction()
{
    // Nothing is rolled back once committed or when the connection is closed. An inner transaction
    // rolls back to its savepoint and then releases it, so the savepoint stack stays matched.
    if (done_ || !db_.isOpen()) return;
    try {
        if (level_ == 0) {
            db_.executeRaw(QStringLiteral("ROLLBACK"));
        } else {
            db_.executeRaw(QStringLiteral("ROLLBACK TO sp%1").arg(level_));
            db_.executeRaw(QStringLiteral("RELEASE sp%1").arg(level_));
        }
    } catch (const DbError&) {
        // The connection is already in trouble; the caller reports the first error.
    }
    // The depth is lowered even if the rollback failed, so later transactions are numbered from
    // the right level.
    --db_.txDepth_;
    // A rollback may have undone schema changes.
    db_.invalidateSchema();
}

}  // namespace quorvan
