/*
 * Builds the main window around the master-data pane, with its menus, a support address label and
 * a logo, and drives the program's start and end. The constructor only lays out the widgets and
 * the fixed menus, and load() must follow it. load() fills the settings menu, opens and if needed
 * upgrades the database, asks for the password and builds the tree. Only after load() succeeds
 * does the first window activation restore the position and run the birthdays opener. Menu entries
 * that call an opener are kept in openerActions_ together with a test, so that load() can enable
 * each entry only if its opener is registered. closeEvent offers to save, stores the list layout
 * and the session end, closes the database and writes the geometry.
 */
#include "app/frmStart.h"

#include "core/gui/Accessibility.h"
#include "core/AppContext.h"
#include "core/gui/CommandGuard.h"
#include "core/DataAccess.h"
#include "security/DataBackup.h"
#include "core/gui/Gui.h"
#include "masterdata/gui/MasterDataPane.h"
#include "core/gui/Openers.h"
#include "security/gui/Security.h"
#include "calendar/DayMarks.h"
#include "security/StickEncryption.h"
#include "core/StickSetup.h"
#include "core/SupportContact.h"
#include "core/gui/frmInfo.h"
#include "core/gui/ToolIcons.h"
#include "core/Version.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QShortcut>
#include <QUrl>

namespace quorvan {

namespace {

// Design size in twips, the same unit in which the window position is stored under "Forms".
constexpr int kDesignWidthTwips = 12510;
constexpr int kDesignHeightTwips = 7125;


}  // namespace

QSize frmStart::designSize() { return QSize(tw(kDesignWidthTwips), tw(kDesignHeightTwips)); }

// Only the height grows, by 300 twips; the width stays the design width. resizeEvent measures the
// pane's growth from this size, not from designSize().
QSize frmStart::minimumWindowSize() { return QSize(tw(kDesignWidthTwips), tw(kDesignHeightTwips + 300)); }

frmStart::frmStart(AppContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("frmStart"));
    setWindowTitle(kProductName);
    setWindowIcon(appIcon());
    setDesignFont(this, 8.25);
    // A fixed light grey window background; autoFillBackground makes the main window actually
    // paint it.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(234, 234, 234));
    setPalette(pal);
    setAutoFillBackground(true);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);
    pane_ = new masterdata::MasterDataPane(ctx_, central);
    pane_->move(0, 0);

    image2_ = new QLabel(central);
    image2_->setObjectName(QStringLiteral("Image2"));
    image2_->setPixmap(productLogo(40));
    image2_->setCursor(Qt::PointingHandCursor);
    // The tooltip shows the same web address that a click on the logo opens through eventFilter.
    image2_->setToolTip(SupportContact::read(ctx_.settings).webAddress());
    // Clicks on the logo and on the address label reach eventFilter through this filter; the
    // labels get no click handling of their own.
    image2_->installEventFilter(this);
    lblAnschrift_ = new QLabel(central);
    lblAnschrift_->setObjectName(QStringLiteral("lblAnschrift"));
    lblAnschrift_->setAlignment(Qt::AlignCenter);
    lblAnschrift_->setStyleSheet(QStringLiteral("color: grey; background: transparent;"));
    lblAnschrift_->setCursor(Qt::PointingHandCursor);
    lblAnschrift_->installEventFilter(this);

    buildMenus();
    // The column-reset entry takes the pane's current state here, and each later change arrives
    // through the signal connected below.
    mnuSpalten_->setEnabled(pane_->columnResetEnabled());
    connect(pane_, &masterdata::MasterDataPane::columnResetEnabledChanged, mnuSpalten_, &QAction::setEnabled);
    resize(designSize());
    setMinimumSize(minimumWindowSize());

    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::WindowShortcut);
    // The keyword is asked for at the moment of the key press, so the help follows whichever panel
    // the pane is showing then.
    connect(f1, &QShortcut::activated, this,
            [this] { ctx_.platform.showHelp(HelpCommand::Keyword, helpKeyword()); });

    // The undo caption and enabled state are pushed in from the undo log; the menu action starts
    // as "not possible" and disabled until the first report arrives.
    ctx_.undo.setCaptionListener([this](const QString& caption, bool enabled) {
        mnuUndo_->setText(caption);
        mnuUndo_->setEnabled(enabled);
    });
    // The platform outlives this window; a damaged stored value read later is still reported.
    ctx_.scrambler.setReporter([&platform = ctx_.platform](const QString& m) { platform.message(m); });

    image2_->setAccessibleName(QStringLiteral("Quorvan im Internet"));
    lblAnschrift_->setAccessibleName(QStringLiteral("Anschrift des Supports"));
    lblAnschrift_->setAccessibleDescription(QStringLiteral("Ein Klick schreibt eine eMail an den Support"));
    applyAccessibility(this);
}

