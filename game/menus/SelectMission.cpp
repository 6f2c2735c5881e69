#include "game/menus/SelectMission.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/ui/LabelTTF.h"
#include "game/app/CGameScene.h"
#include "game/app/CMainUIScene.h"
#include "game/services/Music.h"
#include "game/data/CGlobalData.h"

namespace {

// Level shown by the bars k with k mod 9 = 0..8: the middle bar of the view shows the chosen level.
constexpr std::array<int, SelectMission::page_Count> kLevelOfSlot = {6, 7, 8, 9, 1, 2, 3, 4, 5};
// Start index = "LevelUnlock" + 46 shows the highest unlocked of levels 1..7 in the middle.
constexpr int kStartIndexBase = 46;
constexpr float kWheelY = 3 * SelectMission::height - 50 + SelectMission::height;
// A drag shorter than this snaps the wheel back.
constexpr float kDragFraction = 0.1f;

constexpr engine::Color3B kBackgroundTint{51, 51, 51};
constexpr engine::Color3B kTitleColor{119, 200, 231};
constexpr uint8_t kLockedStartOpacity = 100;

CGlobalData& data() { return *CGlobalData::getSingleton(); }

engine::RefPtr<engine::Sprite> captionedPlate(const char* plate, const char* caption) {
    auto base = engine::Sprite::create(plate);
    auto text = engine::Sprite::create(caption);
    const engine::Size size = base->getContentSize();
    text->setPosition(size.width / 2, size.height / 2);
    base->addChild(text);
    base->setCascadeOpacityEnabled(true);
    return base;
}

engine::RefPtr<engine::MenuItemSprite> arrow(float rotation, engine::MenuItem::Callback action) {
    auto item = engine::MenuItemSprite::create(engine::Sprite::create("RightArrow.png"),
                                               engine::Sprite::create("RightArrow_selected.png"), std::move(action));
    item->setRotation(rotation);
    return item;
}

std::string levelKey(int level) {
    char key[16];
    std::snprintf(key, sizeof key, "Level%d", level);
    return key;
}

} // namespace

engine::RefPtr<engine::Scene> SelectMission::scene() {
    auto scene = engine::Scene::create();
    scene->addChild(create(), 0, kLayerTag);
    return scene;
}

engine::RefPtr<SelectMission> SelectMission::create() {
    auto layer = engine::makeRef<SelectMission>();
    layer->init();
    return layer;
}

int SelectMission::levelOfBar(int k) {
    const int slot = ((k % page_Count) + page_Count) % page_Count;
    return kLevelOfSlot[static_cast<size_t>(slot)];
}

int SelectMission::levelAtIndex(int barIndex) {
    int level = barIndex % page_Count;
    if (level <= 0) level += page_Count;
    return level;
}

bool SelectMission::isLevelUnlocked(int level) {
    const int unlock = data().m_nLevelUnlock;
    if (level == kEndlessLevel) return true;
    if (level == 9) return unlock >= 3;
    return level >= 1 && level <= 7 && unlock >= level - 1;
}

bool SelectMission::init() {
    buildBackground();
    buildWheel();
    buildButtons();
    // A damaged store could hold any number: the wheel still opens inside its range.
    const int unlock = std::clamp(data().m_nLevelUnlock, 0, CGlobalData::kHighestRecordedUnlock);
    m_nBarIndex = std::clamp(unlock + kStartIndexBase, kMinBarIndex, kMaxBarIndex);
    m_pScrollView->setContentOffset(offsetOfIndex(m_nBarIndex), false);
    refreshLevelData();
    setTouchEnabled(true);
    return true;
}

void SelectMission::buildBackground() {
    setKeypadEnabled(true);
    const engine::Size win = engine::Director::shared().getVisibleSize();
    auto background = engine::Sprite::createWithPicture("MainBG.jpg");
    const engine::Size picture = background->getContentSize();
    if (picture.width > 0 && picture.height > 0)
        background->setScale(win.width / picture.width, win.height / picture.height);
    background->setPosition(win.width / 2, win.height / 2);
    background->setColor(kBackgroundTint);
    addChild(background);
}

void SelectMission::buildWheel() {
    const engine::Size win = engine::Director::shared().getVisibleSize();
    auto container = engine::Layer::create();
    container->setContentSize({win.width, size_Count * height});
    auto view = engine::ScrollView::create({win.width, kVisibleBars * height}, container);
    view->setPosition(0, kWheelY);
    view->setDirection(engine::ScrollView::Direction::Vertical);
    view->setTouchEnabled(false);
    addChild(view);
    m_pScrollView = view.get();
    m_pContainer = view->getContainer();
    m_vBars.reserve(size_Count);
    for (int k = 0; k < size_Count; ++k) buildBar(k);
}

void SelectMission::buildBar(int k) {
    const engine::Size win = engine::Director::shared().getVisibleSize();
    auto bar = engine::Sprite::create("missionBar.png");
    const engine::Size size = bar->getContentSize();
    bar->setAnchorPoint({0, 0});
    bar->setPosition((win.width - size.width) / 2, static_cast<float>(k - 1) * height);

    const std::string key = levelKey(levelOfBar(k));
    auto title = engine::LabelTTF::create(data().getLocalString(key.c_str(), 1), "Arial", 15);
    title->setColor(kTitleColor);
    title->setPosition(size.width / 2, size.height / 2 + 12);
    bar->addChild(title);
    auto subtitle = engine::LabelTTF::create(data().getLocalString(key.c_str(), 2), "Arial", 15);
    subtitle->setPosition(size.width / 2, size.height / 2 - 10);
    bar->addChild(subtitle);

    m_pContainer->addChild(bar, 0, k + kFirstBarTag);
    m_vBars.push_back(bar.get());
    addLock(bar.get());
}

