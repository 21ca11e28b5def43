// Stored texts of an encrypted stick: the cipher's stored form, the scrambler's
// two kinds of stick behind one interface, lookups by stored name, changed
// values, and the encryption of a stick's stored texts.
#include "core/DataAccess.h"
#include "core/FieldCipher.h"
#include "core/Recordset.h"
#include "core/Scrambler.h"
#include "TestStick.h"

#include <gtest/gtest.h>

using namespace quorvan;
using quorvan::test::TestStick;

namespace {

// Builds a name plaintext of exactly kNameBytes bytes whose first ten bytes are fill and the rest
// zero, so calls with different fill give plaintexts of equal length that differ only in content.
QByteArray namePlain(char fill)
{
    QByteArray p(FieldCipher::kNameBytes, '\0');
    for (int i = 0; i < 10; ++i) p[i] = fill;
    return p;
}

// Reads the first column of the first row straight from the database, past the scrambler, so tests
// see the stored form; a query that finds no row gives a null QString.
QString rawText(AppContext& c, const QString& sql)
{
    Statement st = c.db.prepare(sql);
    return st.step() ? st.columnText(0) : QString();
}

// A new stick whose texts were encrypted at the first use, with the reporter
// collecting what it is told.
struct EncryptedStick {
    // The reporter is installed before encryptStoredTexts runs, so messages from the first
    // encryption are collected too; the transaction is committed only after the call returns, and
    // EXPECT_TRUE records a false result without stopping construction.
    EncryptedStick()
    {
        ctx().scrambler.setReporter([this](const QString& m) { reported << m; });
        key = FieldCipher::newKey();
        Database::Transaction tx(ctx().db);
        EXPECT_TRUE(ctx().scrambler.encryptStoredTexts(key));
        tx.commit();
    }
    AppContext& ctx() { return *stick.ctx; }
    // The next start: nothing loaded until the data key is given.
    AppContext& nextRun(bool withKey = true)
    {
        // The reopened context's scrambler gets the reporter again, so messages of the first run
        // and of this one land in the same list.
        AppContext& c = stick.reopen();
        c.scrambler.setReporter([this](const QString& m) { reported << m; });
        // Without setDataKey the reopened stick stays locked; the test for the locked stick passes
        // withKey false for exactly that.
        if (withKey) c.scrambler.setDataKey(key);
        return c;
    }
    TestStick stick;
    // The data key given to encryptStoredTexts and, unless withKey is false, to every later run.
    QByteArray key;
    // Every message the scrambler reported, across the first run and any reopened run, in order.
    QStringList reported;
};

}  // namespace

