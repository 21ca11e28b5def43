// The letter and mail commands of the menus: the letter is written into Briefe
// and handed to the associated program, the mail link to the mail program; the
// template submenu; the search selection of the Extern letters; the enable
// rules of the mail entries; a database error becomes a message.

#include "LetterSeed.h"
#include "ModalHelper.h"
#include "Seed.h"
#include "TestStick.h"

#include "masterdata/gui/frmSuchAuswahl.h"
#include "masterdata/letters/MailLink.h"
#include "masterdata/letters/gui/LetterCommands.h"
#include "TestFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QTest>

#include <functional>

using namespace quorvan;
using namespace quorvan::letters;
using namespace quorvan::test;

namespace {

// "An " + name + ", " + trainer + "." with each value in its placeholder's room.
QByteArray briefText(const QString& name, const QString& trainer)
{
    // The widths match the template written at the start of the first test: "##Name            #"
    // is 19 bytes and "##Ausbilder  #" is 14. leftJustified with truncation pads or cuts to them:
    // "Herr Brandt" (11) gets 3 blanks, and an empty trainer gives 14 blanks.
    return (QStringLiteral("An ") + name.leftJustified(19, QLatin1Char(' '), true) + QStringLiteral(", ") +
            trainer.leftJustified(14, QLatin1Char(' '), true) + QLatin1Char('.'))
        .toLatin1();
}

// Takes the entry with this caption in the search selection that opens next.
void takeInSearchSelection(const QString& caption, QString* table = nullptr)
{
    // Registers a handler for the next search-selection dialog. It records its help keyword, so
    // the test can tell whether pupils or firms were offered. It then clicks and double-clicks the
    // centre of the matching row to choose it. A failing QVERIFY returns only from this lambda.
    onModal<masterdata::FrmSuchAuswahl>([caption, table](masterdata::FrmSuchAuswahl* dlg) {
        if (table) *table = dlg->helpKeyword();
        auto* list = child<QListWidget>(dlg, "List1");
        const auto items = list->findItems(caption, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        const QRect r = list->visualItemRect(items.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    });
}

struct Fixture {
    // Members are built in declaration order: stick first, because c refers into stick.ctx and the
    // seed needs c.
    Fixture() : c(*stick.ctx), school(seedLetterSchool(c))
    {
        // Set after seeding, so every letter name starts with 20240305_1407; the seconds are not
        // part of it.
        stick.platform.now = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 30));
    }
    QString briefe(const QString& name) const { return stick.path(QStringLiteral("Briefe/") + name); }

    TestStick stick;
    AppContext& c;
    LetterSchool school;
};

}  // namespace

class LetterCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lettersAreWrittenIntoBriefeAndOpened();
    void missingTemplateOrRecordWritesNothing();
    void externLettersAskTheSearchSelection();
    void mailsOpenTheLinkOfTheRightAddress();
    void templateSubmenuListsTheTemplates();
    void databaseErrorBecomesAMessage();
};

