#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "game/enemies/PictureName.h"

namespace {

// The names must be exactly what the printf forms the picture sheets were named by give.
TEST(PictureNameTest, NumbersArePaddedAsPrintfPadsThem) {
    struct Case {
        int value;
        int width;
    };
    const Case cases[] = {{0, 2},  {7, 2},  {12, 2},   {123, 2},  {5, 4},        {2048, 4},   {99999, 4},
                          {-5, 2}, {-5, 4}, {-123, 2}, {0, 1},    {INT_MAX, 2},  {INT_MIN, 2}};
    for (const Case& c : cases) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "NPC_Plane%0*d.png", c.width, c.value);
        EXPECT_EQ(std::string(PictureName("NPC_Plane").number(c.value, c.width).png()), expected)
            << c.value << " to width " << c.width;
    }
}

TEST(PictureNameTest, PartsFollowInOrder) {
    EXPECT_EQ(PictureName("NPC_Plane").number(3).text("_").number(2, 4).png(), "NPC_Plane03_0002.png");
    EXPECT_EQ(PictureName("Army").number(11).text("_").number(1).png(), "Army11_01.png");
}

TEST(PictureNameTest, ANameTooLongIsCutNotOverrun) {
    PictureName name(std::string(90, 'x'));
    const std::string cut(name.number(123456, 8).png());
    EXPECT_EQ(cut.size(), 95u);
    EXPECT_EQ(cut, std::string(90, 'x') + "00123");
}

} // namespace
