/*
 * Scrambler stores width-50 text fields as a fixed-alphabet form in which each character is
 * shifted by its position and moved to another position. On an encrypted stick it instead seals
 * those names and a fixed list of free-text fields through cipher_. The key is two offsets from 1
 * to 50, read lazily from the t_Date row with ID 2, which is itself scrambled under a built-in
 * key; an offsetA_ of 0 means "not loaded yet". The field helpers choose per field whether to
 * scramble, seal or pass a value through, and they skip the plain tables. establishDataKey and
 * encryptStoredTexts rewrite every stored text when the stick first gets its key or its
 * encryption, and each unreadable stored value is reported once through reporter_.
 */
#include "core/Scrambler.h"

#include "core/Recordset.h"
#include "core/Settings.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace quorvan {

namespace {

// The scrambler's alphabet: blank, letters, umlauts and ß, digits, the
// punctuation and symbols of a German keyboard (with the double quote), a few
// accented small letters and the control character 127. Neither the apostrophe
// nor "|" is in it. Never change it: stored data depend on every position.
const QString& buildAlphabet()
{
    // Built once as a function-local static. It holds 114 characters, more than the 50 positions
    // of a field, so a shift of at most 50 wraps around the alphabet at most once.
    static const QString a = QStringLiteral(
                                 " ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                 "ÄÖÜäöüß0123456789"
                                 "-.,;:!?\"§$%&/()=+*#<>@_[]{}\\~^`€°"
                                 "éèêáàâóôçñ") +
                             QChar(127);
    return a;
}

// Position (1-based) of each character code in the alphabet, 0 when absent.
struct PositionTable {
    // Indexed by UTF-16 code unit. 0x2100 entries cover every alphabet character, the highest
    // being the euro sign at 0x20AC.
    std::array<int, 0x2100> pos{};
    PositionTable()
    {
        const QString& a = buildAlphabet();
        for (int i = 0; i < a.size(); ++i) pos[a[i].unicode()] = i + 1;
    }
    // A code past the end of the table counts as absent. Scrambling such a character throws, and
    // reading it marks the position as damaged.
    int of(QChar c) const { return c.unicode() < pos.size() ? pos[c.unicode()] : 0; }
};

const PositionTable& positions()
{
    static const PositionTable t;
    return t;
}

// Steps forward cyclically through 1..range, with one subtraction, so step must not exceed range:
// advance(48, 7, 50) gives 55 - 50 = 5.
int advance(int pos, int step, int range)
{
    pos += step;
    if (pos > range) pos -= range;
    return pos;
}

}  // namespace

// Codes below 0x80 and from 0xA0 to 0xFF are returned as they are. Any other character gets 0x80
// plus its index in kHigh, and -1 when it is not listed; the zero entries of kHigh never match.
int ansiCode(QChar c)
{
    const ushort u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    static const ushort kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u && u != 0) return 0x80 + i;
    return -1;
}

// When ansiCode has no code, the raw UTF-16 value is shown instead, so the message carries a
// number in every case.
InvalidCharacter::InvalidCharacter(QChar c)
    : std::runtime_error("invalid character"), ch_(c), code_(ansiCode(c) >= 0 ? ansiCode(c) : c.unicode())
{
}

QString InvalidCharacter::message() const
{
    return QStringLiteral("Ungültiges Zeichen in der Eingabe: '") + QString(ch_) + QStringLiteral("' Ascii: ") +
           QString::number(code_);
}

// Registers itself only when the database has no text cipher yet. The destructor unregisters only
// while it is still the registered one, so a second Scrambler leaves the first in place.
Scrambler::Scrambler(Database& db) : db_(db)
{
    if (!db_.textCipher()) db_.setTextCipher(this);
}

Scrambler::~Scrambler()
{
    if (db_.textCipher() == this) db_.setTextCipher(nullptr);
}

const QString& Scrambler::alphabet() { return buildAlphabet(); }