void LetterCommandsTest::lettersAreWrittenIntoBriefeAndOpened()
{
    Fixture f;
    writeFile(f.stick.path(QStringLiteral("Brief.Doc")), "An ##Name            #, ##Ausbilder  #.");
    writeFile(f.stick.path(QStringLiteral("Vorlagen/Einladung.doc")), "Liebe ##Name#!");
    const QString einladung = f.stick.path(QStringLiteral("Vorlagen/Einladung.doc"));
    const int anna = f.school.anna;
    const int firm = f.school.firm;
    const QByteArray toFirm = briefText(QStringLiteral("Hansa Logistik GmbH"), QStringLiteral("Herr Brandt"));

    struct Case {
        const char* what;
        std::function<bool(LetterCommands&)> run;
        QString file;
        QByteArray content;
    };
    const Case cases[] = {
        {"letter to pupil", [&](LetterCommands& l) { return l.letterToPupil(anna); },
         QStringLiteral("20240305_1407_Anna_Meier.DOC"), briefText(QStringLiteral("Anna Meier"), QString())},
        {"letter to firm", [&](LetterCommands& l) { return l.letterToFirm(firm); },
         QStringLiteral("20240305_1407_Hansa_Logistik_GmbH.DOC"), toFirm},
        {"letter to pupil's firm", [&](LetterCommands& l) { return l.letterToPupilsFirm(anna); },
         QStringLiteral("20240305_1407_Hansa_Logistik_GmbH.DOC"), toFirm},
        {"template letter", [&](LetterCommands& l) { return l.templateLetterToPupil(anna, einladung); },
         QStringLiteral("20240305_1407_Anna_Meier.DOC"), "Liebe Anna Me!"},
    };
    for (const Case& k : cases) {
        // The firm letters of two cases share one file name, so each round starts with no file and
        // an empty list of opened files.
        f.stick.platform.opened.clear();
        QFile::remove(f.briefe(k.file));
        LetterCommands commands(f.c);
        // Each command returns true only when the letter was written and opened.
        QVERIFY2(k.run(commands), k.what);
        QCOMPARE(f.stick.platform.opened, QStringList{f.briefe(k.file)});
        QCOMPARE(readFile(f.briefe(k.file)), k.content);
        QVERIFY2(f.stick.platform.messages.empty(), k.what);
    }
}

void LetterCommandsTest::missingTemplateOrRecordWritesNothing()
{
    Fixture f;
    // Firm 0 gives this pupil no firm.
    const int lonely = seedPupil(f.c, QStringLiteral("Ohne"), QStringLiteral("Betrieb"), QStringLiteral("m"),
                                 f.school.klasse, 0, f.school.beruf);
    LetterCommands commands(f.c);

    // No standard template: its message, nothing written, nothing opened.
    QVERIFY(!commands.letterToPupil(f.school.anna));
    QCOMPARE(f.stick.platform.messages.size(), size_t(1));
    const auto& m = f.stick.platform.messages.front();
    // The message names the expected file in a fixed spelling, with a CRLF and the stick folder in
    // native separators.
    QCOMPARE(m.text, QStringLiteral("Die Briefvorlage 'Brief.DOC' befindet sich nicht im Pfad: \r\n") +
                         QDir::toNativeSeparators(f.stick.dir()));
    QCOMPARE(m.icon, MsgIcon::Information);
    QVERIFY(f.stick.platform.opened.isEmpty());
    QVERIFY(QDir(f.stick.path(QStringLiteral("Briefe"))).isEmpty());

    // A pupil without a firm, a firm or pupil that no longer exists: no letter, no message.
    writeFile(f.stick.path(QStringLiteral("Brief.Doc")), "##Name#");
    f.stick.platform.messages.clear();
    QVERIFY(!commands.letterToPupilsFirm(lonely));
    QVERIFY(!commands.letterToFirm(9999));
    QVERIFY(!commands.letterToPupil(9999));
    QVERIFY(f.stick.platform.messages.empty());
    QVERIFY(f.stick.platform.opened.isEmpty());

    // A letter that cannot be written is said, naming the file.
    QDir().mkpath(f.briefe(QStringLiteral("20240305_1407_Anna_Meier.DOC")));
    QVERIFY(!commands.letterToPupil(f.school.anna));
    QCOMPARE(f.stick.platform.messages.size(), size_t(1));
    QVERIFY(f.stick.platform.lastMessage().contains(QStringLiteral("20240305_1407_Anna_Meier.DOC")));
    QCOMPARE(f.stick.platform.messages.back().icon, MsgIcon::Critical);
    QVERIFY(f.stick.platform.opened.isEmpty());
}

