#pragma once

// A result set opened from SQL text, held in memory. A recordset that comes from
// one table can add, edit, update and delete its rows.

#include "core/Database.h"

#include <vector>

namespace quorvan {

class Recordset {
public:
    // Opens the SQL text (the program's dialect, see Database::translate).
    Recordset(Database& db, const QString& sql);

    const QString& source() const { return source_; }
    Database& database() const { return *db_; }
    bool updatable() const { return !table_.isEmpty(); }
    const QString& table() const { return table_; }  // canonical, empty unless updatable

    // Navigation
    bool eof() const { return pos_ >= int(rows_.size()) || rows_.empty(); }
    bool bof() const { return pos_ < 0 || rows_.empty(); }
    bool empty() const { return rows_.empty(); }
    int recordCount() const { return int(rows_.size()); }
    int position() const { return pos_; }
    void moveFirst() { pos_ = 0; }
    void moveNext() { ++pos_; }
    void movePrevious() { --pos_; }
    void moveLast() { pos_ = int(rows_.size()) - 1; }
    void moveTo(int row) { pos_ = row; }

    // Fields
    int fieldCount() const { return int(fields_.size()); }
    const FieldInfo& fieldInfo(int i) const { return fields_.at(size_t(i)); }
    const std::vector<FieldInfo>& fields() const { return fields_; }
    int fieldIndex(const QString& name) const;  // -1 when absent
    // The field's position; an unknown name raises the same error as value(name).
    int requiredFieldIndex(const QString& name) const;
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    QVariant value(int i) const;
    QVariant value(const QString& name) const;  // throws DbError for an unknown name
    // The value as the file keeps it: for a field the connection's TextCipher
    // encrypts, the encrypted text; for any other field value(i).
    QVariant storedValue(int i) const;
    // Null as the empty text / 0
    QString text(const QString& name) const { return value(name).toString(); }
    qint64 number(const QString& name) const { return value(name).toLongLong(); }

    // Changing rows
    void addNew();
    void edit();
    void setValue(int i, const QVariant& v);
    void setValue(const QString& name, const QVariant& v);
    void update();
    void cancelUpdate();
    void deleteCurrent();
    bool editing() const { return mode_ != Mode::None; }
    bool adding() const { return mode_ == Mode::Add; }

    // Conversions between a field's stored form and the values the program uses.
    static QVariant fromStorage(const FieldInfo& f, const QVariant& raw);
    static QVariant toStorage(const FieldInfo& f, const QVariant& v);
    // Column i of a statement described as a field (table, origin, type, width).
    static FieldInfo describeColumn(Database& db, const Statement& st, int i);
    // The stored value of column i of the statement's row in the program's form
    // (as value() gives it, before a connection's cipher opens it).
    static QVariant readColumn(const Statement& st, int i, const FieldInfo& f);

private:
    void requireRow() const;
    void requireUpdatable() const;
    [[noreturn]] void unknownField(const QString& name) const;

    Database* db_;
    QString source_;
    QString table_;
    std::vector<FieldInfo> fields_;
    QHash<QString, int> exactIndex_;  // field name as spelt -> index (first of equal names)
    QHash<QString, int> foldedIndex_; // lower-case name -> index
    std::vector<std::vector<QVariant>> rows_;
    std::vector<qint64> rowids_;
    int pos_ = 0;
    enum class Mode { None, Add, Edit } mode_ = Mode::None;
    std::vector<QVariant> buffer_;
    std::vector<bool> dirty_;
    // Fields the cipher encrypts, and their stored texts per row (same order).
    std::vector<int> sealedFields_;
    std::vector<std::vector<QVariant>> sealedStored_;
    int sealedSlot(int field) const;
};

}  // namespace quorvan
