#include "NavigationTree.h"

#include "DataAccess.h"
#include "Database.h"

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

    static const QString pupilRefs[] = {QStringLiteral("KlassenID"), QString(), QStringLiteral("BetriebsID"),
                                        QStringLiteral("BerufsID")};
    for (int i = 0; i < tables.size(); ++i) {
        const int category = i + 2;
        nodes.push_back({category, newNodeCaption(tables[i]), QStringLiteral("Neu"), ImgFolderClosed});
        for (const auto& e : readNameList(db, s, tables[i], QString())) {
            nodes.push_back({category, e.caption, QString::number(e.id), e.image});
            if (pupilRefs[i].isEmpty()) continue;
            const int recordIndex = int(nodes.size());
            const QString where = QStringLiteral("WHERE ") + pupilRefs[i] + QStringLiteral(" = ") + QString::number(e.id);
            for (const auto& p : readNameList(db, s, Tables::Schueler, where))
                nodes.push_back({recordIndex, p.caption, QString::number(p.id), p.image});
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
