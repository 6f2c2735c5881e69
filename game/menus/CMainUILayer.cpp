#include "game/menus/CMainUILayer.h"

#include <cstdio>
#include <string>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Random.h"
#include "engine/core/NotificationCenter.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "game/services/Music.h"
#include "game/data/CGlobalData.h"
#include "game/data/ProgressStore.h"
#include "game/services/HostBridge.h"
#include "game/menus/MRQDLayer.h"
#include "game/menus/RefitLayer.h"
#include "game/menus/SelectPlaneLayer.h"
#include "game/menus/VedioLayer.h"

CMainUILayer* CMainUILayer::instance = nullptr;

namespace {

namespace layout {
constexpr engine::Color3B kBackgroundTint{51, 51, 51};
constexpr float kPointIconX = 15.0f;
constexpr float kPointIconDrop = 1.4f;     // icon heights below the top edge
constexpr float kPointLabelShift = 1.5f;   // label widths right of the icon
constexpr float kBombIconInset = 80.0f;    // from the right edge
constexpr float kBombIconY = 770.0f;
constexpr float kBombIconScale = 0.75f;
constexpr float kBombLabelShift = 28.0f;
constexpr float kLogoScale = 0.34f;              // the title's logo, small, in the middle of the top bar
constexpr engine::Vec2 kPlaneButton{-180, 284};  // menu
constexpr float kButtonGap = 20.0f;
constexpr engine::Vec2 kRefitButton{140, -164};  // menu
constexpr engine::Vec2 kSettingButton{210, 280}; // menu
constexpr float kSignInTextSize = 25.0f;
constexpr float kMoreGameTextSize = 17.0f;
constexpr engine::Color3B kPressedText{119, 200, 231};
constexpr float kDialogRaise = 53.0f;
constexpr float kTitleSize = 25.0f;
constexpr float kTitleRaise = 8.0f;
constexpr engine::Vec2 kCloseButton{195, 170};   // settings menu
constexpr engine::Vec2 kMusicToggle{65, 90};     // settings menu
constexpr float kToggleGap = 2.0f;               // toggle heights between the two toggles
constexpr engine::Size kEmptyToggle{37, 37};
constexpr float kOptionTextSize = 25.0f;
constexpr float kOptionLabelShift = 1.5f;        // label widths left of the toggle
constexpr int kSettingMenuZ = 2;
constexpr int kToggleFrameZ = 1;
} // namespace layout

constexpr engine::Color3B kYellow{255, 255, 0};
constexpr const char* kFont = "Arial";
constexpr const char* kDigits = "font/Number_32.png";
constexpr int kDigitWidth = 15;
constexpr int kDigitHeight = 19;
constexpr char32_t kFirstDigit = U'/';
constexpr int kToggleOn = 0;
constexpr int kToggleOff = 1;

CGlobalData& data() { return *CGlobalData::getSingleton(); }

std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// A button picture with a caption picture centred on it.
engine::RefPtr<engine::Sprite> captionedPicture(const char* picture, const char* caption) {
    auto base = engine::Sprite::create(picture);
    auto top = engine::Sprite::create(caption);
    const engine::Size size = base->getContentSize();
    top->setPosition(size.width / 2, size.height / 2);
    base->addChild(top);
    return base;
}

engine::RefPtr<engine::Sprite> textOnPicture(const char* picture, const std::string& text, float fontSize,
                                             engine::Color3B color) {
    auto base = engine::Sprite::create(picture);
    auto label = engine::LabelTTF::create(text, kFont, fontSize);
    label->setColor(color);
    const engine::Size size = base->getContentSize();
    label->setPosition(size.width / 2, size.height / 2);
    base->addChild(label);
    return base;
}

engine::MenuItem::Callback callbackOf(CMainUILayer* layer, void (CMainUILayer::*action)(engine::Ref*)) {
    return [layer, action](engine::Ref* sender) { (layer->*action)(sender); };
}

} // namespace

engine::RefPtr<engine::MenuItemSprite> CMainUILayer::createTextButton(const std::string& text, float fontSize,
                                                                      engine::Color3B pressedColor,
                                                                      engine::MenuItem::Callback callback) {
    return engine::MenuItemSprite::create(
        textOnPicture(kButtonOff, text, fontSize, engine::Color3B::white()),
        textOnPicture(kButtonOn, text, fontSize, pressedColor), std::move(callback));
}

