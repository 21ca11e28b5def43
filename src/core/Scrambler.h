#pragma once

// Stored-text scrambling of width-50 text fields, the password hash and the
// character check. The alphabet, steps and start positions below are fixed for
// all time: every stored database depends on them.

#include "core/Database.h"

#include <QSet>
#include <QString>

#include <functional>
#include <stdexcept>
#include <utility>

namespace quorvan {

class Recordset;

// A character that the scrambler cannot store. The save that met it is refused.
class InvalidCharacter : public std::runtime_error {
public:
    explicit InvalidCharacter(QChar c);
    QChar character() const { return ch_; }
    int code() const { return code_; }
    // "Ungültiges Zeichen in der Eingabe: 'x' Ascii: n"
    QString message() const;

private:
    QChar ch_;
    int code_;
};

// The single-byte (ANSI) code of a character, -1 when the code page lacks it.
int ansiCode(QChar c);

class Scrambler {
public:
    static constexpr int kFieldWidth = 50;
    static constexpr int kReadStep = 7;
    static constexpr int kWriteStep = 13;
    static constexpr int kHashLength = 40;
    static constexpr int kHashReadStart = 3;
    static constexpr int kHashReadStep = 7;
    static constexpr int kHashWriteStart = 17;
    static constexpr int kHashWriteStep = 11;
    // The built-in key text: the key record is scrambled under the key derived
    // from it, and its hash marks a stick without owner. Part of the file format.
    static constexpr const char* kBuiltInKeyText = "QRV";

    explicit Scrambler(Database& db);

    static const QString& alphabet();  // 114 characters, positions counted from 1
    // HashText: blanks (spaces) around the text do not count; other white space does.
    static QString hashText(const QString& text);
    static std::pair<int, int> deriveKeyOffsets(const QString& text);
    // The text without leading and trailing blanks (spaces only: a tab is a character).
    static QString trimBlanks(const QString& text);

    // The 50-character stored form; throws InvalidCharacter.
    QString scramble(const QString& text);
    // Plain text of a stored width-50 value. A character outside the alphabet is
    // reported once (see setReporter) and read as kDamagedMark; the others read
    // as they were written.
    QString unscramble(const QString& stored);
    // A stored width-50 value that ScrambleText cannot have written: not 50
    // characters long, or holding a character outside the alphabet. Such a value
    // is only ever replaced by the teacher's own input (setScrambledField).
    static bool isDamaged(const QString& stored);
    static constexpr QChar kDamagedMark = QChar(0xFFFD);
    // UnscrambleField: plain value of a field of the current row; Null as "".
    QVariant unscrambleField(const FieldInfo& f, const QVariant& value);
    QString fieldText(const Recordset& rs, const QString& field);
    QString fieldText(const Recordset& rs, int field);

    void loadKey();
    void clearKey() { offsetA_ = 0; offsetB_ = 0; }
    bool keyLoaded() const { return offsetA_ != 0; }
    std::pair<int, int> offsets() const { return {offsetA_, offsetB_}; }

    // At the first use of a new stick: take a random data key, write the key record
    // and scramble every width-50 text field of the data tables, all in one
    // transaction. When a key record exists already nothing is scrambled again and
    // the existing key stays in force (a stick set up before keeps its data readable).
    void establishDataKey();
    // The same with given offsets (each 1 to 50), as a stick of an earlier version
    // holds them; for tools and tests.
    void establishDataKey(std::pair<int, int> offsets);

    // Receives the message for a stored value holding a character outside the alphabet.
    void setReporter(std::function<void(const QString&)> reporter) { reporter_ = std::move(reporter); }

    // Tables whose text is never scrambled.
    static bool isPlainTable(const QString& table);

private:
    void useBuiltInKey();

    Database& db_;
    int offsetA_ = 0;
    int offsetB_ = 0;
    std::function<void(const QString&)> reporter_;
    QSet<QString> reported_;
};

}  // namespace quorvan