TEST(FieldCipher, SealedValuesOpenOnlyUnchangedAndUnderTheirKey)
{
    FieldCipher c;
    c.setKey(FieldCipher::newKey());
    // A sealed name is the marker "~1" plus 110 characters of unpadded Base64 for 82 bytes (16
    // nonce + 50 ciphertext + 16 tag); 82 = 27·3 + 1 gives 27·4 + 2 = 110 digits, and with the
    // marker 112.
    const QString name = c.seal(FieldCipher::Kind::Name, namePlain(7));
    EXPECT_EQ(name.size(), FieldCipher::kNameStoredLength);
    EXPECT_EQ(name.size(), 112);
    EXPECT_TRUE(name.startsWith(QStringLiteral("~1")));
    const QByteArray bin = QByteArray::fromBase64(name.mid(2).toLatin1());
    EXPECT_EQ(bin.size(), 16 + 50 + 16) << "synthetic nonce, ciphertext, tag";
    // Encoding the decoded bytes again must give back the exact text, so only the canonical Base64
    // form without "=" padding is produced.
    EXPECT_EQ(QString::fromLatin1(bin.toBase64(QByteArray::OmitTrailingEquals)), name.mid(2)) << "standard Base64";
    EXPECT_EQ(c.open(FieldCipher::Kind::Name, name), namePlain(7));
    // Sealing is deterministic: one plaintext under one key gives one stored value, so stored
    // names can be compared by equality in SQL, as the lookup test below does.
    EXPECT_EQ(c.seal(FieldCipher::Kind::Name, namePlain(7)), name) << "one text, one key: one stored value";
    EXPECT_NE(c.seal(FieldCipher::Kind::Name, namePlain(8)), name);
    EXPECT_FALSE(c.open(FieldCipher::Kind::Free, name)) << "a name is not a free text";

    // The lengths cover one byte, 31 and 32 bytes on either side of the 32-byte step, 765 bytes
    // (255 characters of three UTF-8 bytes each, as the remark below uses) and bytes that are no
    // valid UTF-8 and hold zeros.
    for (const QByteArray& text : {QByteArray("a"), QByteArray("Psychotherapie-Termin"), QByteArray(31, 'x'),
                                   QByteArray(32, 'y'), QByteArray(765, 'z'), QByteArray("\x80\0\0", 3)}) {
        const QString free = c.seal(FieldCipher::Kind::Free, text);
        EXPECT_TRUE(free.startsWith(QStringLiteral("~2")));
        // storedLength predicts the stored size from the kind and the plaintext byte count alone,
        // without the key.
        EXPECT_EQ(free.size(), FieldCipher::storedLength(FieldCipher::Kind::Free, int(text.size())));
        EXPECT_EQ(c.open(FieldCipher::Kind::Free, free), text);
    }
    // The length shows only in steps of 32 bytes.
    EXPECT_EQ(c.seal(FieldCipher::Kind::Free, "a").size(), c.seal(FieldCipher::Kind::Free, QByteArray(31, 'b')).size());

    FieldCipher other;
    other.setKey(FieldCipher::newKey());
    EXPECT_FALSE(other.open(FieldCipher::Kind::Name, name));
    EXPECT_NE(other.seal(FieldCipher::Kind::Name, namePlain(7)), name);

    // Any change of the stored value is found: marker, nonce, ciphertext, tag, length, characters.
    const auto changedAt = [&](int i) {
        QString t = name;
        t[i] = t[i] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        return t;
    };
    // By the layout above, index 3 lies in the nonce's digits, 40 in the ciphertext's and 100 and
    // 111 in the tag's, which start at 90; the last digit after 82 bytes carries only two data
    // bits, so when it is 'A' the flip to 'B' changes fill bits alone and must be refused as
    // non-canonical Base64.
    const QStringList changes{changedAt(3),
                              changedAt(40),
                              changedAt(100),
                              changedAt(111),
                              name.left(111),
                              name + QStringLiteral("A"),
                              QStringLiteral("~2") + name.mid(2),
                              name.left(60) + QStringLiteral("ä") + name.mid(61),
                              QString(),
                              QStringLiteral("~1")};
    for (const QString& changed : changes)
        EXPECT_FALSE(c.open(FieldCipher::Kind::Name, changed)) << changed.toStdString();
    // After clear, even the value sealed under this very key no longer opens.
    c.clear();
    EXPECT_FALSE(c.hasKey());
    EXPECT_FALSE(c.open(FieldCipher::Kind::Name, name));
    EXPECT_THROW(c.setKey(QByteArray(16, 'k')), std::invalid_argument);

    // fitsWidth does not compare the stored length with the width: the 112-character name fits
    // width 50 and one character less does not, while a free text of 30 bytes fits width 10 and
    // one of 32 bytes does not.
    EXPECT_TRUE(FieldCipher::fitsWidth(name, 50));
    EXPECT_FALSE(FieldCipher::fitsWidth(name.left(111), 50));
    EXPECT_TRUE(FieldCipher::fitsWidth(other.seal(FieldCipher::Kind::Free, QByteArray(30, 'x')), 10));
    EXPECT_FALSE(FieldCipher::fitsWidth(other.seal(FieldCipher::Kind::Free, QByteArray(32, 'x')), 10));
    EXPECT_FALSE(FieldCipher::fitsWidth(QStringLiteral("plain text"), 5));
}

