#pragma once

// The real main window, wired as the program wires it and logged in, for the
// tests that reach the other subsystems' windows through its menus.

#include "app/Wiring.h"
#include "app/frmStart.h"
#include "security/gui/frmPasswort.h"
#include "ModalHelper.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace quorvan::test {

// The owner's password of the menu tests' sticks.
inline const QString kOwnerPassword = QStringLiteral("Geheim#1");

// A main window over the context, its windows wired, the owner's password typed
// into the password dialog; nothing when the start did not get through.
inline std::unique_ptr<frmStart> loggedInMainWindow(AppContext& c, const QString& password)
{
    auto window = std::make_unique<frmStart>(c);
    wireWindows(c, window.get());
    onModal<security::frmPasswort>([password](security::frmPasswort* d) {
        QTest::keyClicks(child<QLineEdit>(d, "txtPasswort"), password);
        QTest::mouseClick(child<QPushButton>(d, "btnOK"), Qt::LeftButton);
    });
    if (!window->load()) return nullptr;
    return window;
}

// The tree's node at the path of captions below "Daten", each group opened on
// the way (a group reads its records when it opens); nothing when one is missing.
inline QTreeWidgetItem* treeNode(QTreeWidget* tree, const QStringList& path)
{
    QTreeWidgetItem* item = tree->topLevelItem(0);
    for (const QString& caption : path) {
        if (item) item->setExpanded(true);
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; item && i < item->childCount() && !next; ++i)
            if (item->child(i)->text(0) == caption) next = item->child(i);
        item = next;
    }
    return item;
}

// The entry with this caption; nothing when there is none.
inline QAction* menuEntry(const QList<QAction*>& actions, const QString& caption)
{
    for (QAction* a : actions)
        if (a->text() == caption) return a;
    return nullptr;
}

}  // namespace quorvan::test
