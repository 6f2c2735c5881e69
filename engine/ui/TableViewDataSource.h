#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class TableView;
class TableViewCell;

// Feeds a TableView: how many cells, how big, and the cell for an index. tableCellAtIndex
// should take a cell from table->dequeueCell() when there is one and fill it for `idx`.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual int numberOfCellsInTableView(TableView* table) = 0;
    virtual RefPtr<TableViewCell> tableCellAtIndex(TableView* table, int idx) = 0;
    // Every cell the same size by default.
    virtual Size tableCellSizeForIndex(TableView* table, int idx) {
        (void)idx;
        return cellSizeForTable(table);
    }
    virtual Size cellSizeForTable(TableView* table) {
        (void)table;
        return {};
    }
};

} // namespace engine
