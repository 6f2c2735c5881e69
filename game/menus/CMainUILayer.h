#pragma once
#include <string>

#include "engine/scene/Layer.h"
#include "engine/ui/MenuItem.h"

namespace engine {
class LabelAtlas;
class LabelTTF;
class Menu;
class MenuItemSprite;
class MenuItemToggle;
class Sprite;
class SpriteFrameCache;
} // namespace engine

class RefitLayer;
class SelectPlaneLayer;
class VedioLayer;

// The home screen: the refit-point and super-bomb counters, the plane and refit panels as
// tabs, the settings dialog, the daily sign-in, the host's other games and the rewarded-video
// offer of a refit point. The back key goes to the host.
class CMainUILayer : public engine::Layer {
public:
    static constexpr int kPointLabelTag = 1196;
    static constexpr int kBombLabelTag = 1197;
    static constexpr int kRefitButtonTag = 2086;
    static constexpr int kSignInDialogTag = 1198;
    static constexpr int kMenuZ = 80;
    static constexpr int kVideoZ = 100;
    static constexpr int kSignInZ = 200;
    static constexpr int kFlyToZ = 300;
    static constexpr float kCounterRefreshInterval = 0.1f;
    static constexpr float kPlanePanelRaise = 64.0f;
    static constexpr const char* kButtonOff = "refit_button_off.png";
    static constexpr const char* kButtonOn = "refit_button_on.png";

    // Tabs of m_nCurPanel.
    static constexpr int kPanelPlanes = 0;
    static constexpr int kPanelRefit = 1;
    static constexpr int kPanelSettings = 2;

    static engine::RefPtr<CMainUILayer> create();
    // The menus' text button: the caption white on the plain picture, `pressedColor` on the
    // pressed one.
    static engine::RefPtr<engine::MenuItemSprite> createTextButton(const std::string& text, float fontSize,
                                                                   engine::Color3B pressedColor,
                                                                   engine::MenuItem::Callback callback);
    // The newest main-menu layer, or null.
    static CMainUILayer* getInstance() { return instance; }

    CMainUILayer();
    ~CMainUILayer() override;

    bool init() override;
    // Opens the daily sign-in by itself on the first visit of a new day.
    void onEnter() override;

    // ---- buttons
    void chooseAirPlane(engine::Ref* sender);
    void refitAirPlane(engine::Ref* sender);
    void settingCallback(engine::Ref* sender);
    void closeSetting(engine::Ref* sender);
    void qianDaoCallback(engine::Ref* sender);
    void toMoreGame(engine::Ref* sender);
    void toMusicOnAndOff(engine::Ref* sender);
    void toFXOnAndOff(engine::Ref* sender);
    void onKeyReleased(int keyCode, engine::Event* event) override;

    // ---- counters
    void updatePointStar(float dt);
    void AddPointNumber(int n);
    void doAddStarNumber(engine::Ref* sender);
    // The counters are redrawn at the next refresh tick.
    void requestCounterRefresh() { m_bRefreshCounters = true; }

    // ---- panels and overlays
    void showVideoDialog();
    void HideVideoDialog();
    void allTouchAble(bool enabled);
    void setOtherButtonUsed(bool enabled);
    void showGaiZhuangButton(engine::Ref* sender);
    void hiddeGaiZhuangButton(engine::Ref* sender);
    void showSetting(bool show);
    // The sign-in dialog over the menu, unless one is open already.
    void openSignInDialog();
    bool isSignInOpen() const;

    int m_nCurPanel = kPanelPlanes;
    bool m_bRefreshCounters = false;

    engine::Menu* m_pMenu = nullptr;
    engine::MenuItemSprite* m_pPlaneButton = nullptr;
    engine::MenuItemSprite* m_pSignInButton = nullptr;
    engine::MenuItemSprite* m_pMoreGameButton = nullptr;
    engine::MenuItemSprite* m_pRefitButton = nullptr;
    engine::MenuItemSprite* m_pSettingButton = nullptr;
    engine::LabelAtlas* m_pPointLabel = nullptr;
    engine::LabelAtlas* m_pBombLabel = nullptr;

    engine::Menu* m_pSettingMenu = nullptr;
    engine::Sprite* m_pSettingDialog = nullptr;
    engine::MenuItemSprite* m_pSettingCloseButton = nullptr;
    engine::MenuItemToggle* m_pMusicToggle = nullptr;
    engine::MenuItemToggle* m_pSoundToggle = nullptr;
    engine::LabelTTF* m_pMusicLabel = nullptr;
    engine::LabelTTF* m_pSoundLabel = nullptr;
    engine::Sprite* m_pMusicFrame = nullptr;
    engine::Sprite* m_pSoundFrame = nullptr;

    SelectPlaneLayer* m_pPlanePanel = nullptr;
    RefitLayer* m_pRefitPanel = nullptr;
    VedioLayer* m_pVideoLayer = nullptr;

private:
    void buildBackground();
    void buildSettingDialog();
    engine::MenuItemToggle* buildOptionToggle(bool on, engine::Vec2 position, void (CMainUILayer::*action)(engine::Ref*));
    void placeOptionRow(engine::MenuItemToggle* toggle, engine::LabelTTF*& label, const char* textKey,
                        engine::Sprite*& frame);
    void buildTopBar();
    void buildCounters();
    void buildButtons();
    void buildPlanePanel();
    void buildVideoLayer();
    void redrawCounters();
    // Which of the three tab buttons shows its pressed look.
    void selectTab(engine::MenuItemSprite* tab);
    void hideRefitPanel();

    engine::Size m_winSize;
    engine::SpriteFrameCache* m_pFrameCache = nullptr;

    static CMainUILayer* instance;
};