engine::RefPtr<CMainUILayer> CMainUILayer::create() {
    auto layer = engine::makeRef<CMainUILayer>();
    layer->init();
    return layer;
}

CMainUILayer::CMainUILayer() {
    auto& notifications = engine::NotificationCenter::shared();
    notifications.addObserver(static_cast<engine::Node*>(this), SelectPlaneLayer::kShowRefitNotification,
                              [this](engine::Ref* sender) { showGaiZhuangButton(sender); });
    notifications.addObserver(static_cast<engine::Node*>(this), SelectPlaneLayer::kHideRefitNotification,
                              [this](engine::Ref* sender) { hiddeGaiZhuangButton(sender); });
}

CMainUILayer::~CMainUILayer() {
    engine::NotificationCenter::shared().removeAllObservers(static_cast<engine::Node*>(this));
    if (instance == this) instance = nullptr;
}

bool CMainUILayer::init() {
    Layer::init();
    engine::Random::shared().setSeed(engine::Random::clockSeed());
    m_winSize = engine::Director::shared().getVisibleSize();
    m_pFrameCache = &engine::SpriteFrameCache::shared();

    buildBackground();
    buildSettingDialog();
    showSetting(false);
    Music::playMainUIBgMusic();
    buildTopBar();
    buildCounters();
    buildButtons();
    buildPlanePanel();
    buildVideoLayer();

    setKeypadEnabled(true);
    m_bRefreshCounters = false;
    schedule([this](float dt) { updatePointStar(dt); }, kCounterRefreshInterval, "updatePointStar");
    instance = this;
    return true;
}

void CMainUILayer::onEnter() {
    Layer::onEnter();
    if (!CGlobalData::isMRDL() || isSignInOpen()) return;
    engine::KeyValueStore& store = *data().m_pUserDefault;
    store.setBoolForKey(ProgressStore::kIsToDayGet, false);
    store.flush();
    allTouchAble(false);
    openSignInDialog();
}

// ---------------------------------------------------------------- set-up

void CMainUILayer::buildBackground() {
    auto background = engine::Sprite::createWithPicture("MainBG.jpg");
    background->setColor(layout::kBackgroundTint);
    background->setPosition(m_winSize.width / 2, m_winSize.height / 2);
    addChild(background);
}

void CMainUILayer::buildSettingDialog() {
    const float w = m_winSize.width, h = m_winSize.height;
    auto dialog = engine::Sprite::create("dialog_bg.png");
    dialog->setAnchorPoint({0, 0});
    const engine::Size size = dialog->getContentSize();
    dialog->setPosition((w - size.width) / 2, (h - size.height) / 2 + layout::kDialogRaise);
    addChild(dialog);
    m_pSettingDialog = dialog.get();

    auto title = engine::LabelTTF::create(data().getLocalString("sheZhi", 1), kFont, layout::kTitleSize);
    title->setColor(kYellow);
    title->setPosition(size.width / 2, size.height - title->getContentSize().height + layout::kTitleRaise);
    dialog->addChild(title);

    auto menu = engine::Menu::create();
    addChild(menu, layout::kSettingMenuZ);
    m_pSettingMenu = menu.get();

    auto close = engine::MenuItemSprite::create(engine::Sprite::create("close_off.png"),
                                                engine::Sprite::create("close_on.png"),
                                                callbackOf(this, &CMainUILayer::closeSetting));
    close->setPosition(layout::kCloseButton);
    menu->addChild(close);
    m_pSettingCloseButton = close.get();

    CGlobalData& global = data();
    m_pMusicToggle = buildOptionToggle(global.m_bMusic, layout::kMusicToggle, &CMainUILayer::toMusicOnAndOff);
    const engine::Vec2 soundAt{layout::kMusicToggle.x,
                               layout::kMusicToggle.y - layout::kToggleGap * m_pMusicToggle->getContentSize().height};
    m_pSoundToggle = buildOptionToggle(global.m_bFX, soundAt, &CMainUILayer::toFXOnAndOff);
    placeOptionRow(m_pMusicToggle, m_pMusicLabel, "GameMusic", m_pMusicFrame);
    placeOptionRow(m_pSoundToggle, m_pSoundLabel, "GameSound", m_pSoundFrame);
}

