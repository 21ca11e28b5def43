/*
 * Builds the widgets the import and export windows share and lays them out in the dialog.
 * buildExchangeWindow creates the tool buttons, the first list, the foreign-system list, the path
 * label and the target frame. It returns them in ExchangeWindowParts for the window to connect.
 * The frame's rows live in a separate widget inside a scroll area: a window calls beginRows, fills
 * the grid, then calls endRows, which swaps the new rows in for the old.
 */
#include "exchange/gui/ExchangeLayout.h"

#include "core/gui/Gui.h"
#include "exchange/ForeignSystem.h"
#include "exchange/gui/PathLabel.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvan::exchange {

QPushButton* toolButton(QWidget* parent, const QString& name, const QString& toolTip)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setToolTip(toolTip);
    b->setAccessibleName(toolTip);
    b->setFlat(true);
    // Not auto-default, so pressing Enter in a field of the dialog does not press a tool button.
    b->setAutoDefault(false);
    b->setFixedSize(34, 34);
    return b;
}

bool fillForeignSystems(QComboBox* combo, const QString& folder)
{
    combo->clear();
    combo->addItem(QString::fromUtf8(ForeignSystem::kPlainCsv));
    combo->addItems(ForeignSystem::names(folder));
    combo->setCurrentIndex(0);
    // After clear, index 0 is the plain CSV entry, so more than one item means the folder gave at
    // least one definition.
    return combo->count() > 1;
}

TargetFrame makeTargetFrame(QWidget* parent)
{
    TargetFrame f;
    f.frame = new QGroupBox(QStringLiteral("Zielinformationen"), parent);
    f.frame->setObjectName(QStringLiteral("Frame1"));
    f.scroll = new QScrollArea(f.frame);
    f.scroll->setObjectName(QStringLiteral("Frame1Scroll"));
    f.scroll->setWidgetResizable(true);
    f.scroll->setFrameShape(QFrame::NoFrame);
    // An empty rows widget is installed at once, so scroll holds a widget from the start and the
    // first real endRows has one to replace.
    beginRows(f);
    endRows(f);
    auto* box = new QVBoxLayout(f.frame);
    box->setContentsMargins(6, 6, 6, 6);
    box->addWidget(f.scroll);
    return f;
}

void beginRows(TargetFrame& f)
{
    // Built apart and shown whole, so that no row is shown half made.
    f.rows = new QWidget;
    // The rows widget has no parent until endRows hands it to the scroll area, so each beginRows
    // must be followed by its endRows.
    f.rows->setObjectName(QStringLiteral("Frame1Rows"));
    f.grid = new QGridLayout(f.rows);
    f.grid->setContentsMargins(2, 2, 2, 2);
    f.grid->setHorizontalSpacing(8);
    f.grid->setVerticalSpacing(3);
}

void endRows(TargetFrame& f)
{
    f.scroll->setWidget(f.rows);  // deletes the former rows
}

ExchangeWindowParts buildExchangeWindow(QDialog* dialog, const ExchangeWindowTexts& texts, const QString& systemsFolder)
{
    ExchangeWindowParts p;
    dialog->setObjectName(texts.objectName);
    dialog->setWindowTitle(texts.title);
    setDesignFont(dialog, 8.25);

    p.btnSuchen = toolButton(dialog, QStringLiteral("btnSuchen"), QStringLiteral("Suchen"));
    p.btnSave = toolButton(dialog, QStringLiteral("btnSave"), QStringLiteral("Speichern"));
    p.btnEnde = toolButton(dialog, QStringLiteral("btnEnde"), texts.closeTip);
    applyToolButtons(dialog, QStringLiteral("Save;Ende;Suchen"));
    // Saving stays off until the window has a file and rows to write.
    p.btnSave->setEnabled(false);

    p.combo1 = new QComboBox(dialog);
    p.combo1->setObjectName(QStringLiteral("Combo1"));
    p.combo1->setAccessibleName(texts.firstCaption);
    p.combo1->addItems(texts.firstEntries);
    p.combo1->setCurrentIndex(0);

    p.cmbFremdSystem = new QComboBox(dialog);
    p.cmbFremdSystem->setObjectName(QStringLiteral("cmbFremdSystem"));
    p.cmbFremdSystem->setAccessibleName(QStringLiteral("Fremdsystem"));
    const bool systems = fillForeignSystems(p.cmbFremdSystem, systemsFolder);

    p.lblFile = new PathLabel(dialog);
    p.lblFile->setObjectName(QStringLiteral("lblFile"));
    p.lblFile->setAccessibleName(QStringLiteral("Datei"));

    p.frame = makeTargetFrame(dialog);

    auto* tools = new QHBoxLayout;
    tools->setSpacing(2);
    tools->addWidget(p.btnSuchen);
    tools->addWidget(p.btnSave);
    tools->addStretch();
    tools->addWidget(p.btnEnde);

    auto* choices = new QGridLayout;
    choices->setHorizontalSpacing(8);
    auto* firstLabel = new QLabel(texts.firstCaption, dialog);
    firstLabel->setBuddy(p.combo1);
    p.systemLabel = new QLabel(QStringLiteral("Fremdsystem"), dialog);
    p.systemLabel->setBuddy(p.cmbFremdSystem);
    auto* fileLabel = new QLabel(QStringLiteral("Datei"), dialog);
    choices->addWidget(firstLabel, 0, 0);
    choices->addWidget(p.combo1, 0, 1);
    choices->addWidget(p.systemLabel, 0, 2);
    choices->addWidget(p.cmbFremdSystem, 0, 3);
    choices->addWidget(fileLabel, 1, 0);
    // The path label spans columns 1 to 3 under both lists; stretching columns 1 and 3 gives the
    // two lists the spare width.
    choices->addWidget(p.lblFile, 1, 1, 1, 3);
    choices->setColumnStretch(1, 1);
    choices->setColumnStretch(3, 1);
    // With no definitions, the system list and its label stay hidden and only the plain CSV choice
    // exists.
    p.systemLabel->setVisible(systems);
    p.cmbFremdSystem->setVisible(systems);

    auto* main = new QVBoxLayout(dialog);
    main->setContentsMargins(8, 6, 8, 8);
    main->addLayout(tools);
    main->addLayout(choices);
    // Stretch factor 1 gives the target frame all the spare height.
    main->addWidget(p.frame.frame, 1);
    dialog->resize(tw(texts.widthTwips), tw(8400));
    return p;
}

}  // namespace quorvan::exchange