// The plain tables keep their width-50 texts unscrambled. The lengths 5, 9 and 10 are those of
// t_LOG, t_Profile and t_Passwort.
bool Scrambler::isPlainTable(const QString& table)
{
    // Asked for every field read: names of other lengths are answered at once.
    const auto n = table.size();
    if (n != 5 && n != 9 && n != 10) return false;
    return table.compare(QLatin1String("t_Passwort"), Qt::CaseInsensitive) == 0 ||
           table.compare(QLatin1String("t_Profile"), Qt::CaseInsensitive) == 0 ||
           table.compare(QLatin1String("t_LOG"), Qt::CaseInsensitive) == 0;
}

// Strips blanks only; tabs and other whitespace stay, unlike QString::trimmed, which isDamaged
// uses.
QString Scrambler::trimBlanks(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from] == QLatin1Char(' ')) ++from;
    while (to > from && text[to - 1] == QLatin1Char(' ')) --to;
    return text.mid(from, to - from);
}

// The text is doubled until it is longer than kHashLength and then cut to that length. Each step
// reads one cyclic position and writes another, the character code plus 2·i folded into 32..127.
// Example: code 200 at i = 3 gives 206, then 78.
QString Scrambler::hashText(const QString& text)
{
    QString s = trimBlanks(text);
    // Without this a blank text would never grow in the doubling loop below.
    if (s.isEmpty()) s = QStringLiteral(" ");
    while (s.size() <= kHashLength) s += s;
    s.truncate(kHashLength);
    QString out(kHashLength, QLatin1Char(' '));
    int r = kHashReadStart;
    int w = kHashWriteStart;
    for (int i = 1; i <= kHashLength; ++i) {
        r = advance(r, kHashReadStep, kHashLength);
        w = advance(w, kHashWriteStep, kHashLength);
        int code = ansiCode(s[r - 1]);
        // A character without a single-byte code hashes as '?'.
        if (code < 0) code = '?';
        int n = (code + 2 * i) % 256;
        if (n >= 128) n -= 128;
        if (n <= 32) n += 32;
        out[w - 1] = QChar(n);
    }
    return out;
}

// s1 sums all codes and s2 those at even indices; each is taken mod 50 plus 1. Example: "AB" gives
// s1 = 131 and offset 32, s2 = 65 and offset 16.
std::pair<int, int> Scrambler::deriveKeyOffsets(const QString& text)
{
    long s1 = 0;
    long s2 = 0;
    for (int i = 0; i < text.size(); ++i) {
        int code = ansiCode(text[i]);
        if (code < 0) code = '?';
        s1 += code;
        if (i % 2 == 0) s2 += code;
    }
    return {int(s1 % 50) + 1, int(s2 % 50) + 1};
}

// The built-in offsets read and write the key record and stay in force while no valid key record
// exists.
void Scrambler::useBuiltInKey()
{
    const auto [a, b] = deriveKeyOffsets(hashText(QLatin1String(kBuiltInKeyText)));
    offsetA_ = a;
    offsetB_ = b;
}

// Zero offsets make the next scramble, unscramble or encrypted call run loadKey again.
void Scrambler::clearKey()
{
    offsetA_ = 0;
    offsetB_ = 0;
    keyRecord_ = false;
    encrypted_ = false;
    cipher_.clear();
}

// Starts from the built-in key, because the key record is scrambled under it and readScrambled
// below needs those offsets.
void Scrambler::loadKey()
{
    useBuiltInKey();
    keyRecord_ = false;
    encrypted_ = false;
    if (!db_.hasTable(QStringLiteral("t_Date"))) return;  // no key record yet: built-in key
    Recordset rs(db_, QStringLiteral("SELECT * FROM t_Date Where ID = 2"));
    if (rs.empty()) return;
    keyRecord_ = true;
    const QVariant v = rs.value(QStringLiteral("Datum"));
    const QString t = v.isNull() ? QString() : readScrambled(v.toString());
    // With the marker text the offsets stay built-in, and names are sealed from now on.
    if (t == QLatin1String(kEncryptedKeyText)) {
        encrypted_ = true;
        return;
    }
    const int p = t.indexOf(QLatin1Char(','));
    // A record without a comma leaves the built-in key in force.
    if (p < 0) return;
    // Range first: a damaged record may hold any number, and only 1 to 50 fit an int safely here.
    const double a = readNumber(t.left(p));
    const double b = readNumber(t.mid(p + 1));
    // A fractional value inside the range is truncated: "50.9" gives 50, while "0" or "51" keep
    // the built-in key.
    if (a >= 1 && a < kFieldWidth + 1 && b >= 1 && b < kFieldWidth + 1) {
        offsetA_ = int(a);
        offsetB_ = int(b);
    }
}

