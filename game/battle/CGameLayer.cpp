#include "game/battle/CGameLayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/actions/Blink.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/ProgressTo.h"
#include "engine/actions/Sequence.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Random.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/ProgressTimer.h"
#include "game/app/CMainUIScene.h"
#include "game/services/Music.h"
#include "game/battle/BattleHud.h"
#include "game/battle/CSuperBomb.h"
#include "game/battle/SpawnFactory.h"
#include "game/data/CGlobalData.h"
#include "game/data/ProgressStore.h"
#include "game/menus/CMainUILayer.h"
#include "game/services/HostBridge.h"
#include "game/menus/VedioLayer.h"
#include "game/player/CPlayerSprite.h"
#include "game/player/ItemKinds.h"
#include "game/projectiles/BulletPool.h"
#include "game/projectiles/TargetIndex.h"

namespace {

CGameLayer* s_instance = nullptr;

constexpr const char* kGameUpdateKey = "gameUpdate";
constexpr int kMaxCloudFrames = 32;
constexpr int kSmallCloudPictures = 4;
constexpr int kMapPictures = 4;
// The map scrolls in whole 1/1024ths of a point: every tile position is then a float held
// exactly, the same step moves both tiles the same, and the edge where they meet is one number
// in every transform, with no sliver between them for a row of pixels to fall through.
constexpr float kMapGrid = 1024.0f;
constexpr int kFirstEndlessSchedule = 2;
constexpr int kEndlessScheduleLevels = 6;  // levels 2..7

struct CloudLook {
    float baseSpeed;
    float baseScale;
};
constexpr CloudLook kBigCloud{300.0f, 1.5f};
constexpr CloudLook kSmallCloud{100.0f, 0.25f};
constexpr uint8_t kBigCloudOpacity = 170;

constexpr float kWarningBlinkSeconds = 5.0f;
constexpr int kWarningBlinks = 15;
constexpr float kBannerBlinkSeconds = 2.0f;
constexpr int kBannerBlinks = 6;

float random01() { return engine::Random::shared().uniform(); }

std::string frameName(const char* pattern, int number) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, number);
    return name;
}

float quarterTurn() { return 90.0f * std::floor(4.0f * random01()); }

CGlobalData& data() { return *CGlobalData::getSingleton(); }

int storedLives() { return ProgressStore::readInt(*data().m_pUserDefault, ProgressStore::kLifeNumber); }

std::string number(int n) { return std::to_string(n); }

constexpr float kWuDiCooldownSeconds = 45.0f;
constexpr float kWuDiSeconds = 5.0f;
constexpr float kReviveShieldSeconds = 10.0f;
// How close to the held-item icon's centre a tap must land to use the item.
constexpr float kHoldItemTapRadius = 30.0f;

using Callback = engine::MenuItem::Callback;
using Hud = BattleHud;

} // namespace

engine::RefPtr<CGameLayer> CGameLayer::create() {
    auto layer = engine::makeRef<CGameLayer>();
    layer->init();
    return layer;
}

CGameLayer* CGameLayer::getInstance() { return s_instance; }

CGameLayer::CGameLayer() = default;

CGameLayer::~CGameLayer() {
    if (s_instance == this) s_instance = nullptr;
    // Bullets still alive elsewhere (a release queue, a test) are destroyed when they go.
    if (m_pBulletPool) m_pBulletPool->close();
}

// ---------------------------------------------------------------- set-up

// The bullets' target index hears of each child before the child's entry runs, so what that
// entry adds in turn (a boss's drones) reaches the index after it, in order.
void CGameLayer::childInserted(engine::Node* child, uint64_t stampBefore) {
    TargetIndex::of(this)->childAdded(child, stampBefore);
}

bool CGameLayer::init() {
    m_pBulletPool = BulletPool::create();
    m_winSize = engine::Director::shared().getVisibleSize();
    m_pFrameCache = &engine::SpriteFrameCache::shared();
    m_szUIPrefix = "CN_";

    data().resetLevelScore();
    const LEVEL_DATA& level = data().m_curLevelData;
    m_nLevelId = level.mLevelId;
    m_fMapSpeed = level.mMapSpeed;
    m_fBossTime = level.mBossTime;

    buildHud();
    buildPauseMenu();
    buildBattleButtons();
    buildBossBar();
    createPlayer();
    buildMapTiles();
    buildResultPanel();
    schedule([this](float dt) { gameUpdate(dt); }, kGameUpdateKey);
    drawScheduleLevel();
    fillQueues();
    m_nGameState = BS_WAVES;
    Music::playLevel_1_BgMusic();
    buildBigClouds();
    buildSmallClouds();

    if (data().m_bGravity) setAccelerometerEnabled(true);
    showMissionFailGuide(false);
    setKeypadEnabled(true);
    s_instance = this;
    setTouchEnabled(true);
    m_pTouchListener = getTouchListener();
    buildVideoOffers();
    return true;
}

void CGameLayer::buildVideoOffers() {
    auto offer = [this](int kind) {
        auto layer = VedioLayer::create(kind);
        layer->setVisible(false);
        addChild(layer, BattleZ::kVideoOffer);
        return layer.get();
    };
    m_pBombVideoLayer = offer(VedioLayer::kSuperBomb);
    m_pReviveVideoLayer = offer(VedioLayer::kRevive);
}