void SelectMission::addLock(engine::Sprite* bar) {
    if (isLevelUnlocked(levelOfBar(bar->getTag() - kFirstBarTag))) return;
    auto lock = engine::Sprite::create("Lock.png");
    const engine::Size size = bar->getContentSize();
    lock->setPosition(size.width - 9, size.height / 2);
    bar->addChild(lock);
}

void SelectMission::buildButtons() {
    const engine::Size win = engine::Director::shared().getVisibleSize();
    auto menu = engine::Menu::create();
    addChild(menu, 1);
    m_pMenu = menu.get();

    auto up = arrow(-90, [this](engine::Ref* sender) { toUpCallback(sender); });
    up->setPosition(0, 355);
    menu->addChild(up);
    m_pUpArrow = up.get();

    auto down = arrow(90, [this](engine::Ref* sender) { toDownCallback(sender); });
    down->setPosition(0, -155);
    menu->addChild(down);
    m_pDownArrow = down.get();

    auto start = engine::MenuItemSprite::create(captionedPlate("mission_button_off.png", "startGame.png"),
                                                captionedPlate("mission_button_on.png", "startGame.png"),
                                                [this](engine::Ref* sender) { startGameCallback(sender); });
    start->setCascadeOpacityEnabled(true);
    start->setPosition(0, -256);
    menu->addChild(start);
    m_pStartButton = start.get();

    auto back = engine::MenuItemSprite::create(engine::Sprite::create("back_off.png"), engine::Sprite::create("back_on.png"),
                                               [this](engine::Ref* sender) { backCallback(sender); });
    const engine::Size size = back->getContentSize();
    back->setPosition(-win.width / 2 + size.width / 2, win.height / 2 - size.height / 2);
    menu->addChild(back);
    m_pBackButton = back.get();
}

void SelectMission::refreshLevelData() {
    const int level = chosenLevel();
    for (engine::Sprite* bar : m_vBars) {
        const bool chosen = levelOfBar(bar->getTag() - kFirstBarTag) == level;
        const char* frame = !chosen ? "missionBar.png" : level == 9 ? "Halloween_selected.png" : "missionBarSelected.png";
        bar->setSpriteFrame(frame);
    }
    const bool unlocked = isLevelUnlocked(level);
    m_pStartButton->setEnabled(unlocked);
    m_pStartButton->setOpacity(unlocked ? 255 : kLockedStartOpacity);
}

engine::Vec2 SelectMission::offsetOfIndex(int barIndex) const { return {0, -static_cast<float>(barIndex) * height}; }

void SelectMission::settleWheel() {
    m_pUpArrow->setVisible(m_nBarIndex != kMaxBarIndex);
    m_pDownArrow->setVisible(m_nBarIndex != kMinBarIndex);
    refreshLevelData();
    m_pScrollView->stopScrollAnimation();
    m_pContainer->stopAllActions();
    m_pScrollView->setContentOffset(offsetOfIndex(m_nBarIndex), true);
}

void SelectMission::toUpCallback(engine::Ref*) {
    Music::playClickEffect();
    m_nBarIndex = std::min(m_nBarIndex + 1, kMaxBarIndex);
    settleWheel();
}

void SelectMission::toDownCallback(engine::Ref*) {
    Music::playClickEffect();
    m_nBarIndex = std::max(m_nBarIndex - 1, kMinBarIndex);
    settleWheel();
}

void SelectMission::startGameCallback(engine::Ref*) {
    Music::playClickEffect();
    const int level = chosenLevel();
    if (!isLevelUnlocked(level)) return;
    data().setLevelID(static_cast<unsigned>(level - 1));
    engine::Director::shared().replaceScene(CGameScene::scene());
}

void SelectMission::backCallback(engine::Ref*) {
    Music::playClickEffect();
    engine::Director::shared().replaceScene(CMainUIScene::scene());
}

void SelectMission::onKeyReleased(int keyCode, engine::Event*) {
    if (keyCode == engine::KeyCode::Back) backCallback(this);
}

bool SelectMission::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (m_bTouching) return false;
    m_touchStart = touch->getLocation();
    m_offsetAtTouch = m_pScrollView->getContentOffset();
    m_bTouching = true;
    return true;
}

void SelectMission::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!m_bTouching) return;
    const float dy = touch->getLocation().y - m_touchStart.y;
    m_pScrollView->setContentOffset({0, m_offsetAtTouch.y + dy}, false);
}

void SelectMission::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!m_bTouching) return;
    m_bTouching = false;
    const float dy = touch->getLocation().y - m_touchStart.y;
    if (std::fabs(dy) > kDragFraction * height) {
        const int bars = static_cast<int>(std::fabs(dy) / height + 1);
        m_nBarIndex = std::clamp(dy > 0 ? m_nBarIndex - bars : m_nBarIndex + bars, kMinBarIndex, kMaxBarIndex);
    }
    settleWheel();
}

// A lost touch only snaps the wheel back to the chosen bar.
void SelectMission::onTouchCancelled(engine::Touch*, engine::Event*) {
    if (!m_bTouching) return;
    m_bTouching = false;
    settleWheel();
}
