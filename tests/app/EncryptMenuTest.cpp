// "Daten verschlüsseln…" from the settings menu of the main window, end to end:
// a scrambled stick of an earlier version, the password, the backup, the
// progress, the new codes; afterwards the same tree, an encrypted file, and no
// such entry any more.
#include "core/DataAccess.h"
#include "core/FieldCipher.h"
#include "ModalHelper.h"
#include "security/PasswordLock.h"
#include "core/Recordset.h"
#include "TestStick.h"
#include "security/gui/frmPasswort.h"
#include "security/gui/frmRecoveryCodes.h"
#include "app/frmStart.h"
#include "masterdata/gui/NavTree.h"
#include "security/gui/frmVerschluesseln.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

using namespace quorvan;
using namespace quorvan::security;
using quorvan::test::TestStick;
using test::child;
using test::onModal;

namespace {

const QString kPassword = QStringLiteral("Geheim#1");
// Screenshots go to this folder, which initTestCase creates before any grab is saved.
const QString kShots = QStringLiteral("/tmp/shots/");

void typePassword(const QString& text)
{
    // Registers a handler for the next frmPasswort shown modally, which types the text and clicks
    // OK. It must be called before the code that opens the dialog, as load does here.
    onModal<frmPasswort>([text](frmPasswort* d) {
        QTest::keyClicks(child<QLineEdit>(d, "txtPasswort"), text);
        QTest::mouseClick(child<QPushButton>(d, "btnOK"), Qt::LeftButton);
    });
}

QAction* encryptionEntry(frmStart& w)
{
    // Returns null when the settings menu has no action with this object name. The second start
    // relies on that.
    for (QAction* a : w.settingsMenu()->actions())
        if (a->objectName() == QLatin1String("mnuVerschluesseln")) return a;
    return nullptr;
}

// The captions of every node; each node's children are read on the way, as
// opening it reads them.
QStringList treeTexts(frmStart& w)
{
    QStringList texts;
    auto* tv = w.findChild<masterdata::NavTree*>(QStringLiteral("TV"));
    // Walks depth-first, each caption before its children's, so two walks over the same data give
    // equal lists.
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        texts << item->text(0);
        tv->ensureChildren(item);
        for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
    };
    for (int i = 0; i < tv->topLevelItemCount(); ++i) walk(tv->topLevelItem(i));
    return texts;
}

}  // namespace

class EncryptMenuTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QDir().mkpath(kShots); }
    void scrambledStickIsEncryptedFromTheSettingsMenu();
};

