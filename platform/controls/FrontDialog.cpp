#include "platform/controls/FrontDialog.h"

#include <algorithm>
#include <iterator>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "game/battle/CGameLayer.h"
#include "game/data/CGlobalData.h"
#include "game/menus/CMainUILayer.h"
#include "game/menus/MRQDLayer.h"
#include "game/menus/RefitLayer.h"
#include "game/menus/SelectMission.h"
#include "game/menus/VedioLayer.h"
#include "platform/controls/BattleShortcuts.h"
#include "platform/controls/ButtonTap.h"
#include "platform/controls/ControlsEntry.h"
#include "platform/controls/ControlsPanel.h"
#include "platform/controls/MissionWheelFocus.h"
#include "platform/host/DesktopHostBridge.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/QuitConfirmOverlay.h"

namespace platform {

namespace {

using Kind = FrontDialog::Kind;

bool up(const engine::Node* node) { return ButtonTap::shown(node); }

engine::MenuItem* ifEnabled(engine::MenuItem* item) { return item && item->isEnabled() ? item : nullptr; }

CMainUILayer* mainMenu() {
    CMainUILayer* menu = CMainUILayer::getInstance();
    return menu && menu->isRunning() ? menu : nullptr;
}

bool quitQuestion(FrontDialog& d) {
    DesktopHostBridge* host = DesktopHostBridge::installed();
    QuitConfirmOverlay* question = host ? host->quitQuestion() : nullptr;
    if (!up(question)) return false;
    // Escape Escape and Escape Enter both carry on.
    d = {Kind::QuitQuestion, question, {}, question->cancelButton(), nullptr, false};
    return true;
}

bool controlsPage(FrontDialog& d) {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    auto* page = scene ? dynamic_cast<ControlsPanel*>(scene->getChildByTag(ControlsPanel::kTag)) : nullptr;
    if (!up(page)) return false;
    d = {Kind::Controls, page, {}, page->firstRow(), page->closeButton(), false};
    return true;
}

bool hostOverlay(FrontDialog& d) {
    DesktopHostBridge* host = DesktopHostBridge::installed();
    HostOverlay* overlay = host ? host->overlay() : nullptr;
    if (!up(overlay) || !overlay->closeButton()) return false;
    // The video's only button gives the reward up: nothing starts on it.
    if (host->showing() == DesktopHostBridge::Show::Video)
        d = {Kind::HostVideo, overlay, {}, nullptr, nullptr, true, true};
    else
        d = {Kind::HostAdvert, overlay, {}, overlay->closeButton(), nullptr, false};
    return true;
}

// A video offer starts on watching, which keeps what the player would lose.
bool videoOffer(FrontDialog& d, Kind kind, VedioLayer* offer, bool duringPlay) {
    if (!up(offer)) return false;
    d = {kind, offer, {}, ifEnabled(offer->m_pWatchButton), offer->m_pCloseButton, duringPlay};
    return true;
}

bool signIn(FrontDialog& d) {
    CMainUILayer* menu = mainMenu();
    auto* dialog = menu ? dynamic_cast<MRQDLayer*>(menu->getChildByTag(CMainUILayer::kSignInDialogTag)) : nullptr;
    if (!up(dialog)) return false;
    const int today = CGlobalData::sg_nMrdlNum;
    engine::MenuItem* card = today >= 1 && today <= MRQDLayer::kDays ? ifEnabled(dialog->card(today)) : nullptr;
    d = {Kind::SignIn, dialog, {}, card ? card : dialog->m_pCloseButton, dialog->m_pCloseButton, false};
    return true;
}

bool refitVideoOffer(FrontDialog& d) {
    CMainUILayer* menu = mainMenu();
    return menu && videoOffer(d, Kind::RefitVideoOffer, menu->m_pVideoLayer, false);
}

bool refit(FrontDialog& d) {
    CMainUILayer* menu = mainMenu();
    RefitLayer* panel = menu ? menu->m_pRefitPanel : nullptr;
    if (!up(panel)) return false;
    d = {Kind::Refit, panel, {}, panel->m_pAddButtons.front(), panel->m_pCloseButton, false};
    return true;
}

bool settings(FrontDialog& d) {
    CMainUILayer* menu = mainMenu();
    if (!menu || !up(menu->m_pSettingDialog)) return false;
    d = {Kind::Settings, menu, {menu->m_pSettingCloseButton, menu->m_pMusicToggle, menu->m_pSoundToggle},
         menu->m_pMusicToggle, menu->m_pSettingCloseButton, false};
    if (engine::MenuItem* controls = ControlsEntry::of(menu)) d.buttons.push_back(controls);
    return true;
}

bool bareMainMenu(FrontDialog& d) {
    CMainUILayer* menu = mainMenu();
    if (!menu) return false;
    d = {Kind::MainMenu, menu, {}, nullptr, nullptr, false};
    return true;
}

bool missionSelection(FrontDialog& d) {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    auto* screen = scene ? dynamic_cast<SelectMission*>(scene->getChildByTag(SelectMission::kLayerTag)) : nullptr;
    if (!screen || !screen->isRunning()) return false;
    d = {Kind::MissionSelection, screen, {}, MissionWheelFocus::of(screen), nullptr, false};
    return true;
}

bool reviveOffer(FrontDialog& d) {
    CGameLayer* battle = BattleShortcuts::battle();
    return battle && videoOffer(d, Kind::ReviveOffer, battle->m_pReviveVideoLayer, true);
}

bool bombOffer(FrontDialog& d) {
    CGameLayer* battle = BattleShortcuts::battle();
    return battle && videoOffer(d, Kind::BombOffer, battle->m_pBombVideoLayer, true);
}

bool results(FrontDialog& d) {
    CGameLayer* battle = BattleShortcuts::battle();
    if (!battle || !up(battle->m_pResultPanel)) return false;
    d = {Kind::Results, battle, {}, nullptr, nullptr, true};
    for (engine::MenuItem* button : {battle->m_pContinueButton, battle->m_pStrengthenButton, battle->m_pGetFighterButton,
                                     battle->m_pCloseButton})
        if (up(button)) d.buttons.push_back(button);
    // Won: carry on; lost: strengthen the fighter with the stars just earned.
    d.first = d.buttons.empty() ? nullptr : d.buttons.front();
    return true;
}

bool pauseMenu(FrontDialog& d) {
    CGameLayer* battle = BattleShortcuts::battle();
    if (!battle || !up(battle->m_pPauseOverlay)) return false;
    // Only the menu's two items: the battle's buttons under it stay out of reach.
    d = {Kind::PauseMenu, battle, {battle->m_pMainMenuItem, battle->m_pReturnItem}, battle->m_pReturnItem, nullptr,
         false};
    return true;
}

bool flight(FrontDialog& d) {
    CGameLayer* battle = BattleShortcuts::battle();
    if (!battle) return false;
    d = {Kind::Flight, battle, {}, nullptr, nullptr, false};
    return true;
}

// Front-most first: the host's overlays over any screen, then each screen's dialogs over it.
constexpr bool (*kFinders[])(FrontDialog&) = {
    quitQuestion, controlsPage, hostOverlay, signIn,  refitVideoOffer, refit,     settings, bareMainMenu, missionSelection,
    reviveOffer,  bombOffer,   results, pauseMenu,       flight,
};

struct KindName {
    Kind kind;
    const char* name;
};

constexpr KindName kNames[] = {
    {Kind::Other, "nothing"},
    {Kind::MainMenu, "main menu"},
    {Kind::SignIn, "sign-in"},
    {Kind::Settings, "settings"},
    {Kind::Refit, "refit"},
    {Kind::RefitVideoOffer, "refit-point video offer"},
    {Kind::QuitQuestion, "quit question"},
    {Kind::Controls, "controls"},
    {Kind::HostVideo, "host's video"},
    {Kind::HostAdvert, "host's advertisement"},
    {Kind::MissionSelection, "mission selection"},
    {Kind::Flight, "battle"},
    {Kind::PauseMenu, "pause menu"},
    {Kind::BombOffer, "super-bomb video offer"},
    {Kind::ReviveOffer, "revive video offer"},
    {Kind::Results, "results"},
};

} // namespace

FrontDialog FrontDialog::find() {
    FrontDialog d;
    // Nothing takes input during a fade, though both screens run.
    if (dynamic_cast<engine::TransitionFade*>(engine::Director::shared().getRunningScene())) return d;
    for (const auto finder : kFinders)
        if (finder(d)) return d;
    return FrontDialog{};
}

const char* FrontDialog::name(Kind kind) {
    for (const KindName& k : kNames)
        if (k.kind == kind) return k.name;
    return "?";
}

bool FrontDialog::owns(const engine::MenuItem* item) const {
    if (!buttons.empty()) return std::find(buttons.begin(), buttons.end(), item) != buttons.end();
    if (!node) return true;
    for (const engine::Node* n = item; n; n = n->getParent())
        if (n == node) return true;
    return false;
}

} // namespace platform
