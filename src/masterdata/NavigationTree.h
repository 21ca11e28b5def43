#pragma once

// What the navigation tree shows: its nodes in the order they are added, their
// captions, tags and images, and the count texts of the overview panel.

#include <QString>
#include <QStringList>

#include <vector>

namespace quorvan {
class Database;
class Scrambler;
}

namespace quorvan::masterdata {

// Numbers of the tree's image list.
enum TreeImage { ImgFolderClosed = 1, ImgFolderOpen = 2, ImgFemale = 4, ImgMale = 5 };

inline constexpr int kPanelOverview = 4;

// The four category tables in tree order: Klasse, Schüler, Betrieb, Beruf.
const QStringList& categoryTables();
// Panel number of a category table (0 class .. 3 occupation), -1 for any other text.
int panelOfTable(const QString& table);
// " Neue Klasse", " Neuer Schüler", ...
QString newNodeCaption(const QString& table);

struct TreeNodeSpec {
    int parentIndex = 0;  // 0: top level; otherwise the 1-based index of an earlier node
    QString caption;
    QString tag;
    int image = ImgFolderClosed;
};

// The whole tree: root, categories, new-record nodes, records and the pupils
// under classes, firms and occupations.
std::vector<TreeNodeSpec> buildTreeNodes(Database& db, Scrambler& s);

int countRows(Database& db, const QString& table);
// The text of an overview button for a table with count records.
QString overviewText(const QString& table, int count);

}  // namespace quorvan::masterdata
