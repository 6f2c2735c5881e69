#include "game/menus/VedioLayer.h"

#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/DrawNode.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/services/Music.h"
#include "game/battle/CGameLayer.h"
#include "game/data/CGlobalData.h"
#include "game/menus/CMainUILayer.h"
#include "game/services/HostBridge.h"

int VedioLayer::AD_INITTYPE = VedioLayer::kRefitPoint;
bool VedioLayer::s_bWaitingForHost = false;
// Kept apart from AD_INITTYPE, which create() overwrites whenever another offer is built while the
// answer is pending.
int VedioLayer::s_nAskedKind = VedioLayer::kRefitPoint;
VedioLayer* VedioLayer::s_pAskingOffer = nullptr;

namespace {

constexpr const char* kFont = "Arial";
constexpr float kDialogRaise = 53.0f;
constexpr float kTextSize = 22.0f;
constexpr float kTextHeight = 0.68f;  // of the dialog's height
constexpr float kTextWidth = 0.8f;    // the text wraps inside the dialog
constexpr engine::Color3B kYellow{255, 255, 0};
constexpr engine::Vec2 kCloseButton{195, 170};  // menu
constexpr float kAnswerButtonX = 120.0f;
constexpr float kAnswerButtonDrop = 0.8f;       // button heights below the menu's centre
constexpr float kAnswerTextSize = 25.0f;
constexpr engine::Color3B kCancelPressed{28, 218, 255};
constexpr int kMenuZ = 1;
constexpr float kTitleSize = 25.0f;               // the title sits where the settings dialog has its own
constexpr float kTitleRaise = 8.0f;
constexpr float kIconHeight = 0.83f;              // of the dialog's height: between the title and the text
constexpr engine::Size kIconSize{54, 36};

// A film screen with a play mark, drawn rather than taken from the pack so any pack shows it.
engine::RefPtr<engine::DrawNode> videoIcon() {
    auto icon = engine::DrawNode::create();
    const float w = kIconSize.width, h = kIconSize.height;
    const engine::Color4F frame{0.55f, 0.75f, 0.95f, 1}, screen{0.04f, 0.08f, 0.14f, 1}, play{1, 0.85f, 0.25f, 1};
    icon->drawSolidRect({-w / 2, -h / 2}, {w / 2, h / 2}, frame);
    icon->drawSolidRect({-w / 2 + 3, -h / 2 + 3}, {w / 2 - 3, h / 2 - 3}, screen);
    const engine::Vec2 mark[] = {{-7, -10}, {12, 0}, {-7, 10}};
    icon->drawPolygon(mark, play, 0, play);
    return icon;
}

bool isBattleOffer(int kind) { return kind == VedioLayer::kSuperBomb || kind == VedioLayer::kRevive; }

} // namespace

// init() picks its text by AD_INITTYPE, so the kind must be stored before it runs.
engine::RefPtr<VedioLayer> VedioLayer::create(int kind) {
    AD_INITTYPE = kind;
    auto layer = engine::makeRef<VedioLayer>(kind);
    layer->init();
    return layer;
}

VedioLayer::VedioLayer(int kind) : m_nKind(kind) {}

// Clears the plain pointer so that the answer does not ask a destroyed offer for its parent.
// s_bWaitingForHost stays set, so a bomb or a point is still paid afterwards; a revive then finds
// no battle.
VedioLayer::~VedioLayer() {
    if (s_pAskingOffer == this) s_pAskingOffer = nullptr;
}

bool VedioLayer::init() {
    Layer::init();
    HostBridge::setRewordADClosedHandler(&VedioLayer::routeRewordADClosed);
    const engine::Size win = engine::Director::shared().getVisibleSize();
    CGlobalData& data = *CGlobalData::getSingleton();

    auto dialog = engine::Sprite::create("dialog_bg.png");
    dialog->setAnchorPoint({0, 0});
    const engine::Size size = dialog->getContentSize();
    dialog->setPosition((win.width - size.width) / 2, (win.height - size.height) / 2 + kDialogRaise);
    addChild(dialog);
    m_pDialog = dialog.get();

    auto title = engine::LabelTTF::create(data.getLocalString("vedioAdTitle", AD_INITTYPE), kFont, kTitleSize);
    title->setColor(kYellow);
    title->setPosition(size.width / 2, size.height - title->getContentSize().height + kTitleRaise);
    dialog->addChild(title);
    m_pTitle = title.get();

    auto icon = videoIcon();
    icon->setPosition(size.width / 2, kIconHeight * size.height);
    dialog->addChild(icon);

    auto text = engine::LabelTTF::create(data.getLocalString("vedioAdString", AD_INITTYPE), kFont, kTextSize,
                                         {kTextWidth * size.width, 0});
    text->setColor(kYellow);
    text->setPosition(size.width / 2, kTextHeight * size.height);
    dialog->addChild(text);
    m_pText = text.get();

    auto menu = engine::Menu::create();
    addChild(menu, kMenuZ);
    m_pMenu = menu.get();

    auto close = engine::MenuItemSprite::create(engine::Sprite::create("close_off.png"),
                                                engine::Sprite::create("close_on.png"),
                                                [this](engine::Ref* sender) { cancelVedioAd(sender); });
    close->setPosition(kCloseButton);
    menu->addChild(close);
    m_pCloseButton = close.get();

    auto cancel = CMainUILayer::createTextButton(data.getLocalString("cancelString", 1), kAnswerTextSize,
                                                 kCancelPressed,
                                                 [this](engine::Ref* sender) { cancelVedioAd(sender); });
    const float buttonY = -kAnswerButtonDrop * cancel->getContentSize().height;
    cancel->setPosition(kAnswerButtonX, buttonY);
    menu->addChild(cancel);
    m_pCancelButton = cancel.get();

    auto watch = CMainUILayer::createTextButton(data.getLocalString("OKString", 1), kAnswerTextSize,
                                                engine::Color3B::white(),
                                                [this](engine::Ref* sender) { showVedioAd(sender); });
    watch->setPosition(-kAnswerButtonX, buttonY);
    menu->addChild(watch);
    m_pWatchButton = watch.get();

    setTouchEnabled(true);
    return true;
}

