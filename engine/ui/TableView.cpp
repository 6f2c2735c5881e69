/*
 * Lays cells out along one axis from the data source's sizes and keeps in the container just those
 * that overlap the viewport. updateLayout turns the sizes into running sums in m_positions, and
 * scrolling reaches onScrolled, which converts the offset to a span, searches the sums, recycles
 * the cells outside and places the missing ones. The cells in use stay sorted by index because
 * lookups search them by halves; recycled ones wait in a queue. The layout must be rebuilt before
 * a scroll to the start, which reads the new content size and fills the table.
 */
#include "engine/ui/TableView.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Touch.h"

namespace engine {

RefPtr<TableView> TableView::create(TableViewDataSource* dataSource, Size viewSize, const RefPtr<Node>& container) {
    auto table = makeRef<TableView>();
    table->initWithViewSize(dataSource, viewSize, container);
    return table;
}

bool TableView::initWithViewSize(TableViewDataSource* dataSource, Size viewSize, const RefPtr<Node>& container) {
    ScrollView::initWithViewSize(viewSize, container);
    // The base version is named because the override would lay out and scroll before the data
    // source is set.
    ScrollView::setDirection(Direction::Vertical);
    m_dataSource = dataSource;
    updateLayout();
    scrollToStart();
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    m_tableDelegate = delegate;
    // The base keeps its own pointer for scroll events, so both must be set together.
    ScrollView::setDelegate(delegate);
}

void TableView::setDirection(Direction direction) {
    if (direction == getDirection()) return;
    // Shown cells hold positions from the old layout, and a refresh leaves shown cells where they
    // are, so they are all recycled before the new layout.
    ScrollView::setDirection(direction);
    while (!m_cellsUsed.empty()) recycle(m_cellsUsed.size() - 1);
    updateLayout();
    scrollToStart();
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == m_fillOrder) return;
    m_fillOrder = order;
    while (!m_cellsUsed.empty()) recycle(m_cellsUsed.size() - 1);
    updateLayout();
    scrollToStart();
}

void TableView::reloadData() {
    while (!m_cellsUsed.empty()) recycle(m_cellsUsed.size() - 1);
    updateLayout();
    // Nothing has moved, so the refresh that fills the emptied container is called for directly;
    // the delegate gets a scroll event as well.
    onScrolled();
}

Size TableView::cellSize(int idx) {
    if (!m_dataSource) return {};
    const Size s = m_dataSource->tableCellSizeForIndex(this, idx);
    // A negative or NaN size would make the positions run backwards.
    auto sane = [](float v) { return v > 0 && std::isfinite(v) ? v : 0.0f; };
    return {sane(s.width), sane(s.height)};
}

void TableView::updateLayout() {
    const int count = m_dataSource ? std::max(0, m_dataSource->numberOfCellsInTableView(this)) : 0;
    // Sizes 50, 30 and 20 give {0, 50, 80, 100}: cell i runs from entry i to entry i + 1. The
    // leading 0 is there even without cells, so back() is valid after any layout.
    m_positions.assign(1, 0.0f);
    float length = 0;
    for (int i = 0; i < count; ++i) {
        const Size s = cellSize(i);
        length += isHorizontal() ? s.width : s.height;
        m_positions.push_back(length);
    }
    const Size view = getViewSize();
    // Across its axis the content is as large as the view, which leaves nothing to scroll that
    // way.
    setContentSize(isHorizontal() ? Size{length, view.height} : Size{view.width, length});
}

void TableView::scrollToStart() {
    const bool topDown = !isHorizontal() && m_fillOrder == VerticalFillOrder::TopDown;
    // With a view 100 high and content 300 high the top-down start is -200, which lines up the two
    // top edges. Setting the offset also places the first cells, through onScrolled.
    setContentOffset(topDown ? Vec2{0, minContainerOffset().y} : Vec2{0, 0});
}

Vec2 TableView::offsetFromIndex(int idx) const {
    if (idx < 0 || idx >= numberOfCells()) return {};
    const float start = m_positions[idx];
    if (isHorizontal()) return {start, 0};
    if (m_fillOrder == VerticalFillOrder::BottomUp) return {0, start};
    const float height = getContainer()->getContentSize().height;
    // Container y grows upward while the list runs down, so the cell's bottom is the height less
    // its end. For {0, 50, 80, 100}, cell 1 sits at y = 20 and reaches up to 50.
    return {0, height - m_positions[idx + 1]};
}

