#include "DataAccess.h"
#include "Gui.h"
#include "QtPlatform.h"
#include "TestStick.h"
#include "Version.h"

#include <QComboBox>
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

QTEST_MAIN(CoreGuiTest)
#include "CoreGuiTest.moc"