engine::MenuItemToggle* CMainUILayer::buildOptionToggle(bool on, engine::Vec2 position,
                                                        void (CMainUILayer::*action)(engine::Ref*)) {
    auto tick = engine::MenuItemSprite::create(engine::Sprite::create("Select.png"), nullptr);
    auto blank = engine::Sprite::create();
    blank->setContentSize(layout::kEmptyToggle);
    auto empty = engine::MenuItemSprite::create(blank, nullptr);
    auto toggle = engine::MenuItemToggle::createWithCallback(callbackOf(this, action), tick, empty);
    toggle->setSelectedIndex(on ? kToggleOn : kToggleOff);
    toggle->setPosition(position);
    m_pSettingMenu->addChild(toggle);
    return toggle.get();
}

void CMainUILayer::placeOptionRow(engine::MenuItemToggle* toggle, engine::LabelTTF*& label, const char* textKey,
                                  engine::Sprite*& frame) {
    const engine::Vec2 at = m_pSettingMenu->convertToWorldSpace(toggle->getPosition());

    auto text = engine::LabelTTF::create(data().getLocalString(textKey, 1), kFont, layout::kOptionTextSize);
    text->setAnchorPoint({0, 0});
    const engine::Size textSize = text->getContentSize();
    text->setPosition(at.x - layout::kOptionLabelShift * textSize.width, at.y - textSize.height / 2);
    addChild(text);
    label = text.get();

    auto bottom = engine::Sprite::create("selectBottom.png");
    bottom->setAnchorPoint({0, 0});
    const engine::Size frameSize = bottom->getContentSize();
    bottom->setPosition(at.x - 0.5f * frameSize.width, at.y - frameSize.height / 2);
    addChild(bottom, layout::kToggleFrameZ);
    frame = bottom.get();
}

void CMainUILayer::buildTopBar() {
    auto bar = engine::Sprite::create("ui_bar.png");
    bar->setAnchorPoint({0, 0});
    bar->setPosition(0, m_winSize.height - bar->getContentSize().height);
    addChild(bar);

    auto logo = engine::Sprite::createWithPicture("logo.png");
    logo->setScale(layout::kLogoScale);
    logo->setPosition(m_winSize.width / 2, m_winSize.height - bar->getContentSize().height / 2);
    addChild(logo);
}

void CMainUILayer::buildCounters() {
    const float w = m_winSize.width, h = m_winSize.height;
    auto pointIcon = engine::Sprite::create("ScoreStar.png");
    pointIcon->setAnchorPoint({0, 0});
    pointIcon->setPosition(layout::kPointIconX, h - layout::kPointIconDrop * pointIcon->getContentSize().height);
    addChild(pointIcon);

    auto points = engine::LabelAtlas::create("00", kDigits, kDigitWidth, kDigitHeight, kFirstDigit);
    const engine::Size labelSize = points->getContentSize();
    points->setPosition(pointIcon->getPositionX() + layout::kPointLabelShift * labelSize.width,
                        pointIcon->getPositionY() + labelSize.height / 2);
    addChild(points, 0, kPointLabelTag);
    m_pPointLabel = points.get();

    auto bombIcon = engine::Sprite::create(MRQDLayer::kBombPicture);
    bombIcon->setScale(layout::kBombIconScale);
    bombIcon->setPosition(w - layout::kBombIconInset, layout::kBombIconY);
    addChild(bombIcon);

    auto bombs = engine::LabelAtlas::create("00", kDigits, kDigitWidth, kDigitHeight, kFirstDigit);
    bombs->setPosition(bombIcon->getPositionX() + layout::kBombLabelShift, points->getPositionY());
    addChild(bombs, 0, kBombLabelTag);
    m_pBombLabel = bombs.get();

    redrawCounters();
}

