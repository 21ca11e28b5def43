#pragma once

// Rows for the master-data tests, written straight into the tables.

#include "core/AppContext.h"

#include <QDate>
#include <QString>

namespace quorvan::test {

// The four category tables by their held names.
inline const QString kKlasse = QStringLiteral("Klasse");
inline const QString kSchueler = QStringLiteral("Schüler");
inline const QString kBetrieb = QStringLiteral("Betrieb");
inline const QString kBeruf = QStringLiteral("Beruf");

int seedClass(AppContext& c, const QString& name, const QDate& first = QDate(2024, 8, 1),
              const QDate& last = QDate(2025, 7, 31), int monday = 6);
int seedOccupation(AppContext& c, const QString& name);
int seedFirm(AppContext& c, const QString& name, const QString& email = QString());
// The class "E1A", the occupation "Koch" and the firm "Zange AG" most cases put their pupils in.
struct SeededReferences {
    int klasse = 0;
    int occupation = 0;
    int firm = 0;
};
SeededReferences seedReferences(AppContext& c);
int seedPupil(AppContext& c, const QString& name, const QString& first, const QString& mw, int classId, int firmId,
              int occupationId, const QDate& birthday = QDate());

}  // namespace quorvan::test