void CGameLayer::buildHud() {
    const float w = m_winSize.width, h = m_winSize.height;
    auto bar = engine::Sprite::create("GameBG.png");
    const engine::Size size = bar->getContentSize();
    bar->setPosition(w / 2, h - size.height / 2);
    addChild(bar, BattleZ::kHudBar);

    auto hp = engine::ProgressTimer::create(engine::Sprite::create("HP.png"));
    hp->setType(engine::ProgressTimer::Type::Bar);
    hp->setMidpoint({0, 0});
    hp->setBarChangeRate({1, 0});
    hp->setAnchorPoint({0, 0.5f});
    hp->setPosition(Hud::kHPBar);
    hp->setPercentage(100);
    bar->addChild(hp);
    m_pHPBar = hp.get();

    auto icon = Hud::sprite("Item_HP_01.png", {Hud::kHoldItemX * size.width, size.height / 2});
    icon->setScale(Hud::kHoldItemScale);
    icon->setVisible(false);
    bar->addChild(icon);
    m_pHoldItemIcon = icon.get();

    auto digits = [&bar](int value, engine::Vec2 position) {
        auto label = Hud::hudDigits(number(value));
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(position);
        bar->addChild(label);
        return label.get();
    };
    m_pScoreLabel = digits(data().m_nScore, Hud::kScoreLabel);
    bar->addChild(Hud::sprite("icon_rocket.png", Hud::kRocketIcon, {0, 0.5f}));
    m_pMissileLabel = digits(data().m_nMissileCount, Hud::kMissileLabel);
    bar->addChild(Hud::sprite("icon_plane.png", Hud::kLivesIcon, {0, 0.5f}));
    m_pLifeLabel = digits(storedLives(), Hud::kLifeLabel);
}

void CGameLayer::buildPauseMenu() {
    const float w = m_winSize.width, h = m_winSize.height;
    auto menu = engine::Menu::create();
    addChild(menu, BattleZ::kMenu);
    m_pMenu = menu.get();

    auto pause = engine::MenuItemSprite::create(engine::Sprite::create("Pause_off.png"),
                                                engine::Sprite::create("Pause_on.png"),
                                                [this](engine::Ref* sender) { pauseCallback(sender); });
    pause->setPosition(Hud::kPauseButton);
    menu->addChild(pause);
    m_pPauseButton = pause.get();

    auto overlay = Hud::sprite("pause_bg.png", {w / 2, h / 2});
    overlay->setVisible(false);
    addChild(overlay, BattleZ::kHudBar);
    m_pPauseOverlay = overlay.get();

    auto textItem = [&menu](const std::string& text, float y, Callback callback) {
        auto item = engine::MenuItemSprite::create(Hud::menuText(text, engine::Color3B::white()),
                                                   Hud::menuText(text, Hud::kMenuTextSelected), std::move(callback));
        item->setPosition(0, y);
        item->setVisible(false);
        menu->addChild(item);
        return item.get();
    };
    m_pMainMenuItem = textItem(data().getLocalString("MainMenu", 1), Hud::kPauseItemOffset * h,
                               [this](engine::Ref* sender) { backMainCallback(sender); });
    m_pReturnItem = textItem(data().getLocalString("ReturnToGame", 1), -Hud::kPauseItemOffset * h,
                             [this](engine::Ref* sender) { continueCallback(sender); });
}

void CGameLayer::buildBattleButtons() {
    auto bomb = engine::MenuItemSprite::create(engine::Sprite::create("super_bomb.png"),
                                               engine::Sprite::create("super_bomb.png"),
                                               [this](engine::Ref* sender) { fireBombCallback(sender); });
    bomb->setPosition(Hud::kBombButton);
    m_pMenu->addChild(bomb);
    m_pBombButton = bomb.get();
    auto count = engine::LabelTTF::create(number(data().m_nSuperBombNum), "Arial", Hud::kBombCountSize);
    count->setColor(Hud::kYellow);
    count->setPosition(Hud::kBombCount);
    bomb->addChild(count);
    m_pBombCountLabel = count.get();

    if (data().m_nSelectedPlayer != PK_GHOST) return;
    auto wuDi = engine::MenuItemSprite::create(engine::Sprite::create("Item_IronCurtain_05.png"),
                                               engine::Sprite::create("Item_IronCurtain_01.png"),
                                               [this](engine::Ref* sender) { wuDiCallback(sender); });
    wuDi->setPosition(Hud::kWuDiButton);
    m_pMenu->addChild(wuDi);
    m_pWuDiButton = wuDi.get();
    auto cooldown = engine::ProgressTimer::create(engine::Sprite::create("Item_IronCurtain_01.png"));
    cooldown->setType(engine::ProgressTimer::Type::Radial);
    const engine::Size size = wuDi->getContentSize();
    cooldown->setPosition(size.width / 2, size.height / 2);
    cooldown->setPercentage(0);
    wuDi->addChild(cooldown);
    m_pWuDiCooldown = cooldown.get();
}

void CGameLayer::buildBossBar() {
    const float w = m_winSize.width, h = m_winSize.height;
    auto frame = engine::Sprite::create("bossHP_bottom.png");
    const engine::Size size = frame->getContentSize();
    frame->setAnchorPoint({0, 0});
    frame->setPosition((w - size.width) / 2 - Hud::kBossBarLeft,
                       Hud::kBossBarTop * h + size.height / 2.45f + 20.0f);
    frame->setVisible(false);
    addChild(frame, BattleZ::kMenu, BattleTag::kBossHPFrame);
    m_pBossHPFrame = frame.get();

    auto fill = engine::ProgressTimer::create(engine::Sprite::create("Volume_bar.png"));
    fill->setType(engine::ProgressTimer::Type::Bar);
    fill->setMidpoint({0, 1});
    fill->setBarChangeRate({1, 0});
    fill->setAnchorPoint({0, 0});
    fill->setPercentage(100);
    fill->setPosition(frame->getPosition());
    fill->setVisible(false);
    addChild(fill, BattleZ::kBossHPBar, BattleTag::kBossHPBar);
    m_pBossHPBar = fill.get();

    auto title = engine::Sprite::create("bossHP_title.png");
    const engine::Size titleSize = title->getContentSize();
    title->setPosition(titleSize.width / 2, fill->getPositionY() + titleSize.height / 2);
    title->setVisible(false);
    addChild(title, BattleZ::kBossHPBar, BattleTag::kBossHPTitle);
    m_pBossHPTitle = title.get();
}

