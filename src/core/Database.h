#pragma once

// The one connection to IAS.XLS and the small pieces built on it: a short-lived
// Statement over the SQLite C API, the SQL dialect translation, schema queries and
// transactions. Recordsets live in Recordset.h.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace quorvan {

// Field type codes as the data files describe them (the numbering the undo
// message "Unbekannter Feldtyp bei Undo" shows to the user).
enum class FieldType : int {
    Unknown = 0,
    Boolean = 1,
    Byte = 2,
    Integer = 3,  // 16 bit
    Long = 4,     // 32 bit
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,
    Text = 10,
    Binary = 11,
    Memo = 12,
};

// Declared type text written into CREATE TABLE for a field type (and width for text).
QString declaredTypeText(FieldType type, int width);
// Parses a declared type text back; width is set for text fields.
FieldType fieldTypeFromDeclared(const QString& declared, int* width);

struct ColumnDef {
    QString name;
    FieldType type = FieldType::Long;
    int width = 0;  // text fields only
    QString description;
    bool allowZeroLength = true;
};

struct FieldInfo {
    QString name;    // name in the result
    QString table;   // table the column comes from (empty for expressions)
    QString origin;  // column name in that table
    FieldType type = FieldType::Unknown;
    int width = 0;
    QString description;
    bool allowZeroLength = true;

    bool isText() const { return type == FieldType::Text || type == FieldType::Memo; }
    // Width-50 text fields hold scrambled text (except in the three plain tables).
    bool isWidth50Text() const { return type == FieldType::Text && width == 50; }
};

class DbError : public std::runtime_error {
public:
    DbError(int code, const QString& message)
        : std::runtime_error(message.toStdString()), code_(code), message_(message) {}
    int code() const { return code_; }
    const QString& message() const { return message_; }

private:
    int code_;
    QString message_;
};

// Stored form of dates: "yyyy-MM-dd HH:mm:ss" text, so that comparisons with the
// translated date literals are exact.
QString storedDateText(const QDateTime& dt);
QDateTime dateFromStored(const QString& text);
bool parseStoredDate(const QString& text, QDate* date, QTime* time);

class Database;

// Encrypts and decrypts the stored texts of some text fields as recordsets read
// and write them: the protected free texts of an encrypted stick (Scrambler).
// A recordset gives the program the plain text and stores the encrypted one.
class TextCipher {
public:
    virtual ~TextCipher() = default;
    virtual bool sealsField(const FieldInfo& f) const = 0;
    // The plain text of a stored value (a value that is not encrypted as it is).
    virtual QString openText(const QString& stored) = 0;
    // The stored form of a text for the field (a stored form given comes back as it is).
    virtual QString sealText(const FieldInfo& f, const QString& text) = 0;
};

// A prepared statement, reset and handed back to the connection's cache when it
// goes out of scope.
class Statement {
public:
    Statement(Database& db, const QString& sqliteSql);
    Statement(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    void bind(int index, const QVariant& value);  // 1-based
    bool step();                                  // true while a row is available
    void run();                                   // steps to the end
    void reset();                                 // to run again with new values
    int columnCount() const;
    QVariant column(int i) const;
    qint64 columnInt(int i) const;
    QString columnText(int i) const;
    bool columnIsNull(int i) const;
    bool columnIsInteger(int i) const;
    double columnDouble(int i) const;
    QString columnName(int i) const;
    QString columnDeclType(int i) const;
    QString columnTable(int i) const;
    QString columnOrigin(int i) const;
    sqlite3_stmt* handle() const { return stmt_; }

private:
    Database* db_;
    sqlite3_stmt* stmt_ = nullptr;
    bool cached_ = false;
};

class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing database file; throws DbError when it is missing or
    // cannot be opened for reading and writing.
    void open(const QString& path);
    // Creates a new empty database file (the stick tool only).
    void create(const QString& path);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    QString path() const { return path_; }
    sqlite3* handle() const { return db_; }

    // Translates the SQL forms the program writes (date literals between "#",
    // "DELETE * FROM", names in any letter case) into SQLite's dialect.
    QString translate(const QString& sql) const;

