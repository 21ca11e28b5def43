/*
 * Chooses the federal state for the holiday computation and ticks which yearly holiday rules apply
 * to it. The constructor fills the combo with the states from readFederalStates and selects the
 * stored state. fillList then builds one checkable row per rule and records each row's starting
 * tick in remembered_, so later code can tell changed rows by index. save sends only the rules
 * whose tick differs, together with the state name and id, to HolidayRules::saveTicks. dirty_ and
 * the save button track unsaved work, and reject asks about it before closing.
 */
#include "calendar/gui/frmFeierTage.h"

#include "calendar/HolidayRules.h"
#include "calendar/Holidays.h"
#include "core/gui/CommandGuard.h"
#include "calendar/gui/frmFeiertagsUpdate.h"
#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/gui/Gui.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <map>

namespace quorvan::calendar {

namespace {

// Each row carries its rule id in this role, so changes map back to rules by id rather than by row
// position.
constexpr int kRuleIdRole = Qt::UserRole;

}  // namespace

frmFeierTage::frmFeierTage(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ctx_(ctx)
{
    setObjectName(QStringLiteral("frmFeierTage"));
    setWindowTitle(QStringLiteral("Jährlich wiederkehrende Feiertage"));
    setDesignFont(this, 8.25);
    setFixedSize(tw(4950), tw(5535));

    btnSave_ = makeToolButton(this, "btnSave", QStringLiteral("Speichern"), 120, 60);
    btnEnde_ = makeToolButton(this, "btnEnde", QStringLiteral("Kalender schließen"), 4290, 60);
    applyToolButtons(this, QStringLiteral("Save;Ende"));

    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("Combo1"));
    combo_->setAccessibleName(QStringLiteral("Bundesland"));
    combo_->setGeometry(tw(780), tw(150), tw(3360), tw(315));

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("LV"));
    list_->setAccessibleName(QStringLiteral("Feiertage"));
    list_->setGeometry(tw(120), tw(660), tw(4710), tw(4755));
    list_->setContextMenuPolicy(Qt::CustomContextMenu);

    mnuPopUp_ = new QMenu(this);
    mnuPopUp_->setObjectName(QStringLiteral("mnuPopUp"));
    mnuAendern_ = mnuPopUp_->addAction(QStringLiteral("Feiertage ändern"));
    mnuAendern_->setObjectName(QStringLiteral("mnuAendern"));

    connect(btnSave_, &QPushButton::clicked, this, [this] {
        if (save()) accept();
    });
    connect(btnEnde_, &QPushButton::clicked, this, &frmFeierTage::reject);
    connect(list_, &QListWidget::itemChanged, this, &frmFeierTage::rowChanged);
    connect(list_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { mnuPopUp_->popup(list_->viewport()->mapToGlobal(p)); });
    connect(mnuAendern_, &QAction::triggered, this, &frmFeierTage::openRuleEditor);

    // The stored state name is matched case-insensitively. With no match the index stays -1, the
    // combo shows nothing and fillList leaves the list empty.
    runCommand(ctx_, [this] {
        states_ = readFederalStates(ctx_);
        for (const auto& s : states_) combo_->addItem(s.name, s.id);
        const QString chosen = HolidayRules(ctx_).chosenStateName();
        int index = -1;
        for (int i = 0; i < combo_->count() && index < 0; ++i)
            if (combo_->itemText(i).compare(chosen, Qt::CaseInsensitive) == 0) index = i;
        combo_->setCurrentIndex(index);
        fillList();
    });
    // This is connected only after the initial fill, so setting the starting index does not mark
    // the dialog dirty, and the next two lines start it clean.
    connect(combo_, &QComboBox::currentIndexChanged, this, &frmFeierTage::stateChosen);
    btnSave_->setEnabled(false);
    dirty_ = false;
}

// The id is looked up by the combo's visible text, not by the item data stored with addItem.
int frmFeierTage::chosenStateId() const { return stateIdOfName(states_, combo_->currentText()); }

void frmFeierTage::stateChosen()
{
    // A state switch refills the list and enables saving even when no tick has changed, so the new
    // state can be stored.
    runCommand(ctx_, [this] { fillList(); });
    btnSave_->setEnabled(true);
    dirty_ = true;
}

