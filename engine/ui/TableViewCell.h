#pragma once
#include "engine/scene/Node.h"

namespace engine {

// One row or column of a TableView. The table places it (anchor (0, 0)) and sets its index
// and its size; a recycled cell waiting in the table's queue has no index.
class TableViewCell : public Node {
public:
    static constexpr int kInvalidIndex = -1;

    static RefPtr<TableViewCell> create();

    TableViewCell() = default;

    int getIdx() const { return m_idx; }
    void setIdx(int idx) { m_idx = idx; }
    void reset() { m_idx = kInvalidIndex; }

private:
    int m_idx = kInvalidIndex;
};

} // namespace engine
