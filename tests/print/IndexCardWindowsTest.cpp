// The index card and the tabular list in their preview windows, opened from
// the real pupil panel and the real list of the master-data pane: portrait and
// landscape, unsaved edits on the panel, a new pupil, every page and part of a
// list printed into a PDF file in its order, and the column check.

#include "core/DataAccess.h"
#include "core/gui/Openers.h"
#include "masterdata/gui/RecordEditor.h"
#include "print/gui/ReportOpeners.h"
#include "PaneHost.h"
#include "print/ProgramPrinter.h"
#include "core/Recordset.h"
#include "Seed.h"
#include "OpenPreviews.h"
#include "print/gui/frmDruck.h"
#include "print/IndexCard.h"
#include "print/TabularList.h"
#include "print/gui/IndexCardOpener.h"
#include "print/gui/TabularListOpener.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

using namespace quorvan;
using namespace quorvan::print;
using namespace quorvan::test;
using quorvan::masterdata::MasterDataPane;

namespace {

// Every window test saves its page bitmaps and PDF page images into this folder; init creates it,
// and nothing in this file reads the images back.
const QString kShots = QStringLiteral("/tmp/shots");

// Counts the pixels darker than gray 160 inside r, used to tell whether text or lines were drawn
// there; an area with no such pixel, like the blank card of a new pupil, gives 0.
int inkIn(const QImage& img, const QRect& r)
{
    int n = 0;
    // Clipping to the image keeps pixel() from reading outside it when a test's rectangle reaches
    // past the page; if nothing overlaps, the box is empty and neither loop runs, so the count
    // stays 0.
    const QRect box = r.intersected(img.rect());
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) n += qGray(img.pixel(x, y)) < 160 ? 1 : 0;
    return n;
}

// The photo's fill (30, 90, 200) passes this test while its white circle and white paper fail,
// because red 255 is above 80; the loose bounds leave room for JPEG and scaling blur.
bool isBlue(QRgb c) { return qBlue(c) > 150 && qRed(c) < 80 && qGreen(c) < 140; }

// Runs pdftoppm on the file; the page images in order.
QList<QImage> pdfPages(const QString& pdf, const QString& prefix, int dpi = 60)
{
    // Runs the external pdftoppm tool and waits up to 60 s; if it is missing or fails, no PNG
    // files appear and the returned list is empty, so the page-count checks fail rather than
    // crash.
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf, prefix});
    p.waitForFinished(60000);
    const QFileInfo info(prefix);
    QList<QImage> pages;
    // Only files named after this prefix are collected, which is why every call passes its own
    // prefix ("hoch", "quer", "liste"): images from earlier renders in the same temporary folder
    // stay out of the list.
    const QStringList files = QDir(info.path()).entryList({info.fileName() + QStringLiteral("-*.png")}, QDir::Files,
                                                          QDir::Name);
    for (const QString& f : files) pages << QImage(QDir(info.path()).filePath(f));
    return pages;
}

// The text of each page of the file (pdftotext ends every page with a form feed).
QStringList pdfPageTexts(const QString& pdf)
{
    QProcess p;
    // The -layout option keeps columns side by side on their lines, so label texts such as
    // "Ausbilder: Herr Zange" remain in one piece.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    // The last form feed leaves an empty piece after it; removing it makes the list length equal
    // the page count, e.g. "A\fB\f" splits into three pieces and returns two pages.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

}  // namespace

// Qt Test runs each private slot as a test, calling init before and cleanup after it, so each test
// starts from freshly seeded data and no open windows.
class IndexCardWindowsTest : public QObject {
    Q_OBJECT

private:
    // The stick provides the AppContext and the scripted platform; host is built on that context,
    // so cleanup resets host before stick.
    std::unique_ptr<TestStick> stick;
    std::unique_ptr<PaneHost> host;
    std::unique_ptr<QTemporaryDir> tmp;
    // Record IDs filled in by init and used by the tests to check which pupil a card shows and
    // what the list holds.
    int klasse = 0, firm = 0, beruf = 0, anna = 0, ben = 0;

    AppContext& ctx() { return *stick->ctx; }
    ScriptedPlatform& platform() { return stick->platform; }
    MasterDataPane& pane() { return host->pane(); }

