#include "game/app/StartScene.h"

#include <array>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "game/app/CMainUIScene.h"
#include "game/services/Music.h"

namespace {

// A sheet's picture and frame list; the UI sheet is chosen by language at run time.
struct Sheet {
    const char* picture;
    const char* frameList;
};

constexpr Sheet kUiSheet{nullptr, nullptr};

// The order of the load requests.
constexpr std::array<Sheet, StartScene::kSheetCount> kRequestOrder{{
    {"bullet/Bullet.png", "bullet/Bullet.plist"},
    {"cloud/Cloud.png", "cloud/Cloud.plist"},
    {"effect/Effect.png", "effect/Effect.plist"},
    {"enemy/NPC_Plane.png", "enemy/NPC_Plane.plist"},
    {"item/Item.png", "item/Item.plist"},
    {"level/Level01.png", "level/Level01.plist"},
    {"level/Level02.png", "level/Level02.plist"},
    {"level/Level03.png", "level/Level03.plist"},
    {"level/Level04.png", "level/Level04.plist"},
    {"player/Player.png", "player/Player.plist"},
    {"army/Army.png", "army/Army.plist"},
    kUiSheet,
    {"player/ghost.png", "player/ghost.plist"},
    {"level/Level09.png", "level/Level09.plist"},
    {"enemy/NPC_Plane10.png", "enemy/NPC_Plane10.plist"},
}};

// The order of the frame-list registration (a frame name keeps the first sheet that has it).
constexpr std::array<Sheet, StartScene::kSheetCount> kRegisterOrder{{
    {"army/Army.png", "army/Army.plist"},
    {"bullet/Bullet.png", "bullet/Bullet.plist"},
    {"cloud/Cloud.png", "cloud/Cloud.plist"},
    {"effect/Effect.png", "effect/Effect.plist"},
    {"enemy/NPC_Plane.png", "enemy/NPC_Plane.plist"},
    {"item/Item.png", "item/Item.plist"},
    {"level/Level01.png", "level/Level01.plist"},
    {"level/Level02.png", "level/Level02.plist"},
    {"level/Level03.png", "level/Level03.plist"},
    {"level/Level04.png", "level/Level04.plist"},
    {"player/Player.png", "player/Player.plist"},
    kUiSheet,
    {"player/ghost.png", "player/ghost.plist"},
    {"level/Level09.png", "level/Level09.plist"},
    {"enemy/NPC_Plane10.png", "enemy/NPC_Plane10.plist"},
}};

std::string pictureOf(const Sheet& sheet) {
    return sheet.picture ? sheet.picture : StartScene::uiSheetPicture();
}

std::string frameListOf(const Sheet& sheet) {
    return sheet.frameList ? sheet.frameList : StartScene::uiSheetFrameList();
}

bool isChinese() { return engine::Device::getLanguage() == engine::LanguageType::Chinese; }

} // namespace

engine::RefPtr<engine::Scene> StartScene::scene() {
    auto scene = engine::Scene::create();
    scene->addChild(create());
    return scene;
}

engine::RefPtr<StartScene> StartScene::create() {
    auto layer = engine::makeRef<StartScene>();
    layer->init();
    return layer;
}

bool StartScene::init() {
    const engine::Size win = engine::Director::shared().getVisibleSize();

    auto background = engine::Sprite::createWithPicture("MainBG.jpg");
    const engine::Size picture = background->getContentSize();
    // The background's factors also scale the logo, so both cover the same frame.
    const float sx = picture.width > 0 ? win.width / picture.width : 1.0f;
    const float sy = picture.height > 0 ? win.height / picture.height : 1.0f;
    background->setScale(sx, sy);
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background);

    auto logo = engine::Sprite::createWithPicture("logo.png");
    logo->setScale(sx, sy);
    logo->setPosition(win.width / 2, 0.75f * win.height);
    addChild(logo);

    // Completions arrive on later steps only; clearing first keeps even an early one counted.
    m_nLoadedCount = 0;
    LoadResource();
    return true;
}

void StartScene::LoadResource() {
    engine::RefPtr<StartScene> self(this);
    for (const Sheet& sheet : kRequestOrder) {
        // The callback holds the layer, so a completion after the scene is gone finds it alive.
        engine::TextureCache::shared().addImageAsync(
            pictureOf(sheet), [self](engine::Texture2D* texture) { self->loadingCallBack(texture); });
    }
    Music::preloadResouse();
}

void StartScene::loadingCallBack(engine::Texture2D* /*texture*/) {
    ++m_nLoadedCount;
    // Exactly the last of the requested loads switches, so the menu is shown once; a loading
    // screen that is no longer shown switches nothing.
    if (m_nLoadedCount == kSheetCount && isRunning()) actionFinished();
}

void StartScene::actionFinished() {
    registerFrameLists();
    engine::Director::shared().replaceScene(engine::TransitionFade::create(kFadeSeconds, CMainUIScene::scene()));
}

std::string StartScene::uiSheetPicture() { return isChinese() ? "UI/UI.png" : "UI/UI_eng.png"; }

std::string StartScene::uiSheetFrameList() { return isChinese() ? "UI/UI.plist" : "UI/UI_eng.plist"; }

std::vector<std::string> StartScene::frameLists() {
    std::vector<std::string> lists;
    for (const Sheet& sheet : kRegisterOrder) lists.push_back(frameListOf(sheet));
    return lists;
}

void StartScene::registerFrameLists() {
    auto& textures = engine::TextureCache::shared();
    auto& frames = engine::SpriteFrameCache::shared();
    for (const Sheet& sheet : kRegisterOrder)
        frames.addSpriteFramesWithFile(frameListOf(sheet), textures.getTextureForKey(pictureOf(sheet)));
}

void StartScene::loadSheetsNow() {
    for (const Sheet& sheet : kRequestOrder) engine::TextureCache::shared().addImage(pictureOf(sheet));
    registerFrameLists();
}
