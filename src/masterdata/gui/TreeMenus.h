#pragma once

// The context menus of the navigation tree (Part of the master-data pane):
// "Auswertung" for the category of pupils and for classes, firms and
// occupations, "Fehlzeit" for pupils. Entries open windows of other parts of
// the program through the openers and are enabled when those are wired.

#include "core/NodeKey.h"

#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace quorvan {
class AppContext;
}  // namespace quorvan

namespace quorvan::masterdata {

class TreeMenus : public QObject {
    Q_OBJECT
public:
    TreeMenus(AppContext& ctx, QWidget* parent);

    // The menu for a right-clicked node with its entries set up; nullptr where
    // the node has none. A category node has the table and no ID and is
    // flagged; a new-record node has no menu.
    QMenu* menuFor(const NodeKey& node, bool category);

    QMenu* evaluationMenu() const { return mnuAuswertung_; }
    QMenu* pupilMenu() const { return mnuFehlZeit_; }

Q_SIGNALS:
    // "Klassen&buch": the class register of the class.
    void classRegisterRequested(int classId);
    // "&Karteikarte": the index card of the pupil the panel shows.
    void indexCardRequested();

private:
    void build(QWidget* parent);
    void fillTemplateMenu();

    AppContext& ctx_;
    NodeKey node_;  // the node whose menu was opened last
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
