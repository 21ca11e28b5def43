#pragma once

// Mail links handed to the desktop's mail program.

#include <QString>

namespace quorvan {

// EncodeMailLink: each character is mapped once and the produced characters are
// not mapped again. A blank becomes "%20", a capital letter A to Z becomes "%"
// and its code in two upper-case hex digits ("A" -> "%41"), a line break (CR LF,
// or a CR or LF alone) becomes "%0D%0A" ("%0D", "%0A"); every other character,
// lower-case letters, digits, umlauts and punctuation included, stays as it is.
QString encodeMailLink(const QString& text);

}  // namespace quorvan
