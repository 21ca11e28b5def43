#pragma once

// Mail links handed to the system's mail program.

#include <QString>

namespace quorvan::letters {

// EncodeMailLink: every character is mapped once: a blank becomes "%20", each
// capital letter A to Z "%" and its code in two hexadecimal digits, everything
// else stays; finally every CR LF pair becomes "%0D%0A".
QString encodeMailLink(const QString& text);

// The encoded link for a letter mail to the address: subject "Hinweis: ", body
// "Guten Tag, " and a line break. Characters that would end the address part of
// the link ("?", "&", "#", "%") are percent-encoded in the address first, so a
// stored address can add no other header or text to the mail.
QString mailLink(const QString& address);

}  // namespace quorvan::letters
