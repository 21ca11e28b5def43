// The context menus of the tree: "Auswertung" for the category of pupils and
// for classes, firms and occupations, "Fehlzeit" for pupils. Entries that open
// windows of other parts of the program are enabled when those are wired.

#include "MasterDataPane.h"

#include "AppContext.h"
#include "CommandGuard.h"
#include "DataAccess.h"
#include "FirmEntry.h"
#include "NavTree.h"
#include "Openers.h"
#include "Recordset.h"

#include <QMenu>

namespace quorvan::masterdata {

namespace {

// Table names match regardless of letter case.
bool isTable(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString mailOf(AppContext& ctx, const QString& table, int id, int* firmId = nullptr)
{
    // The SQL from selectByIdSql is completed by appending the ID.
    Recordset rs(ctx.db, selectByIdSql(table) + QString::number(id));
    // No record means an empty mail, and firmId is left untouched.
    if (rs.empty()) return QString();
    if (firmId) *firmId = int(rs.number(QStringLiteral("BetriebsID")));
    // The eMail field is read through the scrambler, not as stored.
    return ctx.scrambler.fieldText(rs, QStringLiteral("eMail"));
}

// Opens the window of another part of the program, when it is wired.
void call(AppContext& ctx, const std::function<void()>& f)
{
    // An unwired opener is skipped silently; a wired one runs inside runCommand.
    if (f) runCommand(ctx, f);
}

}  // namespace

void MasterDataPane::buildMenus()
{
    // Menu entries pass their arguments to other windows through the handOver fields, which are
    // set just before each opener is called.
    auto& h = ctx_.handOver;
    mnuAuswertung_ = new QMenu(QStringLiteral("Auswertung"), this);
    mnuAuswertung_->setObjectName(QStringLiteral("mnuAuswertung"));
    actAuswertung_ = mnuAuswertung_->addAction(QStringLiteral("&Fehlzeitenauswertung"), this, [this, &h] {
        // Reset to 0 here; the listing entry below sets it to the menu's pupil instead.
        h.printPupilId = 0;
        call(ctx_, ctx_.service<Openers>().absenceEvaluation);
    });
    actKlassenbuch_ = mnuAuswertung_->addAction(QStringLiteral("Klassen&buch"), this,
                                                [this] { startClassRegister(menuKey_); });
    actAusfall_ = mnuAuswertung_->addAction(QStringLiteral("&Unterrichtsausfall"), this,
                                            [this] { call(ctx_, ctx_.service<Openers>().cancellationReport); });
    actMailBetrieb_ = mnuAuswertung_->addAction(QStringLiteral("&eMail an Betrieb"), this,
                                                [this] { call(ctx_, ctx_.service<Openers>().mailToFirm); });
    actBriefBetrieb_ = mnuAuswertung_->addAction(QStringLiteral("&Brief an Betrieb"), this,
                                                 [this] { call(ctx_, ctx_.service<Openers>().letterToFirm); });

    mnuFehlZeit_ = new QMenu(QStringLiteral("Fehlzeit"), this);
    mnuFehlZeit_->setObjectName(QStringLiteral("mnuFehlZeit"));
    actAuflistung_ = mnuFehlZeit_->addAction(QStringLiteral("&Fehlzeitenauflistung"), this, [this, &h] {
        h.printPupilId = menuKey_.toInt();
        // A tag that is not a number gives 0, so the listing is not opened.
        if (h.printPupilId > 0) call(ctx_, ctx_.service<Openers>().absenceListing);
    });
    mnuFehlZeit_->addSeparator();
    actMailSchueler_ = mnuFehlZeit_->addAction(QStringLiteral("&eMail an Schüler schicken"), this,
                                               [this] { call(ctx_, ctx_.service<Openers>().mailToPupil); });
    actMailSchuelerBetrieb_ = mnuFehlZeit_->addAction(QStringLiteral("eMail an &Betrieb schicken"), this,
                                                      [this] { call(ctx_, ctx_.service<Openers>().mailToPupilsFirm); });
    mnuFehlZeit_->addSeparator();
    actBriefSchuelerBetrieb_ = mnuFehlZeit_->addAction(QStringLiteral("Brief an den &Betrieb"), this,
                                                       [this] { call(ctx_, ctx_.service<Openers>().letterToPupilsFirm); });
    actBriefSchueler_ = mnuFehlZeit_->addAction(QStringLiteral("Brief an &Schüler"), this,
                                                [this] { call(ctx_, ctx_.service<Openers>().letterToPupil); });
    // Filled afresh by fillTemplateMenu each time the pupil menu is about to open.
    mnuVorlagen_ = new QMenu(QStringLiteral("&Vorlagen"), mnuFehlZeit_);
    mnuVorlagen_->setObjectName(QStringLiteral("mnuVorlagen"));
    actVorlagen_ = mnuFehlZeit_->addMenu(mnuVorlagen_);
    mnuFehlZeit_->addSeparator();
    actKarteikarte_ = mnuFehlZeit_->addAction(QStringLiteral("&Karteikarte"), this, [this, &h] {
        // Uses currentKey_. onContextRequested makes the node current before the menu opens, which
        // keeps this key in step with menuKey_.
        h.karteikartePupilKey = currentKey_;
        call(ctx_, ctx_.service<Openers>().indexCard);
    });
}

void MasterDataPane::fillTemplateMenu()
{
    mnuVorlagen_->clear();
    // The submenu entry stays hidden when the folder yields no template names; the first name
    // makes it visible.
    actVorlagen_->setVisible(false);
    const auto& open = ctx_.service<Openers>().templateLetterToPupil;
    for (const QString& name : letterTemplateNames(ctx_.folder(QStringLiteral("Vorlagen")))) {
        QString caption = name;
        // Doubled so that a name like "A&B" shows its '&' instead of marking a shortcut.
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* a = mnuVorlagen_->addAction(caption, this, [this, name] {
            // The opener is looked up again on click, so the name, captured by value, goes to
            // whatever opener is wired at that moment.
            const auto& f = ctx_.service<Openers>().templateLetterToPupil;
            if (f) runCommand(ctx_, [&] { f(name); });
        });
        // Entries are shown but disabled while the template opener is unwired.
        a->setEnabled(bool(open));
        actVorlagen_->setVisible(true);
    }
}

QMenu* MasterDataPane::contextMenuFor(QTreeWidgetItem* item)
{
    const int depth = NavTree::depthOf(item);
    // Null (-1) and top-level (0) nodes get no menu.
    if (!item || depth <= 0) return nullptr;
    auto& h = ctx_.handOver;
    auto& op = ctx_.service<Openers>();
    // Hides the entries that only some categories show, so none stays visible from the previous
    // menu.
    for (QAction* a : {actMailBetrieb_, actBriefBetrieb_, actKlassenbuch_, actAusfall_}) a->setVisible(false);
    actAuswertung_->setEnabled(bool(op.absenceEvaluation));

    if (depth == 1) {
        if (!isTable(item->text(0), Tables::Schueler)) return nullptr;
        // Scope kinds set in this function: 1 for the pupil category node, 0 for a class, 2 for a
        // firm, 3 for any other category.
        h.evaluationScopeKind = 1;
        return mnuAuswertung_;
    }
    const QString tag = NavTree::tagOf(item);
    // Nodes tagged "Neu" get no menu.
    if (tag == QLatin1String("Neu")) return nullptr;
    menuKey_ = tag;
    const int id = tag.toInt();
    // Only depth 2 reads the parent's caption. Deeper nodes keep an empty category, skip the
    // branch below and get the pupil menu.
    const QString category = depth == 2 ? item->parent()->text(0) : QString();
    if (depth == 2 && !isTable(category, Tables::Schueler)) {
        h.evaluationScopeId = id;
        if (isTable(category, Tables::Klasse)) {
            h.evaluationScopeKind = 0;
            h.selectedClassId = id;
            actKlassenbuch_->setVisible(true);
            actKlassenbuch_->setEnabled(bool(op.classRegister));
            actAusfall_->setVisible(true);
            actAusfall_->setEnabled(bool(op.cancellationReport));
        } else if (isTable(category, Tables::Betrieb)) {
            h.evaluationScopeKind = 2;
            actMailBetrieb_->setVisible(true);
            // The firm's mail is read only when the opener is wired, because && stops early; the
            // entry needs an '@' in that mail.
            actMailBetrieb_->setEnabled(op.mailToFirm && mailOf(ctx_, Tables::Betrieb, id).contains(QLatin1Char('@')));
            actBriefBetrieb_->setVisible(true);
            actBriefBetrieb_->setEnabled(bool(op.letterToFirm));
        } else {
            h.evaluationScopeKind = 3;
        }
        return mnuAuswertung_;
    }

    fillTemplateMenu();
    h.selectedPupilId = id;
    int firmId = 0;
    // The pupil's BetriebsID feeds the firm lookup; when the pupil row is missing, firmId stays 0.
    const QString pupilMail = mailOf(ctx_, Tables::Schueler, id, &firmId);
    const QString firmMail = mailOf(ctx_, Tables::Betrieb, firmId);
    actAuflistung_->setEnabled(bool(op.absenceListing));
    actMailSchueler_->setEnabled(op.mailToPupil && pupilMail.contains(QLatin1Char('@')));
    actMailSchuelerBetrieb_->setEnabled(op.mailToPupilsFirm && firmMail.contains(QLatin1Char('@')));
    actBriefSchuelerBetrieb_->setEnabled(bool(op.letterToPupilsFirm));
    actBriefSchueler_->setEnabled(bool(op.letterToPupil));
    actKarteikarte_->setEnabled(bool(op.indexCard));
    return mnuFehlZeit_;
}

bool MasterDataPane::offersContextMenu(const QTreeWidgetItem* item)
{
    const int depth = NavTree::depthOf(item);
    // Returns true for the same nodes for which contextMenuFor builds a menu, but sets no handOver
    // fields. That lets onContextRequested decide before it moves the selection.
    if (depth == 1) return isTable(item->text(0), Tables::Schueler);
    return depth >= 2 && NavTree::tagOf(item) != QLatin1String("Neu");
}

void MasterDataPane::onContextRequested(QTreeWidgetItem* item, const QPoint& globalPos)
{
    runCommand(ctx_, [&] {
        if (!item || !offersContextMenu(item)) return;
        // The right click opens its node first, so that the menu's entries and the
        // record shown on the right are the same; the unsaved-changes question may
        // keep the shown record, and then no menu opens.
        if (tv_->currentItem() != item) {
            const QString tag = NavTree::tagOf(item);
            // When nodeClick returns false, no menu opens.
            if (!nodeClick(item)) return;
            QTreeWidgetItem* now = tv_->currentItem();
            // Both the node and its tag are compared, since opening it may leave another node
            // current; any mismatch drops the menu.
            if (now != item || NavTree::tagOf(now) != tag) return;
        }
        // exec blocks until the menu closes, still inside the same command.
        if (QMenu* menu = contextMenuFor(item)) menu->exec(globalPos);
    });
}

}  // namespace quorvan::masterdata
