#pragma once

// The placeholders of the absence listing's text templates: "#" followed by a
// name, replaced without regard to case, every occurrence, in the order of the
// table. The table has two further, empty slots that take part in nothing.

#include <QString>
#include <QStringList>

#include <vector>

namespace quorvan::print {

// The values of one line: a block line has the values of its absence, a top or
// bottom line the sums of its group.
struct PlaceholderValues {
    QString vonDate;  // #VonDate
    QString bisDate;  // #BisDate
    QString anz;      // #Anz
    QString std60;    // #STD60
    QString std45;    // #STD45
    QString min;      // #Min
    QString text;     // #Text
    QString date;     // #Date
};

class ListingPlaceholders {
public:
    struct Slot {
        const char* name;         // without "#"; empty for the free slots
        const char* description;
    };
    // The ten slots in their order.
    static const std::vector<Slot>& slots();
    // The lines of the settings frame's list: "#" + name + "  --->  " + description.
    static QStringList listLines();
    // The template with every placeholder replaced.
    static QString apply(const QString& text, const PlaceholderValues& values);
};

}  // namespace quorvan::print
