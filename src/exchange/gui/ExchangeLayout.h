#pragma once

// Pieces the import and export windows share: the tool buttons above, the
// foreign-system list, and the frame "Zielinformationen" whose rows scroll when
// the table has more fields than the window shows.

#include <QString>
#include <QStringList>

class QComboBox;
class QDialog;
class QLabel;
class QFrame;
class QGridLayout;
class QGroupBox;
class QPushButton;
class QScrollArea;
class QWidget;

namespace quorvan::exchange {

class PathLabel;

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

// The common face of the import and export windows: the tool row (Suchen,
// Speichern, the close button), the first list (import target or export source)
// under its caption, the foreign-system list (shown only when the folder holds
// definitions), the file and the frame "Zielinformationen", laid out in the
// dialog, which gets its name, title and width. The windows connect the parts.
struct ExchangeWindowParts {
    QPushButton* btnSuchen = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnEnde = nullptr;
    QComboBox* combo1 = nullptr;
    QComboBox* cmbFremdSystem = nullptr;
    QLabel* systemLabel = nullptr;
    PathLabel* lblFile = nullptr;
    TargetFrame frame;
};
struct ExchangeWindowTexts {
    QString objectName;
    QString title;
    QString closeTip;
    QString firstCaption;       // "Ziel" or "Quelle"
    QStringList firstEntries;
    int widthTwips = 0;
};
ExchangeWindowParts buildExchangeWindow(QDialog* dialog, const ExchangeWindowTexts& texts, const QString& systemsFolder);

}  // namespace quorvan::exchange
