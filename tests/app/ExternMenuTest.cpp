// The letters, mails and exchange windows reached from the real main window,
// as the program wires them: the pupil's and the firm's tree menus with the
// template submenu, the menu "&Extern" (import, export, serial letters, letters
// to a chosen firm) and the settings menu's iCalendar entries.

#include "app/Wiring.h"
#include "app/frmStart.h"
#include "core/Database.h"
#include "exchange/gui/frmFerienImport.h"
#include "exchange/gui/frmImport.h"
#include "exchange/gui/frmKalenderExport.h"
#include "exchange/gui/frmSchuelerAuswahl.h"
#include "exchange/gui/frmExport.h"
#include "masterdata/gui/MasterDataPane.h"
#include "masterdata/gui/NavTree.h"
#include "masterdata/gui/frmSuchAuswahl.h"
#include "masterdata/letters/gui/frmSerienBrief.h"
#include "security/gui/frmPasswort.h"
#include "ModalHelper.h"
#include "WiredMainWindow.h"
#include "Seed.h"
#include "TestStick.h"
#include "TestFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace quorvan;
using namespace quorvan::test;

class ExternMenuTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestStick> stick;
    std::unique_ptr<frmStart> window;
    int klasse = 0, firm = 0, anna = 0;

    AppContext& ctx() { return *stick->ctx; }
    ScriptedPlatform& platform() { return stick->platform; }
    masterdata::MasterDataPane& pane() { return *window->pane(); }

    QTreeWidgetItem* node(const QStringList& path) { return treeNode(pane().tree(), path); }
    QMenu* externMenu()
    {
        for (QAction* a : window->menuBar()->actions())
            if (a->text() == QStringLiteral("&Extern")) return a->menu();
        return nullptr;
    }
    // The entry of a menu, visible and enabled, triggered; false when it is not there to be chosen.
    bool choose(const QList<QAction*>& actions, const QString& caption)
    {
        QAction* a = menuEntry(actions, caption);
        if (!a || !a->isVisible() || !a->isEnabled()) return false;
        a->trigger();
        return true;
    }