void CMainUILayer::buildButtons() {
    auto menu = engine::Menu::create();
    addChild(menu, kMenuZ);
    m_pMenu = menu.get();

    auto plane = engine::MenuItemSprite::create(captionedPicture(kButtonOff, "font_feiji.png"),
                                                captionedPicture(kButtonOn, "font_feiji.png"),
                                                callbackOf(this, &CMainUILayer::chooseAirPlane));
    plane->setPosition(layout::kPlaneButton);
    plane->selected();
    menu->addChild(plane);
    m_pPlaneButton = plane.get();

    // Sign-in and more games follow the plane button to the right, one gap apart.
    auto signIn = createTextButton(data().getLocalString("MeiRiQianDao", 2), layout::kSignInTextSize,
                                   layout::kPressedText, callbackOf(this, &CMainUILayer::qianDaoCallback));
    signIn->setPosition(plane->getPositionX() + plane->getContentSize().width + layout::kButtonGap,
                        plane->getPositionY());
    menu->addChild(signIn);
    m_pSignInButton = signIn.get();

    auto moreGame = createTextButton(data().getLocalString("MoreGame", 1), layout::kMoreGameTextSize,
                                     layout::kPressedText, callbackOf(this, &CMainUILayer::toMoreGame));
    moreGame->setPosition(signIn->getPositionX() + signIn->getContentSize().width + layout::kButtonGap,
                          signIn->getPositionY());
    menu->addChild(moreGame);
    m_pMoreGameButton = moreGame.get();

    auto refit = engine::MenuItemSprite::create(captionedPicture(kButtonOff, "gaizhuang_big.png"),
                                                captionedPicture(kButtonOn, "gaizhuang_big.png"),
                                                callbackOf(this, &CMainUILayer::refitAirPlane));
    refit->setAnchorPoint({0, 0});
    refit->setPosition(layout::kRefitButton);
    refit->setTag(kRefitButtonTag);
    menu->addChild(refit);
    m_pRefitButton = refit.get();

    auto setting = engine::MenuItemSprite::create(engine::Sprite::create("setting_button.png"),
                                                  engine::Sprite::create("setting_button_on.png"),
                                                  callbackOf(this, &CMainUILayer::settingCallback));
    setting->setPosition(layout::kSettingButton);
    menu->addChild(setting);
    m_pSettingButton = setting.get();
}

void CMainUILayer::buildPlanePanel() {
    auto panel = SelectPlaneLayer::create();
    panel->setPosition(panel->getPositionX(), panel->getPositionY() + kPlanePanelRaise);
    addChild(panel);
    m_pPlanePanel = panel.get();
}

void CMainUILayer::buildVideoLayer() {
    auto offer = VedioLayer::create(VedioLayer::kRefitPoint);
    offer->setVisible(false);
    addChild(offer, kVideoZ);
    m_pVideoLayer = offer.get();
}

// ---------------------------------------------------------------- tabs

void CMainUILayer::selectTab(engine::MenuItemSprite* tab) {
    for (engine::MenuItemSprite* button : {m_pPlaneButton, m_pRefitButton, m_pSettingButton}) {
        if (button == tab)
            button->selected();
        else
            button->unselected();
    }
}

void CMainUILayer::hideRefitPanel() {
    if (m_pRefitPanel) m_pRefitPanel->setVisible(false);
}

void CMainUILayer::chooseAirPlane(engine::Ref* /*sender*/) {
    m_nCurPanel = kPanelPlanes;
    Music::playClickEffect();
    m_pRefitButton->setVisible(true);
    selectTab(m_pPlaneButton);
    hideRefitPanel();
    // Leaving the refit panel by any way gives the other buttons back.
    setOtherButtonUsed(true);
    showSetting(false);
    m_pPlanePanel->setVisible(true);
    m_pPlanePanel->refreshPlayerData();
}

void CMainUILayer::refitAirPlane(engine::Ref* /*sender*/) {
    m_nCurPanel = kPanelRefit;
    Music::playClickEffect();
    m_pRefitButton->setVisible(false);
    selectTab(m_pRefitButton);
    if (m_pRefitPanel) m_pRefitPanel->removeFromParent();
    auto panel = RefitLayer::create();
    addChild(panel);
    m_pRefitPanel = panel.get();
    m_pPlanePanel->setVisible(false);
    m_pRefitPanel->setVisible(true);
    showSetting(false);
}

void CMainUILayer::settingCallback(engine::Ref* /*sender*/) {
    m_nCurPanel = kPanelSettings;
    Music::playClickEffect();
    m_pRefitButton->setVisible(false);
    selectTab(m_pSettingButton);
    hideRefitPanel();
    m_pVideoLayer->setVisible(false);
    m_pPlanePanel->setVisible(false);
    showSetting(true);
}

void CMainUILayer::closeSetting(engine::Ref* /*sender*/) {
    m_nCurPanel = kPanelPlanes;
    Music::playClickEffect();
    selectTab(m_pPlaneButton);
    showSetting(false);
    m_pPlanePanel->setVisible(true);
    m_pRefitButton->setVisible(true);
    // The plane on the page decides whether the refit button applies (an unowned one hides it).
    m_pPlanePanel->refreshPlayerData();
}