TEST(EncryptedStick, NamesAreEncryptedAndReadLikeScrambledOnes)
{
    EncryptedStick e;
    AppContext& c = e.ctx();
    auto& s = c.scrambler;
    EXPECT_TRUE(s.encrypted());
    // The delivered rows of the new stick were encrypted once.
    const QString stored = rawText(c, QStringLiteral("SELECT Name FROM t_FehlGrund WHERE ID = 4"));
    EXPECT_EQ(stored.size(), FieldCipher::kNameStoredLength);
    EXPECT_EQ(lookupName(c.db, s, Tables::FehlGrund, 4), QStringLiteral("Krankheit"));
    // On an encrypted stick scramble returns the sealed form, and it equals the stored value of
    // row 4, so a query by stored name can be built from the plain name.
    EXPECT_EQ(s.scramble(QStringLiteral("Krankheit")), stored);
    // The same texts as ScrambleText takes, the same texts back.
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {QString(), QString()},
        {QString(60, QLatin1Char('a')) + QStringLiteral("b"), QString(50, QLatin1Char('a'))},
        {QStringLiteral("   links"), QStringLiteral("links")},
        {QStringLiteral("O'Neil"), QStringLiteral("O\"Neil")},
        {Scrambler::alphabet().mid(1, 49), Scrambler::alphabet().mid(1, 49)},
        {Scrambler::alphabet().mid(50, 50), Scrambler::alphabet().mid(50, 50)},
        {Scrambler::alphabet().mid(100), Scrambler::alphabet().mid(100)},
    };
    for (const auto& k : cases) {
        const QString v = s.scramble(k.in);
        // Every name, even the empty one, is stored at kNameStoredLength, so the stored length
        // tells nothing about the name.
        EXPECT_EQ(v.size(), FieldCipher::kNameStoredLength);
        EXPECT_EQ(s.unscramble(v), k.out) << k.in.toStdString();
    }
    // Equal texts, equal stored values: blanks at the end do not count, at the start they do.
    EXPECT_EQ(s.scramble(QStringLiteral("Müller")), s.scramble(QStringLiteral("Müller   ")));
    EXPECT_NE(s.scramble(QStringLiteral("Müller")), s.scramble(QStringLiteral(" Müller")));
    EXPECT_NE(s.scramble(QStringLiteral("Müller")), s.scramble(QStringLiteral("müller")));
    // A character outside the alphabet is refused before sealing, as on a scrambled stick.
    EXPECT_THROW(s.scramble(QStringLiteral("a|b")), InvalidCharacter);
    // No step here reports anything, including the first encryption in the constructor.
    EXPECT_TRUE(e.reported.isEmpty());
}

