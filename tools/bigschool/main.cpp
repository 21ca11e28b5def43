// quorvan-bigschool [--size N] FOLDER: writes the big-school benchmark database
// into FOLDER, every count multiplied by N (default 1).
#include "BigSchool.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int factor = 1;
    int arg = 1;
    // --size is recognised only as the first argument with a value after it; atoi gives 0 for a
    // non-number, which the range check rejects.
    if (argc > 2 && std::strcmp(argv[1], "--size") == 0) {
        factor = std::atoi(argv[2]);
        arg = 3;
    }
    // Exactly one folder must follow: "--size 10 DIR" has argc 4 and arg 3. Usage errors exit 2,
    // generation failures exit 1.
    if (argc != arg + 1 || factor < 1 || factor > 100) {
        std::fprintf(stderr, "usage: quorvan-bigschool [--size N] FOLDER   (N from 1 to 100)\n");
        return 2;
    }
    try {
        quorvan::writeBigSchool(QString::fromLocal8Bit(argv[arg]), quorvan::BigSchoolSize::times(factor));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvan-bigschool: %s\n", e.what());
        return 1;
    }
    std::printf("%s/IAS.XLS written, size %d (password %s)\n", argv[arg], factor,
                qPrintable(quorvan::kBigSchoolPassword));
    return 0;
}