// Loads the key on first use, so encrypted_ is valid after the call.
bool Scrambler::encrypted()
{
    if (offsetA_ == 0) loadKey();
    return encrypted_;
}

void Scrambler::setDataKey(const QByteArray& key) { cipher_.setKey(key); }

QString Scrambler::unreadableMessage()
{
    return QStringLiteral("Ein gespeicherter Text ist beschädigt oder wurde außerhalb von Quorvan verändert und kann "
                          "nicht gelesen werden. Er wird als '") +
           QChar(kUnreadable) + QStringLiteral("' angezeigt.");
}

QString Scrambler::lockedMessage()
{
    return QStringLiteral("Die Daten dieses Sticks sind verschlüsselt. Ohne Ihr Passwort können sie weder gelesen noch "
                          "gespeichert werden.");
}

// Writes of sealed values need the data key. Without it they fail here rather than storing
// something unreadable.
void Scrambler::requireDataKey() const
{
    if (!cipher_.hasKey()) throw DbError(23, lockedMessage());  // 23: not authorised
}

// Stored values serve as keys in reported_. The locked case passes an empty string, so the locked
// message is reported only once, whatever value caused it.
QString Scrambler::unreadable(const QString& stored, const QString& message)
{
    // Reported once per stored value; it reads as marks, never as other text.
    if (!reported_.contains(stored)) {
        reported_.insert(stored);
        if (reporter_) reporter_(message);
    }
    return QString(1, QChar(kUnreadable));
}

// On an encrypted stick a new name is sealed. Otherwise it is written in the scrambled form.
QString Scrambler::scramble(const QString& text)
{
    if (offsetA_ == 0) loadKey();
    if (encrypted_) return sealName(text);
    return writeScrambled(text);
}

// Reads the input position r, moves its alphabet position up by i and writes the result at output
// position w. Example: 'A' (position 2) at i = 1 becomes position 3, 'B'; a blank at i = 3 becomes
// 'C'.
QString Scrambler::scrambleUnder(std::pair<int, int> offsets, const QString& text)
{
    if (offsets.first < 1 || offsets.first > kFieldWidth || offsets.second < 1 || offsets.second > kFieldWidth)
        throw std::invalid_argument("key offsets out of range");
    // The text is padded with blanks and then cut, so it always has exactly 50 characters.
    QString s = QString(text.left(kFieldWidth) + QString(kFieldWidth, QLatin1Char(' '))).left(kFieldWidth);
    s.replace(QLatin1Char('\''), QLatin1Char('"'));
    const QString& abc = alphabet();
    const int n = int(abc.size());
    const auto& table = positions();
    QString out(kFieldWidth, QLatin1Char(' '));
    int r = offsets.first;
    int w = offsets.second;
    for (int i = 1; i <= kFieldWidth; ++i) {
        const QChar c = s[r - 1];
        int p = table.of(c);
        // Throws before anything is stored, so one bad character rejects the whole text.
        if (p == 0) throw InvalidCharacter(c);
        p += i;
        if (p > n) p -= n;
        out[w - 1] = abc[p - 1];
        w = advance(w, kWriteStep, kFieldWidth);
        r = advance(r, kReadStep, kFieldWidth);
    }
    return out;
}

// Stores each character as its 1-based alphabet position in a byte. Trailing blanks stay zero
// bytes, which openName treats as the end. The characters are checked before the key, so an
// invalid character is reported before the locked message.
QString Scrambler::sealName(const QString& text) const
{
    // The same text as ScrambleText takes: cut to 50, apostrophes as double
    // quotes, blanks at the end not counted (a shorter text is padded with them).
    QString s = text.left(kFieldWidth);
    s.replace(QLatin1Char('\''), QLatin1Char('"'));
    qsizetype end = s.size();
    while (end > 0 && s[end - 1] == QLatin1Char(' ')) --end;
    const auto& table = positions();
    QByteArray plain(FieldCipher::kNameBytes, '\0');
    for (qsizetype i = 0; i < s.size(); ++i) {
        const int p = table.of(s[i]);
        if (p == 0) throw InvalidCharacter(s[i]);
        if (i < end) plain[i] = char(p);
    }
    requireDataKey();
    return cipher_.seal(FieldCipher::Kind::Name, plain);
}