TEST(EncryptedStick, LookupsByStoredNameFindRecordsAndSavesFitTheirFields)
{
    EncryptedStick e;
    AppContext& c = e.ctx();
    auto& s = c.scrambler;
    {
        Database::Transaction tx(c.db);
        // The condition matches no row, so the recordset opens empty and serves only to add new
        // records.
        Recordset rs(c.db, selectWhereSql(Tables::Schueler) + QStringLiteral("0 = 1"));
        for (int id = 1; id <= 2; ++id) {
            rs.addNew();
            rs.setValue(QStringLiteral("ID"), id);
            // The dotless i is replaced by a plain i before saving, so both rows store the same
            // surname and the lookup by its dotted spelling below matches them.
            s.setText(rs, QStringLiteral("Name"), QStringLiteral("Yılmaz").replace(QChar(0x0131), QLatin1Char('i')));
            s.setText(rs, QStringLiteral("Vorname"), id == 1 ? QStringLiteral("Elif") : QStringLiteral("Can"));
            s.setText(rs, QStringLiteral("PLZ"), QStringLiteral("50667"));
            // 255 characters of three UTF-8 bytes each make 765 bytes, the most the field takes
            // here; 256 characters are refused below.
            s.setText(rs, QStringLiteral("Bemerkung"), QString(255, QChar(0x20AC)));  // three bytes each
            s.setText(rs, QStringLiteral("Internet"), QStringLiteral("-"));
            rs.update();
        }
        tx.commit();
    }
    // nextRun reopens with the key, so the query below reads the stored file from a fresh start.
    AppContext& again = e.nextRun();
    // Because sealing is deterministic, the stored column is compared in SQL with the sealed form
    // of the plain name; sqlQuote quotes it for the statement.
    Recordset found(again.db, selectWhereSql(Tables::Schueler) + QStringLiteral("Name = ") +
                                  sqlQuote(again.scrambler.scramble(QStringLiteral("Yilmaz"))) + QStringLiteral(" ORDER BY ID"));
    ASSERT_EQ(found.recordCount(), 2);
    const QString first = found.text(QStringLiteral("Name"));
    found.moveNext();
    EXPECT_EQ(found.text(QStringLiteral("Name")), first) << "equal names, equal stored values";
    found.moveFirst();
    EXPECT_EQ(again.scrambler.fieldText(found, QStringLiteral("Vorname")), QStringLiteral("Elif"));
    EXPECT_EQ(again.scrambler.fieldText(found, QStringLiteral("PLZ")), QStringLiteral("50667"));
    EXPECT_EQ(again.scrambler.fieldText(found, QStringLiteral("Bemerkung")), QString(255, QChar(0x20AC)));
    EXPECT_EQ(found.text(QStringLiteral("Internet")), QStringLiteral("-")) << "an empty field's dash stays as it is";
    EXPECT_EQ(found.text(QStringLiteral("PLZ")), QStringLiteral("50667")) << "recordsets give the plain text";
    // The plain PLZ the recordset shows is held in the "~2" free-text form, as both the raw query
    // and storedValue show.
    EXPECT_TRUE(rawText(again, QStringLiteral("SELECT PLZ FROM t_Schüler WHERE ID = 1")).startsWith(QStringLiteral("~2")));
    EXPECT_TRUE(found.storedValue(found.fieldIndex(QStringLiteral("PLZ"))).toString().startsWith(QStringLiteral("~2")));
    // pupilListName joins the opened name and first name as "Name, Vorname".
    EXPECT_EQ(pupilListName(again.db, again.scrambler, 2), QStringLiteral("Yilmaz, Can"));
    // A text longer than its field is refused as before.
    Recordset rs(again.db, selectByIdSql(Tables::Schueler) + QStringLiteral("1"));
    rs.edit();
    // setText checks the width against the plain text, so 256 characters raise DbError on the
    // edited record.
    EXPECT_THROW(again.scrambler.setText(rs, QStringLiteral("Bemerkung"), QString(256, QLatin1Char('x'))), DbError);
    // The raw setValue path refuses this value, which starts with the free-text marker, for PLZ
    // too.
    EXPECT_THROW(rs.setValue(QStringLiteral("PLZ"), QStringLiteral("~2 keine 10")), DbError);
}

TEST(EncryptedStick, WithoutTheDataKeyNothingIsReadOrWritten)
{
    EncryptedStick e;
    // Reopened without the data key: encrypted() still reads true, but no value can be opened.
    AppContext& locked = e.nextRun(false);
    EXPECT_TRUE(locked.scrambler.encrypted());
    // Each value that cannot be opened reads as the single character kUnreadable, never as an
    // empty or partial text.
    EXPECT_EQ(lookupName(locked.db, locked.scrambler, Tables::FehlGrund, 4), QString(QChar(Scrambler::kUnreadable)));
    EXPECT_EQ(lookupName(locked.db, locked.scrambler, Tables::FehlGrund, 5), QString(QChar(Scrambler::kUnreadable)));
    // Two lookups without the key give one locked message, not one per value.
    EXPECT_EQ(e.reported, QStringList{Scrambler::lockedMessage()}) << "said once";
    // Without the key no stored form can be made, so scramble raises DbError and nothing can be
    // saved in stored form.
    EXPECT_THROW(locked.scrambler.scramble(QStringLiteral("Krankheit")), DbError);
}

