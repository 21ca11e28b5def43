#pragma once

// The text templates of the absence listing as the settings frame edits them:
// one row per absence reason (the reason list's order) with its top line, its
// line per absence and its bottom line, kept in the profile store under
// "LV n/1" ... "LV n/3" (n the reason's position), and the widths of the
// settings list's four columns under "LV Width FZAuflistung".

#include <QString>

#include <array>
#include <vector>

namespace quorvan {
class AppContext;
}

namespace quorvan::print {

enum class TemplateKind { Top = 0, Block = 1, Bottom = 2 };

struct ReasonTemplates {
    int reasonId = 0;
    QString reasonName;
    std::array<QString, 3> texts;  // by TemplateKind

    const QString& text(TemplateKind k) const { return texts[size_t(k)]; }
};

class ListingTemplates {
public:
    // Reloads the reason list and reads every reason's texts and the column widths.
    void load(AppContext& ctx);
    // The storing routine: the column widths when their text differs from the one
    // read, then the texts of every row that changed since they were read or last
    // stored, all in one transaction. Throws DbError.
    void store(AppContext& ctx);

    std::vector<ReasonTemplates>& rows() { return rows_; }
    const std::vector<ReasonTemplates>& rows() const { return rows_; }
    // The row of a reason; nullptr when the reason is not in the list.
    const ReasonTemplates* ofReason(int reasonId) const;
    void setText(int row, TemplateKind kind, const QString& text);

    // Column widths in twips.
    const std::array<int, 4>& columnWidths() const { return widths_; }
    void setColumnWidths(const std::array<double, 4>& twips);

    // "1500|3000|3000|3000|": each width rounded to whole twips and followed by "|".
    static QString widthsText(const std::array<int, 4>& widths);
    // The widths of such a text; a missing or unreadable width takes its default.
    static std::array<int, 4> parseWidths(const QString& text);

private:
    std::vector<ReasonTemplates> rows_;
    std::vector<std::array<QString, 3>> stored_;
    std::array<int, 4> widths_{1500, 3000, 3000, 3000};
    QString widthsRead_;
};

}  // namespace quorvan::print