private Q_SLOTS:
    void init()
    {
        stick = std::make_unique<TestStick>();
        AppContext& c = ctx();
        establishOwner(c, kOwnerPassword);  // the owner first, then the records, as on a real stick
        klasse = seedClass(c, QStringLiteral("FIS 23"));
        firm = seedFirm(c, QStringLiteral("Zange AG"), QStringLiteral("info@zange.example"));
        const int beruf = seedOccupation(c, QStringLiteral("Koch"));
        anna = seedPupil(c, QStringLiteral("Meier"), QStringLiteral("Anna"), QStringLiteral("w"), klasse, firm, beruf);
        c.closeDatabase();
        writeFile(stick->path(QStringLiteral("Brief.Doc")), "An ##Name            #.");
        writeFile(stick->path(QStringLiteral("Vorlagen/Einladung.doc")), "Liebe ##Name#!");

        window = loggedInMainWindow(c, kOwnerPassword);
        QVERIFY(window);
        platform().messages.clear();
    }

    void cleanup()
    {
        window.reset();
        stick.reset();
    }

    void lettersAndMailsFromThePupilsAndTheFirmsMenus()
    {
        const QStringList pupil{QStringLiteral("Schüler"), QStringLiteral("Meier, Anna")};
        QMenu* menu = pane().contextMenuFor(node(pupil));
        QVERIFY(menu);
        QVERIFY(choose(menu->actions(), QStringLiteral("Brief an &Schüler")));
        QCOMPARE(platform().opened.size(), 1);
        QVERIFY2(platform().opened.last().startsWith(ctx().folder(QStringLiteral("Briefe"))), qPrintable(platform().opened.last()));
        QVERIFY(platform().opened.last().endsWith(QStringLiteral("_Anna_Meier.DOC")));

        // The template submenu offers Vorlagen/Einladung.doc and writes the letter from it.
        menu = pane().contextMenuFor(node(pupil));
        QAction* vorlagen = menuEntry(menu->actions(), QStringLiteral("&Vorlagen"));
        QVERIFY(vorlagen && vorlagen->isVisible() && vorlagen->menu());
        QVERIFY(choose(vorlagen->menu()->actions(), QStringLiteral("Einladung")));
        QCOMPARE(platform().opened.size(), 2);
        QFile letter(platform().opened.last());
        QVERIFY(letter.open(QIODevice::ReadOnly));
        QCOMPARE(letter.readAll(), QByteArray("Liebe Anna Me!"));  // the name as wide as its placeholder

        // The pupil has no mail address: its entry stays disabled; the firm's mail is a mail link.
        menu = pane().contextMenuFor(node(pupil));
        QVERIFY(!menuEntry(menu->actions(), QStringLiteral("&eMail an Schüler schicken"))->isEnabled());
        QVERIFY(choose(menu->actions(), QStringLiteral("eMail an &Betrieb schicken")));
        QVERIFY2(platform().opened.last().startsWith(QStringLiteral("mailto:info@zange.example")), qPrintable(platform().opened.last()));

        // The firm's own menu: a letter to the firm.
        menu = pane().contextMenuFor(node({QStringLiteral("Betrieb"), QStringLiteral("Zange AG")}));
        QVERIFY(menu);
        QVERIFY(choose(menu->actions(), QStringLiteral("&Brief an Betrieb")));
        QVERIFY(platform().opened.last().endsWith(QStringLiteral("_Zange_AG.DOC")));
        QVERIFY(platform().messages.empty());
    }

    void externMenuOpensLettersAndTheExchangeWindows()
    {
        QMenu* menu = externMenu();
        QVERIFY(menu);

        // A letter to a firm chosen in the search selection.
        onModal<masterdata::frmSuchAuswahl>([](masterdata::frmSuchAuswahl* d) { d->reject(); });
        QVERIFY(choose(menu->actions(), QStringLiteral("Brief an den &Betrieb")));
        QVERIFY(platform().opened.isEmpty());  // nothing chosen, nothing written

        bool serial = false;
        onModal<letters::frmSerienBrief>([&](letters::frmSerienBrief* d) {
            serial = true;
            d->reject();
        });
        QVERIFY(choose(menu->actions(), QStringLiteral("&Serienbriefe erzeugen")));
        QVERIFY(serial);

        // An import that stores a pupil rebuilds the tree.
        const QString file = stick->path(QStringLiteral("neu.csv"));
        writeFile(file, "Name;Vorname;Klasse\r\nSchulz;Ben;ITA 24\r\n");
        bool imported = false;
        onModal<exchange::frmImport>([&](exchange::frmImport* d) {
            platform().fileAnswers.push_back(file);
            d->searchButton()->click();
            d->saveButton()->click();
            imported = platform().lastMessage().startsWith(QStringLiteral("Daten wurden erfolgreich importiert!"));
            d->closeButton()->click();
        });
        QVERIFY(choose(menu->actions(), QStringLiteral("&Import Daten")));
        QVERIFY(imported);
        QVERIFY(node({QStringLiteral("Klasse"), QStringLiteral("ITA 24"), QStringLiteral("Schulz, Ben")}));

        // The export asks for the pupils first, then shows its window.
        bool exported = false;
        onModal<exchange::frmSchuelerAuswahl>([&](exchange::frmSchuelerAuswahl* s) {
            onModal<exchange::frmExport>([&](exchange::frmExport* d) {
                exported = true;
                d->closeButton()->click();
            });
            s->saveButton()->click();
        });
        QVERIFY(choose(menu->actions(), QStringLiteral("&Export Daten")));
        QVERIFY(exported);
    }

    void iCalendarEntriesOfTheSettingsMenu()
    {
        const QList<QAction*> settings = window->settingsMenu()->actions();
        // Without a file chosen nothing opens and nothing is said.
        QVERIFY(choose(settings, QStringLiteral("Ferien importieren…")));
        QVERIFY(platform().fileDialogs.last().startsWith(QStringLiteral("open:")));
        QVERIFY(platform().messages.empty());

        // A ministry's file: the ticked holidays become general free days.
        platform().now = QDateTime(QDate(2024, 9, 2), QTime(10, 0));
        platform().fileAnswers.push_back(QStringLiteral(QUORVAN_ICS_DATA "/ferien-2024-25.ics"));
        int ticked = 0;
        onModal<exchange::frmFerienImport>([&](exchange::frmFerienImport* d) {
            QTreeWidget* list = d->eventList();
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                if (list->topLevelItem(i)->checkState(exchange::frmFerienImport::NameColumn) == Qt::Checked) ++ticked;
            d->importButton()->click();
        });
        QVERIFY(choose(settings, QStringLiteral("Ferien importieren…")));
        QVERIFY(ticked > 0);
        Statement st = ctx().db.prepare(QStringLiteral("SELECT COUNT(*) FROM t_Event WHERE KlassenID = 0"));
        QVERIFY(st.step());
        QCOMPARE(int(st.columnInt(0)), ticked);

        bool shown = false;
        onModal<exchange::frmKalenderExport>([&](exchange::frmKalenderExport* d) {
            shown = true;
            d->reject();
        });
        QVERIFY(choose(settings, QStringLiteral("Kalender exportieren…")));
        QVERIFY(shown);
    }
};

QTEST_MAIN(ExternMenuTest)
#include "ExternMenuTest.moc"
