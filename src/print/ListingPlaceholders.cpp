/*
 * Holds the placeholder table of the absence listing. It renders the table as the lines of the
 * settings list and substitutes one line's values into a template.
 */
#include "print/ListingPlaceholders.h"

namespace quorvan::print {

const std::vector<ListingPlaceholders::Slot>& ListingPlaceholders::slots()
{
    static const std::vector<Slot> kSlots = {
        {"VonDate", "Auswertedatum Start"},
        {"BisDate", "Auswertedatum Ende"},
        {"Anz", "Anzahl"},
        {"STD60", "Volle Stunden"},
        {"STD45", "Unterrichtsstunden"},
        {"Min", "Minuten"},
        {"Text", "Text des Lehrers"},
        {"Date", "Datum der Fehlzeit"},
        {"", ""},
        {"", ""},
    };
    return kSlots;
}

QStringList ListingPlaceholders::listLines()
{
    QStringList lines;
    for (const auto& s : slots())
        lines << QLatin1Char('#') + QString::fromUtf8(s.name) + QStringLiteral("  --->  ") +
                     QString::fromUtf8(s.description);
    return lines;
}

QString ListingPlaceholders::apply(const QString& text, const PlaceholderValues& v)
{
    // The values follow the order of the named slots. Free slots are skipped without taking a
    // value, so i stays in step with them.
    const QString* values[] = {&v.vonDate, &v.bisDate, &v.anz, &v.std60, &v.std45, &v.min, &v.text, &v.date};
    QString out = text;
    int i = 0;
    for (const auto& s : slots()) {
        if (!*s.name) continue;
        // Matching ignores case and replaces every occurrence, so "#vondate" and "#VONDATE" both
        // take vonDate.
        out.replace(QLatin1Char('#') + QString::fromUtf8(s.name), *values[i++], Qt::CaseInsensitive);
    }
    return out;
}

}  // namespace quorvan::print