    // Returns the one preview window that was not open before the click, or nullptr when the click
    // opened no new window, so a test can tell a fresh preview from an old one.
    frmDruck* click(const char* button)
    {
        const auto before = previews();
        host->clickButton(button);
        for (frmDruck* w : previews())
            if (!before.contains(w)) return w;
        return nullptr;
    }
    // The cast yields nullptr when the preview holds another kind of report, which the tests check
    // with QVERIFY.
    print::IndexCard* card(frmDruck* w) { return dynamic_cast<print::IndexCard*>(w->report()); }
    print::TabularList* list(frmDruck* w) { return dynamic_cast<print::TabularList*>(w->report()); }
    // setCurrentIndex alone does not emit activated, the user-interaction signal, so it is emitted
    // by hand to make the preview react as if the user had picked index 1 (landscape) or 0.
    void turn(frmDruck* w, int index)
    {
        w->cmbOrientation()->setCurrentIndex(index);
        Q_EMIT w->cmbOrientation()->activated(index);
    }
    // The platform's printerFile stands for the file chosen in the printer dialog and must be set
    // before the print button is clicked; the tests read the PDF right after this returns.
    QString printToPdf(frmDruck* w, const QString& name)
    {
        const QString pdf = tmp->filePath(name + QStringLiteral(".pdf"));
        platform().printerFile = pdf;  // chosen in the printer dialog
        QTest::mouseClick(w->btnButton(1), Qt::LeftButton);
        return pdf;
    }

private Q_SLOTS:
    // Anna gets a firm, an occupation, contact data and a picture; Ben gets firm 0, which the
    // tests use for the missing firm block and for his absence from the firm-joined list.
    void init()
    {
        tmp = std::make_unique<QTemporaryDir>();
        QDir().mkpath(kShots);
        stick = std::make_unique<TestStick>();
        AppContext& c = ctx();
        klasse = seedClass(c, QStringLiteral("FIS 23"), QDate(2023, 8, 1), QDate(2026, 7, 31));
        beruf = seedOccupation(c, QStringLiteral("Fachinformatikerin"));
        firm = seedFirm(c, QStringLiteral("Zange AG"), QStringLiteral("info@zange.example"));
        // Phone numbers are stored through the scrambler while Ausbilder is stored as plain text;
        // the PDF checks below expect both in readable form.
        c.db.executeRaw(QStringLiteral("UPDATE t_Betrieb SET Ausbilder = ?, Telefon = ?, Handy = ? WHERE ID = ?"),
                        {QStringLiteral("Herr Zange"), c.scrambler.scramble(QStringLiteral("0421 55 66 77")),
                         c.scrambler.scramble(QStringLiteral("0171 1234567")), firm});
        anna = seedPupil(c, QStringLiteral("Meier"), QStringLiteral("Anna"), QStringLiteral("w"), klasse, firm, beruf,
                         QDate(2004, 3, 17));
        ben = seedPupil(c, QStringLiteral("Schulz"), QStringLiteral("Ben"), QStringLiteral("m"), klasse, 0, beruf);
        // Opens Anna's row by its ID and edits it in place, storing the scrambled contact fields
        // and the bare picture file name that the card looks up in Bilder.
        Recordset rs(c.db, selectByIdSql(Tables::Schueler) + QString::number(anna));
        rs.edit();
        rs.setValue(QStringLiteral("eMail"), c.scrambler.scramble(QStringLiteral("anna.meier@example.org")));
        rs.setValue(QStringLiteral("Handy"), c.scrambler.scramble(QStringLiteral("0160 9876543")));
        rs.setValue(QStringLiteral("Telefon"), c.scrambler.scramble(QStringLiteral("04202 1234")));
        rs.setValue(QStringLiteral("Strasse"), c.scrambler.scramble(QStringLiteral("Lindenallee 7")));
        rs.setValue(QStringLiteral("PLZ"), QStringLiteral("28832"));
        rs.setValue(QStringLiteral("Ort"), c.scrambler.scramble(QStringLiteral("Achim")));
        rs.setValue(QStringLiteral("Picture"), QStringLiteral("anna.jpg"));
        rs.update();

        // A picture in Bilder: a blue card with a white circle.
        QDir().mkpath(c.folder(QStringLiteral("Bilder")));
        // A 480 × 360 image keeps blue corners around the circle, so a pixel just inside the
        // picture's top-left corner is blue wherever the card places it.
        QImage photo(480, 360, QImage::Format_RGB32);
        photo.fill(QColor(30, 90, 200));
        {
            QPainter p(&photo);
            p.setBrush(Qt::white);
            p.drawEllipse(QPoint(240, 180), 90, 110);
        }
        QVERIFY(photo.save(c.folder(QStringLiteral("Bilder/anna.jpg"))));

        // The openers as the main window wires them: the card reading the record
        // editor's pupil panel, the list as the list view shows it.
        print::registerPrintOpeners(c, [this] { return pane().recordEditor()->pupilPanel(); });
        host = std::make_unique<PaneHost>(c);
        host->pane().capturePictureFrame();
    }

