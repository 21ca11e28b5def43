/*
 * Seeds the shared data for the letter tests and turns texts into template bytes. seedLetterSchool
 * creates a class, an occupation and a firm with a mail address, then one pupil tied to all three.
 * It adds the firm's trainer and the pupil's address and mail through setFields, which edits one
 * row through a Recordset. cp1252 gives the bytes a .DOC template holds.
 */
#include "LetterSeed.h"

#include "Seed.h"
#include "core/DataAccess.h"
#include "core/Recordset.h"
#include "masterdata/letters/PlaceholderScanner.h"

namespace quorvan::test {

void setFields(AppContext& c, const QString& table, int id, const std::vector<std::pair<QString, QVariant>>& fields)
{
    Recordset rs(c.db, selectByIdSql(table) + QString::number(id));
    rs.edit();
    for (const auto& [name, value] : fields) {
        const int i = rs.requiredFieldIndex(name);
        // Width-50 text fields hold their values scrambled, so the value passes through the
        // context's scrambler before it is set. Other fields take the value as given.
        const bool scrambled = rs.fieldInfo(i).isWidth50Text();
        rs.setValue(i, scrambled ? QVariant(c.scrambler.scramble(value.toString())) : value);
    }
    rs.update();
}

LetterSchool seedLetterSchool(AppContext& c)
{
    LetterSchool s;
    s.klasse = seedClass(c, QStringLiteral("FI23A"));
    s.beruf = seedOccupation(c, QStringLiteral("Fachinformatiker"));
    s.firm = seedFirm(c, QStringLiteral("Hansa Logistik GmbH"), QStringLiteral("ausbildung@hansa-logistik.de"));
    setFields(c, kBetrieb, s.firm, {{QStringLiteral("Ausbilder"), QStringLiteral("Herr Brandt")}});
    s.anna = seedPupil(c, QStringLiteral("Meier"), QStringLiteral("Anna"), QStringLiteral("w"), s.klasse, s.firm,
                       s.beruf, QDate(2005, 2, 1));
    setFields(c, kSchueler, s.anna,
              {{QStringLiteral("Strasse"), QStringLiteral("Lindenweg 7")},
               {QStringLiteral("PLZ"), QStringLiteral("28199")},
               {QStringLiteral("Ort"), QStringLiteral("Bremen")},
               {QStringLiteral("eMail"), QStringLiteral("anna.meier@example.org")}});
    return s;
}

QByteArray cp1252(const QString& s)
{
    QByteArray out;
    // Each character becomes the single byte that PlaceholderScanner::cp1252Byte gives, so the
    // test bytes match what the scanner reads and writes.
    for (QChar c : s) out.append(char(letters::PlaceholderScanner::cp1252Byte(c)));
    return out;
}

}  // namespace quorvan::test
