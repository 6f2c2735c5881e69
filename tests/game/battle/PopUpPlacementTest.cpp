#include <gtest/gtest.h>

#include "engine/ui/MenuItemSprite.h"
#include "game/battle/BattleFixture.h"
#include "game/battle/CAssess.h"

namespace {

constexpr engine::Size kWindow{480, 800};
constexpr engine::Size kPraise{150, 40}; // 225 x 60 at the swell's peak
const engine::Rect kBombButton{38, 128, 64, 64};
const engine::Rect kPauseButton{38, 751, 48, 48};

struct Placement {
    const char* what;
    engine::Vec2 wanted, shown;
};

TEST(PopUpPlacement, StaysInsideTheWindowAndOffTheButtonsMovingAsLittleAsItCan) {
    const Placement cases[] = {
        {"well inside: where it was asked for", {240, 400}, {240, 400}},
        {"at the left edge", {20, 400}, {112.5f, 400}},
        {"at the right edge", {470, 300}, {367.5f, 300}},
        {"at the top edge", {240, 790}, {240, 770}},
        {"below the bottom edge", {240, -20}, {240, 30}},
        {"on the bomb button: lifted over it", {70, 160}, {112.5f, 223}},
        {"beside the bomb button, clear of it", {300, 160}, {300, 160}},
        {"on the pause button at the top: put under it", {100, 780}, {112.5f, 720}},
    };
    for (const Placement& c : cases) {
        const engine::Vec2 at = CAssess::keptClear(c.wanted, kPraise, kWindow, {kBombButton, kPauseButton});
        EXPECT_FLOAT_EQ(at.x, c.shown.x) << c.what;
        EXPECT_FLOAT_EQ(at.y, c.shown.y) << c.what;
    }
}

TEST(PopUpPlacement, APictureWiderThanTheWindowIsCentred) {
    const engine::Vec2 at = CAssess::keptClear({30, 400}, {400, 40}, kWindow, {});
    EXPECT_FLOAT_EQ(at.x, 240);
    EXPECT_FLOAT_EQ(at.y, 400);
}

class PopUpOnBattleTest : public BattleTest {};

// Kills next to the bomb button and at the window's corner raise their praise where it can be
// read whole and the button stays visible and pressable.
TEST_F(PopUpOnBattleTest, PraiseFromTheCornersStaysOnScreenAndOffTheBattleButtons) {
    data->setSelectedPlayerID(PK_GHOST);
    startQuietBattle(1);
    const std::vector<engine::Rect> buttons = layer->buttonBoxes();
    ASSERT_EQ(buttons.size(), 3u) << "pause, super bomb and invincibility buttons";
    for (engine::Vec2 wanted : {engine::Vec2{70, 160}, engine::Vec2{430, 150}, engine::Vec2{0, 0},
                                engine::Vec2{480, 800}, engine::Vec2{60, 780}}) {
        auto praise = CAssess::createAssess({2, wanted});
        layer->addChild(praise, 58);
        const engine::Size size = praise->getContentSize();
        ASSERT_GT(size.width, 0) << "the praise picture is in the pack";
        const engine::Vec2 at = praise->getPosition();
        const float halfW = size.width * CAssess::kSwellScale / 2, halfH = size.height * CAssess::kSwellScale / 2;
        const engine::Rect swollen{at.x - halfW, at.y - halfH, 2 * halfW, 2 * halfH};
        EXPECT_GE(swollen.getMinX(), 0) << wanted.x << ", " << wanted.y;
        EXPECT_LE(swollen.getMaxX(), 480) << wanted.x << ", " << wanted.y;
        EXPECT_GE(swollen.getMinY(), 0) << wanted.x << ", " << wanted.y;
        EXPECT_LE(swollen.getMaxY(), 800) << wanted.x << ", " << wanted.y;
        for (const engine::Rect& button : buttons)
            EXPECT_FALSE(swollen.intersectsRect(button)) << wanted.x << ", " << wanted.y;
        EXPECT_EQ(praise->getData().mPosition, wanted) << "the record keeps the place it was raised at";
    }
}

} // namespace