void CGameLayer::buildResultPanel() {
    const float w = m_winSize.width, h = m_winSize.height;
    auto panel = engine::Sprite::createWithPicture("MainBG.jpg");
    panel->setColor(Hud::kResultPanelTint);
    panel->setPosition(w / 2, h / 2);
    panel->setVisible(false);
    addChild(panel, BattleZ::kBanner);
    m_pResultPanel = panel.get();

    auto dialog = engine::Sprite::create("dialog_bg.png");
    const engine::Size dialogSize = dialog->getContentSize();
    dialog->setAnchorPoint({0, 0});
    dialog->setPosition((w - dialogSize.width) / 2, (h - dialogSize.height) / 2 + Hud::kDialogRaise);
    panel->addChild(dialog);
    buildResultExtras(dialog.get());

    auto title = Hud::sprite(m_szUIPrefix + "FailScoreTitle.png",
                             {w / 2, dialog->getPositionY() + Hud::kResultTitleAbove});
    panel->addChild(title);
    m_pResultTitle = title.get();

    auto scoreTitle = engine::Sprite::create(m_szUIPrefix + "deFengTitle.png");
    const engine::Size scoreTitleSize = scoreTitle->getContentSize();
    scoreTitle->setPosition(Hud::kScoreTitleX, -scoreTitleSize.height);
    title->addChild(scoreTitle);

    auto score = Hud::resultDigits("0");
    score->setPosition(scoreTitle->getPositionX() + scoreTitleSize.width,
                       scoreTitle->getPositionY() - score->getContentSize().height / 2);
    title->addChild(score);
    m_pResultScoreLabel = score.get();

    auto star = engine::Sprite::create("ScoreStar.png");
    star->setPosition(score->getPositionX() + score->getContentSize().width + Hud::kStarGap,
                      scoreTitle->getPositionY());
    title->addChild(star);

    auto stars = Hud::resultDigits("0");
    stars->setPosition(star->getPositionX() + star->getContentSize().width + Hud::kStarLabelGap,
                       star->getPositionY() - stars->getContentSize().height / 2);
    title->addChild(stars);
    m_pResultStarLabel = stars.get();

    auto chip = engine::LabelTTF::create("", "Arial", Hud::kChipTextSize);
    chip->setPosition(title->getContentSize().width / 2, Hud::kChipLabelY);
    title->addChild(chip);
    m_pChipLabel = chip.get();

    buildResultButtons();
}

// What the results dialog shows beside its fixed nodes: the mission's name on the dialog's title
// ribbon and, for the starred levels, a row of three stars lit for the level's stars.
void CGameLayer::buildResultExtras(engine::Sprite* dialog) {
    const engine::Size size = dialog->getContentSize();
    char key[16];
    std::snprintf(key, sizeof key, "Level%d", m_nLevelId);
    auto mission = engine::LabelTTF::create(data().getLocalString(key, 1), "Arial", Hud::kMissionNameSize);
    mission->setPosition(size.width / 2, size.height - Hud::kMissionNameDrop);
    dialog->addChild(mission);

    auto stars = engine::Node::create();
    stars->setVisible(false);
    dialog->addChild(stars);
    m_pResultStars = stars.get();
    for (int i = 0; i < Hud::kLevelStars; ++i) {
        auto star = engine::Sprite::create("ScoreStar.png");
        star->setScale(Hud::kLevelStarScale);
        star->setPosition((i - 1) * Hud::kLevelStarGap, 0);
        stars->addChild(star);
    }
}

void CGameLayer::showLevelStars(bool won) {
    const CGlobalData& global = data();
    const bool starred = m_nLevelId >= 1 && m_nLevelId <= static_cast<int>(global.m_nLevelPoint.size());
    m_pResultStars->setVisible(starred);
    if (!starred) return;
    // Won, the row is centred under the score; lost, it keeps left of the buttons at the right.
    const engine::Sprite* dialog = static_cast<const engine::Sprite*>(m_pResultStars->getParent());
    const float x = won ? dialog->getContentSize().width / 2 : Hud::kLostStarsX;
    m_pResultStars->setPosition(x, Hud::kLevelStarsY);
    const int lit = global.m_nLevelPoint[static_cast<size_t>(m_nLevelId - 1)];
    int i = 0;
    for (const auto& star : m_pResultStars->getChildren())
        star->setColor(i++ < lit ? engine::Color3B::white() : Hud::kUnlitStar);
}

void CGameLayer::buildResultButtons() {
    auto button = [this](engine::RefPtr<engine::Node> normal, engine::RefPtr<engine::Node> selected,
                         engine::Vec2 position, Callback callback) {
        auto item = engine::MenuItemSprite::create(normal, selected, std::move(callback));
        item->setPosition(position);
        item->setVisible(false);
        m_pMenu->addChild(item);
        return item.get();
    };
    auto leave = [this](engine::Ref* sender) { backMainCallback(sender); };
    m_pContinueButton = button(Hud::captioned("refit_button_off.png", "tocontinue.png"),
                               Hud::captioned("refit_button_on.png", "tocontinue.png"), Hud::kContinueButton,
                               leave);
    m_pCloseButton = button(engine::Sprite::create("close_off.png"), engine::Sprite::create("close_on.png"),
                            Hud::kCloseButton, leave);
    m_pStrengthenButton = button(Hud::captioned("green_button.png", "qianhuazhanji.png"),
                                 Hud::captioned("green_button.png", "qianhuazhanji.png"), Hud::kStrengthenButton,
                                 [this](engine::Ref* sender) { qiangHuaZhanJi(sender); });
    m_pGetFighterButton = button(Hud::captioned("green_button.png", "goumaizhanji.png"),
                                 Hud::captioned("green_button.png", "goumaizhanji.png"), Hud::kGetFighterButton,
                                 leave);
}

