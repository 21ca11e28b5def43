#pragma once

// The key of a node of the navigation tree, and of the record the main window
// shows (CurrentTable and CurrentKey): the table by its held name ("Schüler")
// and the record's ID. A node without ID is the new-record node "Neu" of the
// table, or the table's category node.

#include <QString>

#include <optional>

namespace quorvan {

struct NodeKey {
    QString table;
    std::optional<int> id;

    // No record yet: the new-record node (or the category).
    bool isNew() const { return !id.has_value(); }
    // The ID, 0 for a node without one.
    int idOrZero() const { return id.value_or(0); }
    bool isTable(const QString& name) const { return table.compare(name, Qt::CaseInsensitive) == 0; }

    friend bool operator==(const NodeKey& a, const NodeKey& b)
    {
        return a.id == b.id && a.table.compare(b.table, Qt::CaseInsensitive) == 0;
    }
};

}  // namespace quorvan