TEST(EncryptedStick, ChangedValuesAreReportedAndNeverReadAsOtherText)
{
    EncryptedStick e;
    AppContext& c = e.ctx();
    const QString stored = rawText(c, QStringLiteral("SELECT Name FROM t_FehlGrund WHERE ID = 4"));
    QString changed = stored;
    // Index 70 lies inside the Base64 body, so the flip damages sealed bytes while the length
    // stays; x and y always differ from each other.
    changed[70] = changed[70] == QLatin1Char('x') ? QLatin1Char('y') : QLatin1Char('x');
    // A 50-character value of the kind a scrambled stick stores; an encrypted stick must not
    // unscramble it.
    const QString scrambled = QStringLiteral("abcdefghij").repeated(5);
    // executeRaw writes past the scrambler, as a change made outside the program would.
    c.db.executeRaw(QStringLiteral("UPDATE t_FehlGrund SET Name = ? WHERE ID = 4"), {changed});
    c.db.executeRaw(QStringLiteral("UPDATE t_FehlGrund SET Name = ? WHERE ID = 5"), {scrambled});
    // A value of another row, moved here, opens: the position of a value is not protected.
    c.db.executeRaw(QStringLiteral("UPDATE t_FehlGrund SET Name = ? WHERE ID = 6"), {stored});
    AppContext& again = e.nextRun();
    const QString mark(QChar(Scrambler::kUnreadable));
    // Row 4 read twice and row 5 once give only the two messages checked below, so the repeated
    // read of the same damaged value adds no second report.
    EXPECT_EQ(lookupName(again.db, again.scrambler, Tables::FehlGrund, 4), mark);
    EXPECT_EQ(lookupName(again.db, again.scrambler, Tables::FehlGrund, 4), mark);
    EXPECT_EQ(lookupName(again.db, again.scrambler, Tables::FehlGrund, 5), mark) << "no scrambled text on an encrypted stick";
    // Row 6 now holds row 4's untouched value and opens to its text: nothing binds a sealed value
    // to its row.
    EXPECT_EQ(lookupName(again.db, again.scrambler, Tables::FehlGrund, 6), QStringLiteral("Krankheit"));
    EXPECT_EQ(e.reported, (QStringList{Scrambler::unreadableMessage(), Scrambler::unreadableMessage()}));
    EXPECT_TRUE(Scrambler::unreadableMessage().contains(QStringLiteral("beschädigt oder wurde außerhalb von Quorvan verändert")));
    // What it reads as is no text a save could store: the value cannot be overwritten by it.
    EXPECT_THROW(again.scrambler.scramble(mark), InvalidCharacter);
    // A changed free text alike.
    QString changedText = again.scrambler.storedText(
        *again.db.fieldInfo(QStringLiteral("t_Gefehlt"), QStringLiteral("AnfText")), QStringLiteral("Psychotherapie-Termin"));
    // Index 5 lies inside the body after the two-character marker, so the stored free text is
    // damaged in place.
    changedText[5] = changedText[5] == QLatin1Char('Q') ? QLatin1Char('R') : QLatin1Char('Q');  // always another character
    // The damaged value goes in by a raw INSERT, past the checks of setText.
    again.db.executeRaw(QStringLiteral("INSERT INTO t_Gefehlt (ID, SchülerID, AnfText) VALUES (1, 1, ?)"), {changedText});
    Recordset rs(again.db, QStringLiteral("SELECT * FROM t_Gefehlt WHERE ID = 1"));
    // fieldText gives a damaged free text the same mark as a damaged name.
    EXPECT_EQ(again.scrambler.fieldText(rs, QStringLiteral("AnfText")), mark);
}

