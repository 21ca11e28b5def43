#pragma once

// A new stick whose owner is set up (so names are stored scrambled as in use),
// with helpers to add classes and calendar entries and to read the entries back.

#include "TestStick.h"

#include "core/AppContext.h"
#include "exchange/CalendarPeriod.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace quorvan::exchange {
// Readable periods in test failures.
inline void PrintTo(const CalendarPeriod& p, std::ostream* os)
{
    *os << '"' << p.name.toStdString() << "\" " << p.first.toString(Qt::ISODate).toStdString() << " - "
        << p.last.toString(Qt::ISODate).toStdString();
}
}  // namespace quorvan::exchange

namespace quorvan::test {

class IcalFixture : public ::testing::Test {
protected:
    void SetUp() override { establishEncryptedOwner(ctx(), QStringLiteral("geheim")); }
    AppContext& ctx() { return *stick.ctx; }

    void addClass(int id, const QString& name);
    // A calendar entry in its stored form; amounts in lessons unless said otherwise.
    int addEvent(const QString& name, int classId, const QDate& from, const QDate& to, const QString& text = QString(),
                 int anfAmount = 0, bool anfLessons = true, int endAmount = 0, bool endLessons = true);
    // The general free days (KlassenID 0) in table order, names unscrambled.
    std::vector<exchange::CalendarPeriod> generalFreeDays();
    int countRows(const QString& sql);

    TestStick stick;
};

// The path of a fixture file in tests/exchange/data.
QString icsFixture(const QString& name);

}  // namespace quorvan::test
