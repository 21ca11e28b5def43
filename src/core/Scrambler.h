#pragma once

// Stored-text scrambling of width-50 text fields, the password hash and the
// character check. The alphabet, steps and start positions below are fixed for
// all time: every stored database depends on them.
//
// An encrypted stick keeps the same fields, and more, encrypted under a random
// data key instead (FieldCipher): ScrambleText and UnscrambleField stay the one
// way in and out, so every call site and every lookup by stored name works on
// both kinds of stick.

#include "core/Database.h"
#include "core/FieldCipher.h"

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

class Scrambler : public TextCipher {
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
    // The key record's text on a stick whose texts are encrypted (scrambled under
    // the built-in key, as every key record). Part of the file format.
    static constexpr const char* kEncryptedKeyText = "XCHACHA20POLY1305";

    // The first scrambler over a connection is its TextCipher while it lives.
    explicit Scrambler(Database& db);
    ~Scrambler() override;
    Scrambler(const Scrambler&) = delete;
    Scrambler& operator=(const Scrambler&) = delete;

    static const QString& alphabet();  // 114 characters, positions counted from 1
    // HashText: blanks (spaces) around the text do not count; other white space does.
    static QString hashText(const QString& text);
    static std::pair<int, int> deriveKeyOffsets(const QString& text);
    // ScrambleText under the given offsets (each 1 to 50), whatever the stick's key.
    static QString scrambleUnder(std::pair<int, int> offsets, const QString& text);
    // The text without leading and trailing blanks (spaces only: a tab is a character).
    static QString trimBlanks(const QString& text);

    // The stored form of a width-50 text: 50 scrambled characters, or on an
    // encrypted stick the encrypted text (FieldCipher). Throws InvalidCharacter;
    // on an encrypted stick without its data key DbError.
    QString scramble(const QString& text);
    // Plain text of a stored width-50 value. A character outside the alphabet is
    // reported once (see setReporter) and read as kDamagedMark; the others read
    // as they were written. An encrypted value that does not open (changed, or
    // no data key) is reported once and reads as kUnreadable characters, never
    // as other text.
    QString unscramble(const QString& stored);
    // A stored width-50 value that ScrambleText cannot have written: not 50
    // characters long, or holding a character outside the alphabet. Such a value
    // is only ever replaced by the teacher's own input (setScrambledField).
    static bool isDamaged(const QString& stored);
    static constexpr QChar kDamagedMark = QChar(0xFFFD);
    // UnscrambleField: plain value of a field of the current row; Null as "".
    // Protected free texts of an encrypted stick are decrypted as well.
    QVariant unscrambleField(const FieldInfo& f, const QVariant& value);
    QString fieldText(const Recordset& rs, const QString& field);
    QString fieldText(const Recordset& rs, int field);

    void loadKey();
    // Forgets the key: the offsets, whether the stick is encrypted, and the data key.
    void clearKey();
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

    // ---- Encrypted sticks
    // True when the stick's texts are encrypted (read from its key record).
    bool encrypted();
    // The data key, unwrapped at the login (or new for a stick being encrypted).
    void setDataKey(const QByteArray& key);
    bool hasDataKey() const { return cipher_.hasKey(); }
    QByteArray dataKey() const { return cipher_.key(); }

    // Free-text fields that hold personal data: remarks, absence and calendar
    // texts, web addresses, the firm's trainer and the postcodes. An encrypted
    // stick encrypts them too; a scrambled stick keeps them plain, as ever.
    static bool isProtectedFreeText(const QString& table, const QString& field);
    static bool isProtectedFreeText(const FieldInfo& f);
    // Recordsets read and write the protected free texts through these: the
    // program sees plain text, the file keeps the encrypted text on an encrypted
    // stick (not for the empty text and the "-" of an empty field).
    bool sealsField(const FieldInfo& f) const override { return f.isText() && isProtectedFreeText(f); }
    QString openText(const QString& stored) override;
    // A text longer than its field raises the field's DbError.
    QString sealText(const FieldInfo& f, const QString& text) override;
    // What a writer of raw SQL stores for a text: ScrambleText for a width-50
    // field, sealText for a protected free text, the text itself otherwise.
    QString storedText(const FieldInfo& f, const QString& text);
    // Sets a field of a recordset from its plain text (width-50 texts scrambled).
    void setText(Recordset& rs, int field, const QString& text);
    void setText(Recordset& rs, const QString& field, const QString& text);

    // Encrypts every stored text of the data tables under the key, within the
    // caller's transaction: width-50 texts (unscrambled first when the stick has
    // a key record, plain on a new stick) and protected free texts; then marks
    // the key record. Progress is told of rows done and may ask to stop (false):
    // then false returns and the caller rolls back. A value that cannot be read
    // stops with a DbError naming it; nothing is turned into other data.
    using Progress = std::function<bool(qint64 done, qint64 total)>;
    bool encryptStoredTexts(const QByteArray& key, const Progress& progress = {});

    // Shown for a stored text that cannot be read.
    static constexpr char16_t kUnreadable = 0xFFFD;
    static QString unreadableMessage();
    static QString lockedMessage();

    // Receives the message for a stored value holding a character outside the alphabet.
    void setReporter(std::function<void(const QString&)> reporter) { reporter_ = std::move(reporter); }

    // Tables whose text is never scrambled.
    static bool isPlainTable(const QString& table);

private:
    void useBuiltInKey();
    QString writeScrambled(const QString& text) const { return scrambleUnder({offsetA_, offsetB_}, text); }
    QString readScrambled(const QString& stored);
    QString sealName(const QString& text) const;
    QString openName(const QString& stored);
    QString openFree(const QString& stored);
    QString unreadable(const QString& stored, const QString& message);
    void requireDataKey() const;

    Database& db_;
    int offsetA_ = 0;
    int offsetB_ = 0;
    bool keyRecord_ = false;  // the stick has a key record (its texts are not new)
    bool encrypted_ = false;
    FieldCipher cipher_;
    std::function<void(const QString&)> reporter_;
    QSet<QString> reported_;
};

}  // namespace quorvan
