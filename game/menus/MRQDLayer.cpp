#include "game/menus/MRQDLayer.h"

#include "engine/actions/CallFuncN.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/services/Music.h"
#include "game/data/CGlobalData.h"
#include "game/data/ProgressStore.h"
#include "game/menus/CMainUILayer.h"
#include "game/menus/MRDLSprite.h"

namespace {

constexpr const char* kFont = "Arial";
constexpr float kTitleSize = 25.0f;
constexpr float kTitleDrop = 24.0f;
constexpr engine::Color3B kYellow{255, 255, 0};
constexpr engine::Vec2 kCloseButton{195, 115};  // menu
// Menu positions of the day cards, days 1..7, row by row.
constexpr std::array<engine::Vec2, MRQDLayer::kDays> kCardPositions{{
    {-132, 40}, {-42, 40}, {48, 40}, {138, 40}, {-132, -55}, {-42, -55}, {48, -55}}};
// Where the fly-to effect ends: the main menu's refit-point and super-bomb counters.
constexpr engine::Vec2 kPointCounter{25, 780};
constexpr engine::Vec2 kBombCounter{455, 780};

CGlobalData& data() { return *CGlobalData::getSingleton(); }
engine::KeyValueStore& store() { return *data().m_pUserDefault; }

const char* pictureOfDay(int day) {
    return MRQDLayer::givesPoints(day) ? MRQDLayer::kPointPicture : MRQDLayer::kBombPicture;
}

} // namespace

engine::RefPtr<MRQDLayer> MRQDLayer::create() {
    auto layer = engine::makeRef<MRQDLayer>();
    layer->init();
    return layer;
}

bool MRQDLayer::isCollectable(int day) {
    return !store().getBoolForKey(ProgressStore::kIsToDayGet, false) && day == CGlobalData::sg_nMrdlNum;
}

bool MRQDLayer::init() {
    Layer::init();
    const engine::Size win = engine::Director::shared().getVisibleSize();

    auto background = engine::Sprite::create("dialog_qd_bg.png");
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background);
    m_pBackground = background.get();

    auto title = engine::LabelTTF::create(data().getLocalString("MeiRiQianDao", 1), kFont, kTitleSize);
    title->setColor(kYellow);
    title->setPosition(win.width / 2,
                       background->getPositionY() + background->getContentSize().height / 2 - kTitleDrop);
    addChild(title);

    auto menu = engine::Menu::create();
    addChild(menu);
    m_pMenu = menu.get();

    auto close = engine::MenuItemSprite::create(engine::Sprite::create("close_off.png"),
                                                engine::Sprite::create("close_on.png"),
                                                [this](engine::Ref* sender) { closeCallback(sender); });
    close->setPosition(kCloseButton);
    menu->addChild(close);
    m_pCloseButton = close.get();

    buildCards();
    setTouchEnabled(true);
    return true;
}

void MRQDLayer::buildCards() {
    for (int day = 1; day <= kDays; ++day) {
        const char* picture = pictureOfDay(day);
        const int reward = rewardOfDay(day);
        auto item = engine::MenuItemSprite::create(MRDLSprite::createMRDLSprite(picture, day, reward, false),
                                                   MRDLSprite::createMRDLSprite(picture, day, reward, true),
                                                   [this](engine::Ref* sender) { getQDCallback(sender); });
        item->setTag(kFirstCardTag + day - 1);
        item->setPosition(kCardPositions[static_cast<size_t>(day - 1)]);
        const bool collectable = isCollectable(day);
        item->setEnabled(collectable);
        if (collectable) item->selected();
        m_pMenu->addChild(item);
        m_pCards[static_cast<size_t>(day - 1)] = item.get();
    }
}

bool MRQDLayer::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) { return true; }

void MRQDLayer::getQDCallback(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::MenuItemSprite*>(sender);
    if (!item) return;
    item->unselected();
    item->setEnabled(false);
    const int day = dayOfCard(item->getTag());
    if (!isCollectable(day)) return;

    grantReward(day);
    store().setBoolForKey(ProgressStore::kIsToDayGet, true);
    store().flush();
    CGlobalData::sg_nMrdlNum += 1;
    CGlobalData::saveMRDL();
    flyReward(day, item);
    leave();
}

void MRQDLayer::grantReward(int day) {
    const int reward = rewardOfDay(day);
    CMainUILayer* mainMenu = CMainUILayer::getInstance();
    if (givesPoints(day)) {
        if (mainMenu)
            mainMenu->AddPointNumber(reward);
        else
            data().addPlayerPoint(reward);
        return;
    }
    data().addSuperBombNum(reward);
    // The bomb counter on the main menu follows at its next refresh.
    if (mainMenu) mainMenu->requestCounterRefresh();
}

void MRQDLayer::flyReward(int day, engine::Node* card) {
    engine::Node* host = getParent();
    if (!host) return;
    auto sprite = engine::Sprite::create(pictureOfDay(day));
    sprite->setScale(kFlyScale);
    sprite->setPosition(host->convertToNodeSpace(card->convertToWorldSpaceAR({0, 0})));
    sprite->runAction(engine::Sequence::create(
        engine::MoveTo::create(kFlySeconds, givesPoints(day) ? kPointCounter : kBombCounter),
        engine::CallFuncN::create([](engine::Node* node) { node->removeFromParent(); })));
    host->addChild(sprite, CMainUILayer::kFlyToZ);
}

void MRQDLayer::closeCallback(engine::Ref* /*sender*/) {
    Music::playClickEffect();
    leave();
}

void MRQDLayer::leave() {
    engine::RefPtr<MRQDLayer> keep(this);
    auto* mainMenu = dynamic_cast<CMainUILayer*>(getParent());
    if (mainMenu) mainMenu->allTouchAble(true);
    removeFromParent();
    if (mainMenu) mainMenu->chooseAirPlane(nullptr);
}