TEST(EncryptedStick, ScrambledStickIsEncryptedWholeOrNotAtAll)
{
    TestStick stick;
    AppContext& c = *stick.ctx;
    // From here names are scrambled under the key establishOwner sets up, the state
    // encryptStoredTexts starts from.
    test::establishOwner(c, QStringLiteral("geheim"));
    auto& s = c.scrambler;
    // Names go in scrambled and the free texts Bemerkung and PLZ plain, the form a scrambled stick
    // holds; Internet gets the dash.
    c.db.executeRaw(QStringLiteral("INSERT INTO t_Schüler (ID, Name, Vorname, Bemerkung, PLZ, Internet) VALUES (1, ?, ?, ?, ?, '-')"),
                    {s.scramble(QStringLiteral("Krüger")), s.scramble(QStringLiteral("Lena")),
                     QStringLiteral("Psychotherapie-Termin"), QStringLiteral("50667")});
    c.db.executeRaw(QStringLiteral("INSERT INTO t_Event (ID, Name, Text) VALUES (1, ?, 'Wandertag')"),
                    {s.scramble(QStringLiteral("Ausflug"))});
    // The stored form before any encryption attempt, to show that the stopped and the failed run
    // leave it untouched.
    const QString scrambledName = rawText(c, QStringLiteral("SELECT Name FROM t_Schüler"));

    // Stopped half way: the caller's transaction rolls back, nothing has changed.
    {
        Database::Transaction tx(c.db);
        int calls = 0;
        // The callback returns false on its second call, so the run stops and returns false; the
        // transaction is never committed.
        EXPECT_FALSE(s.encryptStoredTexts(FieldCipher::newKey(), [&](qint64, qint64) { return ++calls < 2; }));
    }
    // clearKey drops what the stopped run left in memory, after which the scrambler reports
    // unencrypted again, matching the rolled-back file.
    s.clearKey();
    EXPECT_FALSE(s.encrypted());
    EXPECT_EQ(rawText(c, QStringLiteral("SELECT Name FROM t_Schüler")), scrambledName);
    // A damaged value stops it with a message that names the value.
    c.db.executeRaw(QStringLiteral("UPDATE t_Klasse SET Name = Name"));
    // This value is short of 50 characters and holds '|', which the alphabet lacks, so it cannot
    // be unscrambled for encryption.
    c.db.executeRaw(QStringLiteral("INSERT INTO t_Beruf (ID, Name) VALUES (7, 'kurz|')"));
    try {
        Database::Transaction tx(c.db);
        s.encryptStoredTexts(FieldCipher::newKey());
        ADD_FAILURE() << "encrypted over a damaged value";
    } catch (const DbError& err) {
        // The message names field, table and ID, so the damaged row can be found.
        EXPECT_TRUE(err.message().contains(QStringLiteral("Feld Name von t_Beruf (ID 7)"))) << err.message().toStdString();
    }
    // Again the failed run's key is dropped, and the damaged row is removed before the real run.
    s.clearKey();
    c.db.executeRaw(QStringLiteral("DELETE FROM t_Beruf WHERE ID = 7"));

    const QByteArray key = FieldCipher::newKey();
    std::vector<std::pair<qint64, qint64>> steps;
    {
        Database::Transaction tx(c.db);
        // Every progress call is recorded as (done, total); returning true lets the run go on to
        // the end.
        ASSERT_TRUE(s.encryptStoredTexts(key, [&](qint64 done, qint64 total) {
            steps.emplace_back(done, total);
            return true;
        }));
        tx.commit();
    }
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps.front().first, 0);
    EXPECT_EQ(steps.back().first, steps.back().second);
    AppContext& again = stick.reopen();
    again.scrambler.setDataKey(key);
    EXPECT_TRUE(again.scrambler.encrypted());
    EXPECT_EQ(pupilListName(again.db, again.scrambler, 1), QStringLiteral("Krüger, Lena"));
    Recordset pupil(again.db, selectByIdSql(Tables::Schueler) + QStringLiteral("1"));
    EXPECT_EQ(again.scrambler.fieldText(pupil, QStringLiteral("Bemerkung")), QStringLiteral("Psychotherapie-Termin"));
    EXPECT_EQ(again.scrambler.fieldText(pupil, QStringLiteral("PLZ")), QStringLiteral("50667"));
    EXPECT_EQ(pupil.text(QStringLiteral("Internet")), QStringLiteral("-"));
    Recordset event(again.db, selectByIdSql(Tables::Event) + QStringLiteral("1"));
    EXPECT_EQ(again.scrambler.fieldText(event, QStringLiteral("Text")), QStringLiteral("Wandertag"));
    // A delivered holiday row was encrypted along with the rest and reads in plain.
    EXPECT_EQ(lookupName(again.db, again.scrambler, Tables::FeierTage, 13), QStringLiteral("Tag der Deutschen Einheit"));
    Database::Transaction tx(again.db);
    // On a stick already encrypted the call raises logic_error, even inside a fresh transaction.
    EXPECT_THROW(again.scrambler.encryptStoredTexts(key), std::logic_error) << "never twice";
}

