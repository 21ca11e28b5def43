/*
 * Checks the percent-encoding of mail links and the support contact built on it. encodeMailLink
 * replaces capital letters A to Z, blanks, CR and LF by a percent sign and the two hex digits of
 * the character code, in one pass, and leaves lower case, digits, umlauts and punctuation as they
 * are. SupportContact builds a mailto link whose subject and body go through that encoding, and
 * reads mail, web address and phone from the settings, keeping its built-in values where an entry
 * is missing or blank.
 */
#include "core/MailLink.h"
#include "core/Settings.h"
#include "core/SupportContact.h"
#include "core/Version.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvan;

TEST(MailLink, EncodesBlanksCapitalsAndLineBreaksOnce)
{
    // For example 'G' is 0x47 and 'T' 0x54, so "Guten Tag" becomes "%47uten%20%54ag".
    const struct {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"Guten Tag, \r\n", "%47uten%20%54ag,%20%0D%0A"},
        {"mailto:", "mailto:"},
        {"?subject=", "?subject="},
        {"Hinweis: ", "%48inweis:%20"},
        {"anna.meier@schule.example", "anna.meier@schule.example"},
        // Produced characters are not mapped again; lower case, digits, umlauts and
        // punctuation stay; "%" itself stays.
        {"AZ az 09 ÄÖÜäöüß ',&=?%", "%41%5A%20az%2009%20ÄÖÜäöüß%20',&=?%"},
        // A line break that is not CR LF is encoded all the same.
        {"a\nb\rc\r\n", "a%0Ab%0Dc%0D%0A"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(encodeMailLink(QString::fromUtf8(c.text)), QString::fromUtf8(c.encoded)) << c.text;
}

TEST(SupportContact, MailLinkCarriesSubjectGreetingAndVersionEncoded)
{
    const SupportContact c = SupportContact::builtIn();
    const QString expected = QStringLiteral(
        "mailto:support@quorvan.example?subject=%41nfrage%20zum%20%50rogramm:%20%51uorvan"
        "&body=%47uten%20%54ag,%20%0D%0A"
        "ich%20nutze%20%49hr%20%50rogramm%20'%51uorvan'%20%56ersion:%20%42eta%200.9.3%0D%0A"
        "%49ch%20habe%20folgendes%20%50roblem:%20%0D%0A");
    // versionText(0, 9, 3) shows in the link as "%42eta%200.9.3", its capital encoded like the
    // rest.
    EXPECT_EQ(c.supportMailLink(versionText(0, 9, 3)), expected);
    // No raw blank or line break reaches the mail program.
    const QString link = c.supportMailLink(versionText());
    EXPECT_FALSE(link.contains(QLatin1Char(' ')));
    EXPECT_FALSE(link.contains(QLatin1Char('\r')));
    EXPECT_FALSE(link.contains(QLatin1Char('\n')));
}

TEST(SupportContact, SettingsReplaceTheExampleValues)
{
    QTemporaryDir dir;
    // The settings file lies in a new temporary directory and has no entries yet, so read returns
    // the built-in values.
    Settings settings(dir.filePath(QStringLiteral("quorvan.Ini")));
    SupportContact c = SupportContact::read(settings);
    EXPECT_EQ(c.mail, SupportContact::builtIn().mail);
    EXPECT_EQ(c.addressLabel(), QStringLiteral("Lindenallee 12\n34117 Kassel\nTelefon 0561 / 555 01 23"));
    EXPECT_EQ(c.webAddress(), QStringLiteral("https://www.quorvan.example"));

    settings.write(QStringLiteral("Program"), QStringLiteral("SupportMail"), QStringLiteral("hilfe@bk-nord.example"));
    settings.write(QStringLiteral("Program"), QStringLiteral("SupportWeb"), QStringLiteral("http://bk-nord.example/it"));
    settings.write(QStringLiteral("Program"), QStringLiteral("SupportTelefon"), QStringLiteral("   "));
    c = SupportContact::read(settings);
    EXPECT_TRUE(c.supportMailLink(QStringLiteral("1.0.0")).startsWith(QStringLiteral("mailto:hilfe@bk-nord.example?")));
    EXPECT_EQ(c.webAddress(), QStringLiteral("http://bk-nord.example/it"));
    EXPECT_EQ(c.phone, SupportContact::builtIn().phone);  // a blank value keeps the example
}
