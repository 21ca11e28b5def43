#pragma once

// A small school for the letter tests: one class, firm, occupation and pupil
// with every field a letter template uses.

#include "core/AppContext.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace quorvan::test {

struct LetterSchool {
    int klasse = 0;
    int firm = 0;
    int beruf = 0;
    int anna = 0;  // Anna Meier of class FI23A, trained by Hansa Logistik GmbH
};

LetterSchool seedLetterSchool(AppContext& c);

// Sets fields of a row; texts of width-50 fields are stored scrambled.
void setFields(AppContext& c, const QString& table, int id, const std::vector<std::pair<QString, QVariant>>& fields);

// A text as the .DOC templates hold it: one Windows-1252 byte per character.
QByteArray cp1252(const QString& s);

}  // namespace quorvan::test
