/*
 * Shows one record at a time in one of four tag-bound panels (class, pupil, firm, occupation), or
 * an overview panel with record counts. It loads the record into the panel's controls, tracks the
 * teacher's edits, and checks, saves or deletes the record. loadControls and collectBound both
 * walk every child widget and map its tag property to a field of the current table, and the
 * widget's type decides how the value is read or written. Programmatic fills run with loading_
 * raised through scoped rollbacks, so changed() ignores them; user edits set dataChanged_ and
 * report savable(). save, delete and the panel buttons act on current_, which showRecord sets.
 */
#include "masterdata/gui/RecordEditor.h"

#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/gui/CommandGuard.h"
#include "core/gui/Gui.h"
#include "core/gui/Openers.h"
#include "masterdata/NavigationTree.h"
#include "masterdata/RecordRules.h"
#include "masterdata/gui/frmBetrieb.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

#include <algorithm>

namespace quorvan::masterdata {

namespace {

// The ID a selection box keeps with its chosen entry; 0 when nothing is chosen or
// the text in the firm box has been typed over.
int chosenId(const QComboBox* combo)
{
    const int i = combo->currentIndex();
    // An editable box whose text was typed over no longer matches its item's text, so no ID is
    // returned; e.g. item "A" chosen, then edited to "AB", gives 0.
    if (i < 0 || combo->itemText(i) != combo->currentText()) return 0;
    return combo->itemData(i).toInt();
}

// A picture file of the folder, found also when the letter case differs.
QString locateFile(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    // The exact name is tried first. Only when it is absent is the folder listed and each file
    // compared without case, and the first match wins.
    if (dir.exists(fileName)) return dir.filePath(fileName);
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    // An empty path makes showPicture clear the picture.
    return QString();
}

}  // namespace

RecordEditor::RecordEditor(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("RecordEditor"));
    // Order matters: the panels must exist before their dates are made type-over, before signals
    // are connected and before the picture frame is read from the picture label's geometry.
    buildPanels();
    typeOverDates(this);
    connectPanels();
    // Each of the four overview buttons asks for a new record of the category table at the same
    // index.
    for (int i = 0; i < 4; ++i)
        connect(overview_.buttons[i], &QPushButton::clicked, this,
                [this, i] { Q_EMIT newRecordRequested(categoryTables().at(i)); });
    // showPicture fits every picture into this frame; it is taken again whenever
    // capturePictureFrame is called.
    capturePictureFrame();
}

void RecordEditor::buildPanels()
{
    cls_ = buildClassPanel(this, txt_);
    pup_ = buildPupilPanel(this, txt_);
    panels_[0] = cls_.panel;
    panels_[1] = pup_.panel;
    panels_[2] = buildFirmPanel(this, txt_, &firm_);
    panels_[3] = buildOccupationPanel(this, txt_, &occupationName_);
    overview_ = buildOverviewPanel(this);
    panels_[kPanelOverview] = overview_.panel;
    for (auto* p : panels_) dropApostrophes(p);
}

void RecordEditor::connectPanels()
{
    // Only textEdited is connected, which Qt emits for user typing alone, so texts set by code
    // never mark the record changed.
    for (auto& [index, box] : txt_) connect(box, &QLineEdit::textEdited, this, &RecordEditor::changed);
    // activated fires only on a user's choice. Choosing a class also copies its first and last
    // days into the pupil's from/to dates before the change is reported.
    for (auto* combo : {pup_.klasse, pup_.betrieb, pup_.beruf})
        connect(combo, &QComboBox::activated, this, guarded(ctx_, [this, combo] {
                    if (combo == pup_.klasse) copyClassDates();
                    changed();
                }));
    // The firm box is editable; a typed name must count as an edit too, which activated alone
    // would miss.
    connect(pup_.betrieb->lineEdit(), &QLineEdit::textEdited, this, &RecordEditor::changed);
    // dateChanged also fires on programmatic setDate, which is why the loading code raises
    // loading_ around its fills.
    for (auto* date : {cls_.firstDay, cls_.lastDay, pup_.von, pup_.bis})
        connect(date, &QDateEdit::dateChanged, this, &RecordEditor::changed);
    // Six up/down pairs each step the lesson count of one day, by index into the hours boxes.
    for (int i = 0; i < 6; ++i) {
        connect(cls_.upDown[i], &UpDown::up, this, [this, i] { hourUp(i); });
        connect(cls_.upDown[i], &UpDown::down, this, [this, i] { hourDown(i); });
    }
    connect(pup_.btnVonBis, &QPushButton::clicked, this, guarded(ctx_, [this] {
                copyClassDates();
                // copyClassDates runs under loading_ and emits no edited signal, so the flag is
                // set directly and the copy still counts as unsaved.
                dataChanged_ = true;
            }));
    connect(pup_.btnN, &QPushButton::clicked, this, guarded(ctx_, [this] { openFirmEntry(); }));
    connect(pup_.btnBild, &QPushButton::clicked, this, guarded(ctx_, [this] { choosePicture(); }));
    connect(pup_.btnKarteikarte, &QPushButton::clicked, this, guarded(ctx_, [this] { printIndexCard(); }));
    // Not wrapped in guarded; startClassRegister runs its own command wrapper.
    connect(cls_.btnKlassenbuch, &QPushButton::clicked, this,
            [this] { startClassRegister(current_.idOrZero()); });
}

