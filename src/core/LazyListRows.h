#pragma once

// A list model whose rows are read when they are drawn: it hands out a reader of
// its cells as they stand now (rows in their current order, the model's
// columns), which stays valid after the list has changed or gone.

#include <QString>

#include <functional>

namespace quorvan {

using CellReader = std::function<QString(int row, int column)>;

class LazyListRows {
public:
    virtual ~LazyListRows() = default;
    virtual CellReader cellReader() const = 0;
};

}  // namespace quorvan
