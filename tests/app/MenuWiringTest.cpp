// The windows of the other subsystems reached from the real main window, as
// the program wires them: the reports from the tree's menus, the index card
// from the pupil panel and its menu, the tabular list from the print button,
// the calendar's windows from the settings menu, and the birthday greetings at
// the first activation. Each report is printed into a PDF file.

#include "app/Wiring.h"
#include "app/frmStart.h"
#include "calendar/AbsenceRecord.h"
#include "calendar/CalendarEvents.h"
#include "calendar/gui/frmBirthDay.h"
#include "calendar/gui/frmFeierTage.h"
#include "calendar/gui/frmKalender.h"
#include "masterdata/gui/MasterDataPane.h"
#include "masterdata/gui/NavTree.h"
#include "masterdata/gui/frmSuchAuswahl.h"
#include "print/AbsenceEvaluation.h"
#include "print/AbsenceListing.h"
#include "print/CancellationReport.h"
#include "print/IndexCard.h"
#include "print/ProgramPrinter.h"
#include "print/gui/frmDatumVonBis.h"
#include "OpenPreviews.h"
#include "print/gui/frmDruck.h"
#include "security/gui/frmPasswort.h"
#include "ModalHelper.h"
#include "WiredMainWindow.h"
#include "Seed.h"
#include "TestStick.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace quorvan;
using namespace quorvan::test;
using print::frmDatumVonBis;

