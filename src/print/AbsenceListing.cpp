/*
 * Produces one pupil's absence listing. readHeader and readEntries read the pupil, the firm and
 * the absence records each time a page is drawn. lines() turns the entries into text through the
 * reason templates loaded by load(), and paginate splits those lines into pages sized from line
 * heights. Entries are grouped by reason, with every unexcused entry moved under the reason marked
 * 'U'. Each group gets a top line, one block line per entry and a bottom line, and an empty line
 * separates the groups.
 */
#include "print/AbsenceListing.h"

#include "calendar/AbsenceRecord.h"
#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/Recordset.h"
#include "print/DrawTarget.h"
#include "print/LessonsHeldOnDay.h"
#include "print/ListingPlaceholders.h"
#include "print/TextMetrics.h"

#include <algorithm>
#include <cmath>

namespace quorvan::print {

namespace {

constexpr double kListingPoints = 10.0;
constexpr double kHeaderPoints = 12.0;

}  // namespace

AbsenceListing::AbsenceListing(AppContext& ctx, int pupilId, const DateRange& period)
    : ctx_(ctx), pupilId_(pupilId), period_(period)
{
}

void AbsenceListing::load() { templates_.load(ctx_); }

ListingHeader AbsenceListing::readHeader()
{
    ListingHeader h;
    Recordset pupil(ctx_.db, QString::fromUtf8("SELECT Name, Vorname, BetriebsID FROM t_Schüler WHERE ID = ") +
                                 QString::number(pupilId_));
    // An unknown pupil leaves found false; draw then skips the header and starts the lines at the
    // top margin.
    if (pupil.empty()) return h;
    h.found = true;
    h.printedAt = QStringLiteral("Gedruckt am: ") +
                  ctx_.platform.currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    h.title = QStringLiteral("Fehlzeitenauflistung ") + dayText(period_.from) + QStringLiteral(" - ") +
              dayText(period_.to);
    h.name = QStringLiteral("Name: ") + ctx_.scrambler.fieldText(pupil, 0) + QStringLiteral(", ") +
             ctx_.scrambler.fieldText(pupil, 1);
    QString firmName, phone;
    Recordset firm(ctx_.db, QStringLiteral("SELECT Name, Telefon FROM t_Betrieb WHERE ID = ") +
                                QString::number(pupil.value(2).toInt()));
    if (!firm.empty()) {
        firmName = ctx_.scrambler.fieldText(firm, 0);
        phone = ctx_.scrambler.fieldText(firm, 1);
    }
    h.firm = QStringLiteral("Betrieb: ") + firmName + QStringLiteral("   ") + QStringLiteral("Tel: ") + phone;
    return h;
}

std::vector<ListingEntry> AbsenceListing::readEntries()
{
    std::vector<ListingEntry> entries;
    if (!period_.isValid()) return entries;
    // Stays 0 when no reason carries KZ 'U'.
    int unexcusedReason = 0;
    {
        Recordset rs(ctx_.db, selectWhereSql(Tables::FehlGrund) + QStringLiteral("KZ = 'U'"));
        if (!rs.empty()) unexcusedReason = rs.value(QStringLiteral("ID")).toInt();
    }
    Recordset rs(ctx_.db, selectWhereSql(Tables::Gefehlt) + QStringLiteral("SchülerID = ") + QString::number(pupilId_) +
                              QStringLiteral(" AND Datum >= ") + sqlDateLiteral(period_.from) +
                              QStringLiteral(" AND Datum <= ") + sqlDateLiteral(period_.to) + QLatin1Char(' '));
    LessonsHeldOnDay lessons(ctx_);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const AbsenceRecord a = absenceFromRow(rs);
        if (a.wholeDay) {
            // A whole day is valued by the lessons held that day for the pupil.
            entries.push_back({a.anfReasonId, a.date, lessons(a.date, pupilId_), true, a.anfExcused, a.anfText});
        } else {
            // A part without an amount or without a reason is left out.
            if (a.anfAmount > 0 && a.anfReasonId > 0)
                entries.push_back({a.anfReasonId, a.date, a.anfAmount, a.anfLessons, a.anfExcused, a.anfText});
            if (a.endAmount > 0 && a.endReasonId > 0)
                entries.push_back({a.endReasonId, a.date, a.endAmount, a.endLessons, a.endExcused, a.endText});
        }
    }
    // Every unexcused entry is regrouped under the 'U' reason, whatever reason it was recorded
    // with.
    for (auto& e : entries)
        if (!e.excused) e.reasonId = unexcusedReason;
    // Stable, so entries with the same reason and date keep the order they were read in.
    std::stable_sort(entries.begin(), entries.end(), [](const ListingEntry& a, const ListingEntry& b) {
        return a.reasonId != b.reasonId ? a.reasonId < b.reasonId : a.date < b.date;
    });
    return entries;
}

