#pragma once

// A reproducible database of a big school for the benchmarks: 60 classes (the
// first with 35 pupils, the others with about 30),
// 1,800 pupils, 400 firms, 80 occupations, 100,000 absence records over three
// school years and 300 calendar entries, scrambled under an owner's key. A size
// factor multiplies every count but the first class's (10: a school district's
// shared file of 18,000 pupils and 1,000,000 absences).

#include <QString>

namespace quorvan {

struct BigSchoolSize {
    int classes = 60;
    int pupils = 1800;
    int firms = 400;
    int occupations = 80;
    int absences = 100000;
    int events = 300;

    // Every count times factor.
    static BigSchoolSize times(int factor)
    {
        BigSchoolSize s;
        for (int* n : {&s.classes, &s.pupils, &s.firms, &s.occupations, &s.absences, &s.events}) *n *= factor;
        return s;
    }
};

class Platform;

// A platform that answers every question with OK or Yes and keeps a fixed clock,
// for the generator and the benchmarks.
Platform& silentPlatform();

inline const QString kBigSchoolPassword = QStringLiteral("Bench2024");

// Writes folder/IAS.XLS (replacing it) with the owner's password kBigSchoolPassword.
void writeBigSchool(const QString& folder, const BigSchoolSize& size = {}, unsigned seed = 20240901);

}  // namespace quorvan
