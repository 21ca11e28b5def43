/*
 * Reads exchanged files as UTF-8 when the bytes decode without error, otherwise as Windows-1252,
 * and writes Windows-1252. The decoder and the encoder share the kHigh table for codes 0x80 to
 * 0x9F; every other code maps to the character of the same number.
 */
#include "exchange/TextEncoding.h"

#include <QStringDecoder>

namespace quorvan::exchange {

namespace {

// Windows-1252 codes 0x80 to 0x9F; 0 where the code page has no character.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool hasUtf8Bom(const QByteArray& bytes) { return bytes.startsWith("\xEF\xBB\xBF"); }

// The Windows-1252 code of a character, -1 when the code page lacks it.
int code1252(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] != 0 && kHigh[i] == u) return 0x80 + i;
    return -1;
}

}  // namespace

TextEncoding::Charset TextEncoding::detect(const QByteArray& bytes)
{
    if (hasUtf8Bom(bytes)) return Charset::Utf8;
    // One invalid sequence anywhere makes the whole file Windows-1252. Empty input has none and
    // counts as UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? Charset::Windows1252 : Charset::Utf8;
}

QString TextEncoding::decode(const QByteArray& bytes)
{
    if (detect(bytes) == Charset::Windows1252) return decodeWindows1252(bytes);
    const QByteArray body = hasUtf8Bom(bytes) ? bytes.mid(3) : bytes;
    return QString::fromUtf8(body);
}

QString TextEncoding::decodeWindows1252(const QByteArray& bytes)
{
    // There is one character per byte, so the string is sized to the byte count and filled in
    // place.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        char16_t u = b;
        // A code the table leaves at 0 becomes the character of the same number rather than being
        // dropped.
        if (b >= 0x80 && b <= 0x9F) u = kHigh[b - 0x80] != 0 ? kHigh[b - 0x80] : char16_t(b);
        *d++ = QChar(u);
    }
    return out;
}

QByteArray TextEncoding::encodeWindows1252(const QString& text, int* replaced)
{
    QByteArray out;
    out.reserve(text.size());
    int count = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        int code = code1252(c.unicode());
        if (code < 0) {
            ++count;
            // A surrogate pair stands for one character: its low half is skipped, and the pair is
            // counted once and written as one byte.
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
            // An accented letter outside the code page keeps its base letter.
            const QString base = QString(c).normalized(QString::NormalizationForm_D);
            code = base.size() > 1 ? code1252(base.at(0).unicode()) : -1;
            // Only an ASCII base letter is taken. "Ş" decomposes to "S" plus a cedilla and becomes
            // 0x53; a character without a decomposition becomes "?".
            if (code < 0 || code >= 0x80) code = '?';
        }
        out.append(char(code));
    }
    // The count is added to *replaced, so the caller starts it at zero.
    if (replaced) *replaced += count;
    return out;
}

}  // namespace quorvan::exchange