void LetterCommandsTest::externLettersAskTheSearchSelection()
{
    Fixture f;
    writeFile(f.stick.path(QStringLiteral("Brief.Doc")), "##Name#");
    // A second pupil, so the selection holds more than one entry to choose from.
    seedPupil(f.c, QStringLiteral("Zander"), QStringLiteral("Zoe"), QStringLiteral("w"), f.school.klasse, 0, 0);
    LetterCommands commands(f.c);

    QString keyword;
    takeInSearchSelection(QStringLiteral("Meier, Anna"), &keyword);
    QVERIFY(commands.letterToChosenPupil());
    QCOMPARE(keyword, QStringLiteral("Suchauswahl Schüler"));
    QCOMPARE(f.stick.platform.opened, QStringList{f.briefe(QStringLiteral("20240305_1407_Anna_Meier.DOC"))});

    takeInSearchSelection(QStringLiteral("Hansa Logistik GmbH"), &keyword);
    QVERIFY(commands.letterToChosenFirm());
    QCOMPARE(keyword, QStringLiteral("Suchauswahl Betrieb"));
    QCOMPARE(f.stick.platform.opened.last(), f.briefe(QStringLiteral("20240305_1407_Hansa_Logistik_GmbH.DOC")));

    // Closed without a choice: nothing happens.
    onModal<masterdata::FrmSuchAuswahl>([](masterdata::FrmSuchAuswahl* dlg) { dlg->reject(); });
    // Rejecting the dialog returns false, and the list of opened files stays at the two letters
    // above.
    QVERIFY(!commands.letterToChosenFirm());
    QCOMPARE(f.stick.platform.opened.size(), 2);
    QVERIFY(f.stick.platform.messages.empty());
}

void LetterCommandsTest::mailsOpenTheLinkOfTheRightAddress()
{
    Fixture f;
    // This firm's address has no "@", so it cannot be mailed.
    const int firmWithout = seedFirm(f.c, QStringLiteral("Ohne Post KG"), QStringLiteral("keine Adresse"));
    const int otto = seedPupil(f.c, QStringLiteral("Otto"), QStringLiteral("Karl"), QStringLiteral("m"),
                               f.school.klasse, firmWithout, f.school.beruf);
    const int lonely = seedPupil(f.c, QStringLiteral("Ohne"), QStringLiteral("Betrieb"), QStringLiteral("m"),
                                 f.school.klasse, 0, f.school.beruf);
    // lonely gets an address of its own but still has no firm.
    setFields(f.c, kSchueler, lonely, {{QStringLiteral("eMail"), QStringLiteral("ohne@example.org")}});
    LetterCommands commands(f.c);

    // The expected link is compared literally; the firm link below is built by the same function,
    // so only the address differs.
    QCOMPARE(mailLink(QStringLiteral("anna.meier@example.org")),
             QStringLiteral("mailto:anna.meier@example.org?subject=%48inweis:%20&body=%47uten%20%54ag,%20%0D%0A"));
    const QString firmLink = mailLink(QStringLiteral("ausbildung@hansa-logistik.de"));

    // Enable rules: "@" in the pupil's own address and in the address of the pupil's firm.
    struct Rule {
        int pupil;
        bool toPupil;
        bool toFirm;
    };
    // Anna has both addresses. Otto's firm lacks "@", and he has no address of his own. lonely has
    // only his own. 9999 names no pupil.
    for (const Rule& r : {Rule{f.school.anna, true, true}, Rule{otto, false, false}, Rule{lonely, true, false},
                          Rule{9999, false, false}}) {
        const PupilMailRules rules = commands.pupilMailRules(r.pupil);
        QCOMPARE(rules.toPupil, r.toPupil);
        QCOMPARE(rules.toPupilsFirm, r.toFirm);
    }
    QVERIFY(commands.canMailFirm(f.school.firm));
    QVERIFY(!commands.canMailFirm(firmWithout));

    QVERIFY(commands.mailToPupil(f.school.anna));
    QVERIFY(commands.mailToFirm(f.school.firm));
    QVERIFY(commands.mailToPupilsFirm(f.school.anna));
    // Opened in call order; a mail to the pupil's firm opens the same link as one to the firm.
    QCOMPARE(f.stick.platform.opened,
             (QStringList{mailLink(QStringLiteral("anna.meier@example.org")), firmLink, firmLink}));

    // Addresses without "@" and missing firms open nothing.
    QVERIFY(!commands.mailToPupil(otto));
    QVERIFY(!commands.mailToFirm(firmWithout));
    QVERIFY(!commands.mailToPupilsFirm(otto));
    QVERIFY(!commands.mailToPupilsFirm(lonely));
    QCOMPARE(f.stick.platform.opened.size(), 3);
    QVERIFY(f.stick.platform.messages.empty());
}

