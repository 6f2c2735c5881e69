#pragma once
#include <vector>

#include "engine/ui/ScrollView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

namespace engine {

// A ScrollView whose content is a row (horizontal) or column (vertical) of cells from a data
// source. Only the cells that touch the view exist in the container; cells scrolled out go to a
// reuse queue that dequeueCell() hands back. Vertical tables fill top-down by default (cell 0
// at the top, shown first); horizontal ones left to right. The data source and the delegate are
// not owned and must outlive the table or be cleared.
class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TopDown, BottomUp };

    // Vertical; filled from the data source at once.
    static RefPtr<TableView> create(TableViewDataSource* dataSource, Size viewSize,
                                    const RefPtr<Node>& container = nullptr);

    TableView() = default;
    bool initWithViewSize(TableViewDataSource* dataSource, Size viewSize, const RefPtr<Node>& container);

    void setDataSource(TableViewDataSource* dataSource) { m_dataSource = dataSource; }
    TableViewDataSource* getDataSource() const { return m_dataSource; }
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return m_tableDelegate; }

    // Lays the table out again and scrolls to its start (left, or top for top-down).
    void setDirection(Direction direction) override;
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return m_fillOrder; }

    // Asks the data source again for the count, sizes and visible cells; the offset stays.
    void reloadData();
    // A cell from the reuse queue, or null.
    RefPtr<TableViewCell> dequeueCell();
    // The cell shown for `idx`, or null when it is not on screen.
    TableViewCell* cellAtIndex(int idx) const;
    // Asks the data source for the cell at `idx` again, if it is on screen.
    void updateCellAtIndex(int idx);

    int numberOfCells() const { return static_cast<int>(m_positions.empty() ? 0 : m_positions.size() - 1); }
    // Where cell `idx` sits in the container (its bottom-left corner).
    Vec2 offsetFromIndex(int idx) const;
    // The cell index at a point of the container, or TableViewCell::kInvalidIndex.
    int indexFromOffset(Vec2 containerPoint) const;
    // The cells now in the container, by index.
    const std::vector<RefPtr<TableViewCell>>& getCellsUsed() const { return m_cellsUsed; }
    size_t getCellsFreeCount() const { return m_cellsFree.size(); }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    void onScrolled() override;

private:
    bool isHorizontal() const { return getDirection() == Direction::Horizontal; }
    Size cellSize(int idx);
    // Cell positions along the table's axis and the container's size.
    void updateLayout();
    void scrollToStart();
    void refreshVisibleCells();
    void recycle(size_t usedIndex);
    void placeCell(int idx);
    // The visible stretch along the axis, measured from the start of the list.
    void visibleSpan(float& from, float& to) const;
    void unhighlightTouchedCell();

    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_tableDelegate = nullptr;
    VerticalFillOrder m_fillOrder = VerticalFillOrder::TopDown;
    std::vector<float> m_positions;  // start of each cell along the axis, then the total length
    std::vector<RefPtr<TableViewCell>> m_cellsUsed;
    std::vector<RefPtr<TableViewCell>> m_cellsFree;
    RefPtr<TableViewCell> m_touchedCell;
    bool m_refreshing = false;
};

} // namespace engine
