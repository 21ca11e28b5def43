#pragma once

// The content of the main window: the navigation tree TV on the left and the
// right half with the heading, the record list LV, the record panels
// Picture1(0) .. Picture1(4) and the tool buttons btnSave, btnDelete (and the
// print button of the list). The main window places the pane below its menu
// bar, forwards its commands to it and applies its resize rule through it.

#include "RecordPanels.h"
#include "TagBinding.h"

#include <QRect>
#include <QWidget>

#include <vector>

class QLabel;
class QMenu;
class QAction;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorvan {
class AppContext;
}

namespace quorvan::masterdata {

class NavTree;

class MasterDataPane : public QWidget {
    Q_OBJECT
public:
    MasterDataPane(AppContext& ctx, QWidget* parent = nullptr);
    ~MasterDataPane() override;

    // Design size of the pane (the main window's client area below the menu bar).
    static QSize designSize();

    // RebuildTree: fills the tree from the database and shows the overview.
    void rebuildTree();
    // The shown panel holds changes that can be saved.
    bool dataChanged() const { return dataChanged_; }
    // Saves the shown record as the save button does.
    void saveShown();
    // Stores the column widths and order of the list, when one has been shown.
    void storeListLayout();
    // "Übersicht" until a record is loaded, then the table name of its panel.
    QString helpKeyword() const { return helpKeyword_; }
    // The resize rule of the main window: dW, dH in pixels beyond the design size.
    // The pane itself grows by the same amounts.
    void applyResize(int dW, int dH);
    // "Neue Klasse" ... : opens the new-record node of the table's category.
    void newRecord(const QString& table);
    // "&Spalten auf Standardbreite".
    void resetColumnWidths();
    // Whether "&Spalten auf Standardbreite" applies (a list is shown).
    bool columnResetEnabled() const { return columnResetEnabled_; }
    // Takes the pupil picture's frame from Image1(1) as it is now.
    void capturePictureFrame();

    // State the other windows read.
    const QString& currentTable() const { return currentTable_; }
    const QString& currentKey() const { return currentKey_; }
    NavTree* tree() const { return tv_; }
    QTreeWidget* listView() const { return lv_; }

    // The context menu the tree shows for the node, with the hand-over values
    // set; nullptr where the node has none.
    QMenu* contextMenuFor(QTreeWidgetItem* item);

Q_SIGNALS:
    void helpKeywordChanged(const QString& keyword);
    void columnResetEnabledChanged(bool enabled);

private:
    // Tree
    // False when the node could not be opened (its error has been shown).
    bool nodeClick(QTreeWidgetItem* item);
    void onContextRequested(QTreeWidgetItem* item, const QPoint& globalPos);
    static bool offersContextMenu(const QTreeWidgetItem* item);
    void showOverview();
    void setColumnResetEnabled(bool on);
    void hideRightHalf();
    QTreeWidgetItem* categoryItem(int index) const;

    // Panels
    void buildPanels();
    void connectPanels();
    void preparePanel();
    bool loadControls();
    std::vector<BoundValue> collectBound() const;
    bool validate();
    bool savable() const;
    void edited();
    void saveShownRecord();
    void deleteShown();
    void emptyTextBoxes(bool all);
    void hourUp(int day);
    void hourDown(int day);
    void copyClassDates();
    void showPicture(const QString& fileName);
    void choosePicture();
    void openFirmEntry();
    void printIndexCard();
    void startClassRegister(const QString& key);
    void setHelpKeyword(const QString& keyword);
    void refreshPanelButtons();
    int lessonSum() const;

    // List
    void setupList();
    void fillList(const QString& category);
    void sortList(int column);
    void deleteMarkedRows();
    void printList();

    // Menus
    void buildMenus();
    void fillTemplateMenu();

    AppContext& ctx_;
    NavTree* tv_ = nullptr;
    QLabel* heading_ = nullptr;
    QTreeWidget* lv_ = nullptr;
    QFrame* panels_[5] = {};
    QToolButton* btnSave_ = nullptr;
    QToolButton* btnDelete_ = nullptr;
    QToolButton* btnDruck_ = nullptr;
    QToolButton* btnSuchen_ = nullptr;

    TextBoxes txt_;
    ClassPanelUi cls_;
    PupilPanelUi pup_;
    FirmBoxes firm_;
    QLineEdit* occupationName_ = nullptr;
    OverviewPanelUi overview_;

    QString currentTable_;
    QString currentKey_ = QStringLiteral("0");
    bool dataChanged_ = false;
    bool loading_ = false;
    bool columnResetEnabled_ = false;
    QString helpKeyword_;
    QRect pictureFrame_;

    // List state
    QString currentListName_;
    QString appliedWidths_;
    QString appliedSequence_;
    bool layoutApplied_ = false;
    int sortColumn_ = 0;
    bool sortDescending_ = false;

    // Context menus
    QString menuKey_;  // tag of the node whose menu was opened last
    QMenu* mnuAuswertung_ = nullptr;
    QMenu* mnuFehlZeit_ = nullptr;
    QMenu* mnuVorlagen_ = nullptr;
    QAction* actVorlagen_ = nullptr;
    QAction *actAuswertung_ = nullptr, *actKlassenbuch_ = nullptr, *actAusfall_ = nullptr,
            *actMailBetrieb_ = nullptr, *actBriefBetrieb_ = nullptr;
    QAction *actAuflistung_ = nullptr, *actMailSchueler_ = nullptr, *actMailSchuelerBetrieb_ = nullptr,
            *actBriefSchuelerBetrieb_ = nullptr, *actBriefSchueler_ = nullptr, *actKarteikarte_ = nullptr;
};

}  // namespace quorvan::masterdata
