#include "DataAccess.h"
#include "Gui.h"
#include "QtPlatform.h"
#include "TestStick.h"
#include "Version.h"

#include <QComboBox>
#include <QDateEdit>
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
};

void CoreGuiTest::fillComboSelectsBySortedPosition()
{
    test::TestStick stick;
    auto& c = *stick.ctx;
    QComboBox combo;
    fillCombo(&combo, c.db, c.scrambler, Tables::Beruf, 0);
    QCOMPARE(combo.count(), 0);
    QCOMPARE(combo.currentIndex(), -1);
    for (auto [id, name] : {std::pair{1, "Tischler"}, {2, "anlagenmechaniker"}, {3, "Koch"}})
        c.db.executeRaw(QStringLiteral("INSERT INTO t_Beruf (ID, Name) VALUES (?, ?)"),
                        {id, c.scrambler.scramble(QString::fromUtf8(name))});
    fillCombo(&combo, c.db, c.scrambler, Tables::Beruf, 0);
    QCOMPARE(combo.count(), 3);
    QCOMPARE(combo.currentText(), QStringLiteral("anlagenmechaniker"));
    fillCombo(&combo, c.db, c.scrambler, Tables::Beruf, 1);
    QCOMPARE(combo.currentText(), QStringLiteral("Tischler"));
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
    discardApostropheKey(&panel);
    panel.show();
    QTest::keyClicks(edit, QStringLiteral("O'Neil"));
    QCOMPARE(edit->text(), QStringLiteral("ONeil"));
}

void CoreGuiTest::versionTextAndFilters()
{
    QCOMPARE(versionText(0, 9, 3), QStringLiteral("Beta 0.9.3"));
    QCOMPARE(versionText(2, 1, 17), QStringLiteral("2.1.17"));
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
        for (int clickX : {4, 30, 70}) {
            QWidget window;
            auto* box = new QDateEdit(&window);
            box->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
            box->setCalendarPopup(true);
            box->setGeometry(10, 10, 110, 22);
            box->setDate(QDate(2024, 3, 15));
            typeOverDates(&window);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            auto* edit = box->findChild<QLineEdit*>();
            QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(clickX, edit->height() / 2));
            QTest::keyClicks(box, QLatin1String(k.typed));
            QVERIFY2(box->date() == k.expected,
                     qPrintable(QStringLiteral("%1 at %2: %3").arg(QLatin1String(k.typed)).arg(clickX).arg(box->text())));
        }
    }
}

QTEST_MAIN(CoreGuiTest)
#include "CoreGuiTest.moc"
