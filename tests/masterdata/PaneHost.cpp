/*
 * Puts a MasterDataPane below a menu bar in an 834 by 475 window and drives it through QTest like
 * a user. The tree fills a node's children only on request, so node, click and children call
 * ensureChildren before reading any child. shot saves an image and returns what layoutFaults finds
 * in the window.
 */
#include "PaneHost.h"

#include "LayoutCheck.h"
#include "masterdata/gui/NavTree.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>

namespace quorvan::test {

// The pane is created after the bar so that it can be moved down by the bar's height.
PaneHost::PaneHost(AppContext& ctx) : host_(std::make_unique<QWidget>())
{
    host_->resize(834, 475);
    host_->setWindowTitle(QStringLiteral("Quorvan"));
    QPalette pal = host_->palette();
    pal.setColor(QPalette::Window, QColor(234, 234, 234));
    host_->setPalette(pal);
    // The main window's menu bar, for the look of the screenshots.
    auto* bar = new QMenuBar(host_.get());
    for (const char* m : {"&Datei", "&Bearbeiten", "&Extern", "&Einstellungen", "?"}) bar->addMenu(QString::fromUtf8(m));
    bar->setGeometry(0, 0, 834, bar->sizeHint().height());
    pane_ = new masterdata::MasterDataPane(ctx, host_.get());
    pane_->move(0, bar->height());
    host_->show();
    pane_->rebuildTree();
}

PaneHost::~PaneHost() = default;

QTreeWidgetItem* PaneHost::node(const QStringList& path) const
{
    // An empty path returns the root. A caption with no matching child leaves item null, and the
    // result stays null. Example: {"Klasse", "E1A"} fills the root, takes its child Klasse, fills
    // it and takes E1A.
    QTreeWidgetItem* item = pane_->tree()->topLevelItem(0);
    for (const QString& caption : path) {
        // A node reads its children when they are first needed.
        pane_->tree()->ensureChildren(item);
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; item && i < item->childCount() && !next; ++i)
            if (item->child(i)->text(0) == caption) next = item->child(i);
        item = next;
    }
    return item;
}

void PaneHost::click(QTreeWidgetItem* item) const
{
    masterdata::NavTree* tv = pane_->tree();
    // Every ancestor is expanded and the row scrolled into view so that it has a visible rect to
    // click.
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
    // Its children are read as well: the test sees the tree as it stood at the click.
    tv->ensureChildren(item);
    tv->scrollToItem(item);
    const QRect r = tv->visualItemRect(item);
    // The click lands 20 pixels in from the row's left edge, at its vertical middle.
    QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 20, r.center().y()));
}

void PaneHost::clickButton(const char* objectName) const
{
    auto* b = find<QAbstractButton>(objectName);
    if (!b) qFatal("no button %s", objectName);
    QTest::mouseClick(b, Qt::LeftButton);
}

void PaneHost::clickUpDown(int day, bool up) const
{
    // The control for day 3 is named UpDown1_3, and its buttons are children named up and down.
    auto* ud = pane_->findChild<QWidget*>(QStringLiteral("UpDown1_%1").arg(day));
    if (!ud) qFatal("no UpDown1_%d", day);
    auto* b = ud->findChild<QAbstractButton*>(up ? QStringLiteral("up") : QStringLiteral("down"));
    QTest::mouseClick(b, Qt::LeftButton);
}

void PaneHost::type(const char* objectName, const QString& text) const
{
    auto* e = find<QLineEdit>(objectName);
    if (!e) qFatal("no text box %s", objectName);
    e->setFocus();
    // Selecting all and pressing Delete empties the box first, so the typed text replaces the old
    // text instead of adding to it.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    typeInto(e, text);
}

void typeInto(QWidget* w, const QString& text)
{
    // Key by key, also for characters beyond ASCII.
    for (const QChar ch : text) {
        // ASCII characters go as ordinary keys. Others, such as ü (code 252), go as Key_unknown
        // events whose text is the character.
        if (ch.unicode() < 128)
            QTest::keyClick(w, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

QStringList PaneHost::children(const QStringList& path) const
{
    QStringList out;
    QTreeWidgetItem* item = node(path);
    // node fills each item before it leaves it, but not the last one it reaches, so the found node
    // is filled here. A null node gives an empty list.
    pane_->tree()->ensureChildren(item);
    for (int i = 0; item && i < item->childCount(); ++i) out << item->child(i)->text(0);
    return out;
}

QStringList PaneHost::shot(const QString& name) const
{
    QDir().mkpath(QStringLiteral("/tmp/shots"));
    QCoreApplication::processEvents();  // pending layouts, such as the scroll bars
    host_->grab().save(QStringLiteral("/tmp/shots/") + name + QStringLiteral(".png"));
    return layoutFaults(host_.get());
}

void PaneHost::enlarge(int dW, int dH)
{
    // Sizes are counted from the design size, not the current one: calling enlarge(10, 0) twice
    // leaves the width at 844.
    host_->resize(834 + dW, 475 + dH);
    if (auto* bar = host_->findChild<QMenuBar*>()) bar->resize(834 + dW, bar->height());
    pane_->applyResize(dW, dH);
}

}  // namespace quorvan::test
