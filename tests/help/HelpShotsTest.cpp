// The pictures of the help pages (help/de/bilder): the real windows, opened
// offscreen over a stick with a small class, and grabbed. Run with
// QUORVAN_HELP_SHOTS_DIR=<source>/help/de/bilder to renew the pictures; without
// it the pictures go into a temporary folder and are only checked.

#include "ModalHelper.h"
#include "RegisterStick.h"
#include "Seed.h"

#include "calendar/gui/frmEvent.h"
#include "calendar/gui/frmFehlZeit.h"
#include "masterdata/gui/frmBetrieb.h"
#include "masterdata/gui/frmSuchAuswahl.h"
#include "core/gui/Openers.h"
#include "app/Wiring.h"
#include "core/gui/frmInfo.h"
#include "security/gui/frmDatenSicherung.h"
#include "print/gui/frmDruck.h"
#include "security/gui/frmPasswort.h"
#include "app/frmStart.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QtTest>

using namespace quorvan;
using namespace quorvan::security;
using namespace quorvan::calendar;
using namespace quorvan::print;
using namespace quorvan::test;

namespace {

// Typed into the password dialog when the main window reopens the seeded stick.
const QString kPassword = QStringLiteral("geheim");

// Reasons as the database brings them: A, B, T, K, F, V, U.
constexpr int kArzt = 1, kKrank = 4, kFamilie = 5, kVerkehr = 6;

}  // namespace

// Each slot opens one real window or dialog and passes it to save. QtTest runs the slots in
// declaration order after initTestCase has seeded the stick. cleanupTestCase then fails if a
// picture the help needs was never saved.
class HelpShots : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void newStickPassword();
    void mainWindowWithItsPanelsAndList();
    void classRegisterAndItsDialogs();
    void smallDialogs();

private:
    void save(QWidget* w, const char* name);
    void seed();

    // Holds the pictures when no folder is given in the environment, and lives as long as the test
    // object.
    QTemporaryDir tmp_;
    QString dir_;
    // The seeded stick that every slot except newStickPassword works on.
    std::unique_ptr<RegisterStick> data_;
    int classId_ = 0;
    // Surname to pupil id, used to aim absences and dialogs at particular pupils.
    QMap<QString, int> pupils_;
    int firm_ = 0;
    // The names save has written, checked in cleanupTestCase.
    QStringList saved_;
};

void HelpShots::initTestCase()
{
    dir_ = qEnvironmentVariable("QUORVAN_HELP_SHOTS_DIR");
    if (dir_.isEmpty()) dir_ = tmp_.path();
    QVERIFY(QDir().mkpath(dir_));
    data_ = std::make_unique<RegisterStick>();
    // A fixed now, so views that depend on the date show the seeded autumn of 2024.
    data_->platform().now = QDateTime(QDate(2024, 9, 19), QTime(10, 0));
    seed();
    // Windows are wired only after seeding, on the same context.
    wireWindows(data_->ctx());
}

void HelpShots::cleanupTestCase()
{
    // Print previews opened by the register slot may still be top-level windows; they are deleted
    // before the stick goes away.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmDruck*>(w)) delete w;
    data_.reset();
    // Every picture that the help pages show was made.
    for (const char* name : {"passwort-neu", "hauptfenster", "klasse", "schueler", "liste", "klassenbuch", "fehlzeit",
                             "unterrichtsausfall", "betriebseingabe", "suchauswahl", "datensicherung", "info"})
        QVERIFY2(saved_.contains(QLatin1String(name)), name);
}

