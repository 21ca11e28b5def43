#include "exchange/gui/ExchangeLayout.h"

#include "exchange/ForeignSystem.h"

#include <QComboBox>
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

}  // namespace quorvan::exchange
