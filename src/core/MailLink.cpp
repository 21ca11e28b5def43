/*
 * Builds the text of a mail link one character at a time, so no produced character is scanned
 * again. Only blanks, capitals and line breaks are escaped; every other character is appended
 * unchanged.
 */
#include "core/MailLink.h"

namespace quorvan {

QString encodeMailLink(const QString& text)
{
    QString out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(' ')) {
            out += QLatin1String("%20");
        } else if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            // The code point in upper-case hex: 'Q' is 81, which gives %51.
            out += QLatin1Char('%') + QString::number(c.unicode(), 16).toUpper();
        } else if (c == QLatin1Char('\r')) {
            out += QLatin1String("%0D");
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
                out += QLatin1String("%0A");
                ++i;
            }
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("%0A");
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace quorvan
