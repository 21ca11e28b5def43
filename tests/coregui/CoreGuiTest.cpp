/*
 * Qt Test suite for the GUI helpers: filling combo boxes from a table, tool button pictures, key
 * filtering, version and file filter text, typing over dates, and accessible names. Each slot
 * builds its own widgets; the combo test also uses a TestStick database with scrambled names.
 * QTEST_MAIN runs the private slots as test functions, and the moc include at the end supplies the
 * meta-object code the Q_OBJECT class needs.
 */
#include "Accessibility.h"
#include "AccessibilityCheck.h"
#include "DataAccess.h"
#include "Gui.h"
#include "QtPlatform.h"
#include "TestStick.h"
#include "Version.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace quorvan;

class CoreGuiTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fillComboSelectsBySortedPosition();
    void applyToolButtonsGivesPicturesOnlyToListedButtons();
    void apostropheKeyIsDiscarded();
    void versionTextAndFilters();
    void typedDateReplacesTheDate();
    void controlsAreNamedByLabelsCaptionsAndTips();
};

void CoreGuiTest::fillComboSelectsBySortedPosition()
{
    test::TestStick stick;
    auto& c = *stick.ctx;
    QComboBox combo;
    // An empty table leaves the combo empty with nothing selected.
    fillCombo(&combo, c.db, c.scrambler, Tables::Beruf, 0);
    QCOMPARE(combo.count(), 0);
    QCOMPARE(combo.currentIndex(), -1);
    for (auto [id, name] : {std::pair{1, "Tischler"}, {2, "anlagenmechaniker"}, {3, "Koch"}})
        c.db.executeRaw(QStringLiteral("INSERT INTO t_Beruf (ID, Name) VALUES (?, ?)"),
                        {id, c.scrambler.scramble(QString::fromUtf8(name))});
    fillCombo(&combo, c.db, c.scrambler, Tables::Beruf, 0);
    QCOMPARE(combo.count(), 3);
    // With 0 the first item in sorted order is chosen; sorting ignores case, so anlagenmechaniker
    // comes before Koch and Tischler.
    QCOMPARE(combo.currentText(), QStringLiteral("anlagenmechaniker"));
    fillCombo(&combo, c.db, c.scrambler, Tables::Beruf, 1);
    // A positive value selects the entry with that ID: ID 1 is Tischler, though it sorts last.
    QCOMPARE(combo.currentText(), QStringLiteral("Tischler"));
    // An ID not in the table, or -1, leaves no selection.
    fillCombo(&combo, c.db, c.scrambler, Tables::Beruf, 99);
    QCOMPARE(combo.currentIndex(), -1);
    fillCombo(&combo, c.db, c.scrambler, Tables::Beruf, -1);
    QCOMPARE(combo.currentIndex(), -1);
}

void CoreGuiTest::applyToolButtonsGivesPicturesOnlyToListedButtons()
{
    QWidget dlg;
    auto* save = new QPushButton(&dlg);
    save->setObjectName(QStringLiteral("btnSave"));
    auto* ende = new QPushButton(&dlg);
    ende->setObjectName(QStringLiteral("btnEnde"));
    auto* del = new QPushButton(&dlg);
    del->setObjectName(QStringLiteral("btnDelete"));
    // Names are matched without case after the btn prefix: save and ENDE give btnSave and btnEnde
    // pictures, btnDelete gets none, and the dialog gets a window icon.
    applyToolButtons(&dlg, QStringLiteral("save;ENDE"));
    QVERIFY(!save->icon().isNull());
    QVERIFY(!ende->icon().isNull());
    QVERIFY(del->icon().isNull());
    QVERIFY(!dlg.windowIcon().isNull());
}

void CoreGuiTest::apostropheKeyIsDiscarded()
{
    QWidget panel;
    auto* edit = new QLineEdit(&panel);
    // The filter is installed on the parent and still catches keys typed into the child edit.
    discardApostropheKey(&panel);
    panel.show();
    QTest::keyClicks(edit, QStringLiteral("O'Neil"));
    QCOMPARE(edit->text(), QStringLiteral("ONeil"));
}

void CoreGuiTest::versionTextAndFilters()
{
    // A major version of 0 is shown as Beta.
    QCOMPARE(versionText(0, 9, 3), QStringLiteral("Beta 0.9.3"));
    QCOMPARE(versionText(2, 1, 17), QStringLiteral("2.1.17"));
    // Description and pattern pairs become Qt's "name (patterns)" form: pairs are joined with ;;
    // and the ; between patterns turns into a space.
    QCOMPARE(QtPlatform::qtFilter(QStringLiteral("*.DAS|*.DAS")), QStringLiteral("*.DAS (*.DAS)"));
    QCOMPARE(QtPlatform::qtFilter(QStringLiteral("Bilder|*.jpg;*.bmp|Alle|*.*")),
             QStringLiteral("Bilder (*.jpg *.bmp);;Alle (*.*)"));
}

