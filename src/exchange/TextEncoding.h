#pragma once

// The character sets of exchanged files: a file that is valid UTF-8 (with or
// without byte-order mark) is read as UTF-8, anything else as Windows-1252; the
// program writes Windows-1252.

#include <QByteArray>
#include <QString>

namespace quorvan::exchange {

class TextEncoding {
public:
    enum class Charset { Utf8, Windows1252 };

    // The character set the bytes are read in.
    static Charset detect(const QByteArray& bytes);
    // The text of the bytes; a UTF-8 byte-order mark is dropped.
    static QString decode(const QByteArray& bytes);
    static QString decodeWindows1252(const QByteArray& bytes);

    // Windows-1252 bytes of the text. A character the code page lacks is written
    // as its base letter when it is an accented letter (Ş as S), otherwise as
    // "?"; `replaced` (when given) counts such characters.
    static QByteArray encodeWindows1252(const QString& text, int* replaced = nullptr);
};

}  // namespace quorvan::exchange
