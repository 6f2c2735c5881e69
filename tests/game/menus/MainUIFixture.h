#pragma once
// The main-menu scene running over the art pack, a private store, a fixed calendar day and a
// host that records the calls the game makes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/MenuItem.h"
#include "game/app/CMainUIScene.h"
#include "game/battle/GameWorld.h"
#include "game/data/LocalDate.h"
#include "game/data/ProgressStore.h"
#include "game/menus/CMainUILayer.h"
#include "game/services/HostBridge.h"
#include "game/menus/MRQDLayer.h"

namespace mainui {

using gameworld::stepFrames;

constexpr CalendarDate kToday{2024, 5, 10};

// Keeps the names of the host calls, in order.
class RecordingHost : public HostBridge {
public:
    explicit RecordingHost(std::vector<std::string>& calls) : m_calls(calls) {}
    void showAdvertisment() override { m_calls.emplace_back("showAdvertisment"); }
    void moreGame() override { m_calls.emplace_back("moreGame"); }
    void exitGame() override { m_calls.emplace_back("exitGame"); }
    void showRewordAD() override { m_calls.emplace_back("showRewordAD"); }

private:
    std::vector<std::string>& m_calls;
};

inline engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

// A finger down and up at one point, as the runtime delivers it.
inline void tap(engine::Vec2 at) {
    auto& input = engine::Director::shared().getEventDispatcher();
    input.dispatchTouchBegan(1, at);
    input.dispatchTouchEnded(1, at);
}
inline void tap(const engine::Node* node) { tap(centreOf(node)); }

class MainUIWorld : public gameworld::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        StartScene::loadSheetsNow();
        LocalDate::setTodayOverride(kToday);
        HostBridge::install(std::make_unique<RecordingHost>(hostCalls));
    }
    void TearDown() override {
        HostBridge::install(nullptr);
        HostBridge::setRewordADClosedHandler({});
        LocalDate::clearTodayOverride();
        GameWorld::TearDown();
    }

    engine::KeyValueStore& store() { return *data->m_pUserDefault; }

    // The stored sign-in state: the day of the last collected reward, the next ladder day and
    // whether today's card was taken.
    void storeSignIn(CalendarDate last, int nextDay, bool takenToday) {
        store().setIntegerForKey(ProgressStore::kYear, last.year);
        store().setIntegerForKey(ProgressStore::kMonth, last.month);
        store().setIntegerForKey(ProgressStore::kDay, last.day);
        store().setIntegerForKey(ProgressStore::kMrdlNum, nextDay);
        store().setBoolForKey(ProgressStore::kIsToDayGet, takenToday);
        store().flush();
    }
    void signedInToday() { storeSignIn(kToday, 2, true); }

    // A new main-menu scene, entered and stepped once.
    CMainUILayer* openMainMenu() {
        auto scene = CMainUIScene::scene();
        engine::Director::shared().replaceScene(scene);
        if (!engine::Director::shared().getRunningScene()) engine::Director::shared().runWithScene(scene);
        stepFrames(1);
        auto* layer = dynamic_cast<CMainUILayer*>(scene->getChildByTag(CMainUIScene::kMainLayerTag));
        EXPECT_NE(layer, nullptr);
        EXPECT_EQ(layer, CMainUILayer::getInstance());
        return layer;
    }

    static MRQDLayer* signInDialog(CMainUILayer* menu) {
        return dynamic_cast<MRQDLayer*>(menu->getChildByTag(CMainUILayer::kSignInDialogTag));
    }

    std::vector<std::string> hostCalls;
};

} // namespace mainui