void CGameLayer::createPlayer() {
    auto player = CPlayerSprite::createPlayer(data().m_nSelectedPlayer);
    addChild(player, BattleZ::kPlayer);
    m_pPlayer = player.get();
}

void CGameLayer::buildMapTiles() {
    int number = 0;
    if (m_nLevelId == 9) {
        number = 9;
    } else if (m_nLevelId == kEndlessLevel) {
        number = static_cast<int>(std::floor(kMapPictures * random01())) + 1;
    } else {
        // Levels 1-7 use the four maps in turn; a level id below 1 wraps the same way.
        number = ((m_nLevelId - 1) % kMapPictures + kMapPictures) % kMapPictures + 1;
    }
    const std::string picture = frameName("LevelMap%02d.png", number);
    const float w = m_winSize.width, h = m_winSize.height;
    for (float y : {h / 2, 3 * h / 2}) {
        auto tile = engine::Sprite::create(picture);
        tile->setPosition(w / 2, y);
        addChild(tile, BattleZ::kMap);
        m_vMapSprites.push_back(tile);
    }
}

void CGameLayer::drawScheduleLevel() {
    m_nScheduleLevel = m_nLevelId == kEndlessLevel
                           ? kFirstEndlessSchedule + static_cast<int>(std::floor(kEndlessScheduleLevels * random01()))
                           : m_nLevelId;
}

void CGameLayer::fillQueues() {
    const auto fly = data().getLevelPlaneData(m_nScheduleLevel);
    const auto land = data().getLevelLandData(m_nScheduleLevel);
    m_vFlyQueue.assign(fly.begin(), fly.end());
    m_vLandQueue.assign(land.begin(), land.end());
}

void CGameLayer::buildBigClouds() {
    const float w = m_winSize.width, h = m_winSize.height;
    for (int i = 1; i <= kMaxCloudFrames; ++i) {
        const std::string name = frameName("Cloud_%02d.png", i);
        if (!m_pFrameCache->hasFrame(name)) break;
        CLOUD_DATA cloud;
        cloud.fSpeed = kBigCloud.baseSpeed + kBigCloud.baseSpeed * random01();
        cloud.pSprite = engine::Sprite::create(name);
        cloud.pSprite->setScale(kBigCloud.baseScale + kBigCloud.baseScale * random01());
        cloud.pSprite->setRotation(quarterTurn());
        cloud.pSprite->setOpacity(kBigCloudOpacity);
        cloud.pSprite->setPosition(w * random01(), h + cloud.pSprite->getContentSize().height);
        addChild(cloud.pSprite, BattleZ::kBigCloud);
        m_vBigClouds.push_back(cloud);
    }
    if (!m_vBigClouds.empty()) m_vBigClouds.front().bActive = true;
}

void CGameLayer::buildSmallClouds() {
    const float w = m_winSize.width, h = m_winSize.height;
    for (int i = 0; i < kMaxCloudFrames; ++i) {
        const std::string name = frameName("Cloud_%02d.png", i % kSmallCloudPictures + 1);
        if (!m_pFrameCache->hasFrame(name)) break;
        CLOUD_DATA cloud;
        cloud.fSpeed = kSmallCloud.baseSpeed + kSmallCloud.baseSpeed * random01();
        cloud.pSprite = engine::Sprite::create(name);
        cloud.pSprite->setScale(kSmallCloud.baseScale + kSmallCloud.baseScale * random01());
        cloud.pSprite->setRotation(quarterTurn());
        const float x = w * random01();
        cloud.pSprite->setPosition(x, 2 * h * random01());
        cloud.bActive = true;
        addChild(cloud.pSprite, BattleZ::kSmallCloud);
        m_vSmallClouds.push_back(cloud);
    }
}

// ---------------------------------------------------------------- frame

void CGameLayer::gameUpdate(float dt) {
    data().m_fGameTime += dt;
    switch (m_nGameState) {
    case BS_WAVES: updateWaves(dt); break;
    case BS_BOSS: updateBossFight(dt); break;
    case BS_TO_AIRFIELD: updateToAirfield(dt); break;
    case BS_LANDING: updateLanding(dt); break;
    case BS_LANDED: updateLanded(dt); break;
    case BS_RESULTS: updateResults(dt); break;
    case BS_FINISHED: unschedule(kGameUpdateKey); break;
    default: break;
    }
    refreshCounters();
}

void CGameLayer::updateWaves(float dt) {
    moveMap(dt);
    moveCloud(dt);
    m_fLevelTime += dt;
    dropPeriodicItem(dt);
    checkBossWarning();
    checkBossArrival();
    releaseAirSpawn();
    releaseGroundSpawn();
    playerUpdate();
}

void CGameLayer::updateBossFight(float dt) {
    moveMap(dt);
    moveCloud(dt);
    dropPeriodicItem(dt);
    playerUpdate();
    // Keeps destroyed enemies from dropping items while the boss fights.
    data().m_fLastDropTime = data().m_fGameTime;
}

