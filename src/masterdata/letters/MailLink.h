#pragma once

// Mail links handed to the system's mail program.

#include <QString>

namespace quorvan::letters {

// EncodeMailLink, the one of the program (core/MailLink.h): a blank becomes
// "%20", a capital letter "%" and its code in two hexadecimal digits, a line
// break (CR LF, CR or LF) "%0D%0A" ("%0D", "%0A"); everything else stays.
QString encodeMailLink(const QString& text);

// The encoded link for a letter mail to the address: subject "Hinweis: ", body
// "Guten Tag, " and a line break. Characters that would end the address part of
// the link ("?", "&", "#", "%") are percent-encoded in the address first, so a
// stored address can add no other header or text to the mail.
QString mailLink(const QString& address);

}  // namespace quorvan::letters
