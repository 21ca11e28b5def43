#pragma once

// The absence evaluation ("Fehlzeitendruck", title "Fehlzeitenauswertung"): one
// row per pupil of a class, a firm, an occupation or the whole school with the
// totals of the pupil's absences in a period: total, unexcused and excused
// minutes, the totals divided by 60 and by 45, and the number of late arrivals.
//
// The pupils are read when the preview loads (FZDruckAuswertung after the period
// dialog); a row's totals are computed when its page is first drawn (or all at
// once for rows()), from the pupil's own records; redrawing only draws them. The page is one table whose
// rows share the page's height; when they would be lower than a line of text
// (with a little air), the table continues on further pages, each repeating
// the two heading rows.

#include "print/DateRange.h"
#include "print/EvaluationScope.h"
#include "print/PagedReport.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace quorvan {
class AppContext;
class Statement;
}  // namespace quorvan

namespace quorvan::print {

struct EvaluationRow {
    int pupilId = 0;
    QString name;         // "Name, Vorname"
    double total = 0;     // G: minutes
    double unexcused = 0; // U: minutes
    int lateCount = 0;    // V: late arrivals

    double excused() const { return total - unexcused; }  // E
    // The eight values as printed: G/Min, U/Min, E/Min, G/h60, U/h60, G/h45,
    // U/h45, V, without decimals (halves away from zero).
    QStringList valueTexts() const;
};

// The rows of one page and their height.
struct EvaluationLayout {
    double rowHeight = 0;   // twips at the zoom of the page
    int pupilsPerPage = 0;  // pupil rows under the two heading rows
    int pages = 1;
};

inline constexpr const char* kEvaluationLegend =
    "G: Gesamtfehlzeit, /min: Minuten, E: Entschuldigt, U: Unentschuldigt, /h60 bzw. /h45: geteilt durch 60 bzw. 45, "
    "V: Anzahl der Verspätungen ";

class AbsenceEvaluation : public PagedReport {
public:
    AbsenceEvaluation(AppContext& ctx, const EvaluationScope& scope, const DateRange& period);

    PrintType type() const override { return PrintType::Fehlzeitendruck; }
    PageFont pageFont() const override { return {12.0, true}; }
    // Computes the rows when the preview loads.
    void load() override { compute(); }
    void draw(DrawTarget& target, PageGeometry& geometry) override;

    // FZDruckAuswertung without the dialog: titles, period line ("Stand" now) and
    // the rows of all pupils of the scope, their totals still to be computed.
    void compute();

    const EvaluationScope& scope() const { return scope_; }
    const DateRange& period() const { return period_; }
    // Every row with its totals.
    const std::vector<EvaluationRow>& rows();
    // Scope text + "    Fehlzeitenauswertung".
    const QString& title() const { return title_; }
    // "Auswertungszeitraum: dd.mm.yyyy - dd.mm.yyyy    Stand: dd.mm.yyyy hh:nn".
    const QString& periodLine() const { return periodLine_; }

    // The one-page rows (the table height over N + 2 rows, over 20 rows for up
    // to 17 pupils) while they are at least minRowHeight high; otherwise as many
    // rows of at least that height as fit, the two heading rows repeated on
    // every page. All lengths in the same unit. The drawing asks for rows of a
    // line of the page font and a quarter.
    static EvaluationLayout layout(int pupils, double tableHeight, double minRowHeight);

private:
    // The totals of rows first .. last-1 that are not computed yet: a page's
    // pupils read one by one, many rows in one read of the group's records.
    void computeTotals(int first, int last);
    void addRecord(EvaluationRow& r, const Statement& st);

    AppContext& ctx_;
    EvaluationScope scope_;
    DateRange period_;
    QString title_;
    QString periodLine_;
    std::vector<EvaluationRow> rows_;
    std::vector<bool> summed_;  // per row: totals computed (or none to compute)
    struct Sums;
    std::shared_ptr<Sums> sums_;  // what every row's totals need, read once
};

}  // namespace quorvan::print