void CGameLayer::updateToAirfield(float dt) {
    if (!m_pAirport) {
        m_nGameState = BS_LANDING;
        return;
    }
    const float airportHeight = m_pAirport->getContentSize().height;
    if (m_pAirport->getPositionY() < m_winSize.height - airportHeight / 2 - 75.0f) {
        m_nGameState = BS_LANDING;
        return;
    }
    moveMap(dt);
    moveCloud(dt);
    m_pAirport->setPosition(m_pAirport->getPosition() + mapStep(dt));
}

void CGameLayer::updateLanding(float dt) {
    moveCloud(dt);
    if (m_pPlayer && m_pAirport) {
        const float airportHeight = m_pAirport->getContentSize().height;
        m_pPlayer->runLand({m_winSize.width / 2, m_pAirport->getPositionY() + airportHeight / 4});
    }
    m_nGameState = BS_LANDED;
}

void CGameLayer::updateLanded(float dt) {
    moveCloud(dt);
    m_fStateTime += dt;
    if (m_fStateTime > kLandedWait) scoreCurLevel();
}

void CGameLayer::updateResults(float dt) {
    m_fStateTime += dt;
    if (m_fStateTime <= kResultsStep) return;
    m_fStateTime = kResultsPause;
    if (data().convertRewardScore()) {
        m_nGameState = BS_FINISHED;
        data().setRewardByLevel(m_nLevelId);
    }
    Hud::showNumber(*m_pResultScoreLabel, data().m_nScore);
}

void CGameLayer::refreshCounters() {
    CGlobalData& global = data();
    const int score = global.m_nScore;
    Hud::showNumber(*m_pScoreLabel, score);
    if (m_nLevelId == kEndlessLevel) payEndlessMilestones(score);
    giveBonusLife(score);
    Hud::showNumber(*m_pMissileLabel, global.m_nMissileCount);
    Hud::showNumber(*m_pBombCountLabel, global.m_nSuperBombNum);
    if (global.m_nHoldItemKind != m_nShownHoldItem) {
        m_nShownHoldItem = global.m_nHoldItemKind;
        setHoldItem(m_nShownHoldItem);
        if (m_nShownHoldItem == IK_DEFAULT) m_pHoldItemIcon->setVisible(false);
    }
}

void CGameLayer::dropPeriodicItem(float dt) {
    const float t = dt + m_fItemDropTime;
    if (t < kItemDropInterval) {
        m_fItemDropTime = t;
        return;
    }
    m_fItemDropTime = 0.0f;
    if (auto item = SpawnFactory::createItem(0)) {
        item->setAnchorPoint({0.0f, 0.0f});
        item->setPosition(m_winSize.width / 2, m_winSize.height);
        addChild(item, BattleZ::kItem);
    }
}

void CGameLayer::checkBossWarning() {
    if (m_fLevelTime > m_fBossTime - kWarningLead && !m_bWarningShown) {
        Music::playWarnEffect();
        displayWarning();
        m_bWarningShown = true;
    }
}

void CGameLayer::checkBossArrival() {
    if (!(m_fLevelTime > m_fBossTime)) return;
    if (m_pWarning) m_pWarning->removeFromParent();
    if (m_pWarnFrame) m_pWarnFrame->removeFromParent();
    m_pWarning = nullptr;
    m_pWarnFrame = nullptr;
    if (auto boss = SpawnFactory::createBoss(bossLevel())) addChild(boss, BattleZ::kBoss);
    m_nGameState = BS_BOSS;
    m_bWarningShown = false;
}

int CGameLayer::bossLevel() {
    if (m_nLevelId != kEndlessLevel) return m_nLevelId;
    data().m_nEndlessLevel = m_nScheduleLevel;
    return m_nScheduleLevel;
}

void CGameLayer::releaseAirSpawn() {
    if (m_vFlyQueue.empty() || !(m_fLevelTime > m_vFlyQueue.front().m_fTime)) return;
    const FLY_DATA record = m_vFlyQueue.front();
    m_vFlyQueue.pop_front();
    if (auto enemy = SpawnFactory::createAirSpawn(record)) addChild(enemy, BattleZ::kAirEnemy);
    data().addAirScore(record.mKind);
}

void CGameLayer::releaseGroundSpawn() {
    if (m_vLandQueue.empty() || !(m_vLandQueue.front().m_fTime < m_fLevelTime)) return;
    const LAND_DATA record = m_vLandQueue.front();
    m_vLandQueue.pop_front();
    if (auto unit = SpawnFactory::createGroundSpawn(record)) addChild(unit, BattleZ::kGroundUnit);
    data().addArmyScore(record.mKind);
}

void CGameLayer::payEndlessMilestones(int score) {
    CGlobalData& global = data();
    if (score / 50000 > m_nEndlessBombMilestone) {
        ++m_nEndlessBombMilestone;
        global.setPlayerOwn(PK_WOLFANG, true);
        global.addSuperBombNum(1);
    }
    if (score / 100000 > m_nEndlessPointMilestone) {
        ++m_nEndlessPointMilestone;
        global.addPlayerPoint(1);
    }
    struct PlaneMilestone {
        int above;
        PLAYER_KINDS plane;
    };
    static constexpr PlaneMilestone kPlanes[] = {{199999, PK_EAGLEEYE}, {299999, PK_KINGKONG}, {499999, PK_TITAN}};
    for (const PlaneMilestone& milestone : kPlanes) {
        if (score > milestone.above && !global.getPlayerOwn(milestone.plane)) global.setPlayerOwn(milestone.plane, true);
    }
}

void CGameLayer::giveBonusLife(int score) {
    if (score > kBonusLifeScore && !m_bBonusLifeGiven) {
        data().addLife(1);
        m_bBonusLifeGiven = true;
    }
}