int TableView::indexFromOffset(Vec2 point) const {
    const int count = numberOfCells();
    if (count == 0) return TableViewCell::kInvalidIndex;
    float along = point.x;
    if (!isHorizontal())
        along = m_fillOrder == VerticalFillOrder::TopDown ? getContainer()->getContentSize().height - point.y : point.y;
    if (along < 0 || along >= m_positions.back()) return TableViewCell::kInvalidIndex;
    // Finds the first start past the point and steps back one. At 50 in {0, 50, 80, 100} that is
    // cell 1, so a shared edge belongs to the later cell.
    const auto it = std::upper_bound(m_positions.begin(), m_positions.end(), along);
    return std::clamp(static_cast<int>(it - m_positions.begin()) - 1, 0, count - 1);
}

void TableView::visibleSpan(float& from, float& to) const {
    const Vec2 offset = getContentOffset();
    const Size view = getViewSize();
    if (isHorizontal()) {
        from = -offset.x;
        to = from + view.width;
    } else if (m_fillOrder == VerticalFillOrder::BottomUp) {
        from = -offset.y;
        to = from + view.height;
    } else {
        // The view's top measured from the bottom of the list, counted down from the content's
        // top: content 300, view 100 and offset -200 give the span 0..100. Pulled past an end, the
        // span leaves the list's range.
        to = getContainer()->getContentSize().height + offset.y;
        from = to - view.height;
    }
}

TableViewCell* TableView::cellAtIndex(int idx) const {
    auto it = std::lower_bound(m_cellsUsed.begin(), m_cellsUsed.end(), idx,
                               [](const RefPtr<TableViewCell>& c, int i) { return c->getIdx() < i; });
    return it != m_cellsUsed.end() && (*it)->getIdx() == idx ? it->get() : nullptr;
}

RefPtr<TableViewCell> TableView::dequeueCell() {
    // Null tells the data source to make a new cell; otherwise the cell that has waited longest is
    // handed out.
    if (m_cellsFree.empty()) return nullptr;
    RefPtr<TableViewCell> cell = m_cellsFree.front();
    m_cellsFree.erase(m_cellsFree.begin());
    return cell;
}

void TableView::recycle(size_t usedIndex) {
    // This reference keeps the cell alive while it leaves the list and the container. The delegate
    // calls come before reset(), so they still see the cell's index.
    RefPtr<TableViewCell> cell = m_cellsUsed[usedIndex];
    if (m_tableDelegate) m_tableDelegate->tableCellWillRecycle(this, cell.get());
    m_cellsUsed.erase(m_cellsUsed.begin() + static_cast<long>(usedIndex));
    if (m_touchedCell == cell) unhighlightTouchedCell();
    // Kept without cleanup, so a cell that comes back still runs its actions.
    if (cell->getParent()) cell->removeFromParentAndCleanup(false);
    cell->reset();
    m_cellsFree.push_back(cell);
}

void TableView::placeCell(int idx) {
    if (!m_dataSource) return;
    RefPtr<TableViewCell> cell = m_dataSource->tableCellAtIndex(this, idx);
    // A null cell leaves a gap, and the next refresh that covers the index asks again.
    if (!cell) return;
    // A data source may keep its own cells and hand the same one back for another index.
    std::erase(m_cellsFree, cell);
    std::erase(m_cellsUsed, cell);
    // Changed only once the cell is out of m_cellsUsed, as a new index inside the list would break
    // its order.
    cell->setIdx(idx);
    cell->setAnchorPoint({0, 0});
    cell->setPosition(offsetFromIndex(idx));
    if (cell->getParent() != getContainer()) {
        if (cell->getParent()) cell->removeFromParentAndCleanup(false);
        getContainer()->addChild(cell.get());
    }
    auto at = std::lower_bound(m_cellsUsed.begin(), m_cellsUsed.end(), idx,
                               [](const RefPtr<TableViewCell>& c, int i) { return c->getIdx() < i; });
    m_cellsUsed.insert(at, cell);
}