// showVedioAd() turns the watch button off, so an offer shown a second time needs it on again. The
// null test covers a call before init() has built the button.
void VedioLayer::setVisible(bool visible) {
    Layer::setVisible(visible);
    if (visible && m_pWatchButton) m_pWatchButton->setEnabled(true);
}

bool VedioLayer::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) { return true; }

void VedioLayer::showVedioAd(engine::Ref* /*sender*/) {
    Music::playClickEffect();
    // One request per showing: a second press would ask the host for a second answer.
    m_pWatchButton->setEnabled(false);
    CGlobalData::isRewordADOK = false;
    AD_INITTYPE = m_nKind;
    s_bWaitingForHost = true;
    s_nAskedKind = m_nKind;
    s_pAskingOffer = this;
    // Comes last: if the host answers within this call, the flag, kind and offer must be in place,
    // or routeRewordADClosed() would drop the answer.
    HostBridge::get().showRewordAD();
}

void VedioLayer::cancelVedioAd(engine::Ref* /*sender*/) {
    // The super-bomb offer's owner clicks as it resumes the battle.
    if (m_nKind != kSuperBomb) Music::playClickEffect();
    // An answer that still comes after this returns at the first test of routeRewordADClosed().
    s_bWaitingForHost = false;
    if (s_pAskingOffer == this) s_pAskingOffer = nullptr;
    hideOffer(m_nKind, false, getParent());
    setVisible(false);
}

void VedioLayer::routeRewordADClosed(bool rewarded) {
    // An answer nobody waits for (the offer was cancelled, or never asked) pays nothing.
    if (!s_bWaitingForHost) return;
    // Cleared before anything is paid, so a second answer to the same request pays nothing.
    s_bWaitingForHost = false;
    const int kind = s_nAskedKind;
    // Offers built since the request (a new screen's) have taken over AD_INITTYPE.
    AD_INITTYPE = kind;
    // The screen that asked owns the asking offer; it is gone when the offer is. Screens built
    // since never asked, so they are not touched.
    engine::Node* owner = s_pAskingOffer ? s_pAskingOffer->getParent() : nullptr;
    s_pAskingOffer = nullptr;
    hideOffer(kind, rewarded, owner);
    if (rewarded) payReward(kind, owner);
}

// dynamic_cast gives null for a null owner or one of another class, so with the owning screen gone
// nothing is hidden.
void VedioLayer::hideOffer(int kind, bool rewarded, engine::Node* owner) {
    if (isBattleOffer(kind)) {
        if (auto* battle = dynamic_cast<CGameLayer*>(owner)) battle->HideVideoDialog(kind, rewarded);
        return;
    }
    if (auto* mainMenu = dynamic_cast<CMainUILayer*>(owner)) mainMenu->HideVideoDialog();
}

// A bomb goes straight to the shared data and needs no owner. A kind outside the battle goes
// through the main menu's doAddStarNumber(), or adds one point directly if that screen is gone.
void VedioLayer::payReward(int kind, engine::Node* owner) {
    CGlobalData& data = *CGlobalData::getSingleton();
    if (kind == kSuperBomb) {
        data.addSuperBombNum(1);
        return;
    }
    if (kind == kRevive) {
        // NOTE: a revive whose battle is gone cannot be handled; the answer is dropped.
        if (auto* battle = dynamic_cast<CGameLayer*>(owner)) battle->doBuyRevive();
        return;
    }
    if (auto* mainMenu = dynamic_cast<CMainUILayer*>(owner))
        mainMenu->doAddStarNumber(nullptr);
    else
        data.addPlayerPoint(1);
}
