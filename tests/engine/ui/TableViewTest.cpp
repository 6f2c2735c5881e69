/*
 * Checks which cells a TableView lays out for a given scroll offset and what becomes of cells that
 * leave the view. A test gives the table a data source, adds it to the fixture's scene, then moves
 * the offset or sends touches and compares the used cells with indices worked out by hand. Offsets
 * here are zero or negative: an offset of -x shows the content from x onward. Most tests share
 * Source, which takes cells back from the table before creating new ones, so its counter reveals
 * how much reuse took place.
 */
#include <gtest/gtest.h>

#include <set>

#include "UiFixture.h"
#include "engine/ui/TableView.h"

namespace engine::uitest {
namespace {

class Source : public TableViewDataSource {
public:
    Source(int count, Size size) : count(count), size(size) {}
    int numberOfCellsInTableView(TableView*) override { return count; }
    Size cellSizeForTable(TableView*) override { return size; }
    // A new cell is made only when dequeueCell() has none to give, so created equals the number of
    // distinct cells in existence, while asked grows with each request.
    RefPtr<TableViewCell> tableCellAtIndex(TableView* table, int) override {
        RefPtr<TableViewCell> cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++created;
        }
        ++asked;
        return cell;
    }
    int count;
    Size size;
    int created = 0;
    int asked = 0;
};

class Touched : public TableViewDelegate {
public:
    // Stores the index at the moment of the touch, since a reused cell may carry a different one
    // later.
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
    std::vector<int> touched;
};

// A set makes the comparisons independent of the order in which the table holds its used cells.
std::set<int> shownIndices(const TableView& table) {
    std::set<int> out;
    for (const auto& cell : table.getCellsUsed()) out.insert(cell->getIdx());
    return out;
}

class TableViewTest : public UiFixture {};

// The plane hangar: eight full-screen pages side by side, paged by the owner.
TEST_F(TableViewTest, HorizontalPagesShowOnlyTheCellsInViewAndReuseThem) {
    Source source(8, {480, 800});
    auto table = TableView::create(&source, {480, 800});
    table->setDirection(ScrollView::Direction::Horizontal);
    table->setTouchEnabled(false);
    scene->addChild(table);

    EXPECT_EQ(table->getContainer()->getContentSize(), Size(3840, 800));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(shownIndices(*table), (std::set<int>{0}));

    // The view covers x 240 to 720 of the content: half of cell 0 (0 to 480) and half of cell 1
    // (480 to 960).
    table->setContentOffset({-240, 0});
    EXPECT_EQ(shownIndices(*table), (std::set<int>{0, 1}));
    // Exactly 960 to 1440 is in view. Cells 1 and 3 only touch its edges and must not count as
    // shown.
    table->setContentOffset({-2 * 480, 0});
    EXPECT_EQ(shownIndices(*table), (std::set<int>{2}));
    EXPECT_EQ(table->cellAtIndex(2)->getPosition(), Vec2(960, 0));
    EXPECT_EQ(table->cellAtIndex(0), nullptr);

    // The animated form needs frames to arrive, so the offset is read after ten steps, about 0.17
    // seconds.
    table->setContentOffset({-7 * 480, 0}, true);
    stepFrames(10);
    EXPECT_EQ(table->getContentOffset(), Vec2(-3360, 0));
    EXPECT_EQ(shownIndices(*table), (std::set<int>{7}));
    // Paging across the whole table never needed more than the two cells of a half-way view.
    EXPECT_LE(source.created, 2);
    // A cell that left the view must sit in the free list, neither lost nor counted twice.
    EXPECT_EQ(table->getCellsUsed().size() + table->getCellsFreeCount(), size_t(source.created));
}

TEST_F(TableViewTest, VerticalTablesFillTopDownAndStartAtTheTop) {
    Source source(10, {100, 50});
    auto table = TableView::create(&source, {100, 120});
    scene->addChild(table);
    EXPECT_EQ(table->getContainer()->getContentSize(), Size(100, 500));
    // View height minus content height, 120 - 500 = -380, shows the upper end. Content y 380 to
    // 500 is visible, so cell 2 (350 to 400) appears only in part.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -380));
    EXPECT_EQ(shownIndices(*table), (std::set<int>{0, 1, 2}));
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 450));
    // Indices count down from the content top at 500: y 470 is 30 below it, inside the first 50,
    // and y 10 is 490 below it, which falls in cell 9.
    EXPECT_EQ(table->indexFromOffset({10, 470}), 0);
    EXPECT_EQ(table->indexFromOffset({10, 10}), 9);
    EXPECT_EQ(table->indexFromOffset({10, 600}), TableViewCell::kInvalidIndex);

    table->setVerticalFillOrder(TableView::VerticalFillOrder::BottomUp);
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 0));
    EXPECT_EQ(shownIndices(*table), (std::set<int>{0, 1, 2}));
}