    void cleanup()
    {
        // Preview windows are deleted first, then the host, the stick and the temporary folder, so
        // no window outlives the context and pane it was opened from.
        for (frmDruck* w : previews()) delete w;
        host.reset();
        stick.reset();
        tmp.reset();
    }

    void cardOfASavedPupilInBothOrientations()
    {
        host->click({kSchueler, QStringLiteral("Meier, Anna")});
        frmDruck* w = click("btnKarteikarte");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Karteikarte"));
        // The card is drawn at base font size 14, which the firm block's position below is
        // computed from.
        QCOMPARE(w->baseFontSize(), 14.0);
        QVERIFY(!w->btnJM(0)->isVisible() && !w->btnNamen(0)->isVisible());
        print::IndexCard* c = card(w);
        QVERIFY(c);
        QCOMPARE(c->pupilId(), anna);
        QVERIFY(c->content()->fromPanel);
        QCOMPARE(c->content()->firm->name, QStringLiteral("Zange AG"));

        // Portrait: the picture at two thirds of the page, inside the right margin.
        const PageGeometry& g = w->geometry();
        QRectF pic = c->drawnPicture();
        QCOMPARE(pic.left(), 2 * g.pageWidth / 3);
        QVERIFY(pic.right() <= g.pageWidth - g.marginRight + 0.5);
        QImage page = w->pageBitmap().toImage();
        QVERIFY(isBlue(page.pixel(int(pic.left() / 15) + 3, int(pic.top() / 15) + 3)));
        // A pixel just right of the right margin must not be blue, showing that the picture was
        // shrunk to end at the margin.
        QVERIFY(!isBlue(page.pixel(int((g.pageWidth - g.marginRight) / 15) + 3, int(pic.top() / 15) + 3)));
        page.save(kShots + QStringLiteral("/karteikarte_hoch.png"));
        // The firm block under the pupil's: ink on the left half well below the address.
        const int firmY = int((g.marginTop + 20 * 1.5 * 14 * 20 * g.zoom) / 15);
        QVERIFY(inkIn(page, QRect(int(g.marginLeft / 15), firmY, page.width() / 2, page.height() / 4)) > 50);

        const QString portraitPdf = printToPdf(w, QStringLiteral("karte_hoch"));
        QCOMPARE(platform().lastMessage(), QStringLiteral("Druckvorgang wurde gestartet..."));
        const QList<QImage> portrait = pdfPages(portraitPdf, tmp->filePath(QStringLiteral("hoch")));
        QCOMPARE(portrait.size(), 1);
        QVERIFY(portrait[0].height() > portrait[0].width());
        portrait[0].save(kShots + QStringLiteral("/karteikarte_hoch_pdf.png"));
        const QString text = pdfPageTexts(portraitPdf).join(QLatin1Char('\n'));
        for (const char* expected : {"Anna Meier", "Klasse: FIS 23", "Betrieb: Zange AG", "Beruf: Fachinformatikerin",
                                     "Geburtstag: 17.03.2004", "Von 01.08.2024 bis 31.07.2027", "eMail: anna.meier@example.org",
                                     "Tel: 04202 1234", "Lindenallee 7",
                                     "Angaben zum Betrieb: Zange AG", "Ausbilder: Herr Zange", "Handy: 0171 1234567"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // A pattern is used because the layout text may put any number of spaces between postcode
        // and town.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("28832\\s+Achim"))));

        // Landscape: the picture at the middle, the firm block beside the pupil's from the page's middle.
        turn(w, 1);
        // The geometry is read again after turning, since the page is now wider than high and the
        // picture moves to the middle.
        const PageGeometry& l = w->geometry();
        QVERIFY(l.pageWidth > l.pageHeight);
        pic = c->drawnPicture();
        QCOMPARE(pic.left(), l.pageWidth / 2);
        // In landscape the frame fits whole, so the drawn width is the frame width at the current
        // zoom, within one twip.
        QVERIFY(qAbs(pic.width() - print::IndexCard::kFrameWidth * l.zoom) < 1);
        page = w->pageBitmap().toImage();
        page.save(kShots + QStringLiteral("/karteikarte_quer.png"));
        // In landscape the firm block stands in the right half, below the page's middle; the width
        // is cut by 20 pixels to stay off the right edge.
        QVERIFY(inkIn(page, QRect(page.width() / 2, page.height() / 2, page.width() / 2 - 20, page.height() / 4)) > 50);
        const QString landscapePdf = printToPdf(w, QStringLiteral("karte_quer"));
        const QList<QImage> landscape = pdfPages(landscapePdf, tmp->filePath(QStringLiteral("quer")));
        QCOMPARE(landscape.size(), 1);
        QVERIFY(landscape[0].width() > landscape[0].height());
        landscape[0].save(kShots + QStringLiteral("/karteikarte_quer_pdf.png"));
        QVERIFY(pdfPageTexts(landscapePdf).join(QString()).contains(QStringLiteral("Angaben zum Betrieb: Zange AG")));
    }

    void cardWhileThePanelShowsUnsavedEdits()
    {
        host->click({kSchueler, QStringLiteral("Meier, Anna")});
        // Judging by the compared values, txtDaten_3 holds the surname and txtDaten_16 the phone;
        // both edits stay unsaved, and the card reads them from the panel.
        host->type("txtDaten_3", QStringLiteral("Meyer-Lind"));
        host->type("txtDaten_16", QStringLiteral("0421 999"));
        QVERIFY(pane().dataChanged());
        frmDruck* w = click("btnKarteikarte");
        QVERIFY(w);
        auto c = card(w)->content();
        QVERIFY(c->fromPanel);
        QCOMPARE(c->firstName + QLatin1Char(' ') + c->name, QStringLiteral("Anna Meyer-Lind"));
        QCOMPARE(c->phone, QStringLiteral("0421 999"));
        QCOMPARE(c->firm->name, QStringLiteral("Zange AG"));  // the stored firm
        QString pdf = printToPdf(w, QStringLiteral("karte_ungespeichert"));
        QVERIFY(pdfPageTexts(pdf).join(QString()).contains(QStringLiteral("Anna Meyer-Lind")));

        // The teacher moves on to Ben without saving; the open preview is drawn
        // again: Anna's stored values, never Ben's under Anna's name.
        platform().answers = {MsgAnswer::No};
        host->click({kSchueler, QStringLiteral("Schulz, Ben")});
        QCOMPARE(pane().currentNode(), (NodeKey{kSchueler, ben}));
        // Redrawing makes the card ask the panel again; it now shows Ben, so the card falls back
        // to Anna's stored record.
        w->redrawPreview();
        c = card(w)->content();
        QVERIFY(!c->fromPanel);
        QCOMPARE(c->firstName + QLatin1Char(' ') + c->name, QStringLiteral("Anna Meier"));
        QCOMPARE(c->phone, QStringLiteral("04202 1234"));
        pdf = printToPdf(w, QStringLiteral("karte_weiter"));
        const QString text = pdfPageTexts(pdf).join(QString());
        QVERIFY(text.contains(QStringLiteral("Anna Meier")));
        // Neither Ben's name nor the dropped surname may reach the printed card.
        QVERIFY(!text.contains(QStringLiteral("Schulz")) && !text.contains(QStringLiteral("Meyer-Lind")));
    }

    void cardOfANewUnsavedPupilIsAnEmptyPage()
    {
        pane().newRecord(kSchueler);
        QVERIFY(pane().currentNode().isNew() && pane().currentNode().isTable(kSchueler));
        host->type("txtDaten_3", QStringLiteral("Neumann"));
        frmDruck* w = click("btnKarteikarte");
        QVERIFY(w);
        QCOMPARE(card(w)->pupilId(), 0);
        const QImage page = w->pageBitmap().toImage();
        // The width check proves a page was actually rendered, so the zero ink count below means a
        // blank page and not a missing one.
        QVERIFY(page.width() > 100);
        QCOMPARE(inkIn(page, page.rect()), 0);
    }

    void listOfACategoryPrintedWithEveryPageAndPart()
    {
        // Zero-padded names (Schüler01 to Schüler60) make name order match number order; with Anna
        // that gives 61 rows with a firm.
        for (int i = 1; i <= 60; ++i)
            seedPupil(ctx(), QStringLiteral("Schüler%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Vorname"),
                      QStringLiteral("w"), klasse, firm, beruf, QDate(2005, 1, 1).addDays(i));
        // The tree is rebuilt so that the list view picks up the pupils added directly in the
        // database.
        pane().rebuildTree();
        host->click({kSchueler});
        QTreeView* lv = pane().listView();
        QVERIFY(lv->isVisible());
        QCOMPARE(lv->model()->rowCount(), 61);  // Ben has no firm: the join leaves him out
        host->clickButton("btnDruck");
        QCOMPARE(previews().size(), 1);
        frmDruck* w = previews().front();
        print::TabularList* report = list(w);
        QVERIFY(report);
        // The list is sorted the other way round, then shows the classes: the
        // preview keeps the rows as they were shown.
        Q_EMIT lv->header()->sectionClicked(0);
        QCOMPARE(lv->model()->index(0, 0).data().toString(), QStringLiteral("Schüler60"));
        host->click({kKlasse});
        QCOMPARE(w->windowTitle(), QStringLiteral("Tabellarische Auflistung"));
        QCOMPARE(report->list().columnCount(), 32);
        QCOMPARE(report->list().rowCount(), 61);
        QCOMPARE(report->list().columns[0].header, QStringLiteral("Name"));
        QCOMPARE(report->list().columns[3].header, QStringLiteral("Klasse"));
        QCOMPARE(report->list().cell(0, 0), QStringLiteral("Meier"));  // sorted by name as shown
        // 32 columns of 3000 twips, three to a part; the rows of a portrait page.
        const int parts = report->partCount();
        const int pages = report->pageCount();
        // 32 columns of 3000 twips at three to a part make ceil(32 / 3) = 11 parts, lettered a to
        // k.
        QCOMPARE(parts, 11);
        // Pages are the row count divided by rows per page, rounded up: at 25 rows per page, 61
        // rows would give 3 pages.
        QCOMPARE(pages, (61 + report->paging()->rowsPerPage() - 1) / report->paging()->rowsPerPage());
        QVERIFY(pages >= 2);
        // The label names the page and its part letter and the last page with the last part
        // letter, so 11 parts end in "k".
        QCOMPARE(w->btnJM(4)->text(), QStringLiteral("1a von %1k").arg(pages));
        QVERIFY(w->btnJM(4)->isVisible());
        QVERIFY(!w->btnJM(0)->isEnabled() && !w->btnJM(1)->isEnabled() && w->btnJM(2)->isEnabled());
        QVERIFY(!w->btnNamen(1)->isEnabled() && w->btnNamen(2)->isEnabled());
        w->pageBitmap().save(kShots + QStringLiteral("/liste_1a.png"));
        // After these two clicks the label reads "2k", the last part of page 2, and the button
        // btnJM(3) turns disabled there.
        QTest::mouseClick(w->btnJM(3), Qt::LeftButton);
        QTest::mouseClick(w->btnNamen(2), Qt::LeftButton);
        QCOMPARE(w->btnJM(4)->text(), QStringLiteral("2k von %1k").arg(pages));
        QVERIFY(!w->btnJM(3)->isEnabled() && w->btnJM(1)->isEnabled());
        w->pageBitmap().save(kShots + QStringLiteral("/liste_2k.png"));

        // Printing: every page and part, 1a, 1b, ..., 2a, ...; the preview keeps its place.
        const QString pdf = printToPdf(w, QStringLiteral("liste"));
        QCOMPARE(platform().lastMessage(), QStringLiteral("Druckvorgang wurde gestartet..."));
        QCOMPARE(w->btnJM(4)->text(), QStringLiteral("2k von %1k").arg(pages));
        const QStringList texts = pdfPageTexts(pdf);
        QCOMPARE(texts.size(), pages * parts);
        int n = 0;
        for (int i = 1; i <= pages; ++i)
            for (int j = 1; j <= parts; ++j) {
                // The part letter is counted from 'a': j = 1 gives "a", j = 11 gives "k", e.g.
                // "Seite: 2b von 3k".
                const QString label = QStringLiteral("Seite: %1%2 von %3k").arg(i).arg(QChar(u'a' + j - 1)).arg(pages);
                QVERIFY2(texts[n].contains(label), qPrintable(label));
                QVERIFY(texts[n].contains(QStringLiteral("Gedruckt am: 15.03.2024 10:00:00")));
                ++n;
            }
        QVERIFY(texts[0].contains(QStringLiteral("Vorname")) && texts[0].contains(QStringLiteral("Anna")));
        QVERIFY(texts[1].contains(QStringLiteral("Betrieb")) && texts[1].contains(QStringLiteral("Zange AG")));
        // texts[parts] is page 2, part a; "Schüler6" matches the names that continue the rows
        // there.
        QVERIFY(texts[parts].contains(QStringLiteral("Schüler6")));  // page 2 goes on with the rows
        const QList<QImage> images = pdfPages(pdf, tmp->filePath(QStringLiteral("liste")), 50);
        QCOMPARE(images.size(), pages * parts);
        images[0].save(kShots + QStringLiteral("/liste_pdf_1a.png"));
        images[1].save(kShots + QStringLiteral("/liste_pdf_1b.png"));
        images[parts].save(kShots + QStringLiteral("/liste_pdf_2a.png"));
        // The only message is the print notice: no column is wider than the paper in this list.
        QVERIFY(platform().messages.size() == 1);
    }

    void reorderedAndWidenedColumnsOfTheRealList()
    {
        host->click({kKlasse});
        QTreeView* lv = pane().listView();
        QHeaderView* h = lv->header();
        QCOMPARE(h->count(), 9);  // Name, ErsterSchultag, LetzterSchultag, MO ... SA
        // Widths in pixels of 15 twips: 6000, 4500, 3825, 4500, then 1500 each;
        // the PDF printer's A4 page leaves 9906 twips.
        const int px[] = {400, 300, 255, 300, 100, 100, 100, 100, 100};
        for (int i = 0; i < 9; ++i) h->resizeSection(i, px[i]);
        frmDruck* a = click("btnDruck");
        // With 9906 twips per part: 6000 alone (adding 4500 exceeds it), then 4500 + 3825 = 8325,
        // then 4500 + 3 × 1500 = 9000, then the last two 1500s: four parts.
        QCOMPARE(list(a)->partCount(), 4);
        // The 3825-twips column dragged to the second place: three parts.
        h->moveSection(2, 1);
        frmDruck* b = click("btnDruck");
        QVERIFY(a && b && a != b);
        QCOMPARE(list(b)->list().columns[1].widthTwips, 3825.0);
        // After the move: 6000 + 3825 = 9825 fits, then 4500 + 4500 = 9000, then five 1500s =
        // 7500, so three parts, "1a von 1c".
        QCOMPARE(list(b)->partCount(), 3);
        QCOMPARE(b->btnJM(4)->text(), QStringLiteral("1a von 1c"));
        QVERIFY(platform().messages.empty());

        // A column wider than the paper: the message at the preview's drawing and
        // once for the whole print; the column stands on a part of its own.
        h->resizeSection(h->logicalIndex(0), 800);
        frmDruck* c = click("btnDruck");
        QVERIFY(c);
        QCOMPARE(platform().messages.size(), size_t(1));
        QCOMPARE(platform().lastMessage(), QString::fromUtf8(print::kMsgColumnTooWide));
        QCOMPARE(list(c)->paging()->endColumn(1), 1);
        platform().messages.clear();
        const QString pdf = printToPdf(c, QStringLiteral("klassen"));
        // A print repeats the column check once for the whole print, then shows the print-started
        // message: two messages in that order.
        QCOMPARE(platform().messages.size(), size_t(2));  // the check once, then the print message
        QCOMPARE(platform().messages[0].text, QString::fromUtf8(print::kMsgColumnTooWide));
        // The class list fits on one page of rows, so the PDF has one page per part.
        QCOMPARE(pdfPageTexts(pdf).size(), list(c)->partCount());
        c->pageBitmap().save(kShots + QStringLiteral("/klassen_1a.png"));
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs the slots; the moc include
// supplies the meta-object code for this Q_OBJECT class defined in the .cpp file.
QTEST_MAIN(IndexCardWindowsTest)
#include "IndexCardWindowsTest.moc"
