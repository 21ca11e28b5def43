/*
 * Produces the navigation tree's nodes, either all at once (buildTreeNodes) or step by step
 * (treeTopNodes, categoryChildren, pupilsBelow) as nodes are opened. Categories are numbered by
 * their position in categoryTables: 0 Klasse, 1 Schüler, 2 Betrieb, 3 Beruf. readPupilReferences
 * is read once per category. It decides both which records get pupil children and whether those
 * pupils can be found through the indexed equality query. countRows and overviewText give the
 * overview panel's texts.
 */
#include "masterdata/NavigationTree.h"

#include "core/DataAccess.h"
#include "core/Database.h"
#include "core/Recordset.h"
#include "core/Scrambler.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace quorvan::masterdata {

const QStringList& categoryTables()
{
    // This order defines the category numbers used by referenceField, panelOfTable and the tree
    // tags.
    static const QStringList tables = {Tables::Klasse, Tables::Schueler, Tables::Betrieb, Tables::Beruf};
    return tables;
}

int panelOfTable(const QString& table)
{
    const auto& t = categoryTables();
    for (int i = 0; i < t.size(); ++i)
        if (t[i].compare(table, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString newNodeCaption(const QString& table)
{
    // Only Klasse takes " Neue "; every other table gets " Neuer ", leading space included.
    const bool feminine = table.compare(Tables::Klasse, Qt::CaseInsensitive) == 0;
    return (feminine ? QStringLiteral(" Neue ") : QStringLiteral(" Neuer ")) + table;
}

namespace {

// The pupils' field that refers to a record of the category; empty for "Schüler".
QString referenceField(int category)
{
    // Category 1 (Schüler) and any unknown number yield an empty field.
    switch (category) {
    case 0: return QStringLiteral("KlassenID");
    case 2: return QStringLiteral("BetriebsID");
    case 3: return QStringLiteral("BerufsID");
    default: return QString();
    }
}

// Pupils as tree nodes: read with their ID, names and MW (the first four fields
// of the query), sorted by caption; equal captions keep the order of the rows.
std::vector<TreeChild> pupilNodes(Scrambler& s, Recordset& rs, const std::function<bool()>& take)
{
    std::vector<NameEntry> entries;
    entries.reserve(size_t(rs.recordCount()));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        // The filter runs on the current row before anything is read from it.
        if (take && !take()) continue;
        NameEntry e;
        e.id = rs.value(0).toInt();
        // The caption is "Name, Vorname", both unscrambled by the scrambler.
        e.caption = s.fieldText(rs, 1) + QStringLiteral(", ") + s.fieldText(rs, 2);
        e.image = pupilImage(rs.value(3).toString());
        entries.push_back(std::move(e));
    }
    // Comparison ignores case; the stable sort keeps the query's row order for equal captions.
    std::stable_sort(entries.begin(), entries.end(), [](const NameEntry& a, const NameEntry& b) {
        return a.caption.compare(b.caption, Qt::CaseInsensitive) < 0;
    });
    std::vector<TreeChild> nodes;
    nodes.reserve(entries.size());
    for (auto& e : entries) nodes.push_back({std::move(e.caption), QString::number(e.id), e.image, false});
    return nodes;
}

}  // namespace

void probeTreeTables(Database& db)
{
    // The impossible condition makes each query fail on a missing table or field while returning
    // no rows.
    for (const QString& table : {Tables::Klasse, Tables::Betrieb, Tables::Beruf})
        Recordset(db, selectWhereSql(table) + QStringLiteral("0 = 1"));
    Recordset(db, QStringLiteral("SELECT ID, Name, Vorname, MW FROM t_Schüler WHERE 0 = 1"));
}

std::vector<TreeNodeSpec> treeTopNodes()
{
    std::vector<TreeNodeSpec> nodes;
    // The root sits at the top level; each category has parentIndex 1 (the root) and a tag made of
    // its number and table, e.g. "2Betrieb".
    nodes.push_back({0, QStringLiteral("Daten"), QStringLiteral("Daten"), ImgFolderOpen});
    const auto& tables = categoryTables();
    for (int i = 0; i < tables.size(); ++i)
        nodes.push_back({1, tables[i], QString::number(i) + tables[i], ImgFolderClosed});
    return nodes;
}

PupilReferences readPupilReferences(Database& db, int category)
{
    PupilReferences refs;
    const QString field = referenceField(category);
    if (field.isEmpty()) return refs;
    // The index on the field serves the grouping. A group is read as the record
    // ID its value reads as; a value that is not that very number is marked.
    Recordset rs(db, QStringLiteral("SELECT %1, MAX(typeof(%1) <> 'integer' OR %1 < -2147483648 OR %1 > 2147483647) "
                                    "FROM t_Schüler GROUP BY %1")
                         .arg(field));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        // operator[] inserts false for a new ID, so flags from groups that read as the same ID are
        // combined with OR; a NULL group reads as ID 0 and is marked.
        bool& odd = refs[rs.value(0).toInt()];
        odd = odd || rs.value(1).toInt() != 0;
    }
    return refs;
}

std::vector<TreeChild> categoryChildren(Database& db, Scrambler& s, int category, const PupilReferences& refs)
{
    std::vector<TreeChild> nodes;
    const QString& table = categoryTables().at(category);
    // The new-record node, tagged "Neu", always comes first.
    nodes.push_back({newNodeCaption(table), QStringLiteral("Neu"), ImgFolderClosed, false});
    // The Schüler category lists every pupil directly; none of them get children.
    if (referenceField(category).isEmpty()) {
        Recordset rs(db, QStringLiteral("SELECT ID, Name, Vorname, MW FROM t_Schüler"));
        auto pupils = pupilNodes(s, rs, {});
        nodes.insert(nodes.end(), std::make_move_iterator(pupils.begin()), std::make_move_iterator(pupils.end()));
        return nodes;
    }
    const auto records = readNameList(db, s, table, QString());
    nodes.reserve(records.size() + 1);
    for (const auto& e : records)
        nodes.push_back({e.caption, QString::number(e.id), e.image, refs.count(e.id) > 0});
    return nodes;
}

std::vector<TreeChild> pupilsBelow(Database& db, Scrambler& s, int category, int recordId, bool oddlyReferenced)
{
    const QString field = referenceField(category);
    if (field.isEmpty()) return {};
    if (!oddlyReferenced) {
        // The usual case: the pupils that hold the record's ID, through the index.
        Recordset rs(db, QStringLiteral("SELECT ID, Name, Vorname, MW FROM t_Schüler WHERE %1 = %2 ORDER BY _rowid_")
                             .arg(field)
                             .arg(recordId));
        return pupilNodes(s, rs, {});
    }
    // Some reference reads as the ID only: every pupil is read and taken by
    // the ID its reference reads as.
    Recordset rs(db, QStringLiteral("SELECT ID, Name, Vorname, MW, %1 FROM t_Schüler").arg(field));
    // The filter reads column 4 (the reference) of the row pupilNodes is about to take.
    return pupilNodes(s, rs, [&rs, recordId] { return rs.value(4).toInt() == recordId; });
}

std::vector<TreeNodeSpec> buildTreeNodes(Database& db, Scrambler& s)
{
    std::vector<TreeNodeSpec> nodes = treeTopNodes();
    for (int category = 0; category < int(categoryTables().size()); ++category) {
        const PupilReferences refs = readPupilReferences(db, category);
        for (TreeChild& child : categoryChildren(db, s, category, refs)) {
            // Category nodes occupy 1-based indexes 2..5 (root is 1), so records of category c
            // hang under c + 2, e.g. Betrieb under 4.
            nodes.push_back({category + 2, std::move(child.caption), child.tag, child.image});
            if (!child.hasChildren) continue;
            // After the push, the size is the 1-based index of the record node just added.
            const int recordIndex = int(nodes.size());
            const int id = child.tag.toInt();
            const auto r = refs.find(id);
            for (TreeChild& pupil : pupilsBelow(db, s, category, id, r != refs.end() && r->second))
                nodes.push_back({recordIndex, std::move(pupil.caption), std::move(pupil.tag), pupil.image});
        }
    }
    return nodes;
}

int countRows(Database& db, const QString& table)
{
    // canonicalTable resolves the table name; an empty result counts as zero rows.
    const QString canon = db.canonicalTable(QStringLiteral("t_") + table);
    if (canon.isEmpty()) return 0;
    Statement st = db.prepare(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(canon));
    return st.step() ? int(st.columnInt(0)) : 0;
}

QString overviewText(const QString& table, int count)
{
    struct Words {
        const char* table;
        const char* singular;
        const char* plural;
        const char* article;  // empty: no second line
    };
    static const Words kWords[] = {
        {"Klasse", "Klasse", "Klassen", "eine neue"},
        {"Schüler", "Schüler", "Schüler", ""},
        {"Betrieb", "Betrieb", "Betriebe", "einen neuen"},
        {"Beruf", "Beruf", "Berufe", "einen neuen"},
    };
    // An unknown table falls back to the Klasse wording.
    const Words* w = &kWords[0];
    for (const auto& k : kWords)
        if (table.compare(QString::fromUtf8(k.table), Qt::CaseInsensitive) == 0) w = &k;
    const QString singular = QString::fromUtf8(w->singular);
    const QString plural = QString::fromUtf8(w->plural);
    // Examples: count 1 gives "Es ist bereits 1 Betrieb angelegt.", count 2 "Es sind zwei Betriebe
    // angelegt.", count 0 or less the "noch keine" text.
    if (count == 1) return QStringLiteral("Es ist bereits 1 ") + singular + QStringLiteral(" angelegt.");
    if (count == 2) return QStringLiteral("Es sind zwei ") + plural + QStringLiteral(" angelegt.");
    if (count >= 3)
        return QStringLiteral("Es sind ") + QString::number(count) + QLatin1Char(' ') + plural +
               QStringLiteral(" angelegt.");
    QString text = QStringLiteral("Es sind noch keine ") + plural + QStringLiteral(" angelegt.");
    // Only an article with a first character adds the second line, so Schüler never gets it.
    if (*w->article)
        text += QStringLiteral("\nBitte zu Beginn mindestens ") + QString::fromUtf8(w->article) + QLatin1Char(' ') +
                singular + QStringLiteral(" anlegen.");
    return text;
}

}  // namespace quorvan::masterdata
