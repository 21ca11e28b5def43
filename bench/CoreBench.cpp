/*
 * Times single-field scrambling and unscrambling, reading the pupil name list, and saving an
 * absence with its undo entry on the big school. The last two are reported against floors written
 * here with prepared statements. The absence case writes into a private copy from
 * openBigSchoolCopy, so the cases after it read the data unchanged.
 */
#include "BenchSupport.h"
#include "core/DataAccess.h"
#include "core/Recordset.h"

#include <algorithm>

using namespace quorvan;
using namespace quorvan::bench;

static void BM_ScrambleField(benchmark::State& state)
{
    auto ctx = openBigSchool();
    const QString text = QStringLiteral("Müller-Lüdenscheidt, Hauptstraße 12");
    for (auto _ : state) benchmark::DoNotOptimize(ctx->scrambler.scramble(text));
    // Setting items per iteration makes the report show fields per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScrambleField);

static void BM_UnscrambleField(benchmark::State& state)
{
    auto ctx = openBigSchool();
    // The stored text is built once, outside the loop, so only unscrambling is timed.
    const QString stored = ctx->scrambler.scramble(QStringLiteral("Müller-Lüdenscheidt, Hauptstraße 12"));
    for (auto _ : state) benchmark::DoNotOptimize(ctx->scrambler.unscramble(stored));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UnscrambleField);

// The floor: one pass of one prepared statement, unscrambling and a sort.
static void readNameListFloor(AppContext& ctx)
{
    // An entry holds the pupil's ID, a "Name, Vorname" caption and the image that pupilImage
    // derives from MW.
    struct E {
        int id;
        QString caption;
        int image;
    };
    std::vector<E> list;
    // Reserving room in advance keeps reallocations out of the timed floor.
    list.reserve(2000);
    Statement st = ctx.db.prepare(QStringLiteral("SELECT ID, Name, Vorname, MW FROM \"t_Schüler\""));
    while (st.step()) {
        list.push_back({int(st.columnInt(0)),
                        ctx.scrambler.unscramble(st.columnText(1)) + QStringLiteral(", ") +
                            ctx.scrambler.unscramble(st.columnText(2)),
                        pupilImage(st.columnText(3))});
    }
    // The sort ignores case and is stable, so captions that are equal keep their read order.
    std::stable_sort(list.begin(), list.end(),
                     [](const E& a, const E& b) { return a.caption.compare(b.caption, Qt::CaseInsensitive) < 0; });
    benchmark::DoNotOptimize(list);
}

static void BM_ReadNameListAllPupils(benchmark::State& state)
{
    auto ctx = openBigSchool();
    for (auto _ : state) benchmark::DoNotOptimize(readNameList(ctx->db, ctx->scrambler, Tables::Schueler, QString()));
    // The loop above gives the benchmark time, while the ratio uses separate medians of the same
    // call and of the floor.
    reportFloor(state, medianMs([&] { readNameList(ctx->db, ctx->scrambler, Tables::Schueler, QString()); }),
                medianMs([&] { readNameListFloor(*ctx); }));
}
BENCHMARK(BM_ReadNameListAllPupils)->Unit(benchmark::kMillisecond);

// An absence saved the way the absence dialog saves it: one transaction with
// BeginSave, the undo entry, the fields and the update.
static void BM_AbsenceSaveWithUndo(benchmark::State& state)
{
    // Its own copy: the absences it adds stay out of the cases that follow.
    const auto copy = openBigSchoolCopy();
    auto& ctx = copy->ctx;
    // day is shared by save and floor and grows on every call, so no two calls use the same date.
    // For example, the 15th call gets 2030-01-15, and the floor continues from the last date the
    // case used.
    int day = 0;
    auto save = [&] {
        const QDate d = QDate(2030, 1, 1).addDays(day++);
        Database::Transaction tx(ctx->db);
        Recordset rs(ctx->db, QStringLiteral("SELECT * FROM t_Gefehlt WHERE SchülerID = 17 AND Datum = ") + sqlDateLiteral(d));
        // beginSave sees the recordset before any field is set, as the dialog calls it.
        ctx->undo.beginSave(rs);
        rs.setValue(QStringLiteral("SchülerID"), 17);
        rs.setValue(QStringLiteral("Datum"), d);
        rs.setValue(QStringLiteral("AnfAnzahl"), 15);
        rs.setValue(QStringLiteral("AnfEntschuldigt"), 1);
        rs.setValue(QStringLiteral("AnfFehlGrundID"), 4);
        rs.update();
        tx.commit();
    };
    auto floor = [&] {
        const QDate d = QDate(2030, 1, 1).addDays(day++);
        Database::Transaction tx(ctx->db);
        // Only the lookup is timed; its result is not used.
        Statement find = ctx->db.prepare(QStringLiteral("SELECT rowid FROM \"t_Gefehlt\" WHERE \"SchülerID\" = ? AND Datum = ?"));
        find.bind(1, 17);
        find.bind(2, d);
        find.step();
        // max(ID) + 1 serves both as the new absence ID and as the log entry's tID.
        Statement id = ctx->db.prepare(QStringLiteral("SELECT max(ID) FROM \"t_Gefehlt\""));
        id.step();
        // coalesce makes the first log ID 1 when t_LOG is empty.
        ctx->db.executeRaw(QStringLiteral("INSERT INTO t_LOG (ID, LFD, KZ, Tabelle, tID, Text, TimeStamp) VALUES "
                                          "((SELECT coalesce(max(ID),0)+1 FROM t_LOG), 0, 1, 'Gefehlt', ?, '', ?)"),
                           {id.columnInt(0) + 1, QDateTime(d, QTime(8, 0))});
        ctx->db.executeRaw(QStringLiteral("INSERT INTO \"t_Gefehlt\" (ID, \"SchülerID\", Datum, AnfAnzahl, AnfEntschuldigt, "
                                          "AnfFehlGrundID) VALUES (?, 17, ?, 15, 1, 4)"),
                           {id.columnInt(0) + 1, d});
        tx.commit();
    };
    for (auto _ : state) save();
    reportFloor(state, medianMs(save), medianMs(floor));
}
BENCHMARK(BM_AbsenceSaveWithUndo)->Unit(benchmark::kMillisecond);