void RecordEditor::capturePictureFrame() { pictureFrame_ = pup_.picture->geometry(); }

void RecordEditor::resizePanels(const QSize& size)
{
    resize(size);
    for (auto* p : panels_) p->resize(size);
}

void RecordEditor::hidePanels()
{
    for (auto* p : panels_) p->hide();
    current_ = NodeKey();
}

void RecordEditor::showOverview()
{
    // Clearing the key means the editor shows no record while the overview is up.
    current_ = NodeKey();
    for (int i = 0; i < 4; ++i) {
        const QString& table = categoryTables().at(i);
        // Each button text is rebuilt from a fresh row count of its table every time the overview
        // is shown.
        overview_.buttons[i]->setText(overviewText(table, countRows(ctx_.db, table)));
    }
    panels_[kPanelOverview]->show();
}

bool RecordEditor::showRecord(const NodeKey& key)
{
    // Reset before the existence check, so a refused key leaves no stale changed flag.
    dataChanged_ = false;
    // A new-record key is never looked up. An existing id is checked because the record may no
    // longer be in the table, and then nothing is shown.
    if (!key.isNew() && !recordExists(ctx_.db, key.table, *key.id)) {
        current_ = NodeKey();
        return false;
    }
    current_ = key;
    // Other panels are not hidden here; that is left to hidePanels.
    panels_[panelOfTable(key.table)]->show();
    preparePanel();
    return true;
}

void RecordEditor::emptyTextBoxes(bool all)
{
    for (auto& [index, box] : txt_)
        if (all || (index != 18 && index != 19)) showText(box, QString());
}

void RecordEditor::preparePanel()
{
    {
        // The rollback holds loading_ for this block only, so the resets and fills below emit no
        // edited signal, and the old value returns on leaving it.
        const QScopedValueRollback<bool> loading(loading_, true);
        emptyTextBoxes(false);
        for (auto* combo : {pup_.klasse, pup_.betrieb, pup_.beruf}) {
            // Index -1 clears the choice, and the empty edit text also removes a typed firm name.
            combo->setCurrentIndex(-1);
            if (combo->isEditable()) combo->setEditText(QString());
        }
        if (!current_.isNew()) {
            loadControls();
        } else if (current_.isTable(Tables::Klasse)) {
            // A new class starts with today as both first and last day.
            cls_.firstDay->setDate(ctx_.today());
            cls_.lastDay->setDate(ctx_.today());
        } else if (current_.isTable(Tables::Schueler)) {
            // Choosing ID 0 through chooseInBox refills any stale list before choosing; the
            // pupil's dates are then copied from the class that ends up chosen.
            for (auto* combo : {pup_.klasse, pup_.betrieb, pup_.beruf}) chooseInBox(combo, 0);
            copyClassDates();
            showPicture(QString());
            pup_.birthday->clear();
        }
    }
    // Whatever the fills did, a freshly prepared panel holds no unsaved changes.
    dataChanged_ = false;
    auto& op = ctx_.service<Openers>();
    // A button whose opener is not registered is disabled rather than doing nothing on click.
    cls_.btnKlassenbuch->setEnabled(bool(op.classRegister));
    pup_.btnKarteikarte->setEnabled(bool(op.indexCard));
}

