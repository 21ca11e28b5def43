/*
 * A modal firm entry form: the constructor fills the boxes from the firm whose name stands in the
 * context's hand-over slot, save() writes all boxes as one FirmFields through saveFirmEntry and
 * puts the saved name back into that slot, and closeEvent offers to save unsaved edits. changed_
 * is the shared state: any user edit sets it, it is cleared when saving starts, and it is set
 * again when saving is refused, so a refused save is asked about again on closing.
 */
#include "masterdata/gui/frmBetrieb.h"

#include "core/gui/Accessibility.h"
#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "masterdata/FirmEntry.h"
#include "core/gui/Gui.h"
#include "masterdata/RecordRules.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace quorvan::masterdata {

frmBetrieb::frmBetrieb(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("frmBetrieb"));
    setWindowTitle(QStringLiteral("Betriebseingabe"));
    setDesignFont(this, 8.25);
    setFixedSize(470, 356);

    btnSave_ = new QPushButton(this);
    btnSave_->setObjectName(QStringLiteral("btnSave"));
    btnSave_->setToolTip(QStringLiteral("Speichern"));
    btnSave_->setGeometry(8, 6, 34, 34);
    btnSave_->setFlat(true);
    btnSave_->setDefault(true);
    applyToolButtons(this, QStringLiteral("Save"));

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Picture1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setGeometry(8, 46, 454, 302);
    // txt_ is handed in here and is walked below to hook every box to the change flag.
    boxes_ = buildFirmBoxes(panel, 14, 10, txt_, false);
    dropApostrophes(panel);

    // Loading: the firm of the handed-over name, when there is one.
    boxes_.name->setText(ctx_.handOver.firmNameHandOver.trimmed());
    // Without a firm of that name, only the trimmed name is shown and the other boxes stay empty.
    if (const auto f = findFirmByName(ctx_, boxes_.name->text())) {
        showText(boxes_.strasse, f->strasse);
        showText(boxes_.plz, f->plz);
        showText(boxes_.ort, f->ort);
        showText(boxes_.telefon, f->telefon);
        showText(boxes_.email, f->email);
        showText(boxes_.handy, f->handy);
        showText(boxes_.fax, f->fax);
        showText(boxes_.ausbilder, f->ausbilder);
        showText(boxes_.internet, f->internet);
        showText(boxes_.bemerkung, f->bemerkung);
    }
    // textEdited fires only on user input, not on the setText calls above, so loading does not
    // count as a change; the reset below makes the start clean.
    for (auto& [index, box] : txt_) connect(box, &QLineEdit::textEdited, this, [this] { changed_ = true; });
    changed_ = false;

    connect(btnSave_, &QPushButton::clicked, this, [this] {
        if (save()) done(QDialog::Accepted);
    });
    applyAccessibility(this);
}

bool frmBetrieb::save()
{
    // Cleared before the attempt; each refusal path sets it again so the kept input still triggers
    // the question on closing.
    changed_ = false;
    FirmFields f;
    f.name = boxes_.name->text();
    f.strasse = boxes_.strasse->text();
    f.plz = boxes_.plz->text();
    f.ort = boxes_.ort->text();
    f.telefon = boxes_.telefon->text();
    f.handy = boxes_.handy->text();
    f.fax = boxes_.fax->text();
    f.email = boxes_.email->text();
    f.internet = boxes_.internet->text();
    f.ausbilder = boxes_.ausbilder->text();
    f.bemerkung = boxes_.bemerkung->text();
    try {
        saveFirmEntry(ctx_, f);
    } catch (const InvalidCharacter& e) {
        ctx_.platform.message(e.message(), MsgButtons::Ok, MsgIcon::None);
        changed_ = true;
        return false;
    } catch (const DbError& e) {
        // The database's own number and text, as every other command shows them.
        ctx_.platform.message(kSaveFailedMessage + QStringLiteral("\r\n") + QString::number(e.code()) +
                                  QStringLiteral("  ") + e.message(),
                              MsgButtons::Ok, MsgIcon::Critical, kSaveTitle);
        changed_ = true;
        return false;
    }
    // The name as typed, untrimmed, goes back to the hand-over slot only after a successful save,
    // for the caller to pick up.
    ctx_.handOver.firmNameHandOver = boxes_.name->text();
    ctx_.platform.message(kSavedMessage, MsgButtons::Ok, MsgIcon::Information, kSaveTitle);
    return true;
}

void frmBetrieb::closeEvent(QCloseEvent* e)
{
    bool cancel = false;
    // True means save, and a refused save keeps the window open with its input; otherwise cancel
    // decides whether the close is stopped, and with neither the window closes without saving.
    if (askSaveChanges(ctx_.platform, changed_, cancel)) {
        if (!save()) {
            e->ignore();
            return;
        }
    } else if (cancel) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void frmBetrieb::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        ctx_.platform.showHelp(HelpCommand::Keyword, helpKeyword());
        return;
    }
    // QDialog would reject on Escape; returning first means the window closes only through
    // closeEvent and its save question.
    if (e->key() == Qt::Key_Escape) return;  // no cancel button: Escape does nothing
    QDialog::keyPressEvent(e);
}

}  // namespace quorvan::masterdata