// Removes the listener set in the constructor, whose lambda captures this, so the undo log can no
// longer write into the menu action of a destroyed window.
frmStart::~frmStart() { ctx_.undo.setCaptionListener({}); }

QString frmStart::helpKeyword() const { return pane_->helpKeyword(); }

void frmStart::buildMenus()
{
    auto* bar = menuBar();
    auto* datei = bar->addMenu(QStringLiteral("&Datei"));
    // kNew and kTables are matched by index, and the loop bound of 4 covers both arrays; an entry
    // added to one array needs its partner in the other.
    const char* const kNew[] = {"Neue &Klasse", "Neuer &Schüler", "Neuer &Betrieb", "Neuer &Beruf"};
    const QString kTables[] = {Tables::Klasse, Tables::Schueler, Tables::Betrieb, Tables::Beruf};
    for (int i = 0; i < 4; ++i) {
        auto* a = datei->addAction(QString::fromUtf8(kNew[i]));
        a->setObjectName(QStringLiteral("mnuNeu%1").arg(i));
        // Each lambda captures its own copy of the table name, so every entry creates a record in
        // its own table.
        const QString table = kTables[i];
        connect(a, &QAction::triggered, this, guarded(ctx_, [this, table] { pane_->newRecord(table); }));
    }
    datei->addSeparator();
    auto* ende = datei->addAction(QStringLiteral("&Beenden"));
    ende->setObjectName(QStringLiteral("mnuBeenden"));
    // "Beenden" goes through close(), and therefore through closeEvent with its save question,
    // like closing the window does.
    connect(ende, &QAction::triggered, this, &QWidget::close);

    auto* bearbeiten = bar->addMenu(QStringLiteral("&Bearbeiten"));
    mnuUndo_ = bearbeiten->addAction(QStringLiteral("&Rückgängig: nicht möglich"));
    mnuUndo_->setObjectName(QStringLiteral("mnuUndo"));
    mnuUndo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuUndo_->setEnabled(false);
    connect(mnuUndo_, &QAction::triggered, this, guarded(ctx_, [this] { onUndo(); }));
    bearbeiten->addSeparator();
    auto* refresh = bearbeiten->addAction(QStringLiteral("&Aktualisieren"));
    refresh->setObjectName(QStringLiteral("mnuAktualisieren"));
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    connect(refresh, &QAction::triggered, this, guarded(ctx_, [this] { onRefresh(); }));
    mnuSpalten_ = bearbeiten->addAction(QStringLiteral("&Spalten auf Standardbreite"));
    mnuSpalten_->setObjectName(QStringLiteral("mnuSpalten"));
    connect(mnuSpalten_, &QAction::triggered, this, guarded(ctx_, [this] { pane_->resetColumnWidths(); }));

    auto* extern_ = bar->addMenu(QStringLiteral("&Extern"));
    // Adds an entry that looks up its opener through a pointer to a member of Openers. The lookup
    // happens only when the entry is triggered, and the entry calls the opener only if one is set.
    // The entry and a matching availability test are recorded for refreshOpenerActions.
    auto openerAction = [&](QMenu* menu, const char* caption, const char* name,
                            std::function<void()> Openers::*member) {
        auto* a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, guarded(ctx_, [this, member] {
                    auto& fn = ctx_.service<Openers>().*member;
                    if (fn) fn();
                }));
        openerActions_.append({a, [this, member] { return bool(ctx_.service<Openers>().*member); }});
        return a;
    };
    openerAction(extern_, "&Import Daten", "mnuImport", &Openers::importData);
    openerAction(extern_, "&Export Daten", "mnuExport", &Openers::exportData);
    extern_->addSeparator();
    openerAction(extern_, "&Serienbriefe erzeugen", "mnuSerienbriefe", &Openers::serialLetters);
    openerAction(extern_, "Brief an den &Betrieb", "mnuBriefBetrieb", &Openers::letterToChosenFirm);
    openerAction(extern_, "Brief an einen &Schüler", "mnuBriefSchueler", &Openers::letterToChosenPupil);
    extern_->addSeparator();
    auto* sicherung = extern_->addAction(QStringLiteral("&Datensicherung auf Festplatte"));
    sicherung->setObjectName(QStringLiteral("mnuDatensicherung"));
    auto* rekonstruktion = extern_->addAction(QStringLiteral("Datenrekonstruktion von Festplatte"));
    rekonstruktion->setObjectName(QStringLiteral("mnuDatenrekonstruktion"));
    // Both entries open the same backup dialog; the menu text is the only difference.
    for (auto* a : {sicherung, rekonstruktion})
        connect(a, &QAction::triggered, this, guarded(ctx_, [this] { security::openBackupDialog(ctx_); }));

    mnuEinstellungen_ = bar->addMenu(QStringLiteral("&Einstellungen"));
    mnuEinstellungen_->setObjectName(QStringLiteral("mnuEinstellungen"));

    auto* hilfe = bar->addMenu(QStringLiteral("?"));
    const struct {
        const char* caption;
        HelpCommand command;
    } kHelp[] = {{"&Inhalt", HelpCommand::Contents}, {"Inde&x", HelpCommand::Index}, {"&Suchen", HelpCommand::Search}};
    for (const auto& h : kHelp) {
        auto* a = hilfe->addAction(QString::fromUtf8(h.caption));
        const HelpCommand cmd = h.command;
        // The help entries pass an empty keyword; only F1 passes the pane's keyword.
        connect(a, &QAction::triggered, this, [this, cmd] { ctx_.platform.showHelp(cmd, QString()); });
    }
    hilfe->addSeparator();
    auto* info = hilfe->addAction(QStringLiteral("&Info"));
    info->setObjectName(QStringLiteral("mnuInfo"));
    connect(info, &QAction::triggered, this, [this] {
        // The info box is modal and lives on the stack only until exec() returns.
        frmInfo box(ctx_.platform, this);
        box.exec();
    });
}