    // Runs a statement given in the program's dialect; returns the changed rows.
    // Every SQL text here and below holds one statement: a text with a second
    // one is refused with a DbError rather than run in part.
    int execute(const QString& sql);
    // Runs SQLite text directly, with bound values.
    int executeRaw(const QString& sqliteSql, const QVariantList& values = {});

    Statement prepare(const QString& sqliteSql) { return Statement(*this, sqliteSql); }

    // Tables in the order the engine lists them (creation order), including the
    // engine's own metadata table.
    QStringList tableNames() const;
    bool hasTable(const QString& table) const;
    // The canonical spelling of a table name, or empty when no such table exists.
    QString canonicalTable(const QString& table) const;
    // Fields of a table in column order with their declared types.
    std::vector<FieldInfo> tableFields(const QString& table) const;
    std::optional<FieldInfo> fieldInfo(const QString& table, const QString& column) const;

    void createTable(const QString& table, const std::vector<ColumnDef>& columns);
    void addColumn(const QString& table, const ColumnDef& column);
    void createIndex(const QString& table, const QString& indexName, const QString& column);
    void setFieldDescription(const QString& table, const QString& column, const QString& description);

    // Nested transactions: the outermost begins and commits, inner ones are savepoints.
    class Transaction {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        void commit();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        Database& db_;
        int level_;
        bool done_ = false;
    };

    [[noreturn]] void throwError(const QString& context) const;

    // A number that grows whenever rows of the table may have changed through this
    // connection (rows written or deleted, also when the change is rolled back later)
    // and whenever the file is opened or closed or its tables change. The same number
    // read twice means the table's rows are as they were; it is never 0.
    quint64 changeStamp(const QString& table) const;

    // The cipher of the recordsets over this connection (not owned; none by default).
    void setTextCipher(TextCipher* cipher) { textCipher_ = cipher; }
    TextCipher* textCipher() const { return textCipher_; }

    static constexpr const char* kMetaTable = "MSysFelder";
    // How long a statement waits for a lock another connection holds on the file.
    static constexpr int kBusyTimeoutMs = 3000;

private:
    friend class Statement;
    sqlite3_stmt* takeStatement(const QString& sql, bool* cached);
    bool hasFurtherStatement(const char* tail, const char* end) const;
    void giveBackStatement(sqlite3_stmt* stmt, bool cached);
    void loadSchema() const;
    void invalidateSchema();
    void clearStatementCache();
    void watchChanges();
    void noteRowChange(const char* table);
    void noteDeletes(sqlite3_stmt* stmt);
    static void onRowChange(void* self, int op, const char* dbName, const char* table, long long rowid);
    static int onAuthorize(void* self, int action, const char* a1, const char* a2, const char* a3, const char* a4);

    sqlite3* db_ = nullptr;
    QString path_;
    int txDepth_ = 0;
    TextCipher* textCipher_ = nullptr;

    struct CachedStatement {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };
    QHash<QString, CachedStatement> statements_;
    QHash<sqlite3_stmt*, QString> statementKeys_;

    // Change stamps: every change takes the next number of one sequence; the
    // tables are keyed by their name with ASCII letters in lower case, as the
    // engine compares names.
    quint64 changeSequence_ = 1;
    quint64 fileStamp_ = 1;  // opened, closed, tables changed
    std::unordered_map<std::string, quint64> tableStamps_;
    std::string lastChangedTable_;
    quint64* lastChangedStamp_ = nullptr;
    // The tables each prepared DELETE empties: the engine may empty a whole table
    // without reporting its rows one by one.
    std::vector<std::string>* deleteTargets_ = nullptr;  // while preparing
    QHash<sqlite3_stmt*, std::vector<std::string>> deletingStatements_;

    struct TableSchema {
        QString name;
        std::vector<FieldInfo> fields;
        QHash<QString, int> exact;   // field name as spelt -> index
        QHash<QString, int> folded;  // lower-case field name -> index
    };
    mutable bool schemaLoaded_ = false;
    mutable std::vector<TableSchema> tables_;            // creation order
    mutable QHash<QString, int> tableIndex_;             // lower-case name -> index
    mutable QHash<QString, QString> canonicalNames_;     // lower-case non-ASCII identifiers
};

}  // namespace quorvan
