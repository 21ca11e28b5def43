/*
 * Tests how absence amounts are parsed, how the reason list is read from t_FehlGrund, and how
 * absence records are saved, read and deleted against the calendar fixture's database. The
 * AbsenceDb fixture builds a late-arrival input for pupil 1 on 12 March 2024 and counts the rows
 * of a pupil's day. Each test goes through saveAbsence or deleteAbsence, then checks the rows with
 * findAbsence or readAbsencesOfPupil, the messages the platform recorded, the undo caption and
 * undoLast.
 */
#include "calendar/AbsenceReasons.h"
#include "calendar/AbsenceRecord.h"
#include "CalendarFixture.h"
#include "core/DataAccess.h"
#include "core/Recordset.h"

#include <gtest/gtest.h>

using namespace quorvan::calendar;

namespace quorvan {
namespace {

// Blank text counts as Ok with value 0, and spaces around the digits and leading zeros are
// accepted. "-0" is Ok, but "-5" is Negative and still hands back -5. Anything else is NotANumber
// with 0, including 99999999999, which does not fit in an int.
TEST(AmountParse, DigitsOnly)
{
    struct Case {
        const char* text;
        AmountParse result;
        int value;
    } cases[] = {
        {"", AmountParse::Ok, 0},         {"  ", AmountParse::Ok, 0},        {"15", AmountParse::Ok, 15},
        {" 7 ", AmountParse::Ok, 7},      {"007", AmountParse::Ok, 7},       {"-0", AmountParse::Ok, 0},
        {"-5", AmountParse::Negative, -5}, {"abc", AmountParse::NotANumber, 0}, {"12a", AmountParse::NotANumber, 0},
        {"1.5", AmountParse::NotANumber, 0}, {"1 5", AmountParse::NotANumber, 0}, {"--1", AmountParse::NotANumber, 0},
        {"99999999999", AmountParse::NotANumber, 0},
    };
    for (const auto& c : cases) {
        // Starting at -1 proves that parseAmount writes the value in every case, even NotANumber,
        // where it writes 0.
        int v = -1;
        EXPECT_EQ(parseAmount(QString::fromUtf8(c.text), &v), c.result) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

class AbsenceDb : public test::CalendarFixture {
protected:
    // Only the late-arrival side gets an amount, given as text as the dialog would pass it. Both
    // sides use reason 4 and every other field keeps its default.
    AbsenceInput lateArrival(int amount)
    {
        AbsenceInput in;
        in.pupilId = 1;
        in.day = QDate(2024, 3, 12);
        in.anfAmountText = QString::number(amount);
        in.anfReasonId = 4;
        in.endReasonId = 4;
        return in;
    }
    // Counts every row of the pupil's day, not just the first, so a second record on the same day
    // shows up as 2.
    int rows(int pupil, const QDate& day) { return countRows(absenceOfDaySql(pupil, day)); }
};

TEST_F(AbsenceDb, ReasonListInIdOrder)
{
    // at() takes 1-based positions: with 7 reasons, 0 and 8 give null. positionOf and codeOf give
    // 0 and empty text for an unknown id.
    ReasonList& list = ctx().service<ReasonList>();
    list.loadReasonList();
    ASSERT_EQ(list.count(), 7);
    EXPECT_EQ(list.at(4)->name, QStringLiteral("Krankheit"));
    EXPECT_EQ(list.at(4)->code, QStringLiteral("K"));
    EXPECT_EQ(list.at(0), nullptr);
    EXPECT_EQ(list.at(8), nullptr);
    EXPECT_EQ(list.positionOf(7), 7);
    EXPECT_EQ(list.positionOf(99), 0);
    EXPECT_EQ(list.codeOf(7), QStringLiteral("U"));
    EXPECT_EQ(list.codeOf(99), QString());
    // Empty fields read as empty text and 0.
    ctx().db.execute(QStringLiteral("UPDATE t_FehlGrund SET KZ = NULL, Bemerkung = NULL, Entschuldigt = NULL WHERE ID = 2"));
    // The NULL update only shows after a reload, because the list keeps what it read before.
    list.loadReasonList();
    EXPECT_EQ(list.at(2)->code, QString());
    EXPECT_EQ(list.at(2)->remark, QString());
    EXPECT_EQ(list.at(2)->excused, 0);
}

TEST_F(AbsenceDb, NewThenChangedRecordIsOneRowAndLogged)
{
    // The first save inserts the record. The early-leave amount, left blank, is stored as 0.
    ASSERT_TRUE(saveAbsence(ctx(), lateArrival(15)));
    auto r = findAbsence(ctx().db, 1, QDate(2024, 3, 12));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->anfAmount, 15);
    EXPECT_EQ(r->endAmount, 0);
    EXPECT_EQ(r->anfExcusedOn, QDate(2024, 3, 12));  // not excused: the absence day
    EXPECT_EQ(ctx().undo.caption(), QString::fromUtf8("Rückgängig: Gefehlt Neu"));

    AbsenceInput in = lateArrival(20);
    in.anfExcused = true;
    in.anfExcusedOn = QDate(2024, 3, 14);
    in.endText = QStringLiteral("Bus");
    // A second save for the same pupil and day updates the one row instead of adding another. The
    // early-leave side is not excused, so its date falls back to the absence day.
    ASSERT_TRUE(saveAbsence(ctx(), in));
    EXPECT_EQ(rows(1, QDate(2024, 3, 12)), 1);
    r = findAbsence(ctx().db, 1, QDate(2024, 3, 12));
    EXPECT_EQ(r->anfAmount, 20);
    EXPECT_EQ(r->anfExcusedOn, QDate(2024, 3, 14));
    EXPECT_EQ(r->endExcusedOn, QDate(2024, 3, 12));
    EXPECT_EQ(r->endText, QStringLiteral("Bus"));
    EXPECT_EQ(ctx().undo.caption(), QString::fromUtf8("Rückgängig: Gefehlt Änderung"));
    // Undoing the change brings back the amount from the first save, 15.
    ctx().undo.undoLast();
    EXPECT_EQ(findAbsence(ctx().db, 1, QDate(2024, 3, 12))->anfAmount, 15);
}

TEST_F(AbsenceDb, RefusedAmountsStoreNothing)
{
    // Each case has one refused amount on one side; the other side is valid or blank.
    struct Case {
        const char* anf;
        const char* end;
        const char* message;
    } cases[] = {
        {"-5", "", kMsgNegativeAmount},
        {"3", "-1", kMsgNegativeAmount},
        {"1x", "", kMsgDigitsOnly},
        {"", "abc", kMsgDigitsOnly},
    };
    for (const auto& c : cases) {
        AbsenceInput in = lateArrival(0);
        in.anfAmountText = QString::fromUtf8(c.anf);
        in.endAmountText = QString::fromUtf8(c.end);
        // Cleared for each case, so the count of 1 refers to this save alone.
        stick.platform.messages.clear();
        EXPECT_FALSE(saveAbsence(ctx(), in)) << c.anf << "/" << c.end;
        ASSERT_EQ(stick.platform.messages.size(), 1u);
        EXPECT_EQ(stick.platform.lastMessage(), QString::fromUtf8(c.message));
        EXPECT_EQ(rows(1, in.day), 0);
    }
}

TEST_F(AbsenceDb, MoreThanEightLessonsWarnsAndSaves)
{
    // 9 lessons at arrival and 12 at leaving are both above 8, so each side warns once and the
    // record is still stored.
    AbsenceInput in = lateArrival(9);
    in.anfLessons = true;
    in.endAmountText = QStringLiteral("12");
    in.endLessons = true;
    ASSERT_TRUE(saveAbsence(ctx(), in));
    ASSERT_EQ(stick.platform.messages.size(), 2u);  // once per side
    EXPECT_EQ(stick.platform.lastMessage(), QString::fromUtf8(kMsgMaxLessons));
    EXPECT_EQ(findAbsence(ctx().db, 1, in.day)->anfAmount, 9);
    // Minutes are not limited.
    stick.platform.messages.clear();
    in.anfLessons = in.endLessons = false;
    ASSERT_TRUE(saveAbsence(ctx(), in));
    EXPECT_TRUE(stick.platform.messages.empty());
}

TEST_F(AbsenceDb, DeleteRemovesEveryRecordOfTheDayAndUndoBringsThemBack)
{
    // Records on the 12th and the 13th, then a raw row with ID 9 on the 12th, so that day holds
    // two records.
    ASSERT_TRUE(saveAbsence(ctx(), lateArrival(10)));
    AbsenceInput other = lateArrival(5);
    other.day = QDate(2024, 3, 13);
    ASSERT_TRUE(saveAbsence(ctx(), other));
    // A second record of the same day, as an old database may hold.
    ctx().db.execute(QStringLiteral("INSERT INTO t_Gefehlt (ID, SchülerID, Datum, AnfAnzahl) VALUES (9, 1, ") +
                     sqlDateLiteral(QDate(2024, 3, 12)) + QStringLiteral(", 30)"));

    // Both rows of the 12th go in one step and the 13th is untouched. A second delete finds
    // nothing and returns false.
    EXPECT_TRUE(deleteAbsence(ctx(), 1, QDate(2024, 3, 12)));
    EXPECT_EQ(rows(1, QDate(2024, 3, 12)), 0);
    EXPECT_EQ(rows(1, QDate(2024, 3, 13)), 1);
    EXPECT_EQ(ctx().undo.caption(), QString::fromUtf8("Rückgängig: Gefehlt Löschen"));
    EXPECT_FALSE(deleteAbsence(ctx(), 1, QDate(2024, 3, 12)));

    // After the two undo steps both rows of the 12th are back, and findAbsence yields the saved
    // record (10), not the raw one (30).
    ctx().undo.undoLast();
    ctx().undo.undoLast();
    EXPECT_EQ(rows(1, QDate(2024, 3, 12)), 2);
    EXPECT_EQ(findAbsence(ctx().db, 1, QDate(2024, 3, 12))->anfAmount, 10);
}

TEST_F(AbsenceDb, ReadsAbsencesOfAPupilInDayOrder)
{
    // Saved out of day order, with each amount equal to its day, so list[2].anfAmount == 20 shows
    // that the 20th comes last.
    for (int day : {20, 5, 12}) {
        AbsenceInput in = lateArrival(day);
        in.day = QDate(2024, 3, day);
        ASSERT_TRUE(saveAbsence(ctx(), in));
    }
    const auto list = readAbsencesOfPupil(ctx().db, 1);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].date, QDate(2024, 3, 5));
    EXPECT_EQ(list[2].anfAmount, 20);
    EXPECT_TRUE(readAbsencesOfPupil(ctx().db, 2).empty());
}

}  // namespace
}  // namespace quorvan
