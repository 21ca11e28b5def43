/*
 * Builds the support contact and formats it for display, browser and mail. read starts from
 * builtIn and replaces each field only when the trimmed setting from section "Program" is
 * non-empty, so a partly filled file mixes its values with the built-in ones.
 */
#include "core/SupportContact.h"

#include "core/MailLink.h"
#include "core/Settings.h"

namespace quorvan {

namespace {

const QString kSection = QStringLiteral("Program");
const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

SupportContact SupportContact::builtIn()
{
    return {QStringLiteral("Team Schulsoftware Quorvan"), QStringLiteral("Lindenallee 12"),
            QStringLiteral("34117 Kassel"), QStringLiteral("0561 / 555 01 23"),
            QStringLiteral("support@quorvan.example"), QStringLiteral("www.quorvan.example")};
}

SupportContact SupportContact::read(const Settings& settings)
{
    SupportContact c = builtIn();
    // Pairs each settings key with the member it fills, so a new contact field needs one entry
    // here.
    const std::pair<const char*, QString*> keys[] = {
        {"SupportAnbieter", &c.provider}, {"SupportStrasse", &c.street}, {"SupportOrt", &c.town},
        {"SupportTelefon", &c.phone},     {"SupportMail", &c.mail},     {"SupportWeb", &c.web},
    };
    for (const auto& [key, value] : keys) {
        const QString v = settings.read(kSection, QLatin1String(key)).trimmed();
        if (!v.isEmpty()) *value = v;
    }
    return c;
}

QString SupportContact::addressLabel() const
{
    return street + QLatin1Char('\n') + town + QLatin1Char('\n') + QStringLiteral("Telefon ") + phone;
}

QString SupportContact::webAddress() const
{
    return web.contains(QLatin1String("://")) ? web : QStringLiteral("https://") + web;
}

QString SupportContact::supportMailLink(const QString& versionText) const
{
    // The link is put together unencoded, with CR LF between the body lines, and encodeMailLink
    // then encodes all of it at once.
    const QString link = QStringLiteral("mailto:") + mail + QStringLiteral("?subject=") +
                         QStringLiteral("Anfrage zum Programm: Quorvan") + QStringLiteral("&body=") +
                         QStringLiteral("Guten Tag, ") + kCrLf +
                         QStringLiteral("ich nutze Ihr Programm 'Quorvan' Version: ") + versionText + kCrLf +
                         QStringLiteral("Ich habe folgendes Problem: ") + kCrLf;
    return encodeMailLink(link);
}

}  // namespace quorvan
