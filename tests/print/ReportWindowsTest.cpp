// The period reports as the teacher uses them: each opened through its opener
// with the period dialog into its preview, paged, turned to landscape and
// printed into a PDF file whose pages are turned into pictures; the listing's
// settings frame behind its tool buttons; the register's cancellation button.

#include "calendar/AbsenceRecord.h"
#include "core/DataAccess.h"
#include "core/Profile.h"
#include "print/ProgramPrinter.h"
#include "RegisterStick.h"
#include "OpenPreviews.h"
#include "print/gui/frmDruck.h"
#include "print/AbsenceEvaluation.h"
#include "print/AbsenceListing.h"
#include "print/CancellationReport.h"
#include "print/gui/ListingSettingsFrame.h"
#include "print/gui/ReportOpeners.h"
#include "print/gui/frmDatumVonBis.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace quorvan;
using namespace quorvan::calendar;
using namespace quorvan::print;
using namespace quorvan::test;
using print::DateRange;
using print::EvaluationScope;
using print::frmDatumVonBis;

namespace {

// Window grabs and pdftoppm pictures are written here. The directory is made at the start of the
// run and again in printToPdf.
const QString kShots = QStringLiteral("/tmp/shots/reports");

// Runs the action on the period dialog as soon as it is shown.
void whenPeriodDialog(std::function<void(frmDatumVonBis*)> action)
{
    // The dialog runs modally inside the opener's call, where the test cannot reach it directly,
    // so a timer polls every 10 ms. The timer has no parent and is freed by deleteLater once the
    // dialog is found. It must be started before the opener is called.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        // Only a frmDatumVonBis that is the active modal widget triggers the action. Any other
        // modal window is passed over and polling continues.
        if (auto* dlg = qobject_cast<frmDatumVonBis*>(QApplication::activeModalWidget())) {
            // The timer is stopped before the action runs, so the action runs only once, even when
            // it clicks OK and the event loop turns.
            timer->stop();
            timer->deleteLater();
            action(dlg);
        }
    });
    timer->start();
}

}  // namespace

class ReportWindowsTest : public QObject {
    Q_OBJECT

private:
    // init makes a new stick for each test and cleanup resets it, so every test starts from the
    // same rows.
    std::unique_ptr<RegisterStick> data;
    int classId = 0;
    std::vector<int> pupils;
    // PDF files go into this temporary directory, which is removed together with the test object.
    QTemporaryDir tmp;

    AppContext& ctx() { return data->ctx(); }

