/*
 * Edits the stored holiday rules one at a time: the name, the from and to years, the weight, the
 * calculation text and the federal states the rule holds for. rules_ holds the rules as read, pos_
 * is the index of the shown rule, and newRule_ marks a blank form for a rule not yet stored. Four
 * buttons step through rules_, two arrow buttons move selected states between the "holds" list
 * (left) and the "does not hold" list (right), and every edit enables saving through changed().
 * Save and delete reread rules_ from HolidayRules and reposition pos_ by id or by index.
 */
#include "calendar/gui/frmFeiertagsUpdate.h"

#include "calendar/gui/GuardedCommand.h"
#include "core/AppContext.h"
#include "core/gui/Gui.h"
#include "core/gui/ToolIcons.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>

namespace quorvan::calendar {

namespace {

// Each state row keeps its state id here, so save can collect the ids of the left list.
constexpr int kStateIdRole = Qt::UserRole;

void place(QWidget* w, int x, int y, int width, int height)
{
    w->setGeometry(tw(x), tw(y), tw(width), tw(height));
}

// The default 480 x 375 size is the one used by the six JM buttons. Auto-default is off so Enter
// does not press any of these buttons.
QPushButton* button(QWidget* parent, const QString& name, const QString& tip, int x, int y, int w = 480,
                    int h = 375)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setAutoDefault(false);
    place(b, x, y, w, h);
    return b;
}

QLabel* label(QWidget* parent, const QString& text, int x, int y, int w)
{
    auto* l = new QLabel(text, parent);
    place(l, x, y, w, 210);
    return l;
}

QString yearText(int year)
{
    // Non-negative years are zero-padded to four digits, e.g. 0 as "0000" and 950 as "0950".
    // Negative years go through QString::number without padding.
    return year >= 0 ? QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')) : QString::number(year);
}

}  // namespace

