#include <gtest/gtest.h>

#include "platform/desktop/WindowGeometry.h"

using platform::PixelRect;
using platform::PixelSize;
using platform::WindowGeometry;

TEST(WindowGeometry, OpensAtTheLargestThreeByFiveThatFits) {
    const struct {
        PixelSize usable;
        PixelSize expected;
    } cases[] = {
        {{1366, 768 - 64}, {420, 700}},   // a laptop screen cannot show 800 rows
        {{1920, 1080 - 64}, {609, 1015}},
        {{480, 800}, {480, 800}},
        {{300, 2000}, {300, 500}},        // narrow: the width decides
        {{0, 0}, {480, 800}},             // display unknown
        {{50, 50}, {120, 200}},           // never below the smallest window
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.usable.w << "x" << c.usable.h);
        const PixelSize s = WindowGeometry::initialSize(c.usable);
        EXPECT_EQ(s, c.expected);
        EXPECT_EQ(s.w * 5, s.h * 3);
    }
}

TEST(WindowGeometry, ResizingKeepsTheShapeFollowingTheDraggedSide) {
    const struct {
        PixelSize requested, previous, expected;
    } cases[] = {
        {{600, 800}, {480, 800}, {600, 1000}},  // dragged wider
        {{480, 1000}, {480, 800}, {600, 1000}}, // dragged taller
        {{300, 300}, {480, 800}, {180, 300}},   // both, height moved more
        {{601, 1001}, {600, 1000}, {600, 1000}},
        {{10, 10}, {480, 800}, {120, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.requested.w << "x" << c.requested.h);
        const PixelSize s = WindowGeometry::keepAspect(c.requested, c.previous);
        EXPECT_EQ(s, c.expected);
        EXPECT_EQ(s.w * 5, s.h * 3);
    }
}

TEST(WindowGeometry, MouseToDesignFlipsAndStretches) {
    const PixelSize window{600, 1000};
    const engine::Size design{480, 800};
    EXPECT_EQ(WindowGeometry::windowToDesign({0, 0}, window, design), engine::Vec2(0, 800));
    EXPECT_EQ(WindowGeometry::windowToDesign({600, 1000}, window, design), engine::Vec2(480, 0));
    EXPECT_EQ(WindowGeometry::windowToDesign({300, 250}, window, design), engine::Vec2(240, 600));
    // A drag that leaves the window stays on its edge.
    EXPECT_EQ(WindowGeometry::windowToDesign({-50, 1200}, window, design), engine::Vec2(0, 0));
    EXPECT_EQ(WindowGeometry::windowToDesign({10, 10}, {0, 0}, design), engine::Vec2(0, 0));
}

TEST(WindowGeometry, ClipRectanglesToPixels) {
    const engine::Size design{480, 800};
    EXPECT_EQ(WindowGeometry::designToPixels({0, 0, 480, 800}, {480, 800}, design), (PixelRect{0, 0, 480, 800}));
    // y up becomes y down: a band at the bottom of the design is at the bottom of the picture.
    EXPECT_EQ(WindowGeometry::designToPixels({100, 0, 50, 100}, {480, 800}, design), (PixelRect{100, 700, 50, 100}));
    EXPECT_EQ(WindowGeometry::designToPixels({100, 0, 50, 100}, {240, 400}, design), (PixelRect{50, 350, 25, 50}));
    EXPECT_EQ(WindowGeometry::designToPixels({10, 10, 0, 30}, {480, 800}, design).w, 0);
}