// ---------------------------------------------------------------- the player and the level end

void CGameLayer::playerUpdate() {
    if (m_pPlayer) m_pHPBar->setPercentage(m_pPlayer->getHPPercentage() * 100.0f);
    // Dead: the explosion is over. The lives are the stored ones, not the mirror.
    const bool dead = m_pPlayer && m_pPlayer->m_nState > CPlayerSprite::kDestroyed;
    if (dead && storedLives() <= 0) {
        // The battle is lost or waits for the revive offer: nothing more this frame.
        toPopBuyLeftDialog();
        return;
    }
    if (dead) revivePlayer();
    Hud::showNumber(*m_pLifeLabel, storedLives());
    if (data().m_bLevelPassed) {
        setLevelEnd();
    } else if (data().m_bReloadSchedule) {
        reloadSchedules();
    }
}

void CGameLayer::revivePlayer() {
    CGlobalData& global = data();
    global.m_nLifeNumber = std::max(0, global.m_nLifeNumber - 1);
    global.m_pUserDefault->setIntegerForKey(ProgressStore::kLifeNumber, global.m_nLifeNumber);
    global.m_pUserDefault->flush();
    global.resetPlayerData();
    m_pPlayer->removeFromParent();
    createPlayer();
    m_pPlayer->grantItemKind(IK_IRONCURTAIN, kReviveShieldSeconds);
}

void CGameLayer::reloadSchedules() {
    drawScheduleLevel();
    fillQueues();
    data().m_bReloadSchedule = false;
    m_fLevelTime = 0.0f;
    m_fItemDropTime = 0.0f;
    m_nGameState = BS_WAVES;
}

void CGameLayer::setLevelEnd() {
    const float w = m_winSize.width, h = m_winSize.height;
    const std::string title = m_szUIPrefix + "ScoreTitle.png";
    m_pScoreBanner = engine::Sprite::create(title);
    m_pScoreBanner->setPosition(w / 2, h - 2 * m_pScoreBanner->getContentSize().height);
    addChild(m_pScoreBanner, BattleZ::kBanner);
    m_pScoreBanner->runAction(engine::Blink::create(kBannerBlinkSeconds, kBannerBlinks));
    m_pResultTitle->setSpriteFrame(title);
    m_nGameState = BS_TO_AIRFIELD;
    if (m_pPlayer) {
        m_pPlayer->setAutoFly();
        reorderChild(m_pPlayer, BattleZ::kPlayerLanding);
    }
    m_pAirport = engine::Sprite::create("Airport.png");
    m_pAirport->setPosition(w / 2, h + m_pAirport->getContentSize().height / 2);
    // Only levels 1, 5 and 9 show it; elsewhere it still times the landing order.
    m_pAirport->setVisible(m_nLevelId % 4 == 1);
    addChild(m_pAirport, BattleZ::kMap);
}

// ---------------------------------------------------------------- scenery

engine::Vec2 CGameLayer::mapStep(float dt) const {
    const engine::Vec2 step = m_vMapDir * (dt * m_fMapSpeed);
    return {std::round(step.x * kMapGrid) / kMapGrid, std::round(step.y * kMapGrid) / kMapGrid};
}

void CGameLayer::moveMap(float dt) {
    const engine::Vec2 step = mapStep(dt);
    for (auto& tile : m_vMapSprites) tile->setPosition(tile->getPosition() + step);
    const float h = m_winSize.height;
    if (m_vMapSprites.size() >= 2 && m_vMapSprites.front()->getPositionY() < -h / 2) {
        auto first = m_vMapSprites.front();
        first->setPositionY(m_vMapSprites.back()->getPositionY() + h);
        m_vMapSprites.erase(m_vMapSprites.begin());
        m_vMapSprites.push_back(first);
    }
}

void CGameLayer::moveCloud(float dt) {
    const float w = m_winSize.width, h = m_winSize.height;

    for (size_t i = 0; i < m_vBigClouds.size(); ++i) {
        CLOUD_DATA& cloud = m_vBigClouds[i];
        if (!cloud.bActive) continue;
        engine::Sprite& sprite = *cloud.pSprite;
        sprite.setPosition(sprite.getPosition() + cloud.vDirection * (dt * cloud.fSpeed));
        const float height = sprite.getContentSize().height;
        if (sprite.getPositionY() < -height / 2) {
            cloud.fSpeed = kBigCloud.baseSpeed + kBigCloud.baseSpeed * random01();
            sprite.setScale(kBigCloud.baseScale + kBigCloud.baseScale * random01());
            sprite.setRotation(quarterTurn());
            sprite.setPosition(w * random01(), h + height);
            cloud.bActive = false;
            m_vBigClouds[(i + 1) % m_vBigClouds.size()].bActive = true;
        }
        break;  // one big cloud crosses at a time
    }

    for (CLOUD_DATA& cloud : m_vSmallClouds) {
        if (!cloud.bActive) continue;
        engine::Sprite& sprite = *cloud.pSprite;
        sprite.setPosition(sprite.getPosition() + cloud.vDirection * (dt * cloud.fSpeed));
        const float height = sprite.getContentSize().height;
        if (sprite.getPositionY() < -height / 2) {
            cloud.fSpeed = kSmallCloud.baseSpeed + kSmallCloud.baseSpeed * random01();
            sprite.setScale(kSmallCloud.baseScale + kSmallCloud.baseScale * random01());
            sprite.setRotation(quarterTurn());
            const float x = w * random01();
            sprite.setPosition(x, h + h * random01() + height);
        }
    }
}

