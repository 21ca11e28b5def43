#pragma once

// What the navigation tree shows: its nodes in the order they are added, their
// captions, tags and images, and the count texts of the overview panel.

#include <QString>
#include <QStringList>

#include <unordered_map>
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

// The whole tree at once: root, categories, new-record nodes, records and the
// pupils under classes, firms and occupations, as the tree shows it with every
// node opened (the functions below, node after node).
std::vector<TreeNodeSpec> buildTreeNodes(Database& db, Scrambler& s);

// The tree is filled node by node as it is opened: first root and categories,
// a category's children when it opens, a record's pupils when it opens.

// Fails as reading the tree's nodes would when a table or field they are read
// from is missing, but reads no rows.
void probeTreeTables(Database& db);

// Root "Daten" and the four categories (parentIndex as in buildTreeNodes).
std::vector<TreeNodeSpec> treeTopNodes();

// A node below a category or a record.
struct TreeChild {
    QString caption;
    QString tag;
    int image = ImgFolderClosed;
    bool hasChildren = false;  // a record with pupils below it
};

// The records of a category (0 class, 2 firm, 3 occupation) that pupils stand
// under: for each record ID, whether some pupil refers to it by a stored value
// other than that number itself (a damaged reference that still reads as it).
// One grouped count over the pupils' reference field; nothing for "Schüler".
using PupilReferences = std::unordered_map<int, bool>;
PupilReferences readPupilReferences(Database& db, int category);

// The children of a category: its new-record node, then its records sorted by
// caption (for "Schüler" every pupil); a record in refs has pupils below it.
std::vector<TreeChild> categoryChildren(Database& db, Scrambler& s, int category, const PupilReferences& refs);

// The pupils below a record of a category, sorted by caption; pupils of equal
// caption keep the table's order. oddlyReferenced as readPupilReferences tells it.
std::vector<TreeChild> pupilsBelow(Database& db, Scrambler& s, int category, int recordId, bool oddlyReferenced);

int countRows(Database& db, const QString& table);
// The text of an overview button for a table with count records.
QString overviewText(const QString& table, int count);

}  // namespace quorvan::masterdata