void frmStart::buildSettingsMenu()
{
    // The menu is emptied first, so a repeated call does not duplicate the calendar and exchange
    // entries. openerActions_, however, is only appended to.
    mnuEinstellungen_->clear();
    const struct {
        const char* caption;
        calendar::CalendarMode mode;
    } kCalendars[] = {{"&Generelle freie Tage", calendar::CalendarMode::FreeDays},
                      {"Unterrichtsausfall für eine &Klasse", calendar::CalendarMode::ClassCancellations},
                      {"Geburtstage", calendar::CalendarMode::Birthdays}};
    // All three calendar modes go through one opener that takes the mode, so one availability test
    // serves all three entries.
    for (int i = 0; i < 3; ++i) {
        auto* a = mnuEinstellungen_->addAction(QString::fromUtf8(kCalendars[i].caption));
        a->setObjectName(QStringLiteral("mnuEinstellung%1").arg(i));
        const calendar::CalendarMode mode = kCalendars[i].mode;
        connect(a, &QAction::triggered, this, guarded(ctx_, [this, mode] {
                    if (auto& fn = ctx_.service<Openers>().calendar) fn(mode);
                }));
        openerActions_.append({a, [this] { return bool(ctx_.service<Openers>().calendar); }});
    }
    const struct {
        const char* caption;
        const char* name;
        std::function<void()> Openers::*opener;
    } kExchange[] = {{"Ferien importieren…", "mnuFerienImport", &Openers::holidayImport},
                     {"Kalender exportieren…", "mnuKalenderExport", &Openers::calendarExport}};
    for (const auto& e : kExchange) {
        auto* a = mnuEinstellungen_->addAction(QString::fromUtf8(e.caption));
        a->setObjectName(QLatin1String(e.name));
        const auto member = e.opener;
        connect(a, &QAction::triggered, this, guarded(ctx_, [this, member] {
                    if (auto& fn = ctx_.service<Openers>().*member) fn();
                }));
        openerActions_.append({a, [this, member] { return bool(ctx_.service<Openers>().*member); }});
    }
    // "Alle Daten löschen" is offered only when nothing is stored under the "Daten" key of section
    // "Program".
    if (ctx_.settings.read(QStringLiteral("Program"), QStringLiteral("Daten")).isEmpty()) {
        auto* a = mnuEinstellungen_->addAction(QStringLiteral("Alle Daten löschen"));
        // The name continues the numbering of the three calendar entries, which are 0 to 2.
        a->setObjectName(QStringLiteral("mnuEinstellung3"));
        connect(a, &QAction::triggered, this, guarded(ctx_, [this] { security::openDeleteAllDialog(ctx_); }));
    }
}