void CGameLayer::displayWarning() {
    const float w = m_winSize.width, h = m_winSize.height;
    m_pWarning = engine::Sprite::create("warning.png");
    m_pWarning->setPosition(w / 2, h - 1.5f * m_pWarning->getContentSize().height);
    addChild(m_pWarning, BattleZ::kBanner);
    m_pWarning->runAction(engine::Blink::create(kWarningBlinkSeconds, kWarningBlinks));
    m_pWarnFrame = engine::Sprite::create("warnFrame.png");
    m_pWarnFrame->setPosition(w / 2, h / 2);
    addChild(m_pWarnFrame, BattleZ::kBanner);
}

// ---------------------------------------------------------------- HUD and controls

void CGameLayer::setHoldItem(int kind) {
    struct HoldIcon {
        int kind;
        const char* frame;
    };
    static constexpr HoldIcon kIcons[] = {
        {IK_FIREBALL, "Item_FireBall_01.png"},   {IK_IRONCURTAIN, "Item_IronCurtain_01.png"},
        {IK_SHIELDTAKEN, "Item_ShieldTaken_01.png"}, {IK_SUPERGUN, "Item_SuperGun_01.png"},
        {IK_WINGMAN, "Item_WingMan_01.png"},
    };
    for (const HoldIcon& icon : kIcons) {
        if (icon.kind != kind) continue;
        m_pHoldItemIcon->setSpriteFrame(std::string(icon.frame));
        m_pHoldItemIcon->setVisible(true);
        return;
    }
}

// Every touch steers; a tap on the held-item icon also uses the held item.
bool CGameLayer::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    if (m_pPlayer && isOnHoldItemIcon(touch->getLocation())) m_pPlayer->usingHoldItem();
    return true;
}

const std::vector<engine::Rect>& CGameLayer::buttonBoxes() const {
    std::vector<engine::Rect>& boxes = m_vButtonBoxes;
    boxes.clear();
    if (!m_pMenu) return boxes;
    const std::array<const engine::MenuItemSprite*, 3> buttons{m_pPauseButton, m_pBombButton, m_pWuDiButton};
    boxes.reserve(buttons.size());
    for (const engine::MenuItemSprite* button : buttons) {
        if (!button || !button->isVisible()) continue;
        engine::Rect box = button->getBoundingBox();
        box.origin = box.origin + m_pMenu->getPosition(); // the menu is an unscaled child of the layer
        boxes.push_back(box);
    }
    return boxes;
}

bool CGameLayer::isOnHoldItemIcon(engine::Vec2 location) const {
    if (!m_pHoldItemIcon || !m_pHoldItemIcon->isVisible()) return false;
    const engine::Vec2 centre = m_pHoldItemIcon->convertToWorldSpaceAR({0, 0});
    return centre.distance(location) <= kHoldItemTapRadius;
}

// Relative steering: the plane follows the finger's motion, wherever the finger is.
void CGameLayer::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    if (m_pPlayer) m_pPlayer->setTargetPoint(m_pPlayer->getPosition() + touch->getDelta());
}

void CGameLayer::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void CGameLayer::onKeyReleased(int /*keyCode*/, engine::Event* /*event*/) {
    if (m_nGameState > BS_LANDING) {
        backMainCallback(nullptr);
    } else if (m_pPauseOverlay->isVisible()) {
        continueCallback(nullptr);
    } else if (m_pContinueButton->isVisible()) {
        backMainCallback(nullptr);
    } else {
        pauseCallback(nullptr);
    }
}

void CGameLayer::pauseCallback(engine::Ref* /*sender*/) {
    engine::Director& director = engine::Director::shared();
    if (director.isPaused()) return;
    Music::playClickEffect();
    Music::pauseBackgroundMusic();
    director.pause();
    m_pPauseButton->setEnabled(false);
    m_pPauseButton->selected();
    m_pPauseOverlay->setVisible(true);
    m_pMainMenuItem->setVisible(true);
    m_pReturnItem->setVisible(true);
}

void CGameLayer::continueCallback(engine::Ref* /*sender*/) {
    Music::playClickEffect();
    Music::resumeBackgroundMusic();
    engine::Director::shared().resume();
    m_pPauseButton->setEnabled(true);
    m_pPauseButton->unselected();
    m_pMainMenuItem->setVisible(false);
    m_pReturnItem->setVisible(false);
    m_pPauseOverlay->setVisible(false);
}

void CGameLayer::backMainCallback(engine::Ref* /*sender*/) {
    // A second press before the scene changes would select and unlock one level more.
    if (m_bLeaving) return;
    m_bLeaving = true;
    Music::playClickEffect();
    settleResults();
    CGlobalData& global = data();
    const int currentLevel = global.m_curLevelData.mLevelId;
    if (global.m_bLevelPassed && currentLevel != 7 && currentLevel > 0)
        global.setLevelID(static_cast<unsigned>(currentLevel));  // ids count from 1: the next level
    engine::Director::shared().replaceScene(CMainUIScene::scene());
    engine::Director::shared().resume();
    HostBridge::get().showAdvertisment();
}

void CGameLayer::settleResults() {
    CGlobalData& global = data();
    if (m_nGameState == BS_RESULTS) {
        global.convertAllRewardScore();
        global.setRewardByLevel(m_nLevelId);
    } else if (m_nGameState < BS_RESULTS && global.m_bLevelPassed) {
        // Left during the approach or the landing wait: the stars and the plane are still won.
        global.countCurLevelReward(m_nLevelId);
        global.convertAllRewardScore();
        global.setRewardByLevel(m_nLevelId);
    } else {
        return;
    }
    giveBonusLife(global.m_nScore);
}

void CGameLayer::qiangHuaZhanJi(engine::Ref* sender) {
    backMainCallback(sender);
    // The new main menu is built by now; it opens on the refit panel.
    if (CMainUILayer* mainMenu = CMainUILayer::getInstance()) mainMenu->refitAirPlane(nullptr);
}

