#include <gtest/gtest.h>

#include <algorithm>

#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "platform/sim/HeatMap.h"
#include "platform/sim/TempFolder.h"

namespace {

using platform::sim::HeatMap;

HeatMap::Table twoByFour() {
    HeatMap::Table t;
    t.title = "test";
    t.rowHeading = "level";
    t.rowLabels = {"1", "2"};
    t.groupLabels = {"0 A", "1 B"};
    t.columnLabels = {"+0", "+5"};
    t.values = {{0.0, 0.25, 0.5, 1.0}, {std::nullopt, 0.75, 0.1, 0.9}};
    return t;
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// The colour of a pixel near the cell's top-left corner, clear of the figure in its middle.
HeatMap::Colour pixelNearCorner(cairo_surface_t* s, const HeatMap::Table& t, size_t row, size_t column) {
    const auto [x, y] = HeatMap::cellOrigin(t, row, column);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const auto* px = reinterpret_cast<const uint32_t*>(data + (y + 3) * stride) + (x + 3);
    return {((*px >> 16) & 0xff) / 255.0, ((*px >> 8) & 0xff) / 255.0, (*px & 0xff) / 255.0};
}

namespace {

// How a colour looks to a reader without working green cones (Machado, Oliveira and
// Fernandes 2009, deuteranopia at full severity).
HeatMap::Colour asDeuteranope(const HeatMap::Colour& c) {
    return {0.367322 * c[0] + 0.860646 * c[1] - 0.227968 * c[2], 0.280085 * c[0] + 0.672501 * c[1] + 0.047413 * c[2],
            -0.011820 * c[0] + 0.042940 * c[1] + 0.968881 * c[2]};
}

double distance(const HeatMap::Colour& a, const HeatMap::Colour& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

} // namespace

TEST(HeatMapTest, TheScaleRunsFromOrangeThroughPaleToPurpleForEveryReader) {
    const HeatMap::Colour low = HeatMap::colourOf(0.0), mid = HeatMap::colourOf(0.5), high = HeatMap::colourOf(1.0);
    EXPECT_GT(low[0], 2 * low[2]) << "orange";
    EXPECT_GT(std::min({mid[0], mid[1], mid[2]}), 0.9) << "pale";
    EXPECT_GT(high[2], high[1] + 0.2) << "purple";
    EXPECT_EQ(HeatMap::colourOf(-1.0), low) << "clamped";
    EXPECT_EQ(HeatMap::colourOf(2.0), high);
    // Lost and won stay far apart, and each stays apart from even, for a deuteranope too.
    for (auto see : {+[](const HeatMap::Colour& c) { return c; }, +asDeuteranope}) {
        EXPECT_GT(distance(see(low), see(high)), 0.5);
        EXPECT_GT(distance(see(low), see(mid)), 0.4);
        EXPECT_GT(distance(see(high), see(mid)), 0.4);
    }
    // Bluer and less orange at every step up.
    double previous = 2.0;
    for (int i = 0; i <= 10; ++i) {
        const HeatMap::Colour c = HeatMap::colourOf(i / 10.0);
        EXPECT_LT(c[0] - c[2], previous) << i;
        previous = c[0] - c[2];
    }
}

TEST(HeatMapTest, EachCellIsPaintedInTheColourOfItsValue) {
    platform::sim::TempFolder folder("tessaro-heatmap-test");
    const std::string path = folder.path() + "/map.png";
    const HeatMap::Table t = twoByFour();
    std::string error;
    ASSERT_TRUE(HeatMap::write(t, path, error)) << error;
    Surface png(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy);
    ASSERT_EQ(cairo_surface_status(png.get()), CAIRO_STATUS_SUCCESS);
    const auto size = HeatMap::pictureSize(t);
    EXPECT_EQ(cairo_image_surface_get_width(png.get()), size[0]);
    EXPECT_EQ(cairo_image_surface_get_height(png.get()), size[1]);
    for (size_t row = 0; row < t.values.size(); ++row) {
        for (size_t column = 0; column < t.values[row].size(); ++column) {
            const HeatMap::Colour seen = pixelNearCorner(png.get(), t, row, column);
            const std::optional<double>& value = t.values[row][column];
            const HeatMap::Colour wanted = value ? HeatMap::colourOf(*value) : HeatMap::Colour{0.85, 0.85, 0.85};
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(seen[k], wanted[k], 1.5 / 255) << row << "," << column;
        }
    }
    // The groups stand apart: the second group's first cell is past the first group's width.
    EXPECT_GT(HeatMap::cellOrigin(t, 0, 2)[0], HeatMap::cellOrigin(t, 0, 1)[0] + HeatMap::kCellWidth);
}

TEST(HeatMapTest, ATableThatDoesNotFitOrAPlaceThatCannotBeWrittenIsRefused) {
    platform::sim::TempFolder folder("tessaro-heatmap-test");
    std::string error;
    HeatMap::Table shortRow = twoByFour();
    shortRow.values[1].pop_back();
    EXPECT_FALSE(HeatMap::write(shortRow, folder.path() + "/a.png", error));
    EXPECT_FALSE(error.empty());
    HeatMap::Table noLabel = twoByFour();
    noLabel.rowLabels.pop_back();
    error.clear();
    EXPECT_FALSE(HeatMap::write(noLabel, folder.path() + "/b.png", error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(HeatMap::write(twoByFour(), folder.path() + "/no/such/folder/c.png", error));
    EXPECT_NE(error.find("c.png"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/a.png"));
}

} // namespace
