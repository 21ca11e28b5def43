/*
 * Fills the application's Openers service with the letter and mail commands, so other windows can
 * start them by pupil or firm id without knowing LetterCommands. Each entry discards the command's
 * boolean result.
 */
#include "masterdata/letters/gui/LetterOpeners.h"

#include "core/AppContext.h"
#include "core/gui/Openers.h"
#include "masterdata/letters/gui/LetterCommands.h"

#include <QPointer>
#include <QWidget>

namespace quorvan::letters {

void registerLetterOpeners(AppContext& ctx, QWidget* parent)
{
    auto& op = ctx.service<Openers>();
    // The QPointer becomes null once the parent widget is destroyed, so later commands then open
    // without a parent instead of with a dangling one.
    const QPointer<QWidget> owner(parent);
    // Each command runs with its own LetterCommands: they hold no state between commands.
    auto commands = [&ctx, owner] { return LetterCommands(ctx, owner.data()); };
    op.letterToFirm = [commands](int firmId) { commands().letterToFirm(firmId); };
    op.letterToPupil = [commands](int pupilId) { commands().letterToPupil(pupilId); };
    op.letterToPupilsFirm = [commands](int pupilId) { commands().letterToPupilsFirm(pupilId); };
    op.templateLetterToPupil = [commands](int pupilId, const QString& templatePath) {
        commands().templateLetterToPupil(pupilId, templatePath);
    };
    op.mailToFirm = [commands](int firmId) { commands().mailToFirm(firmId); };
    op.mailToPupil = [commands](int pupilId) { commands().mailToPupil(pupilId); };
    op.mailToPupilsFirm = [commands](int pupilId) { commands().mailToPupilsFirm(pupilId); };
    op.letterToChosenFirm = [commands] { commands().letterToChosenFirm(); };
    op.letterToChosenPupil = [commands] { commands().letterToChosenPupil(); };
    op.serialLetters = [&ctx, owner] { openSerialLetters(ctx, owner.data()); };
}

}  // namespace quorvan::letters