// A blank stored value reads as empty. A sealed name is opened by its form, without asking
// encrypted_.
QString Scrambler::unscramble(const QString& stored)
{
    if (offsetA_ == 0) loadKey();
    if (trimBlanks(stored).isEmpty()) return QString();
    if (FieldCipher::kindOf(stored) == FieldCipher::Kind::Name) return openName(stored);
    // An encrypted stick holds no scrambled text: such a value was put there by other means.
    if (encrypted_) return unreadable(stored, unreadableMessage());
    return readScrambled(stored);
}

// A zero byte ends the text, and a byte beyond the alphabet makes the value unreadable. A missing
// key is reported under the shared empty key.
QString Scrambler::openName(const QString& stored)
{
    if (!cipher_.hasKey()) return unreadable(QString(), lockedMessage());
    const auto plain = cipher_.open(FieldCipher::Kind::Name, stored);
    if (!plain) return unreadable(stored, unreadableMessage());
    const QString& abc = alphabet();
    QChar out[kFieldWidth];
    int n = 0;
    for (const char b : *plain) {
        const int p = static_cast<unsigned char>(b);
        if (p == 0) break;
        if (p > abc.size()) return unreadable(stored, unreadableMessage());
        out[n++] = abc[p - 1];
    }
    // As ScrambleText reads back: without blanks around the text.
    int from = 0;
    while (from < n && out[from] == QLatin1Char(' ')) ++from;
    while (n > from && out[n - 1] == QLatin1Char(' ')) --n;
    return QString(out + from, n - from);
}

QString Scrambler::openFree(const QString& stored)
{
    if (!cipher_.hasKey()) return unreadable(QString(), lockedMessage());
    const auto plain = cipher_.open(FieldCipher::Kind::Free, stored);
    if (!plain) return unreadable(stored, unreadableMessage());
    // Free texts are sealed as UTF-8 bytes, so they are decoded the same way.
    return QString::fromUtf8(*plain);
}

// Mirrors scrambleUnder: it reads from offsetB_ stepping by kWriteStep, writes at offsetA_
// stepping by kReadStep and moves each position down by i. Example: 'B' at i = 1 gives 'A'; a
// position at or below 0 wraps by n.
QString Scrambler::readScrambled(const QString& stored)
{
    if (trimBlanks(stored).isEmpty()) return QString();
    const QString s = QString(stored.left(kFieldWidth) + QString(kFieldWidth, QLatin1Char(' '))).left(kFieldWidth);
    const QString& abc = alphabet();
    const int n = int(abc.size());
    const auto& table = positions();
    QString out(kFieldWidth, QLatin1Char(' '));
    int r = offsetB_;
    int w = offsetA_;
    for (int i = 1; i <= kFieldWidth; ++i) {
        const QChar c = s[r - 1];
        int p = table.of(c);
        if (p == 0) {
            // Reported once per stored value. Every position is read on its own,
            // so the others still read right; the damaged one shows as such.
            if (!reported_.contains(stored)) {
                reported_.insert(stored);
                if (reporter_) reporter_(InvalidCharacter(c).message());
            }
            // Only this position is marked. The others are decoded independently.
            out[w - 1] = kDamagedMark;
        } else {
            p -= i;
            if (p <= 0) p += n;
            out[w - 1] = abc[p - 1];
        }
        w = advance(w, kReadStep, kFieldWidth);
        r = advance(r, kWriteStep, kFieldWidth);
    }
    return trimBlanks(out);
}

// A value counts as damaged when it is non-blank and not exactly 50 alphabet characters. The blank
// test here also ignores tabs and other whitespace.
bool Scrambler::isDamaged(const QString& stored)
{
    if (stored.trimmed().isEmpty()) return false;
    if (stored.size() != kFieldWidth) return true;
    const auto& table = positions();
    for (QChar c : stored)
        if (table.of(c) == 0) return true;
    return false;
}