void LetterCommandsTest::templateSubmenuListsTheTemplates()
{
    Fixture f;
    QMenu pupilMenu;
    QMenu* vorlagen = pupilMenu.addMenu(QStringLiteral("&Vorlagen"));
    LetterCommands commands(f.c);

    // No folder: the submenu is hidden.
    QCOMPARE(commands.fillTemplateMenu(vorlagen, f.school.anna), 0);
    QVERIFY(!vorlagen->menuAction()->isVisible());

    writeFile(f.stick.path(QStringLiteral("Vorlagen/a.doc")), "A ##Name#");
    writeFile(f.stick.path(QStringLiteral("Vorlagen/b.DOC")), "B ##Name      #");
    writeFile(f.stick.path(QStringLiteral("Vorlagen/c.txt")), "C ##Name#");
    // Only .doc files count, whatever the case of the extension; c.txt is ignored, and each
    // caption is the base name.
    QCOMPARE(commands.fillTemplateMenu(vorlagen, f.school.anna), 2);
    QVERIFY(vorlagen->menuAction()->isVisible());
    QStringList captions;
    for (QAction* a : vorlagen->actions()) captions << a->text();
    captions.sort();
    QCOMPARE(captions, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

    // Filled again before every opening: no entry twice, a removed template gone.
    QFile::remove(f.stick.path(QStringLiteral("Vorlagen/a.doc")));
    // Refilling replaces the old entries rather than adding to them.
    QCOMPARE(commands.fillTemplateMenu(vorlagen, f.school.anna), 1);
    QCOMPARE(vorlagen->actions().size(), 1);

    // Choosing an entry makes the pupil's letter from that template.
    vorlagen->actions().first()->trigger();
    const QString letter = f.briefe(QStringLiteral("20240305_1407_Anna_Meier.DOC"));
    QCOMPARE(f.stick.platform.opened, QStringList{letter});
    // "##Name      #" is 13 bytes, so "Anna Meier" (10) is followed by 3 blanks.
    QCOMPARE(readFile(letter), QByteArray("B Anna Meier   "));

    QFile::remove(f.stick.path(QStringLiteral("Vorlagen/b.DOC")));
    QCOMPARE(commands.fillTemplateMenu(vorlagen, f.school.anna), 0);
    QVERIFY(!vorlagen->menuAction()->isVisible());
}

void LetterCommandsTest::databaseErrorBecomesAMessage()
{
    Fixture f;
    writeFile(f.stick.path(QStringLiteral("Brief.Doc")), "##Name#");
    // Without t_Betrieb, each of the three calls below hits a database error. Each raises one
    // critical message naming the table, and nothing is opened.
    f.c.db.executeRaw(QStringLiteral("DROP TABLE t_Betrieb"));
    LetterCommands commands(f.c);

    QVERIFY(!commands.letterToFirm(f.school.firm));
    QVERIFY(!commands.canMailFirm(f.school.firm));
    QVERIFY(!commands.mailToPupilsFirm(f.school.anna));
    QCOMPARE(f.stick.platform.messages.size(), size_t(3));
    for (const auto& m : f.stick.platform.messages) {
        QCOMPARE(m.title, QStringLiteral("Datenbankfehler"));
        QCOMPARE(m.icon, MsgIcon::Critical);
        QVERIFY(m.text.contains(QStringLiteral("t_Betrieb")));
    }
    QVERIFY(f.stick.platform.opened.isEmpty());
}

QTEST_MAIN(LetterCommandsTest)
#include "tst_lettercommands.moc"
