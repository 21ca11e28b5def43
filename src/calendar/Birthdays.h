#pragma once

// Birthdays of the pupils: the day a birthday falls on in a year, the pupils the
// reminder announces around today, and what a greeting window shows.

#include <QDate>
#include <QString>

#include <array>
#include <vector>

namespace quorvan {
class AppContext;
}

namespace quorvan::calendar {

// The birthday in the year: day and month of birth. A birthday on 29 February
// falls on 28 February in a year without that day.
QDate birthdayInYear(const QDate& born, int year);

// The birthday the reminder counts today: this year's; but in January a
// December birthday counts in the previous year and in December a January
// birthday in the next one.
QDate birthdayNear(const QDate& born, const QDate& today);

// Whether a stored date of birth is given (not empty and not the zero date).
bool isBirthDateGiven(const QDate& born);

// The announcement window from the settings "TageVorGeburtstag" and
// "TageNachGeburtstag" (each 0 when empty or missing).
struct AnnouncementWindow {
    int daysBefore = 0;
    int daysAfter = 0;
};
AnnouncementWindow readAnnouncementWindow(AppContext& ctx);

// The pupils whose birthday lies from today - daysAfter to today + daysBefore,
// in table order.
std::vector<int> pupilsToAnnounce(AppContext& ctx, const QDate& today);

// The sentence for a birthday d days away (negative: past): "hat heute
// Geburtstag!", "hatte vor 3 Tagen Geburtstag!", ...
QString birthdaySentence(int days);

// The digits of an age as the greeting shows them: hundreds, tens and ones,
// -1 where no digit is shown (the ones always are).
std::array<int, 3> ageDigits(int age);

// What the greeting window of one pupil shows.
struct BirthdayGreeting {
    bool found = false;
    QString nameLine;   // " Vorname Name hat morgen Geburtstag!"
    QString dateText;   // "dd.mm.yyyy"
    int age = 0;        // shown when > 0
    std::array<int, 3> digits{-1, -1, -1};
    QString photoPath;  // empty when no photo is found
};
BirthdayGreeting birthdayGreeting(AppContext& ctx, int pupilId, const QDate& today);

// The file of a pupil's photo: the part of the stored name after its last
// separator, in the folder "Bilder" beside the program (letter case of the
// name aside); empty when there is none.
QString photoFile(AppContext& ctx, const QString& picture);

}  // namespace quorvan::calendar