void CGameLayer::fireBombCallback(engine::Ref* /*sender*/) {
    if (engine::Director::shared().isPaused()) return;
    CGlobalData& global = data();
    if (global.m_nSuperBombNum > 0) {
        // A plane that is not under control (entering, dying, landing) keeps the stock.
        if (!m_pPlayer || m_pPlayer->m_nState != CPlayerSprite::kActive) return;
        Music::vibrate();
        runAction(salvo());
        global.addSuperBombNum(-1);
        Hud::showNumber(*m_pBombCountLabel, global.m_nSuperBombNum);
    } else if (CGlobalData::isRewordADOK) {
        showVideoDialog(VedioLayer::kSuperBomb);
    }
}

engine::RefPtr<engine::Action> CGameLayer::salvo() {
    engine::FiniteTimeActionList launches;
    for (int i = 0; i < kBombsPerStock; ++i) {
        if (i > 0) launches.push_back(engine::DelayTime::create(kBombInterval));
        launches.push_back(engine::CallFunc::create([this] { fireSuperBomb(); }));
    }
    auto sequence = engine::Sequence::create(launches);
    sequence->setTag(kSalvoTag);
    return sequence;
}

void CGameLayer::fireSuperBomb() { addChild(CSuperBomb::createSuperBomb(), BattleZ::kSuperBomb); }

void CGameLayer::wuDiCallback(engine::Ref* /*sender*/) {
    if (engine::Director::shared().isPaused()) return;
    m_pWuDiButton->setEnabled(false);
    if (m_pPlayer) m_pPlayer->grantItemKind(IK_IRONCURTAIN, kWuDiSeconds);
    m_pWuDiCooldown->runAction(engine::Sequence::create(engine::ProgressTo::create(kWuDiCooldownSeconds, 0, 100),
                                                        engine::CallFunc::create([this] { setWuDiCanUse(); })));
}

void CGameLayer::setWuDiCanUse() { m_pWuDiButton->setEnabled(true); }

void CGameLayer::showVideoDialog(int kind) {
    if (kind == 1) {
        if (m_pBombVideoLayer) m_pBombVideoLayer->setVisible(true);
        if (m_pReviveVideoLayer) m_pReviveVideoLayer->setVisible(false);
        engine::Director& director = engine::Director::shared();
        if (director.isPaused()) return;
        Music::playClickEffect();
        Music::pauseBackgroundMusic();
        director.pause();
        m_pPauseButton->setEnabled(false);
    } else if (kind == 2) {
        if (m_pBombVideoLayer) m_pBombVideoLayer->setVisible(false);
        if (m_pReviveVideoLayer) m_pReviveVideoLayer->setVisible(true);
    }
}

void CGameLayer::HideVideoDialog(int kind, bool rewarded) {
    if (kind == 1) {
        if (m_pBombVideoLayer) m_pBombVideoLayer->setVisible(false);
        Music::playClickEffect();
        Music::resumeBackgroundMusic();
        engine::Director::shared().resume();
        m_pPauseButton->setEnabled(true);
    } else if (kind == 2) {
        engine::Director::shared().resume();
        if (m_pReviveVideoLayer) m_pReviveVideoLayer->setVisible(false);
        if (!rewarded) scoreCurLevel();
    }
}

void CGameLayer::toPopBuyLeftDialog() {
    if (CGlobalData::isRewordADOK && m_pReviveVideoLayer) {
        m_pPauseButton->setEnabled(false);
        engine::Director::shared().pause();
        showVideoDialog(2);
        return;
    }
    scoreCurLevel();
}

void CGameLayer::doBuyRevive() {
    data().addLife(1);
    m_pPauseButton->setEnabled(true);
    engine::Director::shared().resume();
}

// ---------------------------------------------------------------- results

void CGameLayer::showMissionFailGuide(bool show) { m_pCloseButton->setVisible(show); }

void CGameLayer::scoreCurLevel() {
    // Once per battle: a second count would pay the stars and the bonus twice.
    if (m_nGameState == BS_RESULTS || m_nGameState == BS_FINISHED) return;
    CGlobalData& global = data();
    Music::pauseBackgroundMusic();
    if (m_pScoreBanner) m_pScoreBanner->removeFromParent();
    m_pScoreBanner = nullptr;
    m_pBossHPBar->setVisible(false);
    m_pBossHPFrame->setVisible(false);
    m_pBossHPTitle->setVisible(false);
    m_pBombButton->setVisible(false);
    m_pResultPanel->setVisible(true);

    global.countCurLevelReward(m_nLevelId);
    m_pResultScoreLabel->setString(number(global.m_nScore));
    m_pResultStarLabel->setString(number(global.m_nRewardStar));

    const bool won = global.m_bLevelPassed;
    m_pContinueButton->setVisible(won);
    m_pCloseButton->setVisible(!won);
    m_pStrengthenButton->setVisible(!won);
    m_pGetFighterButton->setVisible(!won);
    const bool chip = won && CGlobalData::diaoLuoChip > 0;
    if (chip) {
        const std::string name = global.m_curLevelData.mLevelId == 9 ? global.getLocalString("PK_GHOST", 1) : "";
        m_pChipLabel->setString(global.getLocalString("Gain", 1) + name + global.getLocalString("Gain", 2) + ":" +
                                number(CGlobalData::diaoLuoChip));
    }
    m_pChipLabel->setVisible(chip);
    showLevelStars(won);

    m_pPauseButton->setVisible(false);
    m_nGameState = BS_RESULTS;
    m_fStateTime = 0.0f;
}
