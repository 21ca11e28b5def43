#pragma once

// The text templates of the absence listing that a database starts with. Every
// absence reason has three texts in the profile store, named after the reason's
// 1-based position in the reason list (ascending ID): "LV n/1" the top line of
// its group, "LV n/2" the line per absence, "LV n/3" the bottom line. The widths
// of the settings list's columns are kept under "LV Width FZAuflistung".

#include <QString>
#include <QStringList>

#include <array>

namespace quorvan {

class AppContext;
class Database;

class ListingTemplateDefaults {
public:
    static constexpr const char* kWidthsName = "LV Width FZAuflistung";
    static constexpr const char* kDefaultWidths = "1500|3000|3000|3000|";

    // "LV " + position + "/" + kind (kind 1 top, 2 block, 3 bottom).
    static QString profileName(int position, int kind);
    // The three texts a reason of that name starts with: top, block, bottom.
    static std::array<QString, 3> textsFor(const QString& reasonName);

    // True when the profile store holds no template and no column widths of the
    // listing: a stick that never had them.
    static bool missing(Database& db);
    // Writes the default texts for the reasons (plain names in ID order) and the
    // column widths. Set-up data: written past the undo log, in one transaction.
    static void write(Database& db, const QStringList& reasonNamesInIdOrder);
    // A stored stick without templates gets the defaults for its own reasons.
    // True when they were written. Throws DbError.
    static bool addWhenMissing(AppContext& ctx);
};

}  // namespace quorvan
