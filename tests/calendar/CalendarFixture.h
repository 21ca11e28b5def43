#pragma once

// A new stick whose owner is set up, so that width-50 texts are scrambled as in
// use, with helpers to add rows in their stored form.

#include "calendar/AbsenceRecord.h"
#include "core/AppContext.h"
#include "TestStick.h"

#include <gtest/gtest.h>

namespace quorvan::test {

class CalendarFixture : public ::testing::Test {
protected:
    void SetUp() override { establishEncryptedOwner(ctx(), QStringLiteral("geheim")); }
    AppContext& ctx() { return *stick.ctx; }

    int addPupil(const QString& name, const QString& firstName);
    void addHolidayRule(int id, const QString& name, const QString& rule, const QString& states = QStringLiteral(" "),
                        int fromYear = 0, int toYear = 9999, double weight = 1.0);
    int countRows(const QString& sql);

    TestStick stick;
};

}  // namespace quorvan::test
