// The record panels of the pane: preparing and loading them from the row of
// CurrentTable/CurrentKey through the controls' tags, tracking changes, and
// the save, delete and panel commands.

#include "MasterDataPane.h"

#include "AppContext.h"
#include "CommandGuard.h"
#include "DataAccess.h"
#include "FrmBetrieb.h"
#include "Gui.h"
#include "NavigationTree.h"
#include "Openers.h"
#include "RecordRules.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>

#include <algorithm>

namespace quorvan::masterdata {

namespace {

bool isTable(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The ID a selection box keeps with its chosen entry; 0 when nothing is chosen or
// the text in the firm box has been typed over.
int chosenId(const QComboBox* combo)
{
    const int i = combo->currentIndex();
    // The ID counts only while the box text equals the chosen entry. Choosing "Firm A" with ID 12
    // and then typing "Firm" gives 0.
    if (i < 0 || combo->itemText(i) != combo->currentText()) return 0;
    return combo->itemData(i).toInt();
}

// A picture file of the folder, found also when the letter case differs.
QString locateFile(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    // The exact name is tried first; the case-insensitive scan returns the entry's real spelling,
    // and an empty string when nothing matches.
    if (dir.exists(fileName)) return dir.filePath(fileName);
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return QString();
}

}  // namespace

void MasterDataPane::buildPanels()
{
    cls_ = buildClassPanel(this, txt_);
    pup_ = buildPupilPanel(this, txt_);
    // Slots 0 to 3 hold the class, pupil, firm and occupation panels; kPanelOverview holds the
    // overview.
    panels_[0] = cls_.panel;
    panels_[1] = pup_.panel;
    panels_[2] = buildFirmPanel(this, txt_, &firm_);
    panels_[3] = buildOccupationPanel(this, txt_, &occupationName_);
    overview_ = buildOverviewPanel(this);
    panels_[kPanelOverview] = overview_.panel;
    for (auto* p : panels_) dropApostrophes(p);
}

void MasterDataPane::connectPanels()
{
    // textEdited fires only for user typing, so text set by code never counts as a change.
    for (auto& [index, box] : txt_) connect(box, &QLineEdit::textEdited, this, &MasterDataPane::edited);
    for (auto* combo : {pup_.klasse, pup_.betrieb, pup_.beruf})
        connect(combo, &QComboBox::activated, this, guarded(ctx_, [this, combo] {
                    if (combo == pup_.klasse) copyClassDates();
                    edited();
                }));
    // Typing over the firm name counts as a change, and chosenId then yields 0 for the firm box.
    connect(pup_.betrieb->lineEdit(), &QLineEdit::textEdited, this, &MasterDataPane::edited);
    for (auto* date : {cls_.firstDay, cls_.lastDay, pup_.von, pup_.bis})
        connect(date, &QDateEdit::dateChanged, this, &MasterDataPane::edited);
    for (int i = 0; i < 6; ++i) {
        connect(cls_.upDown[i], &UpDown::up, this, [this, i] { hourUp(i); });
        connect(cls_.upDown[i], &UpDown::down, this, [this, i] { hourDown(i); });
    }
    connect(pup_.btnVonBis, &QPushButton::clicked, this, guarded(ctx_, [this] {
                copyClassDates();
                // Marks the change without calling edited(), so the save button keeps its state.
                dataChanged_ = true;
            }));
    connect(pup_.btnN, &QPushButton::clicked, this, guarded(ctx_, [this] { openFirmEntry(); }));
    connect(pup_.btnBild, &QPushButton::clicked, this, guarded(ctx_, [this] { choosePicture(); }));
    connect(pup_.btnKarteikarte, &QPushButton::clicked, this, guarded(ctx_, [this] { printIndexCard(); }));
    // Uses currentKey_, the shown class, where the menu entry uses menuKey_.
    connect(cls_.btnKlassenbuch, &QPushButton::clicked, this, [this] { startClassRegister(currentKey_); });
}

void MasterDataPane::emptyTextBoxes(bool all)
{
    for (auto& [index, box] : txt_)
        if (all || (index != 18 && index != 19)) showText(box, QString());
}

void MasterDataPane::preparePanel()
{
    {
        // Held through the resets and loads, so none of them counts as an edit; it is restored
        // before dataChanged_ is cleared.
        const QScopedValueRollback<bool> loading(loading_, true);
        emptyTextBoxes(false);
        for (auto* combo : {pup_.klasse, pup_.betrieb, pup_.beruf}) {
            combo->setCurrentIndex(-1);
            if (combo->isEditable()) combo->setEditText(QString());
        }
        // A key containing "Neu" means a record not yet saved: no delete button, defaults instead
        // of a load.
        if (!currentKey_.contains(QLatin1String("Neu"))) {
            btnDelete_->show();
            btnDelete_->setEnabled(true);
            loadControls();
        } else {
            btnDelete_->hide();
            if (isTable(currentTable_, Tables::Klasse)) {
                cls_.firstDay->setDate(ctx_.today());
                cls_.lastDay->setDate(ctx_.today());
            } else if (isTable(currentTable_, Tables::Schueler)) {
                fillCombo(pup_.klasse, ctx_.db, ctx_.scrambler, Tables::Klasse, 0);
                fillCombo(pup_.betrieb, ctx_.db, ctx_.scrambler, Tables::Betrieb, 0);
                fillCombo(pup_.beruf, ctx_.db, ctx_.scrambler, Tables::Beruf, 0);
                copyClassDates();
                showPicture(QString());
                pup_.birthday->clear();
            }
        }
    }
    // loadControls' result is ignored, so a failed load still leaves the panel marked as
    // unchanged.
    dataChanged_ = false;
    refreshPanelButtons();
}

void MasterDataPane::refreshPanelButtons()
{
    auto& op = ctx_.service<Openers>();
    cls_.btnKlassenbuch->setEnabled(bool(op.classRegister));
    pup_.btnKarteikarte->setEnabled(bool(op.indexCard));
}

bool MasterDataPane::loadControls()
{
    const auto values = loadRecordValues(ctx_, currentTable_, currentKey_.toInt());
    setHelpKeyword(currentTable_);
    // The help keyword is set even when no record is found; the controls then keep what
    // preparePanel emptied.
    if (!values) return false;
    const QScopedValueRollback<bool> loading(loading_, true);
    // Every child widget whose tag maps to a field of the current table is bound, and its value is
    // looked up by the lower-cased field name.
    for (QWidget* w : findChildren<QWidget*>()) {
        const QString field = boundField(w->property(kTagProperty).toString(), currentTable_);
        if (field.isEmpty()) continue;
        const QVariant v = values->value(field.toLower());
        if (auto* date = qobject_cast<QDateEdit*>(w)) {
            const bool known = v.canConvert<QDateTime>() && v.toDateTime().isValid();
            // A missing or invalid date shows today.
            date->setDate(known ? v.toDate() : ctx_.today());
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // Each box is refilled from its own table (kTableProperty) with the stored ID chosen.
            fillCombo(combo, ctx_.db, ctx_.scrambler, combo->property(kTableProperty).toString(), v.toInt());
        } else if (qobject_cast<QLabel*>(w)) {
            // Any bound label is treated as the picture.
            showPicture(v.toString());
        } else if (auto* box = qobject_cast<QLineEdit*>(w)) {
            const bool birthday = field.compare(QLatin1String("Geburtsdatum"), Qt::CaseInsensitive) == 0;
            QString text = shownText(*values, field, birthday ? BindKind::BirthDate : BindKind::Text);
            // An absent lesson count is no lessons: the hour box shows 0, so that it
            // is stored as a number again.
            if (text.isEmpty() && std::find(std::begin(cls_.hours), std::end(cls_.hours), box) != std::end(cls_.hours))
                text = QStringLiteral("0");
            showText(box, text);
        }
    }
    dataChanged_ = false;
    return true;
}

std::vector<BoundValue> MasterDataPane::collectBound() const
{
    std::vector<BoundValue> values;
    // Uses the same walk and field mapping as loadControls. The picture's value is the text of
    // pictureFile, not the label's, and other widget types are skipped.
    for (QWidget* w : findChildren<QWidget*>()) {
        BoundValue b;
        b.field = boundField(w->property(kTagProperty).toString(), currentTable_);
        if (b.field.isEmpty()) continue;
        if (auto* date = qobject_cast<QDateEdit*>(w)) {
            b.kind = BindKind::Date;
            b.date = date->date();
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            b.kind = BindKind::Selection;
            b.text = combo->currentText();
            b.selectionTable = combo->property(kTableProperty).toString();
            b.selectedId = chosenId(combo);
        } else if (qobject_cast<QLabel*>(w)) {
            b.kind = BindKind::Picture;
            b.text = pup_.pictureFile->text();
        } else if (auto* box = qobject_cast<QLineEdit*>(w)) {
            const bool birthday = b.field.compare(QLatin1String("Geburtsdatum"), Qt::CaseInsensitive) == 0;
            b.kind = birthday ? BindKind::BirthDate : BindKind::Text;
            b.text = box->text();
        } else {
            continue;
        }
        values.push_back(b);
    }
    return values;
}

int MasterDataPane::lessonSum() const
{
    int sum = 0;
    // Text that is not a number adds 0: "3", "x" and "2" sum to 5.
    for (auto* box : cls_.hours) sum += box->text().toInt();
    return sum;
}

bool MasterDataPane::savable() const
{
    if (isTable(currentTable_, Tables::Klasse)) return namedRecordSavable(cls_.name->text());
    if (isTable(currentTable_, Tables::Schueler))
        return pupilSavable(pup_.name->text(), pup_.firstName->text(), pup_.mw->text(),
                            pup_.klasse->currentIndex() >= 0, pup_.beruf->currentIndex() >= 0,
                            pup_.betrieb->currentText());
    if (isTable(currentTable_, Tables::Betrieb)) return namedRecordSavable(firm_.name->text());
    if (isTable(currentTable_, Tables::Beruf)) return namedRecordSavable(occupationName_->text());
    // Tables other than these four are never savable.
    return false;
}

void MasterDataPane::edited()
{
    if (loading_) return;
    dataChanged_ = true;
    // Recomputed on every edit, so the button follows the input.
    btnSave_->setEnabled(savable());
}

bool MasterDataPane::validate()
{
    QStringList messages;
    if (isTable(currentTable_, Tables::Klasse)) {
        messages = classValidation(cls_.firstDay->date(), cls_.lastDay->date(), lessonSum());
    } else if (isTable(currentTable_, Tables::Schueler)) {
        const QString m = pupilValidation(pup_.von->date(), pup_.bis->date());
        if (!m.isEmpty()) messages << m;
    }
    for (const auto& m : messages) ctx_.platform.message(m, MsgButtons::Ok, MsgIcon::Information, kSaveTitle);
    // Every message is shown; the save goes on only when there was none.
    return messages.isEmpty();
}

void MasterDataPane::saveShown()
{
    runCommand(ctx_, [this] { saveShownRecord(); });
}

void MasterDataPane::saveShownRecord()
{
    if (currentTable_.isEmpty()) return;
    // Reached through the unsaved-changes question the input may be one the save
    // button would not take (a blank name, m/w neither m nor w): refuse it, keep it.
    if (!savable()) {
        ctx_.platform.message(kMsgIncomplete, MsgButtons::Ok, MsgIcon::Information, kSaveTitle);
        return;
    }
    // Disabled before validation; a failed validation leaves it disabled until the next edit.
    btnSave_->setEnabled(false);
    if (!validate()) return;
    // Taken before savePanel runs. Only the save of a record not yet saved clears all boxes and
    // rebuilds the tree.
    const bool isNew = currentKey_.contains(QLatin1String("Neu"));
    const SaveOutcome outcome = savePanel(ctx_, currentTable_, currentKey_, collectBound());
    // A refused or failed save keeps the input on screen and still counts as changed.
    if (outcome.status != SaveStatus::Saved) return;
    dataChanged_ = false;
    if (isNew) {
        emptyTextBoxes(true);
        rebuildTree();
    }
}

void MasterDataPane::deleteShown()
{
    btnDelete_->setEnabled(false);
    // A key such as "Neu" gives 0.
    const int id = currentKey_.toInt();
    runCommand(ctx_, [&] {
        const QString refusal = deleteRefusal(ctx_.db, currentTable_, id);
        if (!refusal.isEmpty()) {
            ctx_.platform.message(refusal, MsgButtons::Ok, MsgIcon::Information, kDeleteRefusedTitle);
            return;
        }
        deleteRecord(ctx_, currentTable_, id);
        dataChanged_ = false;  // the record is gone; nothing left to save
        rebuildTree();
    });
}

void MasterDataPane::hourUp(int day)
{
    QLineEdit* box = cls_.hours[day];
    const int value = box->text().toInt();
    // The question comes only from 8 upward: 7 to 8 passes, 8 to 9 asks, and No keeps 8.
    if (value > 7 &&
        ctx_.platform.message(
            QStringLiteral("Sind Sie sicher, mehr als 8 Stunden Regelschulzeit für diesen Tag einzutragen?"),
            MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Daten OK?")) == MsgAnswer::No)
        return;
    showText(box, QString::number(value + 1));
    edited();
}

void MasterDataPane::hourDown(int day)
{
    QLineEdit* box = cls_.hours[day];
    const int value = box->text().toInt();
    // The count never goes below 0.
    if (value < 1) return;
    box->setText(QString::number(value - 1));
    edited();
}

void MasterDataPane::copyClassDates()
{
    // No chosen class gives ID 0.
    const auto dates = classDates(ctx_.db, chosenId(pup_.klasse));
    if (!dates) return;
    // Dates not after this day count as empty and leave the boxes as they are.
    const QDate dayZero(1899, 12, 30);
    // Held so that the date changes do not mark the record as edited; callers decide that.
    const QScopedValueRollback<bool> loading(loading_, true);
    if (dates->first.isValid() && dates->first > dayZero) pup_.von->setDate(dates->first);
    if (dates->second.isValid() && dates->second > dayZero) pup_.bis->setDate(dates->second);
}

void MasterDataPane::showPicture(const QString& fileName)
{
    pup_.pictureFile->setText(fileName);
    // A blank name gives an empty path, and nothing is read.
    const QString path = fileName.trimmed().isEmpty() ? QString() : locateFile(ctx_.folder(QStringLiteral("Bilder")), fileName);
    QImageReader reader(path);
    const QImage image = path.isEmpty() ? QImage() : reader.read();
    // With no image or an empty frame, the label is emptied and reset to the whole frame.
    if (image.isNull() || pictureFrame_.width() <= 0 || pictureFrame_.height() <= 0) {
        pup_.picture->clear();
        pup_.picture->setGeometry(pictureFrame_);
        return;
    }
    const double w = image.width(), h = image.height();
    // r is the larger of the two ratios, so the image fits the frame and keeps its proportions. A
    // 542x209 image in the 271x209 frame gives r = 2, a size of 271x105 and a top offset of
    // (209-105)/2 = 52.
    const double r = std::max(h / pictureFrame_.height(), w / pictureFrame_.width());
    const QSize size(int(w / r + 0.5), int(h / r + 0.5));
    pup_.picture->setGeometry(QRect(pictureFrame_.left() + (pictureFrame_.width() - size.width()) / 2,
                                    pictureFrame_.top() + (pictureFrame_.height() - size.height()) / 2, size.width(),
                                    size.height()));
    pup_.picture->setPixmap(QPixmap::fromImage(image));
}

void MasterDataPane::choosePicture()
{
    const QString file = ctx_.platform.askOpenFile(
        QStringLiteral("Bild zuordnen"), ctx_.folder(QStringLiteral("Bilder")),
        QStringLiteral("Unterstützte Bilddateien (*.JPG *.BMP *.GIF)|*.JPG;*.BMP;*.GIF"));
    if (file.isEmpty()) return;
    // Only the file name is kept; the picture is looked up in the Bilder folder.
    showPicture(fileNameOfPath(file));
    edited();
}

void MasterDataPane::openFirmEntry()
{
    // The firm name goes to the dialog through handOver and comes back the same way; whatever is
    // left there becomes the box text.
    ctx_.handOver.firmNameHandOver = pup_.betrieb->currentText();
    {
        FrmBetrieb dialog(ctx_, window());
        dialog.exec();
    }
    {
        const QScopedValueRollback<bool> loading(loading_, true);
        pup_.betrieb->setEditText(ctx_.handOver.firmNameHandOver);
    }
    // Marked as changed however the dialog was closed.
    dataChanged_ = true;
}

void MasterDataPane::printIndexCard()
{
    auto& op = ctx_.service<Openers>();
    ctx_.handOver.karteikartePupilKey = currentKey_;
    if (op.indexCard) op.indexCard();
}

void MasterDataPane::startClassRegister(const QString& key)
{
    bool numeric = false;
    const int id = key.trimmed().toInt(&numeric);
    // A key that is not a number, such as "Neu", opens nothing.
    if (!numeric) return;
    ctx_.handOver.selectedClassId = id;
    // Checked after selectedClassId has been set, so a refusal still leaves it set.
    if (dataChanged_) {
        ctx_.platform.message(QStringLiteral("Bitte zuerst Daten speichern."), MsgButtons::Ok, MsgIcon::Information,
                              kSaveTitle);
        return;
    }
    runCommand(ctx_, [&] {
        // Only a class with stored lessons opens the class register.
        if (classLessonSum(ctx_.db, id) > 0) {
            auto& op = ctx_.service<Openers>();
            if (op.classRegister) op.classRegister();
        } else {
            ctx_.platform.message(QStringLiteral("Es kann kein Klassenbuch gezeigt werden, da keine Unterrichtsstunden "
                                                 "für MO bis SA gespeichert wurden."),
                                  MsgButtons::Ok, MsgIcon::Information);
        }
    });
}

}  // namespace quorvan::masterdata