void frmStart::refreshOpenerActions()
{
    // Every recorded entry is enabled or disabled by its own test. Entries are only as current as
    // the last call, and load() is what makes that call.
    for (const auto& [action, available] : openerActions_) action->setEnabled(available());
}

bool frmStart::load()
{
    // 1: the help keyword is the pane's, "Übersicht" until a record panel is shown.
    // 2: the layout record is the design geometry of the pane, captured by it.
    firstActivated_ = false;                                   // 4
    lblAnschrift_->setText(SupportContact::read(ctx_.settings).addressLabel());  // 5
    buildSettingsMenu();                                        // 6
    // The refresh runs right after buildSettingsMenu, so the settings entries just appended are
    // included.
    refreshOpenerActions();
    // Without an open database none of the later steps run, and load reports failure.
    if (!ctx_.openDatabaseOrEnd()) return false;  // 7
    security::finishInterruptedWork(ctx_);  // a restore or delete-all cut off by the end of the last run
    try {
        // A refused upgrade ends the program plainly. A DbError raised by the check or by the
        // upgrade ends it through the stick message instead.
        if (needsSchemaUpgrade(ctx_) && !upgradeSchema(ctx_)) {  // 8
            ctx_.platform.endProgram();
            return false;
        }
    } catch (const DbError&) {
        ctx_.endWithStickMessage();
        return false;
    }
    const bool accepted = security::runPasswordDialog(ctx_);  // 9
    // The database is closed before the end is requested; the isOpen() check avoids closing it a
    // second time.
    if (!accepted || ctx_.platform.endRequested()) {  // 10
        if (ctx_.db.isOpen()) ctx_.closeDatabase();
        ctx_.platform.endProgram();
        return false;
    }
    // The version is added to the title only once the password has been accepted.
    setWindowTitle(kProductName + QStringLiteral("  ") + versionText());  // 11
    pane_->capturePictureFrame();
    try {
        pane_->rebuildTree();
    } catch (const std::exception&) {
        // A table the tree cannot be read from: the file is as unusable as a damaged one.
        ctx_.endWithStickMessage();
        return false;
    }
    // The encryption entry is added after the tree is built, and loaded_ is set only when every
    // step has succeeded. Both the first activation and the full closing steps wait for loaded_.
    addEncryptionEntry();
    loaded_ = true;
    return true;
}

void frmStart::addEncryptionEntry()
{
    if (!security::StickEncryption::offered(ctx_)) return;
    auto* a = mnuEinstellungen_->addAction(QStringLiteral("Daten verschlüsseln…"));
    a->setObjectName(QStringLiteral("mnuVerschluesseln"));
    connect(a, &QAction::triggered, this, [this, a] {
        // The entry stays visible if encryption fails or is refused. On success it is hidden, so
        // it cannot be offered again, and the tree is rebuilt.
        if (!security::encryptStickData(ctx_, this)) return;
        a->setVisible(false);
        pane_->rebuildTree();
    });
}

void frmStart::onUndo()
{
    ctx_.undo.undoLast();
    // The tree is rebuilt after each undo, so the pane shows the data as they are after the undo.
    pane_->rebuildTree();
}

void frmStart::onRefresh() { pane_->rebuildTree(); }

bool frmStart::event(QEvent* e)
{
    // Activations before load has succeeded are ignored, for example while the password dialog is
    // open. After that, only the first activation calls firstActivation.
    if (e->type() == QEvent::WindowActivate && !firstActivated_ && loaded_) firstActivation();
    return QMainWindow::event(e);
}

void frmStart::firstActivation()
{
    // The flag is set before anything else, so an activation caused by the window the birthdays
    // opener shows does not start this again.
    firstActivated_ = true;
    restoreWindowPosition();
    // CheckBirthdays: the greetings of the birthdays around today.
    runCommand(ctx_, [this] {
        if (auto& fn = ctx_.service<Openers>().birthdays) fn();
    });
}