void CMainUILayer::showSetting(bool show) {
    for (engine::Node* node : std::initializer_list<engine::Node*>{
             m_pSettingDialog, m_pMusicLabel, m_pSoundLabel, m_pMusicFrame, m_pSoundFrame, m_pSettingMenu,
             m_pMusicToggle, m_pSoundToggle})
        if (node) node->setVisible(show);
}

// ---------------------------------------------------------------- options

void CMainUILayer::toMusicOnAndOff(engine::Ref* /*sender*/) {
    CGlobalData& global = data();
    Music::playClickEffect();
    global.m_bMusic = !global.m_bMusic;
    Music::applyMusicOption(global.m_bMusic);
    global.setOption();
    m_pMusicToggle->setSelectedIndex(global.m_bMusic ? kToggleOn : kToggleOff);
}

void CMainUILayer::toFXOnAndOff(engine::Ref* /*sender*/) {
    CGlobalData& global = data();
    Music::playClickEffect();
    global.m_bFX = !global.m_bFX;
    Music::applyEffectOption(global.m_bFX);
    global.setOption();
    m_pSoundToggle->setSelectedIndex(global.m_bFX ? kToggleOn : kToggleOff);
}

// ---------------------------------------------------------------- sign-in, host

void CMainUILayer::qianDaoCallback(engine::Ref* /*sender*/) {
    Music::playClickEffect();
    m_pVideoLayer->setVisible(false);
    hideRefitPanel();
    showSetting(false);
    allTouchAble(false);
    openSignInDialog();
}

bool CMainUILayer::isSignInOpen() const { return getChildByTag(kSignInDialogTag) != nullptr; }

void CMainUILayer::openSignInDialog() {
    if (isSignInOpen()) return;
    addChild(MRQDLayer::create(), kSignInZ, kSignInDialogTag);
}

void CMainUILayer::toMoreGame(engine::Ref* /*sender*/) {
    Music::playClickEffect();
    HostBridge::get().moreGame();
}

void CMainUILayer::onKeyReleased(int keyCode, engine::Event* /*event*/) {
    if (keyCode == engine::KeyCode::Back) HostBridge::get().exitGame();
}

// ---------------------------------------------------------------- counters

void CMainUILayer::updatePointStar(float /*dt*/) {
    if (!m_bRefreshCounters) return;
    redrawCounters();
    m_bRefreshCounters = false;
}

void CMainUILayer::redrawCounters() {
    const CGlobalData& global = data();
    m_pPointLabel->setString(twoDigits(global.m_nPlayerPoint));
    m_pBombLabel->setString(twoDigits(global.m_nSuperBombNum));
}

void CMainUILayer::AddPointNumber(int n) {
    data().addPlayerPoint(n);
    requestCounterRefresh();
}

void CMainUILayer::doAddStarNumber(engine::Ref* /*sender*/) {
    data().addPlayerPoint(1);
    requestCounterRefresh();
}

// ---------------------------------------------------------------- panels and overlays

void CMainUILayer::showVideoDialog() {
    // The offer needs a video the host has reported ready; a second offer waits for a new report.
    if (!CGlobalData::isRewordADOK) return;
    m_pVideoLayer->setVisible(true);
    hideRefitPanel();
}

void CMainUILayer::HideVideoDialog() {
    m_pVideoLayer->setVisible(false);
    if (m_pRefitPanel) m_pRefitPanel->setVisible(true);
}

void CMainUILayer::allTouchAble(bool enabled) {
    m_pMenu->setEnabled(enabled);
    m_pSettingMenu->setEnabled(enabled);
    m_pPlanePanel->setVisible(enabled);
    m_pRefitButton->setVisible(enabled);
}

void CMainUILayer::setOtherButtonUsed(bool enabled) {
    for (const auto& child : m_pMenu->getChildren()) {
        auto* item = dynamic_cast<engine::MenuItem*>(child.get());
        if (item && item->getTag() != kRefitButtonTag) item->setEnabled(enabled);
    }
}

void CMainUILayer::showGaiZhuangButton(engine::Ref* /*sender*/) {
    if (m_pRefitButton) m_pRefitButton->setVisible(true);
}

void CMainUILayer::hiddeGaiZhuangButton(engine::Ref* /*sender*/) {
    if (m_pRefitButton) m_pRefitButton->setVisible(false);
}
