/*
 * Builds the absence evaluation in two stages. compute() reads the pupil list and the title lines.
 * computeTotals fills the per-row totals later: for one page's rows as draw reaches them, or for
 * all rows through rows(). summed_ marks which rows are done. sums_ holds the reason counts and
 * the lessons-per-day lookup; it is read once on first need and dropped by compute(). draw takes
 * its page breaks from layout() at zoom 1, and addRecord turns each absence record into minutes.
 */
#include "print/AbsenceEvaluation.h"

#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/Database.h"
#include "print/DrawTarget.h"
#include "print/LessonsHeldOnDay.h"
#include "print/TextMetrics.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace quorvan::print {

namespace {

// Fill colour of the two heading rows.
const QColor kBand(210, 210, 212);

// The lowest row: a line of the page font and a quarter of it.
constexpr double kRowPerLine = 1.25;

// llround rounds halves away from zero: 150 / 60 = 2.5 gives "3".
QString wholeNumber(double v) { return QString::number(std::llround(v)); }

}  // namespace

QStringList EvaluationRow::valueTexts() const
{
    // Example: total 150 and unexcused 45 give 150, 45, 105, then 3 (2.5), 1 (0.75), 3 (3.33), 1
    // (1.0), and the late count.
    return {wholeNumber(total),         wholeNumber(unexcused),      wholeNumber(excused()),
            wholeNumber(total / 60.0),  wholeNumber(unexcused / 60.0), wholeNumber(total / 45.0),
            wholeNumber(unexcused / 45.0), QString::number(lateCount)};
}

AbsenceEvaluation::AbsenceEvaluation(AppContext& ctx, const EvaluationScope& scope, const DateRange& period)
    : ctx_(ctx), scope_(scope), period_(period)
{
}

struct AbsenceEvaluation::Sums {
    explicit Sums(AppContext& ctx) : lessons(ctx) {}
    // A record counts once for every reason whose ID is its late arrival's
    // reason, as a join with the reasons gives it: records whose reason does not
    // exist are not counted.
    std::unordered_map<qint64, int> reasons;
    // Lessons held per day and pupil, used to value whole-day absences; loaded for the scope's
    // pupils before its first use.
    LessonsHeldOnDay lessons;
};

void AbsenceEvaluation::compute()
{
    const QString scopeText = scope_.scopeText(ctx_);
    title_ = scopeText + QStringLiteral("    Fehlzeitenauswertung");
    periodLine_ = QStringLiteral("Auswertungszeitraum: ") + dayText(period_.from) + QStringLiteral(" - ") +
                  dayText(period_.to) + QStringLiteral("    Stand: ") +
                  ctx_.platform.currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));

    // sums_ is dropped, so the next computeTotals reads the reasons and lessons again and a
    // recompute sees current data.
    rows_.clear();
    summed_.clear();
    sums_.reset();
    // Pupil ID to the index of its first row.
    std::unordered_map<int, size_t> index;
    for (const auto& n : readNameList(ctx_.db, ctx_.scrambler, Tables::Schueler, scope_.pupilCondition())) {
        EvaluationRow r;
        r.pupilId = n.id;
        r.name = n.caption;
        // A pupil's records count in the first row with its ID only.
        summed_.push_back(!index.emplace(n.id, rows_.size()).second || !period_.isValid());
        rows_.push_back(std::move(r));
    }
}

const std::vector<EvaluationRow>& AbsenceEvaluation::rows()
{
    // With more than 200 rows still open, this takes the single-read branch of computeTotals.
    computeTotals(0, int(rows_.size()));
    return rows_;
}

