/*
 * Finds placeholders in template text or raw template bytes, and builds the bytes that overwrite
 * them. The constructor folds both markers to lower case. Each scan reads its input through a view
 * that yields folded UTF-16 units, and the shared scanUnits matcher returns spans covering start
 * marker, name and end marker. scanBytes runs that matcher over code page 1252 bytes and over
 * UTF-16LE units at even and at odd byte offsets, then merges the results by offset. fitted pads
 * or cuts a value to its placeholder's byte length.
 */
#include "masterdata/letters/PlaceholderScanner.h"

#include "core/Scrambler.h"

#include <algorithm>
#include <array>

namespace quorvan::letters {

namespace {

// Folding for comparison works in three steps. ASCII capitals get 32 added, so "N" (78) becomes
// "n" (110). Other ASCII stays as it is, and anything else goes through QChar::toLower.
char16_t fold(char16_t u)
{
    if (u >= u'A' && u <= u'Z') return char16_t(u + 32);
    if (u < 0x80) return u;
    return char16_t(QChar::toLower(char32_t(u)));
}

std::vector<char16_t> foldedMarker(const QString& marker)
{
    std::vector<char16_t> units;
    for (QChar c : marker.trimmed()) units.push_back(fold(c.unicode()));
    return units;
}

// Folded code page 1252 character of every byte.
const std::array<char16_t, 256>& foldedBytes()
{
    // The table is built on first use. Every byte folds through its code page 1252 character, so
    // the byte scan compares exactly as the text scan does.
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b) t[size_t(b)] = fold(PlaceholderScanner::cp1252Char(uchar(b)).unicode());
        return t;
    }();
    return table;
}

// A span [offset, offset + length) of code units.
struct Span {
    qsizetype offset;
    qsizetype length;
};

// The marker algorithm over a view of folded code units. A start marker whose
// end marker is missing before the next control unit (or the end) opens no
// placeholder; every later start marker before that point fails the same way,
// so they are passed over without another search.
template <class Unit>
std::vector<Span> scanUnits(qsizetype n, const Unit& unit, const std::vector<char16_t>& start,
                            const std::vector<char16_t>& end)
{
    std::vector<Span> found;
    const auto ls = qsizetype(start.size());
    const auto le = qsizetype(end.size());
    // Besides finding nothing, this return keeps start[0] below from reading an empty vector.
    if (ls == 0 || le == 0) return found;
    auto matchAt = [&](qsizetype at, const std::vector<char16_t>& m) {
        for (qsizetype k = 0; k < qsizetype(m.size()); ++k)
            if (unit(at + k) != m[size_t(k)]) return false;
        return true;
    };
    // Example with markers "{{" and "}}" over "{{a{{b", a line end, then "}}". The search from 0
    // stops at the line end at 6, so the start marker at 3 lies before blocked and is skipped
    // without a second search.
    qsizetype blocked = 0;
    qsizetype p = 0;
    while (p + ls + le <= n) {
        if (unit(p) != start[0] || p < blocked || !matchAt(p, start)) {
            ++p;
            continue;
        }
        qsizetype j = p + ls;
        bool closed = false;
        for (; j + le <= n; ++j) {
            if (unit(j) < 0x20) break;
            if (matchAt(j, end)) {
                closed = true;
                break;
            }
        }
        if (closed) {
            // Example: "##" and "#" over "a##Name#b" give a span at offset 1 with length 7, and
            // the scan resumes at 8, just after the end marker.
            found.push_back({p, j + le - p});
            p = j + le;
        } else {
            blocked = j;
            ++p;
        }
    }
    return found;
}

}  // namespace

PlaceholderScanner::PlaceholderScanner(const Markers& markers)
    : start_(foldedMarker(markers.start)), end_(foldedMarker(markers.end))
{
}

int PlaceholderScanner::cp1252Byte(QChar c) { return ansiCode(c); }