void frmFeierTage::fillList()
{
    // setCheckState emits itemChanged, so filling_ keeps rowChanged quiet while the rows are
    // built.
    filling_ = true;
    list_->clear();
    remembered_.clear();
    if (combo_->currentIndex() >= 0) {
        const int state = chosenStateId();
        // Each tick comes from whether the rule's state list includes the chosen id. remembered_
        // grows in step with the rows, so index i of both refers to the same rule.
        for (const HolidayRule& rule : HolidayRules(ctx_).readAll()) {
            auto* item = new QListWidgetItem(rule.name, list_);
            item->setData(kRuleIdRole, rule.id);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            const bool ticked = stateListIncludes(rule.states, state);
            item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
            remembered_.push_back(ticked);
        }
    }
    filling_ = false;
}

void frmFeierTage::rowChanged()
{
    // rowChanged only ever sets dirty_; ticking a box and then unticking it leaves saving enabled.
    if (filling_) return;
    for (int i = 0; i < list_->count() && i < int(remembered_.size()); ++i)
        if ((list_->item(i)->checkState() == Qt::Checked) != remembered_[size_t(i)]) {
            btnSave_->setEnabled(true);
            dirty_ = true;
            return;
        }
}

bool frmFeierTage::save()
{
    // Only rows whose tick differs from remembered_ become changes. For example, ticks [on, off,
    // on] against remembered [on, on, on] give one change: the second rule's id with false.
    std::vector<TickChange> changes;
    for (int i = 0; i < list_->count() && i < int(remembered_.size()); ++i) {
        const bool ticked = list_->item(i)->checkState() == Qt::Checked;
        if (ticked != remembered_[size_t(i)]) changes.push_back({list_->item(i)->data(kRuleIdRole).toInt(), ticked});
    }
    const bool saved = runCommand(
        ctx_, [&] { HolidayRules(ctx_).saveTicks(combo_->currentText(), chosenStateId(), states_, changes); });
    // If runCommand reports failure, dirty_ stays set and false is returned, so neither the save
    // button handler nor reject closes the dialog.
    if (!saved) return false;
    btnSave_->setEnabled(false);
    dirty_ = false;
    return true;
}

void frmFeierTage::openRuleEditor()
{
    runCommand(ctx_, [this] {
        frmFeiertagsUpdate editor(ctx_, this);
        // The editor sets closedAtOpening when reading fails or no rule exists, and exec is then
        // skipped.
        if (!editor.closedAtOpening()) editor.exec();
        // The list shows the rules as they are now; ticks changed here and not
        // yet saved stay changed.
        std::map<int, bool> pending;
        // Unsaved ticks are keyed by rule id because the editor may add, delete or reorder rules,
        // which would make row indices useless.
        for (int i = 0; i < list_->count() && i < int(remembered_.size()); ++i) {
            const bool ticked = list_->item(i)->checkState() == Qt::Checked;
            if (ticked != remembered_[size_t(i)]) pending[list_->item(i)->data(kRuleIdRole).toInt()] = ticked;
        }
        fillList();
        // The pending ticks are reapplied under filling_ so rowChanged stays quiet. They still
        // differ from the fresh remembered_ and so are saved later, while dirty_ keeps its earlier
        // value.
        filling_ = true;
        for (int i = 0; i < list_->count(); ++i) {
            const auto it = pending.find(list_->item(i)->data(kRuleIdRole).toInt());
            if (it != pending.end()) list_->item(i)->setCheckState(it->second ? Qt::Checked : Qt::Unchecked);
        }
        filling_ = false;
    });
}

void frmFeierTage::reject()
{
    bool cancel = false;
    // A true answer means save. A failed save keeps the dialog open, cancel abandons the close,
    // and otherwise the dialog closes without saving.
    if (askSaveChanges(ctx_.platform, dirty_, cancel)) {
        if (!save()) return;
        accept();
        return;
    }
    if (cancel) return;
    QDialog::reject();
}

void frmFeierTage::keyPressEvent(QKeyEvent* e)
{
    // F1 opens the keyword help and is not passed on.
    if (e->key() == Qt::Key_F1) {
        ctx_.platform.showHelp(HelpCommand::Keyword, QStringLiteral("Feiertage"));
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace quorvan::calendar