void EncryptMenuTest::scrambledStickIsEncryptedFromTheSettingsMenu()
{
    TestStick stick;
    {
        AppContext& c = *stick.ctx;
        // The stick gets an owner and raw rows with scrambled names but a plain-text Bemerkung. It
        // is then closed, so frmStart opens it itself.
        test::establishOwner(c, kPassword);
        c.db.executeRaw(QStringLiteral("INSERT INTO t_Klasse (ID, Name) VALUES (1, ?)"), {c.scrambler.scramble(QStringLiteral("FI 21"))});
        c.db.executeRaw(QStringLiteral("INSERT INTO t_Schüler (ID, Name, Vorname, KlassenID, Bemerkung) VALUES (1, ?, ?, 1, ?)"),
                        {c.scrambler.scramble(QStringLiteral("Krüger")), c.scrambler.scramble(QStringLiteral("Lena")),
                         QStringLiteral("Psychotherapie-Termin")});
        c.closeDatabase();
    }
    auto w = std::make_unique<frmStart>(*stick.ctx);
    typePassword(kPassword);
    QVERIFY(w->load());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QStringList before = treeTexts(*w);
    QVERIFY(before.contains(QStringLiteral("Krüger, Lena")));
    QAction* entry = encryptionEntry(*w);
    QVERIFY(entry);
    QCOMPARE(entry->text(), QStringLiteral("Daten verschlüsseln…"));
    QVERIFY(entry->isVisible() && entry->isEnabled());

    // Cancelled in its window: nothing happens.
    onModal<frmVerschluesseln>([](frmVerschluesseln* d) {
        QTest::mouseClick(child<QPushButton>(d, "btnAbbrechen"), Qt::LeftButton);
    });
    entry->trigger();
    // Cancelling shows no message and leaves the stick unencrypted.
    QVERIFY(stick.platform.messages.empty());
    QVERIFY(!stick.ctx->scrambler.encrypted());

    const QString backup = stick.path(QStringLiteral("IAS20240315.DAS"));
    // The queued file answer serves the backup's save dialog, so the backup lands at this path, as
    // checked below.
    stick.platform.fileAnswers.push_back(backup);
    auto shown = std::make_shared<QStringList>();
    onModal<frmVerschluesseln>([shown, &stick](frmVerschluesseln* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Daten verschlüsseln"));
        QVERIFY(child<QLabel>(d, "lblHinweis")->text().contains(QStringLiteral("Datensicherung")));
        auto* ok = child<QPushButton>(d, "btnVerschluesseln");
        // The button is disabled while the field is empty.
        QVERIFY(!ok->isEnabled());
        // Every direct child must fit inside the fixed-size dialog.
        for (QWidget* c : d->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY2(d->rect().contains(c->geometry()), qPrintable(c->objectName()));
        QTest::keyClicks(child<QLineEdit>(d, "txtPasswort"), QStringLiteral("Falsch"));
        QVERIFY(d->grab().save(kShots + QStringLiteral("verschluesseln.png")));
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(stick.platform.lastMessage(), QStringLiteral("Das Passwort ist falsch."));
        // A wrong password keeps the dialog open with the field cleared, so the right password is
        // typed into an empty field.
        QVERIFY(d->isVisible());
        QTest::keyClicks(child<QLineEdit>(d, "txtPasswort"), kPassword);
        // This nested handler is registered before the second click, so it catches the code dialog
        // that opens during the conversion. The box is ticked first because Weiter stays disabled
        // until then.
        onModal<frmRecoveryCodes>([shown](frmRecoveryCodes* r) {
            // The conversion ran with its progress before the codes came.
            auto* progress = qobject_cast<QWidget*>(r->parent())->findChild<QWidget*>(QStringLiteral("prgVerschluesseln"));
            QVERIFY(progress);
            *shown = r->sheet().codes();
            QTest::mouseClick(child<QCheckBox>(r, "chkAufbewahrt"), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(r, "btnWeiter"), Qt::LeftButton);
        });
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    entry->trigger();

    // Exactly ten codes were shown.
    QCOMPARE(shown->size(), 10);
    QVERIFY(stick.platform.sawMessage(QStringLiteral("Datensicherung war erfolgreich!")));
    QVERIFY(stick.platform.lastMessage().startsWith(QStringLiteral("Ihre Daten sind jetzt verschlüsselt.")));
    QVERIFY(QFile::exists(backup));
    // Once the stick is encrypted, the entry is hidden. The tree captions match the earlier ones,
    // so encrypted names read back the same.
    QVERIFY(!entry->isVisible());
    QCOMPARE(treeTexts(*w), before);
    QVERIFY(stick.ctx->scrambler.encrypted());
    QVERIFY(!stick.platform.endRequested());
    w->grab().save(kShots + QStringLiteral("frmStart_verschluesselt.png"));
    QVERIFY(w->close());
    w.reset();

    // The next start: the password opens the encrypted stick; the menu offers no second time.
    stick.platform.messages.clear();
    // The second start reopens the stick and closes it again, so frmStart opens the encrypted file
    // itself. The entry is then missing from the menu altogether.
    AppContext& next = stick.reopen();
    next.closeDatabase();
    frmStart again(next);
    typePassword(kPassword);
    QVERIFY(again.load());
    QVERIFY(!encryptionEntry(again));
    QVERIFY(treeTexts(again).contains(QStringLiteral("Krüger, Lena")));
    QVERIFY(again.close());
}

QTEST_MAIN(EncryptMenuTest)
#include "EncryptMenuTest.moc"