    // Prints the window into a PDF file and turns its pages into pictures under
    // /tmp/shots/reports (name-1.png, ...); returns their number.
    int printToPdf(frmDruck* w, const QString& name)
    {
        // Any earlier PDF of this name is removed, so the exists check below passes only for a
        // file written by this print.
        const QString pdf = tmp.filePath(name + QStringLiteral(".pdf"));
        QFile::remove(pdf);
        // The scripted platform answers the printer dialog with this path. Clearing the messages
        // makes lastMessage the message of this print.
        data->platform().printerFile = pdf;  // chosen in the printer dialog
        data->platform().messages.clear();
        QTest::mouseClick(w->btnButton(1), Qt::LeftButton);
        // A result of -1 marks any failure: no started message, no PDF file, or pdftoppm not
        // finishing within 60 seconds.
        if (data->platform().lastMessage() != QStringLiteral("Druckvorgang wurde gestartet...")) return -1;
        if (!QFile::exists(pdf)) return -1;
        QDir().mkpath(kShots);
        // Old pictures with this name are removed first, so the count returned covers only this
        // print's pages.
        for (const QString& old : QDir(kShots).entryList({name + QStringLiteral("-*.png")})) QFile::remove(kShots + QLatin1Char('/') + old);
        QProcess p;
        // pdftoppm renders at 70 dpi and writes one PNG per page under the name prefix, so
        // counting name-*.png gives the page count.
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("70"), QStringLiteral("-png"), pdf,
                                              kShots + QLatin1Char('/') + name});
        if (!p.waitForFinished(60000)) return -1;
        return int(QDir(kShots).entryList({name + QStringLiteral("-*.png")}).size());
    }

    // Unlike ReportFixture's helpers, one reason ID goes to both the anf and end sides, and whole
    // chooses between a whole day and a partial absence.
    void addAbsence(int pupil, const QDate& d, bool whole, int anf, bool anfLessons, bool anfExcused, int reason,
                    int end = 0, bool endLessons = false, bool endExcused = false, const QString& text = QString())
    {
        AbsenceRecord r;
        r.pupilId = pupil;
        r.date = d;
        r.wholeDay = whole;
        r.anfAmount = anf;
        r.anfLessons = anfLessons;
        r.anfExcused = anfExcused;
        r.anfReasonId = reason;
        r.anfText = text;
        r.endAmount = end;
        r.endLessons = endLessons;
        r.endExcused = endExcused;
        r.endReasonId = reason;
        r.endText = text;
        data->addAbsence(r);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // German is set as the default locale once for the whole run.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QDir().mkpath(kShots);
    }

    void init()
    {
        // Each test gets a fresh stick with a class that has lessons on Monday (4), Thursday (6)
        // and Friday (6).
        data = std::make_unique<RegisterStick>();
        // Monday 4, Thursday 6 and Friday 6 lessons.
        classId = data->addClass(QStringLiteral("FIS 23"), {4, 0, 0, 6, 6, 0}, QDate(2023, 8, 1), QDate(2024, 6, 20));
        // The 24 names are in alphabetical order. The evaluation's expected row count of 24 and
        // its first row come from this table.
        static const char* const kNames[][2] = {
            {"Albers", "Jana"},    {"Becker", "Tim"},      {"Celik", "Emre"},    {"Dietrich", "Lea"},
            {"Engel", "Paul"},     {"Fischer", "Marie"},   {"Graf", "Jonas"},    {"Hoffmann", "Sophie"},
            {"Iwanow", "Nikolai"}, {"Jung", "Hannah"},     {"Krüger", "Finn"},   {"Lange", "Emma"},
            {"Maier", "Noah"},     {"Neumann", "Lina"},    {"Özdemir", "Elif"},  {"Peters", "Ben"},
            {"Quast", "Mia"},      {"Richter", "Luca"},    {"Schröder", "Laura"}, {"Thiel", "Felix"},
            {"Ulrich", "Zoe"},     {"Vogel", "Max"},       {"Wagner", "Anna"},   {"Zimmermann", "Jan-Niklas"},
        };
        // One firm, with scrambled name and phone, is shared by every pupil.
        const int firm = nextId(ctx().db, Tables::Betrieb);
        ctx().db.executeRaw(QStringLiteral("INSERT INTO t_Betrieb (ID, Name, Telefon) VALUES (?,?,?)"),
                            {firm, ctx().scrambler.scramble(QStringLiteral("Brauerei Kranz GmbH")),
                             ctx().scrambler.scramble(QStringLiteral("0221 123456"))});
        pupils.clear();
        // Pupils are added in table order, and each is linked to the firm straight after
        // insertion.
        for (const auto& n : kNames) {
            const int id = data->addPupil(classId, QString::fromUtf8(n[0]), QString::fromUtf8(n[1]));
            ctx().db.executeRaw(QString::fromUtf8("UPDATE \"t_Schüler\" SET BetriebsID = ? WHERE ID = ?"), {firm, id});
            pupils.push_back(id);
        }
        // March 2024: Monday 4th, Thursday 7th, Friday 8th, ...
        for (size_t i = 0; i < pupils.size(); ++i) {
            // The index patterns spread the absences over the pupils. i % 3 == 0 gives pupils 0,
            // 3, …, 21 an excused whole day on 7 March with reason 4. i % 4 == 1 gives pupils 1,
            // 5, …, 21 an anf of 15 on 11 March. i % 5 == 2 gives pupils 2, 7, 12, 17, 22 an end
            // of 2 lessons on 14 March. i % 7 == 3 gives pupils 3, 10, 17 a whole day on 22 March
            // with reason 7.
            const int p = pupils[i];
            if (i % 3 == 0) addAbsence(p, QDate(2024, 3, 7), true, 0, false, true, 4, 0, false, false, QStringLiteral("Grippe"));
            if (i % 4 == 1) addAbsence(p, QDate(2024, 3, 11), false, 15, false, false, 6, 0, false, false, QStringLiteral("Bus verpasst"));
            if (i % 5 == 2) addAbsence(p, QDate(2024, 3, 14), false, 0, false, false, 1, 2, true, true, QStringLiteral("Arzttermin"));
            if (i % 7 == 3) addAbsence(p, QDate(2024, 3, 22), true, 0, false, false, 7);
            // Pupil 0 gets three more entries, so the first evaluation row has values beyond the
            // shared pattern.
            if (i == 0) {
                addAbsence(p, QDate(2024, 3, 8), true, 0, false, true, 4, 0, false, false, QStringLiteral("Grippe"));
                addAbsence(p, QDate(2024, 3, 18), false, 1, true, true, 3, 0, false, false, QStringLiteral("Betriebsfeier"));
                addAbsence(p, QDate(2024, 3, 21), false, 20, false, false, 6);
            }
        }
        // Calendar entries: one for the class on 14 March with anf 2, one with class ID 0 on 25
        // March, one with end 3 on 28 March, and a trip from 15 to 19 April.
        // RegisterStick::addEvent writes lessons as the unit of each of them.
        data->addEvent(QString::fromUtf8("Beginn später"), classId, QDate(2024, 3, 14), QDate(2024, 3, 14), 2, 0);
        data->addEvent(QString::fromUtf8("Pädagogischer Tag"), 0, QDate(2024, 3, 25), QDate(2024, 3, 25));
        data->addEvent(QStringLiteral("Zeugniskonferenz"), classId, QDate(2024, 3, 28), QDate(2024, 3, 28), 0, 3);
        data->addEvent(QStringLiteral("Klassenfahrt nach Berlin"), classId, QDate(2024, 4, 15), QDate(2024, 4, 19));
    }

    void cleanup()
    {
        // Every open preview is closed and pending events are handled, so work done on close, such
        // as the listing storing its settings, runs while the database still exists.
        for (frmDruck* w : previews()) w->close();
        QApplication::processEvents();
        data.reset();
    }

    void evaluationFromItsOpener()
    {
        QStringList seen;
        // The dialog's first state is recorded, then the dates after command1 buttons 0 and 2.
        // Button 1 is clicked last, before OK, and leaves the period on March, as the check of
        // handOver.periodFrom shows.
        whenPeriodDialog([&](frmDatumVonBis* dlg) {
            seen << dlg->windowTitle() << dlg->lblTitel()->text() << print::dayText(dlg->dtPicker1(0)->date())
                 << print::dayText(dlg->dtPicker1(1)->date());
            QTest::mouseClick(dlg->command1(0), Qt::LeftButton);
            seen << print::dayText(dlg->dtPicker1(0)->date()) << print::dayText(dlg->dtPicker1(1)->date());
            QTest::mouseClick(dlg->command1(2), Qt::LeftButton);
            seen << print::dayText(dlg->dtPicker1(0)->date()) << print::dayText(dlg->dtPicker1(1)->date());
            QTest::mouseClick(dlg->command1(1), Qt::LeftButton);
            QTest::mouseClick(dlg->btnOK(), Qt::LeftButton);
        });
        // The dialog opens inside this call, which is why the polling timer is started above.
        frmDruck* w = print::openAbsenceEvaluation(ctx(), {EvaluationScope::Class, classId});
        QVERIFY(w);
        // The dialog opens on the whole of March 2024. Button 0 then gives February, and button 2
        // gives April.
        QCOMPARE(seen, (QStringList{"Datum von / bis", "Klasse: FIS 23", "01.03.2024", "31.03.2024", "01.02.2024",
                                    "29.02.2024", "01.04.2024", "30.04.2024"}));
        QCOMPARE(ctx().handOver.periodFrom, QDate(2024, 3, 1));
        QCOMPARE(w->windowTitle(), QStringLiteral("Fehlzeitendruck"));
        auto* e = dynamic_cast<print::AbsenceEvaluation*>(w->report());
        QVERIFY(e);
        QCOMPARE(int(e->rows().size()), 24);
        QCOMPARE(e->rows().front().name, QStringLiteral("Albers, Jana"));
        QCOMPARE(e->rows().front().valueTexts(),
                 (QStringList{"605", "20", "585", "10", "0", "13", "0", "2"}));
        QVERIFY(w->btnButton(2)->isVisible());
        QCOMPARE(w->btnButton(2)->toolTip(), QStringLiteral("Anzeige aktualisieren"));
        // With a single page, the page buttons stay hidden.
        QVERIFY(!w->btnNamen(0)->isVisible());  // one page
        QVERIFY(w->grab().save(kShots + QStringLiteral("/evaluation_window.png")));
        QCOMPARE(printToPdf(w, QStringLiteral("evaluation")), 1);
        // Setting the index does not emit activated, so the signal is emitted by hand to make the
        // window react as it would to a user's choice.
        w->cmbOrientation()->setCurrentIndex(1);
        Q_EMIT w->cmbOrientation()->activated(1);
        QCOMPARE(printToPdf(w, QStringLiteral("evaluation_quer")), 1);

        // "Anzeige aktualisieren" computes again: a new absence counts.
        addAbsence(pupils[1], QDate(2024, 3, 4), false, 30, false, false, 7);
        // Pupil 1's only March absence so far is the anf of 15 on 11 March, so adding 30 raises
        // the first value to 45.
        QTest::mouseClick(w->btnButton(2), Qt::LeftButton);
        QCOMPARE(e->rows()[1].valueTexts().front(), QStringLiteral("45"));

        // A second evaluation opens the dialog on the period chosen before.
        QString again;
        // The second opener reads the period kept in handOver, so the dialog opens on 1 to 31
        // March. Rejecting the dialog still returns a window, because that period exists.
        whenPeriodDialog([&](frmDatumVonBis* dlg) {
            again = print::dayText(dlg->dtPicker1(0)->date()) + QLatin1Char('-') + print::dayText(dlg->dtPicker1(1)->date());
            dlg->reject();
        });
        frmDruck* second = print::openAbsenceEvaluation(ctx(), {EvaluationScope::AllPupils, 0});
        QCOMPARE(again, QStringLiteral("01.03.2024-31.03.2024"));
        QVERIFY(second);  // left without "OK": the period chosen before
    }

    void evaluationOfManyPupilsContinuesOnFurtherPages()
    {
        // A second class of 50 numbered pupils brings the AllPupils scope to 74 rows, which fill
        // two portrait pages.
        const int other = data->addClass(QStringLiteral("BFS 1"), {6, 6, 0, 0, 0, 0}, QDate(2023, 8, 1), QDate(2024, 6, 20));
        data->addPupils(other, 50);
        // The period is passed in, so no dialog is shown and no timer is needed.
        frmDruck* w = print::openAbsenceEvaluation(ctx(), {EvaluationScope::AllPupils, 0},
                                                   {QDate(2023, 8, 1), QDate(2024, 7, 31)});
        QVERIFY(w);
        // On page 1, navigation buttons 0 to 3 are visible, with button 1 disabled and button 2
        // enabled. btnJM(4) shows the page text, and button 2 moves to page 2.
        for (int i = 0; i < 4; ++i) QVERIFY(w->btnNamen(i)->isVisible());
        QVERIFY(w->btnJM(4)->isVisible());
        QCOMPARE(w->btnJM(4)->text(), QStringLiteral("Seite 1 von 2"));
        QVERIFY(!w->btnNamen(1)->isEnabled() && w->btnNamen(2)->isEnabled());
        QTest::mouseClick(w->btnNamen(2), Qt::LeftButton);
        QCOMPARE(w->report()->currentPage(), 2);
        QCOMPARE(w->btnJM(4)->text(), QStringLiteral("Seite 2 von 2"));
        QVERIFY(w->grab().save(kShots + QStringLiteral("/evaluation_page2_window.png")));
        QCOMPARE(printToPdf(w, QStringLiteral("evaluation_all")), 2);
        QCOMPARE(w->report()->currentPage(), 2);  // printing every page leaves the page shown
        w->cmbOrientation()->setCurrentIndex(1);
        Q_EMIT w->cmbOrientation()->activated(1);
        // In landscape, the same rows take three pages.
        QCOMPARE(printToPdf(w, QStringLiteral("evaluation_all_quer")), 3);
    }

    void listingWithItsSettingsFrame()
    {
        whenPeriodDialog([&](frmDatumVonBis* dlg) {
            // The listing's dialog title gives the pupil's first name, then the surname.
            QCOMPARE(dlg->lblTitel()->text(), QStringLiteral("Jana Albers"));
            QTest::mouseClick(dlg->btnOK(), Qt::LeftButton);
        });
        frmDruck* w = print::openAbsenceListing(ctx(), pupils[0]);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Fehlzeitenauflistung"));
        // In the listing, button 2 opens the settings and button 3 refreshes, one place later than
        // in the evaluation.
        QCOMPARE(w->btnButton(2)->toolTip(), QStringLiteral("Einstellungen"));
        QCOMPARE(w->btnButton(3)->toolTip(), QStringLiteral("Anzeige aktualisieren"));
        QVERIFY(w->btnButton(2)->isVisible() && w->btnButton(3)->isVisible());
        QVERIFY(w->grab().save(kShots + QStringLiteral("/listing_window.png")));
        QCOMPARE(printToPdf(w, QStringLiteral("listing")), 1);

        // "Einstellungen" shows the frame with a row per reason, the first selected.
        auto* f = w->frame1();
        // frame1 exists from the start but stays hidden until button 2 toggles it.
        QVERIFY(f && !f->isVisible());
        QTest::mouseClick(w->btnButton(2), Qt::LeftButton);
        QVERIFY(f->isVisible());
        QCOMPARE(f->lv()->topLevelItemCount(), 7);
        QCOMPARE(f->label3()->text(), QStringLiteral("Arzttermin"));
        QCOMPARE(f->list1()->count(), 10);
        // Row 3 belongs to reason 4, as the profile key LV 4/1 below shows.
        f->lv()->setCurrentItem(f->lv()->topLevelItem(3));
        QCOMPARE(f->label3()->text(), QStringLiteral("Krankheit"));
        QLineEdit* top = f->text1(0);
        top->setFocus();
        top->selectAll();
        // Typing replaces the selected text, and the field drops the apostrophes, so the expected
        // text has none.
        QTest::keyClicks(top, QStringLiteral("Krankheit: Anzahl 'x' "));
        QCOMPARE(top->text(), QStringLiteral("Krankheit: Anzahl x "));  // the apostrophe is dropped
        // A double click on "#Anz" (a view needs the press before the double click).
        const QPoint anz = f->list1()->visualItemRect(f->list1()->item(2)).center();
        QTest::mouseClick(f->list1()->viewport(), Qt::LeftButton, {}, anz);
        QTest::mouseDClick(f->list1()->viewport(), Qt::LeftButton, {}, anz);
        // The inserted text lands at the cursor, which is at the end after typing. The reason's
        // row in lv shows the new text at once.
        QCOMPARE(top->text(), QStringLiteral("Krankheit: Anzahl x #Anz"));
        QCOMPARE(f->lv()->topLevelItem(3)->text(1), QStringLiteral("Krankheit: Anzahl x #Anz"));
        // A column width of 250 pixels is stored below as 3750, which is 250 × 15 twips per pixel.
        f->lv()->setColumnWidth(1, 250);
        QVERIFY(w->grab().save(kShots + QStringLiteral("/listing_settings.png")));

        // Leaving the frame stores the texts and the widths and shows the page again.
        const int draws = w->pageDrawCount();
        QTest::mouseClick(w->btnButton(2), Qt::LeftButton);
        QVERIFY(!f->isVisible());
        QVERIFY(w->pageDrawCount() > draws);
        // LV 4/1 holds reason 4's first text. LV Width FZAuflistung holds the column widths
        // separated by '|', and field 1 is the column changed above.
        QCOMPARE(readProfile(ctx().db, QStringLiteral("LV 4/1")), QStringLiteral("Krankheit: Anzahl x #Anz"));
        QCOMPARE(readProfile(ctx().db, QStringLiteral("LV Width FZAuflistung")).section(QLatin1Char('|'), 1, 1),
                 QStringLiteral("3750"));
        auto* listing = dynamic_cast<print::AbsenceListing*>(w->report());
        QVERIFY(listing);
        // The listing's lines use the stored text with #Anz replaced by 2: pupil 0 has two whole
        // days with reason 4, on 7 and 8 March.
        const auto lines = listing->lines(listing->readEntries());
        QVERIFY(std::find(lines.begin(), lines.end(), QStringLiteral("Krankheit: Anzahl x 2")) != lines.end());

        // "Anzeige aktualisieren" stores as well, and redraws.
        QTest::mouseClick(w->btnButton(2), Qt::LeftButton);
        // The frame is opened again. text1(2) is reason 4's third text, which the refresh button
        // stores as LV 4/3 while hiding the frame.
        f->text1(2)->setText(QStringLiteral("Ende"));
        QTest::mouseClick(w->btnButton(3), Qt::LeftButton);
        QVERIFY(!f->isVisible());
        QCOMPARE(readProfile(ctx().db, QStringLiteral("LV 4/3")), QStringLiteral("Ende"));
        w->cmbOrientation()->setCurrentIndex(1);
        Q_EMIT w->cmbOrientation()->activated(1);
        QCOMPARE(printToPdf(w, QStringLiteral("listing_quer")), 1);

        // Closing the window with the frame open stores too.
        QTest::mouseClick(w->btnButton(2), Qt::LeftButton);
        // text1(1) maps to LV 4/2. Closing the window with the frame still open must store it.
        f->text1(1)->setText(QStringLiteral("#Date"));
        w->close();
        QCOMPARE(readProfile(ctx().db, QStringLiteral("LV 4/2")), QStringLiteral("#Date"));
    }

    void listingOverSeveralPages()
    {
        // Every Monday and Thursday from 7 August 2023 to 19 June 2024 gives pupil 2 one entry.
        // Even days are whole days and odd days an anf of 10. Days divisible by 3 are unexcused
        // with reason 6, and the others are excused with reason 4. This makes enough lines for
        // more than one page.
        for (QDate d(2023, 8, 7); d < QDate(2024, 6, 20); d = d.addDays(1))
            if (d.dayOfWeek() == 1 || d.dayOfWeek() == 4)
                addAbsence(pupils[2], d, d.day() % 2 == 0, d.day() % 2 ? 10 : 0, false, d.day() % 3 != 0,
                           d.day() % 3 ? 4 : 6, 0, false, false, QStringLiteral("Bemerkung"));
        frmDruck* w = print::openAbsenceListing(ctx(), pupils[2], {QDate(2023, 8, 1), QDate(2024, 7, 31)});
        QVERIFY(w);
        const int pages = w->report()->pageCount();
        QVERIFY(pages >= 2);
        QVERIFY(w->btnNamen(3)->isVisible());
        // btnNamen(3) jumps to the last page.
        QTest::mouseClick(w->btnNamen(3), Qt::LeftButton);
        QCOMPARE(w->report()->currentPage(), pages);
        QVERIFY(w->grab().save(kShots + QStringLiteral("/listing_last_page_window.png")));
        // The PDF must have as many pages as the report counts.
        QCOMPARE(printToPdf(w, QStringLiteral("listing_long")), pages);
    }

    void cancellationReportFromTheRegisterAndTheMenu()
    {
        print::openClassRegister(ctx(), classId);
        // The register is the newest preview, and its cancellation button must be enabled.
        frmDruck* reg = previews().isEmpty() ? nullptr : previews().back();
        QVERIFY(reg && reg->btnUnterrichtsAusfall()->isEnabled());
        QString shown;
        whenPeriodDialog([&](frmDatumVonBis* dlg) {
            shown = dlg->lblTitel()->text() + QLatin1Char(' ') + print::dayText(dlg->dtPicker1(0)->date()) +
                    QLatin1Char('-') + print::dayText(dlg->dtPicker1(1)->date());
            dlg->dtPicker1(0)->setDate(QDate(2024, 3, 1));
            dlg->dtPicker1(1)->setDate(QDate(2024, 4, 30));
            QTest::mouseClick(dlg->btnOK(), Qt::LeftButton);
        });
        const auto before = previews();
        QTest::mouseClick(reg->btnUnterrichtsAusfall(), Qt::LeftButton);
        // From the register, the dialog first shows the register's days, 15 March to 15 April. The
        // dates set in the action then change the period to March and April.
        QCOMPARE(shown, QStringLiteral("FIS 23 15.03.2024-15.04.2024"));  // the register's days
        frmDruck* w = nullptr;
        // The new window is the only preview that was not open before the click.
        for (frmDruck* p : previews())
            if (!before.contains(p)) w = p;
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Unterrichtsausfall"));
        auto* c = dynamic_cast<print::CancellationReport*>(w->report());
        QVERIFY(c);
        const auto s = c->compute();
        QCOMPARE(int(s.rows.size()), 2 + 3);  // 14.03., 28.03. and the trip's Monday, Thursday, Friday
        QVERIFY(w->grab().save(kShots + QStringLiteral("/cancellation_window.png")));
        QCOMPARE(printToPdf(w, QStringLiteral("cancellation")), 1);
        w->cmbOrientation()->setCurrentIndex(1);
        Q_EMIT w->cmbOrientation()->activated(1);
        QCOMPARE(printToPdf(w, QStringLiteral("cancellation_quer")), 1);

        // From the class's menu the period starts cleared: the dialog shows the current month.
        whenPeriodDialog([&](frmDatumVonBis* dlg) {
            shown = print::dayText(dlg->dtPicker1(0)->date()) + QLatin1Char('-') + print::dayText(dlg->dtPicker1(1)->date());
            QTest::mouseClick(dlg->btnOK(), Qt::LeftButton);
        });
        QVERIFY(print::openCancellationReport(ctx(), classId));
        QCOMPARE(shown, QStringLiteral("01.03.2024-31.03.2024"));
    }

    void cancellationReportOverASchoolYearContinues()
    {
        // This entry takes one lesson of anf on every school day from September to January, so the
        // school year's report runs over several pages.
        data->addEvent(QStringLiteral("Ausfall wegen Prüfungen"), classId, QDate(2023, 9, 4), QDate(2024, 1, 31), 1, 0);
        frmDruck* w = print::openCancellationReport(ctx(), classId, {QDate(2023, 8, 1), QDate(2024, 7, 31)});
        QVERIFY(w);
        const int pages = w->report()->pageCount();
        QVERIFY(pages >= 2);
        QCOMPARE(printToPdf(w, QStringLiteral("cancellation_year")), pages);
    }

    void leavingTheDialogWithoutAnyPeriodOpensNothing()
    {
        // Both handover dates are cleared, so the dialog has no earlier period to fall back on,
        // and rejecting it must open no window.
        ctx().handOver.periodFrom = QDate();
        ctx().handOver.periodTo = QDate();
        whenPeriodDialog([](frmDatumVonBis* dlg) { dlg->reject(); });
        const int before = int(previews().size());
        QVERIFY(!print::openAbsenceListing(ctx(), pupils[0]));
        QCOMPARE(int(previews().size()), before);
    }
};

// QTEST_MAIN creates the QApplication that the widgets and the modal dialog need.
QTEST_MAIN(ReportWindowsTest)
#include "ReportWindowsTest.moc"
