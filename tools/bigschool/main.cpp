// quorvan-bigschool FOLDER: writes the big-school benchmark database into FOLDER.
#include "BigSchool.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: quorvan-bigschool FOLDER\n");
        return 2;
    }
    try {
        quorvan::writeBigSchool(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvan-bigschool: %s\n", e.what());
        return 1;
    }
    std::printf("%s/IAS.XLS written (password %s)\n", argv[1], qPrintable(quorvan::kBigSchoolPassword));
    return 0;
}
