#pragma once

// The absence listing ("Fehlzeitenauflistung"): for one pupil and a period a
// letter-like page with a header (pupil and training firm) and the pupil's
// absences grouped by reason, each group written with the reason's three text
// templates (top line, a line per absence, bottom line) whose placeholders are
// replaced by dates, counts and sums. Unexcused absences are grouped under the
// reason whose code KZ is "U". Lines that do not fit continue on further pages.
//
// The templates are read when the preview loads; the header and the absences
// are read again at every drawing.

#include "print/DateRange.h"
#include "print/ListingTemplates.h"
#include "print/PagedReport.h"

#include <QDate>
#include <QString>

#include <utility>
#include <vector>

namespace quorvan {
class AppContext;
}

namespace quorvan::print {

// One absence as the listing counts it.
struct ListingEntry {
    int reasonId = 0;
    QDate date;
    int amount = 0;
    bool lessons = false;  // amount counts 45-minute lessons, else minutes
    bool excused = false;
    QString text;          // the teacher's remark

    int minutes() const { return lessons ? amount * 45 : amount; }
};

// The header of the page; found is false when the pupil does not exist.
struct ListingHeader {
    bool found = false;
    QString printedAt;  // "Gedruckt am: dd.mm.yyyy hh:nn"
    QString title;      // "Fehlzeitenauflistung dd.mm.yyyy - dd.mm.yyyy"
    QString name;       // "Name: Name, Vorname"
    QString firm;       // "Betrieb: Name   Tel: Telefon"
};

class AbsenceListing : public PagedReport {
public:
    AbsenceListing(AppContext& ctx, int pupilId, const DateRange& period);

    PrintType type() const override { return PrintType::Fehlzeitenauflistung; }
    // The page's design font, Arial 12 bold.
    PageFont pageFont() const override { return {12.0, true}; }
    // Reads the templates.
    void load() override;
    void draw(DrawTarget& target, PageGeometry& geometry) override;

    int pupilId() const { return pupilId_; }
    const DateRange& period() const { return period_; }
    ListingTemplates& templates() { return templates_; }
    const ListingTemplates& templates() const { return templates_; }

    ListingHeader readHeader();
    // The absences of the period, unexcused ones under the reason "U", sorted by
    // reason and date.
    std::vector<ListingEntry> readEntries();
    // The printed lines of sorted entries: a group's top line, its block lines and
    // its bottom line, an empty text for the empty line between two groups. A
    // template that is empty after trimming, or a reason without templates, gives
    // no line.
    std::vector<QString> lines(const std::vector<ListingEntry>& entries) const;

    // The lines of each page (first line, end) for the capacities of the first and
    // of every further page; an empty line does not begin a page.
    using PageSpans = std::vector<std::pair<size_t, size_t>>;
    static PageSpans paginate(const std::vector<QString>& lines, int firstCapacity, int nextCapacity);

private:
    AppContext& ctx_;
    int pupilId_;
    DateRange period_;
    ListingTemplates templates_;
};

}  // namespace quorvan::print