// Each test starts from init's stick: a class, a firm, an occupation, two pupils, a late arrival
// and a cancelled day, then a logged-in main window. cleanup deletes leftover previews and
// greeting windows before the window and the stick.
class MenuWiringTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestStick> stick;
    std::unique_ptr<frmStart> window;
    // Holds the PDF files written by printsToPdf; init checks that it is valid.
    QTemporaryDir tmp;
    // IDs returned by the seed helpers, compared with the scopes and pupil IDs of the reports.
    int klasse = 0, firm = 0, beruf = 0, anna = 0;

    AppContext& ctx() { return *stick->ctx; }
    masterdata::MasterDataPane& pane() { return *window->pane(); }

    QTreeWidgetItem* node(const QStringList& path) { return treeNode(pane().tree(), path); }
    void click(const QStringList& path)
    {
        // QVERIFY inside this void helper returns only from click, not from the calling test.
        QTreeWidgetItem* item = node(path);
        QVERIFY(item);
        QTreeWidget* tv = pane().tree();
        // Every ancestor is expanded and the item scrolled into view so it has a rectangle on the
        // viewport; the click lands 20 pixels right of the row's left edge at its vertical centre.
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
        tv->scrollToItem(item);
        const QRect r = tv->visualItemRect(item);
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 20, r.center().y()));
    }

    // The entry of the node's context menu, the period dialog taken with "OK",
    // and the preview that opened.
    frmDruck* fromMenu(const QStringList& path, const QString& caption, bool asksPeriod = true)
    {
        // A node without a menu, or an entry that is missing, hidden or disabled, gives nullptr.
        QMenu* menu = pane().contextMenuFor(node(path));
        QAction* a = menu ? menuEntry(menu->actions(), caption) : nullptr;
        if (!a || !a->isVisible() || !a->isEnabled()) return nullptr;
        bool asked = false;
        if (asksPeriod)
            onModal<frmDatumVonBis>([&](frmDatumVonBis* dlg) {
                asked = true;
                QTest::mouseClick(dlg->btnOK(), Qt::LeftButton);
            });
        // Previews open before the trigger; the first one not among them is the new preview.
        const auto before = previews();
        a->trigger();
        // A period dialog that never came counts as failure, even if a preview opened.
        if (asksPeriod && !asked) return nullptr;
        for (frmDruck* w : previews())
            if (!before.contains(w)) return w;
        return nullptr;
    }
    // The same before-and-after comparison for an action that is not a menu entry.
    frmDruck* newPreviewAfter(const std::function<void()>& action)
    {
        const auto before = previews();
        action();
        for (frmDruck* w : previews())
            if (!before.contains(w)) return w;
        return nullptr;
    }

    // Prints the preview into a PDF file; true when the file was written.
    bool printsToPdf(frmDruck* w, const QString& name)
    {
        const QString pdf = tmp.filePath(name + QStringLiteral(".pdf"));
        // The file the scripted platform's printer dialog answers with.
        stick->platform.printerFile = pdf;  // chosen in the printer dialog
        // Cleared so that lastMessage() is the print's own message.
        stick->platform.messages.clear();
        QTest::mouseClick(w->btnButton(1), Qt::LeftButton);
        QFile f(pdf);
        // True only when the print message came, the file opens, begins with "%PDF-" and is larger
        // than 1000 bytes, so an empty PDF fails.
        return stick->platform.lastMessage() == QStringLiteral("Druckvorgang wurde gestartet...") &&
               f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-" && f.size() > 1000;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(tmp.isValid());
        stick = std::make_unique<TestStick>();
        AppContext& c = ctx();
        establishOwner(c, kOwnerPassword);  // names are stored as the owner's stick stores them
        klasse = seedClass(c, QStringLiteral("FIS 23"), QDate(2023, 8, 1), QDate(2026, 7, 31), 6);
        firm = seedFirm(c, QStringLiteral("Zange AG"), QStringLiteral("info@zange.example"));
        beruf = seedOccupation(c, QStringLiteral("Koch"));
        // Today is 15 March 2024: Anna's birthday.
        anna = seedPupil(c, QStringLiteral("Meier"), QStringLiteral("Anna"), QStringLiteral("w"), klasse, firm, beruf,
                         QDate(2006, 3, 15));
        // A second pupil in the same class, firm and occupation, with a birthday on another day.
        seedPupil(c, QStringLiteral("Schulz"), QStringLiteral("Ben"), QStringLiteral("m"), klasse, firm, beruf,
                  QDate(2005, 9, 1));
        // A late arrival on 12 March 2024 with the amount text "15", giving the absence reports a
        // March entry.
        calendar::AbsenceInput late;
        late.pupilId = anna;
        late.day = QDate(2024, 3, 12);
        late.anfAmountText = QStringLiteral("15");
        QVERIFY(calendar::saveAbsence(c, late));
        calendar::EventInput cancelled;
        cancelled.description = QStringLiteral("Projekttag");
        // consecutiveRuns turns the single date, 13 March 2024, into one run, stored for the class
        // as "Projekttag" for the cancellation report.
        QCOMPARE(calendar::saveNewEvents(c, calendar::consecutiveRuns({QDate(2024, 3, 13)}), klasse, cancelled),
                 calendar::EventSaveResult::Saved);
        // Closed so that loggedInMainWindow opens the database itself.
        c.closeDatabase();

        window = loggedInMainWindow(c, kOwnerPassword);
        QVERIFY(window);
    }

    void cleanup()
    {
        // Previews and greetings are collected from the top-level widgets first and then deleted;
        // a QPointer that has gone null deletes nothing.
        QList<QPointer<QWidget>> left;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmDruck*>(w) || qobject_cast<calendar::frmBirthDay*>(w)) left << w;
        for (const QPointer<QWidget>& w : left) delete w.data();
        window.reset();
        stick.reset();
    }

    void reportsFromTheTreeMenus()
    {
        // "&Fehlzeitenauswertung" for each kind of group.
        struct Scope {
            QStringList path;
            int kind;
            int id;
        };
        // Kind and ID each scope must carry; all pupils use ID 0.
        const Scope scopes[] = {{{QStringLiteral("Schüler")}, print::EvaluationScope::AllPupils, 0},
                                {{QStringLiteral("Klasse"), QStringLiteral("FIS 23")}, print::EvaluationScope::Class, klasse},
                                {{QStringLiteral("Betrieb"), QStringLiteral("Zange AG")}, print::EvaluationScope::Firm, firm},
                                {{QStringLiteral("Beruf"), QStringLiteral("Koch")}, print::EvaluationScope::Occupation, beruf}};
        frmDruck* w = nullptr;
        // All four entries pass through the period dialog; w keeps the last preview, the
        // occupation's, which is printed.
        for (const Scope& s : scopes) {
            w = fromMenu(s.path, QStringLiteral("&Fehlzeitenauswertung"));
            QVERIFY2(w, qPrintable(s.path.join(QLatin1Char('/'))));
            QCOMPARE(w->printType(), PrintType::Fehlzeitendruck);
            auto* e = dynamic_cast<print::AbsenceEvaluation*>(w->report());
            QVERIFY(e);
            QCOMPARE(e->scope().kind, s.kind);
            QCOMPARE(e->scope().id, s.id);
            QCOMPARE(e->period().from, QDate(2024, 3, 1));  // the current month, taken with "OK"
        }
        QVERIFY(printsToPdf(w, QStringLiteral("auswertung")));

        // "&Fehlzeitenauflistung" of the pupil.
        click({QStringLiteral("Schüler"), QStringLiteral("Meier, Anna")});
        // The listing must carry the ID of the pupil whose node was clicked.
        frmDruck* listing = fromMenu({QStringLiteral("Schüler"), QStringLiteral("Meier, Anna")},
                                     QStringLiteral("&Fehlzeitenauflistung"));
        QVERIFY(listing);
        QCOMPARE(listing->printType(), PrintType::Fehlzeitenauflistung);
        QCOMPARE(dynamic_cast<print::AbsenceListing*>(listing->report())->pupilId(), anna);
        QVERIFY(printsToPdf(listing, QStringLiteral("auflistung")));

        // "&Unterrichtsausfall" of the class.
        frmDruck* cancellations =
            fromMenu({QStringLiteral("Klasse"), QStringLiteral("FIS 23")}, QStringLiteral("&Unterrichtsausfall"));
        QVERIFY(cancellations);
        QCOMPARE(cancellations->printType(), PrintType::Unterrichtsausfall);
        QCOMPARE(dynamic_cast<print::CancellationReport*>(cancellations->report())->classId(), klasse);
        QVERIFY(printsToPdf(cancellations, QStringLiteral("ausfall")));

        // "Klassen&buch" of the class.
        frmDruck* reg = fromMenu({QStringLiteral("Klasse"), QStringLiteral("FIS 23")}, QStringLiteral("Klassen&buch"),
                                 false);
        QVERIFY(reg);
        QCOMPARE(reg->printType(), PrintType::Klassenbuch);
        QVERIFY(printsToPdf(reg, QStringLiteral("klassenbuch")));
        // printsToPdf cleared the messages just before, so only the print message may remain.
        QVERIFY(stick->platform.messages.size() == 1);  // nothing but the print's own message
    }

    void indexCardAndTabularList()
    {
        // The pupil panel's button: the card of the pupil shown, read from the panel.
        click({QStringLiteral("Schüler"), QStringLiteral("Meier, Anna")});
        // txtDaten_4 holds the first name in the pupil panel.
        auto* name = pane().findChild<QLineEdit*>(QStringLiteral("txtDaten_4"));
        QVERIFY(name);
        name->setText(QStringLiteral("Annika"));
        // The card is built from the panel's unsaved text: fromPanel is set and firstName is
        // "Annika", not the stored name.
        frmDruck* card = newPreviewAfter([&] { QTest::mouseClick(pane().findChild<QPushButton*>(QStringLiteral("btnKarteikarte")), Qt::LeftButton); });
        QVERIFY(card);
        QCOMPARE(card->printType(), PrintType::Karteikarte);
        auto* c = dynamic_cast<print::IndexCard*>(card->report());
        QVERIFY(c);
        QCOMPARE(c->pupilId(), anna);
        QVERIFY(c->content()->fromPanel);
        QCOMPARE(c->content()->firstName, QStringLiteral("Annika"));
        QVERIFY(printsToPdf(card, QStringLiteral("karteikarte")));

        // The pupil menu's "&Karteikarte" opens the same card.
        frmDruck* again =
            fromMenu({QStringLiteral("Schüler"), QStringLiteral("Meier, Anna")}, QStringLiteral("&Karteikarte"), false);
        QVERIFY(again);
        QCOMPARE(dynamic_cast<print::IndexCard*>(again->report())->pupilId(), anna);

        // The print button of a category's list: the tabular list of the list as shown.
        stick->platform.answers = {MsgAnswer::No};  // the edited first name is not saved
        // Leaving the edited pupil for its category triggers the save question, answered No above.
        click({QStringLiteral("Schüler")});
        auto* print = pane().findChild<QToolButton*>(QStringLiteral("btnDruck"));
        QVERIFY(print && !print->isHidden() && print->isEnabled());
        frmDruck* list = newPreviewAfter([&] { QTest::mouseClick(print, Qt::LeftButton); });
        QVERIFY(list);
        QCOMPARE(list->printType(), PrintType::TabellarischeAuflistung);
        QVERIFY(list->report()->pageLabel().startsWith(QStringLiteral("1a von 1")));
        QVERIFY(printsToPdf(list, QStringLiteral("liste")));
    }

    void calendarWindowsFromTheSettingsMenu()
    {
        QMenu* settings = window->settingsMenu();
        QStringList captions;
        for (QAction* a : settings->actions()) captions << a->text();
        QCOMPARE(captions.mid(0, 6), (QStringList{QStringLiteral("&Generelle freie Tage"),
                                                   QStringLiteral("Unterrichtsausfall für eine &Klasse"),
                                                   QStringLiteral("Geburtstage"), QStringLiteral("&Feiertage einstellen"),
                                                   QStringLiteral("Ferien importieren…"),
                                                   QStringLiteral("Kalender exportieren…")}));
        // The first six entries are checked in order and must be enabled.
        for (QAction* a : settings->actions().mid(0, 6)) QVERIFY2(a->isEnabled(), qPrintable(a->text()));

        QList<calendar::CalendarMode> opened;
        // Queues a handler for the next frmKalender that records its mode and rejects; it is
        // called again before each trigger.
        auto takeCalendar = [&] {
            onModal<calendar::frmKalender>([&](calendar::frmKalender* k) {
                opened << k->mode();
                k->reject();
            });
        };
        takeCalendar();
        settings->actions()[0]->trigger();
        // The class mode asks for the class first.
        bool asked = false;
        // The class mode shows the search selection first; the calendar handler is queued only
        // inside, so it answers the calendar that follows the rejected selection.
        onModal<masterdata::frmSuchAuswahl>([&](masterdata::frmSuchAuswahl* d) {
            asked = true;
            d->reject();
            takeCalendar();
        });
        settings->actions()[1]->trigger();
        QVERIFY(asked);
        takeCalendar();
        settings->actions()[2]->trigger();
        // The modes must appear in trigger order: free days, class cancellations, birthdays.
        QCOMPARE(opened, (QList<calendar::CalendarMode>{calendar::CalendarMode::FreeDays,
                                                         calendar::CalendarMode::ClassCancellations,
                                                         calendar::CalendarMode::Birthdays}));

        bool holidays = false;
        onModal<calendar::frmFeierTage>([&](calendar::frmFeierTage* d) {
            holidays = true;
            d->reject();
        });
        settings->actions()[3]->trigger();
        QVERIFY(holidays);
        // None of the four windows may leave a message.
        QVERIFY(stick->platform.messages.empty());
    }

    void birthdaysGreetAtTheFirstActivationOnly()
    {
        // Lists the visible frmBirthDay windows among the top-level widgets.
        auto greetings = [] {
            QList<calendar::frmBirthDay*> list;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* g = qobject_cast<calendar::frmBirthDay*>(w); g && g->isVisible()) list << g;
            return list;
        };
        // No greeting after login; it comes with the first activation.
        QVERIFY(greetings().isEmpty());
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // Waits for exactly one greeting; only the first pupil's birthday falls on the seeded 15
        // March.
        QTRY_COMPARE(greetings().size(), 1);
        auto* label = greetings().first()->findChild<QLabel*>(QStringLiteral("lblName"));
        QVERIFY(label);
        QVERIFY2(label->text().contains(QStringLiteral("Anna")), qPrintable(label->text()));

        // Activated again, the main window greets no more.
        for (auto* g : greetings()) g->close();
        // The closes are processed before the next activation, so only a new greeting would show
        // up.
        QApplication::processEvents();
        window->activateWindow();
        // A short wait for any greeting the second activation might open.
        QTest::qWait(50);
        QVERIFY(greetings().isEmpty());
    }
};

QTEST_MAIN(MenuWiringTest)
#include "MenuWiringTest.moc"