void HelpShots::save(QWidget* w, const char* name)
{
    const QImage img = w->grab().toImage();
    // Demands at least 201 by 101 pixels, so a collapsed or unshown window fails under the
    // picture's name.
    QVERIFY2(!img.isNull() && img.width() > 200 && img.height() > 100, name);
    // A window with content, not an empty or single-coloured surface.
    QSet<QRgb> colours;
    // Samples every third pixel in both directions. More than twelve distinct colours counts as
    // real content.
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3) colours.insert(img.pixel(x, y));
    QVERIFY2(colours.size() > 12, name);
    // Written as <dir>/<name>.png, overwriting an older picture of the same name.
    QVERIFY(img.save(dir_ + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
    saved_ << QLatin1String(name);
}

void HelpShots::seed()
{
    AppContext& c = data_->ctx();
    // Two classes over the same school year; only the first gets pupils, absences and the class
    // entry.
    classId_ = data_->addClass(QStringLiteral("ITA 24"), {6, 0, 0, 4, 0, 0}, QDate(2024, 8, 19), QDate(2025, 7, 4));
    data_->addClass(QStringLiteral("ELE 23"), {0, 8, 0, 0, 0, 0}, QDate(2024, 8, 19), QDate(2025, 7, 4));
    const int fi = seedOccupation(c, QStringLiteral("Fachinformatiker"));
    const int ka = seedOccupation(c, QStringLiteral("Kaufmann für IT-System-Management"));
    firm_ = seedFirm(c, QStringLiteral("Softwarehaus Lindner KG"), QStringLiteral("ausbildung@lindner.example"));
    const int stw = seedFirm(c, QStringLiteral("Stadtwerke Nordhafen"), QStringLiteral("azubi@stadtwerke.example"));
    const int brandt = seedFirm(c, QStringLiteral("Elektro Brandt GmbH"));
    // Each pupil is tied to one of the three firms and one of the two occupations.
    const struct {
        const char* name;
        const char* first;
        const char* mw;
        int firm;
        int job;
        QDate birthday;
    } pupils[] = {
        {"Albers", "Jonas", "m", firm_, fi, QDate(2006, 2, 11)},  {"Becker", "Lea", "w", stw, ka, QDate(2005, 9, 23)},
        {"Demir", "Emre", "m", brandt, fi, QDate(2006, 5, 2)},    {"Fischer", "Marie", "w", firm_, fi, QDate(2007, 1, 30)},
        {"Hoffmann", "Luca", "m", stw, ka, QDate(2006, 11, 8)},   {"Krüger", "Sophie", "w", firm_, ka, QDate(2006, 7, 14)},
        {"Nowak", "Mia", "w", brandt, fi, QDate(2005, 12, 1)},    {"Schulz", "Finn", "m", stw, fi, QDate(2006, 4, 19)},
        {"Wagner", "Paul", "m", firm_, fi, QDate(2006, 3, 27)},   {"Yilmaz", "Elif", "w", stw, ka, QDate(2006, 8, 5)},
    };
    for (const auto& p : pupils)
        pupils_[QString::fromUtf8(p.name)] = seedPupil(c, QString::fromUtf8(p.name), QString::fromUtf8(p.first),
                                                       QString::fromUtf8(p.mw), classId_, p.firm, p.job, p.birthday);
    // Contact data as a teacher keeps them, for the panels and the firm entry.
    auto& s = c.scrambler;
    // The phone number is scrambled, while trainer, web address and remark go in as plain text.
    c.db.executeRaw(QStringLiteral("UPDATE t_Betrieb SET Telefon = ?, Ausbilder = ?, Internet = ?, Bemerkung = ? "
                                   "WHERE ID = ?"),
                    {s.scramble(QStringLiteral("0421 / 555 38 10")), QStringLiteral("Frau Lindner"),
                     QStringLiteral("www.lindner.example"), QStringLiteral("Sprechstunde dienstags"), firm_});
    // The table name holds an umlaut, so it is quoted and built with fromUtf8. PLZ stays plain
    // while the other fields are scrambled.
    c.db.executeRaw(QString::fromUtf8("UPDATE \"t_Schüler\" SET eMail = ?, Handy = ?, Strasse = ?, PLZ = ?, Ort = ? "
                                      "WHERE ID = ?"),
                    {s.scramble(QStringLiteral("sophie.krueger@mail.example")), s.scramble(QStringLiteral("0170 / 555 12 34")),
                     s.scramble(QStringLiteral("Am Deich 7")), QStringLiteral("28199"), s.scramble(QStringLiteral("Bremen")),
                     pupils_.value(QStringLiteral("Krüger"))});

    // Returns a record with only pupil and day set; each caller fills in the rest. An unknown
    // surname would give pupil id 0 through value().
    auto absence = [this](const char* pupil, QDate day) {
        AbsenceRecord r;
        r.pupilId = pupils_.value(QString::fromUtf8(pupil));
        r.date = day;
        return r;
    };
    // The first absence falls on the fixed now, 2024-09-19.
    AbsenceRecord r = absence("Hoffmann", QDate(2024, 9, 19));
    // The comma operator chains the assignments on one line. One record is reused, and absence()
    // resets it before each new pupil.
    r.wholeDay = true, r.anfExcused = true, r.anfReasonId = kFamilie;
    data_->addAbsence(r);
    r = absence("Becker", QDate(2024, 9, 23));
    r.wholeDay = true, r.anfExcused = true, r.anfReasonId = kKrank;
    data_->addAbsence(r);
    r = absence("Demir", QDate(2024, 9, 26));
    r.anfAmount = 15, r.anfExcused = true, r.anfReasonId = kVerkehr, r.anfText = QStringLiteral("Zug ausgefallen");
    data_->addAbsence(r);
    r = absence("Fischer", QDate(2024, 9, 30));
    r.endAmount = 2, r.endLessons = true, r.endReasonId = kKrank;
    data_->addAbsence(r);
    r = absence("Albers", QDate(2024, 9, 30));
    r.wholeDay = true, r.anfReasonId = kKrank;
    data_->addAbsence(r);
    r = absence("Krüger", QDate(2024, 10, 7));
    r.anfAmount = 2, r.anfLessons = true, r.anfExcused = true, r.anfReasonId = kArzt;
    data_->addAbsence(r);
    r = absence("Becker", QDate(2024, 10, 10));
    r.anfAmount = 10, r.anfReasonId = kVerkehr;
    data_->addAbsence(r);
    // A general free span with class 0, 14 to 26 October, that the calendar and register views can
    // show.
    data_->addEvent(QStringLiteral("Herbstferien"), 0, QDate(2024, 10, 14), QDate(2024, 10, 26));
    // A class entry on 2024-10-10, the same day as Becker's second absence.
    data_->addEvent(QStringLiteral("Personalversammlung"), classId_, QDate(2024, 10, 10), QDate(2024, 10, 10), 2, 0);
}

void HelpShots::newStickPassword()
{
    // A stick that was never set up, so the password dialog opens in its new-password form.
    TestStick stick;  // a stick that has never been set up
    frmPasswort dlg(*stick.ctx);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTest::keyClicks(child<QLineEdit>(&dlg, "txtPasswort"), QStringLiteral("Herbst-Laub-2024"));
    QTest::keyClicks(child<QLineEdit>(&dlg, "txtWiederholung"), QStringLiteral("Herbst-Laub-2024"));
    // Checked once both fields hold the same text, so the picture shows the dialog ready to go on.
    QVERIFY(child<QPushButton>(&dlg, "btnIdentifikation")->isEnabled());
    save(&dlg, "passwort-neu");
}

void HelpShots::mainWindowWithItsPanelsAndList()
{
    AppContext& c = data_->ctx();
    // With the database closed, load has to pass through the password dialog. onModal registers
    // the answer before load opens the dialog.
    c.closeDatabase();
    frmStart w(c);
    onModal<frmPasswort>([](frmPasswort* d) {
        QTest::keyClicks(child<QLineEdit>(d, "txtPasswort"), kPassword);
        QTest::mouseClick(child<QPushButton>(d, "btnOK"), Qt::LeftButton);
    });
    QVERIFY(w.load());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* tree = w.findChild<QTreeWidget*>(QStringLiteral("TV"));
    QVERIFY(tree);
    // Expands the ancestors, scrolls the item into view, and clicks 20 pixels inside its left edge
    // at its vertical centre. Returns false if no item has that caption.
    auto click = [tree](const QString& caption) {
        const auto items = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        if (items.isEmpty()) return false;
        QTreeWidgetItem* item = items.first();
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
        tree->scrollToItem(item);
        const QRect r = tree->visualItemRect(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 20, r.center().y()));
        return true;
    };
    // Expands the first child of the first top-level item before the overview picture.
    tree->topLevelItem(0)->child(0)->setExpanded(true);  // the classes with their pupils
    save(&w, "hauptfenster");
    QVERIFY(click(QStringLiteral("ITA 24")));
    // The help keyword follows the selected node, which shows that the click reached the class.
    QCOMPARE(w.helpKeyword(), QStringLiteral("Klasse"));
    save(&w, "klasse");
    // The class opened, as the teacher opens it to reach its pupils.
    tree->findItems(QStringLiteral("ITA 24"), Qt::MatchExactly | Qt::MatchRecursive).first()->setExpanded(true);
    QVERIFY(click(QStringLiteral("Krüger, Sophie")));
    QCOMPARE(w.helpKeyword(), QStringLiteral("Schüler"));
    save(&w, "schueler");
    // Collapses every child of the first top-level item again before the list node is clicked.
    for (int i = 0; i < tree->topLevelItem(0)->childCount(); ++i) tree->topLevelItem(0)->child(i)->setExpanded(false);
    QVERIFY(click(QStringLiteral("Schüler")));
    w.resize(1180, w.height());  // wider, to show more of the list's columns
    // Gives the resize a moment to lay out before the grab.
    QTest::qWait(20);
    save(&w, "liste");
    w.close();
    // Reopened so the following slots find an open database; they also check for it themselves.
    c.openDatabase();
}

