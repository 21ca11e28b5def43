#pragma once

// The right half of the main window when it shows a record (Part of the
// master-data pane): the five panels Picture1(0) .. Picture1(4) with their
// controls bound by tag, loading a record, tracking the teacher's changes,
// checking and saving them, deleting the record, and the panels' own buttons.
// The pane places it, shows it for a node and follows its signals.

#include "core/NodeKey.h"
#include "masterdata/TagBinding.h"
#include "masterdata/gui/RecordPanels.h"
#include "print/PupilPanelSnapshot.h"

#include <QRect>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

namespace quorvan {
class AppContext;
}  // namespace quorvan

namespace quorvan::masterdata {

class RecordEditor : public QWidget {
    Q_OBJECT
public:
    RecordEditor(AppContext& ctx, QWidget* parent = nullptr);

    // Shows the panel of the node's table and loads its record, or empties it
    // for a new record. False when the record is no longer there (nothing shown).
    bool showRecord(const NodeKey& key);
    // The overview panel with the number of records of each category.
    void showOverview();
    // Hides every panel; the editor then shows no record.
    void hidePanels();

    // CurrentTable and CurrentKey: the record shown; no table while none is shown.
    const NodeKey& current() const { return current_; }
    // DataChanged: the shown panel holds changes that can be saved.
    bool dataChanged() const { return dataChanged_; }
    void setDataChanged(bool changed) { dataChanged_ = changed; }
    // Whether the save button takes the input as it stands.
    bool savable() const;

    // The save button: checks and saves the shown record. A refused or failed
    // save keeps the input (still changed).
    void save();
    // The delete button: deletes the shown record unless records depend on it.
    void deleteShown();
    // The class register of the class, refused while the panel holds unsaved
    // changes and for a class without lessons.
    void startClassRegister(int classId);
    // The index card of the pupil shown.
    void printIndexCard();

    // What the pupil panel shows now, for the index card; nothing while it
    // shows no pupil.
    std::optional<print::PupilPanelSnapshot> pupilPanel() const;

    // Takes the pupil picture's frame from Image1(1) as it is now.
    void capturePictureFrame();
    // The panels follow the editor's size.
    void resizePanels(const QSize& size);

Q_SIGNALS:
    // The input changed; the save button follows savable.
    void edited(bool savable);
    // Saving started (the save button is taken away until the next change).
    void saving();
    // A record has been saved; the tree is rebuilt after a new one.
    void saved(bool wasNew);
    // The shown record has been deleted.
    void deleted();
    // "Übersicht" until a record is loaded, then the table name of its panel.
    void helpKeywordChanged(const QString& keyword);
    // An overview button: the new-record node of the table.
    void newRecordRequested(const QString& table);

private:
    void buildPanels();
    void connectPanels();
    void preparePanel();
    bool loadControls();
    std::vector<BoundValue> collectBound() const;
    bool validate();
    void changed();
    void saveShownRecord();
    void emptyTextBoxes(bool all);
    void hourUp(int day);
    void hourDown(int day);
    void copyClassDates();
    void showPicture(const QString& fileName);
    void choosePicture();
    void openFirmEntry();
    int lessonSum() const;
    void chooseInBox(QComboBox* combo, int selectedId);

    AppContext& ctx_;
    QFrame* panels_[5] = {};
    TextBoxes txt_;
    ClassPanelUi cls_;
    PupilPanelUi pup_;
    FirmBoxes firm_;
    QLineEdit* occupationName_ = nullptr;
    OverviewPanelUi overview_;

    // The change stamp of its table each selection box was filled at.
    std::map<const QComboBox*, quint64> boxStamps_;

    NodeKey current_;
    bool dataChanged_ = false;
    bool loading_ = false;
    QRect pictureFrame_;
};

}  // namespace quorvan::masterdata
