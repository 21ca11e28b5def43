/*
 * Carries out the letter and mail commands for pupils and firms. Every database step runs inside
 * runCommand; when that reports failure, the command stops and returns false. Results go to the
 * platform, which shows messages and opens the written letter or a mailto link. An object keeps
 * only the context and a guarded parent window, so a fresh instance can be made for every command,
 * as the template menu's actions do.
 */
#include "masterdata/letters/gui/LetterCommands.h"

#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/gui/CommandGuard.h"
#include "masterdata/letters/LetterFiles.h"
#include "masterdata/letters/gui/SearchChoice.h"
#include "masterdata/letters/gui/frmSerienBrief.h"

#include <QAction>
#include <QMenu>

namespace quorvan::letters {

LetterCommands::LetterCommands(AppContext& ctx, QWidget* parent) : ctx_(ctx), parent_(parent) {}

bool LetterCommands::showLetter(LetterKind kind, int id, const QString& templatePath)
{
    LetterOutcome out;
    if (!runCommand(ctx_, [&] { out = LetterMaker(ctx_).makeLetter(kind, id, templatePath); })) return false;
    // The message is shown whatever the status, so a written letter can still come with a note;
    // only status Written opens the file.
    if (out.message) ctx_.platform.message(out.message->text, MsgButtons::Ok, out.message->icon, out.message->title);
    if (out.status != LetterOutcome::Status::Written) return false;
    // The associated program shows the letter; the program does not wait for it.
    ctx_.platform.openDocument(out.path);
    return true;
}

bool LetterCommands::letterToPupil(int pupilId)
{
    return showLetter(LetterKind::Pupil, pupilId, LetterMaker(ctx_).standardTemplate());
}

bool LetterCommands::letterToFirm(int firmId)
{
    return showLetter(LetterKind::Firm, firmId, LetterMaker(ctx_).standardTemplate());
}

bool LetterCommands::letterToPupilsFirm(int pupilId)
{
    int firmId = 0;
    // The firm lookup runs in its own guard; its result, zero included, goes on to letterToFirm.
    if (!runCommand(ctx_, [&] { firmId = LetterMaker(ctx_).firmOfPupil(pupilId); })) return false;
    return letterToFirm(firmId);
}

bool LetterCommands::templateLetterToPupil(int pupilId, const QString& templatePath)
{
    return showLetter(LetterKind::Pupil, pupilId, templatePath);
}

bool LetterCommands::letterToChosenFirm()
{
    std::optional<int> id;
    // False both when the selection failed and when the teacher took no entry.
    if (!runCommand(ctx_, [&] { id = chooseBySearchSelection(ctx_, Tables::Betrieb, parent_); }) || !id)
        return false;
    return letterToFirm(*id);
}

bool LetterCommands::letterToChosenPupil()
{
    std::optional<int> id;
    if (!runCommand(ctx_, [&] { id = chooseBySearchSelection(ctx_, Tables::Schueler, parent_); }) || !id)
        return false;
    return letterToPupil(*id);
}

bool LetterCommands::openMail(LetterKind kind, int id)
{
    std::optional<QString> link;
    if (!runCommand(ctx_, [&] { link = LetterMaker(ctx_).mailLinkFor(kind, id); }) || !link) return false;
    // Nothing is said when no mail program answers.
    ctx_.platform.openDocument(*link);
    return true;
}

bool LetterCommands::mailToPupil(int pupilId) { return openMail(LetterKind::Pupil, pupilId); }

bool LetterCommands::mailToFirm(int firmId) { return openMail(LetterKind::Firm, firmId); }

bool LetterCommands::mailToPupilsFirm(int pupilId)
{
    int firmId = 0;
    if (!runCommand(ctx_, [&] { firmId = LetterMaker(ctx_).firmOfPupil(pupilId); })) return false;
    // Without a firm id above 0 nothing is opened and the result is false.
    return firmId > 0 && openMail(LetterKind::Firm, firmId);
}

PupilMailRules LetterCommands::pupilMailRules(int pupilId)
{
    PupilMailRules rules;
    // If the guard catches a failure, the rules keep what was set before it, e.g. toPupil true and
    // toPupilsFirm false when the firm lookup fails.
    runCommand(ctx_, [&] {
        const LetterMaker m(ctx_);
        rules.toPupil = m.mailAddress(LetterKind::Pupil, pupilId).contains(QLatin1Char('@'));
        const int firmId = m.firmOfPupil(pupilId);
        rules.toPupilsFirm = firmId > 0 && m.mailAddress(LetterKind::Firm, firmId).contains(QLatin1Char('@'));
    });
    return rules;
}

bool LetterCommands::canMailFirm(int firmId)
{
    bool can = false;
    runCommand(ctx_, [&] {
        can = LetterMaker(ctx_).mailAddress(LetterKind::Firm, firmId).contains(QLatin1Char('@'));
    });
    return can;
}

int LetterCommands::fillTemplateMenu(QMenu* menu, int pupilId)
{
    menu->clear();
    // Hidden while the entries are rebuilt; shown again at the end only when at least one template
    // exists.
    menu->menuAction()->setVisible(false);
    const auto entries = LetterMaker(ctx_).templateMenu();
    AppContext* ctx = &ctx_;
    const QPointer<QWidget> parent = parent_;
    for (const TemplateMenuEntry& e : entries) {
        QString caption = e.caption;
        // A single & would mark a shortcut letter; doubled, it is shown literally, so a caption
        // like "A & B" stays as written.
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* a = menu->addAction(caption);
        a->setData(e.path);
        const QString path = e.path;
        // The lambda captures values and a guarded parent rather than this, because the action can
        // fire after this LetterCommands is gone; with menu as context, the connection ends when
        // the menu is deleted.
        QObject::connect(a, &QAction::triggered, menu, [ctx, parent, pupilId, path] {
            LetterCommands(*ctx, parent).templateLetterToPupil(pupilId, path);
        });
    }
    menu->menuAction()->setVisible(!entries.empty());
    return int(entries.size());
}

void openSerialLetters(AppContext& ctx, QWidget* parent)
{
    // The dialog is built and run inside the guard, so failures in either are caught there.
    runCommand(ctx, [&] {
        frmSerienBrief dlg(ctx, parent);
        dlg.exec();
    });
}

}  // namespace quorvan::letters