void AbsenceEvaluation::computeTotals(int first, int last)
{
    // Clamped, so a last page shorter than pupilsPerPage does not read past rows_.
    last = std::min(last, int(rows_.size()));
    std::vector<int> open;
    for (int i = first; i < last; ++i)
        if (!summed_[size_t(i)]) open.push_back(i);
    if (open.empty()) return;
    // Read on the first call that has open rows; later pages reuse it.
    if (!sums_) {
        auto s = std::make_shared<Sums>(ctx_);
        Statement r = ctx_.db.prepare(QStringLiteral("SELECT ID FROM t_FehlGrund WHERE ID IS NOT NULL"));
        while (r.step()) ++s->reasons[r.columnInt(0)];
        s->lessons.loadPupils(scope_.pupilCondition());
        sums_ = std::move(s);
    }
    // Both bounds are midnight of their day, written in the stored date format.
    const QString from = storedDateText(QDateTime(period_.from, QTime(0, 0)));
    const QString to = storedDateText(QDateTime(period_.to, QTime(0, 0)));
    const QString columns = QString::fromUtf8(
        "SELECT \"SchülerID\", Datum, Gefehlt, AnfAnzahl, AnfStd, AnfEntschuldigt, EndAnzahl, EndStd, "
        "EndEntschuldigt, AnfFehlGrundID FROM t_Gefehlt WHERE Datum >= ?1 AND Datum <= ?2");
    // Up to 200 open rows (one drawn page) use one prepared statement, rebound and reset for each
    // pupil. More rows read the scope's records for the period once and route each record to its
    // row by pupil ID.
    if (open.size() <= 200) {
        // A page: each pupil's records, found by the pupil's index.
        Statement st = ctx_.db.prepare(columns + QString::fromUtf8(" AND \"SchülerID\" = ?3"));
        for (int i : open) {
            st.bind(1, from);
            st.bind(2, to);
            st.bind(3, rows_[size_t(i)].pupilId);
            while (st.step()) addRecord(rows_[size_t(i)], st);
            // reset lets the same statement be bound again for the next pupil.
            st.reset();
            summed_[size_t(i)] = true;
        }
        return;
    }
    // Many rows (the whole report printed): all records of the group in one read.
    std::unordered_map<int, size_t> index;
    // Only open rows are indexed, so records of pupils already summed or outside the scope are
    // skipped by the lookup below.
    for (int i : open) index.emplace(rows_[size_t(i)].pupilId, size_t(i));
    QString sql = columns;
    // With an empty pupilField, the query is limited by date only, and the index lookup drops
    // records of other pupils.
    if (!scope_.pupilField().isEmpty())
        sql += QString::fromUtf8(" AND \"SchülerID\" IN (SELECT ID FROM \"t_Schüler\" WHERE ") + scope_.pupilField() +
               QStringLiteral(" = ?3)");
    Statement st = ctx_.db.prepare(sql);
    st.bind(1, from);
    st.bind(2, to);
    if (!scope_.pupilField().isEmpty()) st.bind(3, scope_.id);
    while (st.step()) {
        const auto it = index.find(int(st.columnInt(0)));
        if (it != index.end()) addRecord(rows_[it->second], st);
    }
    for (int i : open) summed_[size_t(i)] = true;
}

void AbsenceEvaluation::addRecord(EvaluationRow& r, const Statement& st)
{
    // A record without a reason counts nowhere, as in a join with the reasons.
    if (st.columnIsNull(9)) return;
    const auto reason = sums_->reasons.find(st.columnInt(9));
    if (reason == sums_->reasons.end()) return;
    const int times = reason->second;
    // Gefehlt set marks a whole-day absence.
    if (st.columnInt(2) != 0) {
        // A whole day: the lessons of the pupil's class on that day.
        QDate day;
        QTime time;
        // An unparsable date reaches the lessons lookup as an invalid QDate.
        if (!parseStoredDate(st.columnText(1), &day, &time)) day = QDate();
        // Example: 6 lessons held that day and a reason counted once give 6 * 45 = 270 minutes.
        // Whether they are unexcused depends on AnfEntschuldigt alone.
        const double m = sums_->lessons(day, r.pupilId) * 45.0 * times;
        r.total += m;
        if (st.columnInt(5) == 0) r.unexcused += m;
        return;
    }
    const qint64 anf = st.columnInt(3);
    // With AnfStd set, AnfAnzahl counts 45-minute lessons, otherwise minutes: 2 with AnfStd gives
    // 90, and 20 without gives 20.
    const double a = double(st.columnInt(4) != 0 ? anf * 45 : anf);
    r.total += a * times;
    if (st.columnInt(5) == 0) r.unexcused += a * times;
    // Any positive start part counts as a late arrival, once per match of its reason.
    if (a > 0) r.lateCount += times;
    const qint64 end = st.columnInt(6);
    const double e = double(st.columnInt(7) != 0 ? end * 45 : end);
    r.total += e * times;
    if (st.columnInt(8) == 0) r.unexcused += e * times;
}

EvaluationLayout AbsenceEvaluation::layout(int pupils, double tableHeight, double minRowHeight)
{
    EvaluationLayout l;
    // Example: 10 pupils in a table 10000 high give 10000 / 20 = 500 per row; 30 pupils give 10000
    // / 32 = 312.5.
    l.rowHeight = tableHeight / (pupils > 17 ? pupils + 2 : 20);
    l.pupilsPerPage = pupils;
    // A minRowHeight of zero or less never splits the table.
    if (l.rowHeight >= minRowHeight || minRowHeight <= 0) return l;
    // Example: 40 pupils, height 10000, minimum 400. 10000 / 42 ≈ 238 is too low, so rows = 25 of
    // height 400, with 23 pupils per page on 2 pages. The 1e-9 keeps an exact fit from flooring
    // one short, and the minimum of 3 leaves at least one pupil row per page.
    const int rows = std::max(3, int(std::floor(tableHeight / minRowHeight + 1e-9)));
    l.rowHeight = tableHeight / rows;
    l.pupilsPerPage = rows - 2;
    l.pages = (pupils + l.pupilsPerPage - 1) / l.pupilsPerPage;
    return l;
}

