#pragma once

// A new stick whose owner is set up (texts scrambled as in use), with helpers to
// write rows in their stored form, to write files and to read pupils back plain.

#include "core/AppContext.h"
#include "QtPrinters.h"
#include "TestStick.h"

#include <QByteArray>
#include <QDate>

#include <gtest/gtest.h>

#include <vector>

namespace quorvan::test {

// A pupil as the teacher sees it: plain texts and the names of its references.
struct PlainPupil {
    QString name, vorname, mw, klasse, betrieb, beruf, bemerkung, email;
    QDate geburtsdatum;
    bool operator==(const PlainPupil&) const = default;
};
void PrintTo(const PlainPupil& p, std::ostream* os);

class ExchangeFixture : public ::testing::Test {
protected:
    void SetUp() override { establishOwner(ctx(), QStringLiteral("geheim")); }
    AppContext& ctx() { return *stick.ctx; }

    int addClass(const QString& name);
    int addOccupation(const QString& name);
    int addFirm(const QString& name, const QString& ort = QStringLiteral("Köln"));
    int addPupil(const QString& name, const QString& first, int classId, int firmId, int occupationId,
                 const QDate& birthday = QDate(2005, 5, 17));

    // Writes the bytes into a file of the stick's folder and returns its path.
    QString writeFile(const QString& name, const QByteArray& bytes);
    QByteArray readFile(const QString& path);
    int count(const QString& table);
    // The plain names of a table's records, sorted.
    QStringList names(const QString& table);
    // All pupils, sorted by name and first name.
    std::vector<PlainPupil> pupils();

    TestStick stick;
};

// Reads the same kind of data from any context.
std::vector<PlainPupil> plainPupils(AppContext& ctx);
QStringList plainNames(AppContext& ctx, const QString& table);

}  // namespace quorvan::test