TEST_F(TableViewTest, CellSizesMayDifferPerIndex) {
    class Varied : public Source {
    public:
        Varied() : Source(3, {}) {}
        // The widths 10, 20 and 30 put the cell starts at 0, 10 and 30. A 25 wide view at offset 0
        // therefore cuts through cell 1, and at -30 it holds cell 2 alone.
        Size tableCellSizeForIndex(TableView*, int idx) override { return {float(10 * (idx + 1)), 40}; }
    } source;
    auto table = TableView::create(&source, {25, 40});
    table->setDirection(ScrollView::Direction::Horizontal);
    scene->addChild(table);
    EXPECT_EQ(table->getContainer()->getContentSize(), Size(60, 40));
    EXPECT_EQ(table->offsetFromIndex(2), Vec2(30, 0));
    EXPECT_EQ(shownIndices(*table), (std::set<int>{0, 1}));
    table->setContentOffset({-30, 0});
    EXPECT_EQ(shownIndices(*table), (std::set<int>{2}));
}

TEST_F(TableViewTest, ReloadDataFollowsTheNewCount) {
    Source source(10, {100, 50});
    auto table = TableView::create(&source, {100, 120});
    scene->addChild(table);
    source.count = 2;
    table->reloadData();
    EXPECT_EQ(table->numberOfCells(), 2);
    EXPECT_EQ(table->getContainer()->getContentSize(), Size(100, 100));
    for (int idx : shownIndices(*table)) EXPECT_LT(idx, 2);
    source.count = 0;
    table->reloadData();
    EXPECT_TRUE(table->getCellsUsed().empty());
}

TEST_F(TableViewTest, TapOnACellTellsTheDelegateButADragDoesNot) {
    Source source(10, {100, 50});
    Touched delegate;
    auto table = TableView::create(&source, {100, 120});
    table->setDelegate(&delegate);
    table->setPosition(50, 100);
    scene->addChild(table);
    // Cell 1 spans y 170-120 on screen (the top of the view is y 220).
    tap({100, 150});
    EXPECT_EQ(delegate.touched, (std::vector<int>{1}));
    drag({100, 150}, {{100, 190}});
    EXPECT_EQ(delegate.touched.size(), 1u);
    // The finger went up by 40, so the offset rose from -380 to -340 while the touch count stayed
    // at one.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -340));
}

TEST_F(TableViewTest, DataSourceMayKeepItsOwnCells) {
    class Keeper : public TableViewDataSource {
    public:
        int numberOfCellsInTableView(TableView*) override { return 3; }
        Size cellSizeForTable(TableView*) override { return {100, 100}; }
        // Never dequeues, so the table has to show exactly the cell it is handed for an index.
        RefPtr<TableViewCell> tableCellAtIndex(TableView*, int idx) override { return cells[idx]; }
        RefPtr<TableViewCell> cells[3] = {TableViewCell::create(), TableViewCell::create(), TableViewCell::create()};
    } source;
    auto table = TableView::create(&source, {100, 100});
    table->setDirection(ScrollView::Direction::Horizontal);
    scene->addChild(table);
    // The order includes a jump back and a second visit to page 2. A cell left attached after its
    // page went away would raise the child count above one.
    for (int page : {1, 2, 0, 2}) {
        table->setContentOffset({-100.0f * page, 0});
        ASSERT_EQ(table->getCellsUsed().size(), 1u);
        EXPECT_EQ(table->cellAtIndex(page), source.cells[page].get());
        EXPECT_EQ(table->getContainer()->getChildrenCount(), 1u);
    }
}

} // namespace
} // namespace engine::uitest