QChar PlaceholderScanner::cp1252Char(uchar byte)
{
    static const char16_t kHigh[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                       0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    // Bytes 0x80 to 0x9F go through the table; every other byte maps to the character with the
    // same code.
    if (byte >= 0x80 && byte < 0xA0) return QChar(kHigh[byte - 0x80]);
    return QChar(byte);
}

std::vector<Placeholder> PlaceholderScanner::scanBytes(const QByteArray& content) const
{
    std::vector<Placeholder> all;
    const auto* d = reinterpret_cast<const uchar*>(content.constData());
    const qsizetype n = content.size();

    const auto& table = foldedBytes();
    for (const Span& s : scanUnits(n, [&](qsizetype k) { return table[d[k]]; }, start_, end_)) {
        QString name;
        // The name is decoded from the original bytes, so it keeps its case; only the matching
        // used folded units.
        for (qsizetype k = s.offset + qsizetype(start_.size()); k < s.offset + s.length - qsizetype(end_.size()); ++k)
            name += cp1252Char(d[k]);
        all.push_back({s.offset, s.length, name.trimmed(), false});
    }
    for (qsizetype parity = 0; parity < 2; ++parity) {
        // Each parity reads whole little-endian pairs starting at that byte. Seven bytes give
        // three units at parity 0 (bytes 0 to 5) and three at parity 1 (bytes 1 to 6).
        const qsizetype units = (n - parity) / 2;
        auto unitAt = [&](qsizetype k) {
            const qsizetype o = parity + 2 * k;
            return fold(char16_t(d[o] | (d[o + 1] << 8)));
        };
        for (const Span& s : scanUnits(units, unitAt, start_, end_)) {
            QString name;
            for (qsizetype k = s.offset + qsizetype(start_.size()); k < s.offset + s.length - qsizetype(end_.size());
                 ++k) {
                const qsizetype o = parity + 2 * k;
                name += QChar(char16_t(d[o] | (d[o + 1] << 8)));
            }
            // Unit positions are turned back into byte positions, so unit 3 at parity 1 starts at
            // byte 7.
            all.push_back({parity + 2 * s.offset, 2 * s.length, name.trimmed(), true});
        }
    }
    // After sorting, a placeholder is kept only when it starts at or after the end of the last one
    // kept, so the earlier start wins.
    std::sort(all.begin(), all.end(), [](const Placeholder& a, const Placeholder& b) { return a.offset < b.offset; });
    std::vector<Placeholder> kept;
    for (auto& p : all) {
        if (!kept.empty() && p.offset < kept.back().offset + kept.back().length) continue;
        kept.push_back(std::move(p));
    }
    return kept;
}

std::vector<Placeholder> PlaceholderScanner::scanText(const QString& text) const
{
    std::vector<Placeholder> out;
    const QChar* d = text.constData();
    for (const Span& s : scanUnits(text.size(), [&](qsizetype k) { return fold(d[k].unicode()); }, start_, end_)) {
        const qsizetype inner = s.length - qsizetype(start_.size()) - qsizetype(end_.size());
        out.push_back({s.offset, s.length, text.mid(s.offset + qsizetype(start_.size()), inner).trimmed(), false});
    }
    return out;
}

QByteArray PlaceholderScanner::fitted(const QString& value, const Placeholder& p)
{
    QByteArray out;
    out.reserve(p.length);
    if (p.wide) {
        // Each UTF-16 unit takes two bytes. A 14-byte placeholder holds 7 units, so "Anna" is
        // written as four units and three blanks, low byte first.
        const qsizetype room = p.length / 2;
        std::vector<char16_t> units;
        units.reserve(size_t(room));
        for (qsizetype i = 0; i < value.size() && qsizetype(units.size()) < room; ++i) {
            char16_t u = value.at(i).unicode();
            if (u < 0x20 && u != u'\t') u = u' ';
            units.push_back(u);
        }
        // A pair of surrogates cut in half leaves a blank.
        if (!units.empty() && QChar::isHighSurrogate(units.back())) units.back() = u' ';
        while (qsizetype(units.size()) < room) units.push_back(u' ');
        for (char16_t u : units) {
            out.append(char(u & 0xFF));
            out.append(char(u >> 8));
        }
        return out;
    }
    // The single-byte form stops at the placeholder's length: a 7-byte placeholder takes "Schmidt"
    // from "Schmidtmann".
    for (qsizetype i = 0; i < value.size() && out.size() < p.length; ++i) {
        const QChar c = value.at(i);
        if (c.isLowSurrogate()) continue;  // its high half was written as "?"
        int b = cp1252Byte(c);
        if (b < 0) b = '?';
        if (b < 0x20 && b != '\t') b = ' ';
        out.append(char(b));
    }
    while (out.size() < p.length) out.append(' ');
    return out;
}

}  // namespace quorvan::letters
