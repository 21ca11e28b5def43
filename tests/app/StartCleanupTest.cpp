// The start settles what the end of an earlier run cut off: a restore's unfinished
// copy beside IAS.XLS and a delete-all whose transaction did not go through.

#include "security/DataBackup.h"
#include "ModalHelper.h"
#include "TestStick.h"
#include "security/gui/frmPasswort.h"
#include "app/frmStart.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

using namespace quorvan;
using namespace quorvan::security;
using quorvan::test::TestStick;

class StartCleanupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startRemovesACutOffCopyAndSettlesACutOffDeleteAll();
};

void StartCleanupTest::startRemovesACutOffCopyAndSettlesACutOffDeleteAll()
{
    const QString password = QStringLiteral("Geheim#1");
    TestStick stick;
    auto& c = *stick.ctx;
    test::establishOwner(c, password);
    c.db.executeRaw(QStringLiteral("INSERT INTO t_Klasse (ID, Name) VALUES (1, ?)"),
                    {c.scrambler.scramble(QStringLiteral("FI 21"))});
    c.closeDatabase();
    const QString leftover = copyInProgressPath(c.databasePath());
    QVERIFY(QFile::copy(c.databasePath(), leftover));
    c.settings.write(QStringLiteral("Program"), QStringLiteral("Daten"), QString::fromLatin1(kDeleteAllStarted));

    frmStart w(c);
    test::onModal<frmPasswort>([&](frmPasswort* d) {
        QTest::keyClicks(test::child<QLineEdit>(d, "txtPasswort"), password);
        QTest::mouseClick(test::child<QPushButton>(d, "btnOK"), Qt::LeftButton);
    });
    QVERIFY(w.load());
    QVERIFY(!QFile::exists(leftover));
    // The class is still there, so the deletion was rolled back: offered again
    // from the next start on, not in this run, whose menu was built before.
    QCOMPARE(c.settings.read(QStringLiteral("Program"), QStringLiteral("Daten")), QString());
    for (const QAction* a : w.settingsMenu()->actions())
        QVERIFY(a->objectName() != QStringLiteral("mnuEinstellung3"));  // "Alle Daten löschen"
    w.close();
}

QTEST_MAIN(StartCleanupTest)
#include "StartCleanupTest.moc"
