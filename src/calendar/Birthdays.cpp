/*
 * Works out pupils' birthdays against today. birthdayInYear places the day in a year, birthdayNear
 * picks the year across a year boundary, and pupilsToAnnounce filters the pupil table by a window
 * read from the Program settings. birthdayGreeting assembles name, sentence, age digits and photo
 * path for one pupil.
 */
#include "calendar/Birthdays.h"

#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/Recordset.h"

#include <QDir>

namespace quorvan::calendar {

QDate birthdayInYear(const QDate& born, int year)
{
    // An invalid birth date gives an invalid result; 29 February 2012 with the year 2023 gives 28
    // February 2023.
    if (!born.isValid()) return QDate();
    if (born.month() == 2 && born.day() == 29 && !QDate::isLeapYear(year)) return QDate(year, 2, 28);
    return QDate(year, born.month(), born.day());
}

QDate birthdayNear(const QDate& born, const QDate& today)
{
    int year = today.year();
    // Example: today 5 January 2024 and born 28 December 2010 give 28 December 2023, eight days
    // back.
    if (today.month() == 1 && born.month() == 12) --year;
    if (today.month() == 12 && born.month() == 1) ++year;
    return birthdayInYear(born, year);
}

bool isBirthDateGiven(const QDate& born)
{
    // The zero date of the stored format stands for "not given".
    return born.isValid() && born != QDate(1899, 12, 30);
}

AnnouncementWindow readAnnouncementWindow(AppContext& ctx)
{
    // Each setting is clamped to -3660..3660 days before the cast, so 5000 reads as 3660 and -5000
    // as -3660.
    auto days = [&ctx](const char* key) {
        const double v = readNumber(ctx.settings.read(QStringLiteral("Program"), QLatin1String(key)).trimmed());
        return v > 3660 ? 3660 : v < -3660 ? -3660 : int(v);
    };
    return {days("TageVorGeburtstag"), days("TageNachGeburtstag")};
}

std::vector<int> pupilsToAnnounce(AppContext& ctx, const QDate& today)
{
    const AnnouncementWindow w = readAnnouncementWindow(ctx);
    // Example: daysBefore 3 and daysAfter 1 on 10 May give the window 9 to 13 May, both ends
    // included.
    const QDate from = today.addDays(-w.daysAfter);
    const QDate to = today.addDays(w.daysBefore);
    std::vector<int> ids;
    Recordset rs(ctx.db, QStringLiteral("SELECT ID, Geburtsdatum FROM t_") + Tables::Schueler);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QVariant v = rs.value(1);
        if (v.isNull()) continue;
        const QDate born = v.toDate();
        if (!isBirthDateGiven(born)) continue;
        const QDate b = birthdayNear(born, today);
        if (b >= from && b <= to) ids.push_back(rs.value(0).toInt());
    }
    return ids;
}

QString birthdaySentence(int d)
{
    QString s;
    switch (d) {
    case 0: s = QStringLiteral("hat heute"); break;
    case 1: s = QStringLiteral("hat morgen"); break;
    case 2: s = QStringLiteral("hat übermorgen"); break;
    case -1: s = QStringLiteral("hatte gestern"); break;
    case -2: s = QStringLiteral("hatte vorgestern"); break;
    default:
        // Beyond two days either way the count is spelt out: 5 gives "hat in 5 Tagen", -4 gives
        // "hatte vor 4 Tagen".
        s = d >= 3 ? QStringLiteral("hat in ") + QString::number(d) + QStringLiteral(" Tagen")
                   : QStringLiteral("hatte vor ") + QString::number(-d) + QStringLiteral(" Tagen");
        break;
    }
    return s + QStringLiteral(" Geburtstag!");
}

std::array<int, 3> ageDigits(int age)
{
    // Example: 7 gives {-1, -1, 7}, 12 gives {-1, 1, 2} and 105 gives {1, 0, 5}; only the last
    // three digits count.
    const int h = (age % 1000) / 100;
    const int t = (age % 100) / 10;
    const int o = age % 10;
    return {h > 0 ? h : -1, h > 0 || t > 0 ? t : -1, o};
}

QString photoFile(AppContext& ctx, const QString& picture)
{
    const QString name = fileNameOfPath(picture.trimmed());
    // An empty name, "." or ".." finds no photo; an exact file name wins before a case-insensitive
    // search of the folder.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return QString();
    const QDir dir(ctx.folder(QStringLiteral("Bilder")));
    if (dir.exists(name)) return dir.filePath(name);
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return QString();
}

BirthdayGreeting birthdayGreeting(AppContext& ctx, int pupilId, const QDate& today)
{
    BirthdayGreeting g;
    Recordset rs(ctx.db, QStringLiteral("SELECT ID, Name, Vorname, Geburtsdatum, Picture FROM t_") + Tables::Schueler +
                             QStringLiteral(" WHERE ID = ") + QString::number(pupilId));
    if (rs.empty()) return g;
    g.found = true;
    g.nameLine = QLatin1Char(' ') + ctx.scrambler.fieldText(rs, 2).trimmed() + QLatin1Char(' ') +
                 ctx.scrambler.fieldText(rs, 1).trimmed();
    const QDate born = rs.value(3).isNull() ? QDate() : rs.value(3).toDate();
    if (born.isValid()) {
        g.dateText = born.toString(QStringLiteral("dd.MM.yyyy"));
        // The age is adjusted as birthdayNear adjusts its year: today 2 January 2024 and born 30
        // December 2014 give age 9, birthday 30 December 2023 and "hatte vor 3 Tagen Geburtstag!".
        int age = today.year() - born.year();
        if (age > 0) {
            if (today.month() == 1 && born.month() == 12) --age;
            if (today.month() == 12 && born.month() == 1) ++age;
            const QDate b = birthdayInYear(born, born.year() + age);
            g.nameLine += QLatin1Char(' ') + birthdaySentence(int(today.daysTo(b)));
            g.age = age;
            g.digits = ageDigits(age);
        }
    }
    g.photoPath = photoFile(ctx, rs.value(4).toString());
    return g;
}

}  // namespace quorvan::calendar
