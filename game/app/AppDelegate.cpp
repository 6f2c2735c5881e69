#include "game/app/AppDelegate.h"

#include "engine/scene/Director.h"
#include "game/app/CGameScene.h"
#include "game/app/CMainUIScene.h"
#include "game/services/Music.h"
#include "game/app/StartScene.h"
#include "game/data/CGlobalData.h"
#include "game/data/LocalDate.h"
#include "game/menus/SelectMission.h"

namespace {

// The level record is taken directly: setLevelID would also store the level as unlocked.
void selectLevelForJump(CGlobalData& data, int level) {
    const auto index = static_cast<size_t>(level - 1);
    if (index < data.m_vLevelData.size()) data.m_curLevelData = data.m_vLevelData[index];
}

void loadEverythingNow() {
    StartScene::loadSheetsNow();
    Music::preloadResouse();
}

} // namespace

bool AppDelegate::applicationDidFinishLaunching(const platform::Options& options) {
    engine::Director& director = engine::Director::shared();
    director.setDesignResolution(kDesignWidth, kDesignHeight);
    director.setAnimationInterval(kFrameInterval);
    if (options.today) LocalDate::setTodayOverride({options.today->year, options.today->month, options.today->day});

    CGlobalData* data = CGlobalData::getSingleton();
    const int plane = options.plane.value_or(static_cast<int>(data->m_nSelectedPlayer));
    if (options.plane && plane >= 0 && plane < kPlayerKindCount) data->setSelectedPlayerID(static_cast<unsigned>(plane));

    const bool battle = options.level.has_value() || options.screen == "battle";
    const int level = options.level.value_or(data->m_curLevelData.mLevelId == 0 ? 1 : data->m_curLevelData.mLevelId);
    if (battle && isValidJump(level, plane)) {
        loadEverythingNow();
        selectLevelForJump(*data, level);
        director.runWithScene(CGameScene::scene());
    } else if (options.screen == "menu") {
        loadEverythingNow();
        director.runWithScene(CMainUIScene::scene());
    } else if (options.screen == "missions") {
        loadEverythingNow();
        director.runWithScene(SelectMission::scene());
    } else {
        director.runWithScene(StartScene::scene());
    }
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::shared().stopAnimation();
    Music::pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::shared().startAnimation();
    Music::resumeBackgroundMusic();
}

bool AppDelegate::isValidJump(int level, int plane) {
    return level >= 1 && level <= kLevelCount && plane >= 0 && plane < kPlayerKindCount;
}
