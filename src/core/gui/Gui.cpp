/*
 * Helpers shared by the dialogs. Tool buttons get their pictures by matching the keys of a ";"
 * list to buttons named btn<Key>. Combos are filled from a table's name list, each entry carrying
 * its ID as item data, and an entry is then chosen by ID. Two event filters are attached at most
 * once per widget, each marked by a dynamic property: one swallows the apostrophe key, and one
 * lets a date box take a date typed whole.
 */
#include "core/gui/Gui.h"

#include "core/DataAccess.h"
#include "core/gui/ToolIcons.h"
#include "core/Version.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace quorvan {

void applyToolButtons(QWidget* dialog, const QString& list)
{
    dialog->setWindowIcon(appIcon());
    static const struct {
        const char* key;
        ToolPicture picture;
    } kKeys[] = {{"New", ToolPicture::New},   {"Delete", ToolPicture::Delete}, {"Druck", ToolPicture::Druck},
                 {"Ende", ToolPicture::Ende}, {"Farbe", ToolPicture::Farbe},   {"Save", ToolPicture::Save},
                 {"Suchen", ToolPicture::Suchen}};
    // Padding both ends makes keys match whole entries only: "save;Ende" becomes ";save;Ende;",
    // which holds ";Save;" ignoring case, while "Sav" would match nothing.
    const QString padded = QLatin1Char(';') + list + QLatin1Char(';');
    for (const auto& k : kKeys) {
        const QString key = QLatin1String(k.key);
        if (!padded.contains(QLatin1Char(';') + key + QLatin1Char(';'), Qt::CaseInsensitive)) continue;
        // Searched among all descendants by object name. Without assertions, a missing button is
        // skipped.
        auto* button = dialog->findChild<QAbstractButton*>(QStringLiteral("btn") + key);
        Q_ASSERT_X(button, "applyToolButtons", "dialog lacks a listed tool button");
        if (!button) continue;
        button->setIcon(toolIcon(k.picture));
        button->setIconSize(QSize(24, 24));
    }
}

QPushButton* makeToolButton(QWidget* parent, const char* name, const QString& tip, int x, int y)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setAutoDefault(false);
    // 540 × 495 twips gives 36 × 33 pixels.
    b->setGeometry(tw(x), tw(y), tw(540), tw(495));
    return b;
}

void drawProductTitle(QWidget* window, QPainter& p)
{
    const QString name = kProductName;
    const QFontMetrics fm(window->font());
    const int w = fm.horizontalAdvance(name);
    // The title is centred, then moved 25 px right. The loop paints 26 copies from light grey
    // (250) down to black, each one pixel further left and down. White and navy go on top, so the
    // visible text ends 28 px left of and below the start.
    int x = (window->width() - w) / 2 + 25;
    // tw(-45) rounds -3.5 toward zero, giving -3, so the first copy's baseline sits 3 px above the
    // font's ascent.
    int y = tw(-45) + fm.ascent();
    p.setFont(window->font());
    for (int g = 250; g >= 0; g -= 10) {
        x -= 1;
        y += 1;
        p.setPen(QColor(g, g, g));
        p.drawText(x, y, name);
    }
    x -= 1;
    y += 1;
    p.setPen(QColor(255, 255, 255));
    p.drawText(x, y, name);
    x -= 1;
    y += 1;
    p.setPen(QColor(0, 0, 128));
    p.drawText(x, y, name);
}

void fillCombo(QComboBox* combo, Database& db, Scrambler& s, const QString& table, int selectedId)
{
    fillComboEntries(combo, db, s, table);
    chooseComboEntry(combo, selectedId);
}

void fillComboEntries(QComboBox* combo, Database& db, Scrambler& s, const QString& table)
{
    const auto list = readNameList(db, s, table, QString());
    combo->clear();
    for (const auto& e : list) combo->addItem(e.caption, e.id);
}

void chooseComboEntry(QComboBox* combo, int selectedId)
{
    if (combo->count() == 0) return;
    if (selectedId == 0) {
        combo->setCurrentIndex(0);
        return;
    }
    // The last entry of the ID (IDs are unique unless the data are damaged).
    int position = -1;
    // Searching from the end lets the last matching entry win, and the loop stops there. A
    // negative ID or an ID not found leaves -1, which clears the choice.
    for (int i = combo->count() - 1; selectedId > 0 && i >= 0 && position < 0; --i)
        if (combo->itemData(i).toInt() == selectedId) position = i;
    combo->setCurrentIndex(position);
}

