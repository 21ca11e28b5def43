#include "masterdata/letters/MailLink.h"

#include "core/MailLink.h"

namespace quorvan::letters {

QString encodeMailLink(const QString& text) { return quorvan::encodeMailLink(text); }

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
