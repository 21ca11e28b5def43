/*
 * Builds the template editor's widgets and keeps them in step with a ListingTemplates object.
 * setTemplates fills the tree and selects a row, and rowSelected copies that row's three texts
 * into the boxes with filling_ set, so those changes are not written back. Typed changes go
 * through textEdited into both the row and the templates. The event filter records which box last
 * had focus, and insertPlaceholder writes '#' plus a placeholder name into that box.
 */
#include "print/gui/ListingSettingsFrame.h"

#include "core/gui/Gui.h"
#include "print/ListingPlaceholders.h"
#include "print/ListingTemplates.h"

#include <QKeyEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quorvan::print {

namespace {

// Converts between the templates' widths in twips and the tree's widths in pixels.
constexpr int kTwipsPerPixel = 15;

}  // namespace

ListingSettingsFrame::ListingSettingsFrame(QWidget* parent)
    : QGroupBox(QString::fromUtf8("Einstellungen für die Fehlzeitenauflistung"), parent)
{
    setObjectName(QStringLiteral("Frame1"));
    setAutoFillBackground(true);

    lv_ = new QTreeWidget(this);
    lv_->setObjectName(QStringLiteral("LV"));
    lv_->setRootIsDecorated(false);
    lv_->setSortingEnabled(false);
    lv_->setSelectionMode(QAbstractItemView::SingleSelection);
    lv_->setColumnCount(4);
    lv_->setHeaderLabels({QStringLiteral("FehlGrund"), QStringLiteral("Oben"), QStringLiteral("Block"),
                          QStringLiteral("Unten")});
    lv_->header()->setStretchLastSection(false);
    lv_->setAccessibleName(QStringLiteral("Textvorlagen je Fehlgrund"));
    // Every change of the current row refills the boxes from that row.
    connect(lv_, &QTreeWidget::currentItemChanged, this, [this] { rowSelected(); });

    label3_ = new QLabel(this);
    label3_->setObjectName(QStringLiteral("Label3"));
    label3_->setFrameShape(QFrame::Box);
    label3_->setAlignment(Qt::AlignCenter);
    setDesignFont(label3_, 8.25, true);

    auto* form = new QFormLayout;
    static const char* const kCaptions[] = {"Oben", "Block", "Unten"};
    for (int i = 0; i < 3; ++i) {
        text1_[i] = new QLineEdit(this);
        text1_[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        text1_[i]->setMaxLength(255);
        text1_[i]->setAccessibleName(QLatin1String(kCaptions[i]));
        // The filter records focus here, so a placeholder goes into the box entered last even if
        // nothing was typed in it.
        text1_[i]->installEventFilter(this);
        discardApostropheKey(text1_[i]);
        form->addRow(QLatin1String(kCaptions[i]), text1_[i]);
        // Each change, typed or set by code, reaches textEdited with the box's index; filling_
        // tells the two apart.
        connect(text1_[i], &QLineEdit::textChanged, this, [this, i] { textEdited(i); });
    }

    auto* caption = new QLabel(QString::fromUtf8("Folgende Angaben können in den Texten erscheinen"), this);
    list1_ = new QListWidget(this);
    list1_->setObjectName(QStringLiteral("List1"));
    list1_->addItems(ListingPlaceholders::listLines());
    list1_->setToolTip(QString::fromUtf8("Doppelklick oder Eingabetaste: die Angabe in das zuletzt bearbeitete Textfeld einfügen"));
    list1_->setAccessibleName(caption->text());
    caption->setBuddy(list1_);
    connect(list1_, &QListWidget::itemDoubleClicked, this, &ListingSettingsFrame::insertPlaceholder);
    list1_->installEventFilter(this);

    auto* texts = new QVBoxLayout;
    texts->addWidget(label3_);
    texts->addLayout(form);
    texts->addStretch(1);
    auto* placeholders = new QVBoxLayout;
    placeholders->addWidget(caption);
    placeholders->addWidget(list1_);
    auto* lower = new QHBoxLayout;
    lower->addLayout(texts, 3);
    lower->addLayout(placeholders, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lv_, 1);
    layout->addLayout(lower);
}

void ListingSettingsFrame::setTemplates(ListingTemplates* templates)
{
    // Shown again for the same templates, the frame keeps the reason chosen before.
    const int keep = templates == templates_ && lv_->currentItem() ? lv_->indexOfTopLevelItem(lv_->currentItem()) : 0;
    templates_ = templates;
    filling_ = true;
    lv_->clear();
    if (templates_) {
        const auto& widths = templates_->columnWidths();
        for (int c = 0; c < 4; ++c)
            lv_->setColumnWidth(c, std::max(1, int(std::lround(double(widths[size_t(c)]) / kTwipsPerPixel))));
        for (const auto& r : templates_->rows())
            new QTreeWidgetItem(lv_, {r.reasonName, r.texts[0], r.texts[1], r.texts[2]});
    }
    filling_ = false;
    // keep is clamped to the last row, since new templates may have fewer rows; an empty list
    // selects nothing.
    if (lv_->topLevelItemCount() > 0) lv_->setCurrentItem(lv_->topLevelItem(std::min(keep, lv_->topLevelItemCount() - 1)));
    // Called directly so the boxes are refilled, or emptied and disabled, even when the current
    // item did not change.
    rowSelected();
}

void ListingSettingsFrame::takeColumnWidths()
{
    if (!templates_) return;
    std::array<double, 4> widths{};
    // The reverse conversion of setTemplates, so a width loaded as 1000 twips and shown as 67
    // pixels is stored as 1005.
    for (int c = 0; c < 4; ++c) widths[size_t(c)] = double(lv_->columnWidth(c)) * kTwipsPerPixel;
    templates_->setColumnWidths(widths);
}

void ListingSettingsFrame::rowSelected()
{
    QTreeWidgetItem* item = lv_->currentItem();
    filling_ = true;
    label3_->setText(item ? item->text(0) : QString());
    for (int i = 0; i < 3; ++i) {
        text1_[i]->setText(item ? item->text(i + 1) : QString());
        // Without a selected row the boxes are disabled, which also makes insertPlaceholder do
        // nothing.
        text1_[i]->setEnabled(item != nullptr);
    }
    filling_ = false;
}

void ListingSettingsFrame::textEdited(int kind)
{
    lastText_ = kind;
    if (filling_ || !templates_) return;
    QTreeWidgetItem* item = lv_->currentItem();
    if (!item) return;
    const QString text = text1_[kind]->text();
    item->setText(kind + 1, text);
    // The row's index in the tree serves as the template row, which holds because setTemplates
    // adds the rows in the templates' order and sorting is off.
    templates_->setText(lv_->indexOfTopLevelItem(item), TemplateKind(kind), text);
}

bool ListingSettingsFrame::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == list1_ && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Return or Enter on a placeholder inserts it like a double click and is consumed.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && list1_->currentItem()) {
            insertPlaceholder(list1_->currentItem());
            return true;
        }
    }
    if (e->type() == QEvent::FocusIn)
        for (int i = 0; i < 3; ++i)
            if (watched == text1_[i]) lastText_ = i;
    return QGroupBox::eventFilter(watched, e);
}

void ListingSettingsFrame::insertPlaceholder(QListWidgetItem* item)
{
    const int slot = list1_->row(item);
    const auto& slots = ListingPlaceholders::slots();
    // Lines past the end of the slots, or whose slot has an empty name, insert nothing.
    if (slot < 0 || slot >= int(slots.size()) || !*slots[size_t(slot)].name) return;
    QLineEdit* box = text1_[lastText_];
    if (!box->isEnabled()) return;
    // QLineEdit::insert puts the text at the cursor, replacing any selection; the resulting
    // textChanged stores it through textEdited.
    box->insert(QLatin1Char('#') + QString::fromUtf8(slots[size_t(slot)].name));
    box->setFocus();
}

}  // namespace quorvan::print