frmFeiertagsUpdate::frmFeiertagsUpdate(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ctx_(ctx)
{
    setObjectName(QStringLiteral("frmFeiertagsUpdate"));
    setWindowTitle(QStringLiteral("Feiertage Update"));
    setDesignFont(this, 8.25);
    setFixedSize(tw(6360), tw(4035));

    static const char* const kTips[] = {"Erste Regel", "Vorige Regel", "Nächste Regel", "Letzte Regel"};
    // Buttons 0-3 are first, previous, next and last, placed 540 twips apart along the bottom.
    // Buttons 4 and 5 are the two arrows placed between the state lists.
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("btnJM_%1").arg(i);
        if (i < 4)
            btnJM_[i] = button(this, name, QString::fromUtf8(kTips[i]), 3960 + i * 540, 3480);
        else
            btnJM_[i] = button(this, name, i == 4 ? QStringLiteral("Nach links") : QStringLiteral("Nach rechts"), 2940,
                               i == 4 ? 1620 : 1140);
    }
    // The pictures JM1 and JM2 are reused for the two arrows.
    const ToolPicture kPictures[] = {ToolPicture::JM0, ToolPicture::JM1, ToolPicture::JM2,
                                     ToolPicture::JM3, ToolPicture::JM1, ToolPicture::JM2};
    for (int i = 0; i < 6; ++i) {
        btnJM_[i]->setIcon(toolIcon(kPictures[i]));
        btnJM_[i]->setIconSize(QSize(16, 16));
    }

    btnNew_ = button(this, QStringLiteral("btnNew"), QStringLiteral("Neu"), 3960, 60, 540, 495);
    btnDelete_ = button(this, QStringLiteral("btnDelete"), QStringLiteral("Löschen"), 4500, 60, 540, 495);
    btnSave_ = button(this, QStringLiteral("btnSave"), QStringLiteral("Speichern"), 5040, 60, 540, 495);
    btnEnde_ = button(this, QStringLiteral("btnEnde"), QStringLiteral("Kalender schließen"), 5700, 60, 540, 495);
    applyToolButtons(this, QStringLiteral("Save;Ende;Delete;New"));

    // The indices are fixed by placement below: 0 name, 1 from year, 2 to year, 3 weight, 4
    // calculation. save reads them in that order.
    for (int i = 0; i < 5; ++i) {
        text1_[i] = new QLineEdit(this);
        text1_[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        discardApostropheKey(text1_[i]);
    }
    text1_[0]->setMaxLength(50);
    text1_[0]->setAlignment(Qt::AlignCenter);
    text1_[0]->setAccessibleName(QStringLiteral("Bezeichnung"));
    place(text1_[0], 120, 150, 3660, 315);
    text1_[4]->setMaxLength(50);

    label(this, QStringLiteral("Gilt für Bundesland"), 120, 600, 2700);
    for (int i = 0; i < 2; ++i) {
        list1_[i] = new QListWidget(this);
        list1_[i]->setObjectName(QStringLiteral("List1_%1").arg(i));
        list1_[i]->setSelectionMode(QAbstractItemView::ExtendedSelection);
        place(list1_[i], i == 0 ? 120 : 3540, 810, 2700, 2280);
    }
    list1_[0]->setAccessibleName(QStringLiteral("Gilt für Bundesland"));
    list1_[1]->setAccessibleName(QStringLiteral("Gilt nicht für Bundesland"));

    label(this, QStringLiteral("Von Bis Jahr"), 120, 3240, 1380);
    place(text1_[1], 120, 3450, 660, 315);
    place(text1_[2], 840, 3450, 660, 315);
    text1_[1]->setAccessibleName(QStringLiteral("Von Jahr"));
    text1_[2]->setAccessibleName(QStringLiteral("Bis Jahr"));
    label(this, QStringLiteral(" Wertung"), 1620, 3240, 840);
    place(text1_[3], 1620, 3450, 660, 315);
    text1_[3]->setAccessibleName(QStringLiteral("Wertung"));
    label(this, QStringLiteral("Berechnung"), 2460, 3240, 1380);
    place(text1_[4], 2460, 3450, 1380, 315);
    text1_[4]->setAccessibleName(QStringLiteral("Berechnung"));

    // Every text change goes through changed(), which ignores changes made while showing_ is set.
    for (auto* t : text1_) connect(t, &QLineEdit::textChanged, this, &frmFeiertagsUpdate::changed);
    // Pressing a row enables the arrow that moves states out of that list: a left-list press
    // enables button 5 (0 to 1) and a right-list press enables button 4 (1 to 0). fillStateLists
    // disables both again.
    connect(list1_[0], &QListWidget::itemPressed, this, [this] { btnJM_[5]->setEnabled(true); });
    connect(list1_[1], &QListWidget::itemPressed, this, [this] { btnJM_[4]->setEnabled(true); });
    connect(btnJM_[4], &QPushButton::clicked, this, [this] { moveStates(1, 0); });
    connect(btnJM_[5], &QPushButton::clicked, this, [this] { moveStates(0, 1); });
    for (int i = 0; i < 4; ++i) connect(btnJM_[i], &QPushButton::clicked, this, [this, i] { navigate(i); });
    connect(btnSave_, &QPushButton::clicked, this, &frmFeiertagsUpdate::save);
    connect(btnNew_, &QPushButton::clicked, this, &frmFeiertagsUpdate::showNewRule);
    connect(btnDelete_, &QPushButton::clicked, this, &frmFeiertagsUpdate::deleteRule);
    connect(btnEnde_, &QPushButton::clicked, this, &QDialog::reject);

    // A failed read or an empty rule list sets closedAtOpening_ and returns before showRule. The
    // caller then skips exec, as frmFeierTage does.
    const bool read = guardedCommand(ctx_, [this] {
        states_ = readFederalStates(ctx_);
        loadRules(0);
    });
    if (!read || rules_.empty()) {
        closedAtOpening_ = true;
        return;
    }
    showRule(0);
}

int frmFeiertagsUpdate::currentRuleId() const
{
    // 0 stands for "no stored rule shown": either a new-rule form or a pos_ outside rules_. save
    // and deleteRule refuse to act on it.
    if (newRule_ || pos_ < 0 || pos_ >= int(rules_.size())) return 0;
    return rules_[size_t(pos_)].id;
}

// Rereads every rule and points pos_ at the rule whose id is showId, falling back to index 0, or
// to -1 when no rule exists. Callers pass 0 when no particular rule is wanted. Nothing is
// displayed here.
void frmFeiertagsUpdate::loadRules(int showId)
{
    rules_ = HolidayRules(ctx_).readAll();
    pos_ = rules_.empty() ? -1 : 0;
    for (size_t i = 0; i < rules_.size(); ++i)
        if (rules_[i].id == showId) pos_ = int(i);
}

void frmFeiertagsUpdate::showRule(int index)
{
    // Out-of-range indices are ignored. showing_ brackets the setText calls so their textChanged
    // signals do not mark the form dirty. The weight is written with one decimal in the current
    // locale, e.g. 1 as "1.0" or "1,0".
    if (index < 0 || index >= int(rules_.size())) return;
    pos_ = index;
    newRule_ = false;
    const HolidayRule& r = rules_[size_t(index)];
    showing_ = true;
    text1_[0]->setText(r.name);
    text1_[1]->setText(yearText(r.fromYear));
    text1_[2]->setText(yearText(r.toYear));
    text1_[3]->setText(QLocale().toString(r.weight, 'f', 1));
    text1_[4]->setText(r.rule);
    fillStateLists(r.states);
    showing_ = false;
    btnDelete_->setEnabled(true);
    setClean();
}

void frmFeiertagsUpdate::showNewRule()
{
    // pos_ is left unchanged, so previous and next can return to the rule shown before the new
    // form. Delete is disabled because currentRuleId returns 0 while newRule_ is set.
    newRule_ = true;
    showing_ = true;
    text1_[0]->clear();
    text1_[1]->setText(QStringLiteral("0000"));
    text1_[2]->setText(QStringLiteral("9999"));
    text1_[3]->setText(QStringLiteral("1"));
    text1_[4]->clear();
    fillStateLists(QStringLiteral(" "));
    showing_ = false;
    btnDelete_->setEnabled(false);
    setClean();
    text1_[0]->setFocus();
}

void frmFeiertagsUpdate::fillStateLists(const QString& stateText)
{
    for (auto* l : list1_) l->clear();
    btnJM_[4]->setEnabled(false);
    btnJM_[5]->setEnabled(false);
    // split.holds fills the left list and split.others the right one, and each row keeps its state
    // id.
    const StateSplit split = splitStates(stateText, states_);
    for (int side = 0; side < 2; ++side)
        for (const FederalState& s : side == 0 ? split.holds : split.others) {
            auto* item = new QListWidgetItem(s.name, list1_[side]);
            item->setData(kStateIdRole, s.id);
        }
}

void frmFeiertagsUpdate::setClean()
{
    btnSave_->setEnabled(false);
    dirty_ = false;
}

void frmFeiertagsUpdate::changed()
{
    if (showing_) return;
    btnSave_->setEnabled(true);
    dirty_ = true;
}

void frmFeiertagsUpdate::navigate(int button)
{
    if (rules_.empty()) return;
    const int last = int(rules_.size()) - 1;
    int target = pos_;
    switch (button) {
    case 0: target = 0; break;
    // On a new-rule form, previous and next target the unchanged pos_, so they show the earlier
    // rule again and drop the blank form without asking. With five rules and pos_ 4, next gives
    // min(4, 5) = 4. The clamp also covers pos_ -1.
    case 1: target = newRule_ ? pos_ : std::max(0, pos_ - 1); break;
    case 2: target = newRule_ ? pos_ : std::min(last, pos_ + 1); break;
    default: target = last; break;
    }
    showRule(std::clamp(target, 0, last));
}

void frmFeiertagsUpdate::moveStates(int from, int to)
{
    QListWidget* source = list1_[from];
    // The loop walks backwards because takeItem shifts the rows after i. Moved rows are deselected
    // and appended to the target list, in reverse of their source order.
    for (int i = source->count() - 1; i >= 0; --i) {
        if (!source->item(i)->isSelected()) continue;
        QListWidgetItem* item = source->takeItem(i);
        item->setSelected(false);
        list1_[to]->addItem(item);
    }
    changed();
}

void frmFeiertagsUpdate::save()
{
    const HolidayRuleInput input{text1_[0]->text(), text1_[1]->text(), text1_[2]->text(), text1_[3]->text(),
                                 text1_[4]->text()};
    // All five texts are checked first; any problem is shown as one critical message and nothing
    // is written.
    const QStringList problems = checkHolidayRule(input);
    if (!problems.isEmpty()) {
        ctx_.platform.message(refusalText(problems), MsgButtons::Ok, MsgIcon::Critical,
                              QString::fromUtf8(kTitleSaveError));
        return;
    }
    std::vector<int> chosen;
    for (int i = 0; i < list1_[0]->count(); ++i) chosen.push_back(list1_[0]->item(i)->data(kStateIdRole).toInt());
    // The stored state list is built from the ids of the left list and only the count of the right
    // list.
    const QString stateList = editorStateList(chosen, list1_[1]->count());
    const int id = newRule_ ? 0 : currentRuleId();
    // An existing rule whose id resolves to 0 cannot be saved, so the method returns without a
    // message.
    if (!newRule_ && id == 0) return;
    guardedCommand(ctx_, [&] {
        const int saved = HolidayRules(ctx_).saveRule(id, input, stateList);
        // A result of 0 means the rule was not found to save. The rules are then reread, and the
        // first remaining rule or a blank form is shown.
        if (saved == 0) {
            ctx_.platform.message(QStringLiteral("Der Feiertag ist nicht mehr vorhanden."));
            loadRules(0);
            if (rules_.empty()) showNewRule(); else showRule(pos_);
            return;
        }
        // The saved id is reselected by loadRules, but the form is not redrawn; it keeps the texts
        // just saved.
        loadRules(saved);
        newRule_ = false;
        btnDelete_->setEnabled(true);
        setClean();
    });
}

void frmFeiertagsUpdate::deleteRule()
{
    const int id = currentRuleId();
    if (id == 0) return;
    const QString name = rules_[size_t(pos_)].name;
    if (ctx_.platform.message(QStringLiteral("Soll der Feiertag \"") + name + QStringLiteral("\" gelöscht werden?"),
                              MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Feiertage Update")) !=
        MsgAnswer::Yes)
        return;
    // The index is kept because loadRules resets pos_. After deletion the rule that moved into
    // that index is shown, or the new last one. Deleting index 4 of 5 shows index min(4, 3) = 3;
    // with no rules left a blank form opens.
    const int position = pos_;
    guardedCommand(ctx_, [&] {
        HolidayRules(ctx_).deleteRule(id);
        loadRules(0);
        if (rules_.empty())
            showNewRule();
        else
            showRule(std::min(position, int(rules_.size()) - 1));
    });
}

}  // namespace quorvan::calendar
