/*
 * Builds and runs the serial-letter dialog. It is a fixed-size form placed in twips, and its
 * placeholder rows are rebuilt from the SerialLetters engine each time a template is chosen. The
 * event filter turns a right click on the heading into the group menu, and a right click on a row
 * label, or the menu key in a row's box, into the field menu. The field menu remembers its row in
 * fieldMenuRow_ and writes the chosen field into that row. The save button follows
 * SerialLetters::canSave over the row texts, and makeLetters hands group_, those texts and the
 * markers to the engine.
 */
#include "masterdata/letters/gui/frmSerienBrief.h"

#include "core/AppContext.h"
#include "core/gui/Accessibility.h"
#include "core/gui/CommandGuard.h"
#include "core/gui/Gui.h"
#include "masterdata/letters/gui/SearchChoice.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>

namespace quorvan::letters {

namespace {

// Design sizes in twips.
constexpr int kWidth = 6600;
constexpr int kHeight = 6450;
constexpr int kRowsTop = 1980;
constexpr int kBoxHeight = 315;  // one text box; the rows stand this far apart
constexpr int kLabelWidth = 2220;

// Dynamic property set on each row's label and text box to its 1-based row number. The event
// filter reads it to tell which row a click or key belongs to; widgets without it give an invalid
// QVariant and are passed on.
const char* const kRowProperty = "serienbriefRow";

// A left-aligned caption one text box high, at design position x, y with width w.
QLabel* caption(QWidget* parent, const QString& text, int x, int y, int w)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(tw(x), tw(y), tw(w), tw(kBoxHeight));
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

// Shows the wait cursor for its lifetime; the destructor restores it on every way out of the
// scope, including an exception.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Order of the group menu entries. Their 1-based positions name the actions mnu_1 to mnu_5, so All
// is mnu_1 and Pupil is mnu_5.
const PupilGroup::Kind kGroupKinds[] = {PupilGroup::Kind::All, PupilGroup::Kind::Class, PupilGroup::Kind::Firm,
                                        PupilGroup::Kind::Occupation, PupilGroup::Kind::Pupil};

}  // namespace

frmSerienBrief::frmSerienBrief(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ctx_(ctx),
      engine_(ctx)
{
    setObjectName(QStringLiteral("frmSerienBrief"));
    setWindowTitle(QStringLiteral("Serienbriefe"));
    setDesignFont(this, 8.25);
    setFixedSize(tw(kWidth), tw(kHeight));

    btnSave_ = makeToolButton(this, "btnSave", QStringLiteral("Speichern"), 120, 60);
    btnSuchen_ = makeToolButton(this, "btnSuchen", QStringLiteral("Serienbriefvorlage auswählen"), 720, 60);
    btnEnde_ = makeToolButton(this, "btnEnde", QStringLiteral("Fenster schließen"), kWidth - 660, 60);
    btnSuchen_->setDefault(true);
    applyToolButtons(this, QStringLiteral("Save;Ende;Suchen"));
    // Stays disabled until rows exist; from then on rebuildRows and each row's textChanged set it
    // through updateSaveButton.
    btnSave_->setEnabled(false);

    lblTitel_ = new QLabel(PupilGroup::heading(PupilGroup::Kind::All), this);
    lblTitel_->setObjectName(QStringLiteral("lblTitel"));
    lblTitel_->setTextFormat(Qt::PlainText);
    lblTitel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblTitel_->setAlignment(Qt::AlignCenter);
    lblTitel_->setToolTip(QStringLiteral("Ändern mit rechter Maustaste"));
    lblTitel_->setGeometry(tw(120), tw(660), tw(kWidth - 240), tw(375));
    setDesignFont(lblTitel_, 9.75, true);
    // The filter catches a right-button release here and opens the group menu.
    lblTitel_->installEventFilter(this);

    const QString flagNames[2] = {QStringLiteral("Startmarkierung"), QStringLiteral("Endemarkierung")};
    const QString flagTexts[2] = {QStringLiteral("##"), QStringLiteral("#")};
    // Two marker boxes side by side, 3300 twips apart. With i = 0 the caption sits at x 120 and
    // the box at 1620, with the default "##". With i = 1 the caption sits at 3420 and the box at
    // 4920, with "#".
    for (int i = 0; i < 2; ++i) {
        const int x = 120 + i * 3300;
        caption(this, flagNames[i], x, 1140, 1500);
        txtFlag_[i] = new QLineEdit(flagTexts[i], this);
        txtFlag_[i]->setObjectName(QStringLiteral("txtFlag_%1").arg(i));
        txtFlag_[i]->setAccessibleName(flagNames[i]);
        txtFlag_[i]->setAlignment(Qt::AlignCenter);
        txtFlag_[i]->setGeometry(tw(x + 1500), tw(1140), tw(720), tw(kBoxHeight));
    }

    txtFile_ = new QLineEdit(this);
    txtFile_->setObjectName(QStringLiteral("txtFile"));
    txtFile_->setAccessibleName(QStringLiteral("Serienbriefvorlage"));
    txtFile_->setReadOnly(true);
    txtFile_->setGeometry(tw(120), tw(1560), tw(kWidth - 240), tw(kBoxHeight));

    rowsArea_ = new QScrollArea(this);
    rowsArea_->setObjectName(QStringLiteral("rowsArea"));
    rowsArea_->setGeometry(tw(120), tw(kRowsTop), tw(kWidth - 240), tw(kHeight - kRowsTop - 120));
    rowsArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent; setWidget makes the scroll area its owner. Its height starts at 0,
    // and rebuildRows sets it to the height of the rows.
    rowsPanel_ = new QWidget;
    rowsPanel_->setObjectName(QStringLiteral("rows"));
    rowsPanel_->resize(rowsPanelWidth(), 0);
    rowsArea_->setWidget(rowsPanel_);

    mnuPopUp_ = new QMenu(QStringLiteral("SchülerMenu"), this);
    mnuPopUp_->setObjectName(QStringLiteral("mnuPopUp"));
    // 1-based, matching the action names mnu_1 .. mnu_5.
    int index = 1;
    for (const PupilGroup::Kind kind : kGroupKinds) {
        QAction* a = mnuPopUp_->addAction(PupilGroup::menuCaption(kind));
        a->setObjectName(QStringLiteral("mnu_%1").arg(index++));
        // kind is captured by value, so each action keeps its own group kind.
        connect(a, &QAction::triggered, this, [this, kind] { chooseGroup(kind); });
    }
    mnuPopUp2_ = new QMenu(QStringLiteral("FeldNamen"), this);
    mnuPopUp2_->setObjectName(QStringLiteral("mnuPopUp2"));
    // The field menu is filled once here; a template chosen later does not change its entries.
    runCommand(ctx_, [this] { buildFieldMenu(); });

    connect(btnSuchen_, &QPushButton::clicked, this, &frmSerienBrief::chooseTemplate);
    connect(btnSave_, &QPushButton::clicked, this, &frmSerienBrief::makeLetters);
    connect(btnEnde_, &QPushButton::clicked, this, &QDialog::reject);
    applyAccessibility(this);
}

frmSerienBrief::~frmSerienBrief() = default;

void frmSerienBrief::buildFieldMenu()
{
    mnuPopUp2_->clear();
    for (const QString& field : engine_.fieldMenuEntries()) {
        QString text = field;
        // '&' is doubled so Qt shows it literally rather than as a mnemonic. text is a copy, so
        // the captured field keeps the single '&': "A & B" is shown as "A & B" and written as "*A
        // & B".
        QAction* a = mnuPopUp2_->addAction(text.replace(QLatin1Char('&'), QLatin1String("&&")));
        connect(a, &QAction::triggered, this, [this, field] {
            // Checked again because rebuildRows may have shortened rows_ since the menu opened,
            // and rowText uses at(), which throws std::out_of_range for a missing row.
            if (fieldMenuRow_ >= 1 && fieldMenuRow_ <= rowCount())
                rowText(fieldMenuRow_)->setText(QLatin1Char('*') + field);
        });
    }
}

// Box 0 is the start marker and box 1 the end marker.
Markers frmSerienBrief::markers() const { return Markers{txtFlag_[0]->text(), txtFlag_[1]->text()}; }

QStringList frmSerienBrief::rowValues() const
{
    QStringList values;
    for (const Row& r : rows_) values << r.text->text();
    return values;
}

// The rows keep room for the scroll bar that many placeholders bring.
int frmSerienBrief::rowsPanelWidth() const
{
    // The area's width less its frame on both sides and one vertical scroll bar's width, whether
    // or not the bar is shown, so the rows need no new layout when it appears.
    return rowsArea_->width() - 2 * rowsArea_->frameWidth() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

void frmSerienBrief::updateSaveButton() { btnSave_->setEnabled(SerialLetters::canSave(rowValues())); }

void frmSerienBrief::rebuildRows()
{
    // Deleting the widgets removes them from the panel and drops their connections, so the old
    // textChanged links go with them.
    for (const Row& r : rows_) {
        delete r.label;
        delete r.text;
    }
    rows_.clear();
    const int width = rowsPanelWidth();
    const QStringList& names = engine_.rowNames();
    for (int i = 0; i < names.size(); ++i) {
        // 1-based, as rowLabel, rowText, fieldMenuRow_ and kRowProperty expect.
        const int row = i + 1;
        // Rows stand kBoxHeight apart from the panel top: row 1 at 0 twips, row 2 at 315, row 3 at
        // 630.
        const int y = tw(i * kBoxHeight);
        Row r;
        r.label = new QLabel(names[i], rowsPanel_);
        r.label->setObjectName(QStringLiteral("Label1_%1").arg(row));
        r.label->setTextFormat(Qt::PlainText);
        r.label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        r.label->setGeometry(tw(60), y, tw(kLabelWidth), tw(kBoxHeight));
        r.label->setProperty(kRowProperty, row);
        r.label->installEventFilter(this);
        r.text = new QLineEdit(rowsPanel_);
        r.text->setObjectName(QStringLiteral("Text1_%1").arg(row));
        r.text->setAccessibleName(names[i]);
        // The box starts after a 60-twip margin, the 2220-twip label and a 60-twip gap (2340 twips
        // in all), and ends 60 twips before the panel's right edge.
        r.text->setGeometry(tw(60 + kLabelWidth + 60), y, width - tw(60 + kLabelWidth + 60 + 60), tw(kBoxHeight));
        r.text->setProperty(kRowProperty, row);
        r.text->installEventFilter(this);
        connect(r.text, &QLineEdit::textChanged, this, &frmSerienBrief::updateSaveButton);
        // Widgets added to a panel that is already visible stay hidden until shown explicitly.
        r.label->show();
        r.text->show();
        rows_.push_back(r);
    }
    // Panel height is the row count times 315 twips; when that is taller than the viewport, the
    // scroll area scrolls.
    rowsPanel_->resize(width, tw(int(names.size()) * kBoxHeight));
    // Re-evaluates the save button for the new rows, whose boxes all start empty.
    updateSaveButton();
}

void frmSerienBrief::chooseTemplate()
{
    runCommand(ctx_, [this] {
        const QString current = engine_.templatePath();
        // Starts in the folder of the current template, or in the "Vorlagen" folder when there is
        // none yet. A folder that no longer exists falls back to appDir.
        QString folder = current.isEmpty() ? ctx_.folder(QStringLiteral("Vorlagen")) : QFileInfo(current).path();
        if (!QFileInfo(folder).isDir()) folder = ctx_.appDir();
        const QString path = ctx_.platform.askOpenFile(QStringLiteral("Serienbriefvorlage auswählen"), folder,
                                                       QStringLiteral("Alle Dateien|*.*"));
        // A cancelled dialog leaves the path box, the template and the rows unchanged.
        if (path.isEmpty()) return;
        txtFile_->setText(QDir::toNativeSeparators(path));
        QString error;
        // The markers in the boxes at this moment decide which placeholders are found. Changing
        // the boxes later does not rebuild the rows.
        const bool read = engine_.loadTemplate(path, markers(), &error);
        // Rebuilt even when reading failed, so the rows always match engine_.rowNames() after the
        // attempt, before the error is shown.
        rebuildRows();
        if (!read) ctx_.platform.message(error, MsgButtons::Ok, MsgIcon::Critical, SerialLetters::confirmTitle());
    });
}

void frmSerienBrief::chooseGroup(PupilGroup::Kind kind)
{
    lblTitel_->setText(PupilGroup::heading(kind));
    // Reset before the search, so the previous group never outlives a new menu choice, even when
    // the search is cancelled.
    group_ = PupilGroup{};
    if (kind == PupilGroup::Kind::All) return;
    // Without a choice the letters go to all pupils.
    runCommand(ctx_, [&] {
        if (const auto id = chooseBySearchSelection(ctx_, PupilGroup::chooserTable(kind), this))
            group_ = PupilGroup{kind, *id};
    });
}

void frmSerienBrief::makeLetters()
{
    // makeLetters is public, so the canSave check is repeated here for callers that do not go
    // through the enabled button.
    if (!SerialLetters::canSave(rowValues())) return;
    runCommand(ctx_, [this] {
        auto& platform = ctx_.platform;
        const int count = engine_.countPupils(group_);
        if (count == 0) {
            platform.message(SerialLetters::noPupilsMessage(), MsgButtons::Ok, MsgIcon::Information,
                             SerialLetters::noPupilsTitle());
            return;
        }
        // Any answer other than Yes stops without making letters.
        if (platform.message(SerialLetters::confirmQuestion(count), MsgButtons::YesNo, MsgIcon::Question,
                             SerialLetters::confirmTitle()) != MsgAnswer::Yes)
            return;
        SerialLetters::Result result;
        {
            // The inner scope limits the wait cursor to the engine run; the cursor is restored
            // before any message box appears.
            const WaitCursor wait;
            result = engine_.makeLetters(group_, rowValues(), markers());
        }
        if (!result.ok) {
            platform.message(result.message, MsgButtons::Ok, MsgIcon::Critical, SerialLetters::confirmTitle());
            return;
        }
        platform.message(SerialLetters::doneMessage(), MsgButtons::Ok, MsgIcon::Information,
                         SerialLetters::confirmTitle());
        // Disabled after success, so a second click cannot make the same letters again. Editing
        // any row turns it back on through textChanged when canSave allows.
        btnSave_->setEnabled(false);
    });
}

void frmSerienBrief::showFieldMenu(int row, const QPoint& globalPos)
{
    if (row < 1 || row > rowCount()) return;
    // Remembered for the menu's actions, which write into this row when an entry is chosen; popup
    // does not block.
    fieldMenuRow_ = row;
    mnuPopUp2_->popup(globalPos);
}

void frmSerienBrief::showGroupMenu(const QPoint& globalPos) { mnuPopUp_->popup(globalPos); }

bool frmSerienBrief::eventFilter(QObject* watched, QEvent* event)
{
    // The menu key (or Shift+F10) in a row's text box opens that row's field menu,
    // so the fields are reached without the mouse; a right click keeps the box's edit menu.
    if (event->type() == QEvent::ContextMenu) {
        auto* ce = static_cast<QContextMenuEvent*>(event);
        const QVariant row = watched->property(kRowProperty);
        if (ce->reason() == QContextMenuEvent::Keyboard && row.isValid() && watched->inherits("QLineEdit")) {
            showFieldMenu(row.toInt(), ce->globalPos());
            // Consumed, so the line edit's standard context menu does not open as well.
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        // The menus open on release of the right button; other buttons and events go to QDialog.
        if (me->button() == Qt::RightButton) {
            if (watched == lblTitel_) {
                showGroupMenu(me->globalPosition().toPoint());
                return true;
            }
            const QVariant row = watched->property(kRowProperty);
            // Only row labels open the field menu with the mouse. A release on a row's text box
            // falls through, so the box keeps its own edit menu.
            if (row.isValid() && watched->inherits("QLabel")) {
                showFieldMenu(row.toInt(), me->globalPosition().toPoint());
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmSerienBrief::keyPressEvent(QKeyEvent* e)
{
    // F1 opens the help at the keyword "Serienbrief". Other keys go to QDialog, where Enter
    // presses the default button btnSuchen and Escape rejects.
    if (e->key() == Qt::Key_F1) {
        ctx_.platform.showHelp(HelpCommand::Keyword, helpKeyword());
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace quorvan::letters