void CoreGuiTest::typedDateReplacesTheDate()
{
    // Whatever part of the box the click landed in, a date typed whole replaces the
    // date shown, with or without points, with a short or a full day and month.
    const struct {
        const char* typed;
        QDate expected;
    } cases[] = {
        {"14.03.2008", QDate(2008, 3, 14)},
        {"1.3.2008", QDate(2008, 3, 1)},
        {"14032008", QDate(2008, 3, 14)},
        {"05.11.1999", QDate(1999, 11, 5)},
    };
    for (const auto& k : cases) {
        // Three click positions across the box, so the typed date must replace the whole date
        // wherever the cursor starts.
        for (int clickX : {4, 30, 70}) {
            QWidget window;
            auto* box = new QDateEdit(&window);
            box->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
            box->setCalendarPopup(true);
            box->setGeometry(10, 10, 110, 22);
            box->setDate(QDate(2024, 3, 15));
            // Called on the window after the box exists, so it has to find the date edit among the
            // window's children.
            typeOverDates(&window);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // The click goes to the line edit inside the QDateEdit.
            auto* edit = box->findChild<QLineEdit*>();
            QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(clickX, edit->height() / 2));
            QTest::keyClicks(box, QLatin1String(k.typed));
            QVERIFY2(box->date() == k.expected,
                     qPrintable(QStringLiteral("%1 at %2: %3").arg(QLatin1String(k.typed)).arg(clickX).arg(box->text())));
        }
    }
}

void CoreGuiTest::controlsAreNamedByLabelsCaptionsAndTips()
{
    // spokenText joins letters spaced out for looks, drops the & mnemonic marker, turns && into a
    // single &, and trims trailing spaces.
    QCOMPARE(spokenText(QStringLiteral("K l a s s e n b u c h")), QStringLiteral("Klassenbuch"));
    QCOMPARE(spokenText(QStringLiteral("K Z")), QStringLiteral("KZ"));
    QCOMPARE(spokenText(QStringLiteral("Brief an den &Betrieb")), QStringLiteral("Brief an den Betrieb"));
    QCOMPARE(spokenText(QStringLiteral("Bauer && Söhne")), QStringLiteral("Bauer & Söhne"));
    QCOMPARE(spokenText(QStringLiteral("In der Schule ")), QStringLiteral("In der Schule"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Fenster"));
    auto* nameLabel = new QLabel(QStringLiteral("Name"), &window);
    nameLabel->setGeometry(10, 10, 60, 20);
    auto* name = new QLineEdit(&window);
    name->setGeometry(80, 10, 100, 20);
    // A label placed above a box names it as well as a label to its left; the spaced G r u n d
    // becomes Grund.
    auto* above = new QLabel(QStringLiteral("G r u n d"), &window);
    above->setGeometry(200, 10, 80, 14);
    auto* reason = new QComboBox(&window);
    reason->setGeometry(200, 26, 80, 20);
    auto* save = new QPushButton(&window);
    // A button without text is named by its tooltip.
    save->setToolTip(QStringLiteral("Speichern"));
    save->setGeometry(300, 10, 30, 30);
    // The mail box has a label only to its right, so it takes the group box title instead.
    auto* frame = new QGroupBox(QStringLiteral("Kontakt"), &window);
    frame->setGeometry(10, 60, 200, 60);
    auto* mail = new QLineEdit(frame);
    mail->setGeometry(10, 25, 100, 20);
    auto* mailLabel = new QLabel(QStringLiteral("eMail"), frame);
    mailLabel->setGeometry(120, 25, 50, 20);  // right of the box: not its label
    auto* preset = new QLineEdit(&window);
    // An accessible name set beforehand is kept.
    preset->setAccessibleName(QStringLiteral("eigener Name"));
    preset->setGeometry(10, 140, 100, 20);

    applyAccessibility(&window);
    QCOMPARE(name->accessibleName(), QStringLiteral("Name"));
    QCOMPARE(nameLabel->buddy(), name);
    // The window title becomes the description.
    QCOMPARE(name->accessibleDescription(), QStringLiteral("Fenster"));
    QCOMPARE(reason->accessibleName(), QStringLiteral("Grund"));
    QCOMPARE(save->accessibleName(), QStringLiteral("Speichern"));
    QCOMPARE(mail->accessibleName(), QStringLiteral("Kontakt"));
    QCOMPARE(preset->accessibleName(), QStringLiteral("eigener Name"));
    // unnamedControls lists any control still without a name; the list is printed if the check
    // fails.
    QVERIFY2(test::unnamedControls(&window).isEmpty(), qPrintable(test::unnamedControls(&window).join(QStringLiteral("; "))));
    // What the accessibility interface reports is the same.
    QCOMPARE(QAccessible::queryAccessibleInterface(save)->text(QAccessible::Name), QStringLiteral("Speichern"));
}

QTEST_MAIN(CoreGuiTest)
#include "CoreGuiTest.moc"