void HelpShots::classRegisterAndItsDialogs()
{
    AppContext& c = data_->ctx();
    if (!c.db.isOpen()) c.openDatabase();
    wireWindows(c);
    // Opening the register shows a print preview. It is found among the top-level widgets, and the
    // last visible one wins.
    c.service<Openers>().classRegister(classId_);
    frmDruck* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<frmDruck*>(w); p && p->isVisible()) preview = p;
    QVERIFY(preview);
    preview->resize(1000, 700);
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    preview->cmbSize()->setCurrentIndex(preview->cmbSize()->findText(QStringLiteral("Seitenbreite")));
    // Index 1 of the orientation box is used for the landscape picture.
    preview->cmbOrientation()->setCurrentIndex(1);  // "Quer": more room for the days
    QTest::qWait(50);
    save(preview, "klassenbuch");
    delete preview;

    {
        // Opens the absence dialog for Demir's seeded absence on 2024-09-26.
        frmFehlZeit dlg(c, {pupils_.value(QStringLiteral("Demir")), QDate(2024, 9, 26), 0});
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        save(&dlg, "fehlzeit");
    }
    std::vector<QDate> autumn;
    // Twelve dates, 14 to 25 October inclusive, weekend days included, passed with class 0 as new
    // entries.
    for (QDate d(2024, 10, 14); d <= QDate(2024, 10, 25); d = d.addDays(1)) autumn.push_back(d);
    {
        frmEvent dlg(c, calendar::EventRequest::newEntries(autumn, 0));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Fills the first text field so the picture shows a named entry.
        QTest::keyClicks(child<QLineEdit>(&dlg, "Text1_0"), QStringLiteral("Herbstferien"));
        save(&dlg, "unterrichtsausfall");
    }
}

void HelpShots::smallDialogs()
{
    AppContext& c = data_->ctx();
    if (!c.db.isOpen()) c.openDatabase();
    // Each hand-over value is set before its dialog is built, so it is there when the dialog reads
    // it.
    c.handOver.firmNameHandOver = QStringLiteral("Softwarehaus Lindner KG");
    {
        masterdata::frmBetrieb dlg(c);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        save(&dlg, "betriebseingabe");
    }
    c.handOver.searchSelectionTable = QStringLiteral("Schüler");
    {
        masterdata::frmSuchAuswahl dlg(c);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        save(&dlg, "suchauswahl");
    }
    {
        frmDatenSicherung dlg(c);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        save(&dlg, "datensicherung");
    }
    {
        // The info dialog is given only the platform, not the context.
        frmInfo dlg(c.platform);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        save(&dlg, "info");
    }
}

// QTEST_MAIN supplies main and the QApplication that the offscreen windows need.
QTEST_MAIN(HelpShots)
#include "HelpShotsTest.moc"