void frmStart::restoreWindowPosition()
{
    // The key is the help keyword at this moment, the same key under which saveWindowGeometry
    // writes.
    QString v = ctx_.settings.read(QStringLiteral("Forms"), helpKeyword());
    if (v.isEmpty()) return;
    // Numbers beyond the 32-bit range are held within it.
    const int top = readInt(splitOffPiece(v, QStringLiteral(",")));
    const int left = readInt(splitOffPiece(v, QStringLiteral(",")));
    move(tw(left), tw(top));
}

void frmStart::saveWindowGeometry()
{
    // A minimized window writes nothing, so the last geometry stored stays.
    if (isMinimized()) return;
    // For a maximized window the normal geometry is written, so a later restore gets the
    // unmaximized place; the last field is 2 when maximized and 0 otherwise. Each pixel value is
    // multiplied by kTwipsPerPixel, and the size comes from width() and height(), not from the
    // frame.
    const QRect g = isMaximized() ? normalGeometry() : frameGeometry();
    const QString v = QString::number(g.top() * kTwipsPerPixel) + QLatin1Char(',') +
                      QString::number(g.left() * kTwipsPerPixel) + QLatin1Char(',') +
                      QString::number(width() * kTwipsPerPixel) + QLatin1Char(',') +
                      QString::number(height() * kTwipsPerPixel) + QLatin1Char(',') +
                      QString::number(isMaximized() ? 2 : 0);
    ctx_.settings.write(QStringLiteral("Forms"), helpKeyword(), v);
}

void frmStart::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    const QSize area = centralWidget()->size();
    // The address label is 300 pixels wide and centred at the top. The 44-pixel logo sits 4 pixels
    // from the right edge.
    lblAnschrift_->setGeometry((area.width() - 300) / 2, 2, 300, 42);
    image2_->setGeometry(area.width() - 48, 4, 44, 44);
    // The first resize lays the pane out with no growth, before the window has reached its real
    // size.
    if (!firstResized_) {
        firstResized_ = true;
        pane_->applyResize(0, 0);
        return;
    }
    if (isMinimized()) return;
    const QSize minimum = minimumWindowSize();
    // The pane grows only by what exceeds the minimum size. For example, a window 120 pixels wider
    // than the minimum gives dW 120, and a smaller width gives 0.
    const int dW = qMax(0, width() - minimum.width());
    const int dH = qMax(0, height() - minimum.height());
    pane_->applyResize(dW, dH);
}

bool frmStart::eventFilter(QObject* watched, QEvent* e)
{
    // A mouse release on either label is consumed here, and all other events go on to the base
    // class.
    if (e->type() == QEvent::MouseButtonRelease) {
        if (watched == lblAnschrift_) {
            openSupportMail();
            return true;
        }
        if (watched == image2_) {
            ctx_.platform.openDocument(SupportContact::read(ctx_.settings).webAddress());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void frmStart::openSupportMail()
{
    // The mail link is built from the stored support contact and carries the version text.
    ctx_.platform.openDocument(SupportContact::read(ctx_.settings).supportMailLink(versionText()));
}

void frmStart::closeEvent(QCloseEvent* e)
{
    // When the end has already been requested, or load has not succeeded, the window closes
    // without the save question and without closing the database or writing the geometry.
    if (ctx_.platform.endRequested() || !loaded_) {
        // The program ends without the unload steps.
        e->accept();
        return;
    }
    bool cancel = false;
    // When askSaveChanges returns true, the shown record is saved; the question itself may also
    // set cancel.
    if (askSaveChanges(ctx_.platform, pane_->dataChanged(), cancel)) {  // 1
        pane_->saveShown();
        // A refused save (its message has been shown) keeps the input: stay open.
        if (pane_->dataChanged()) cancel = true;
    }
    if (cancel) {
        e->ignore();
        return;
    }
    // A stick pulled out leaves the barrier unwritten: the error is shown and the program ends all the same.
    runCommand(ctx_, [this] {
        // The list layout and the session end are written while the database is still open, which
        // is why they come before closeDatabase.
        pane_->storeListLayout();   // 2
        ctx_.undo.logSessionEnd();  // 3
    });
    ctx_.closeDatabase();  // 4
    saveWindowGeometry();  // 5
    // Clearing loaded_ makes a second close event accept at once, without running these steps
    // again.
    loaded_ = false;
    e->accept();
}

}  // namespace quorvan
