#include "masterdata/NavigationTree.h"

#include "core/DataAccess.h"
#include "core/Database.h"
#include "core/Recordset.h"
#include "core/Scrambler.h"

#include <algorithm>
#include <unordered_map>

namespace quorvan::masterdata {

const QStringList& categoryTables()
{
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
    const bool feminine = table.compare(Tables::Klasse, Qt::CaseInsensitive) == 0;
    return (feminine ? QStringLiteral(" Neue ") : QStringLiteral(" Neuer ")) + table;
}

std::vector<TreeNodeSpec> buildTreeNodes(Database& db, Scrambler& s)
{
    std::vector<TreeNodeSpec> nodes;
    nodes.push_back({0, QStringLiteral("Daten"), QStringLiteral("Daten"), ImgFolderOpen});
    const auto& tables = categoryTables();
    for (int i = 0; i < tables.size(); ++i)
        nodes.push_back({1, tables[i], QString::number(i) + tables[i], ImgFolderClosed});

    // All pupils are read once, sorted by caption and grouped by the record they
    // stand under; each group keeps the order of the sorted list.
    struct Pupil {
        NameEntry entry;
        int refs[3];  // class, firm, occupation
    };
    std::vector<Pupil> pupils;
    {
        Recordset rs(db, QStringLiteral("SELECT ID, Name, Vorname, MW, KlassenID, BetriebsID, BerufsID FROM t_Schüler"));
        pupils.reserve(size_t(rs.recordCount()));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            Pupil p;
            p.entry.id = rs.value(0).toInt();
            p.entry.caption = s.fieldText(rs, 1) + QStringLiteral(", ") + s.fieldText(rs, 2);
            p.entry.image = pupilImage(rs.value(3).toString());
            for (int r = 0; r < 3; ++r) p.refs[r] = rs.value(4 + r).toInt();
            pupils.push_back(std::move(p));
        }
        std::stable_sort(pupils.begin(), pupils.end(), [](const Pupil& a, const Pupil& b) {
            return a.entry.caption.compare(b.entry.caption, Qt::CaseInsensitive) < 0;
        });
    }
    std::unordered_map<int, std::vector<const Pupil*>> under[3];
    for (const auto& p : pupils)
        for (int r = 0; r < 3; ++r) under[r][p.refs[r]].push_back(&p);

    static const int refOfCategory[] = {0, -1, 1, 2};  // Klasse, Schüler, Betrieb, Beruf
    for (int i = 0; i < tables.size(); ++i) {
        const int category = i + 2;
        nodes.push_back({category, newNodeCaption(tables[i]), QStringLiteral("Neu"), ImgFolderClosed});
        if (refOfCategory[i] < 0) {
            for (const auto& p : pupils) nodes.push_back({category, p.entry.caption, QString::number(p.entry.id), p.entry.image});
            continue;
        }
        const auto& groups = under[refOfCategory[i]];
        for (const auto& e : readNameList(db, s, tables[i], QString())) {
            nodes.push_back({category, e.caption, QString::number(e.id), e.image});
            const int recordIndex = int(nodes.size());
            const auto g = groups.find(e.id);
            if (g == groups.end()) continue;
            for (const Pupil* p : g->second)
                nodes.push_back({recordIndex, p->entry.caption, QString::number(p->entry.id), p->entry.image});
        }
    }
    return nodes;
}

int countRows(Database& db, const QString& table)
{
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
    const Words* w = &kWords[0];
    for (const auto& k : kWords)
        if (table.compare(QString::fromUtf8(k.table), Qt::CaseInsensitive) == 0) w = &k;
    const QString singular = QString::fromUtf8(w->singular);
    const QString plural = QString::fromUtf8(w->plural);
    if (count == 1) return QStringLiteral("Es ist bereits 1 ") + singular + QStringLiteral(" angelegt.");
    if (count == 2) return QStringLiteral("Es sind zwei ") + plural + QStringLiteral(" angelegt.");
    if (count >= 3)
        return QStringLiteral("Es sind ") + QString::number(count) + QLatin1Char(' ') + plural +
               QStringLiteral(" angelegt.");
    QString text = QStringLiteral("Es sind noch keine ") + plural + QStringLiteral(" angelegt.");
    if (*w->article)
        text += QStringLiteral("\nBitte zu Beginn mindestens ") + QString::fromUtf8(w->article) + QLatin1Char(' ') +
                singular + QStringLiteral(" anlegen.");
    return text;
}

}  // namespace quorvan::masterdata
