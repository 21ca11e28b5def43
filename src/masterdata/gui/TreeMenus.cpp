/*
 * Builds the tree's two context menus: an evaluation menu for classes, firms, occupations and the
 * pupil category, and an absence menu for single pupils. menuFor() picks the menu for a node and
 * stores the node in node_. It also shows or enables entries by which Openers callbacks are set
 * and, for mail entries, whether the stored address contains '@'. Triggered entries act on node_,
 * so menuFor() must run before its menu is shown. The templates submenu is rebuilt from the
 * template folder on each pupil menu.
 */
#include "masterdata/gui/TreeMenus.h"

#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/Recordset.h"
#include "core/gui/CommandGuard.h"
#include "core/gui/Openers.h"
#include "masterdata/letters/LetterFiles.h"

#include <QMenu>

namespace quorvan::masterdata {

namespace {

// Reads the record by ID; with no record it returns an empty string and leaves firmId unchanged.
// The address is read through the scrambler's fieldText.
QString mailOf(AppContext& ctx, const QString& table, int id, int* firmId = nullptr)
{
    Recordset rs(ctx.db, selectByIdSql(table) + QString::number(id));
    if (rs.empty()) return QString();
    if (firmId) *firmId = int(rs.number(QStringLiteral("BetriebsID")));
    return ctx.scrambler.fieldText(rs, QStringLiteral("eMail"));
}

// The only test of an address: it contains '@'.
bool hasAt(const QString& mail) { return mail.contains(QLatin1Char('@')); }

}  // namespace

TreeMenus::TreeMenus(AppContext& ctx, QWidget* parent) : QObject(parent), ctx_(ctx) { build(parent); }

void TreeMenus::build(QWidget* parent)
{
    // Each entry opens its window through the opener, when one is wired; what fails is shown.
    auto open = [this](auto call) {
        return [this, call] { runCommand(ctx_, [&] { call(ctx_.service<Openers>()); }); };
    };
    mnuAuswertung_ = new QMenu(QStringLiteral("Auswertung"), parent);
    mnuAuswertung_->setObjectName(QStringLiteral("mnuAuswertung"));
    actAuswertung_ = mnuAuswertung_->addAction(QStringLiteral("&Fehlzeitenauswertung"), this, open([this](Openers& op) {
        // This entry gets the whole node; the other entries get only its ID or zero.
        if (op.absenceEvaluation) op.absenceEvaluation(node_);
    }));
    actKlassenbuch_ = mnuAuswertung_->addAction(QStringLiteral("Klassen&buch"), this,
                                                [this] { Q_EMIT classRegisterRequested(node_.idOrZero()); });
    actAusfall_ = mnuAuswertung_->addAction(QStringLiteral("&Unterrichtsausfall"), this, open([this](Openers& op) {
        if (op.cancellationReport) op.cancellationReport(node_.idOrZero());
    }));
    actMailBetrieb_ = mnuAuswertung_->addAction(QStringLiteral("&eMail an Betrieb"), this, open([this](Openers& op) {
        if (op.mailToFirm) op.mailToFirm(node_.idOrZero());
    }));
    actBriefBetrieb_ = mnuAuswertung_->addAction(QStringLiteral("&Brief an Betrieb"), this, open([this](Openers& op) {
        if (op.letterToFirm) op.letterToFirm(node_.idOrZero());
    }));

    mnuFehlZeit_ = new QMenu(QStringLiteral("Fehlzeit"), parent);
    mnuFehlZeit_->setObjectName(QStringLiteral("mnuFehlZeit"));
    actAuflistung_ = mnuFehlZeit_->addAction(QStringLiteral("&Fehlzeitenauflistung"), this, open([this](Openers& op) {
        // Runs only for a positive ID.
        if (op.absenceListing && node_.idOrZero() > 0) op.absenceListing(node_.idOrZero());
    }));
    mnuFehlZeit_->addSeparator();
    actMailSchueler_ = mnuFehlZeit_->addAction(QStringLiteral("&eMail an Schüler schicken"), this,
                                               open([this](Openers& op) {
                                                   if (op.mailToPupil) op.mailToPupil(node_.idOrZero());
                                               }));
    actMailSchuelerBetrieb_ = mnuFehlZeit_->addAction(QStringLiteral("eMail an &Betrieb schicken"), this,
                                                      open([this](Openers& op) {
                                                          if (op.mailToPupilsFirm) op.mailToPupilsFirm(node_.idOrZero());
                                                      }));
    mnuFehlZeit_->addSeparator();
    actBriefSchuelerBetrieb_ = mnuFehlZeit_->addAction(QStringLiteral("Brief an den &Betrieb"), this,
                                                       open([this](Openers& op) {
                                                           if (op.letterToPupilsFirm)
                                                               op.letterToPupilsFirm(node_.idOrZero());
                                                       }));
    actBriefSchueler_ = mnuFehlZeit_->addAction(QStringLiteral("Brief an &Schüler"), this, open([this](Openers& op) {
        if (op.letterToPupil) op.letterToPupil(node_.idOrZero());
    }));
    // A submenu under the absence menu; actVorlagen_ is the entry that holds it and is hidden
    // while it has no templates.
    mnuVorlagen_ = new QMenu(QStringLiteral("&Vorlagen"), mnuFehlZeit_);
    mnuVorlagen_->setObjectName(QStringLiteral("mnuVorlagen"));
    actVorlagen_ = mnuFehlZeit_->addMenu(mnuVorlagen_);
    mnuFehlZeit_->addSeparator();
    actKarteikarte_ =
        mnuFehlZeit_->addAction(QStringLiteral("&Karteikarte"), this, [this] { Q_EMIT indexCardRequested(); });
}

void TreeMenus::fillTemplateMenu()
{
    mnuVorlagen_->clear();
    actVorlagen_->setVisible(false);
    // Entries are added even when no template opener is set, but stay disabled.
    const bool wired = bool(ctx_.service<Openers>().templateLetterToPupil);
    for (const auto& entry : letters::templateMenuEntries(ctx_.folder(QStringLiteral("Vorlagen")))) {
        QString caption = entry.caption;
        // Doubles each '&' so it shows as text rather than marking a shortcut: "A&B" becomes
        // "A&&B".
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        const QString path = entry.path;
        QAction* a = mnuVorlagen_->addAction(caption, this, [this, path] {
            runCommand(ctx_, [&] {
                // The opener is looked up again when the entry is triggered.
                const auto& f = ctx_.service<Openers>().templateLetterToPupil;
                if (f) f(node_.idOrZero(), path);
            });
        });
        a->setEnabled(wired);
        actVorlagen_->setVisible(true);
    }
}

QMenu* TreeMenus::menuFor(const NodeKey& node, bool category)
{
    auto& op = ctx_.service<Openers>();
    // Each call first hides the class and firm entries, so entries shown for a previous node do
    // not remain.
    for (QAction* a : {actMailBetrieb_, actBriefBetrieb_, actKlassenbuch_, actAusfall_}) a->setVisible(false);
    actAuswertung_->setEnabled(bool(op.absenceEvaluation));

    if (category) {
        // Only the pupil category gets a menu; node_ then holds the category node.
        if (!node.isTable(Tables::Schueler)) return nullptr;
        node_ = node;  // all pupils
        return mnuAuswertung_;
    }
    // A new node gets no menu and leaves node_ unchanged.
    if (node.isNew()) return nullptr;
    node_ = node;
    const int id = *node.id;
    if (node.isTable(Tables::Klasse)) {
        actKlassenbuch_->setVisible(true);
        actKlassenbuch_->setEnabled(bool(op.classRegister));
        actAusfall_->setVisible(true);
        actAusfall_->setEnabled(bool(op.cancellationReport));
        return mnuAuswertung_;
    }
    if (node.isTable(Tables::Betrieb)) {
        actMailBetrieb_->setVisible(true);
        // Needs both the opener and a firm address containing '@'.
        actMailBetrieb_->setEnabled(op.mailToFirm && hasAt(mailOf(ctx_, Tables::Betrieb, id)));
        actBriefBetrieb_->setVisible(true);
        actBriefBetrieb_->setEnabled(bool(op.letterToFirm));
        return mnuAuswertung_;
    }
    // Occupations get the evaluation menu with only its first entry visible.
    if (node.isTable(Tables::Beruf)) return mnuAuswertung_;

    // Any node of another table is treated as a pupil.
    fillTemplateMenu();
    int firmId = 0;
    const QString pupilMail = mailOf(ctx_, Tables::Schueler, id, &firmId);
    // The firm's address comes from the pupil's BetriebsID; firmId stays 0 when the pupil record
    // is missing.
    const QString firmMail = mailOf(ctx_, Tables::Betrieb, firmId);
    actAuflistung_->setEnabled(bool(op.absenceListing));
    actMailSchueler_->setEnabled(op.mailToPupil && hasAt(pupilMail));
    actMailSchuelerBetrieb_->setEnabled(op.mailToPupilsFirm && hasAt(firmMail));
    actBriefSchuelerBetrieb_->setEnabled(bool(op.letterToPupilsFirm));
    actBriefSchueler_->setEnabled(bool(op.letterToPupil));
    actKarteikarte_->setEnabled(bool(op.indexCard));
    return mnuFehlZeit_;
}

}  // namespace quorvan::masterdata
