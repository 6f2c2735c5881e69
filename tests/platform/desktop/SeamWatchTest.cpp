/*
 * Paints one row of a small plain picture and checks which rows SeamWatch::darkRows reports. A row
 * has to be both clearly dark and nearly as wide as the picture to count.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/desktop/SeamWatch.h"

using platform::SeamWatch;

namespace {

constexpr int kW = 40, kH = 12;

// A map-coloured picture with `columns` pixels of row `row` painted in `shade`.
std::vector<uint8_t> picture(int row, int columns, uint8_t shade) {
    std::vector<uint8_t> rgba(size_t(kW) * kH * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = 90, rgba[i + 1] = 150, rgba[i + 2] = 60, rgba[i + 3] = 255;
    // Row -1 leaves the picture plain.
    for (int x = 0; x < columns && row >= 0; ++x) {
        uint8_t* p = &rgba[(size_t(row) * kW + x) * 4];
        p[0] = p[1] = p[2] = shade;
    }
    return rgba;
}

} // namespace

TEST(SeamWatch, FindsARowDarkAcrossThePictureAndNothingNarrowerOrFainter) {
    const struct {
        const char* what;
        int row, columns;
        uint8_t shade;
        std::vector<int> expected;
    } cases[] = {
        {"black across the map", 5, kW, 0, {5}},
        {"dark across nine tenths", 7, kW * 9 / 10, 20, {7}},
        {"a band's border over half the width", 5, kW / 2, 0, {}},
        {"a row only slightly darker", 5, kW, 85, {}},
        {"a light row", 5, kW, 255, {}},
        {"the top row has no row above", 0, kW, 0, {}},
        {"nothing", -1, 0, 0, {}},
    };
    // Of 40 columns, 36 dark ones are reported and 20 are not. Shade 85 is too close to the
    // background, whose channels average 100.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SeamWatch::darkRows(picture(c.row, c.columns, c.shade), kW, kH), c.expected);
    }
    // The buffer holds 12 rows but 200 are claimed, so the answer must be empty instead of a read
    // past its end.
    EXPECT_TRUE(SeamWatch::darkRows(picture(5, kW, 0), kW, 200).empty()) << "a picture shorter than told is not read";
}
