/*
 * Loads and saves the absence listing's per-reason templates and column widths through the profile
 * store. load pairs each reason with its three texts and keeps copies of the texts and the width
 * text as read. store writes only what differs from those copies, then adopts the written state,
 * so a second store without edits writes nothing.
 */
#include "print/ListingTemplates.h"

#include "calendar/AbsenceReasons.h"
#include "core/AppContext.h"
#include "core/ListingTemplateDefaults.h"
#include "core/Profile.h"

#include <QStringList>

#include <cmath>

namespace quorvan::print {

namespace {

// Row and kind are 0-based here and 1-based in the profile names: row 0 with kind Top reads reason
// position 1, text 1.
QString profileName(size_t row, int kind) { return ListingTemplateDefaults::profileName(int(row) + 1, kind + 1); }

}  // namespace

void ListingTemplates::load(AppContext& ctx)
{
    auto& reasons = ctx.service<ReasonList>();
    reasons.loadReasonList();
    rows_.clear();
    stored_.clear();
    for (const auto& r : reasons.entries()) {
        ReasonTemplates t;
        t.reasonId = r.id;
        t.reasonName = r.name;
        // Texts are tied to a reason's position in the freshly loaded list, not to its reasonId.
        for (int k = 0; k < 3; ++k) t.texts[size_t(k)] = readProfile(ctx.db, profileName(rows_.size(), k));
        stored_.push_back(t.texts);
        rows_.push_back(std::move(t));
    }
    widthsRead_ = readProfile(ctx.db, QLatin1String(ListingTemplateDefaults::kWidthsName));
    // An empty stored text falls back to the default text, which then counts as read. Untouched
    // default widths are therefore not written.
    if (widthsRead_.isEmpty()) widthsRead_ = QLatin1String(ListingTemplateDefaults::kDefaultWidths);
    widths_ = parseWidths(widthsRead_);
}

void ListingTemplates::store(AppContext& ctx)
{
    Database::Transaction tx(ctx.db);
    const QString widths = widthsText(widths_);
    if (widths != widthsRead_) writeProfile(ctx.db, ctx.undo, QLatin1String(ListingTemplateDefaults::kWidthsName), widths);
    // Changes are marked in a copy. If a write throws, stored_ keeps the last committed state and
    // the next store writes those texts again.
    auto stored = stored_;
    for (size_t i = 0; i < rows_.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            const QString& text = rows_[i].texts[size_t(k)];
            if (text == stored[i][size_t(k)]) continue;
            writeProfile(ctx.db, ctx.undo, profileName(i, k), text);
            stored[i][size_t(k)] = text;
        }
    tx.commit();
    // Only a committed store counts as stored.
    stored_ = std::move(stored);
    widthsRead_ = widths;
}

const ReasonTemplates* ListingTemplates::ofReason(int reasonId) const
{
    for (const auto& r : rows_)
        if (r.reasonId == reasonId) return &r;
    return nullptr;
}

void ListingTemplates::setText(int row, TemplateKind kind, const QString& text)
{
    if (row < 0 || row >= int(rows_.size())) return;
    rows_[size_t(row)].texts[size_t(kind)] = text;
}

void ListingTemplates::setColumnWidths(const std::array<double, 4>& twips)
{
    for (size_t i = 0; i < 4; ++i) widths_[i] = int(std::lround(twips[i]));
}

QString ListingTemplates::widthsText(const std::array<int, 4>& widths)
{
    QString s;
    for (int w : widths) s += QString::number(w) + QLatin1Char('|');
    return s;
}

std::array<int, 4> ListingTemplates::parseWidths(const QString& text)
{
    // Each position keeps its default when its part is missing, unreadable or not positive. For
    // example, "2000|x|-5|" gives 2000, 3000, 3000, 3000.
    std::array<int, 4> widths{1500, 3000, 3000, 3000};
    const QStringList parts = text.split(QLatin1Char('|'));
    for (int i = 0; i < 4 && i < parts.size(); ++i) {
        bool ok = false;
        const double w = parts[i].trimmed().toDouble(&ok);
        if (ok && w > 0) widths[size_t(i)] = int(std::lround(w));
    }
    return widths;
}

}  // namespace quorvan::print
