// The serial-letter dialog frmSerienBrief as the teacher uses it: markers, the
// template from the file dialog, placeholder rows filled by hand and through the
// field menu, the group through the heading's menu and the search selection,
// the save-button rule, the questions and messages, the letters written beside
// the template; and pictures of the dialog.

#include "LetterSeed.h"
#include "ModalHelper.h"
#include "Seed.h"
#include "TestStick.h"

#include "masterdata/gui/frmSuchAuswahl.h"
#include "masterdata/letters/PlaceholderScanner.h"
#include "masterdata/letters/gui/LetterCommands.h"
#include "masterdata/letters/gui/frmSerienBrief.h"
#include "TestFiles.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace quorvan;
using namespace quorvan::letters;
using namespace quorvan::test;

namespace {

QAction* menuEntry(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    return nullptr;
}

// The right mouse button released over a widget, and the entry then clicked in the menu that opened.
void chooseFromMenu(QWidget* over, QMenu* menu, const QString& entry)
{
    QTest::mouseRelease(over, Qt::RightButton, {}, over->rect().center());
    QVERIFY(menu->isVisible());
    QAction* a = menuEntry(menu, entry);
    QVERIFY2(a, qPrintable(entry));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    QVERIFY(!menu->isVisible());
}

// Takes the entry in the search selection that opens next (or closes it without a choice).
void searchSelectionTakes(const QString& caption, QString* keyword = nullptr)
{
    onModal<masterdata::FrmSuchAuswahl>([caption, keyword](masterdata::FrmSuchAuswahl* dlg) {
        if (keyword) *keyword = dlg->helpKeyword();
        if (caption.isEmpty()) {
            dlg->reject();
            return;
        }
        auto* list = child<QListWidget>(dlg, "List1");
        const auto items = list->findItems(caption, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        const QRect r = list->visualItemRect(items.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    });
}

struct Fixture {
    Fixture() : c(*stick.ctx), school(seedLetterSchool(c))
    {
        otherClass = seedClass(c, QStringLiteral("E1B"));
        emptyFirm = seedFirm(c, QStringLiteral("Leer GmbH"));
        hans = seedPupil(c, QStringLiteral("Müller"), QStringLiteral("Hans"), QStringLiteral("m"), otherClass, 0, 0);
    }
    QString post(const QString& name) const { return stick.path(QStringLiteral("Post/") + name); }

    // The dialog with the template chosen through the file dialog.
    void chooseTemplate(frmSerienBrief& dlg, const QString& name, const QByteArray& content)
    {
        writeFile(post(name), content);
        stick.platform.fileAnswers.push_back(post(name));
        QTest::mouseClick(child<QAbstractButton>(&dlg, "btnSuchen"), Qt::LeftButton);
    }

    TestStick stick;
    AppContext& c;
    LetterSchool school;
    int otherClass = 0;
    int emptyFirm = 0;
    int hans = 0;
};

QStringList rowLabels(const frmSerienBrief& dlg)
{
    QStringList l;
    for (int r = 1; r <= dlg.rowCount(); ++r) l << dlg.rowLabel(r)->text();
    return l;
}

void fillRows(frmSerienBrief& dlg, const QStringList& values)
{
    for (int r = 1; r <= dlg.rowCount() && r <= values.size(); ++r) {
        QLineEdit* box = dlg.rowText(r);
        box->selectAll();
        box->insert(values[r - 1]);  // as typed (keyClicks knows no umlauts)
    }
}

}  // namespace

class SerienBriefTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lettersForAClassFromStartToEnd();
    void saveButtonNeedsEveryRowFilled();
    void questionsStopOrWidenTheRun();
    void markersAndUnreadableTemplate();
    void failuresAreSaid();
    void openedFromTheExternMenuCommand();
    void pictures();
};

void SerienBriefTest::lettersForAClassFromStartToEnd()
{
    Fixture f;
    frmSerienBrief dlg(f.c);
    dlg.show();
    auto* save = child<QAbstractButton>(&dlg, "btnSave");
    auto* heading = child<QLabel>(&dlg, "lblTitel");

    // Opened: all pupils, the standard markers, no template, nothing to save.
    QCOMPARE(heading->text(), QStringLiteral("Alle Schüler"));
    QCOMPARE(heading->toolTip(), QStringLiteral("Ändern mit rechter Maustaste"));
    QCOMPARE(child<QLineEdit>(&dlg, "txtFlag_0")->text(), QStringLiteral("##"));
    QCOMPARE(child<QLineEdit>(&dlg, "txtFlag_1")->text(), QStringLiteral("#"));
    QVERIFY(child<QLineEdit>(&dlg, "txtFile")->isReadOnly());
    QVERIFY(!save->isEnabled());
    QCOMPARE(dlg.group().kind, PupilGroup::Kind::All);
    QCOMPARE(dlg.fieldMenu()->actions().first()->text(), QStringLiteral("Heute"));
    for (const char* field : {"Schüler.Vorname", "Betrieb.Ausbilder", "Klasse.Name", "Beruf.Name"})
        QVERIFY2(menuEntry(dlg.fieldMenu(), QString::fromUtf8(field)), field);
    QVERIFY(!menuEntry(dlg.fieldMenu(), QStringLiteral("Schüler.ID")));
    QTest::keyClick(&dlg, Qt::Key_F1);
    QCOMPARE(f.stick.platform.helpCalls, QStringList{QStringLiteral("3:Serienbrief")});

    // The template: one row per placeholder, the repeated one twice.
    const QByteArray tpl = cp1252(QStringLiteral("Sehr geehrte ##Anrede# ##Name#,\r\nEinladung für den "
                                                 "##Datum      # in ##Klasse.Name#. Gruß an ##Name#\r\n"));
    f.chooseTemplate(dlg, QStringLiteral("Einladung.doc"), tpl);
    QCOMPARE(f.stick.platform.fileDialogs.size(), 1);
    QCOMPARE(f.stick.platform.fileDialogs.first(), QStringLiteral("open:Serienbriefvorlage auswählen|") +
                                                       f.stick.dir() + QStringLiteral("|Alle Dateien|*.*"));
    QCOMPARE(child<QLineEdit>(&dlg, "txtFile")->text(),
             QDir::toNativeSeparators(f.post(QStringLiteral("Einladung.doc"))));
    QCOMPARE(rowLabels(dlg), (QStringList{QStringLiteral("Anrede"), QStringLiteral("Name"), QStringLiteral("Datum"),
                                          QStringLiteral("Klasse.Name"), QStringLiteral("Name")}));
    QVERIFY(!save->isEnabled());

    // Rows by hand and through the field menu of their labels.
    fillRows(dlg, {QStringLiteral("Frau"), QStringLiteral("wird überschrieben")});
    chooseFromMenu(dlg.rowLabel(3), dlg.fieldMenu(), QStringLiteral("Heute"));
    chooseFromMenu(dlg.rowLabel(4), dlg.fieldMenu(), QStringLiteral("Klasse.Name"));
    QVERIFY(!save->isEnabled());
    chooseFromMenu(dlg.rowLabel(5), dlg.fieldMenu(), QStringLiteral("Schüler.Name"));
    QCOMPARE(dlg.rowText(3)->text(), QStringLiteral("*Heute"));
    QCOMPARE(dlg.rowText(4)->text(), QStringLiteral("*Klasse.Name"));
    QCOMPARE(dlg.rowText(5)->text(), QStringLiteral("*Schüler.Name"));
    QVERIFY(save->isEnabled());
    // Without the mouse: the menu key in a row's box opens that row's field menu.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(2, 2), dlg.rowText(2)->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(dlg.rowText(2), &key);
    QVERIFY(dlg.fieldMenu()->isVisible());
    menuEntry(dlg.fieldMenu(), QStringLiteral("Schüler.Vorname"))->trigger();
    dlg.fieldMenu()->hide();
    QCOMPARE(dlg.rowText(2)->text(), QStringLiteral("*Schüler.Vorname"));
    fillRows(dlg, {QStringLiteral("Frau"), QStringLiteral("wird überschrieben")});

    // The group: a class, chosen in the search selection.
    QString keyword;
    searchSelectionTakes(QStringLiteral("FI23A"), &keyword);
    chooseFromMenu(heading, dlg.groupMenu(), QStringLiteral("Schüler einer &Klasse"));
    QCOMPARE(keyword, QStringLiteral("Suchauswahl Klasse"));
    QCOMPARE(heading->text(), QStringLiteral("Schüler einer Klasse"));
    QCOMPARE(dlg.group().kind, PupilGroup::Kind::Class);
    QCOMPARE(dlg.group().id, f.school.klasse);

    // Save: the question with the number of letters, the letters, the message.
    QTest::mouseClick(save, Qt::LeftButton);
    const auto& msgs = f.stick.platform.messages;
    QCOMPARE(msgs.size(), size_t(2));
    QCOMPARE(msgs[0].text, QStringLiteral("Sollen die 1 Serienbriefe erstellt werden?"));
    QCOMPARE(msgs[0].buttons, MsgButtons::YesNo);
    QCOMPARE(msgs[0].icon, MsgIcon::Question);
    QCOMPARE(msgs[0].title, QStringLiteral("Serienbriefe"));
    QCOMPARE(msgs[1].text, QStringLiteral("Serienbriefe wurden erstellt!"));
    QCOMPARE(msgs[1].icon, MsgIcon::Information);
    QCOMPARE(msgs[1].title, QStringLiteral("Serienbriefe"));
    QVERIFY(!save->isEnabled());

    QCOMPARE(filesIn(f.stick.path(QStringLiteral("Post"))),
             (QStringList{QStringLiteral("Einladung.doc"), QStringLiteral("EinladungMeier Anna.doc")}));
    const QByteArray letter = readFile(f.post(QStringLiteral("EinladungMeier Anna.doc")));
    QCOMPARE(letter.size(), tpl.size());
    // Each value fills its placeholder's room: ##Anrede# 9, ##Name# 7, ##Datum      # 14, ##Klasse.Name# 14.
    const auto room = [](const char* v, int n) { return QString::fromUtf8(v).leftJustified(n, QLatin1Char(' ')); };
    const QString expected = QStringLiteral("Sehr geehrte ") + room("Frau", 9) + QLatin1Char(' ') + room("Meier", 7) +
                             QStringLiteral(",\r\nEinladung für den ") + room("15.03.2024", 14) +
                             QStringLiteral(" in ") + room("FI23A", 14) + QStringLiteral(". Gruß an ") +
                             room("Meier", 7) + QStringLiteral("\r\n");
    QCOMPARE(letter, cp1252(expected));
    QVERIFY(f.stick.platform.opened.isEmpty());  // serial letters are not opened

    // A changed row enables the button again.
    QTest::keyClicks(dlg.rowText(1), QStringLiteral(" Dr."));
    QVERIFY(save->isEnabled());
}

void SerienBriefTest::saveButtonNeedsEveryRowFilled()
{
    Fixture f;
    frmSerienBrief dlg(f.c);
    dlg.show();
    auto* save = child<QAbstractButton>(&dlg, "btnSave");

    // A template without placeholders never enables it.
    f.chooseTemplate(dlg, QStringLiteral("Leer.doc"), "Kein Platzhalter # hier");
    QCOMPARE(dlg.rowCount(), 0);
    QVERIFY(!save->isEnabled());

    f.chooseTemplate(dlg, QStringLiteral("Zwei.doc"), "##A# ##B#");
    QCOMPARE(rowLabels(dlg), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    struct Case {
        QString a, b;
        bool enabled;
    };
    const Case cases[] = {
        {QString(), QString(), false},
        {QStringLiteral("x"), QString(), false},
        {QStringLiteral("x"), QStringLiteral("   "), false},
        {QStringLiteral("x"), QStringLiteral(" y "), true},
        {QStringLiteral("*Heute"), QStringLiteral("*"), true},
        {QString(), QStringLiteral("y"), false},
    };
    for (const Case& k : cases) {
        fillRows(dlg, {k.a, k.b});
        if (k.a.isEmpty()) dlg.rowText(1)->clear();
        if (k.b.isEmpty()) dlg.rowText(2)->clear();
        QCOMPARE(save->isEnabled(), k.enabled);
    }

    // Choosing a template again rebuilds the rows empty: disabled until they are filled.
    fillRows(dlg, {QStringLiteral("x"), QStringLiteral("y")});
    QVERIFY(save->isEnabled());
    f.chooseTemplate(dlg, QStringLiteral("Zwei.doc"), "##A# ##B#");
    QCOMPARE(dlg.rowCount(), 2);
    QVERIFY(dlg.rowText(1)->text().isEmpty());
    QVERIFY(!save->isEnabled());

    // Cancelling the file dialog changes nothing.
    fillRows(dlg, {QStringLiteral("x"), QStringLiteral("y")});
    QTest::mouseClick(child<QAbstractButton>(&dlg, "btnSuchen"), Qt::LeftButton);
    QCOMPARE(dlg.rowCount(), 2);
    QCOMPARE(dlg.rowText(2)->text(), QStringLiteral("y"));
    QVERIFY(save->isEnabled());
}

void SerienBriefTest::questionsStopOrWidenTheRun()
{
    Fixture f;
    frmSerienBrief dlg(f.c);
    dlg.show();
    auto* save = child<QAbstractButton>(&dlg, "btnSave");
    auto* heading = child<QLabel>(&dlg, "lblTitel");
    auto& p = f.stick.platform;
    f.chooseTemplate(dlg, QStringLiteral("Brief.doc"), "An ##Name#");
    fillRows(dlg, {QStringLiteral("*Schüler.Vorname")});

    // A firm without pupils: the message, no question, nothing written.
    searchSelectionTakes(QStringLiteral("Leer GmbH"));
    chooseFromMenu(heading, dlg.groupMenu(), QStringLiteral("Schüler eines &Betriebs"));
    QCOMPARE(dlg.group().kind, PupilGroup::Kind::Firm);
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(p.messages.size(), size_t(1));
    QCOMPARE(p.messages[0].text, QStringLiteral("Keine Schüler unter dieser Auswahl gefunden..."));
    QCOMPARE(p.messages[0].icon, MsgIcon::Information);
    QCOMPARE(p.messages[0].title, QStringLiteral("Keine Schüler"));

    // The chooser closed without a choice: the letters go to all pupils.
    searchSelectionTakes(QString());
    chooseFromMenu(heading, dlg.groupMenu(), QStringLiteral("Schüler mit einem bestimmten Beruf"));
    QCOMPARE(heading->text(), QStringLiteral("Schüler mit einem bestimmten Beruf"));
    QCOMPARE(dlg.group().kind, PupilGroup::Kind::All);

    // "No" at the question: nothing written, the button stays.
    p.answers.push_back(MsgAnswer::No);
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(p.messages.size(), size_t(2));
    QCOMPARE(p.messages[1].text, QStringLiteral("Sollen die 2 Serienbriefe erstellt werden?"));
    QCOMPARE(filesIn(f.stick.path(QStringLiteral("Post"))), QStringList{QStringLiteral("Brief.doc")});
    QVERIFY(save->isEnabled());

    // A single pupil.
    searchSelectionTakes(QStringLiteral("Müller, Hans"));
    chooseFromMenu(heading, dlg.groupMenu(), QStringLiteral("&Einzelner Schüler"));
    QCOMPARE(dlg.group().kind, PupilGroup::Kind::Pupil);
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(p.messages[2].text, QStringLiteral("Sollen die 1 Serienbriefe erstellt werden?"));
    QCOMPARE(p.lastMessage(), QStringLiteral("Serienbriefe wurden erstellt!"));
    QCOMPARE(readFile(f.post(QStringLiteral("BriefMüller Hans.doc"))), QByteArray("An Hans   "));

    // Back to all pupils: no search selection opens.
    chooseFromMenu(heading, dlg.groupMenu(), QStringLiteral("&Alle Schüler"));
    QCOMPARE(heading->text(), QStringLiteral("Alle Schüler"));
    QCOMPARE(dlg.group().kind, PupilGroup::Kind::All);
    fillRows(dlg, {QStringLiteral("*Schüler.Name")});
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(p.lastMessage(), QStringLiteral("Serienbriefe wurden erstellt!"));
    QCOMPARE(filesIn(f.stick.path(QStringLiteral("Post"))),
             (QStringList{QStringLiteral("Brief.doc"), QStringLiteral("BriefMeier Anna.doc"),
                          QStringLiteral("BriefMüller Hans.doc")}));
}

void SerienBriefTest::markersAndUnreadableTemplate()
{
    Fixture f;
    frmSerienBrief dlg(f.c);
    dlg.show();
    auto& p = f.stick.platform;

    // The end marker changed to "##" before the template is chosen.
    auto* endMarker = child<QLineEdit>(&dlg, "txtFlag_1");
    endMarker->clear();
    QTest::keyClicks(endMarker, QStringLiteral("##"));
    f.chooseTemplate(dlg, QStringLiteral("Karte.doc"), "Hallo ##Name##!");
    QCOMPARE(rowLabels(dlg), QStringList{QStringLiteral("Name")});
    fillRows(dlg, {QStringLiteral("*Schüler.Vorname")});
    searchSelectionTakes(QStringLiteral("Meier, Anna"));
    chooseFromMenu(child<QLabel>(&dlg, "lblTitel"), dlg.groupMenu(), QStringLiteral("&Einzelner Schüler"));
    QTest::mouseClick(child<QAbstractButton>(&dlg, "btnSave"), Qt::LeftButton);
    QCOMPARE(readFile(f.post(QStringLiteral("KarteMeier Anna.doc"))), QByteArray("Hallo Anna    !"));

    // A template that cannot be read: the message names it, no rows remain.
    p.fileAnswers.push_back(f.post(QStringLiteral("fehlt.doc")));
    QTest::mouseClick(child<QAbstractButton>(&dlg, "btnSuchen"), Qt::LeftButton);
    QCOMPARE(dlg.rowCount(), 0);
    QVERIFY(p.lastMessage().startsWith(QStringLiteral("Die Vorlage '") +
                                       QDir::toNativeSeparators(f.post(QStringLiteral("fehlt.doc"))) +
                                       QStringLiteral("' kann nicht gelesen werden.")));
    QCOMPARE(p.messages.back().icon, MsgIcon::Critical);
    QVERIFY(!child<QAbstractButton>(&dlg, "btnSave")->isEnabled());
    // The next file dialog starts in the folder of the last template.
    QVERIFY(p.fileDialogs.last().contains(QLatin1Char('|') + f.stick.path(QStringLiteral("Post")) + QLatin1Char('|')));
}

void SerienBriefTest::failuresAreSaid()
{
    Fixture f;
    frmSerienBrief dlg(f.c);
    dlg.show();
    auto* save = child<QAbstractButton>(&dlg, "btnSave");
    auto& p = f.stick.platform;
    f.chooseTemplate(dlg, QStringLiteral("Brief.doc"), "An ##Name#");
    fillRows(dlg, {QStringLiteral("*Schüler.Name")});

    // A letter that cannot be written (a folder stands in its place): the message
    // names it and says how many were written; the button stays for another try.
    QDir().mkpath(f.post(QStringLiteral("BriefMüller Hans.doc")));
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(p.messages.size(), size_t(2));
    const QString said = p.messages[1].text;
    QVERIFY2(said.contains(QStringLiteral("BriefMüller Hans.doc")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("Es wurden 1 von 2 Serienbriefen erstellt.")), qPrintable(said));
    QCOMPARE(p.messages[1].icon, MsgIcon::Critical);
    QVERIFY(save->isEnabled());

    // A database error reaches the teacher as a message; the dialog stays usable.
    f.c.db.executeRaw(QStringLiteral("DROP TABLE t_Schüler"));
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(p.messages.back().title, QStringLiteral("Datenbankfehler"));
    QVERIFY(p.messages.back().text.contains(QStringLiteral("t_Schüler")));
    QVERIFY(dlg.isVisible());
}

void SerienBriefTest::openedFromTheExternMenuCommand()
{
    Fixture f;
    bool seen = false;
    onModal<frmSerienBrief>([&](frmSerienBrief* dlg) {
        seen = true;
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Serienbriefe"));
        QCOMPARE(dlg->rowCount(), 0);
        QTest::keyClick(dlg, Qt::Key_Escape);
        QVERIFY(!dlg->isVisible());
    });
    openSerialLetters(f.c);
    QVERIFY(seen);
}

void SerienBriefTest::pictures()
{
    // Pictures of the dialog go to QUORVAN_SHOTS_DIR when it is set.
    const QString dir = qEnvironmentVariable("QUORVAN_SHOTS_DIR");
    Fixture f;
    frmSerienBrief dlg(f.c);
    dlg.show();
    const auto shot = [&](const QString& name) {
        QCoreApplication::processEvents();  // as the teacher sees it: scroll bars laid out
        const QImage img = dlg.grab().toImage();
        QVERIFY(!img.isNull());
        if (!dir.isEmpty()) QVERIFY(img.save(dir + QStringLiteral("/serienbrief_") + name + QStringLiteral(".png")));
    };
    shot(QStringLiteral("leer"));

    f.chooseTemplate(dlg, QStringLiteral("Elternabend.doc"),
                     "##Anrede# ##Name#, ##Datum# ##Uhrzeit# ##Raum# ##Klassenlehrer# ##Betrieb.Name#");
    fillRows(dlg, {QStringLiteral("Liebe Eltern von"), QStringLiteral("*Schüler.Vorname"),
                   QStringLiteral("18. März 2024"), QStringLiteral("19 Uhr"), QStringLiteral("Raum 104")});
    searchSelectionTakes(QStringLiteral("FI23A"));
    chooseFromMenu(child<QLabel>(&dlg, "lblTitel"), dlg.groupMenu(), QStringLiteral("Schüler einer &Klasse"));
    shot(QStringLiteral("zeilen"));
    // The field menu as it opens over a row's label.
    QTest::mouseRelease(dlg.rowLabel(6), Qt::RightButton, {}, dlg.rowLabel(6)->rect().center());
    QCoreApplication::processEvents();
    const QImage menu = dlg.fieldMenu()->grab().toImage();
    QVERIFY(!menu.isNull());
    if (!dir.isEmpty()) QVERIFY(menu.save(dir + QStringLiteral("/serienbrief_feldmenue.png")));
    dlg.fieldMenu()->hide();

    QByteArray many;
    for (int i = 1; i <= 18; ++i) many += "##Feld" + QByteArray::number(i) + "# ";
    f.chooseTemplate(dlg, QStringLiteral("Viele.doc"), many);
    QCOMPARE(dlg.rowCount(), 18);
    fillRows(dlg, {QStringLiteral("*Heute"), QStringLiteral("*Klasse.Name")});
    shot(QStringLiteral("viele"));
    auto* area = dlg.findChild<QScrollArea*>(QStringLiteral("rowsArea"));
    // The rows scroll; the scroll bar covers no text box.
    QVERIFY(area->verticalScrollBar()->isVisible());
    QVERIFY(area->verticalScrollBar()->maximum() > 0);
    QVERIFY(dlg.rowText(18)->geometry().right() < area->viewport()->width());
}

QTEST_MAIN(SerienBriefTest)
#include "tst_serienbrief.moc"
