/*
 * Builds the pupil-selection dialog: three label-and-list rows for classes, firms and occupations,
 * each list starting with its all-entry (data 0) and then filled from CsvExport's selection
 * entries inside runCommand. Saving, also run through runCommand, turns each list's current entry
 * into an ID, stores the three IDs as the PupilSelection and accepts the dialog. F1 opens the help
 * at the dialog's keyword; every other key goes on to QDialog.
 */
#include "exchange/gui/frmSchuelerAuswahl.h"

#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/gui/Gui.h"
#include "exchange/gui/ExchangeLayout.h"
#include "core/gui/CommandGuard.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvan::exchange {

frmSchuelerAuswahl::frmSchuelerAuswahl(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), ctx_(ctx)
{
    setObjectName(QStringLiteral("frmSchuelerAuswahl"));
    setWindowTitle(QStringLiteral("Welche Schüler?"));
    setDesignFont(this, 8.25);

    btnSave_ = toolButton(this, QStringLiteral("btnSave"), QStringLiteral("Speichern"));
    applyToolButtons(this, QStringLiteral("Save"));

    const QString tables[] = {Tables::Klasse, Tables::Betrieb, Tables::Beruf};
    const char* const kAll[] = {CsvExport::kAllClasses, CsvExport::kAllFirms, CsvExport::kAllOccupations};
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    for (int i = 0; i < 3; ++i) {
        label1_[i] = new QLabel(tables[i], this);
        label1_[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        combo1_[i] = new QComboBox(this);
        combo1_[i]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        combo1_[i]->setAccessibleName(tables[i]);
        combo1_[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo1_[i]->setMinimumContentsLength(24);
        // The all-entry must stay at index 0: save() maps that index to ID 0 whatever its data.
        combo1_[i]->addItem(QString::fromUtf8(kAll[i]), 0);
        label1_[i]->setBuddy(combo1_[i]);
        grid->addWidget(label1_[i], i, 0);
        grid->addWidget(combo1_[i], i, 1);
    }
    grid->setColumnStretch(1, 1);
    // The loop only appends the records after the all-entry and then puts each list back on the
    // all-entry, so a new dialog always starts with "all" chosen in all three lists.
    runCommand(ctx_, [&] {
        CsvExport exporter(ctx_);
        for (int i = 0; i < 3; ++i) {
            for (const NameEntry& e : exporter.selectionEntries(tables[i])) combo1_[i]->addItem(e.caption, e.id);
            combo1_[i]->setCurrentIndex(0);
        }
    });

    auto* tools = new QHBoxLayout;
    tools->addWidget(btnSave_);
    tools->addStretch();
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(8, 6, 10, 12);
    main->setSpacing(8);
    main->addLayout(tools);
    main->addLayout(grid);
    main->addStretch();
    resize(tw(5400), tw(2400));
    // The height may exceed the laid-out height by only 20 pixels; the rows don't stretch, so the
    // dialog grows mainly sideways.
    setMaximumHeight(sizeHint().height() + 20);

    connect(btnSave_, &QPushButton::clicked, this, [this] { runCommand(ctx_, [this] { save(); }); });
}

void frmSchuelerAuswahl::save()
{
    // Each entry keeps the ID of its record: of two records with the same name,
    // the chosen one counts.
    int ids[3] = {};
    // Index 0 gives 0 (all); any other index gives the record ID stored with the entry, e.g. a
    // chosen firm entry with data 17 makes ids[1] = 17.
    for (int i = 0; i < 3; ++i) ids[i] = combo1_[i]->currentIndex() > 0 ? combo1_[i]->currentData().toInt() : 0;
    selection_ = PupilSelection{ids[0], ids[1], ids[2]};
    // Accepting only after selection_ is set lets the caller read selection() once exec() returns.
    accept();
}

void frmSchuelerAuswahl::keyPressEvent(QKeyEvent* e)
{
    // F1 is consumed here and not passed to QDialog.
    if (e->key() == Qt::Key_F1) {
        ctx_.platform.showHelp(HelpCommand::Keyword, QString::fromUtf8(kHelpKeyword));
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace quorvan::exchange