std::vector<QString> AbsenceListing::lines(const std::vector<ListingEntry>& entries) const
{
    std::vector<QString> out;
    const QString today = dayText(ctx_.platform.currentDate());
    auto addLine = [&](int reasonId, TemplateKind kind, const PlaceholderValues& values) {
        const ReasonTemplates* t = templates_.ofReason(reasonId);
        // A reason without templates, or with a blank template of this kind, adds no line.
        if (!t || t->text(kind).trimmed().isEmpty()) return;
        out.push_back(ListingPlaceholders::apply(t->text(kind), values));
    };
    auto values = [&](int count, int minutes) {
        PlaceholderValues v;
        v.vonDate = dayText(period_.from);
        v.bisDate = dayText(period_.to);
        v.anz = QString::number(count);
        v.std60 = QString::number(roundHalfEven(minutes / 60.0));
        v.std45 = QString::number(roundHalfEven(minutes / 45.0));
        v.min = QString::number(minutes);
        return v;
    };
    // The sums of the group that starts at entry i.
    auto groupValues = [&](size_t i) {
        int count = 0, minutes = 0;
        // The group runs while the reason stays the same; this relies on the sort by reason in
        // readEntries.
        for (size_t j = i; j < entries.size() && entries[j].reasonId == entries[i].reasonId; ++j) {
            ++count;
            minutes += entries[j].minutes();
        }
        PlaceholderValues v = values(count, minutes);
        // Top and bottom lines carry today's date; block lines carry the entry's own date.
        v.date = today;
        return v;
    };

    size_t groupStart = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ListingEntry& e = entries[i];
        if (i == 0 || e.reasonId != entries[i - 1].reasonId) {
            if (i > 0) {
                addLine(entries[i - 1].reasonId, TemplateKind::Bottom, groupValues(groupStart));
                // The empty line between groups, which paginate drops at the start of a page.
                out.push_back(QString());
            }
            groupStart = i;
            addLine(e.reasonId, TemplateKind::Top, groupValues(i));
        }
        PlaceholderValues v = values(1, e.minutes());
        v.text = e.text;
        v.date = dayText(e.date);
        addLine(e.reasonId, TemplateKind::Block, v);
    }
    // Closes the last group, which the loop never reaches.
    if (!entries.empty()) addLine(entries.back().reasonId, TemplateKind::Bottom, groupValues(groupStart));
    return out;
}

AbsenceListing::PageSpans AbsenceListing::paginate(const std::vector<QString>& lines, int firstCapacity,
                                                    int nextCapacity)
{
    PageSpans pages;
    size_t i = 0;
    do {
        // The first page uses firstCapacity and later pages nextCapacity, each at least 1.
        const int capacity = std::max(1, pages.empty() ? firstCapacity : nextCapacity);
        if (!pages.empty())
            while (i < lines.size() && lines[i].isEmpty()) ++i;
        if (!pages.empty() && i >= lines.size()) break;
        const size_t end = std::min(lines.size(), i + size_t(capacity));
        pages.emplace_back(i, end);
        i = end;
    } while (i < lines.size());
    return pages;
}

void AbsenceListing::draw(DrawTarget& t, PageGeometry& g)
{
    const double z = g.zoom;
    const QString family = t.fontName();
    const double size = t.fontSize();
    const bool bold = t.bold();
    const double bottom = g.pageHeight - g.marginBottom;

    // Read again on every draw, so each page shows the data as it stands now.
    const ListingHeader header = readHeader();
    const std::vector<QString> text = lines(readEntries());

    // Line heights at zoom 1 decide where the pages break.
    const double line = TextMetrics::lineHeight(family, kListingPoints, false) * z;
    const double headerLine = TextMetrics::lineHeight(family, kHeaderPoints, true) * z;
    // The first page leaves room for four header lines when there is a header.
    const double firstStart = header.found ? g.marginTop + 4 * headerLine : g.marginTop;
    // Later pages leave two lines for the repeated title and name.
    const double nextStart = g.marginTop + 2 * line;
    // Example: 1000 twips of room and 240-twip lines give floor(4.17) = 4 lines. The 1e-6 keeps an
    // exact fit from flooring one short.
    const int firstCapacity = std::max(1, int(std::floor((bottom - firstStart) / line + 1e-6)));
    const int nextCapacity = std::max(1, int(std::floor((bottom - nextStart) / line + 1e-6)));

    const PageSpans pages = paginate(text, firstCapacity, nextCapacity);
    setPageCount(int(pages.size()));
    const int page = currentPage();

    if (page == 1 && header.found) {
        t.setBold(false);
        t.setFontSize(10.0 * z);
        t.moveTo(g.pageWidth - g.marginRight - t.textWidth(header.printedAt), g.marginTop);
        t.print(header.printedAt);
        t.setFontSize(kHeaderPoints * z);
        t.setBold(true);
        double y = g.marginTop;
        for (const QString& s : {header.title, header.name, header.firm}) {
            t.moveTo(g.marginLeft, y);
            t.print(s);
            y += headerLine;
        }
    }

    t.setFontSize(kListingPoints * z);
    // Bold only when the zoomed size exceeds 12 points, that is above zoom 1.2.
    t.setBold(kListingPoints * z > 12.0);
    double y = page == 1 ? firstStart : g.marginTop;
    if (page > 1) {
        t.moveTo(g.marginLeft, y);
        t.print(header.title + QStringLiteral("   ") + header.name);
        y = nextStart;
    }
    // currentPage is 1-based and indexes the pages that setPageCount has just announced.
    const auto [from, end] = pages[size_t(page - 1)];
    for (size_t k = from; k < end; ++k) {
        t.moveTo(g.marginLeft, y);
        if (!text[k].isEmpty()) t.print(text[k]);
        y += line;
    }
    if (pages.size() > 1) {
        const QString label = pageLabel();
        // The page label sits one line below the bottom margin, right-aligned.
        t.moveTo(g.pageWidth - g.marginRight - t.textWidth(label), bottom + line);
        t.print(label);
    }

    // The caller's font size and weight are restored.
    t.setFontSize(size);
    t.setBold(bold);
}

}  // namespace quorvan::print
