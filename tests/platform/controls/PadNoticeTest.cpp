// The band that tells a pad came or went: in the player's language, on the screen shown, for a
// few seconds of play.
#include <gtest/gtest.h>

#include "engine/base/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/controls/PadNotice.h"

namespace {

using platform::PadNotice;
using Language = engine::LanguageType;

TEST(PadNotice, SaysWhichPadCameOrWentInThePlayersLanguage) {
    const struct {
        bool connected;
        Language language;
        const char* text;
    } cases[] = {
        {true, Language::English, "Gamepad connected: Pad X"},
        {false, Language::English, "Gamepad disconnected: Pad X"},
        {true, Language::Chinese, "手柄已连接：Pad X"},
        {false, Language::Chinese, "手柄已断开：Pad X"},
    };
    for (const auto& c : cases) EXPECT_EQ(PadNotice::text(c.connected, "Pad X", c.language), c.text);
}

TEST(PadNotice, StaysOnTheScreenShownForItsSecondsThenGoes) {
    engine::Director& director = engine::Director::shared();
    director.reset();
    director.runWithScene(engine::Scene::create());
    director.step(1.0f / 60.0f);
    PadNotice notice;
    notice.show(false, "Pad X");
    ASSERT_NE(notice.band(), nullptr);
    EXPECT_EQ(notice.band()->getParent(), director.getRunningScene());

    director.replaceScene(engine::Scene::create());
    director.step(1.0f / 60.0f);
    notice.step(PadNotice::kShowSeconds - 0.1f);
    notice.update();
    ASSERT_NE(notice.band(), nullptr) << "gone too soon";
    EXPECT_EQ(notice.band()->getParent(), director.getRunningScene()) << "the band stayed on the old screen";

    notice.step(0.2f);
    notice.update();
    EXPECT_EQ(notice.band(), nullptr);
    director.reset();
}

} // namespace