void AbsenceEvaluation::draw(DrawTarget& t, PageGeometry& g)
{
    const double z = g.zoom;
    const double px = t.pixel();
    const double right = g.pageWidth - g.marginRight;
    const double bottom = g.pageHeight - g.marginBottom;
    const double tableHeight = bottom - g.marginTop;

    // Page breaks from the page font at zoom 1, so that every zoom and the
    // printer break alike; a row keeps a little air around its line.
    const double minRow = kRowPerLine * TextMetrics::lineHeight(t.fontName(), t.fontSize() / z, true);
    // Measured in zoom-1 units, so the preview at any zoom and the printer break pages alike; the
    // row height is scaled back up below.
    const EvaluationLayout l = layout(int(rows_.size()), tableHeight / z, minRow);
    setPageCount(l.pages);
    const double rh = l.rowHeight * z;
    g.rowHeight = rh;
    // Twelve equal columns: the name over the first four, then eight value columns.
    g.columnWidth = (right - g.marginLeft) / 12.0;
    const double cw = g.columnWidth;

    // The grid: the two heading rows as a band, row lines, the name field over
    // columns 1 to 4 and eight value columns.
    t.fillRect(QRectF(QPointF(g.marginLeft, g.marginTop), QPointF(right, g.marginTop + 2 * rh)), kBand);
    const double top = std::round(g.marginTop);
    // Rounded steps of at least 1, so the loops always advance. Lines stop 100 twips (at zoom)
    // above the bottom, where the closing rectangle draws the edge.
    const double step = std::max(1.0, std::round(rh));
    for (double y = top; y <= bottom - 100 * z; y += step) t.line(g.marginLeft, y, right, y);
    const double left = std::round(g.marginLeft);
    const double colStep = std::max(1.0, std::round(cw));
    // k goes 0, 4, 5, ..., so no lines cross the name field. The vertical lines start below the
    // title row.
    for (int k = 0; left + k * colStep <= right - 100 * z; k = (k == 0 ? 4 : k + 1))
        t.line(left + k * colStep, g.marginTop + rh, left + k * colStep, bottom);
    t.rectangle(QRectF(QPointF(g.marginLeft, g.marginTop), QPointF(right, bottom)));

    enum class Align { Left, Right, Centre };
    // field 0: the name field; 1 ... 8: the value fields.
    auto cell = [&](int row, int field, Align align, const QString& text) {
        // Value field f begins at column 3 + f: field 1 at column 4, field 8 at column 11.
        const double x = field == 0 ? g.marginLeft : g.marginLeft + (3 + field) * cw;
        const double w = field == 0 ? 2 * cw : cw;
        const double tw = t.textWidth(text);
        double at = x + 3 * px;
        if (align == Align::Right) at = x + w - tw - 3 * px;
        if (align == Align::Centre) at = x + (w - tw) / 2.0;
        t.moveTo(at, g.marginTop + row * rh + (rh - t.textHeight(text)) / 2.0);
        t.print(text);
    };

    cell(0, 0, Align::Left, title_);
    if (l.pages > 1) {
        const QString label = pageLabel();
        t.moveTo(right - t.textWidth(label) - 3 * px, g.marginTop + (rh - t.textHeight(label)) / 2.0);
        t.print(label);
    }
    cell(1, 0, Align::Left, fitText(t, QStringLiteral("Name, Vorname"), 4 * cw));
    static const char* const kHeadings[] = {"G/Min", "U/Min", "E/Min", "G/h60", "U/h60", "G/h45", "U/h45", "V"};
    for (int k = 0; k < 8; ++k) cell(1, k + 1, Align::Centre, QLatin1String(kHeadings[k]));

    // Only this page's rows get their totals computed, so a page costs one read per pupil shown.
    const int first = (currentPage() - 1) * l.pupilsPerPage;
    const int last = std::min(int(rows_.size()), first + l.pupilsPerPage);
    computeTotals(first, last);
    for (int i = first; i < last; ++i) {
        const EvaluationRow& r = rows_[size_t(i)];
        // Pupil rows start under the two heading rows.
        const int row = i - first + 2;
        cell(row, 0, Align::Left, fitText(t, r.name, 4 * cw));
        const QStringList values = r.valueTexts();
        for (int k = 0; k < 8; ++k) cell(row, k + 1, Align::Right, values[k]);
    }

    // The period line in the top margin, the legend under the table.
    t.moveTo(g.marginLeft, g.marginTop - rh);
    t.print(periodLine_);
    // The font is saved so the legend can be drawn at two thirds of the size and not bold, then
    // restored.
    const bool bold = t.bold();
    const double size = t.fontSize();
    t.setBold(false);
    t.setFontSize(size * 2.0 / 3.0);
    t.moveTo(g.marginLeft, bottom + 0.3 * rh);
    t.print(QString::fromUtf8(kEvaluationLegend));
    t.setFontSize(size);
    t.setBold(bold);
}

}  // namespace quorvan::print