void TableView::updateCellAtIndex(int idx) {
    if (idx < 0 || idx >= numberOfCells()) return;
    if (TableViewCell* shown = cellAtIndex(idx)) {
        auto it = std::find(m_cellsUsed.begin(), m_cellsUsed.end(), shown);
        // Queued before the new request, so the data source can already dequeue it.
        recycle(static_cast<size_t>(it - m_cellsUsed.begin()));
    }
    placeCell(idx);
}

void TableView::refreshVisibleCells() {
    // A data source that moves the table from inside tableCellAtIndex must not recurse.
    if (m_refreshing || !getContainer()) return;
    m_refreshing = true;
    const int count = numberOfCells();
    float from = 0, to = 0;
    visibleSpan(from, to);
    const bool anyVisible = count > 0 && to > 0 && from < m_positions.back();
    // An empty range: with nothing visible, the loops below recycle all cells and place none.
    int first = 0, last = -1;
    if (anyVisible) {
        // For {0, 50, 80, 100} and the span 50..80 both searches yield cell 1: neighbours that
        // merely touch the span's edge are left out. A span starting at -10 gives -1, which the
        // clamp raises to 0.
        first = static_cast<int>(std::upper_bound(m_positions.begin(), m_positions.end(), from) - m_positions.begin()) - 1;
        last = static_cast<int>(std::lower_bound(m_positions.begin(), m_positions.end(), to) - m_positions.begin()) - 1;
        first = std::clamp(first, 0, count - 1);
        last = std::clamp(last, first, count - 1);
    }
    // Runs backwards because recycle erases entry i and shifts those after it. Doing this before
    // placing lets cells that just left serve the ones coming in.
    for (size_t i = m_cellsUsed.size(); i-- > 0;) {
        const int idx = m_cellsUsed[i]->getIdx();
        if (idx < first || idx > last) recycle(i);
    }
    for (int idx = first; idx <= last; ++idx)
        if (!cellAtIndex(idx)) placeCell(idx);
    m_refreshing = false;
}

void TableView::onScrolled() {
    // Cells first, so the delegate finds the table already filled for the new offset.
    refreshVisibleCells();
    ScrollView::onScrolled();
}

void TableView::unhighlightTouchedCell() {
    // The member is emptied before the delegate is told, so a call that leads back here does not
    // unhighlight twice.
    RefPtr<TableViewCell> cell = std::move(m_touchedCell);
    m_touchedCell = nullptr;
    if (cell && m_tableDelegate) m_tableDelegate->tableCellUnhighlight(this, cell.get());
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::onTouchBegan(touch, event)) return false;
    const int idx = indexFromOffset(getContainer()->convertToNodeSpace(touch->getLocation()));
    // A touch beyond the cells gives kInvalidIndex, which no cell in use has; it can still scroll
    // but highlights nothing.
    if (TableViewCell* cell = cellAtIndex(idx)) {
        m_touchedCell = cell;
        if (m_tableDelegate) m_tableDelegate->tableCellHighlight(this, cell);
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    ScrollView::onTouchMoved(touch, event);
    // Once the touch counts as a scroll its cell is forgotten, so the release is not a tap.
    if (m_touchedCell && isTouchMoved()) unhighlightTouchedCell();
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    // Holds the table through the callbacks, which may drop the last outside reference.
    RefPtr<TableView> keep(this);
    RefPtr<TableViewCell> cell = m_touchedCell;
    // Decided before unhighlighting, which clears m_touchedCell and runs delegate code. The finger
    // must lift inside the view, and the cell must still be the one shown for its index.
    const bool tapped = cell && !isTouchMoved() && containsWorldPoint(touch->getLocation()) &&
                        cellAtIndex(cell->getIdx()) == cell.get();
    unhighlightTouchedCell();
    if (tapped && m_tableDelegate) m_tableDelegate->tableCellTouched(this, cell.get());
    ScrollView::onTouchEnded(touch, event);
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    unhighlightTouchedCell();
    ScrollView::onTouchCancelled(touch, event);
}

} // namespace engine
