// The exchange windows under the offscreen platform: the CSV import and export
// with files chosen through the platform, the pupil selection, and the school
// holidays in from an iCalendar file and the calendar out as one.

#include "ModalHelper.h"
#include "TestStick.h"

#include "core/DataAccess.h"
#include "core/Recordset.h"
#include "exchange/ICalendarReader.h"
#include "print/ClassRegister.h"
#include "print/DrawTarget.h"
#include "exchange/gui/ExchangeWindows.h"
#include "exchange/gui/ExportPupilSelection.h"
#include "exchange/gui/frmExport.h"
#include "exchange/gui/frmFerienImport.h"
#include "exchange/gui/frmImport.h"
#include "exchange/gui/frmKalenderExport.h"
#include "exchange/gui/frmSchuelerAuswahl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QStringDecoder>
#include <QTreeWidget>
#include <QtTest>

#include <cmath>

using namespace quorvan;
using namespace quorvan::exchange;
using namespace quorvan::print;
using quorvan::test::onModal;

namespace {

// Each shot is a PNG in a fixed folder, named after the exchange window it shows. mkpath also
// creates missing parent folders and does nothing harmful when the folder already exists. The
// result of save is not checked, so a shot that cannot be written does not fail the test.
void saveShot(QWidget* w, const QString& name)
{
    QDir().mkpath(QStringLiteral("/tmp/shots"));
    w->grab().save(QStringLiteral("/tmp/shots/exchange_") + name + QStringLiteral(".png"));
}

// Shots at the design size and enlarged.
void saveShots(QWidget* w, const QString& name)
{
    // The design size is remembered so that the window can be put back afterwards. The calling
    // handler goes on to check visibility and click buttons on the window at this size.
    const QSize design = w->size();
    QCoreApplication::processEvents();  // layouts settle as before the screen is painted
    saveShot(w, name);
    // The enlarged shot adds 360 by 260 pixels to the design size. For example, a 600×400 window
    // is shot at 960×660, which shows how the layout stretches.
    w->resize(design + QSize(360, 260));
    QCoreApplication::processEvents();
    saveShot(w, name + QStringLiteral("_enlarged"));
    // Restores the design size, so the checks that follow in the same modal handler see the window
    // as it was shown.
    w->resize(design);
    QCoreApplication::processEvents();
}

// Decodes each byte as one character with Qt's Latin-1 decoder. The export test compares the
// written file through this, including the "ü" of "Müller GmbH".
QString windows1252(const QByteArray& bytes) { return QStringDecoder(QStringDecoder::Latin1).decode(bytes); }

// Chooses an entry of a list as a click does.
void choose(QComboBox* combo, int index)
{
    // Qt emits activated only on user interaction, so setCurrentIndex alone would not run slots
    // connected to activated. Emitting it by hand after changing the index makes the dialog react
    // as it does to a click.
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

// Turns a date at midnight into the text form produced by storedDateText. It is wrapped in a
// QVariant for the bound parameters of executeRaw.
QVariant stored(const QDate& d) { return QVariant(storedDateText(QDateTime(d, QTime(0, 0)))); }

}  // namespace

// Qt Test runs every private slot as a test function, with init before each one and cleanup after.
// Each test therefore starts on a fresh stick with an established owner and an empty database. The
// helpers write rows directly with executeRaw and scramble the text fields, so the dialogs read
// them as the program's own data.
class ExchangeDialogsTest : public QObject {
    Q_OBJECT

private:
    // Owns the context and the scripted platform for one test function. It is recreated in init
    // and destroyed in cleanup.
    std::unique_ptr<test::TestStick> stick;
    AppContext& ctx() { return *stick->ctx; }
    // The scripted platform answers file dialogs from the fileAnswers queue in order. It records
    // file dialogs as "open:" or "save:" plus the title, and keeps shown messages and help calls
    // for the checks.
    test::ScriptedPlatform& platform() { return stick->platform; }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        // Parent folders such as ImportExport/ are created first, so nested names work. The
        // returned path is what the tests queue as a file dialog answer.
        const QString path = stick->path(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // qFatal aborts the whole test run, not just the current function.
        if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
        f.write(bytes);
        return path;
    }
    QByteArray readFile(const QString& path)
    {
        QFile f(path);
        // Gives an empty array when the file cannot be opened, so the comparison that follows
        // fails instead of the test crashing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void installDefinition()
    {
        // Copies the definition shipped in the source tree into the stick's ImportExport/ folder,
        // where the import and export windows list it as a system. A failing QVERIFY here returns
        // only from this helper; Qt Test still records the failure.
        QFile def(QStringLiteral(QUORVAN_SOURCE_DIR "/resources/ImportExport/Schulverwaltung.INI"));
        QVERIFY(def.open(QIODevice::ReadOnly));
        writeFile(QStringLiteral("ImportExport/Schulverwaltung.INI"), def.readAll());
    }
    // Number of rows in the whole table, counted through a select-all recordset.
    int count(const QString& table) { return Recordset(ctx().db, selectAllSql(table)).recordCount(); }
    QStringList names(const QString& table)
    {
        QStringList out;
        // Captions come from readNameList with an empty filter, so every row is listed. The
        // scrambler turns stored names back into readable text. The order is whatever readNameList
        // returns, for example "Meier, Anna" for a pupil.
        for (const auto& e : readNameList(ctx().db, ctx().scrambler, table, QString())) out << e.caption;
        return out;
    }
    // A field of the pupil of that name, as the teacher sees it.
    QString pupilField(const QString& name, const QString& field)
    {
        // Name is stored scrambled, as addPupil shows, so the clear name must be scrambled before
        // quoting. Otherwise a lookup by clear text would match nothing.
        Recordset rs(ctx().db, selectWhereSql(Tables::Schueler) + QStringLiteral("Name = ") +
                                   sqlQuote(ctx().scrambler.scramble(name)));
        // A readable marker instead of an empty string makes a missing pupil obvious in a failed
        // QCOMPARE.
        if (rs.eof()) return QStringLiteral("<none>");
        // The value goes through the scrambler, so the test sees the text a teacher would see
        // rather than the stored form.
        return ctx().scrambler.fieldText(rs, field);
    }
    // Creates a class for the school year 2024-08-01 to 2025-07-31. The values passed as monday
    // and thursday go into the MO and DO columns, and DI, MI, FR and SA are always 0. The holiday
    // test passes 4 and 6 to get two school days.
    int addClass(const QString& name, int monday = 6, int thursday = 0)
    {
        // nextId supplies the ID, because the raw INSERT sets ID explicitly.
        const int id = nextId(ctx().db, Tables::Klasse);
        ctx().db.executeRaw(QStringLiteral("INSERT INTO t_Klasse (ID, Name, ErsterSchultag, LetzterSchultag, MO, DI, "
                                           "MI, DO, FR, SA) VALUES (?,?,?,?,?,0,0,?,0,0)"),
                            {id, ctx().scrambler.scramble(name), stored(QDate(2024, 8, 1)), stored(QDate(2025, 7, 31)),
                             monday, thursday});
        return id;
    }
    // The table name is joined into the SQL between quotes with a "t_" prefix. Only the ID and the
    // scrambled name are bound, and the tests use this for firms.
    int addNamed(const QString& table, const QString& name)
    {
        const int id = nextId(ctx().db, table);
        ctx().db.executeRaw(QStringLiteral("INSERT INTO \"t_") + table + QStringLiteral("\" (ID, Name) VALUES (?, ?)"),
                            {id, ctx().scrambler.scramble(name)});
        return id;
    }
    int addPupil(const QString& name, const QString& first, int classId, int firmId, const QDate& birthday)
    {
        const int id = nextId(ctx().db, Tables::Schueler);
        auto& s = ctx().scrambler;
        ctx().db.executeRaw(QStringLiteral("INSERT INTO \"t_Schüler\" (ID, Name, Vorname, MW, KlassenID, BetriebsID, "
                                           "BerufsID, Geburtsdatum, eMail) VALUES (?,?,?,'w',?,?,0,?,?)"),
                            {id, s.scramble(name), s.scramble(first), classId, firmId, stored(birthday),
                             s.scramble(first.toLower() + QStringLiteral("@mail.de"))});
        return id;
    }
    // A classId of 0 makes a general free day; any other ID ties the event to that class. The text
    // is always empty and the start and end lesson fields are fixed. From and to are stored as
    // midnight dates.
    int addFreeDay(const QString& name, int classId, const QDate& from, const QDate& to)
    {
        const int id = nextId(ctx().db, Tables::Event);
        ctx().db.executeRaw(QStringLiteral("INSERT INTO t_Event (ID, Name, KlassenID, DatumVon, DatumBis, Text, AnfStd, "
                                           "AnfAnzahl, EndStd, EndAnzahl) VALUES (?,?,?,?,?,'',1,0,1,0)"),
                            {id, ctx().scrambler.scramble(name), classId, stored(from), stored(to)});
        return id;
    }
    // The general free days as stored: "name first-last", in the order of their days.
    QStringList generalFreeDays()
    {
        QStringList out;
        // Only rows with KlassenID 0 are read. Ordering by ID after DatumVon keeps days with the
        // same start in a fixed order.
        Recordset rs(ctx().db, selectWhereSql(Tables::Event) + QStringLiteral("KlassenID = 0 ORDER BY DatumVon, ID"));
        for (; !rs.eof(); rs.moveNext())
            out << ctx().scrambler.fieldText(rs, QStringLiteral("Name")) + QLatin1Char(' ') +
                       rs.value(QStringLiteral("DatumVon")).toDate().toString(QStringLiteral("dd.MM.yyyy")) +
                       QLatin1Char('-') +
                       rs.value(QStringLiteral("DatumBis")).toDate().toString(QStringLiteral("dd.MM.yyyy"));
        return out;
    }
    // Fixture files live in the folder given by QUORVAN_ICS_DATA when the test is built.
    static QString icsFixture(const QString& name) { return QStringLiteral(QUORVAN_ICS_DATA "/") + name; }

private Q_SLOTS:
    void init()
    {
        stick = std::make_unique<test::TestStick>();
        // Every test runs with an owner whose password is set here; the context needs this before
        // data can be scrambled and read back.
        test::establishOwner(ctx(), QStringLiteral("geheim"));
    }
    void cleanup() { stick.reset(); }

    // The mapping rows follow the file's header; the import adds the pupils with
    // their classes, firms and occupations and asks for the tree to be rebuilt.
    void importAddsPupilsMappedByTheHeader()
    {
        const QString file = writeFile(
            QStringLiteral("klasse.csv"),
            QStringLiteral("Name;Vorname;MW;Klasse;Betrieb;Beruf;Geburtsdatum;eMail\r\n"
                           "Meier;Anna;w;ITA 24;Müller GmbH;Fachinformatikerin;17.03.2006;anna@mail.de\r\n"
                           "Schulz;Ben;m;ITA 24;Müller GmbH;Fachinformatiker;01.02.2005;ben@mail.de\r\n"
                           "Öztürk;Cem;m;ELT 24;Bau AG;Elektroniker;unbekannt;cem@mail.de\r\n")
                .toUtf8());
        // onModal only registers the handler for the next frmImport. This flag proves the handler
        // actually ran inside openImport.
        bool driven = false;
        onModal<frmImport>([&](frmImport* d) {
            driven = true;
            QCOMPARE(d->windowTitle(), QStringLiteral("Import von Daten"));
            QCOMPARE(d->targetList()->count(), 4);
            QCOMPARE(d->targetList()->currentText(), QStringLiteral("Schüler"));
            // The stick has no definition files, so the system choice is hidden.
            QVERIFY(!d->systemList()->isVisible());  // no definitions in ImportExport/
            QVERIFY(!d->saveButton()->isEnabled());
            QVERIFY(d->searchButton()->isEnabled());

            // The answer is queued before the click. The scripted platform hands it to the file
            // dialog that the search button opens.
            platform().fileAnswers.push_back(file);
            d->searchButton()->click();
            QVERIFY(platform().fileDialogs.last().startsWith(QStringLiteral("open:Import von Daten|")));
            QCOMPARE(d->filePath(), file);
            QVERIFY(d->saveButton()->isEnabled());
            // Loading a file fills the rows. The mapping rows are numbered from 2, so the 22 rows
            // use positions 2 to 23.
            QCOMPARE(d->rowCount(), 22);  // every field of t_Schüler after ID
            // Each row names a position, the expected field label, the header column chosen for it
            // and whether the constant field shows. Picture has no matching header, so it falls
            // back to "Freie Eingabe" with its constant visible.
            struct Row {
                int position;
                const char* label;
                const char* source;
                bool constantShown;
            } const rows[] = {{2, "Name", "Name", false},          {3, "Vorname", "Vorname", false},
                              {5, "Klasse", "Klasse", false},      {6, "Betrieb", "Betrieb", false},
                              {7, "Beruf", "Beruf", false},        {8, "Picture", "Freie Eingabe", true},
                              {9, "Geburtsdatum", "Geburtsdatum", false}, {13, "eMail", "eMail", false}};
            for (const Row& r : rows) {
                QCOMPARE(d->rowLabel(r.position)->text(), QString::fromUtf8(r.label));
                QCOMPARE(d->rowSource(r.position)->currentText(), QString::fromUtf8(r.source));
                QCOMPARE(d->rowConstant(r.position)->isVisible(), r.constantShown);
            }
            // Nine entries: index 0 is "Freie Eingabe", followed by the file's eight header names.
            QCOMPARE(d->rowSource(2)->count(), 9);  // "Freie Eingabe" and the eight header names
            QCOMPARE(d->rowConstant(8)->text(), QStringLiteral("-"));
            // Date rows preset this text as their constant. The unreadable birthday of Öztürk
            // later ends up as 1899-12-30.
            QCOMPARE(d->rowConstant(11)->text(), QStringLiteral("30.12.1899"));  // DatumVon
            QCOMPARE(d->rowConstant(17)->text(), QStringLiteral("-"));           // PLZ

            // The teacher gives every pupil the same remark and moves the mail address.
            d->rowConstant(21)->selectAll();
            QTest::keyClicks(d->rowConstant(21), QStringLiteral("Import 2024"));
            // Index 0, "Freie Eingabe", shows the constant field. Choosing a header name by text
            // hides it again, so the mail address is still read from the file.
            d->rowSource(13)->setCurrentIndex(0);
            QVERIFY(d->rowConstant(13)->isVisible());
            d->rowSource(13)->setCurrentText(QStringLiteral("eMail"));
            QVERIFY(!d->rowConstant(13)->isVisible());
            saveShots(d, QStringLiteral("import"));

            // The save runs while the modal is open. The message is read from the scripted
            // platform right away.
            d->saveButton()->click();
            const auto& m = platform().messages.back();
            QCOMPARE(m.title, QStringLiteral("Import Daten"));
            QCOMPARE(m.icon, MsgIcon::Information);
            QVERIFY2(m.text.startsWith(QStringLiteral("Daten wurden erfolgreich importiert!")), qPrintable(m.text));
            QVERIFY2(m.text.contains(QStringLiteral("Neu: 3, geändert: 0")), qPrintable(m.text));
            QVERIFY2(m.text.contains(QStringLiteral("ersetzt in Zeile 4")), qPrintable(m.text));
            QVERIFY(d->isVisible());  // another file can follow
            d->closeButton()->click();
        });
        // Opens the window modally. The registered handler drives it and closes it, and only then
        // does openImport return the outcome.
        const ImportOutcome outcome = openImport(ctx());
        QVERIFY(driven);
        QVERIFY(outcome.rebuildTree);
        QCOMPARE(names(Tables::Schueler),
                 (QStringList{QStringLiteral("Meier, Anna"), QStringLiteral("Schulz, Ben"), QStringLiteral("Öztürk, Cem")}));
        QCOMPARE(names(Tables::Klasse), (QStringList{QStringLiteral("ELT 24"), QStringLiteral("ITA 24")}));
        QCOMPARE(names(Tables::Betrieb), (QStringList{QStringLiteral("Bau AG"), QStringLiteral("Müller GmbH")}));
        // Three occupations, because "Fachinformatikerin", "Fachinformatiker" and "Elektroniker"
        // are all different texts.
        QCOMPARE(count(Tables::Beruf), 3);
        QCOMPARE(pupilField(QStringLiteral("Meier"), QStringLiteral("Bemerkung")), QStringLiteral("Import 2024"));
        QCOMPARE(pupilField(QStringLiteral("Schulz"), QStringLiteral("eMail")), QStringLiteral("ben@mail.de"));
        // Only the date part of the stored value is compared.
        QCOMPARE(pupilField(QStringLiteral("Öztürk"), QStringLiteral("Geburtsdatum")).left(10),
                 QStringLiteral("1899-12-30"));

        // Closing without an import leaves the tree as it is.
        onModal<frmImport>([](frmImport* d) { d->closeButton()->click(); });
        // With no save, nothing was imported, so the caller is not asked to rebuild the tree.
        QVERIFY(!openImport(ctx()).rebuildTree);
    }

    // A definition of ImportExport/ presets the rows and gives constants; rows
    // follow a target or a system chosen after the file.
    void importPresetsFromADefinition()
    {
        installDefinition();
        const QString file = writeFile(
            QStringLiteral("schulverwaltung.csv"),
            QStringLiteral("Nachname;Vorname;Geschlecht;Klasse;Ausbildungsbetrieb;Ausbildungsberuf;Geburtsdatum;"
                           "Konfession\r\nMeier;Anna;w;ITA 24;Müller GmbH;Kauffrau;17.03.2006;rk\r\n")
                .toUtf8());
        // The window is used here without a modal loop. show() is needed because isVisible is
        // false for widgets that were never shown.
        frmImport d(ctx());
        d.show();
        QVERIFY(d.systemList()->isVisible());
        // Two entries: the plain CSV choice and one for the installed definition.
        QCOMPARE(d.systemList()->count(), 2);
        QCOMPARE(d.systemList()->itemText(0), QStringLiteral("CSV-Datei (z.B. Excel)"));
        QCOMPARE(d.systemList()->itemText(1), QStringLiteral("Schulverwaltung"));
        // The system is chosen before the file. The definition's presets are applied when the
        // header is loaded.
        choose(d.systemList(), 1);
        platform().fileAnswers.push_back(file);
        d.searchButton()->click();
        QCOMPARE(d.rowSource(2)->currentText(), QStringLiteral("Nachname"));
        QCOMPARE(d.rowSource(4)->currentText(), QStringLiteral("Geschlecht"));
        QCOMPARE(d.rowSource(6)->currentText(), QStringLiteral("Ausbildungsbetrieb"));
        QCOMPARE(d.rowSource(22)->currentText(), QStringLiteral("Konfession"));
        // Bemerkung is not read from the file. The definition sets it to "Freie Eingabe" with its
        // own constant text.
        QCOMPARE(d.rowSource(21)->currentIndex(), 0);
        QCOMPARE(d.rowConstant(21)->text(), QStringLiteral("Aus der Schulverwaltung übernommen"));
        saveShots(&d, QStringLiteral("import_definition"));

        // The same target or system again keeps what the teacher chose.
        d.rowSource(4)->setCurrentIndex(0);
        choose(d.targetList(), 0);
        choose(d.systemList(), 1);
        QCOMPARE(d.rowSource(4)->currentIndex(), 0);
        // Another target after the file: the rows are that table's.
        choose(d.targetList(), 1);
        QCOMPARE(d.rowCount(), 9);
        QCOMPARE(d.rowLabel(3)->text(), QStringLiteral("ErsterSchultag"));
        QCOMPARE(d.mapping().table(), Tables::Klasse);
        choose(d.targetList(), 0);
        QCOMPARE(d.rowCount(), 22);
        // Without the definition the header names match by themselves.
        choose(d.systemList(), 0);
        QCOMPARE(d.rowSource(2)->currentIndex(), 0);
        QCOMPARE(d.rowSource(3)->currentText(), QStringLiteral("Vorname"));
        QCOMPARE(d.rowConstant(21)->text(), QStringLiteral("-"));
        // The definition is chosen again before saving, so the remark constant and the
        // Konfession-to-Religion row apply to the stored pupil.
        choose(d.systemList(), 1);

        d.saveButton()->click();
        QVERIFY2(platform().lastMessage().startsWith(QStringLiteral("Daten wurden erfolgreich importiert!")),
                 qPrintable(platform().lastMessage()));
        QVERIFY(d.imported());
        QCOMPARE(pupilField(QStringLiteral("Meier"), QStringLiteral("Bemerkung")),
                 QStringLiteral("Aus der Schulverwaltung übernommen"));
        QCOMPARE(pupilField(QStringLiteral("Meier"), QStringLiteral("Religion")), QStringLiteral("rk"));
        QCOMPARE(names(Tables::Betrieb), QStringList{QStringLiteral("Müller GmbH")});

        // F1 opens the window's topic.
        QTest::keyClick(&d, Qt::Key_F1);
        QCOMPARE(platform().helpCalls.last(), QStringLiteral("3:Import von Daten"));
    }

    // A large file shows its progress; cancelling imports nothing. A database that
    // refuses the rows is reported and leaves everything as it was.
    void cancelledOrFailedImportStoresNothing()
    {
        QByteArray csv = "Name;Vorname;Klasse\r\n";
        // 1500 data rows, with classes K0 to K6 taken from i % 7.
        for (int i = 1; i <= 1500; ++i) csv += "Name" + QByteArray::number(i) + ";Vorname;K" + QByteArray::number(i % 7) + "\r\n";
        const QString file = writeFile(QStringLiteral("gross.csv"), csv);
        frmImport d(ctx());
        d.show();
        platform().fileAnswers.push_back(file);
        d.searchButton()->click();

        bool progressShown = false;
        onModal<QProgressDialog>([&](QProgressDialog* p) {
            progressShown = true;
            // The progress maximum is the number of data records, 1500; the header line is not
            // counted.
            QCOMPARE(p->maximum(), 1500);
            saveShot(p, QStringLiteral("import_progress"));
            // Cancelling inside the handler stops the import while the save click is still
            // running.
            p->cancel();
        });
        d.saveButton()->click();
        QVERIFY(progressShown);
        QVERIFY2(platform().lastMessage().startsWith(QStringLiteral("Der Import wurde abgebrochen.")),
                 qPrintable(platform().lastMessage()));
        QVERIFY(!d.imported());
        QCOMPARE(count(Tables::Schueler), 0);
        QCOMPARE(count(Tables::Klasse), 0);
        // Not even a log row remains after the cancel.
        QCOMPARE(count(Tables::Log), 0);
        // The progress dialog must be gone after the import ends, not left behind as a child of
        // the window.
        QVERIFY(!d.findChild<QProgressDialog*>());

        ctx().db.executeRaw(QStringLiteral("PRAGMA query_only = 1"));
        // An empty handler lets the progress dialog run to the end without cancelling.
        onModal<QProgressDialog>([](QProgressDialog*) {});
        d.saveButton()->click();
        // Writes are allowed again right after the save, so the checks and the next test are not
        // affected.
        ctx().db.executeRaw(QStringLiteral("PRAGMA query_only = 0"));
        const auto& m = platform().messages.back();
        QCOMPARE(m.icon, MsgIcon::Critical);
        QVERIFY2(m.text.startsWith(QStringLiteral("Beim Import ist ein Fehler aufgetreten")), qPrintable(m.text));
        QVERIFY(m.text.contains(QStringLiteral("die Datenbank ist unverändert")));
        QVERIFY(!d.imported());
        QCOMPARE(count(Tables::Schueler), 0);
    }

    // Pupils of one class, the columns checked, a header changed; the selection
    // lasts when the next export's selection is left without saving.
    void exportWritesTheChosenColumnsOfTheChosenPupils()
    {
        // Two classes, two firms and three pupils. Only the two pupils of ITA 24 should be
        // exported.
        const int ita = addClass(QStringLiteral("ITA 24"));
        const int elt = addClass(QStringLiteral("ELT 24"));
        const int mueller = addNamed(Tables::Betrieb, QStringLiteral("Müller GmbH"));
        const int bau = addNamed(Tables::Betrieb, QStringLiteral("Bau AG"));
        addPupil(QStringLiteral("Meier"), QStringLiteral("Anna"), ita, mueller, QDate(2006, 3, 17));
        addPupil(QStringLiteral("Schulz"), QStringLiteral("Ben"), ita, bau, QDate(2005, 2, 1));
        addPupil(QStringLiteral("Öztürk"), QStringLiteral("Cem"), elt, mueller, QDate(2004, 12, 24));
        // The firm is deleted after Schulz refers to it. The selection then no longer lists it and
        // the export writes "-" for Schulz's firm.
        ctx().db.executeRaw(QStringLiteral("DELETE FROM t_Betrieb WHERE ID = ?"), {bau});
        const QString out = stick->path(QStringLiteral("ImportExport/Schüler ITA.CSV"));
        // The folder is created so that the chosen output path lies in an existing folder.
        QDir().mkpath(stick->path(QStringLiteral("ImportExport")));

        bool selectionAsked = false, exportDriven = false;
        // The pupil selection opens first. The export handler is registered inside it, because
        // frmExport opens only after the selection has been saved.
        onModal<frmSchuelerAuswahl>([&](frmSchuelerAuswahl* s) {
            selectionAsked = true;
            QCOMPARE(s->windowTitle(), QStringLiteral("Welche Schüler?"));
            QCOMPARE(s->list(0)->itemText(0), QStringLiteral(" Alle Klassen"));
            QCOMPARE(s->list(1)->itemText(0), QStringLiteral(" Alle Betriebe"));
            QCOMPARE(s->list(2)->itemText(0), QStringLiteral(" Alle Berufe"));
            // Three entries: " Alle Klassen" and the two classes. The leading blank is part of the
            // first entry's text.
            QCOMPARE(s->list(0)->count(), 3);
            QCOMPARE(s->list(1)->count(), 2);  // the deleted firm is gone
            s->list(0)->setCurrentIndex(s->list(0)->findText(QStringLiteral("ITA 24")));
            saveShots(s, QStringLiteral("pupil_selection"));
            s->saveButton()->click();

            onModal<frmExport>([&](frmExport* d) {
                exportDriven = true;
                QCOMPARE(d->windowTitle(), QStringLiteral("Export von Daten"));
                QCOMPARE(d->sourceList()->count(), 10);
                QCOMPARE(d->sourceList()->currentText(), QStringLiteral("Schüler"));
                QVERIFY(d->searchButton()->isEnabled());
                QVERIFY(!d->saveButton()->isEnabled());
                platform().fileAnswers.push_back(out);
                d->searchButton()->click();
                QVERIFY(platform().fileDialogs.last().startsWith(QStringLiteral("save:Export von Daten|")));
                // The suggested name is Schüler.CSV in ImportExport/. The queued answer then picks
                // a different file name.
                QVERIFY(platform().fileDialogs.last().contains(QStringLiteral("/ImportExport/Schüler.CSV|")));
                QCOMPARE(d->filePath(), out);
                QVERIFY(d->saveButton()->isEnabled());
                QCOMPARE(d->rowCount(), 22);
                QCOMPARE(d->rowCheck(5)->text(), QStringLiteral("Klasse"));
                QCOMPARE(d->rowCheck(6)->text(), QStringLiteral("Betrieb"));
                QCOMPARE(d->rowHeader(5)->text(), QStringLiteral("Klasse"));
                // Every column starts checked. Only positions 2, 3, 5, 6 and 9 stay checked: Name,
                // Vorname, Klasse, Betrieb and Geburtsdatum.
                for (int p = 2; p <= 23; ++p) QVERIFY(d->rowCheck(p)->isChecked());
                const QList<int> keep{2, 3, 5, 6, 9};
                for (int p = 2; p <= 23; ++p)
                    if (!keep.contains(p)) d->rowCheck(p)->setChecked(false);
                // The header field shows only for checked columns.
                QVERIFY(!d->rowHeader(4)->isVisible());
                QVERIFY(d->rowHeader(5)->isVisible());
                d->rowHeader(2)->selectAll();
                QTest::keyClicks(d->rowHeader(2), QStringLiteral("Nach'name"));  // the apostrophe is dropped
                saveShots(d, QStringLiteral("export"));
                d->saveButton()->click();
                const auto& m = platform().messages.back();
                // The file is clear text, and the message says so.
                QCOMPARE(m.text, QStringLiteral("Es wurden 2 Zeilen exportiert\r\nDie exportierte Datei ist nicht "
                                                "verschlüsselt. Bewahren Sie sie nicht auf dem Stick auf und löschen "
                                                "Sie sie nach Gebrauch."));
                QCOMPARE(m.title, QStringLiteral("Export OK"));
                QCOMPARE(m.icon, MsgIcon::Information);
                d->closeButton()->click();
            });
        });
        openExport(ctx());
        QVERIFY(selectionAsked);
        QVERIFY(exportDriven);
        // The expected file uses the program's "; " layout with a closing "; " on each line.
        // Schulz's deleted firm appears as "-".
        QCOMPARE(windows1252(readFile(out)),
                 QStringLiteral("Nachname; Vorname; Klasse; Betrieb; Geburtsdatum; \r\n"
                                "Meier; Anna; ITA 24; Müller GmbH; 17.03.2006; \r\n"
                                "Schulz; Ben; ITA 24; -; 01.02.2005; \r\n"));

        // Leaving the selection without saving keeps the class for the program run.
        onModal<frmSchuelerAuswahl>([&](frmSchuelerAuswahl* s) {
            // The selection is changed to all classes but then rejected, so the saved class ITA 24
            // must survive.
            s->list(0)->setCurrentIndex(0);
            s->reject();
            onModal<frmExport>([](frmExport* d) { d->closeButton()->click(); });
        });
        openExport(ctx());
        // The selection is kept in a context service, so it lasts for the program run rather than
        // for one window.
        QCOMPARE(ctx().service<ExportPupilSelection>().selection.classId, ita);
        QCOMPARE(ctx().service<ExportPupilSelection>().selection.firmId, 0);
    }

    // A definition checks only the columns it names, under its headers; another
    // source needs a new file before saving.
    void exportPresetsFromADefinition()
    {
        installDefinition();
        frmExport d(ctx());
        // The pupil selection is asked for when the window is shown, because the first source is
        // the pupils.
        bool asked = false;
        onModal<frmSchuelerAuswahl>([&](frmSchuelerAuswahl* s) {
            asked = true;
            s->saveButton()->click();
        });
        d.show();
        // QTRY_VERIFY processes events until the flag is set or the timeout ends, because the
        // selection does not open inside show() itself.
        QTRY_VERIFY(asked);
        // The definition is chosen before the file, so its columns and headers apply when the file
        // is set.
        choose(d.systemList(), 1);
        platform().fileAnswers.push_back(stick->path(QStringLiteral("alle.csv")));
        d.searchButton()->click();
        QVERIFY(d.rowCheck(2)->isChecked());
        QCOMPARE(d.rowHeader(2)->text(), QStringLiteral("Nachname"));
        QVERIFY(d.rowCheck(5)->isChecked());
        QCOMPARE(d.rowHeader(5)->text(), QStringLiteral("Klasse"));
        QCOMPARE(d.rowHeader(6)->text(), QStringLiteral("Ausbildungsbetrieb"));
        QVERIFY(!d.rowCheck(8)->isChecked());   // Picture: not named
        QVERIFY(!d.rowCheck(21)->isChecked());  // Bemerkung: a constant for the import
        QVERIFY(!d.rowHeader(21)->isVisible());
        // Without a definition every column is written under its caption.
        choose(d.systemList(), 0);
        QVERIFY(d.rowCheck(21)->isChecked());
        QCOMPARE(d.rowHeader(2)->text(), QStringLiteral("Name"));

        bool askedAgain = false;
        onModal<frmSchuelerAuswahl>([&](frmSchuelerAuswahl* s) {
            askedAgain = true;
            s->reject();
        });
        // Choosing the pupils source again asks for the selection again. Rejecting it leaves the
        // export without a file to save to.
        choose(d.sourceList(), 0);  // pupils again: asks again
        QVERIFY(askedAgain);
        QVERIFY(!d.saveButton()->isEnabled());
        choose(d.sourceList(), 1);
        // Switching to the Classes source also needs a new file before saving is enabled. The
        // class table then has nine rows.
        QCOMPARE(d.source(), ExportSource::Classes);
        QVERIFY(!d.saveButton()->isEnabled());
        platform().fileAnswers.push_back(stick->path(QStringLiteral("klassen.csv")));
        d.searchButton()->click();
        QCOMPARE(d.rowCount(), 9);
        QVERIFY(d.saveButton()->isEnabled());
    }

    // The events of the chosen school year with their marks; the checked ones
    // become general free days, seen by the class register; a second import of
    // the same file adds nothing.
    void holidayImportEntersGeneralFreeDays()
    {
        // The fixed "now" makes 2024/25 the preselected school year.
        platform().now = QDateTime(QDate(2024, 9, 2), QTime(10, 0));
        const int classId = addClass(QStringLiteral("ITA 24"), 4, 6);  // Monday and Thursday
        // This existing general free day on 15.10.2024 falls inside the autumn holidays of the
        // file. That overlap is why Herbstferien comes unchecked and carries a note.
        addFreeDay(QStringLiteral("Pädagogischer Tag"), 0, QDate(2024, 10, 15), QDate(2024, 10, 15));
        const QString file = icsFixture(QStringLiteral("ferien-2024-25.ics"));

        platform().fileAnswers.push_back(file);
        bool shown = false;
        onModal<frmFerienImport>([&](frmFerienImport* d) {
            shown = true;
            QCOMPARE(d->windowTitle(), QStringLiteral("Ferien importieren"));
            QCOMPARE(d->yearList()->currentText(), QStringLiteral("2024/25"));
            QTreeWidget* list = d->eventList();
            // Each row holds the name, first day, last day, the check in the name column and a
            // note.
            QCOMPARE(list->topLevelItemCount(), 7);
            struct Event {
                const char* name;
                const char* first;
                const char* last;
                bool checked;
                const char* note;
            } const expected[] = {
                {"Sommerferien", "08.07.2024", "20.08.2024", true, ""},
                {"Herbstferien", "14.10.2024", "26.10.2024", false, "überschneidet freie Tage"},
                {"Weihnachtsferien", "23.12.2024", "06.01.2025", true, ""},
                {"Oster-/Frühjahrsferien", "14.04.2025", "26.04.2025", true, ""},
                {"Beweglicher Ferientag", "02.05.2025", "02.05.2025", true, ""},
                {"Ferientag nach Christi Himmelfahrt", "30.05.2025", "30.05.2025", true, ""},
                {"Sommerferien", "14.07.2025", "26.08.2025", true, ""},
            };
            for (int i = 0; i < 7; ++i) {
                const QTreeWidgetItem* item = list->topLevelItem(i);
                const Event& e = expected[i];
                QCOMPARE(item->text(frmFerienImport::NameColumn), QString::fromUtf8(e.name));
                QCOMPARE(item->text(frmFerienImport::FirstColumn), QString::fromUtf8(e.first));
                QCOMPARE(item->text(frmFerienImport::LastColumn), QString::fromUtf8(e.last));
                QCOMPARE(item->checkState(frmFerienImport::NameColumn) == Qt::Checked, e.checked);
                QCOMPARE(item->text(frmFerienImport::NoteColumn), QString::fromUtf8(e.note));
            }
            // Six of the seven are checked: all but the overlapping Herbstferien.
            QCOMPARE(d->summary()->text(), QStringLiteral("7 Termine im Schuljahr 2024/25, davon 6 angehakt."));
            saveShots(d, QStringLiteral("holiday_import"));

            // The year before holds the summer of 2024 and Whitsun.
            d->setSchoolYear(2023);
            QCOMPARE(list->topLevelItemCount(), 2);
            d->setSchoolYear(2024);
            QCOMPARE(list->topLevelItemCount(), 7);
            // The teacher leaves out the second summer.
            list->topLevelItem(6)->setCheckState(frmFerienImport::NameColumn, Qt::Unchecked);
            QCOMPARE(d->summary()->text(), QStringLiteral("7 Termine im Schuljahr 2024/25, davon 5 angehakt."));
            d->importButton()->click();
        });
        const HolidayImportOutcome outcome = openHolidayImport(ctx());
        QVERIFY(shown);
        QVERIFY(platform().fileDialogs.last().startsWith(QStringLiteral("open:Ferien importieren|")));
        // Five events were added. Together with the existing Pädagogischer Tag, this gives six
        // general free days, sorted by their first day.
        QCOMPARE(outcome.added, 5);
        QVERIFY(outcome.calendarChanged());
        const auto& m = platform().messages.back();
        QCOMPARE(m.text, QStringLiteral("Es wurden 5 Termine als allgemein freie Tage eingetragen."));
        QCOMPARE(m.title, QStringLiteral("Ferien importieren"));
        QCOMPARE(generalFreeDays(),
                 (QStringList{QStringLiteral("Sommerferien 08.07.2024-20.08.2024"),
                              QStringLiteral("Pädagogischer Tag 15.10.2024-15.10.2024"),
                              QStringLiteral("Weihnachtsferien 23.12.2024-06.01.2025"),
                              QStringLiteral("Oster-/Frühjahrsferien 14.04.2025-26.04.2025"),
                              QStringLiteral("Beweglicher Ferientag 02.05.2025-02.05.2025"),
                              QStringLiteral("Ferientag nach Christi Himmelfahrt 30.05.2025-30.05.2025")}));
        // The import can be undone as one step, and the undo caption names it.
        QCOMPARE(ctx().undo.caption(), QStringLiteral("Rückgängig: Event Neu"));

        // The class register shows the Christmas holidays as general free days.
        ClassRegister reg(ctx(), classId);
        reg.load();
        reg.setStartDate(QDate(2024, 12, 19));
        PageGeometry g;
        applyPageGeometry(g, PageSize{11906, 16838}, 1.0);
        // The image size is the page size divided by DrawTarget::kPixel and rounded, so one page
        // unit maps onto the image through the 1/kPixel scale below.
        QImage page(int(std::lround(g.pageWidth / DrawTarget::kPixel)), int(std::lround(g.pageHeight / DrawTarget::kPixel)),
                    QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            DrawTarget target(painter, 1.0 / DrawTarget::kPixel);
            target.setFontSize(12.0);
            target.setBold(true);
            reg.draw(target, g);
        }
        QStringList tags;
        // Three days are checked: 23.12.2024 and 02.01.2025 inside the Christmas holidays, and
        // 09.01.2025 after them. The first two carry "G:" and the holiday name as their tooltip.
        // The third carries "D:" with an empty tooltip.
        for (const DayColumn& c : reg.columns())
            if (c.date == QDate(2024, 12, 23) || c.date == QDate(2025, 1, 2) || c.date == QDate(2025, 1, 9))
                tags << c.tag + QLatin1Char(' ') + c.toolTip;
        QCOMPARE(tags, (QStringList{QStringLiteral("G:23.12.2024 Weihnachtsferien"),
                                    QStringLiteral("G:02.01.2025 Weihnachtsferien"), QStringLiteral("D:09.01.2025 ")}));

        // The same file again: the stored ones are greyed; only the summer left out is new.
        platform().fileAnswers.push_back(file);
        onModal<frmFerienImport>([&](frmFerienImport* d) {
            QTreeWidget* list = d->eventList();
            QCOMPARE(list->topLevelItemCount(), 7);
            QStringList notes;
            for (int i = 0; i < 7; ++i) {
                const QTreeWidgetItem* item = list->topLevelItem(i);
                // Events that are already stored are marked "bereits eingetragen" and disabled.
                // This is the rule the loop checks for every row.
                const bool stored = item->text(frmFerienImport::NoteColumn) == QStringLiteral("bereits eingetragen");
                QCOMPARE(bool(item->flags() & Qt::ItemIsEnabled), !stored);
                notes << (item->checkState(frmFerienImport::NameColumn) == Qt::Checked ? QStringLiteral("x") : QString()) +
                             (stored ? QStringLiteral("=") : QString());
            }
            // "=" marks stored rows and "x" marks checked ones. Only the summer that was left out
            // comes checked. Herbstferien is neither, because it still overlaps the Pädagogischer
            // Tag.
            QCOMPARE(notes, (QStringList{QStringLiteral("="), QString(), QStringLiteral("="), QStringLiteral("="),
                                         QStringLiteral("="), QStringLiteral("="), QStringLiteral("x")}));
            d->importButton()->click();
        });
        // Only that one summer is added, giving seven general free days. It is the last one,
        // because it has the latest start.
        QCOMPARE(openHolidayImport(ctx()).added, 1);
        QCOMPARE(generalFreeDays().size(), 7);
        QCOMPARE(generalFreeDays().last(), QStringLiteral("Sommerferien 14.07.2025-26.08.2025"));
    }

    // A file that is not valid iCalendar is reported and nothing opens; a
    // cancelled file choice does nothing.
    void holidayImportRefusesABrokenFile()
    {
        bool opened = false;
        // The handler must never run, because a broken file stops the window from opening. The
        // flag stays false.
        onModal<frmFerienImport>([&](frmFerienImport* d) {
            opened = true;
            d->reject();
        });
        platform().fileAnswers.push_back(icsFixture(QStringLiteral("kaputt.ics")));
        QCOMPARE(openHolidayImport(ctx()).added, 0);
        const auto& m = platform().messages.back();
        QVERIFY2(m.text.startsWith(QStringLiteral("Die Datei \"kaputt.ics\" ist keine gültige iCalendar-Datei.")),
                 qPrintable(m.text));
        QCOMPARE(m.icon, MsgIcon::Critical);
        // No file answer is queued for the second call, so its file dialog counts as cancelled.
        // The check is that no further message appears.
        const auto messages = platform().messages.size();
        QCOMPARE(openHolidayImport(ctx()).added, 0);  // file dialog cancelled
        QCOMPARE(platform().messages.size(), messages);
        // Waiting briefly processes pending events, so a window opened later would still run the
        // handler and set the flag.
        QTest::qWait(30);
        QVERIFY(!opened);
        QCOMPARE(count(Tables::Event), 0);
    }

    // The chosen school year's free days, a class's cancellations and the public
    // holidays go into a file that reads back with the same days.
    void calendarExportWritesAFileThatReadsBack()
    {
        platform().now = QDateTime(QDate(2024, 9, 2), QTime(10, 0));
        const int ita = addClass(QStringLiteral("ITA 24"));
        addClass(QStringLiteral("ELT 24"));
        addFreeDay(QStringLiteral("Herbstferien"), 0, QDate(2024, 10, 14), QDate(2024, 10, 26));
        addFreeDay(QStringLiteral("Klassenfahrt"), ita, QDate(2024, 11, 5), QDate(2024, 11, 8));
        // This free day lies before the school year 2024/25 and must not appear in the exported
        // file.
        addFreeDay(QStringLiteral("Vorjahr"), 0, QDate(2024, 3, 1), QDate(2024, 3, 1));
        const QString out = stick->path(QStringLiteral("kalender.ics"));

        bool driven = false;
        onModal<frmKalenderExport>([&](frmKalenderExport* d) {
            driven = true;
            QCOMPARE(d->windowTitle(), QStringLiteral("Kalender exportieren"));
            QCOMPARE(d->yearList()->currentText(), QStringLiteral("2024/25"));
            QVERIFY(d->freeDaysBox()->isChecked());
            QVERIFY(!d->holidaysBox()->isChecked());
            QCOMPARE(d->holidaysBox()->text(), QStringLiteral("Gesetzliche Feiertage (Nordrhein-Westfalen)"));
            QCOMPARE(d->classList()->currentIndex(), 0);
            // One appointment: only Herbstferien counts, because no class is chosen and the public
            // holidays are off.
            QCOMPARE(d->summary()->text(), QStringLiteral("1 Termin im Schuljahr 2024/25."));
            d->classList()->setCurrentIndex(d->classList()->findText(QStringLiteral("ITA 24")));
            d->holidaysBox()->setChecked(true);
            QVERIFY(d->summary()->text().endsWith(QStringLiteral("Termine im Schuljahr 2024/25.")));
            saveShots(d, QStringLiteral("calendar_export"));
            // With free days off, no class and no public holidays, there is nothing to export, so
            // the button is disabled.
            d->freeDaysBox()->setChecked(false);
            d->classList()->setCurrentIndex(0);
            d->holidaysBox()->setChecked(false);
            QVERIFY(!d->exportButton()->isEnabled());
            d->freeDaysBox()->setChecked(true);
            d->classList()->setCurrentIndex(d->classList()->findText(QStringLiteral("ITA 24")));
            d->holidaysBox()->setChecked(true);
            platform().fileAnswers.push_back(out);
            d->exportButton()->click();
        });
        openCalendarExport(ctx());
        QVERIFY(driven);
        QVERIFY(platform().fileDialogs.last().startsWith(QStringLiteral("save:Kalender exportieren|")));
        // The suggested file name carries the school year, here "Kalender 2024-25.ics".
        QVERIFY(platform().fileDialogs.last().contains(QStringLiteral("Kalender 2024-25.ics")));
        const auto& m = platform().messages.back();
        QCOMPARE(m.title, QStringLiteral("Kalender exportieren"));
        QVERIFY2(m.text.endsWith(QStringLiteral("in die Datei \"kalender.ics\" geschrieben.")), qPrintable(m.text));

        // The file is read back for 2024-08-01 to 2025-07-31 in the Europe/Berlin time zone. The
        // read must succeed before the periods are checked.
        const ICalendarReadResult back =
            ICalendarReader(QDate(2024, 8, 1), QDate(2025, 7, 31), QTimeZone("Europe/Berlin")).readFile(out);
        QVERIFY2(back.ok(), qPrintable(back.error));
        // Looks for one period whose name, first day and last day all match, using
        // CalendarPeriod's equality.
        auto has = [&](const char* name, const QDate& first, const QDate& last) {
            return std::find(back.periods.begin(), back.periods.end(),
                             CalendarPeriod{QString::fromUtf8(name), first, last}) != back.periods.end();
        };
        QVERIFY(has("Herbstferien", QDate(2024, 10, 14), QDate(2024, 10, 26)));
        // The class's cancellation is named with the class in brackets.
        QVERIFY(has("Klassenfahrt (ITA 24)", QDate(2024, 11, 5), QDate(2024, 11, 8)));
        QVERIFY(has("Neujahr", QDate(2025, 1, 1), QDate(2025, 1, 1)));
        for (const auto& p : back.periods) QVERIFY(p.name != QStringLiteral("Vorjahr"));
    }
};

// QTEST_MAIN supplies main() for this class. The moc include is needed because a Q_OBJECT class is
// declared in a .cpp file.
QTEST_MAIN(ExchangeDialogsTest)
#include "ExchangeDialogsTest.moc"
