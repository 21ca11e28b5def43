// Runs the conversion of the stick in FOLDER and stops for good at a point
// given on the command line, so that a test can kill it there:
//   security_encrypt_child FOLDER PASSWORD FRACTION   (rows done / rows in all)
//   security_encrypt_child FOLDER PASSWORD replace    (copy complete, before it replaces IAS.XLS)
// It prints "PAUSE" when it stops and "DONE" when the conversion went through.
#include "core/AppContext.h"
#include "ScriptedPlatform.h"
#include "security/StickEncryption.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

namespace {

[[noreturn]] void pauseForGood()
{
    std::printf("PAUSE\n");
    std::fflush(stdout);
    for (;;) pause();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString password = QString::fromLocal8Bit(argv[2]);
    const QString at = QString::fromLocal8Bit(argv[3]);
    const bool atReplace = at == QLatin1String("replace");
    const double fraction = atReplace ? -1 : at.toDouble();
    quorvan::test::ScriptedPlatform platform;
    quorvan::AppContext ctx(folder, QStringLiteral("quorvan"), platform);
    try {
        ctx.openDatabase();
        const bool done = quorvan::security::StickEncryption::convert(
            ctx, password,
            [&](qint64 rows, qint64 total) {
                if (fraction >= 0 && rows >= fraction * double(total)) pauseForGood();
                return true;
            },
            [](const quorvan::security::RecoveryCodeSheet&) {},
            [&] {
                if (atReplace) pauseForGood();
            });
        std::printf(done ? "DONE\n" : "STOPPED\n");
    } catch (const std::exception& e) {
        std::printf("ERROR %s\n", e.what());
        return 1;
    }
    return 0;
}
