#pragma once

// The support provider's contact: the address label and the logo of the main
// window, the support mail and the about box show it. Each value is a setting
// of section "Program" of the settings file; the built-in values are examples
// that a distributor replaces by their own.

#include <QString>

namespace quorvan {

class Settings;

struct SupportContact {
    QString provider;  // "SupportAnbieter"
    QString street;    // "SupportStrasse"
    QString town;      // "SupportOrt": postcode and town
    QString phone;     // "SupportTelefon"
    QString mail;      // "SupportMail"
    QString web;       // "SupportWeb": a web address, "https://" may be left out

    static SupportContact builtIn();
    // The settings file's values; an empty or missing key keeps the built-in value.
    static SupportContact read(const Settings& settings);

    // The three lines of the main window's address label.
    QString addressLabel() const;
    // The web address with its scheme, as the browser takes it.
    QString webAddress() const;
    // The support mail (subject, greeting, program version) as an encoded mailto link.
    QString supportMailLink(const QString& versionText) const;
};

}  // namespace quorvan
