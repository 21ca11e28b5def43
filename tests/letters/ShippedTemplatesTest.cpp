// The templates that come with the stick: each kind holds the placeholders of
// its letter in a form the engine finds, and every placeholder names a value
// the letter's record has.

#include "LetterSeed.h"
#include "TestStick.h"

#include "core/DataAccess.h"
#include "core/Recordset.h"
#include "masterdata/letters/DocTemplate.h"
#include "masterdata/letters/LetterTemplate.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace quorvan;
using namespace quorvan::letters;
using namespace quorvan::test;

namespace {

const QString kTemplates = QStringLiteral(QUORVAN_TEMPLATES_DIR);

struct Shipped {
    const char* name;  // base name
    QStringList placeholders;
    bool pupilOnly;  // a template of the pupil menu; Brief.Doc serves firm letters too
};

const Shipped kShipped[] = {
    {"Brief", {"Name", "Strasse", "PLZ", "Ort", "DatumHeute"}, false},
    {"Fehlzeiten an den Betrieb",
     {"Betrieb", "Betrieb.Ausbilder", "Betrieb.Strasse", "Betrieb.PLZ", "Betrieb.Ort", "DatumHeute", "Name", "Name",
      "Klasse", "Beruf"},
     true},
    {"Einladung zum Elternabend",
     {"Name", "Strasse", "PLZ", "Ort", "DatumHeute", "Klasse", "Klasse", "Name"},
     true},
    {"Schulbescheinigung",
     {"DatumHeute", "Name", "Geburtsdatum", "Strasse", "PLZ", "Ort", "Klasse", "Beruf", "Betrieb"},
     true},
};

// The three files of a shipped letter: the .DOC and the .odt and .docx.
QStringList filesOf(const Shipped& s)
{
    const QString name = QString::fromUtf8(s.name);
    const QString more = kTemplates + QStringLiteral("/Vorlagen/Weitere Formate/") + name;
    QString doc = kTemplates + QStringLiteral("/Vorlagen/") + name + QStringLiteral(".doc");
    if (name == QLatin1String("Brief")) doc = kTemplates + QStringLiteral("/Brief.Doc");
    return {doc, more + QStringLiteral(".odt"), more + QStringLiteral(".docx")};
}

}  // namespace

TEST(ShippedTemplates, EveryKindHoldsThePlaceholdersTheEngineFinds)
{
    const TemplateKind kinds[] = {TemplateKind::Bytes, TemplateKind::OpenDocument, TemplateKind::OfficeOpenXml};
    for (const auto& s : kShipped) {
        const QStringList files = filesOf(s);
        for (int k = 0; k < 3; ++k) {
            QString error;
            const auto t = LetterTemplate::load(files[k], Markers{}, &error);
            ASSERT_TRUE(t) << error.toStdString();
            EXPECT_EQ(t->kind(), kinds[k]) << files[k].toStdString();
            EXPECT_EQ(t->placeholderNames(), s.placeholders) << files[k].toStdString();
        }
        // LibreOffice writes the text of a .DOC as UTF-16LE; a letter keeps the file's length.
        const QByteArray doc = readFile(files[0]);
        const DocTemplate t(doc, Markers{});
        for (const auto& p : t.placeholders()) EXPECT_TRUE(p.wide) << s.name;
        const auto letter = t.render([](int, const QString&) { return std::optional<QString>(QStringLiteral("Wert")); },
                                     nullptr);
        EXPECT_EQ(letter->size(), doc.size());
    }
    QStringList menu = QDir(kTemplates + QStringLiteral("/Vorlagen")).entryList(QDir::Files);
    menu.sort();
    EXPECT_EQ(menu, (QStringList{"Einladung zum Elternabend.doc", "Fehlzeiten an den Betrieb.doc",
                                 "Schulbescheinigung.doc"}));
}

TEST(ShippedTemplates, EveryPlaceholderNamesAValueOfTheRecord)
{
    TestStick stick;
    auto& c = *stick.ctx;
    const LetterSchool school = seedLetterSchool(c);
    Recordset pupil(c.db, selectByIdSql(Tables::Schueler) + QString::number(school.anna));
    Recordset firm(c.db, selectByIdSql(Tables::Betrieb) + QString::number(school.firm));
    for (const auto& s : kShipped) {
        for (const QString& name : s.placeholders) {
            EXPECT_FALSE(resolveMarker(c.db, c.scrambler, c.today(), pupil, QStringLiteral("S"), name).isEmpty())
                << s.name << " " << name.toStdString();
            if (!s.pupilOnly) {
                EXPECT_FALSE(resolveMarker(c.db, c.scrambler, c.today(), firm, QStringLiteral("B"), name).isEmpty())
                    << s.name << " " << name.toStdString();
            }
        }
    }
}
