#pragma once

// Pieces the import and export windows share: the tool buttons above, the
// foreign-system list, and the frame "Zielinformationen" whose rows scroll when
// the table has more fields than the window shows.

#include <QString>

class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QPushButton;
class QScrollArea;
class QWidget;

namespace quorvan::exchange {

// A flat tool button of the window's tool row (picture from applyToolButtons).
QPushButton* toolButton(QWidget* parent, const QString& name, const QString& toolTip);

// Fills the foreign-system list: "CSV-Datei (z.B. Excel)" and the definitions of
// the folder; index 0 chosen. Returns whether there is more than the first entry
// (the list and its label are shown only then).
bool fillForeignSystems(QComboBox* combo, const QString& folder);

// The frame "Zielinformationen" with a scrolling area; rows go into the grid.
struct TargetFrame {
    QGroupBox* frame = nullptr;
    QScrollArea* scroll = nullptr;
    QWidget* rows = nullptr;
    QGridLayout* grid = nullptr;
};
TargetFrame makeTargetFrame(QWidget* parent);
// Starts new rows in an empty grid; endRows shows them in place of the former
// rows (which are deleted then).
void beginRows(TargetFrame& f);
void endRows(TargetFrame& f);

}  // namespace quorvan::exchange
