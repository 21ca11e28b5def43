// Serial letters for the whole big school: 1,800 letters from a 100 KB .DOC
// template, against the floor of copying the template 1,800 times. Argument
// disk 0 writes into a memory file system (the program's own cost), disk 1 into
// the temporary folder on disk (bound by the disk, and each letter is flushed
// to it before it gets its name).

#include "BenchSupport.h"

#include "core/DataAccess.h"
#include "core/Recordset.h"
#include "masterdata/letters/SerialLetters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

using namespace quorvan;
using namespace quorvan::bench;
using namespace quorvan::letters;

namespace {

constexpr int kTemplateBytes = 100 * 1024;

// A template the size of a real .DOC letter: binary parts around UTF-16LE text
// with ten placeholders.
QByteArray makeTemplate()
{
    QByteArray t;
    t.reserve(kTemplateBytes);
    quint32 x = 12345;
    auto binary = [&](int n) {
        for (int i = 0; i < n; ++i) {
            x = x * 1103515245u + 12345u;
            t.append(char((x >> 16) & 0xFF));
        }
    };
    binary(20000);
    const QString text = QStringLiteral(
        "##Anrede   #\r##Name                    # ##Vorname              #\r##Klasse  #\r"
        "##Betrieb                                #\r##Ort                 #\r##Datum   #\r"
        "Sehr geehrte Damen und Herren, die Ausbildung im Beruf ##Beruf                       # "
        "bei ##Ausbilder                 # ... ##Text                                          #\r");
    for (int r = 0; r < 20; ++r)
        for (QChar c : (r == 0 ? text : QStringLiteral("Fülltext eines Briefes ohne Platzhalter, Zeile für Zeile.\r"))) {
            t.append(char(c.unicode() & 0xFF));
            t.append(char(c.unicode() >> 8));
        }
    binary(kTemplateBytes - int(t.size()));
    return t;
}

const QStringList kRowValues = {QStringLiteral("Frau"),          QStringLiteral("*Schüler.Name"),
                                QStringLiteral("*Schüler.Vorname"), QStringLiteral("*Klasse.Name"),
                                QStringLiteral("*Betrieb.Name"),  QStringLiteral("*Betrieb.Ort"),
                                QStringLiteral("*Heute"),         QStringLiteral("*Beruf.Name"),
                                QStringLiteral("*Betrieb.Ausbilder"), QStringLiteral("Bitte beachten Sie den Termin.")};

QString folderFor(bool disk)
{
    if (!disk && QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        return QStringLiteral("/dev/shm/quorvan-letters-XXXXXX");
    return QDir::tempPath() + QStringLiteral("/quorvan-letters-XXXXXX");
}

struct SerialSetup {
    explicit SerialSetup(bool disk) : dir(folderFor(disk)), ctx(openBigSchool()), serial(*ctx)
    {
        tpl = dir.filePath(QStringLiteral("Einladung.doc"));
        QFile f(tpl);
        f.open(QIODevice::WriteOnly);
        f.write(makeTemplate());
        f.close();
        serial.loadTemplate(tpl, Markers{}, nullptr);
        // The letters' names, for the copies.
        Recordset rs(ctx->db, QStringLiteral("SELECT Name, Vorname FROM t_Schüler"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            targets << serial.letterPath(ctx->scrambler.fieldText(rs, 0), ctx->scrambler.fieldText(rs, 1));
    }
    void letters() { benchmark::DoNotOptimize(serial.makeLetters(PupilGroup{}, kRowValues, Markers{})); }
    void copies()
    {
        for (const QString& t : targets) {
            QFile::remove(t);
            QFile::copy(tpl, t);
        }
    }

    QTemporaryDir dir;
    std::unique_ptr<AppContext> ctx;
    SerialLetters serial;
    QString tpl;
    QStringList targets;
};

}  // namespace

static void BM_SerialLetters1800(benchmark::State& state)
{
    SerialSetup s(state.range(0) != 0);
    if (s.serial.rowNames().size() != kRowValues.size()) state.SkipWithError("template rows");
    for (auto _ : state) s.letters();
    state.counters["letters"] = double(s.targets.size());
    // Each median starts with nothing left to write from the runs before.
    const int runs = state.range(0) != 0 ? 3 : 5;
    ::sync();
    const double lettersMs = medianMs([&] { s.letters(); }, runs);
    ::sync();
    const double copiesMs = medianMs([&] { s.copies(); }, runs);
    reportFloor(state, lettersMs, copiesMs);
}
BENCHMARK(BM_SerialLetters1800)->ArgName("disk")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

static void BM_CopyTemplate1800(benchmark::State& state)
{
    SerialSetup s(state.range(0) != 0);
    ::sync();
    for (auto _ : state) s.copies();
    state.counters["letters"] = double(s.targets.size());
}
BENCHMARK(BM_CopyTemplate1800)->ArgName("disk")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