namespace {

class ApostropheFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(ev);
            // Matched by the typed text, so any key combination that yields an apostrophe is
            // swallowed.
            if (ke->text() == QLatin1String("'")) return true;
        }
        return QObject::eventFilter(obj, ev);
    }
};

void filterOne(QWidget* w)
{
    // The property keeps repeated calls from stacking filters; the filter is parented to the
    // widget and goes with it.
    if (w->property("quorvanApostrophe").toBool()) return;
    w->setProperty("quorvanApostrophe", true);
    w->installEventFilter(new ApostropheFilter(w));
}

}  // namespace

void discardApostropheKey(QWidget* widget)
{
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QTextEdit*>(widget) ||
        qobject_cast<QPlainTextEdit*>(widget)) {
        filterOne(widget);
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // An editable box takes the key in its line edit, a list box in itself.
        filterOne(combo->lineEdit() ? static_cast<QWidget*>(combo->lineEdit()) : combo);
        return;
    }
    // Editable combos are left out here because their inner line edits are found among the
    // QLineEdit descendants below.
    for (auto* c : widget->findChildren<QComboBox*>())
        if (!c->isEditable()) filterOne(c);
    for (auto* e : widget->findChildren<QLineEdit*>()) filterOne(e);
    for (auto* e : widget->findChildren<QTextEdit*>()) filterOne(e);
    for (auto* e : widget->findChildren<QPlainTextEdit*>()) filterOne(e);
}

namespace {

class DateTyping : public QObject {
public:
    explicit DateTyping(QDateEdit* box) : QObject(box), box_(box) {}

    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() == QEvent::FocusIn) {
            fresh_ = true;
            sectionDone_ = false;
        } else if (ev->type() == QEvent::KeyPress) {
            const QString t = static_cast<QKeyEvent*>(ev)->text();
            const bool digit = t.size() == 1 && t.at(0).isDigit();
            const bool point = t == QLatin1String(".") || t == QLatin1String(",");
            if (digit) {
                if (fresh_) {
                    // A new date: typing starts at the first part (the day).
                    box_->setCurrentSectionIndex(0);
                    box_->setSelectedSection(box_->sectionAt(0));
                    fresh_ = false;
                }
                const int before = box_->currentSectionIndex();
                // The digit is delivered to the box here and then swallowed, so it is not typed
                // twice. Comparing the section index before and after shows whether the part
                // became complete.
                obj->event(ev);
                // The box moves on by itself once a part is complete.
                sectionDone_ = box_->currentSectionIndex() != before;
                return true;
            }
            // Example "14.03.2008": "14" completes the day and the box moves on, so this "." is
            // dropped. In "1.3.2008" the "1" does not complete the day, so the "." reaches the box
            // as usual.
            if (point && sectionDone_) {
                sectionDone_ = false;
                return true;
            }
            static const int kMoves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,       Qt::Key_Down,     Qt::Key_Home,
                                         Qt::Key_End,  Qt::Key_Tab,   Qt::Key_Backspace, Qt::Key_Delete};
            const int key = static_cast<QKeyEvent*>(ev)->key();
            if (!t.isEmpty() || std::find(std::begin(kMoves), std::end(kMoves), key) != std::end(kMoves)) {
                sectionDone_ = false;
                // A point typed before any digit keeps fresh_, so the next digit still starts at
                // the day.
                if (!point) fresh_ = false;
            }
        }
        return QObject::eventFilter(obj, ev);
    }

private:
    QDateEdit* box_;
    bool fresh_ = false;
    bool sectionDone_ = false;
};

void typeOverDate(QDateEdit* box)
{
    if (box->property("quorvanDateTyping").toBool()) return;
    box->setProperty("quorvanDateTyping", true);
    box->installEventFilter(new DateTyping(box));
}

}  // namespace

void typeOverDates(QWidget* widget)
{
    // Covers the widget itself and every date box among its descendants.
    if (auto* box = qobject_cast<QDateEdit*>(widget)) typeOverDate(box);
    for (auto* box : widget->findChildren<QDateEdit*>()) typeOverDate(box);
}

void setDesignFont(QWidget* w, double pointSize, bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    w->setFont(f);
}

}  // namespace quorvan
