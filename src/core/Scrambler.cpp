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
    std::array<int, 0x2100> pos{};
    PositionTable()
    {
        const QString& a = buildAlphabet();
        for (int i = 0; i < a.size(); ++i) pos[a[i].unicode()] = i + 1;
    }
    int of(QChar c) const { return c.unicode() < pos.size() ? pos[c.unicode()] : 0; }
};

const PositionTable& positions()
{
    static const PositionTable t;
    return t;
}

int advance(int pos, int step, int range)
{
    pos += step;
    if (pos > range) pos -= range;
    return pos;
}

}  // namespace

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

InvalidCharacter::InvalidCharacter(QChar c)
    : std::runtime_error("invalid character"), ch_(c), code_(ansiCode(c) >= 0 ? ansiCode(c) : c.unicode())
{
}

QString InvalidCharacter::message() const
{
    return QStringLiteral("Ungültiges Zeichen in der Eingabe: '") + QString(ch_) + QStringLiteral("' Ascii: ") +
           QString::number(code_);
}

Scrambler::Scrambler(Database& db) : db_(db) {}

const QString& Scrambler::alphabet() { return buildAlphabet(); }

bool Scrambler::isPlainTable(const QString& table)
{
    // Asked for every field read: names of other lengths are answered at once.
    const auto n = table.size();
    if (n != 5 && n != 9 && n != 10) return false;
    return table.compare(QLatin1String("t_Passwort"), Qt::CaseInsensitive) == 0 ||
           table.compare(QLatin1String("t_Profile"), Qt::CaseInsensitive) == 0 ||
           table.compare(QLatin1String("t_LOG"), Qt::CaseInsensitive) == 0;
}

QString Scrambler::trimBlanks(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from] == QLatin1Char(' ')) ++from;
    while (to > from && text[to - 1] == QLatin1Char(' ')) --to;
    return text.mid(from, to - from);
}

QString Scrambler::hashText(const QString& text)
{
    QString s = trimBlanks(text);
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
        if (code < 0) code = '?';
        int n = (code + 2 * i) % 256;
        if (n >= 128) n -= 128;
        if (n <= 32) n += 32;
        out[w - 1] = QChar(n);
    }
    return out;
}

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

void Scrambler::useBuiltInKey()
{
    const auto [a, b] = deriveKeyOffsets(hashText(QLatin1String(kBuiltInKeyText)));
    offsetA_ = a;
    offsetB_ = b;
}

void Scrambler::loadKey()
{
    useBuiltInKey();
    if (!db_.hasTable(QStringLiteral("t_Date"))) return;  // no key record yet: built-in key
    Recordset rs(db_, QStringLiteral("SELECT * FROM t_Date Where ID = 2"));
    if (rs.empty()) return;
    const QString t = fieldText(rs, QStringLiteral("Datum"));
    const int p = t.indexOf(QLatin1Char(','));
    if (p < 0) return;
    // Range first: a damaged record may hold any number, and only 1 to 50 fit an int safely here.
    const double a = readNumber(t.left(p));
    const double b = readNumber(t.mid(p + 1));
    if (a >= 1 && a < kFieldWidth + 1 && b >= 1 && b < kFieldWidth + 1) {
        offsetA_ = int(a);
        offsetB_ = int(b);
    }
}

QString Scrambler::scramble(const QString& text)
{
    if (offsetA_ == 0) loadKey();
    QString s = QString(text.left(kFieldWidth) + QString(kFieldWidth, QLatin1Char(' '))).left(kFieldWidth);
    s.replace(QLatin1Char('\''), QLatin1Char('"'));
    const QString& abc = alphabet();
    const int n = int(abc.size());
    const auto& table = positions();
    QString out(kFieldWidth, QLatin1Char(' '));
    int r = offsetA_;
    int w = offsetB_;
    for (int i = 1; i <= kFieldWidth; ++i) {
        const QChar c = s[r - 1];
        int p = table.of(c);
        if (p == 0) throw InvalidCharacter(c);
        p += i;
        if (p > n) p -= n;
        out[w - 1] = abc[p - 1];
        w = advance(w, kWriteStep, kFieldWidth);
        r = advance(r, kReadStep, kFieldWidth);
    }
    return out;
}

QString Scrambler::unscramble(const QString& stored)
{
    if (offsetA_ == 0) loadKey();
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
    if (!value.isValid() || value.isNull()) return QString();
    if (!f.isWidth50Text() || isPlainTable(f.table)) return value;
    return unscramble(value.toString());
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
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot be initialised");
    // Nothing of the password goes into the key: the key record must not help
    // anyone to sort out password guesses.
    const int a = int(randombytes_uniform(kFieldWidth)) + 1;
    const int b = int(randombytes_uniform(kFieldWidth)) + 1;
    establishDataKey({a, b});
}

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

}  // namespace quorvan