QVariant Scrambler::unscrambleField(const FieldInfo& f, const QVariant& value)
{
    // Null and invalid values read as an empty string, not as null.
    if (!value.isValid() || value.isNull()) return QString();
    if (f.isWidth50Text() && !isPlainTable(f.table)) return unscramble(value.toString());
    if (f.isText() && isProtectedFreeText(f)) {
        const QString s = value.toString();
        // A protected free text is opened only when it has the sealed form and the stick is
        // encrypted. Otherwise it is returned as stored.
        if (FieldCipher::kindOf(s) == FieldCipher::Kind::Free && encrypted()) return openFree(s);
    }
    return value;
}

bool Scrambler::isProtectedFreeText(const QString& table, const QString& field)
{
    // Asked for every text field read: other field names are answered at once.
    const auto n = field.size();
    // The accepted lengths are those of the listed names: PLZ 3, Text 4, AnfText and EndText 7,
    // Internet 8, Ausbilder and Bemerkung 9.
    if (n != 3 && n != 4 && n != 7 && n != 8 && n != 9) return false;
    static const struct {
        const char* table;
        const char* field;
    } kFields[] = {
        {"t_Schüler", "PLZ"},         {"t_Schüler", "Internet"},    {"t_Schüler", "Bemerkung"},
        {"t_Betrieb", "PLZ"},         {"t_Betrieb", "Ausbilder"},   {"t_Betrieb", "Internet"},
        {"t_Betrieb", "Bemerkung"},   {"t_Gefehlt", "AnfText"},     {"t_Gefehlt", "EndText"},
        {"t_Event", "Text"},          {"t_AdressenS", "Internet"},  {"t_AdressenS", "Bemerkung"},
        {"t_AdressenB", "Internet"},  {"t_AdressenB", "Bemerkung"},
    };
    for (const auto& k : kFields)
        if (field.compare(QLatin1String(k.field), Qt::CaseInsensitive) == 0 &&
            table.compare(QString::fromUtf8(k.table), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool Scrambler::isProtectedFreeText(const FieldInfo& f)
{
    // When f.origin is set, it is matched instead of the field's own name.
    return isProtectedFreeText(f.table, f.origin.isEmpty() ? f.name : f.origin);
}

namespace {

// The text of a field that the record panels store for an empty box.
bool isEmptyPlaceholder(const QString& text) { return text.isEmpty() || text == QLatin1String("-"); }

}  // namespace

QString Scrambler::openText(const QString& stored)
{
    if (FieldCipher::kindOf(stored) == FieldCipher::Kind::Free && encrypted()) return openFree(stored);
    return stored;
}

QString Scrambler::sealText(const FieldInfo& f, const QString& text)
{
    // Empty placeholders and texts on an unencrypted stick are stored as given.
    if (isEmptyPlaceholder(text) || !encrypted()) return text;
    // A stored form handed back (the undo log's row image) is written as it is.
    if (FieldCipher::kindOf(text) == FieldCipher::Kind::Free && cipher_.open(FieldCipher::Kind::Free, text)) return text;
    // The width is checked against the plain text, before sealing.
    if (f.width > 0 && text.size() > f.width)
        throw DbError(18, QStringLiteral("Das Feld ist zu klein für die Datenmenge: ") + f.name);  // 18: too big
    requireDataKey();
    return cipher_.seal(FieldCipher::Kind::Free, text.toUtf8());
}

QString Scrambler::storedText(const FieldInfo& f, const QString& text)
{
    if (f.isWidth50Text() && !isPlainTable(f.table)) return scramble(text);
    if (sealsField(f)) return sealText(f, text);
    return text;
}

// Unlike storedText, this scrambles width-50 texts only; every other text is written as given.
void Scrambler::setText(Recordset& rs, int field, const QString& text)
{
    const FieldInfo& f = rs.fieldInfo(field);
    rs.setValue(field, f.isWidth50Text() && !isPlainTable(f.table) ? scramble(text) : text);
}

void Scrambler::setText(Recordset& rs, const QString& field, const QString& text)
{
    setText(rs, rs.requiredFieldIndex(field), text);
}

QString Scrambler::fieldText(const Recordset& rs, const QString& field)
{
    return fieldText(rs, rs.requiredFieldIndex(field));
}

QString Scrambler::fieldText(const Recordset& rs, int field)
{
    return unscrambleField(rs.fieldInfo(field), rs.value(field)).toString();
}

void Scrambler::establishDataKey()
{
    // libsodium must be initialised before randombytes_uniform. That call yields 0..49, so each
    // offset lies in 1..50.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot be initialised");
    // Nothing of the password goes into the key: the key record must not help
    // anyone to sort out password guesses.
    const int a = int(randombytes_uniform(kFieldWidth)) + 1;
    const int b = int(randombytes_uniform(kFieldWidth)) + 1;
    establishDataKey({a, b});
}

// An existing key record is kept: the transaction commits unchanged and clearKey makes the next
// use load that key. Otherwise the record is written under the built-in key, and every width-50
// column of the other tables is scrambled from its raw stored value, which must still be plain
// text at this point.
void Scrambler::establishDataKey(std::pair<int, int> offsets)
{
    const auto [a2, b2] = offsets;
    if (a2 < 1 || a2 > kFieldWidth || b2 < 1 || b2 > kFieldWidth) throw std::invalid_argument("key offsets out of range");
    const QString keyText = QString::number(a2) + QLatin1Char(',') + QString::number(b2);
    Database::Transaction tx(db_);
    {
        Recordset existing(db_, QStringLiteral("SELECT * FROM T_DATE WHERE ID = 2"));
        if (!existing.empty()) {
            // Set up before: its data are scrambled under the key in force.
            tx.commit();
            clearKey();
            return;
        }
    }
    useBuiltInKey();
    {
        Recordset rs(db_, QStringLiteral("SELECT * FROM T_DATE"));
        rs.addNew();
        rs.setValue(QStringLiteral("ID"), 2);
        rs.setValue(QStringLiteral("Datum"), scramble(keyText));
        rs.update();
    }
    // The next scramble in the loop reloads the key from the record just written, so the rows are
    // scrambled under the new offsets.
    clearKey();
    for (const QString& table : db_.tableNames()) {
        if (table.startsWith(QLatin1String("MSYS"), Qt::CaseInsensitive) || isPlainTable(table) ||
            table.compare(QLatin1String("t_Date"), Qt::CaseInsensitive) == 0)
            continue;
        Recordset rs(db_, QStringLiteral("Select * From ") + table);
        std::vector<int> cols;
        for (int i = 0; i < rs.fieldCount(); ++i)
            if (rs.fieldInfo(i).isWidth50Text()) cols.push_back(i);
        if (cols.empty()) continue;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            rs.edit();
            for (int c : cols) rs.setValue(c, scramble(rs.value(c).toString()));
            rs.update();
        }
    }
    tx.commit();
}

namespace {

// A stored width-50 value as ScrambleText writes it: 50 characters of the alphabet.
bool isScrambledForm(const QString& stored)
{
    // Unlike isDamaged, a blank value here is not accepted as such; it fails unless it is 50
    // alphabet characters.
    if (stored.size() != Scrambler::kFieldWidth) return false;
    const auto& table = positions();
    for (const QChar c : stored)
        if (table.of(c) == 0) return false;
    return true;
}

// Quotes an SQL identifier and doubles inner quotes: a"b becomes "a""b".
QString quoted(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

}  // namespace

// A first pass collects the texts of each table and counts its rows for the progress total. Each
// table is then read whole and rewritten by _rowid_: width-50 values are unscrambled and sealed,
// and protected free texts are sealed. At the end the key record holds the encrypted marker; a
// false from progress returns false at once.
bool Scrambler::encryptStoredTexts(const QByteArray& key, const Progress& progress)
{
    clearKey();
    loadKey();
    if (encrypted_) throw std::logic_error("the stick is encrypted already");
    // A key record means the width-50 texts are scrambled and must be read back before sealing.
    const bool scrambled = keyRecord_;  // otherwise a new stick: its texts were never scrambled
    cipher_.setKey(key);

    struct Job {
        QString table;
        std::vector<FieldInfo> fields;  // the texts to encrypt
        bool hasId = false;
    };
    std::vector<Job> jobs;
    qint64 total = 0;
    for (const QString& table : db_.tableNames()) {
        if (table.startsWith(QLatin1String("MSYS"), Qt::CaseInsensitive) || isPlainTable(table) ||
            table.compare(QLatin1String("t_Date"), Qt::CaseInsensitive) == 0)
            continue;
        Job job{table, {}, false};
        for (const FieldInfo& f : db_.tableFields(table)) {
            // Without an ID column the SELECT uses 0 in its place, so an error message then shows
            // ID 0.
            if (f.name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) job.hasId = true;
            if (f.isWidth50Text() || (f.isText() && isProtectedFreeText(table, f.name))) job.fields.push_back(f);
        }
        if (job.fields.empty()) continue;
        Statement count = db_.prepare(QStringLiteral("SELECT count(*) FROM ") + quoted(table));
        // The count only feeds the progress total.
        if (count.step()) total += count.columnInt(0);
        jobs.push_back(std::move(job));
    }

    qint64 done = 0;
    if (progress && !progress(done, total)) return false;
    for (const Job& job : jobs) {
        QStringList cols;
        QStringList sets;
        for (const FieldInfo& f : job.fields) {
            cols << quoted(f.name);
            sets << quoted(f.name) + QStringLiteral(" = ?");
        }
        const QString select = QStringLiteral("SELECT _rowid_, ") + (job.hasId ? QStringLiteral("ID, ") : QStringLiteral("0, ")) +
                               cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + quoted(job.table);
        const QString update = QStringLiteral("UPDATE ") + quoted(job.table) + QStringLiteral(" SET ") +
                               sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE _rowid_ = ?");
        // Read first, then write: the rows are not changed under a running read.
        struct Row {
            qint64 rowid;
            qint64 id;
            std::vector<QVariant> values;
        };
        std::vector<Row> rows;
        {
            Statement st = db_.prepare(select);
            while (st.step()) {
                Row r{st.columnInt(0), st.columnInt(1), {}};
                for (size_t c = 0; c < job.fields.size(); ++c) r.values.push_back(st.column(int(c) + 2));
                rows.push_back(std::move(r));
            }
        }
        for (const Row& r : rows) {
            QVariantList values;
            bool changed = false;
            for (size_t c = 0; c < job.fields.size(); ++c) {
                const FieldInfo& f = job.fields[c];
                const QVariant& v = r.values[c];
                if (v.isNull()) {
                    values << v;
                    continue;
                }
                const QString text = v.toString();
                QString sealed;
                if (f.isWidth50Text()) {
                    const bool readable = !scrambled || trimBlanks(text).isEmpty() || isScrambledForm(text);
                    // A value that is not in the scrambled form, or is already sealed, aborts the
                    // whole run with DbError 11, so nothing is sealed twice.
                    if (!readable || FieldCipher::kindOf(text))
                        throw DbError(11, QStringLiteral("Der gespeicherte Wert im Feld %1 von %2 (ID %3) ist beschädigt. "
                                                         "Geben Sie ihn bitte neu ein.")
                                              .arg(f.name, job.table)
                                              .arg(r.id));  // 11: damaged data
                    sealed = sealName(scrambled ? readScrambled(text) : text);
                } else {
                    // The placeholders "" and "-" stay as they are, as sealText also keeps them.
                    sealed = isEmptyPlaceholder(text) ? text : cipher_.seal(FieldCipher::Kind::Free, text.toUtf8());
                }
                changed = changed || sealed != text;
                values << sealed;
            }
            // Only rows in which some value changed are written.
            if (changed) {
                values << r.rowid;
                db_.executeRaw(update, values);
            }
            ++done;
            // Progress is reported every 256 rows and at the last one. A false return stops the
            // run.
            if (progress && (done % 256 == 0 || done == total) && !progress(done, total)) return false;
        }
    }

    // The marker is scrambled under the built-in key, the key loadKey uses to read it back.
    useBuiltInKey();
    const QString record = writeScrambled(QLatin1String(kEncryptedKeyText));
    // An update that touches no row means there is no record yet, so one is inserted.
    if (db_.executeRaw(QStringLiteral("UPDATE t_Date SET Datum = ? WHERE ID = 2"), {record}) == 0)
        db_.executeRaw(QStringLiteral("INSERT INTO t_Date (ID, Datum) VALUES (2, ?)"), {record});
    keyRecord_ = true;
    encrypted_ = true;
    if (progress && !progress(total, total)) return false;
    return true;
}

}  // namespace quorvan