bool RecordEditor::loadControls()
{
    // The help keyword is emitted even when the read fails; the controls then stay as preparePanel
    // emptied them.
    const auto values = loadRecordValues(ctx_, current_.table, current_.idOrZero());
    Q_EMIT helpKeywordChanged(current_.table);
    if (!values) return false;
    const QScopedValueRollback<bool> loading(loading_, true);
    for (QWidget* w : findChildren<QWidget*>()) {
        // Every child widget of every panel is tried; only those whose tag maps to a field of the
        // current table take part.
        const QString field = boundField(w->property(kTagProperty).toString(), current_.table);
        if (field.isEmpty()) continue;
        // Values are looked up by the field name in lower case.
        const QVariant v = values->value(field.toLower());
        if (auto* date = qobject_cast<QDateEdit*>(w)) {
            const bool known = v.canConvert<QDateTime>() && v.toDateTime().isValid();
            // A missing or invalid stored date shows today instead of a blank control.
            date->setDate(known ? v.toDate() : ctx_.today());
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // The box is refilled first if its table changed, then the stored ID is chosen.
            chooseInBox(combo, v.toInt());
        } else if (qobject_cast<QLabel*>(w)) {
            // Any bound label is treated as the pupil picture and given the stored file name.
            showPicture(v.toString());
        } else if (auto* box = qobject_cast<QLineEdit*>(w)) {
            const bool birthday = field.compare(QLatin1String("Geburtsdatum"), Qt::CaseInsensitive) == 0;
            // A field named Geburtsdatum is formatted as a birth date, every other bound box as
            // plain text.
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

std::vector<BoundValue> RecordEditor::collectBound() const
{
    std::vector<BoundValue> values;
    for (QWidget* w : findChildren<QWidget*>()) {
        BoundValue b;
        // Mirrors loadControls: the same tag-to-field mapping picks the widgets, and the widget
        // type sets the kind.
        b.field = boundField(w->property(kTagProperty).toString(), current_.table);
        if (b.field.isEmpty()) continue;
        if (auto* date = qobject_cast<QDateEdit*>(w)) {
            b.kind = BindKind::Date;
            b.date = date->date();
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            b.kind = BindKind::Selection;
            b.text = combo->currentText();
            b.selectionTable = combo->property(kTableProperty).toString();
            // Both the shown text and the ID go along; when the text was typed over, the ID is 0
            // and only the text describes the choice.
            b.selectedId = chosenId(combo);
        } else if (qobject_cast<QLabel*>(w)) {
            b.kind = BindKind::Picture;
            // The picture is saved by the file name kept in pictureFile, not from the label's
            // pixmap.
            b.text = pup_.pictureFile->text();
        } else if (auto* box = qobject_cast<QLineEdit*>(w)) {
            const bool birthday = b.field.compare(QLatin1String("Geburtsdatum"), Qt::CaseInsensitive) == 0;
            b.kind = birthday ? BindKind::BirthDate : BindKind::Text;
            b.text = box->text();
        } else {
            // Tagged widgets of other types are left out.
            continue;
        }
        values.push_back(b);
    }
    return values;
}

void RecordEditor::chooseInBox(QComboBox* combo, int selectedId)
{
    // A box is filled from its table once, and again only after the table has
    // changed (a class, firm or occupation saved, deleted, imported, undone).
    const QString table = combo->property(kTableProperty).toString();
    const quint64 stamp = ctx_.db.changeStamp(QStringLiteral("t_") + table);
    // The reference creates the box's map entry on first use, and the stamp is then updated in
    // place.
    quint64& filledAt = boxStamps_[combo];
    if (filledAt != stamp) {
        fillComboEntries(combo, ctx_.db, ctx_.scrambler, table);
        filledAt = stamp;
    }
    chooseComboEntry(combo, selectedId);
}

int RecordEditor::lessonSum() const
{
    int sum = 0;
    // Text that is not a number counts as 0 through toInt; e.g. boxes 5, 5, 5, 5, 5 and an empty
    // one sum to 25.
    for (auto* box : cls_.hours) sum += box->text().toInt();
    return sum;
}

bool RecordEditor::savable() const
{
    if (current_.isTable(Tables::Klasse)) return namedRecordSavable(cls_.name->text());
    if (current_.isTable(Tables::Schueler))
        return pupilSavable(pup_.name->text(), pup_.firstName->text(), pup_.mw->text(),
                            pup_.klasse->currentIndex() >= 0, pup_.beruf->currentIndex() >= 0,
                            pup_.betrieb->currentText());
    if (current_.isTable(Tables::Betrieb)) return namedRecordSavable(firm_.name->text());
    if (current_.isTable(Tables::Beruf)) return namedRecordSavable(occupationName_->text());
    // With no record shown, or the overview up, nothing is savable.
    return false;
}

void RecordEditor::changed()
{
    // Edits made while loading_ is set are ignored entirely: no flag is set and nothing is
    // emitted.
    if (loading_) return;
    dataChanged_ = true;
    Q_EMIT edited(savable());
}

bool RecordEditor::validate()
{
    QStringList messages;
    if (current_.isTable(Tables::Klasse)) {
        // Class checks get both dates and the week's lesson total. Every message returned is shown
        // in turn.
        messages = classValidation(cls_.firstDay->date(), cls_.lastDay->date(), lessonSum());
    } else if (current_.isTable(Tables::Schueler)) {
        const QString m = pupilValidation(pup_.von->date(), pup_.bis->date());
        if (!m.isEmpty()) messages << m;
    }
    for (const auto& m : messages) ctx_.platform.message(m, MsgButtons::Ok, MsgIcon::Information, kSaveTitle);
    // True only when no check produced a message.
    return messages.isEmpty();
}

void RecordEditor::save()
{
    runCommand(ctx_, [this] { saveShownRecord(); });
}

void RecordEditor::saveShownRecord()
{
    // No table means no record is shown (overview or hidden), so there is nothing to save.
    if (current_.table.isEmpty()) return;
    // Reached through the unsaved-changes question the input may be one the save
    // button would not take (a blank name, m/w neither m nor w): refuse it, keep it.
    if (!savable()) {
        ctx_.platform.message(kMsgIncomplete, MsgButtons::Ok, MsgIcon::Information, kSaveTitle);
        return;
    }
    // Emitted before validation, so a failed check still takes the save button away until the next
    // edit.
    Q_EMIT saving();
    if (!validate()) return;
    // Read before savePanel, so saved() reports whether the record was new when the save started.
    const bool isNew = current_.isNew();
    const SaveOutcome outcome = savePanel(ctx_, current_.table, current_.id, collectBound());
    // A refused or failed save keeps the input on screen and still counts as changed.
    if (outcome.status != SaveStatus::Saved) return;
    dataChanged_ = false;
    // After a new record is saved, all boxes are emptied, postcode and town included.
    if (isNew) emptyTextBoxes(true);
    Q_EMIT saved(isNew);
}

void RecordEditor::deleteShown()
{
    // The id is taken before the command runs and is captured by reference in it.
    const int id = current_.idOrZero();
    runCommand(ctx_, [&] {
        // A non-empty refusal text is shown instead of deleting; an empty one lets the deletion go
        // ahead.
        const QString refusal = deleteRefusal(ctx_.db, current_.table, id);
        if (!refusal.isEmpty()) {
            ctx_.platform.message(refusal, MsgButtons::Ok, MsgIcon::Information, kDeleteRefusedTitle);
            return;
        }
        deleteRecord(ctx_, current_.table, id);
        dataChanged_ = false;  // the record is gone; nothing left to save
        Q_EMIT deleted();
    });
}

void RecordEditor::hourUp(int day)
{
    QLineEdit* box = cls_.hours[day];
    const int value = box->text().toInt();
    // From 8 upward each step asks first; e.g. 8 to 9 needs a Yes, while 7 to 8 does not.
    if (value > 7 &&
        ctx_.platform.message(
            QStringLiteral("Sind Sie sicher, mehr als 8 Stunden Regelschulzeit für diesen Tag einzutragen?"),
            MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Daten OK?")) == MsgAnswer::No)
        return;
    showText(box, QString::number(value + 1));
    changed();
}

void RecordEditor::hourDown(int day)
{
    QLineEdit* box = cls_.hours[day];
    const int value = box->text().toInt();
    // The count never goes below 0; at 0 a click changes nothing and marks nothing changed.
    if (value < 1) return;
    box->setText(QString::number(value - 1));
    changed();
}

void RecordEditor::copyClassDates()
{
    // Uses the class chosen in the pupil's class box; when no dates come back, the pupil's dates
    // are left untouched.
    const auto dates = classDates(ctx_.db, chosenId(pup_.klasse));
    if (!dates) return;
    const QDate dayZero(1899, 12, 30);
    // The setDate calls below raise dateChanged, and this keeps them from counting as edits.
    const QScopedValueRollback<bool> loading(loading_, true);
    // Each date is copied only if it is valid and later than 30 December 1899; dates on or before
    // that day leave the pupil's date as it was.
    if (dates->first.isValid() && dates->first > dayZero) pup_.von->setDate(dates->first);
    if (dates->second.isValid() && dates->second > dayZero) pup_.bis->setDate(dates->second);
}

void RecordEditor::showPicture(const QString& fileName)
{
    // The name is kept even when no picture can be read, so it is saved back unchanged.
    pup_.pictureFile->setText(fileName);
    const QString path =
        fileName.trimmed().isEmpty() ? QString() : locateFile(ctx_.folder(QStringLiteral("Bilder")), fileName);
    QImageReader reader(path);
    const QImage image = path.isEmpty() ? QImage() : reader.read();
    // No image, or a frame without area, clears the label and gives it the full frame again.
    if (image.isNull() || pictureFrame_.width() <= 0 || pictureFrame_.height() <= 0) {
        pup_.picture->clear();
        pup_.picture->setGeometry(pictureFrame_);
        return;
    }
    const double w = image.width(), h = image.height();
    // The larger ratio fits the picture inside the frame with its shape kept, enlarging small ones
    // too; e.g. a 400×300 image in a 200×200 frame gives r = 2, a 200×150 label, placed 25 pixels
    // down.
    const double r = std::max(h / pictureFrame_.height(), w / pictureFrame_.width());
    const QSize size(int(w / r + 0.5), int(h / r + 0.5));
    pup_.picture->setGeometry(QRect(pictureFrame_.left() + (pictureFrame_.width() - size.width()) / 2,
                                    pictureFrame_.top() + (pictureFrame_.height() - size.height()) / 2, size.width(),
                                    size.height()));
    pup_.picture->setPixmap(QPixmap::fromImage(image));
}

void RecordEditor::choosePicture()
{
    const QString file = ctx_.platform.askOpenFile(
        QStringLiteral("Bild zuordnen"), ctx_.folder(QStringLiteral("Bilder")),
        QStringLiteral("Unterstützte Bilddateien (*.JPG *.BMP *.GIF)|*.JPG;*.BMP;*.GIF"));
    if (file.isEmpty()) return;
    // Only the file name is kept, and showPicture looks it up again in the Bilder folder.
    showPicture(fileNameOfPath(file));
    changed();
}

void RecordEditor::openFirmEntry()
{
    // FirmNameHandOver: the dialog starts from the typed name and leaves the name it saved.
    ctx_.handOver.firmNameHandOver = pup_.betrieb->currentText();
    {
        // exec returns only when the dialog closes; the block then ends and destroys the dialog
        // before the box is updated.
        frmBetrieb dialog(ctx_, window());
        dialog.exec();
    }
    {
        const QScopedValueRollback<bool> loading(loading_, true);
        // The name left by the dialog replaces the typed one; the change is then marked directly,
        // without emitting edited.
        pup_.betrieb->setEditText(ctx_.handOver.firmNameHandOver);
    }
    dataChanged_ = true;
}

void RecordEditor::printIndexCard()
{
    auto& op = ctx_.service<Openers>();
    // A pupil's id is passed; any other table passes 0.
    if (op.indexCard) op.indexCard(current_.isTable(Tables::Schueler) ? current_.idOrZero() : 0);
}

void RecordEditor::startClassRegister(int classId)
{
    // Ids of 0 or less, as a new class has, do nothing.
    if (classId <= 0) return;
    // The lesson check below reads the stored lessons, not those on the panel, so unsaved input
    // must be saved first.
    if (dataChanged_) {
        ctx_.platform.message(QStringLiteral("Bitte zuerst Daten speichern."), MsgButtons::Ok, MsgIcon::Information,
                              kSaveTitle);
        return;
    }
    runCommand(ctx_, [&] {
        if (classLessonSum(ctx_.db, classId) > 0) {
            auto& op = ctx_.service<Openers>();
            if (op.classRegister) op.classRegister(classId);
        } else {
            ctx_.platform.message(QStringLiteral("Es kann kein Klassenbuch gezeigt werden, da keine Unterrichtsstunden "
                                                 "für MO bis SA gespeichert wurden."),
                                  MsgButtons::Ok, MsgIcon::Information);
        }
    });
}

std::optional<print::PupilPanelSnapshot> RecordEditor::pupilPanel() const
{
    if (!current_.isTable(Tables::Schueler)) return std::nullopt;
    print::PupilPanelSnapshot s;
    s.pupilId = current_.idOrZero();
    s.name = pup_.name->text();
    s.firstName = pup_.firstName->text();
    s.className = pup_.klasse->currentText();
    s.firmName = pup_.betrieb->currentText();
    s.occupationName = pup_.beruf->currentText();
    s.birthday = pup_.birthday->text();
    s.from = pup_.von->date();
    s.to = pup_.bis->date();
    // A missing box gives an empty string instead of throwing.
    auto text = [this](int i) {
        const auto it = txt_.find(i);
        return it == txt_.end() ? QString() : it->second->text();
    };
    // Boxes 14 to 19 hold the pupil's e-mail, mobile, phone, street, postcode and town, in this
    // order.
    s.email = text(14);
    s.mobile = text(15);
    s.phone = text(16);
    s.street = text(17);
    s.postcode = text(18);
    s.town = text(19);
    s.pictureFile = pup_.pictureFile->text();
    return s;
}

}  // namespace quorvan::masterdata
