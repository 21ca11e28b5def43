/*
 * Builds the mailto link for a letter mail. mailLink escapes "%", "?", "&" and "#" in the trimmed
 * address, adds a fixed subject and body, and hands the whole text to encodeMailLink.
 */
#include "masterdata/letters/MailLink.h"

namespace quorvan::letters {

QString encodeMailLink(const QString& text)
{
    QString out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // A blank becomes "%20". A capital gets "%" and its code in upper-case hex, so "H" (72)
        // becomes "%48". Anything else is copied unchanged.
        if (u == u' ')
            out += QStringLiteral("%20");
        else if (u >= u'A' && u <= u'Z')
            out += QLatin1Char('%') + QString::number(int(u), 16).toUpper();
        else
            out += c;
    }
    // This runs after the loop, so the capitals in the inserted "%0D%0A" are not encoded a second
    // time.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("%0D%0A"));
    return out;
}

QString mailLink(const QString& address)
{
    // Lower-case hexadecimal digits, so that the encoding below leaves them alone.
    QString a;
    for (QChar c : address.trimmed()) {
        switch (c.unicode()) {
        case u'%': a += QStringLiteral("%25"); break;
        case u'?': a += QStringLiteral("%3f"); break;
        case u'&': a += QStringLiteral("%26"); break;
        case u'#': a += QStringLiteral("%23"); break;
        default: a += c;
        }
    }
    return encodeMailLink(QStringLiteral("mailto:") + a + QStringLiteral("?subject=") + QStringLiteral("Hinweis: ") +
                          QStringLiteral("&body=") + QStringLiteral("Guten Tag, ") + QStringLiteral("\r\n"));
}

}  // namespace quorvan::letters