TEST(EncryptedStick, ScrambledSticksKeepTheirFreeTextsPlain)
{
    TestStick stick;
    AppContext& c = *stick.ctx;
    test::establishOwner(c, QStringLiteral("geheim"));
    const auto remark = *c.db.fieldInfo(QStringLiteral("t_Schüler"), QStringLiteral("Bemerkung"));
    const auto name = *c.db.fieldInfo(QStringLiteral("t_Schüler"), QStringLiteral("Name"));
    const auto picture = *c.db.fieldInfo(QStringLiteral("t_Schüler"), QStringLiteral("Picture"));
    EXPECT_TRUE(Scrambler::isProtectedFreeText(remark));
    EXPECT_FALSE(Scrambler::isProtectedFreeText(picture));
    EXPECT_FALSE(c.scrambler.encrypted());
    // On a scrambled stick storedText and unscrambleField pass a free text through unchanged even
    // when it starts with the "~2" marker, so a plain remark is never taken for a sealed one.
    EXPECT_EQ(c.scrambler.storedText(remark, QStringLiteral("~2 Stunden")), QStringLiteral("~2 Stunden"));
    EXPECT_EQ(c.scrambler.unscrambleField(remark, QStringLiteral("~2 Stunden")), QStringLiteral("~2 Stunden"));
    // A name is still scrambled into the 50-character form.
    EXPECT_EQ(c.scrambler.storedText(name, QStringLiteral("Meier")).size(), 50);
}

TEST(EncryptedStick, FreeTextsStayEncryptedInTheFileAndTheUndoLog)
{
    EncryptedStick e;
    AppContext& c = e.ctx();
    // Each save runs in its own transaction, and beginSave is called on the unchanged record
    // before any field is set.
    const auto save = [&](int id, const QString& remark) {
        Database::Transaction tx(c.db);
        Recordset rs(c.db, selectByIdSql(Tables::Schueler) + QString::number(id));
        ASSERT_TRUE(c.undo.beginSave(rs));
        c.scrambler.setText(rs, QStringLiteral("Name"), QStringLiteral("Krüger"));
        rs.setValue(QStringLiteral("Bemerkung"), remark);  // as the record panels write it: plain
        rs.update();
        tx.commit();
    };
    save(1, QStringLiteral("Psychotherapie-Termin"));
    // Two saves leave two log entries; undoing the last brings back the first remark.
    save(1, QStringLiteral("Nachteilsausgleich"));
    const QString remarkSql = QStringLiteral("SELECT Bemerkung FROM t_Schüler WHERE ID = 1");
    EXPECT_TRUE(rawText(c, remarkSql).startsWith(QStringLiteral("~2")));
    QString log;
    {
        // The text of all entries is gathered in ID and LFD order, so no part of any logged row
        // image is missed.
        Statement st = c.db.prepare(QStringLiteral("SELECT Text FROM t_LOG ORDER BY ID, LFD"));
        while (st.step()) log += st.columnText(0);
    }
    EXPECT_FALSE(log.contains(QStringLiteral("Psychotherapie"))) << "the logged row image keeps the stored form";
    EXPECT_TRUE(log.contains(QStringLiteral("~2")));
    // undoLast restores the first save's stored form, and the recordset opens it back to the plain
    // first remark.
    c.undo.undoLast();
    Recordset back(c.db, selectByIdSql(Tables::Schueler) + QStringLiteral("1"));
    EXPECT_EQ(back.text(QStringLiteral("Bemerkung")), QStringLiteral("Psychotherapie-Termin"));

    // A changed stored text reads as the mark; saved unedited, it keeps its stored form.
    QString changed = rawText(c, remarkSql);
    // Index 30 lies in the body, so the free text is damaged while its length stays.
    changed[30] = changed[30] == QLatin1Char('x') ? QLatin1Char('y') : QLatin1Char('x');
    c.db.executeRaw(QStringLiteral("UPDATE t_Schüler SET Bemerkung = ? WHERE ID = 1"), {changed});
    AppContext& again = e.nextRun();
    {
        Recordset rs(again.db, selectByIdSql(Tables::Schueler) + QStringLiteral("1"));
        const QString shown = rs.text(QStringLiteral("Bemerkung"));
        EXPECT_EQ(shown, QString(QChar(Scrambler::kUnreadable)));
        rs.edit();
        // Only Vorname is really edited; writing shown back into Bemerkung is what a panel does
        // that saves every field as displayed.
        again.scrambler.setText(rs, QStringLiteral("Vorname"), QStringLiteral("Lena"));
        rs.setValue(QStringLiteral("Bemerkung"), shown);
        rs.update();
    }
    EXPECT_EQ(rawText(again, remarkSql), changed) << "never turned into other data";
    // One message in all: the read reported once and the save added none.
    EXPECT_EQ(e.reported, QStringList{Scrambler::unreadableMessage()});
}
